#include "framework/kernel/Application.h"
#include "framework/kernel/SingleInstance.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <QStandardPaths>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    ASSERT_TRUE(running.Serve([&](const std::string&) { ++requests; }));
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
    ASSERT_TRUE(running.Serve([&](const std::string&) { ++requests; }));
    TSingleInstance elsewhere(Key, ":8");
    EXPECT_NE(TestSeam::SocketPath(elsewhere), TestSeam::SocketPath(running));
    EXPECT_FALSE(HandOverWhileServing(elsewhere));
    EXPECT_EQ(requests, 0);
}

TEST(SingleInstance, WithoutARunningCopyTheStartRunsAndServes)
{
    TSingleInstance first(Key, ":7");
    EXPECT_FALSE(first.HandOver());
    EXPECT_TRUE(first.Serve([](const std::string&) {}));
}

TEST(SingleInstance, ASocketLeftBehindIsTakenOver)
{
    TSingleInstance first(Key, ":9");
    ASSERT_FALSE(TestSeam::SocketPath(first).empty());
    std::ofstream(TestSeam::SocketPath(first)) << "left behind";
    EXPECT_FALSE(first.HandOver()) << "nobody answers there";
    EXPECT_TRUE(first.Serve([](const std::string&) {}));
    TSingleInstance later(Key, ":9");
    EXPECT_TRUE(HandOverWhileServing(later));
}

