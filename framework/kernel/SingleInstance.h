#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

// One running copy of a program per user and desktop session. A later start hands its request
// (come forward, perhaps with a file to open) to the running copy through a local socket in the
// user's private runtime directory and then ends.
class TSingleInstance {
public:
    // What a later start asks for: the running copy comes forward and, when File is not empty,
    // opens that file (an absolute path).
    using TRequestEvent = std::function<void(const std::string& file)>;
    // The user at the other end of a connected local socket; nullopt when it cannot be told.
    using TPeerUser = std::function<std::optional<uid_t>(int socket)>;

    // key names the program; the display is added, so each session has its own copy. Without a
    // display (an off-screen run) every start stands alone. Both ends talk only to a peer that
    // peerUser finds to be this user.
    explicit TSingleInstance(const std::string& key, const std::string& display = CurrentDisplay(),
                             TPeerUser peerUser = SocketPeerUser);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // The session the windows show in; empty when the platform has no display of its own.
    static std::string CurrentDisplay();
    // On X or Wayland, the Wayland display when one is set, else the X display, so that copies on
    // X and on Wayland in one session share one key; empty for any other platform. The X display
    // drops its screen and a "unix" host, which name the same server: ":1", ":1.0" and "unix:1"
    // are one session. Other hosts stay apart ("localhost:10" is often another user's forwarded
    // display, not the local ":10").
    static std::string SessionDisplay(const std::string& platform, const char* waylandDisplay, const char* xDisplay);
    // The user of the process at the other end, as the system tells it.
    static std::optional<uid_t> SocketPeerUser(int socket);
    // True when a running copy took the request: this start should end. A relative file is taken
    // from the current directory.
    bool HandOver(const std::string& file = {}) const;
    // Answers later starts from now on; each request runs onRequest from the event loop.
    // Returns false (and the program simply runs on its own) when the socket cannot be made or
    // belongs to a copy that is running (or starting) but did not answer in time. The copy that
    // serves holds a lock file beside the socket for as long as it runs, so a start never takes
    // over the socket of a copy that has made it and does not listen yet.
    bool Serve(TRequestEvent onRequest);

private:
    friend struct TestSeam;
    struct TCaller;
    bool PeerIsThisUser(int socket) const;
    bool Listen();
    void Unlock();
    void Accept();
    void PauseListening();
    void Read(TCaller& caller);
    void Drop(TCaller& caller);

    // The socket's path; empty without a display, or when the runtime directory is missing or
    // others could write to it.
    std::string FPath;
    // The lock the serving copy holds: hidden beside the socket, so that it is never taken for one.
    std::string FLockPath;
    TPeerUser FPeerUser;
    int FLock = -1;
    int FListener = -1;
    unsigned long FSocketInode = 0;
    std::unique_ptr<QSocketNotifier> FListenerNotifier;
    std::vector<std::unique_ptr<TCaller>> FCallers;
    TRequestEvent FOnRequest;
};
