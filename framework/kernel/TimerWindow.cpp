#include "framework/kernel/TimerWindow.h"

#include "framework/kernel/Application.h"

#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <climits>

namespace {

// The system raises shorter intervals to this minimum, and caps longer ones at what it can count.
constexpr unsigned MinimumInterval = 10;
constexpr unsigned MaximumInterval = INT_MAX;

void ReleaseGrant()
{
    if (Application)
        Application->ReleaseTimer();
}

}

// The Qt object that owns the system timers and turns their events into WM_TIMER messages.
class TTimerReceiver : public QObject {
public:
    explicit TTimerReceiver(TTimerWindow* window) : FWindow(window) {}
    // The window is gone: ignore whatever the loop still delivers.
    void Detach() { FWindow = nullptr; }
    bool Dispatching() const { return FDepth > 0; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TTimerWindow* FWindow;
    int FDepth = 0;
};

void TTimerReceiver::timerEvent(QTimerEvent* event)
{
    if (!FWindow)
        return;
    // The procedure may destroy the window; the depth tells the destructor to keep this object.
    ++FDepth;
    CallGuarded(nullptr, [this, event] { FWindow->Tick(event->timerId()); });
    --FDepth;
}

TTimerWindow::TTimerWindow(TWindowProcedure procedure)
    : FProcedure(std::move(procedure)), FReceiver(std::make_unique<TTimerReceiver>(this))
{
}

TTimerWindow::~TTimerWindow()
{
    while (!FTimers.empty())
        KillTimer(FTimers.begin()->first);
    FReceiver->Detach();
    // Destroyed from its own tick: the receiver is still on the stack, so it goes once the loop is back.
    if (FReceiver->Dispatching())
        FReceiver.release()->deleteLater();
}

bool TTimerWindow::SetTimer(unsigned id, unsigned milliseconds)
{
    const auto running = FTimers.find(id);
    // Restarting a running timer reuses its grant.
    if (running == FTimers.end() && !(Application && Application->AcquireTimer()))
        return false;
    if (running != FTimers.end())
        FReceiver->killTimer(running->second);
    const std::chrono::milliseconds interval(std::clamp(milliseconds, MinimumInterval, MaximumInterval));
    const int systemId = FReceiver->startTimer(interval);
    if (systemId == 0) {
        FTimers.erase(id);
        ReleaseGrant();
        return false;
    }
    FTimers[id] = systemId;
    return true;
}

void TTimerWindow::KillTimer(unsigned id)
{
    const auto running = FTimers.find(id);
    if (running == FTimers.end())
        return;
    FReceiver->killTimer(running->second);
    FTimers.erase(running);
    ReleaseGrant();
}

std::intptr_t TTimerWindow::Perform(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    if (FProcedure)
        FProcedure(message);
    else
        DefWindowProc(message);
    return message.Result;
}

std::intptr_t TTimerWindow::DefWindowProc(TMessage& message)
{
    message.Result = 0;
    return 0;
}

void TTimerWindow::Tick(int systemId)
{
    const auto timer = std::find_if(FTimers.begin(), FTimers.end(),
                                    [systemId](const auto& entry) { return entry.second == systemId; });
    if (timer != FTimers.end())
        Perform(WM_TIMER, timer->first);
}
