#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/TerminationSignals.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Each signal that ends a session reaches the program as one call from its event loop, while the
// process lives on to end in order; the event loop is not cut short.
TEST(TerminationSignals, EachEndingSignalBecomesOneCallFromTheEventLoop)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int calls = 0;
        TTerminationSignals ending([&] {
            ++calls;
            QCoreApplication::exit(0);
        });
        std::raise(signal);
        EXPECT_EQ(calls, 0) << "nothing runs inside the signal handler, signal " << signal;
        // Should the call not come, this ends the loop with a code that fails the test.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QCoreApplication::exec(), 0) << "signal " << signal;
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
        TTerminationSignals ending([&] { ++calls; });
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        Application->ProcessMessages();
        EXPECT_EQ(calls, 1);
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGHUP, &former, nullptr);
}

TEST(TerminationSignals, ClosingTheMainFormOnASignalEndsRunWithZero)
{
    auto* main = new TForm(Application);
    TestSeam::SetMainForm(main);
    TTerminationSignals ending([] { Application->MainForm()->Close(); });
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_TRUE(Application->Terminated());
    delete main;
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
