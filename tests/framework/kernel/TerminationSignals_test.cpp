#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/TerminationSignals.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Each signal that ends a session reaches the running program as one call from its event loop,
// while the process lives on to end in order; the event loop is not cut short.
TEST(TerminationSignals, EachEndingSignalBecomesOneCallFromTheEventLoop)
{
    for (int signal : EndingSignals) {
        int calls = 0;
        int callsInsideTheHandler = -1;
        TTerminationSignals ending([&] {
            ++calls;
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(0, [&] {
            std::raise(signal);
            callsInsideTheHandler = calls;
        });
        // Should the call not come, this ends the loop with a code that fails the test.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QCoreApplication::exec(), 0) << "signal " << signal;
        EXPECT_EQ(callsInsideTheHandler, 0) << "nothing runs inside the signal handler, signal " << signal;
        EXPECT_EQ(calls, 1) << "signal " << signal;
    }
}

TEST(TerminationSignals, SignalsArrivingTogetherMakeOneCallAndTheFormerHandlingReturns)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction former {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &former), 0);
    int calls = 0;
    {
        TTerminationSignals ending([&] {
            ++calls;
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(0, [] {
            std::raise(SIGTERM);
            std::raise(SIGHUP);
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        Application->ProcessMessages();
        EXPECT_EQ(calls, 1);
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGHUP, &former, nullptr);
}

// The program's own use: the signal closes the main form, which ends Run. It runs in a process of
// its own, which prints when the form closes and ends with Run's code, so that a signal not taken
// over shows as the process killed by it.
TEST(TerminationSignals, EachEndingSignalWhileRunningClosesTheMainFormInOrderAndRunReturnsZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : EndingSignals)
        EXPECT_EXIT(
            {
                auto* main = new TForm(Application);
                main->OnClose = [](TObject*, TCloseAction&) { std::fputs("closed in order\n", stderr); };
                TestSeam::SetMainForm(main);
                TTerminationSignals ending([] { Application->MainForm()->Close(); });
                QTimer::singleShot(0, [signal] { std::raise(signal); });
                QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
                const int code = Application->Run();
                std::exit(Application->Terminated() ? code : 8);
            },
            ::testing::ExitedWithCode(0), "closed in order")
            << "signal " << signal;
}

// Before the event loop runs there is nothing to close in order: a signal ends a slow start at
// once, also when start-up has turned the loop by hand.
TEST(TerminationSignals, ASignalBeforeTheEventLoopRunsEndsTheStartAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool turnedByHand : {false, true})
        for (int signal : EndingSignals)
            EXPECT_EXIT(
                {
                    TTerminationSignals ending([] { std::fputs("ended from the loop\n", stderr); });
                    if (turnedByHand)
                        Application->ProcessMessages();
                    std::raise(signal);
                    std::fputs("start-up went on\n", stderr);
                    Application->ProcessMessages();
                    std::exit(0);
                },
                ::testing::KilledBySignal(signal), "")
                << "signal " << signal << (turnedByHand ? ", loop turned by hand" : "");
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
