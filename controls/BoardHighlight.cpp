/*
 * Drives a ring on the board picture from the pointer's entry to the closing of its popup.
 * Messages arrive in WndProc: entry lights the ring and shows the popup, a click pins it, and exit
 * closes it unless it is pinned or holds the pointer. Highlights with the same parent, title and
 * kind form a linked group around one popup, so these changes are carried over to the group.
 * FPopup is built on first use and kept after closing, so code asking whether it is open must test
 * Visible too. The looks are captured at paint time and then copied.
 */
#include "controls/BoardHighlight.h"

#include "controls/HighlightHost.h"
#include "controls/PopupForm.h"
#include "controls/RadioPanel.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/core/CharClass.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LayerCast.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Menus.h"
#include "framework/core/Strings.h"

#include <algorithm>

namespace {

bool IsIdentifier(std::string_view text)
{
    return !text.empty() && IsIdentStart(text.front()) && std::all_of(text.begin(), text.end(), IsIdentChar);
}

// The title without "&" marks.
std::string StripAccelerators(std::string_view title)
{
    std::string result;
    std::copy_if(title.begin(), title.end(), std::back_inserter(result), [](char c) { return c != '&'; });
    return result;
}

// The title reduced to an identifier: its letters, digits and "_" from the first letter or "_" on.
std::string MakeNameStem(std::string_view title)
{
    // A title that is an identifier already stays as it is. Otherwise "2 &Big Rings" starts at "B"
    // and gives "BigRings", and a title without a letter or "_" gives an empty stem.
    if (title.empty() || IsIdentifier(title))
        return std::string(title);
    const auto start = std::find_if(title.begin(), title.end(), IsIdentStart);
    if (start == title.end())
        return {};
    std::string stem(1, *start);
    std::copy_if(start + 1, title.end(), std::back_inserter(stem), IsIdentChar);
    return stem;
}

// Whether the canvas holds all of the control that lies inside its parent's client area.
bool CanvasHoldsAllShown(const TControl& control, TCanvas& canvas)
{
    TRect shown = control.ClientRect();
    if (const TWinControl* parent = control.Parent()) {
        const TRect inside = parent->ClientRect();
        // In the control's own coordinates: a ring 65 wide at Left -10 in a parent whose client
        // area starts at 0 shows from 10 to 65, so the clip need not reach its first 10 columns.
        shown = {std::max(0, inside.Left - control.Left()), std::max(0, inside.Top - control.Top()),
                 std::min(control.Width(), inside.Right - control.Left()),
                 std::min(control.Height(), inside.Bottom - control.Top())};
    }
    const TRect clip = canvas.ClipRect();
    return clip.Left <= shown.Left && clip.Top <= shown.Top && clip.Right >= shown.Right && clip.Bottom >= shown.Bottom;
}

}

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 65, 65);
}

TBoardHighlight::~TBoardHighlight()
{
    // This must come before the popup is deleted, while the panel can still be taken out of it.
    LetGoOfOthers();
    // The popup calls back into this highlight; it goes while the highlight is still whole.
    delete FPopup;
}

void TBoardHighlight::LetGoOfOthers()
{
    // An entry that outlives the highlight must not call it any more.
    if (TMenuItem* entry = FEntry.Get())
        entry->OnClick = nullptr;
    // The panel belongs to the host form, which still uses it: the popup must not take it along.
    TRadioPanel* panel = FRadioPanel.Get();
    if (panel && FPopup && panel->Parent() == FPopup) {
        panel->SetVisible(false);
        panel->SetParent(nullptr);
        panel->SetInPopup(false);
    }
}

void TBoardHighlight::SetHighlightType(THighlightType kind)
{
    if (kind == FHighlightType)
        return;
    // The check relies on htCalibration being the highest kind.
    if (kind > htCalibration)
        throw Exception("Unknown highlight kind " + std::to_string(kind) + ".");
    FHighlightType = kind;
    FKind = KindLookOf(FHighlightType);
    Invalidate();
}

void TBoardHighlight::SetTitle(const std::string& title)
{
    if (title == FTitle)
        return;
    // The display title and the name stem are derived here alone, so FTitle must not be set
    // anywhere else.
    FTitle = title;
    FDisplayTitle = StripAccelerators(title);
    FNameStem = MakeNameStem(title);
    AccessibleChanged();
}

