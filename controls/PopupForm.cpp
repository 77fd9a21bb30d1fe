#include "controls/PopupForm.h"

#include "controls/BoardHighlight.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/widgets/Memo.h"
#include "framework/widgets/StatusBar.h"

namespace {

constexpr int ButtonWidth = 58;
constexpr int ButtonHeight = 25;
constexpr int StatusHeight = 19;
constexpr int Margin = 6;
// From the client's bottom edge: the button row's top and the memo's bottom.
constexpr int ButtonRowOffset = 44;
constexpr int MemoBottomOffset = 50;

}

TPopupForm::TPopupForm(TBoardHighlight* owner) : TForm(owner), FOwnerHighlight(owner)
{
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetAutoScroll(false);
}

void TPopupForm::CreateContents(int memoHeight, const TStrings* lines)
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    FPopupStatus = new TStatusBar(this);
    FPopupStatus->SetName("PopupStatus");
    FPopupStatus->Panels().Add()->SetBevel(pbNone);
    Place(FPopupStatus, Bounds(0, height - StatusHeight, width, StatusHeight), akLeft | akRight | akBottom);
    NewButton("PreviousButton", "Previous", Margin, akLeft | akBottom, &TBoardHighlight::PreviousClick);
    NewButton("NextButton", "Next", (width - ButtonWidth) / 2, akBottom, &TBoardHighlight::NextClick);
    FDoneButton = NewButton("DoneButton", "Done", width - ButtonWidth - Margin, akRight | akBottom,
                            &TBoardHighlight::DoneClick);
    auto* memo = new TMemo(this);
    memo->SetName("StatusMemo");
    memo->SetReadOnly(true);
    memo->SetScrollBars(ssVertical);
    Place(memo, Bounds(Margin, height - MemoBottomOffset - memoHeight, width - 2 * Margin, memoHeight),
          akLeft | akTop | akRight | akBottom);
    if (lines)
        memo->Lines().Assign(*lines);
}

TButton* TPopupForm::NewButton(const std::string& name, const std::string& caption, int left, TAnchors anchors,
                               void (TBoardHighlight::*handler)(TObject*))
{
    auto* button = new TButton(this);
    button->SetName(name);
    button->SetCaption(caption);
    Place(button, Bounds(left, ClientHeight() - ButtonRowOffset, ButtonWidth, ButtonHeight), anchors);
    button->OnClick = [owner = FOwnerHighlight, handler](TObject* sender) { (owner->*handler)(sender); };
    return button;
}

void TPopupForm::Place(TControl* control, const TRect& bounds, TAnchors anchors)
{
    control->SetParent(this);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    control->SetAnchors(anchors);
}

void TPopupForm::KeepOnScreen()
{
    auto clamp = [](int start, int size, int screenSize) {
        if (start < 0)
            return 0;
        return start + size > screenSize ? screenSize - size : start;
    };
    SetBounds(clamp(Left(), Width(), Screen->Width()), clamp(Top(), Height(), Screen->Height()), Width(), Height());
}

void TPopupForm::WndProc(TMessage& message)
{
    // Activation is the highlight's business; the form's own handling does not run.
    if (message.Msg == WM_ACTIVATE) {
        FOwnerHighlight->SetPopupActive(message.WParam != WA_INACTIVE);
        message.Result = 0;
        return;
    }
    // Leaving one child for another also arrives here: only leaving the outer rectangle counts.
    if (message.Msg == CM_MOUSELEAVE && FCloseOnLeave && !ContainsScreenPoint(GetCursorPos())) {
        Close();
        return;
    }
    TForm::WndProc(message);
}
