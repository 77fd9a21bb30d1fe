#include "controls/PopupForm.h"

#include "controls/RadioPanel.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/kernel/TimerWindow.h"
#include "framework/widgets/Memo.h"
#include "framework/widgets/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ButtonWidth = 58;
constexpr int ButtonHeight = 25;
constexpr int StatusHeight = 19;
constexpr int Margin = 6;
// From the client's bottom edge: the button row's top and the memo's bottom.
constexpr int ButtonRowOffset = 44;
constexpr int MemoBottomOffset = 50;

constexpr int MinPopupWidth = 194;
constexpr int MinPopupHeight = 122;
constexpr int NoPanelPopupHeight = 141;
constexpr int DefaultMemoHeight = 58;
// The rows below the panel besides the memo: a gap, the button row with its gaps, the status bar.
constexpr int RowsBesideMemo = 51;
// A popup without a panel opens this far below the board's bottom edge.
constexpr int BelowBoardGap = 38;

}

TPopupForm::TPopupForm(TComponent* owner) : TForm(owner)
{
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetFollowsMainForm(true);
    SetAutoScroll(false);
}

TPopupForm::~TPopupForm() = default;

void TPopupForm::SetAccessibleTitle(const std::string& title)
{
    FAccessibleTitle = title;
    // The title bar shows the caption as given; screen readers hear the window named as its circle.
    SetAccessibleName(title);
}

bool TPopupForm::HasPointer() const
{
    if (!Application || Application->WindowPositionsKnown())
        return BoundsRect().Contains(GetCursorPos());
    return Application->PointerForm() == this;
}

void TPopupForm::AwaitPointer()
{
    if (!FGraceTimer)
        FGraceTimer = std::make_unique<TTimerWindow>([this](TMessage& message) {
            if (message.Msg == WM_TIMER)
                GraceEnded();
        });
    FAwaitingPointer = true;
    // Without a timer the popup cannot wait: it closes as it would on X.
    if (!FGraceTimer->SetTimer(1, PointerGraceMilliseconds))
        GraceEnded();
}

void TPopupForm::StopAwaiting()
{
    FAwaitingPointer = false;
    if (FGraceTimer)
        FGraceTimer->KillTimer(1);
}

void TPopupForm::GraceEnded()
{
    const bool closing = FAwaitingPointer && Visible() && !HasPointer();
    StopAwaiting();
    if (closing)
        Close();
}

int TPopupForm::AdoptPanel(TRadioPanel* panel)
{
    FHasPanel = panel != nullptr;
    if (!panel) {
        SetBounds(Left(), Top(), MinPopupWidth, NoPanelPopupHeight);
        return DefaultMemoHeight;
    }
    OnActivate = panel->OnActivate;
    OnDeactivate = panel->OnDeactivate;
    FDesignOrigin = {panel->Left(), panel->Top()};
    panel->SetBounds(0, 0, panel->Width(), panel->Height());
    panel->SetVisible(true);
    SetClientWidth(panel->Width());
    SetClientHeight(panel->Height() + panel->MemoHeight() + RowsBesideMemo);
    panel->SetParent(this);
    panel->SetAnchors(panel->FinalAnchors());
    panel->SetInPopup(true);
    return panel->MemoHeight();
}

void TPopupForm::SizeAndPlace(const TPopupBoard& board)
{
    const int width = std::max(Width(), MinPopupWidth);
    const int height = std::max(Height(), MinPopupHeight);
    SetBounds(Left(), Top(), width, height);
    SetConstraints({width, height, 0, 0});
    SetPosition(poDesigned);
    const TPoint place = Placement(board);
    SetBounds(place.X, place.Y, width, height);
}

TPoint TPopupForm::Placement(const TPopupBoard& board) const
{
    // Host-form coordinates of the board, used as screen coordinates as they stand.
    const int left = board.Bounds.Left;
    const int top = board.Bounds.Top;
    if (!FHasPanel)
        return {left, top + board.Bounds.Height() + BelowBoardGap};
    if (!board.Designed)
        return {left, top};
    // A board drawn smaller to fit its window brings its popups nearer by the same factor.
    const int dx = static_cast<int>(std::lround((board.Designed->X - FDesignOrigin.X) * board.Fit));
    const int dy = static_cast<int>(std::lround((board.Designed->Y - FDesignOrigin.Y) * board.Fit));
    return {left - dx, top - dy};
}

