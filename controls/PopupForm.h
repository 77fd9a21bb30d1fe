#pragma once

#include "framework/kernel/Form.h"

#include <memory>

class TBoardHighlight;
class TButton;
class TRadioPanel;
class TStatusBar;
class TStrings;
class TTimerWindow;
class TWinControl;

// The stay-on-top window that a highlight opens: its radio panel above a memo with the panel's
// explanatory lines, the "Previous", "Next" and "Done" buttons and a status bar. The highlight
// owns it; closing it hides it, and the highlight shows the same window again later.
class TPopupForm : public TForm {
    LAYER_CLASS(TPopupForm, TForm)
public:
    // A sizeable, stay-on-top tool window without automatic scroll bars, not yet filled.
    explicit TPopupForm(TBoardHighlight* owner);
    ~TPopupForm() override;

    TStatusBar* PopupStatus() const { return FPopupStatus; }
    TButton* DoneButton() const { return FDoneButton; }
    TBoardHighlight* OwnerHighlight() const { return FOwnerHighlight; }
    bool CloseOnLeave() const { return FCloseOnLeave; }
    void SetCloseOnLeave(bool closeOnLeave) { FCloseOnLeave = closeOnLeave; }
    // Whether a screen point lies in the window's outer rectangle.
    bool ContainsScreenPoint(TPoint point) const { return BoundsRect().Contains(point); }
    // Whether the pointer is in the window: in its outer rectangle where the window system tells
    // positions, else as the window's own pointer events say.
    bool HasPointer() const;
    // Where positions are unknown, the pointer has left the ring towards the popup: the popup is
    // pinned when the pointer arrives within the grace time, else it closes.
    void AwaitPointer();
    void StopAwaiting();
    bool AwaitingPointer() const { return FAwaitingPointer; }
    static constexpr unsigned PointerGraceMilliseconds = 600;

    // Takes the highlight's radio panel in, with room for the memo, the buttons and the status bar
    // below it, or takes the size of a popup without a panel; returns the memo's height.
    int AdoptPanel(TRadioPanel* panel);
    // Applies the smallest popup size, also as the minimum, and opens below the board without a
    // panel, else where the panel was designed, shifted by as much as the board has moved since.
    void SizeAndPlace(const TWinControl* board);
    // Creates the status bar, the buttons and the memo below a panel, for the current client
    // size and the given memo height; the memo shows a copy of the lines.
    void CreateContents(int memoHeight, const TStrings* lines);
    // Moves the window, frame included, back onto the primary screen's work area where it
    // sticks out; one larger than the area keeps its title bar on the screen.
    void KeepOnScreen();

    void WndProc(TMessage& message) override;

protected:
    void FrameChanged() override;

private:
    TButton* NewButton(const std::string& name, const std::string& caption, int left, TAnchors anchors,
                       void (TBoardHighlight::*handler)(TObject*));
    void Place(TControl* control, const TRect& bounds, TAnchors anchors);
    void ArrangeTabOrder(TWinControl* memo);
    void FitStatusArea();

    TPoint Placement(const TWinControl* board) const;
    void GraceEnded();

    TStatusBar* FPopupStatus = nullptr;
    bool FHasPanel = false;
    // Where the adopted panel sat on the host form.
    TPoint FDesignOrigin;
    TButton* FDoneButton = nullptr;
    TBoardHighlight* FOwnerHighlight;
    bool FCloseOnLeave = false;
    // The rows that the status bar has beyond its own one, for a sentence that needs them.
    int FStatusExtraRows = 0;
    bool FAwaitingPointer = false;
    std::unique_ptr<TTimerWindow> FGraceTimer;
};
