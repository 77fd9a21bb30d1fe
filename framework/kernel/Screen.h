#pragma once

#include "framework/core/Types.h"
#include "framework/kernel/Desktop.h"

#include <memory>
#include <vector>

class TForm;

// The display and the application's forms.
class TScreen {
public:
    int Width() const;
    int Height() const;
    // The part of the primary display that windows may use, without panels and docks.
    TRect WorkArea() const;

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TForm* Forms(int index) const { return FForms.at(index); }
    void AddForm(TForm* form) { FForms.push_back(form); }
    void RemoveForm(TForm* form);

    // The pointer's position on the screen.
    TPoint CursorPos() const;

    // What the display, the pointer and the window system are, as the desktop tells them: the
    // window system's own answers unless another desktop is put in.
    const TDesktop& Desktop() const { return *FDesktop; }
    void SetDesktop(std::unique_ptr<TDesktop> desktop) { FDesktop = std::move(desktop); }

private:
    std::vector<TForm*> FForms;
    std::unique_ptr<TDesktop> FDesktop = SystemDesktop();
};

extern TScreen* Screen;

// The pointer's position on the screen; the origin when there is no screen object.
TPoint GetCursorPos();
