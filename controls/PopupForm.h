#pragma once

#include "framework/kernel/Form.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TButton;
class TRadioPanel;
class TStatusBar;
class TStrings;
class TTimerWindow;

// The board a popup opens beside, in its host form's coordinates: where it stands and, for a
// board image, where it was designed and how much smaller than designed it is drawn.
struct TPopupBoard {
    TRect Bounds;
    std::optional<TPoint> Designed;
    double Fit = 1.0;
};

// The stay-on-top window that a highlight opens: its radio panel above a memo with the panel's
// explanatory lines, the "Previous", "Next" and "Done" buttons and a status bar. The highlight
// owns it and handles its events; closing it hides it, and the highlight shows the same window
// again later.
class TPopupForm : public TForm {
    LAYER_CLASS(TPopupForm, TForm)
public:
    // A sizeable, stay-on-top tool window without automatic scroll bars, not yet filled.
    explicit TPopupForm(TComponent* owner);
    ~TPopupForm() override;

    // The buttons "Previous", "Next" and "Done"; the sender is the button.
    TNotifyEvent OnPrevious;
    TNotifyEvent OnNext;
    TNotifyEvent OnDone;
    // The window became active (true) or inactive (false), in place of the form's own handling.
    std::function<void(bool active)> OnActiveChange;
    // The pointer came from the ring into the window within the grace time.
    TNotifyEvent OnPointerArrived;

    TStatusBar* PopupStatus() const { return FPopupStatus; }
    TButton* DoneButton() const { return FDoneButton; }
    // The name that screen readers give the window and the switch bank in it: that of its circle.
    const std::string& AccessibleTitle() const { return FAccessibleTitle; }
    void SetAccessibleTitle(const std::string& title);
    void SetCloseOnLeave(bool closeOnLeave) { FCloseOnLeave = closeOnLeave; }
    // Whether the pointer is in the window: in its outer rectangle where the window system tells
    // positions, else as the window's own pointer events say.
    bool HasPointer() const;
    // Where positions are unknown, the pointer has left the ring towards the popup: when it arrives
    // within the grace time the popup closes on leaving and raises OnPointerArrived, else it closes.
    void AwaitPointer();
    void StopAwaiting();
    static constexpr unsigned PointerGraceMilliseconds = 600;

    // Takes the highlight's radio panel in, with room for the memo, the buttons and the status bar
    // below it, or takes the size of a popup without a panel; returns the memo's height.
    int AdoptPanel(TRadioPanel* panel);
    // Applies the smallest popup size, also as the minimum, and opens below the board without a
    // panel, else where the panel was designed, shifted by as much as the board has moved since.
    void SizeAndPlace(const TPopupBoard& board);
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
    friend struct ControlsTestSeam;

    TButton* NewButton(const std::string& name, const std::string& caption, int left, TAnchors anchors,
                       const TNotifyEvent& event);
    void Place(TControl* control, const TRect& bounds, TAnchors anchors);
    void ArrangeTabOrder(TWinControl* memo);
    void FitStatusArea();

    TPoint Placement(const TPopupBoard& board) const;
    void GraceEnded();

    TStatusBar* FPopupStatus = nullptr;
    bool FHasPanel = false;
    // Where the adopted panel sat on the host form.
    TPoint FDesignOrigin;
    TButton* FDoneButton = nullptr;
    std::string FAccessibleTitle;
    bool FCloseOnLeave = false;
    // The rows that the status bar has beyond its own one, for a sentence that needs them.
    int FStatusExtraRows = 0;
    bool FAwaitingPointer = false;
    std::unique_ptr<TTimerWindow> FGraceTimer;
};
