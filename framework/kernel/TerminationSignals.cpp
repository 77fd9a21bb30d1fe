/*
 * Carries a signal from its handler to the event loop through a non-blocking pipe. The constructor
 * makes the pipe and watches its read end, then a queued call repeats until it arrives inside a
 * running loop; only then does Catch install the handlers. Note writes a byte, the notifier wakes
 * the loop, and Receive empties the pipe and runs the callback as ordinary code.
 */
#include "framework/kernel/TerminationSignals.h"

#include "framework/kernel/Application.h"

#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> EndingSignals = {SIGTERM, SIGINT, SIGHUP};
// A signal handler can only reach a variable of the program: the pipe's end it writes to.
volatile std::sig_atomic_t WriteEnd = -1;

void Note(int)
{
    // write may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a pending note.
    [[maybe_unused]] const ssize_t written = ::write(WriteEnd, &byte, 1);
    errno = savedErrno;
}

}

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal) : FOnSignal(std::move(onSignal))
{
    if (WriteEnd >= 0)
        throw std::logic_error("termination signals are already handled");
    if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for termination signals");
    WriteEnd = FPipe[1];
    FNotifier = std::make_unique<QSocketNotifier>(FPipe[0], QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [this] { Receive(); });
    CatchOnceTheLoopRuns();
}

TTerminationSignals::~TTerminationSignals()
{
    // The former actions go back before the pipe closes, so that a late signal does not make Note
    // write to a closed descriptor. Before Catch has run there is nothing to restore.
    if (FCaught)
        for (std::size_t i = 0; i < EndingSignals.size(); ++i)
            ::sigaction(EndingSignals[i], &FFormerActions[i], nullptr);
    WriteEnd = -1;
    FNotifier.reset();
    ::close(FPipe[0]);
    ::close(FPipe[1]);
}

// Asks again at every turn of the loop until the turn comes from a running event loop.
void TTerminationSignals::CatchOnceTheLoopRuns()
{
    QMetaObject::invokeMethod(
        FNotifier.get(),
        [this] {
            if (QThread::currentThread()->loopLevel() > 0)
                Catch();
            else
                CatchOnceTheLoopRuns();
        },
        Qt::QueuedConnection);
}

void TTerminationSignals::Catch()
{
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        ::sigaction(EndingSignals[i], &action, &FFormerActions[i]);
    FCaught = true;
}

void TTerminationSignals::Receive()
{
    char bytes[16];
    // Signals that pile up share one call: 20 waiting bytes are read as 16, then 4, and the
    // emptied pipe then gives -1.
    while (::read(FPipe[0], bytes, sizeof bytes) > 0) {
    }
    CallGuarded(nullptr, FOnSignal);
}
