/*
 * Checks that one running copy per key and display listens on a Unix socket, and that later starts
 * hand their request to it instead of serving themselves. The sockets are real and lie in the
 * user's runtime directory. The running copy answers from the event loop of the test's main
 * thread, so a hand-over that needs an answer runs on a second thread while that loop turns. Some
 * tests act as a raw client, send bytes such as "raise" and a newline, and look at what comes
 * back.
 */
#include "framework/kernel/Application.h"
#include "framework/kernel/SingleInstance.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// The process id keeps test runs at the same time from meeting on one socket. Within one run the
// key is shared, so a test relies on the copies of the test before it having ended.
const std::string Key = "org.example.SingleInstanceTest-" + std::to_string(::getpid());

// A later start runs in its own process; here it runs on a thread while the running copy's
// event loop turns.
void RunWhileServing(const std::function<void()>& start)
{
    // Set on the other thread and read by the loop here, hence atomic.
    std::atomic<bool> done = false;
    std::thread other([&] {
        start();
        done = true;
    });
    // The start may block until it is answered, and the answer comes only from this loop. Joining
    // first would leave both sides waiting.
    while (!done)
        Application->ProcessMessages();
    other.join();
    // One more turn lets work queued by the last exchange run before the caller reads its
    // counters.
    Application->ProcessMessages();
}

bool HandOverWhileServing(const TSingleInstance& later)
{
    // A plain bool is enough: the thread writes it, and it is read only after the join.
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
    // The display is part of the path, so a start on :8 finds nobody there instead of being turned
    // away by the copy on :7.
    EXPECT_NE(TestSeam::SocketPath(elsewhere), TestSeam::SocketPath(running));
    EXPECT_FALSE(HandOverWhileServing(elsewhere));
    EXPECT_EQ(requests, 0);
}

TEST(SingleInstance, WithoutARunningCopyTheStartRunsAndServes)
{
    TSingleInstance first(Key, ":7");
    // Can be called without a turning loop, because no copy is there whose answer would have to be
    // waited for.
    EXPECT_FALSE(first.HandOver());
    EXPECT_TRUE(first.Serve([](const std::string&) {}));
}

