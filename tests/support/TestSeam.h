#pragma once

#include "framework/kernel/Application.h"

#include <QMargins>
#include <optional>
#include <string>

class QRadioButton;
class QTextDocument;
class QWidget;
class TForm;
class TRadioGroup;
class TRichEdit;
class TSingleInstance;
class TTimerWindow;
class TWinControl;

// The test seam: what tests and benchmarks reach beyond what the program uses, namely the Qt objects
// behind the layer's controls, a pretended screen, pointer, window frame and window system, and a
// look inside. Program code never calls it; each class it reaches into names it as a friend, and
// its members are defined here, with the tests.
struct TestSeam {
    static QWidget* Widget(const TWinControl* control);
    // Where the control's children live: the client area.
    static QWidget* ClientWidget(const TWinControl* control);
    // The Qt button that stands for item index of the group.
    static QRadioButton* RadioButton(const TRadioGroup* group, int index);
    static QTextDocument* Document(const TRichEdit* rich);

    // Another primary display size, work area or pointer position; nullopt returns to the real one.
    // With a pretended size and no pretended work area the work area is the whole pretended display.
    static void PretendScreenSize(std::optional<TPoint> size);
    static void PretendWorkArea(std::optional<TRect> area);
    static void PretendCursorPos(std::optional<TPoint> position);
    // A window system that does or does not tell where windows are; nullopt returns to the real one.
    static void PretendWindowPositionsKnown(std::optional<bool> known);
    // A window manager's frame around the form, where the offscreen platform frames nothing.
    static void PretendFrame(TForm* form, const QMargins& margins);
    // The frame's extent around the form's client area and menu bar, as the form knows it.
    static QMargins FrameMargins(const TForm* form);
    // Timers the system grants at most at once; negative for no limit.
    static void LimitTimers(int limit);

    // The main form, for a test that makes its forms itself.
    static void SetMainForm(TForm* form);
    // Message boxes are answered by the handler instead of the user.
    static void AnswerMessageBoxes(TMessageBoxHandler handler);
    // The handler hears what is announced to screen readers.
    static void HearAnnouncements(TAnnouncementHandler handler);
    // The control the pointer is over, as the application tracked it last.
    static TControl* MouseControl();
    static bool TimerRunning(const TTimerWindow& window, unsigned id);
    static std::string SocketPath(const TSingleInstance& instance);
};
