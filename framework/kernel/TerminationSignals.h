#pragma once

#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (log-out, kill, Ctrl+C) into a call from the event loop, so
// the program ends the way closing it does instead of being cut off. The signals are taken over
// only once an event loop runs (a turn of the loop by hand during start-up does not count): until
// then nothing is open to close in order, and a signal ends a slow start at once, as it did before.
// One at a time; the signals' former handling returns when it goes.
class TTerminationSignals {
public:
    explicit TTerminationSignals(std::function<void()> onSignal);
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

private:
    void CatchOnceTheLoopRuns();
    void Catch();
    void Receive();

    int FPipe[2] = {-1, -1};
    bool FCaught = false;
    std::array<struct sigaction, 3> FFormerActions {};
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::function<void()> FOnSignal;
};
