#pragma once

#include <string>

// Watches the opening of the display while the GUI toolkit starts. When no display can be
// opened the toolkit would abort with advice to reinstall; instead the program says plainly
// which display it could not open and ends with exit code 1. Other start-up messages of the
// window-system plugin are held back and passed on once the display is open.
class TDisplayGuard {
public:
    explicit TDisplayGuard(std::string programName);
    ~TDisplayGuard();
    TDisplayGuard(const TDisplayGuard&) = delete;
    TDisplayGuard& operator=(const TDisplayGuard&) = delete;

    // The message for a display that cannot be opened, naming the one the environment gives; when
    // the toolkit's Wayland plugin is missing it says so and how to get it.
    static std::string FailureMessage(const std::string& programName, const char* x11Display,
                                      const char* waylandDisplay, bool waylandPluginMissing = false);
};
