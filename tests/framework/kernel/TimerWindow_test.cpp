/*
 * Exercises TTimerWindow: timers that tick through a Qt event loop as WM_TIMER messages, their
 * restart, kill and refusal, and messages sent straight in with Perform. Most tests hand the
 * window a procedure that appends to Received, set timers, then spin RunUntil until enough ticks
 * are counted. Timers draw on a stock of grants kept behind Application, which LimitTimers caps. A
 * test that takes a grant by hand has to give it back, and TearDown resets the cap and the error
 * handler between tests.
 */
#include "framework/kernel/TimerWindow.h"

#include "framework/kernel/Application.h"
#include "framework/core/Exceptions.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A guard against a hang, not a timing check: the conditions waited for need only some ticks.
constexpr int GuardMilliseconds = 30000;

class TimerWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The cap and the handler are not part of the fixture, so they would outlive it: a cap of
        // 1 left behind would make the second SetTimer of a later test fail.
        TestSeam::LimitTimers(-1);
        Application->OnException = nullptr;
    }

    // A procedure that records every message it receives.
    TWindowProcedure Recorder()
    {
        // The message is copied as it stands at the call. The lambda holds the fixture's address,
        // so a window using it must not outlive the test.
        return [this](TMessage& message) { Received.push_back(message); };
    }

    int TicksOf(unsigned id) const
    {
        // Each comparison adds 0 or 1, so WM_TIMER records for ids 1, 2 and 1 give 2 for id 1.
        // Another message with the same WParam is not counted.
        int count = 0;
        for (const TMessage& message : Received)
            count += message.Msg == WM_TIMER && message.WParam == id;
        return count;
    }

    // Runs the event loop until done() holds or the guard expires; tells whether it holds.
    static bool RunUntil(const std::function<bool()>& done)
    {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Nothing signals that the condition has come true, so it is asked again at every poll
        // tick inside the loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        guard.start(GuardMilliseconds);
        poll.start(1);
        if (!done())
            loop.exec();
        // The condition is asked once more instead of noting which timer ended the loop, so an
        // expired guard yields false. For that reason done() must bear being called repeatedly.
        return done();
    }

    std::vector<TMessage> Received;
};

TEST_F(TimerWindowTest, TickArrivesThroughTheEventLoopAsWmTimer)
{
    TTimerWindow window(Recorder());
    ASSERT_TRUE(window.SetTimer(7, 1));
    EXPECT_TRUE(TestSeam::TimerRunning(window, 7));
    EXPECT_TRUE(Received.empty()) << "a tick is delivered by the loop, not by SetTimer";

    // An assertion, because front() on an empty vector is undefined.
    ASSERT_TRUE(RunUntil([&] { return !Received.empty(); }));
    EXPECT_EQ(Received.front().Msg, WM_TIMER);
    EXPECT_EQ(Received.front().WParam, 7u);
    EXPECT_EQ(Received.front().LParam, 0);
}

TEST_F(TimerWindowTest, ZeroIntervalStillTicks)
{
    TTimerWindow window(Recorder());
    // An interval of 0 is neither a refusal nor a request to stop.
    ASSERT_TRUE(window.SetTimer(1, 0));
    EXPECT_TRUE(RunUntil([&] { return TicksOf(1) > 0; }));
}

TEST_F(TimerWindowTest, KilledTimerStopsWhileAnotherGoesOn)
{
    TTimerWindow window(Recorder());
    ASSERT_TRUE(window.SetTimer(1, 1));
    ASSERT_TRUE(window.SetTimer(2, 1));
    // No event loop has run since SetTimer, so timer 1 must not get even a single tick through.
    window.KillTimer(1);
    EXPECT_FALSE(TestSeam::TimerRunning(window, 1));
    EXPECT_TRUE(TestSeam::TimerRunning(window, 2));

    // Three ticks of timer 2 give timer 1, set to the same interval, time to show itself. Without
    // that wait a count of zero would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return TicksOf(2) >= 3; }));
    EXPECT_EQ(TicksOf(1), 0);
}

TEST_F(TimerWindowTest, TimerKilledByItsOwnTickStops)
{
    // The procedure needs the window it is being passed to, so it goes through a pointer filled in
    // after construction. No tick can come earlier, as no timer is set yet.
    TTimerWindow* self = nullptr;
    TTimerWindow window([&](TMessage& message) {
        Received.push_back(message);
        if (message.WParam == 1)
            self->KillTimer(1);
    });
    self = &window;
    ASSERT_TRUE(window.SetTimer(1, 1));
    ASSERT_TRUE(window.SetTimer(2, 1));

    ASSERT_TRUE(RunUntil([&] { return TicksOf(1) >= 1 && TicksOf(2) >= 3; }));
    EXPECT_EQ(TicksOf(1), 1);
    EXPECT_FALSE(TestSeam::TimerRunning(window, 1));
}

TEST_F(TimerWindowTest, SetTimerOnARunningIdRestartsItWithTheNewIntervalUnderTheSameGrant)
{
    TestSeam::LimitTimers(1);
    TTimerWindow window(Recorder());
    // The first interval is an hour, far beyond the 30-second guard, so a tick seen below can come
    // only from the second call.
    ASSERT_TRUE(window.SetTimer(1, 3600000));
    ASSERT_TRUE(window.SetTimer(1, 1)) << "restarting must not ask for a second timer";
    EXPECT_TRUE(RunUntil([&] { return TicksOf(1) > 0; }));
}

