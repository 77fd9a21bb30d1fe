#pragma once

#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (log-out, kill, Ctrl+C) into a call from the event loop, so
// the program ends the way closing it does instead of being cut off. One at a time; the signals'
// former handling returns when it goes.
class TTerminationSignals {
public:
    explicit TTerminationSignals(std::function<void()> onSignal);
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

private:
    void Receive();

    int FPipe[2] = {-1, -1};
    std::array<struct sigaction, 3> FFormerActions {};
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::function<void()> FOnSignal;
};
