#pragma once

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

// One running copy of a program per user and display. A later start hands its request to the
// running copy through a local socket in the user's private runtime directory and then ends.
class TSingleInstance {
public:
    // key names the program; the display is added, so each display has its own copy. Without a
    // display (an off-screen run) every start stands alone.
    explicit TSingleInstance(const std::string& key, const std::string& display = CurrentDisplay());
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // The display the windows show on; empty when the platform has none of its own.
    static std::string CurrentDisplay();
    // The socket's path; empty without a display, or when the runtime directory is missing or
    // others could write to it.
    const std::string& SocketPath() const { return FPath; }
    // True when a running copy took the request to come forward: this start should end.
    bool HandOver() const;
    // Answers later starts from now on; each one runs onRequest from the event loop.
    // Returns false (and the program simply runs on its own) when the socket cannot be made or
    // belongs to a copy that is running but did not answer in time.
    bool Serve(std::function<void()> onRequest);

private:
    void Accept();

    std::string FPath;
    std::unique_ptr<QLocalServer> FServer;
    std::function<void()> FOnRequest;
};
