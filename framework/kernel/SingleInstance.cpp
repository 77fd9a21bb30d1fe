#include "framework/kernel/SingleInstance.h"

#include "framework/core/StableHash.h"
#include "framework/kernel/Application.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int ConnectTimeoutMs = 1000;
constexpr int AnswerTimeoutMs = 3000;
// Without a free descriptor a waiting caller cannot be taken; the listener rests this long
// instead of being woken again at once by the same caller.
constexpr int BackOffMs = 250;
// A lock file that another copy removes and makes anew at the moment this one locks it is tried
// again, a few times.
constexpr int LockAttempts = 5;
// A plain request, or "open\n" followed by an absolute path and a NUL.
const std::string RaiseRequest = "raise\n";
const std::string OpenRequest = "open\n";
const std::string Answer = "ok\n";
constexpr std::size_t LongestRequest = 5 + 4096 + 1;
// Longer display names (a Wayland socket given as a path) are shortened to a hash, so that the
// socket's path fits a local socket address.
constexpr std::size_t LongestDisplayWord = 40;

// The display's name as a word safe in a file name.
std::string FileWord(const std::string& display)
{
    if (display.size() > LongestDisplayWord)
        return "h" + StableHashHex(display);
    std::string word = display;
    for (char& c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return word;
}

// The runtime directory only if it is the user's own and nobody else can write into it.
std::string PrivateRuntimeDirectory()
{
    const std::string directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    struct stat info {};
    if (directory.empty() || ::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return directory;
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    return true;
}

void SetTimeout(int socket, int option, int milliseconds)
{
    const timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    ::setsockopt(socket, SOL_SOCKET, option, &timeout, sizeof timeout);
}

// The lock file at path, locked by this process, or -1 when another copy holds it. The file
// locked is the one at the path: a copy that ends removes its lock file while it still holds it,
// and a start that had opened that file before must not count it as its own.
int Lock(const std::string& path)
{
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (file < 0)
            return -1;
        if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
            ::close(file);
            return -1;
        }
        struct stat held {}, named {};
        if (::fstat(file, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return file;
        ::close(file);
    }
    return -1;
}

// Removes the file at path only when it is the one open as file (another copy may own the path now).
void RemoveIfSame(const std::string& path, int file)
{
    struct stat held {}, named {};
    if (::fstat(file, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlink(path.c_str());
}

// An X display without its screen and without a "unix" host: "unix:1.0" is ":1".
std::string XServer(std::string display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return display;
    const std::size_t dot = display.find('.', colon);
    if (dot != std::string::npos)
        display.erase(dot);
    if (display.compare(0, colon, "unix") == 0)
        display.erase(0, colon);
    return display;
}

// A blocking connection to the socket at path (within the connect timeout), or -1.
int Connect(const std::string& path)
{
    sockaddr_un address;
    if (!SocketAddress(path, address))
        return -1;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    SetTimeout(socket, SO_SNDTIMEO, ConnectTimeoutMs);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

bool SendAll(int socket, const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

enum class TParse { Incomplete, Raise, Open, Invalid };

// Reads a request as far as it has come. A caller that sends anything else is a stranger.
TParse ParseRequest(const std::string& bytes, std::string& file)
{
    const auto startsAs = [&](const std::string& verb) {
        return bytes.compare(0, std::min(bytes.size(), verb.size()), verb, 0, std::min(bytes.size(), verb.size())) == 0;
    };
    if (startsAs(RaiseRequest))
        return bytes.size() >= RaiseRequest.size() ? TParse::Raise : TParse::Incomplete;
    if (!startsAs(OpenRequest))
        return TParse::Invalid;
    if (bytes.size() > OpenRequest.size() && bytes[OpenRequest.size()] != '/')
        return TParse::Invalid;
    const std::size_t end = bytes.find('\0', OpenRequest.size());
    if (end == std::string::npos)
        return bytes.size() < LongestRequest ? TParse::Incomplete : TParse::Invalid;
    if (end + 1 != bytes.size() || end == OpenRequest.size())
        return TParse::Invalid;
    file = bytes.substr(OpenRequest.size(), end - OpenRequest.size());
    return TParse::Open;
}

}

// A later start that has connected and not yet finished its request.
struct TSingleInstance::TCaller {
    int Socket;
    std::string Bytes;
    std::unique_ptr<QSocketNotifier> Notifier;
};

std::string TSingleInstance::SessionDisplay(const std::string& platform, const char* waylandDisplay,
                                            const char* xDisplay)
{
    if (platform != "xcb" && platform.rfind("wayland", 0) != 0)
        return "";
    if (waylandDisplay && *waylandDisplay)
        return waylandDisplay;
    return xDisplay ? XServer(xDisplay) : "";
}

std::optional<uid_t> TSingleInstance::SocketPeerUser(int socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

std::string TSingleInstance::CurrentDisplay()
{
    return SessionDisplay(QGuiApplication::platformName().toStdString(), std::getenv("WAYLAND_DISPLAY"),
                          std::getenv("DISPLAY"));
}

TSingleInstance::TSingleInstance(const std::string& key, const std::string& display, TPeerUser peerUser)
    : FPeerUser(std::move(peerUser))
{
    const std::string directory = display.empty() ? std::string() : PrivateRuntimeDirectory();
    sockaddr_un address;
    const std::string name = key + "-" + FileWord(display);
    const std::string path = directory + "/" + name + ".socket";
    if (directory.empty() || !SocketAddress(path, address))
        return;
    FPath = path;
    FLockPath = directory + "/." + name + ".lock";
}

TSingleInstance::~TSingleInstance()
{
    for (const auto& caller : FCallers)
        ::close(caller->Socket);
    FCallers.clear();
    FListenerNotifier.reset();
    if (FListener >= 0) {
        ::close(FListener);
        // Only this copy's own socket goes: another copy may have taken the path over meanwhile.
        struct stat info {};
        if (::lstat(FPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == FSocketInode)
            ::unlink(FPath.c_str());
    }
    Unlock();
}

void TSingleInstance::Unlock()
{
    if (FLock < 0)
        return;
    RemoveIfSame(FLockPath, FLock);
    ::close(FLock);
    FLock = -1;
}

bool TSingleInstance::PeerIsThisUser(int socket) const
{
    const std::optional<uid_t> user = FPeerUser ? FPeerUser(socket) : std::nullopt;
    return user && *user == ::geteuid();
}

bool TSingleInstance::HandOver(const std::string& file) const
{
    if (FPath.empty())
        return false;
    std::string request = RaiseRequest;
    if (!file.empty())
        request = OpenRequest + std::filesystem::absolute(file).lexically_normal().string() + '\0';
    if (request.size() > LongestRequest)
        return false;
    const int socket = Connect(FPath);
    if (socket < 0)
        return false;
    // The running copy answers once it has taken the request; a copy that never answers is hung
    // (or not ours), and this start carries on by itself.
    SetTimeout(socket, SO_RCVTIMEO, AnswerTimeoutMs);
    std::string answer;
    if (PeerIsThisUser(socket) && SendAll(socket, request)) {
        char buffer[8];
        while (answer.size() < Answer.size()) {
            const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(socket);
    return answer == Answer;
}

bool TSingleInstance::Serve(TRequestEvent onRequest)
{
    if (FPath.empty() || FLock >= 0)
        return false;
    // Whoever holds the lock runs, perhaps still making its socket: that socket stays.
    FLock = Lock(FLockPath);
    if (FLock < 0)
        return false;
    if (!Listen()) {
        Unlock();
        return false;
    }
    FOnRequest = std::move(onRequest);
    FListenerNotifier = std::make_unique<QSocketNotifier>(FListener, QSocketNotifier::Read);
    QObject::connect(FListenerNotifier.get(), &QSocketNotifier::activated, FListenerNotifier.get(), [this] { Accept(); });
    return true;
}

// Makes the listening socket at the path. Only the lock's holder comes here, so anything already
// at the path was left behind by a copy that ended without cleaning up.
bool TSingleInstance::Listen()
{
    sockaddr_un address;
    if (!SocketAddress(FPath, address))
        return false;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;
    const auto bind = [&] { return ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; };
    bool bound = bind();
    if (!bound && errno == EADDRINUSE && ::unlink(FPath.c_str()) == 0)
        bound = bind();
    struct stat info {};
    if (!bound || ::chmod(FPath.c_str(), S_IRUSR | S_IWUSR) != 0 || ::lstat(FPath.c_str(), &info) != 0 ||
        ::listen(listener, 8) != 0) {
        if (bound)
            ::unlink(FPath.c_str());
        ::close(listener);
        return false;
    }
    FListener = listener;
    FSocketInode = info.st_ino;
    return true;
}

void TSingleInstance::Accept()
{
    for (;;) {
        const int socket = ::accept4(FListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                PauseListening();
            return;
        }
        if (!PeerIsThisUser(socket)) {
            ::close(socket);
            continue;
        }
        auto caller = std::make_unique<TCaller>(TCaller{socket, {}, nullptr});
        caller->Notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        TCaller* raw = caller.get();
        QObject::connect(caller->Notifier.get(), &QSocketNotifier::activated, caller->Notifier.get(),
                         [this, raw] { Read(*raw); });
        FCallers.push_back(std::move(caller));
        Read(*raw);
    }
}

void TSingleInstance::PauseListening()
{
    // The caller stays queued and is taken once the rest is over; its own time limit ends its wait
    // should descriptors stay short.
    FListenerNotifier->setEnabled(false);
    QTimer::singleShot(BackOffMs, FListenerNotifier.get(), [this] { FListenerNotifier->setEnabled(true); });
}

void TSingleInstance::Read(TCaller& caller)
{
    char buffer[512];
    ssize_t count;
    while ((count = ::recv(caller.Socket, buffer, sizeof buffer, 0)) > 0)
        caller.Bytes.append(buffer, static_cast<std::size_t>(count));
    const bool closed = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    std::string file;
    const TParse parse = ParseRequest(caller.Bytes, file);
    if (parse == TParse::Incomplete && !closed)
        return;
    const bool valid = parse == TParse::Raise || parse == TParse::Open;
    if (valid)
        SendAll(caller.Socket, Answer);
    Drop(caller);
    if (!valid || !FOnRequest)
        return;
    // The request runs from the event loop on its own, so a message box it opens does not run
    // inside this socket's notification.
    QTimer::singleShot(0, FListenerNotifier.get(), [this, file] { CallGuarded(nullptr, [&] { FOnRequest(file); }); });
}

void TSingleInstance::Drop(TCaller& caller)
{
    ::close(caller.Socket);
    for (auto it = FCallers.begin(); it != FCallers.end(); ++it)
        if (it->get() == &caller) {
            // The notifier may be the one whose signal is running now: it goes once that is over.
            it->get()->Notifier->setEnabled(false);
            QObject::disconnect(it->get()->Notifier.get(), nullptr, nullptr, nullptr);
            it->get()->Notifier.release()->deleteLater();
            FCallers.erase(it);
            return;
        }
}
