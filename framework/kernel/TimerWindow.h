#pragma once

#include "framework/core/Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

using TWindowProcedure = std::function<void(TMessage& message)>;

class TTimerReceiver;

// A hidden window that receives WM_TIMER through the event loop and hands it to its procedure.
class TTimerWindow {
public:
    explicit TTimerWindow(TWindowProcedure procedure);
    // Kills every timer still running.
    ~TTimerWindow();
    TTimerWindow(const TTimerWindow&) = delete;
    TTimerWindow& operator=(const TTimerWindow&) = delete;

    // Starts timer id, or restarts it with the new interval; false when the system refuses a timer.
    bool SetTimer(unsigned id, unsigned milliseconds);
    // Stops timer id; unknown ids are ignored.
    void KillTimer(unsigned id);
    // Delivers a message synchronously, as the event loop would.
    std::intptr_t Perform(unsigned msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // The default handling: result 0.
    static std::intptr_t DefWindowProc(TMessage& message);

private:
    friend class TTimerReceiver;
    friend struct TestSeam;
    void Tick(int systemId);

    TWindowProcedure FProcedure;
    std::unique_ptr<TTimerReceiver> FReceiver;
    // Our timer ids and the ids the system gave them.
    std::map<unsigned, int> FTimers;
};