void TBoardHighlight::SetLit(bool lit)
{
    if (lit == FLit)
        return;
    FLit = lit;
    Invalidate();
    AccessibleChanged();
}

void TBoardHighlight::SetActive(bool active)
{
    if (active == FActive)
        return;
    FActive = active;
    Invalidate();
}

void TBoardHighlight::SetPinned(bool pinned)
{
    if (pinned == FPinned)
        return;
    // No repaint is needed, because the look depends on FLit and FActive only.
    FPinned = pinned;
    AccessibleChanged();
}

// The "::" in the call is needed: without it the name would find this member, which hides the free
// function.
void TBoardHighlight::BuildLooks(TCanvas& source)
{
    ::BuildLooks(FLooks, source, Width(), Height(), FKind);
}

void TBoardHighlight::ForgetLooks()
{
    // The next paint runs FirstPaintSetup again, so whatever that calls must bear being repeated.
    FLooksBuilt = false;
    Invalidate();
}

void TBoardHighlight::Paint()
{
    if (!FLooksBuilt) {
        // A board that has just changed its size paints this pass on a picture of its old size:
        // the looks wait for a paint that shows all of the ring the board shows.
        if (!CanvasHoldsAllShown(*this, Canvas())) {
            Invalidate();
            return;
        }
        FirstPaintSetup();
    }
    // A plain copy is enough, since each look already holds the board beneath the ring. The
    // capture has to precede it, or the ring would be blended in twice.
    BitBlt(Canvas(), 0, 0, Width(), Height(), FLooks[LookFor(FLit, FActive)].Canvas(), 0, 0);
    if (HasKeyboardFocus())
        Canvas().DrawFocusRect(ClientRect());
}

void TBoardHighlight::FirstPaintSetup()
{
    FLooksBuilt = true;
    BuildLooks(Canvas());
    ListInMenu();
}

THighlightHost* TBoardHighlight::Host() const
{
    return LayerCast<THighlightHost>(Parent());
}

bool TBoardHighlight::IsLinkedWith(const TControl* control) const
{
    const auto* other = LayerCast<TBoardHighlight>(control);
    // Titles are compared with their "&" marks, so "&Options" and "Options" are not linked. A
    // highlight with a parent is linked with itself.
    return other && other->Parent() == Parent() && other->FTitle == FTitle && other->FHighlightType == FHighlightType;
}

std::vector<TBoardHighlight*> TBoardHighlight::LinkedHighlights() const
{
    // Callers get a list of their own, so they can go on walking it when focusing a popup makes
    // ApplyActive reorder the host's controls.
    std::vector<TBoardHighlight*> linked;
    if (THighlightHost* host = Host())
        for (int i = 0; i < host->ControlCount(); ++i)
            if (IsLinkedWith(host->Controls(i)))
                linked.push_back(static_cast<TBoardHighlight*>(host->Controls(i)));
    return linked;
}

void TBoardHighlight::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
        MouseEnter(message.WParam);
        return;
    case CM_MOUSELEAVE:
        MouseLeave(message.WParam);
        return;
    default:
        TGraphicControl::WndProc(message);
    }
}

void TBoardHighlight::MouseEnter(std::uintptr_t marker)
{
    if (FLit) {
        // Back on the ring before the grace time ended: the popup stays as it was.
        if (FPopup)
            FPopup->StopAwaiting();
        return;
    }
    // Lit before the entry is passed on: the group includes this highlight, and its own copy of
    // the message then stops at the test above.
    SetLit(true);
    if (FCreatePopup)
        ShowPopup();
    // Passing on comes after ShowPopup, so that the linked highlights find the window just built
    // and do not build a second one.
    if (marker != PassedOnMarker)
        PassOn(CM_MOUSEENTER);
}

void TBoardHighlight::MouseLeave(std::uintptr_t marker)
{
    // Closing the popup unlights the whole group through PopupClosed, so an exit passed on after
    // that ends here.
    if (!FLit)
        return;
    if (FPopup && !FPinned) {
        // The pointer went straight from the ring into the popup: it stays open, pinned, until the
        // pointer leaves it.
        if (FPopup->HasPointer()) {
            FPopup->SetCloseOnLeave(true);
            PinPopup();
        } else if (Application->WindowPositionsKnown()) {
            FPopup->Close();
        } else {
            // No pointer position to test: the pointer may be on its way to the popup.
            FPopup->AwaitPointer();
        }
    }
    // The popup may belong to a linked highlight, which closes it on the passed-on exit. Pinned
    // rings stay lit, so without the marker test they would send the exit round without end.
    if (marker != PassedOnMarker)
        PassOn(CM_MOUSELEAVE);
}

