// Starts a program on the current X display and reports, as the user would see it, when each of
// the named top-level windows is first mapped, counted from the moment the program was started,
// and the program's peak resident memory once the last of them is up and the program has settled.
//
// Usage: WindowWatch <settle ms> <title>... -- <program> [arguments]
// Prints one line per title ("map", the title, the milliseconds and the main thread's processor
// milliseconds by then, tab-separated), then "peak_kib <KiB>"; exits 1 if a window
// never came within the time limit.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto TimeLimit = std::chrono::seconds(30);

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string WindowTitle(Display* display, Window window)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// Processor time the program's main thread has used so far, in milliseconds: unlike the wall
// clock, it does not grow when other programs keep the machine busy.
double MainThreadCpuMs(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = -1e6;
    schedstat >> nanoseconds;
    return nanoseconds / 1e6;
}

long PeakResidentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    // Windows come and go while they are watched (menus, tooltips); a vanished one is not a fault.
    return 0;
}

}

int main(int argc, char** argv)
{
    int separator = 1;
    while (separator < argc && std::strcmp(argv[separator], "--") != 0)
        ++separator;
    if (argc < 4 || separator >= argc - 1 || separator < 3) {
        std::fprintf(stderr, "usage: %s <settle ms> <title>... -- <program> [arguments]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    std::map<std::string, double> mapped;
    std::map<std::string, double> cpu;
    std::vector<std::string> titles(argv + 2, argv + separator);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[separator + 1], argv + separator + 1);
        _exit(127);
    }

    bool failed = false;
    while (mapped.size() < titles.size()) {
        if (Clock::now() - start > TimeLimit) {
            failed = true;
            break;
        }
        if (!XPending(display)) {
            pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
            poll(&descriptor, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        Window window = 0;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // The client window gets mapped inside the window manager's frame: watch it directly.
            XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
            XSync(display, False);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xcreatewindow.window, &attributes) &&
                attributes.map_state != IsUnmapped)
                window = event.xcreatewindow.window;
        } else if (event.type == MapNotify) {
            window = event.xmap.window;
        }
        if (!window)
            continue;
        const double at = MillisecondsSince(start);
        const std::string title = WindowTitle(display, window);
        for (const std::string& wanted : titles)
            if (title == wanted && !mapped.count(wanted)) {
                mapped[wanted] = at;
                cpu[wanted] = MainThreadCpuMs(child);
            }
    }

    if (!failed)
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = PeakResidentKib(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);

    for (const std::string& title : titles)
        std::printf("map\t%s\t%.1f\t%.1f\n", title.c_str(), mapped.count(title) ? mapped[title] : -1.0,
                    cpu.count(title) ? cpu[title] : -1.0);
    std::printf("peak_kib %ld\n", peak);
    return failed ? 1 : 0;
}