TEST(SingleInstance, ARunningCopysSocketIsNeverTakenOver)
{
    TSingleInstance running(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(running.Serve([&](const std::string&) { ++requests; }));
    TSingleInstance impatient(Key, ":7");
    EXPECT_FALSE(impatient.Serve([](const std::string&) {})) << "a start whose hand-over timed out runs without serving";
    TSingleInstance later(Key, ":7");
    EXPECT_TRUE(HandOverWhileServing(later));
    EXPECT_EQ(requests, 1) << "the running copy still answers";
}

TEST(SingleInstance, TheSocketLiesInThePrivateRuntimeDirectoryAndOnlyItsOwnerMayUseIt)
{
    TSingleInstance running(Key, ":7");
    ASSERT_TRUE(running.Serve([](const std::string&) {}));
    const std::string directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    EXPECT_EQ(TestSeam::SocketPath(running).rfind(directory + "/", 0), 0u) << TestSeam::SocketPath(running);
    struct stat info {};
    ASSERT_EQ(::stat(TestSeam::SocketPath(running).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 077, 0u) << "group and others have no access";
    ASSERT_EQ(::stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 022, 0u);
}

TEST(SingleInstance, AnOffScreenRunStandsAlone)
{
    EXPECT_EQ(TSingleInstance::CurrentDisplay(), "") << "the tests run on the off-screen platform";
    TSingleInstance alone(Key);
    EXPECT_TRUE(TestSeam::SocketPath(alone).empty());
    EXPECT_FALSE(alone.HandOver());
    EXPECT_FALSE(alone.Serve([](const std::string&) {}));
}

// What a stranger on the socket hears back after sending these bytes (and then, when told,
// closing its sending side).
std::string StrangersAnswer(const std::string& path, const std::string& bytes, bool closeAfter)
{
    std::string answer;
    RunWhileServing([&] {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (closeAfter)
                ::shutdown(socket, SHUT_WR);
            const timeval wait {0, 500000};
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            char buffer[16];
            ssize_t count;
            while ((count = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(socket);
    });
    return answer;
}

struct StrangerCase {
    const char* What;
    std::string Bytes;
    bool CloseAfter;
};

TEST(SingleInstance, AStrangerOnTheSocketGetsNoAnswerAndRaisesNothing)
{
    const StrangerCase cases[] = {
        {"another greeting", "hello\n", false},
        {"half a request, then nothing", "rai", true},
        {"a relative file", std::string("open\nsettings.ini") + '\0', false},
        {"an empty file", std::string("open\n") + '\0', false},
        {"a file without its end", "open\n/tmp/settings.ini", true},
        {"bytes after a file", std::string("open\n/tmp/a.ini") + '\0' + "more", false},
        {"a path longer than any", "open\n/" + std::string(5000, 'a'), false},
    };
    TSingleInstance running(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(running.Serve([&](const std::string&) { ++requests; }));
    for (const StrangerCase& c : cases) {
        EXPECT_EQ(StrangersAnswer(TestSeam::SocketPath(running), c.Bytes, c.CloseAfter), "") << c.What;
        Application->ProcessMessages();
        EXPECT_EQ(requests, 0) << c.What;
    }
    TSingleInstance later(Key, ":7");
    EXPECT_TRUE(HandOverWhileServing(later)) << "the running copy still answers its own";
    EXPECT_EQ(requests, 1);
}

TEST(SingleInstance, ALaterStartsFileReachesTheRunningCopyAsAnAbsolutePath)
{
    TSingleInstance running(Key, ":7");
    std::vector<std::string> files;
    ASSERT_TRUE(running.Serve([&](const std::string& file) { files.push_back(file); }));
    TSingleInstance later(Key, ":7");
    const std::string cwd = std::filesystem::current_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"/srv/board/settings.ini", "/srv/board/settings.ini"},
        {"settings.ini", cwd + "/settings.ini"},
        {"./boards/../a b\nc.ini", cwd + "/a b\nc.ini"},
    };
    for (const auto& [given, received] : cases) {
        bool handed = false;
        RunWhileServing([&] { handed = later.HandOver(given); });
        Application->ProcessMessages();
        EXPECT_TRUE(handed) << given;
        ASSERT_FALSE(files.empty()) << given;
        EXPECT_EQ(files.back(), received) << given;
    }
    EXPECT_EQ(files.size(), std::size(cases)) << "one request for each later start";
}

TEST(SingleInstance, TheSocketIsGoneWhenTheRunningCopyEnds)
{
    std::string path;
    {
        TSingleInstance running(Key, ":7");
        ASSERT_TRUE(running.Serve([](const std::string&) {}));
        path = TestSeam::SocketPath(running);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    TSingleInstance next(Key, ":7");
    EXPECT_FALSE(next.HandOver());
    EXPECT_TRUE(next.Serve([](const std::string&) {}));
}

struct DisplayCase {
    const char* Platform;
    const char* Wayland;
    const char* X;
    const char* Session;
};

TEST(SingleInstance, TheSessionIsTheWaylandDisplayWhenThereIsOneElseTheXDisplay)
{
    const DisplayCase cases[] = {
        {"xcb", nullptr, ":0", ":0"},
        {"xcb", "wayland-0", ":0", "wayland-0"},
        {"wayland", "wayland-0", ":0", "wayland-0"},
        {"wayland-egl", "wayland-1", nullptr, "wayland-1"},
        {"xcb", "", ":1", ":1"},
        {"offscreen", "wayland-0", ":0", ""},
        {"minimal", nullptr, ":0", ""},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(TSingleInstance::SessionDisplay(c.Platform, c.Wayland, c.X), c.Session)
            << c.Platform << " " << (c.Wayland ? c.Wayland : "-") << " " << (c.X ? c.X : "-");
    // A copy on X and one on Wayland in one session meet on one socket.
    const std::string onX = TSingleInstance::SessionDisplay("xcb", "wayland-0", ":0");
    const std::string onWayland = TSingleInstance::SessionDisplay("wayland", "wayland-0", ":0");
    EXPECT_EQ(TestSeam::SocketPath(TSingleInstance(Key, onX)), TestSeam::SocketPath(TSingleInstance(Key, onWayland)));
}

TEST(SingleInstance, ADisplayGivenAsALongPathStillGetsASocket)
{
    const std::string longDisplay = "/run/user/1000/" + std::string(120, 'w') + "/wayland-0";
    TSingleInstance running(Key, longDisplay);
    ASSERT_FALSE(TestSeam::SocketPath(running).empty());
    EXPECT_LT(TestSeam::SocketPath(running).size(), sizeof(sockaddr_un::sun_path));
    EXPECT_NE(TestSeam::SocketPath(TSingleInstance(Key, longDisplay + "x")), TestSeam::SocketPath(running));
    ASSERT_TRUE(running.Serve([](const std::string&) {}));
    TSingleInstance later(Key, longDisplay);
    EXPECT_TRUE(HandOverWhileServing(later));
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