void TPopupForm::CreateContents(int memoHeight, const TStrings* lines)
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    FPopupStatus = new TStatusBar(this);
    FPopupStatus->SetName("PopupStatus");
    FPopupStatus->Panels().Add()->SetBevel(pbNone);
    Place(FPopupStatus, Bounds(0, height - StatusHeight, width, StatusHeight), akLeft | akRight | akBottom);
    FPopupStatus->SetWrapText(true);
    FPopupStatus->OnTextChange = [this](TObject*) { FitStatusArea(); };
    NewButton("PreviousButton", "Previous", Margin, akLeft | akBottom, OnPrevious);
    NewButton("NextButton", "Next", (width - ButtonWidth) / 2, akBottom, OnNext);
    FDoneButton = NewButton("DoneButton", "Done", width - ButtonWidth - Margin, akRight | akBottom, OnDone);
    auto* memo = new TMemo(this);
    memo->SetName("StatusMemo");
    memo->SetReadOnly(true);
    memo->SetScrollBars(ssVertical);
    Place(memo, Bounds(Margin, height - MemoBottomOffset - memoHeight, width - 2 * Margin, memoHeight),
          akLeft | akTop | akRight | akBottom);
    if (lines)
        memo->Lines().Assign(*lines);
    memo->SetAccessibleName("Description");
    // Esc closes the popup as "Done" does.
    FDoneButton->SetCancel(true);
    ArrangeTabOrder(memo);
}

void TPopupForm::ArrangeTabOrder(TWinControl* memo)
{
    // Top to bottom as the window shows them: the panel's options, the memo, then the buttons.
    std::vector<TWinControl*> order;
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->IsWindowed() && Controls(i) != memo && Controls(i) != FPopupStatus
            && !LayerCast<TButton>(Controls(i)))
            order.push_back(static_cast<TWinControl*>(Controls(i)));
    order.push_back(memo);
    for (const char* name : {"PreviousButton", "NextButton", "DoneButton"})
        order.push_back(static_cast<TWinControl*>(FindComponent(name)));
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->SetTabOrder(static_cast<int>(i));
}

TButton* TPopupForm::NewButton(const std::string& name, const std::string& caption, int left, TAnchors anchors,
                               const TNotifyEvent& event)
{
    auto* button = new TButton(this);
    button->SetName(name);
    button->SetCaption(caption);
    Place(button, Bounds(left, ClientHeight() - ButtonRowOffset, ButtonWidth, ButtonHeight), anchors);
    // The event is read at the click, so that an owner may set it after the buttons are made.
    button->OnClick = [&event](TObject* sender) {
        if (event)
            event(sender);
    };
    return button;
}

void TPopupForm::Place(TControl* control, const TRect& bounds, TAnchors anchors)
{
    control->SetParent(this);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    control->SetAnchors(anchors);
}

void TPopupForm::FitStatusArea()
{
    // A sentence longer than the status bar's one line gets as many lines as it needs: the window
    // grows by them at the bottom and the status bar takes them; the panel, the memo and the
    // buttons keep their places. When the sentence goes, so do the lines.
    const int extra = FPopupStatus->FittingHeight(StatusHeight) - StatusHeight;
    const int change = extra - FStatusExtraRows;
    if (change == 0)
        return;
    FStatusExtraRows = extra;
    SetClientHeight(ClientHeight() + change);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        const TRect bounds = control->BoundsRect();
        if (control == FPopupStatus)
            control->SetBounds(bounds.Left, bounds.Top - change, bounds.Width(), bounds.Height() + change);
        else if (control->Anchors() & akBottom) {
            if (control->Anchors() & akTop)
                control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height() - change);
            else
                control->SetBounds(bounds.Left, bounds.Top - change, bounds.Width(), bounds.Height());
        }
    }
    KeepOnScreen();
}

void TPopupForm::KeepOnScreen()
{
    const TRect place = KeepInside(BoundsRect(), Screen->WorkArea());
    SetBounds(place.Left, place.Top, Width(), Height());
}

void TPopupForm::FrameChanged()
{
    // The frame and title bar are known only once the window manager has framed the window.
    KeepOnScreen();
}

void TPopupForm::WndProc(TMessage& message)
{
    // Activation is the owner's business; the form's own handling does not run.
    if (message.Msg == WM_ACTIVATE) {
        if (OnActiveChange)
            OnActiveChange(message.WParam != WA_INACTIVE);
        message.Result = 0;
        return;
    }
    // Leaving one child for another also arrives here: only leaving the outer rectangle counts.
    if (message.Msg == CM_MOUSELEAVE && FCloseOnLeave && !HasPointer()) {
        Close();
        return;
    }
    // The pointer arrived from the ring within the grace time: the popup stays, as on X.
    if (message.Msg == CM_MOUSEENTER && FAwaitingPointer) {
        StopAwaiting();
        SetCloseOnLeave(true);
        if (OnPointerArrived)
            OnPointerArrived(this);
    }
    TForm::WndProc(message);
}