void TBoardHighlight::PassOn(unsigned msg)
{
    for (TBoardHighlight* linked : LinkedHighlights())
        linked->Perform(msg, PassedOnMarker, 0);
}

void TBoardHighlight::Click()
{
    TGraphicControl::Click();
    PinPopup();
}

void TBoardHighlight::PinPopup()
{
    // The own popup is handled apart from the group, because the list below is empty when the
    // parent is no highlight host.
    if (FPopup) {
        SetPinned(true);
        CheckMenuEntry(true);
    }
    for (TBoardHighlight* linked : LinkedHighlights()) {
        if (!linked->FPopup)
            continue;
        linked->SetPinned(true);
        linked->CheckMenuEntry(true);
        linked->FPopup->SetFocus();
    }
}

void TBoardHighlight::ShowPopup()
{
    if (FPopup) {
        // A popup that was closed while pinned still has FPinned set; the new opening starts
        // unpinned.
        if (!FPopup->Visible())
            SetPinned(false);
        FPopup->Show();
        // Wherever the keyboard was left, a popup that opens again has it on its first option.
        if (TRadioPanel* panel = FRadioPanel.Get(); panel && panel->Parent() == FPopup)
            panel->PrepareFocus();
        return;
    }
    // A window with this caption and tag is the popup of a linked highlight, which shows it.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        const TForm* form = Screen->Forms(i);
        if (form->Caption() == FDisplayTitle && form->Tag() == FHighlightType)
            return;
    }
    BuildPopup();
}

void TBoardHighlight::BuildPopup()
{
    FPopup = new TPopupForm(this);
    FPopup->OnPrevious = [this](TObject* sender) { PreviousClick(sender); };
    FPopup->OnNext = [this](TObject* sender) { NextClick(sender); };
    FPopup->OnDone = [this](TObject* sender) { DoneClick(sender); };
    FPopup->OnActiveChange = [this](bool active) { SetPopupActive(active); };
    FPopup->OnPointerArrived = [this](TObject*) { PinPopup(); };
    FPopup->SetAccessibleTitle(AccessibleName());
    SetPinned(false);
    TRadioPanel* panel = FRadioPanel.Get();
    // The panel may be null; the popup then opens without options and the "Done" button takes the
    // focus below.
    const int memoHeight = FPopup->AdoptPanel(panel);
    FPopup->SetCaption(FDisplayTitle);
    // Caption and tag together are what ShowPopup of a linked highlight searches the screen's
    // forms for.
    FPopup->SetTag(FHighlightType);
    FPopup->SizeAndPlace(PopupBoard());
    FPopup->OnClose = [this](TObject* sender, TCloseAction& action) { PopupClosed(sender, action); };
    FPopup->CreateContents(memoHeight, panel ? &panel->Lines() : nullptr);
    FPopup->KeepOnScreen();
    FPopup->Show();
    if (panel)
        panel->SetFocus();
    else
        FPopup->DoneButton()->SetFocus();
}

TPopupBoard TBoardHighlight::PopupBoard() const
{
    const TWinControl* parent = Parent();
    if (!parent)
        return {};
    // Under a parent that is no highlight host, the board keeps no designed position and a fit of
    // 1.0.
    TPopupBoard board{parent->BoundsRect(), std::nullopt, 1.0};
    if (const THighlightHost* host = Host()) {
        board.Designed = host->DesignPosition();
        board.Fit = host->Fit();
    }
    return board;
}

void TBoardHighlight::SetPopupActive(bool active)
{
    ApplyActive(active);
    THighlightHost* host = Host();
    if (!host)
        return;
    // Each update moves a highlight to the end of the list: keep the index, lower the bound.
    int index = 0;
    int bound = host->ControlCount();
    while (index < bound) {
        TControl* control = host->Controls(index);
        // With A, B, C in the list, A being this one and B linked, ApplyActive above gives B, C,
        // A. B at index 0 then moves to the end, giving C, A, B with bound 2; C and A are stepped
        // over and B is not visited again.
        if (control != this && IsLinkedWith(control)) {
            static_cast<TBoardHighlight*>(control)->ApplyActive(active);
            --bound;
        } else {
            ++index;
        }
    }
}

