#pragma once

#include "framework/core/Types.h"

#include <memory>
#include <optional>

class TForm;

// How far a window's frame reaches beyond its client area and menu bar on each side.
struct TFrameMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Left + Right; }
    int Height() const { return Top + Bottom; }
    bool operator==(const TFrameMargins&) const = default;
};

// What the desktop tells the program: the primary display and its free part, where the pointer
// is, whether the window system tells and obeys where windows are, how many timers it grants and
// the frame a window manager draws around a window. The screen asks it through this interface;
// SystemDesktop() gives the window system's own answers, and a test puts in a stand-in.
class TDesktop {
public:
    virtual ~TDesktop() = default;
    // The primary display's width and height; zero without a display.
    virtual TPoint ScreenSize() const = 0;
    // The part of the primary display that windows may use, without panels and docks.
    virtual TRect WorkArea() const = 0;
    virtual TPoint CursorPos() const = 0;
    // X tells and obeys where windows are; Wayland does not.
    virtual bool WindowPositionsKnown() const = 0;
    // Timers granted at most at once; negative for no limit.
    virtual int TimerLimit() const = 0;
    // The frame around the form's window where the desktop knows it better than the window's own
    // geometry; nullopt when the window's geometry tells it.
    virtual std::optional<TFrameMargins> FrameOf(const TForm& form) const = 0;
};

// The window system's own answers.
std::unique_ptr<TDesktop> SystemDesktop();
