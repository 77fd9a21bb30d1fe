#include "framework/kernel/Application.h"
#include "framework/kernel/SingleInstance.h"
#include "support/TestMain.h"

#include <QLocalSocket>
#include <QStandardPaths>
#include <atomic>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string Key = "org.example.SingleInstanceTest-" + std::to_string(::getpid());

// A later start runs in its own process; here it runs on a thread while the running copy's
// event loop turns.
void RunWhileServing(const std::function<void()>& start)
{
    std::atomic<bool> done = false;
    std::thread other([&] {
        start();
        done = true;
    });
    while (!done)
        Application->ProcessMessages();
    other.join();
    Application->ProcessMessages();
}

bool HandOverWhileServing(const TSingleInstance& later)
{
    bool handed = false;
    RunWhileServing([&] { handed = later.HandOver(); });
    return handed;
}

TEST(SingleInstance, ALaterStartOnTheSameDisplayHandsOverAndTheRunningCopyComesForward)
{
    TSingleInstance running(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(running.Serve([&] { ++requests; }));
    TSingleInstance later(Key, ":7");
    EXPECT_TRUE(HandOverWhileServing(later));
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(HandOverWhileServing(later)) << "every later start is answered";
    EXPECT_EQ(requests, 2);
}

TEST(SingleInstance, EachDisplayHasItsOwnCopy)
{
    TSingleInstance running(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(running.Serve([&] { ++requests; }));
    TSingleInstance elsewhere(Key, ":8");
    EXPECT_NE(elsewhere.SocketPath(), running.SocketPath());
    EXPECT_FALSE(HandOverWhileServing(elsewhere));
    EXPECT_EQ(requests, 0);
}

TEST(SingleInstance, WithoutARunningCopyTheStartRunsAndServes)
{
    TSingleInstance first(Key, ":7");
    EXPECT_FALSE(first.HandOver());
    EXPECT_TRUE(first.Serve([] {}));
}

TEST(SingleInstance, ASocketLeftBehindIsTakenOver)
{
    TSingleInstance first(Key, ":9");
    ASSERT_FALSE(first.SocketPath().empty());
    std::ofstream(first.SocketPath()) << "left behind";
    EXPECT_FALSE(first.HandOver()) << "nobody answers there";
    EXPECT_TRUE(first.Serve([] {}));
    TSingleInstance later(Key, ":9");
    EXPECT_TRUE(HandOverWhileServing(later));
}

TEST(SingleInstance, ARunningCopysSocketIsNeverTakenOver)
{
    TSingleInstance running(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(running.Serve([&] { ++requests; }));
    TSingleInstance impatient(Key, ":7");
    EXPECT_FALSE(impatient.Serve([] {})) << "a start whose hand-over timed out runs without serving";
    TSingleInstance later(Key, ":7");
    EXPECT_TRUE(HandOverWhileServing(later));
    EXPECT_EQ(requests, 1) << "the running copy still answers";
}

TEST(SingleInstance, TheSocketLiesInThePrivateRuntimeDirectoryAndOnlyItsOwnerMayUseIt)
{
    TSingleInstance running(Key, ":7");
    ASSERT_TRUE(running.Serve([] {}));
    const std::string directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    EXPECT_EQ(running.SocketPath().rfind(directory + "/", 0), 0u) << running.SocketPath();
    struct stat info {};
    ASSERT_EQ(::stat(running.SocketPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 077, 0u) << "group and others have no access";
    ASSERT_EQ(::stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 022, 0u);
}

TEST(SingleInstance, AnOffScreenRunStandsAlone)
{
    EXPECT_EQ(TSingleInstance::CurrentDisplay(), "") << "the tests run on the off-screen platform";
    TSingleInstance alone(Key);
    EXPECT_TRUE(alone.SocketPath().empty());
    EXPECT_FALSE(alone.HandOver());
    EXPECT_FALSE(alone.Serve([] {}));
}

TEST(SingleInstance, AStrangerOnTheSocketGetsNoAnswerAndRaisesNothing)
{
    TSingleInstance running(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(running.Serve([&] { ++requests; }));
    QByteArray answer;
    RunWhileServing([&] {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(running.SocketPath()));
        if (socket.waitForConnected(1000)) {
            socket.write("hello\n");
            socket.waitForBytesWritten(1000);
            socket.waitForReadyRead(500);
            answer = socket.readAll();
        }
    });
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_EQ(requests, 0);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
