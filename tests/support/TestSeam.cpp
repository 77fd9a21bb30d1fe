#include "framework/kernel/TestSeam.h"

#include "framework/kernel/Form.h"
#include "framework/kernel/SingleInstance.h"
#include "framework/kernel/TimerWindow.h"
#include "framework/qt/QtBridge.h"

QWidget* TestSeam::Widget(const TWinControl* control)
{
    return WidgetOf(*control);
}

QWidget* TestSeam::ClientWidget(const TWinControl* control)
{
    return ClientWidgetOf(*control);
}

void TestSeam::PretendScreenSize(std::optional<TPoint> size)
{
    Screen->FSizeOverride = size;
}

void TestSeam::PretendWorkArea(std::optional<TRect> area)
{
    Screen->FWorkAreaOverride = area;
}

void TestSeam::PretendCursorPos(std::optional<TPoint> position)
{
    Screen->FCursorOverride = position;
}

void TestSeam::PretendWindowPositionsKnown(std::optional<bool> known)
{
    Application->FPositionsKnownOverride = known;
}

void TestSeam::PretendFrame(TForm* form, const QMargins& margins)
{
    form->FPretendedFrame = TFrameMargins{margins.left(), margins.top(), margins.right(), margins.bottom()};
    form->SyncFromWindow();
}

QMargins TestSeam::FrameMargins(const TForm* form)
{
    const TFrameMargins& frame = form->FFrame;
    return QMargins(frame.Left, frame.Top, frame.Right, frame.Bottom);
}

void TestSeam::LimitTimers(int limit)
{
    Application->FTimerLimit = limit;
}

void TestSeam::SetMainForm(TForm* form)
{
    Application->FMainForm = form;
}

void TestSeam::AnswerMessageBoxes(TMessageBoxHandler handler)
{
    Application->FMessageBoxHandler = std::move(handler);
}

void TestSeam::HearAnnouncements(TAnnouncementHandler handler)
{
    Application->FAnnouncementHandler = std::move(handler);
}

TControl* TestSeam::MouseControl()
{
    return Application->FMouseControl;
}

bool TestSeam::TimerRunning(const TTimerWindow& window, unsigned id)
{
    return window.FTimers.contains(id);
}

std::string TestSeam::SocketPath(const TSingleInstance& instance)
{
    return instance.FPath;
}
