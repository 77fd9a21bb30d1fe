#pragma once

#include <functional>
#include <memory>
#include <string>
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

    // key names the program; the display is added, so each session has its own copy. Without a
    // display (an off-screen run) every start stands alone.
    explicit TSingleInstance(const std::string& key, const std::string& display = CurrentDisplay());
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // The session the windows show in; empty when the platform has no display of its own.
    static std::string CurrentDisplay();
    // On X or Wayland, the Wayland display when one is set, else the X display, so that copies on
    // X and on Wayland in one session share one key; empty for any other platform.
    static std::string SessionDisplay(const std::string& platform, const char* waylandDisplay, const char* xDisplay);
    // True when a running copy took the request: this start should end. A relative file is taken
    // from the current directory.
    bool HandOver(const std::string& file = {}) const;
    // Answers later starts from now on; each request runs onRequest from the event loop.
    // Returns false (and the program simply runs on its own) when the socket cannot be made or
    // belongs to a copy that is running but did not answer in time.
    bool Serve(TRequestEvent onRequest);

private:
    friend struct TestSeam;
    struct TCaller;
    void Accept();
    void Read(TCaller& caller);
    void Drop(TCaller& caller);

    // The socket's path; empty without a display, or when the runtime directory is missing or
    // others could write to it.
    std::string FPath;
    int FListener = -1;
    unsigned long FSocketInode = 0;
    std::unique_ptr<QSocketNotifier> FListenerNotifier;
    std::vector<std::unique_ptr<TCaller>> FCallers;
    TRequestEvent FOnRequest;
};