TEST(SingleInstance, ASocketLeftBehindIsTakenOver)
{
    TSingleInstance first(Key, ":9");
    ASSERT_FALSE(TestSeam::SocketPath(first).empty());
    // Leaves an ordinary file at the path. Connecting to it fails, and binding would fail too
    // while the name exists, so Serve has to clear it away first.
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
    // Serve must report failure and leave the path alone while another copy listens there.
    // Replacing the socket would cut the running copy off from later starts.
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
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the directory.
    EXPECT_EQ(TestSeam::SocketPath(running).rfind(directory + "/", 0), 0u) << TestSeam::SocketPath(running);
    struct stat info {};
    ASSERT_EQ(::stat(TestSeam::SocketPath(running).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    // The mask covers all the bits of group and others: mode 0600 gives 0, while 0640 would give
    // 040 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << "group and others have no access";
    ASSERT_EQ(::stat(directory.c_str(), &info), 0);
    // Only the write bits matter here. Someone who could write to the directory could replace the
    // socket, whatever the socket's own mode.
    EXPECT_EQ(info.st_mode & 022, 0u);
}

TEST(SingleInstance, AnOffScreenRunStandsAlone)
{
    EXPECT_EQ(TSingleInstance::CurrentDisplay(), "") << "the tests run on the off-screen platform";
    // With no usable display the path is empty, and both HandOver and Serve then decline.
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
        // Zeroed first because copy writes no ending zero; the path must be shorter than sun_path
        // for one to remain.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            // Closes only the sending side. The running copy sees the end of the input, and an
            // answer could still be received.
            if (closeAfter)
                ::shutdown(socket, SHUT_WR);
            // Half a second. Without it recv would block for as long as the running copy keeps an
            // unfinished request open, and RunWhileServing would not return.
            const timeval wait {0, 500000};
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            char buffer[16];
            ssize_t count;
            // Stops when the peer closes (0) as well as when the wait runs out (-1); either way
            // the bytes so far are the answer.
            while ((count = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(socket);
    });
    return answer;
}

struct StrangerCase {
    const char* What;
    // Some cases contain a zero byte, so the length has to travel with the bytes.
    std::string Bytes;
    bool CloseAfter;
};

TEST(SingleInstance, AStrangerOnTheSocketGetsNoAnswerAndRaisesNothing)
{
    // The zero byte is added as a character of its own, since a string built from a literal would
    // stop before it. Cases that close the sending side show input that ends too early; the others
    // leave it open and must fail on their bytes or their silence.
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
    // A proper hand-over at the end shows that none of the bad requests stopped the listener, so
    // the empty answers above do not come from a dead one.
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
    // Pairs of the file given and the path expected. An empty name still makes a request, with an
    // empty path. In the last case the "boards/.." part is folded away without a boards directory
    // having to exist, and the space and newline must come through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"/srv/board/settings.ini", "/srv/board/settings.ini"},
        {"settings.ini", cwd + "/settings.ini"},
        {"./boards/../a b\nc.ini", cwd + "/a b\nc.ini"},
    };
    for (const auto& [given, received] : cases) {
        bool handed = false;
        // The running copy turns away a relative path, as the stranger cases show, so the later
        // start has to make it absolute before sending.
        RunWhileServing([&] { handed = later.HandOver(given); });
        Application->ProcessMessages();
        EXPECT_TRUE(handed) << given;
        // Stops the test here if nothing came, because back() on an empty vector is undefined.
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

TEST(SingleInstance, ACopyEndingAfterItsPathWasTakenOverLeavesTheNewCopysSocket)
{
    // Held by pointer so that this copy can be ended in the middle of the test, after the second
    // one has started.
    auto first = std::make_unique<TSingleInstance>(Key, ":7");
    ASSERT_TRUE(first->Serve([](const std::string&) {}));
    const std::string path = TestSeam::SocketPath(*first);
    // The runtime directory was cleared under the first copy, and a second one has started since.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        if (entry.path().filename().string().find(Key) != std::string::npos)
            std::filesystem::remove(entry.path());
    TSingleInstance second(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(second.Serve([&](const std::string&) { ++requests; }));
    // The path now names the second copy's socket. Removing whatever lies at the path, without
    // checking whose it is, would leave that copy out of reach.
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(path)) << "the second copy's socket stays";
    TSingleInstance later(Key, ":7");
    EXPECT_TRUE(HandOverWhileServing(later));
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(later.Serve([](const std::string&) {})) << "the second copy still holds the path";
}

// The lock that the copies agree on: hidden beside the socket.
std::string LockPath(const std::string& socketPath)
{
    // A socket at /run/x/name.sock gives /run/x/.name.lock; only the last extension is dropped, so
    // dots in the key stay. This must match the name the copies use, or the test below would lock
    // a file that nobody looks at.
    const std::filesystem::path path(socketPath);
    return (path.parent_path() / ("." + path.stem().string() + ".lock")).string();
}

TEST(SingleInstance, AStartNeverRemovesTheSocketOfACopyThatHasNotListenedYet)
{
    TSingleInstance later(Key, ":6");
    const std::string path = TestSeam::SocketPath(later);
    ASSERT_FALSE(path.empty());
    // Another copy holds the lock and has bound its socket, but does not listen yet.
    const int lock = ::open(LockPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock belongs to the opening of a file, not to the process. So this lock also keeps out a
    // second opening by Serve in the same process.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    // Bound but not listening, the socket refuses connections just as one left behind does. Only
    // the held lock tells the two apart.
    const int starting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(starting, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The inode number is kept so that the check below can notice a socket removed and made anew
    // under the same name.
    struct stat bound {};
    ASSERT_EQ(::stat(path.c_str(), &bound), 0);

    EXPECT_FALSE(later.HandOver()) << "nobody listens yet";
    EXPECT_FALSE(later.Serve([](const std::string&) {}));
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0) << "the starting copy's socket is still there";
    EXPECT_EQ(now.st_ino, bound.st_ino);

    // That copy went away without cleaning up: its socket is taken over.
    ::close(starting);
    ::unlink(LockPath(path).c_str());
    ::close(lock);
    // The same object may try Serve again after an earlier attempt returned false.
    EXPECT_TRUE(later.Serve([](const std::string&) {}));
    TSingleInstance next(Key, ":6");
    EXPECT_TRUE(HandOverWhileServing(next));
}

TEST(SingleInstance, BothEndsRefuseAPeerOfAnotherUser)
{
    // Stands in for the lookup of the user at the other end of a socket. One more than our own id
    // is a different user; the empty optional means the lookup gave no result.
    const TSingleInstance::TPeerUser anotherUser = [](int) { return std::optional<uid_t>(::geteuid() + 1); };
    const TSingleInstance::TPeerUser unknownUser = [](int) { return std::optional<uid_t>(); };
    // Each case replaces the lookup at one end and keeps the real one at the other, so a refusal
    // can only come from the replaced end.
    const struct {
        const char* What;
        TSingleInstance::TPeerUser RunningHears;
        TSingleInstance::TPeerUser LaterReaches;
    } cases[] = {
        {"the running copy is called by another user", anotherUser, TSingleInstance::SocketPeerUser},
        {"the running copy is called by a user it cannot tell", unknownUser, TSingleInstance::SocketPeerUser},
        {"a later start reaches another user's copy", TSingleInstance::SocketPeerUser, anotherUser},
    };
    for (const auto& c : cases) {
        TSingleInstance running(Key, ":7", c.RunningHears);
        int requests = 0;
        ASSERT_TRUE(running.Serve([&](const std::string&) { ++requests; })) << c.What;
        TSingleInstance later(Key, ":7", c.LaterReaches);
        EXPECT_FALSE(HandOverWhileServing(later)) << c.What;
        Application->ProcessMessages();
        // In the last case the running copy would accept the caller, so a count of 0 means the
        // later start gave up before it had made a full request.
        EXPECT_EQ(requests, 0) << c.What;
    }
}

// Uses up every descriptor the process may open, while it lives.
class TNoFreeDescriptors {
public:
    TNoFreeDescriptors()
    {
        // The entries of /proc/self/fd are named by descriptor number, so the largest name is the
        // highest number in use.
        int highest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        ::getrlimit(RLIMIT_NOFILE, &FFormer);
        rlimit low = FFormer;
        // The limit is one above the highest number allowed: with descriptors up to 12 in use it
        // becomes 13. Only the gaps below are then left to fill, so a few opens are enough.
        low.rlim_cur = static_cast<rlim_t>(highest) + 1;
        ::setrlimit(RLIMIT_NOFILE, &low);
        // Runs until open fails, which is the state wanted here.
        for (int file; (file = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            FTaken.push_back(file);
    }
    ~TNoFreeDescriptors()
    {
        for (int file : FTaken)
            ::close(file);
        ::setrlimit(RLIMIT_NOFILE, &FFormer);
    }
    // A copy would close the same descriptors a second time, perhaps after the numbers had been
    // given to other files.
    TNoFreeDescriptors(const TNoFreeDescriptors&) = delete;
    TNoFreeDescriptors& operator=(const TNoFreeDescriptors&) = delete;

private:
    rlimit FFormer {};
    std::vector<int> FTaken;
};

// Counts how often the event loop wakes the notifier of one descriptor.
class TWakeCounter : public QObject {
public:
    // A filter on the application object sees the events of the objects in its thread, so the
    // listener's notifier need not be known or reachable.
    explicit TWakeCounter(int socket) : FSocket(socket) { QCoreApplication::instance()->installEventFilter(this); }
    ~TWakeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Wakes = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Qt sends SockAct to a socket notifier when its descriptor is ready. Comparing the number
        // leaves out other notifiers.
        if (event->type() == QEvent::SockAct)
            if (auto* notifier = qobject_cast<QSocketNotifier*>(object); notifier && notifier->socket() == FSocket)
                ++Wakes;
        // Only watches. Returning true would swallow the event, and the listener would not learn
        // of its caller.
        return false;
    }

private:
    int FSocket;
};

// The descriptor that listens on the socket at path.
int ListenerAt(const std::string& path)
{
    // Accepted connections carry the same local path as their listener, so the path alone is not
    // enough; SO_ACCEPTCONN is set only on the socket that listens.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int file = std::stoi(entry.path().filename().string());
        sockaddr_un address {};
        // getsockname overwrites the size, so it has to be set afresh for each descriptor.
        socklen_t size = sizeof address;
        int listening = 0;
        socklen_t flagSize = sizeof listening;
        if (::getsockname(file, reinterpret_cast<sockaddr*>(&address), &size) == 0 && address.sun_family == AF_UNIX &&
            path == address.sun_path && ::getsockopt(file, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagSize) == 0 &&
            listening)
            return file;
    }
    // No notifier has this number, so a counter given it stays at 0 and the test's lower bound
    // fails.
    return -1;
}

TEST(SingleInstance, WithoutAFreeDescriptorTheListenerRestsAndTheCallerIsAnsweredLater)
{
    TSingleInstance running(Key, ":7");
    int requests = 0;
    ASSERT_TRUE(running.Serve([&](const std::string&) { ++requests; }));
    const std::string path = TestSeam::SocketPath(running);
    TWakeCounter counter(ListenerAt(path));
    // Opened before the descriptors are used up. Non-blocking, because caller and running copy
    // share this thread and a waiting recv would stop the loop that has to answer it.
    const int caller = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    // Succeeds before anyone accepts, since the kernel queues the connection at the listener.
    ASSERT_EQ(::connect(caller, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    constexpr int Turns = 20;
    {
        // Its scope ends before the request is sent, which frees the descriptors again. Until then
        // accepting fails and the caller stays queued, so a listener that kept watching would be
        // woken in each of the 20 turns.
        TNoFreeDescriptors none;
        for (int turn = 0; turn < Turns; ++turn)
            Application->ProcessMessages();
    }
    EXPECT_GE(counter.Wakes, 1) << "the listener saw the caller";
    EXPECT_LT(counter.Wakes, Turns) << "the listener is not woken again at every turn of the loop";
    ASSERT_EQ(::send(caller, "raise\n", 6, MSG_NOSIGNAL), 6);
    std::string answer;
    // Ends once the three bytes of the answer are in, or after ten seconds, so a caller that is
    // never taken fails the comparison instead of hanging the test.
    for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         answer.size() < 3 && std::chrono::steady_clock::now() < giveUp;) {
        Application->ProcessMessages();
        char buffer[8];
        if (const ssize_t count = ::recv(caller, buffer, sizeof buffer, 0); count > 0)
            answer.append(buffer, static_cast<std::size_t>(count));
        // Gives the resting listener time to come back without spinning through the loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(caller);
    EXPECT_EQ(answer, "ok\n") << "once descriptors are free the waiting caller is taken";
    Application->ProcessMessages();
    EXPECT_EQ(requests, 1);
}

// A null pointer stands for a variable that is not set, an empty string for one set to nothing;
// both must count as no display.
struct DisplayCase {
    const char* Platform;
    const char* Wayland;
    const char* X;
    const char* Session;
};

TEST(SingleInstance, TheSessionIsTheWaylandDisplayWhenThereIsOneElseTheXDisplay)
{
    // The screen number is cut only after the colon: build.example.org:0.1 loses its .1 but keeps
    // the dots of the host name. A host of "unix" means the local server, so unix:1.0 and :1.0
    // both become :1. A platform that shows nothing on either display gives an empty session, even
    // when both variables are set.
    const DisplayCase cases[] = {
        {"xcb", nullptr, ":0", ":0"},
        {"xcb", "wayland-0", ":0", "wayland-0"},
        {"wayland", "wayland-0", ":0", "wayland-0"},
        {"wayland-egl", "wayland-1", nullptr, "wayland-1"},
        {"xcb", "", ":1", ":1"},
        // One X server, however its screen and local connection are spelt.
        {"xcb", nullptr, ":1.0", ":1"},
        {"xcb", nullptr, ":1.2", ":1"},
        {"xcb", nullptr, "unix:1.0", ":1"},
        {"xcb", "", "unix:1", ":1"},
        // A display forwarded over the network is not the local one of the same number.
        {"xcb", nullptr, "localhost:10.0", "localhost:10"},
        {"xcb", nullptr, "build.example.org:0.1", "build.example.org:0"},
        {"wayland", "wayland-0", ":1.0", "wayland-0"},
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
    // 145 characters long, more than the 108 bytes that sun_path has on Linux, so the display
    // cannot appear in the path in full.
    const std::string longDisplay = "/run/user/1000/" + std::string(120, 'w') + "/wayland-0";
    TSingleInstance running(Key, longDisplay);
    ASSERT_FALSE(TestSeam::SocketPath(running).empty());
    // Strictly smaller, which leaves room for the ending zero.
    EXPECT_LT(TestSeam::SocketPath(running).size(), sizeof(sockaddr_un::sun_path));
    // The two displays differ only in their last character. Shortening the name by cutting off its
    // end would give both the same socket.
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
