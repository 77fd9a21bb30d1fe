#pragma once

#include "framework/Form.h"
#include "framework/FormReader.h"

class TMainMenu;
class TMenuItem;
class TBoardImage;

// The assistant's one main window: menu, board picture and the board's option panels,
// all created from its form definition.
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

    void Howtousethisprogram1Click(TObject* sender);
    void Exit2Click(TObject* sender);
    void TechnicalSupport1Click(TObject* sender);
    void FormCreate(TObject* sender);

    const TMethodTable* PublishedMethods() const override { return &FMethods; }

private:
    void PublishMethods();
    void BindFields();
    template <class T>
    void Bind(T*& field, const char* name, const char* className);

    TMethodTable FMethods;
};

extern TMainForm* MainForm;
