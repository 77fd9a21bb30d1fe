#include "controls/HelpForm.h"

#include "controls/BoardImage.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/RichEdit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int DocumentWidth = 305;
constexpr int DocumentHeight = 72;
constexpr int StartButtonWidth = 172;
constexpr int StartButtonHeight = 24;

// How much the help grows on a screen of this size: at least 1, more where 800 x 450 fits more than once.
double ScaleFactor(int screenWidth, int screenHeight)
{
    return std::max(1.0, std::min(screenWidth / 800.0, screenHeight / 450.0));
}

}

THelpForm::THelpForm(TComponent* owner, const std::string& document) : TForm(owner)
{
    SetName("HelpForm");
    SetCaption("Instructions for Settings utility");
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);
    BuildHeading();
    BuildDocumentView(document);
    BuildStartButton();
    FitClientArea();
    ScaleToScreen();
}

void THelpForm::BuildHeading()
{
    HelpLabel = new TLabel(this);
    HelpLabel->SetName("HelpLabel");
    HelpLabel->SetParent(this);
    HelpLabel->SetAlign(alTop);
    HelpLabel->SetAlignment(taCenter);
    // The font before the caption, so that the caption is measured in the font it shows.
    HelpLabel->Font().SetFace("Verdana", 12, fsBold);
    HelpLabel->SetCaption("How to use this program");
}

void THelpForm::BuildDocumentView(const std::string& document)
{
    HelpRich = new TRichEdit(this);
    HelpRich->SetName("HelpRich");
    HelpRich->SetParent(this);
    HelpRich->SetBounds(0, 24, DocumentWidth, DocumentHeight);
    HelpRich->SetReadOnly(true);
    HelpRich->SetAccessibleName("Instructions");
    HelpRich->SetScrollBars(ssVertical);
    HelpRich->SetColor(RGB(221, 221, 221));
    HelpRich->LoadRtf(document);
}

void THelpForm::BuildStartButton()
{
    StartButton = new TButton(this);
    StartButton->SetName("StartButton");
    StartButton->SetParent(this);
    // Both Enter and Esc press Start.
    StartButton->SetDefault(true);
    StartButton->SetCancel(true);
    StartButton->SetBounds(StartButton->Left(), HelpLabel->Height() + HelpRich->Height() + 16, StartButtonWidth,
                           StartButtonHeight);
    StartButton->SetCaption("Start");
    StartButton->SetTabOrder(0);
    StartButton->OnClick = [this](TObject* sender) { StartButtonClick(sender); };
}

void THelpForm::FitClientArea()
{
    SetClientWidth(HelpRich->Width());
    SetClientHeight(StartButton->Top() + StartButton->Height() + 8);
    HelpRich->SetAnchors(akLeft | akTop | akRight | akBottom);
    // Without a horizontal anchor the button stays centred; anchored at the bottom it keeps its distance there.
    StartButton->SetLeft((ClientWidth() - StartButton->Width()) / 2);
    StartButton->SetAnchors(akBottom);
}

void THelpForm::ScaleToScreen()
{
    // The anchors give the growth to the document view. Rounding is to the nearest, halves to even.
    const double factor = ScaleFactor(Screen->Width(), Screen->Height());
    SetClientWidth(static_cast<int>(std::nearbyint(ClientWidth() * factor)));
    SetClientHeight(static_cast<int>(std::nearbyint(ClientHeight() * factor)));
}

void THelpForm::StartButtonClick(TObject*)
{
    Hide();
    TForm* main = Application->MainForm();
    if (!main)
        return;
    for (int i = 0; i < main->ControlCount(); ++i) {
        TControl* control = main->Controls(i);
        if (LayerCast<TBoardImage>(control)) {
            control->Perform(WM_FIRSTHIGHLIGHT, 0, 0);
            return;
        }
    }
}
