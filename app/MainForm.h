#pragma once

#include "app/BoardFiles.h"
#include "app/HistoryMenu.h"
#include "app/SettingsDocument.h"
#include "board/BoardHistory.h"
#include "board/BoardModel.h"
#include "board/BoardOptions.h"
#include "framework/kernel/FileDialogs.h"
#include "framework/kernel/FileDrops.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"

#include <memory>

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
class TPageDocument;

// The assistant's one main window: menu, board picture and the board's option panels, all
// created from its form definition. The board's model (its declaration's banks, options and rules)
// holds the options; the window hands each choice to it and shows what changed. The board is the
// embedded ZT-CARRIER-X or another of the family from a folder (TBoardFiles).
class TMainForm : public TForm {
    LAYER_CLASS(TMainForm, TForm)
public:
    // Throws Exception, naming the file and the line, when the board's files cannot be used.
    explicit TMainForm(TComponent* owner, const TBoardFiles& board = TBoardFiles());

    TMainMenu* MainMenu = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Howtousethisprogram1 = nullptr;
    TMenuItem* OpenSettings1 = nullptr;
    TMenuItem* SaveSettings1 = nullptr;
    TMenuItem* CopySummary1 = nullptr;
    TMenuItem* ExportSummary1 = nullptr;
    TMenuItem* Print1 = nullptr;
    TMenuItem* Exit2 = nullptr;
    TMenuItem* TechnicalSupport1 = nullptr;
    TBoardImage* BoardImage = nullptr;
    TSetupSupporter* SetSup = nullptr;
    // The controls of ZT-CARRIER-X, bound by name when the definition has them (null for another
    // board): the window's handlers reach every board's controls through its declaration instead.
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
    TMenuItem* ResetToStartValues1 = nullptr;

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
    void OpenSettings1Click(TObject* sender);
    void SaveSettings1Click(TObject* sender);
    void CopySummary1Click(TObject* sender);
    void ExportSummary1Click(TObject* sender);
    void Print1Click(TObject* sender);
    // Any board's handlers: an option control's click and a press on a bank.
    void OptionClick(TObject* sender);
    void BankMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

    // The board model's options now.
    TBoardOptions Options() const;
    // Makes the choices one by one, in the order of a settings file's keys, so that the option
    // rules run and show as they do for the user's clicks.
    void ApplyOptions(const TBoardOptions& options);
    // Reads a settings file and applies it; throws ESettingsError, changing nothing, when the
    // file cannot be read or used.
    void OpenSettingsFile(const std::string& path);
    // Opens a settings file and reports a failure in a message box; false when it failed.
    bool OpenSettingsFileReporting(const std::string& path);
    // Returns every option to the value the window started with, as one step that can be undone.
    void ResetToStartValues();
    // Undo and Redo of the user's steps: choices, presses, files and resets.
    THistoryMenu& History() const { return *FHistoryMenu; }
    // The settings file the window shows: title, Save and Open Recent.
    TSettingsDocument& Document() const { return *FDocument; }
    // Saves to the file and says so in a note, or reports a failure; the file is the document then.
    bool SaveSettingsFileReporting(const std::string& path);
    // Writes the options atomically; throws Exception with the reason when that fails.
    void SaveSettingsFile(const std::string& path) const;
    // One line per bank, in menu order.
    std::string SummaryText() const;
    // A PDF when the name ends in ".pdf", else a PNG picture; throws Exception on failure.
    void ExportSummary(const std::string& path);

    const TMethodTable* PublishedMethods() const override { return &FMethods; }

private:
    // Hands the choice that a control shows to the model, and shows what it changed.
    void ChooseFrom(const TObject* control);
    void PressOn(const TObject* bank);
    // Shows each step on the controls, in order: values, banks, popups opened, sentences.
    void ShowChange(const TBoardChange& change);
    void ShowOptionValue(int option, int value);
    // Finds the declaration's controls and highlights; throws Exception where the form definition
    // lacks one or shows it otherwise.
    void BindModel();
    // Opens a highlight's popup by clicking its unchecked entry under "&Settings".
    void OpenPopupThroughMenu(const TBoardHighlight* highlight);
    // The sentence that tells, in a popup's status bar, why a rule changed its options.
    void ShowRuleSentence(const TBoardHighlight* highlight, const std::string& sentence);
    void ReportFailure(const std::string& text);
    void ComposeSummaryPage(TPageDocument& page);
    void PublishMethods();
    void LoadDefinition(const TClassRegistry& registry);
    void BindFields();
    void AddAboutEntry();
    void AddEditEntries();
    void AddDocumentEntries();
    template <class T>
    void Bind(T*& field, const char* name);
    template <class T>
    void BindIfPresent(T*& field, const char* name);

    TMethodTable FMethods;
    TBoardFiles FBoardFiles;
    std::unique_ptr<TBoardModel> FModel;
    std::unique_ptr<TBoardHistory> FHistory;
    std::unique_ptr<THistoryMenu> FHistoryMenu;
    std::unique_ptr<TSettingsDocument> FDocument;
    // A settings file dropped on any of the program's windows opens as Open Settings opens it.
    std::unique_ptr<TFileDrops> FFileDrops;
    // Where Reset to Start Values returns to.
    std::unique_ptr<TBoardModel::TState> FStartState;
    // Per option, per bank: the controls that show them, and the highlight whose popup shows a bank.
    std::vector<TControl*> FOptionControls;
    std::vector<TDipSwitch*> FBankControls;
    std::vector<TBoardHighlight*> FBankPopups;
    // True while Show sets a control, whose click handler then has nothing to hand on.
    bool FShowing = false;
    TBoardOptions FStartOptions;
    // Where the next file dialog of this run opens.
    TDialogFolder FDialogFolder;
};

extern TMainForm* MainForm;
