#pragma once

#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"

class TMainMenu;
class TMenuItem;
class TBoardImage;
class TBoardHighlight;
class TSetupSupporter;
class TRadioPanel;
class TDipSwitch;
class TLabel;
class TRadioGroup;
class TGroupBox;
class TCheckBox;

// The assistant's one main window: menu, board picture and the board's option panels, all
// created from its form definition, and the option rules that keep options and banks in step.
class TMainForm : public TForm {
    LAYER_CLASS(TMainForm, TForm)
public:
    explicit TMainForm(TComponent* owner);

    TMainMenu* MainMenu = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Howtousethisprogram1 = nullptr;
    TMenuItem* Exit2 = nullptr;
    TMenuItem* TechnicalSupport1 = nullptr;
    TBoardImage* BoardImage = nullptr;
    TSetupSupporter* SetSup = nullptr;
    TRadioPanel* USBStackTypePanel = nullptr;
    TDipSwitch* USBStackTypeDips = nullptr;
    TBoardHighlight* USBStackTypeHighlight = nullptr;
    TRadioPanel* ModePanel = nullptr;
    TRadioPanel* WirelessPanel = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TDipSwitch* ModeDips = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TRadioGroup* ModeRadios1 = nullptr;
    TRadioGroup* ModeRadios2 = nullptr;
    TBoardHighlight* ModeHighlight = nullptr;
    TBoardHighlight* WirelessHighlight = nullptr;
    TDipSwitch* WirelessDips = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label14 = nullptr;
    TLabel* Label15 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TCheckBox* WirelessCheck1 = nullptr;
    TCheckBox* WirelessCheck2 = nullptr;
    TCheckBox* WirelessCheck3 = nullptr;
    TCheckBox* WirelessCheck4 = nullptr;
    TRadioGroup* USBRadios = nullptr;
    TRadioGroup* StackTypeRadios = nullptr;
    // Made at run time at the end of "&Help", after a separator.
    TMenuItem* AboutSetup1 = nullptr;

    void Howtousethisprogram1Click(TObject* sender);
    void Exit2Click(TObject* sender);
    void TechnicalSupport1Click(TObject* sender);
    void AboutSetup1Click(TObject* sender);
    void FormCreate(TObject* sender);
    void USBStackTypeDipsMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ModeRadiosClick(TObject* sender);
    void ModeDipsMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void USBRadiosClick(TObject* sender);
    void StackTypeRadiosClick(TObject* sender);
    void WirelessCheckClick(TObject* sender);

    const TMethodTable* PublishedMethods() const override { return &FMethods; }

private:
    void ForceType2Stack();
    void ForceMPCIeSlots();
    // Opens a highlight's popup by clicking its unchecked entry under "&Settings".
    void OpenPopupThroughMenu(const TBoardHighlight* highlight);
    void PublishMethods();
    void BindFields();
    void AddAboutEntry();
    template <class T>
    void Bind(T*& field, const char* name, const char* className);

    TMethodTable FMethods;
};

extern TMainForm* MainForm;