TEST_F(TimerWindowTest, RefusedTimerReturnsFalseUntilAGrantIsReturned)
{
    TestSeam::LimitTimers(1);
    TTimerWindow window(Recorder());
    ASSERT_TRUE(window.SetTimer(1, 1000));
    EXPECT_FALSE(window.SetTimer(2, 1000));
    EXPECT_FALSE(TestSeam::TimerRunning(window, 2));

    // Neither id has a running timer: 2 was refused and 42 was never set. Both calls must be
    // harmless and leave the count of grants alone.
    window.KillTimer(2);
    window.KillTimer(42);
    EXPECT_FALSE(window.SetTimer(2, 1000)) << "killing an unknown id must not return a grant";
    EXPECT_TRUE(TestSeam::TimerRunning(window, 1));

    window.KillTimer(1);
    EXPECT_TRUE(window.SetTimer(2, 1000));
}

TEST_F(TimerWindowTest, DestructionStopsEveryTimerAndReturnsItsGrants)
{
    int destroyedTicks = 0;
    // Of three grants the inner window takes two and the witness later takes one. If destruction
    // kept even one back, the two acquisitions at the end could not both succeed.
    TestSeam::LimitTimers(3);
    {
        TTimerWindow window([&](TMessage&) { ++destroyedTicks; });
        ASSERT_TRUE(window.SetTimer(1, 1));
        ASSERT_TRUE(window.SetTimer(2, 1));
    }
    TTimerWindow witness(Recorder());
    ASSERT_TRUE(witness.SetTimer(1, 1));
    // Running the loop after the window is gone gives a stray tick the chance to be counted.
    ASSERT_TRUE(RunUntil([&] { return TicksOf(1) >= 3; }));
    EXPECT_EQ(destroyedTicks, 0);

    // The witness holds one grant: exactly two more are left.
    EXPECT_TRUE(Application->AcquireTimer());
    EXPECT_TRUE(Application->AcquireTimer());
    EXPECT_FALSE(Application->AcquireTimer());
    // These two grants belong to no window, so nothing else would return them.
    Application->ReleaseTimer();
    Application->ReleaseTimer();
}

TEST_F(TimerWindowTest, WindowDestroyedByItsOwnTickIsSafe)
{
    TestSeam::LimitTimers(1);
    // Declared before it is filled so that the procedure can refer to it and reset it. The reset
    // has to stay the procedure's last step, since the window that was given the procedure is gone
    // afterwards.
    std::unique_ptr<TTimerWindow> window;
    window = std::make_unique<TTimerWindow>([&](TMessage& message) {
        Received.push_back(message);
        window.reset();
    });
    ASSERT_TRUE(window->SetTimer(1, 1));

    ASSERT_TRUE(RunUntil([&] { return window == nullptr; }));
    // One more round of messages, so that a leftover tick would raise the count above 1.
    Application->ProcessMessages();
    EXPECT_EQ(TicksOf(1), 1);
    EXPECT_TRUE(Application->AcquireTimer()) << "the destroyed window's grant is returned";
    Application->ReleaseTimer();
}

TEST_F(TimerWindowTest, PerformDeliversSynchronouslyAndReturnsTheResult)
{
    TTimerWindow window([&](TMessage& message) {
        Received.push_back(message);
        message.Result = static_cast<std::intptr_t>(message.WParam) + message.LParam;
    });
    // No event loop runs here: the record and the result 40 + 2 = 42 must be there when Perform
    // returns.
    EXPECT_EQ(window.Perform(WM_USER, 40, 2), 42);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].Msg, WM_USER);

    // The omitted LParam counts as 0, so the result is 3 + 0. A WM_TIMER sent by hand needs no
    // running timer.
    EXPECT_EQ(window.Perform(WM_TIMER, 3), 3);
    EXPECT_EQ(TicksOf(3), 1);
}

TEST_F(TimerWindowTest, WithoutAProcedureMessagesGetTheDefaultHandling)
{
    TTimerWindow window(nullptr);
    EXPECT_EQ(window.Perform(WM_USER, 1, 2), 0);

    // Result starts at 99 so that a handler which merely left it alone would be noticed.
    TMessage message{WM_USER, 0, 0, 99};
    EXPECT_EQ(TTimerWindow::DefWindowProc(message), 0);
    EXPECT_EQ(message.Result, 0);
}

TEST_F(TimerWindowTest, ExceptionFromPerformReachesTheCaller)
{
    // Perform lets the exception through to its caller, whereas one thrown during a tick goes to
    // Application->OnException, as the next test shows.
    TTimerWindow window([](TMessage&) { throw Exception("refused"); });
    EXPECT_THROW(window.Perform(WM_TIMER, 1), Exception);
}

TEST_F(TimerWindowTest, ExceptionFromATickIsReportedAndTheTimerGoesOn)
{
    std::vector<std::string> reports;
    Application->OnException = [&](TObject*, const std::exception& error) { reports.push_back(error.what()); };
    TTimerWindow window([&](TMessage&) { throw Exception("The card did not answer."); });
    ASSERT_TRUE(window.SetTimer(1, 1));

    // Every tick throws and is reported once, so a second report means the timer survived the
    // first exception.
    ASSERT_TRUE(RunUntil([&] { return reports.size() >= 2; }));
    EXPECT_EQ(reports[0], "The card did not answer.");
    EXPECT_TRUE(TestSeam::TimerRunning(window, 1));
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
