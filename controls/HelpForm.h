#pragma once

#include "framework/kernel/Form.h"

#include <string>

class TButton;
class TLabel;
class TRichEdit;

// The help window: a heading, the formatted help document and a "Start" button that leads the
// user to the first highlight's popup on the main window's board image.
class THelpForm : public TForm {
    LAYER_CLASS(THelpForm, TForm)
public:
    // Builds the window hidden, with the given RTF document, enlarged to suit a large screen.
    THelpForm(TComponent* owner, const std::string& document);

    TRichEdit* HelpRich = nullptr;
    TLabel* HelpLabel = nullptr;
    TButton* StartButton = nullptr;

private:
    // Hides the help and sends the first-highlight request to the main window's first board image.
    void StartButtonClick(TObject* sender);
    void BuildHeading();
    void BuildDocumentView(const std::string& document);
    void BuildStartButton();
    void FitClientArea();
    void ScaleToScreen();
};