void TBoardHighlight::ApplyActive(bool active)
{
    SetActive(active);
    // Done even when the active state is unchanged, as the loop in SetPopupActive counts on each
    // linked highlight moving to the end.
    BringToFront();
}

void TBoardHighlight::PopupClosed(TObject*, TCloseAction&)
{
    CheckMenuEntry(false);
    if (FPopup) {
        // Both settings belong to the visit that has just ended and must not close the popup at
        // its next opening.
        FPopup->SetCloseOnLeave(false);
        FPopup->StopAwaiting();
    }
    // Unlit directly as well, since without a host the linked list does not even hold this
    // highlight.
    Unlight();
    for (TBoardHighlight* linked : LinkedHighlights())
        linked->Unlight();
}

void TBoardHighlight::DoneClick(TObject*)
{
    if (FPopup)
        FPopup->Close();
}

void TBoardHighlight::PreviousClick(TObject*)
{
    Step(-1);
}

void TBoardHighlight::NextClick(TObject*)
{
    Step(1);
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* panel)
{
    if (panel == FRadioPanel.Get())
        return;
    // A refused panel leaves the earlier one in place without an error. Null passes and clears the
    // link.
    if (panel && PanelTakenByOther(panel))
        return;
    LinkPanel(panel);
}

void TBoardHighlight::LinkPanel(TRadioPanel* panel)
{
    FRadioPanel.Set(panel);
}

bool TBoardHighlight::PanelTakenByOther(TRadioPanel* panel) const
{
    const TWinControl* parent = Parent();
    if (!parent)
        return false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const auto* other = LayerCast<TBoardHighlight>(parent->Controls(i));
        // Linked highlights may share a panel. Titles and kinds are compared as they stand at this
        // call; changing them later does not repeat the check.
        if (other && other != this && other->FRadioPanel.Get() == panel
            && (other->FTitle != FTitle || other->FHighlightType != FHighlightType))
            return true;
    }
    return false;
}

std::string TBoardHighlight::AccessibleName() const
{
    return StripAccelChars(FTitle);
}

std::string TBoardHighlight::AccessibleDescription() const
{
    std::string text = "Opens the " + StripAccelChars(FTitle) + " window";
    if (!FPopup || !FPopup->Visible())
        return text + "; it is closed";
    return text + (FPinned ? "; it is open and pinned" : "; it is open");
}

unsigned TBoardHighlight::AccessibleState() const
{
    // FPinned alone would not do, as it stays set after a pinned popup closes.
    const bool pinnedOpen = FPinned && FPopup && FPopup->Visible();
    return TGraphicControl::AccessibleState() | asCheckable | (pinnedOpen ? unsigned(asChecked) : 0u);
}

void TBoardHighlight::OpenPinned()
{
    // Entry and exit with marker 0 reach the linked highlights too, as a real entry and exit would;
    // the exit closes nothing, the popup being pinned by then.
    Perform(CM_MOUSEENTER, 0, 0);
    // The click needs the entry before it, which shows the popup that PinPopup then pins, be it
    // this highlight's own or a linked one's.
    Click();
    Perform(CM_MOUSELEAVE, 0, 0);
}

void TBoardHighlight::AccessiblePress()
{
    OpenPinned();
}

void TBoardHighlight::RegisterClass(TClassRegistry& registry)
{
    static constexpr std::pair<const char*, THighlightType> HighlightTypeNames[] = {
        {"htOptions", htOptions}, {"htSettings", htSettings}, {"htCalibration", htCalibration}};
    // Properties are bound to the setters, so values read by name go through the same checks as
    // those set in code.
    registry.Register<TBoardHighlight>()
        .Bool("CreatePopup", &TBoardHighlight::SetCreatePopup)
        .Enum("HighlightType", &TBoardHighlight::SetHighlightType, HighlightTypeNames)
        .Reference("RadioPanel", &TBoardHighlight::SetRadioPanel)
        .String("Title", &TBoardHighlight::SetTitle);
}
