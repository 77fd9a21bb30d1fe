// Starts a program on the current X display and reports, as the user would see it, when each of
// the named top-level windows is first mapped, counted from the moment the program was started,
// and the program's peak resident memory once the last of them is up and the program has settled.
//
// Usage: StartWatch [--frame] <settle ms> <title>... -- <program> [arguments]
// Prints one line per title ("map", the title, the milliseconds and the main thread's processor
// milliseconds by then, tab-separated), then "libs <count>" (shared libraries mapped when the
// first window was), then "peak_kib <KiB>"; exits 1 if a window never came within the time limit.
// With --frame, it also reads the first window's pixels from the X server whenever they are
// drawn, until the next window is mapped or the settle time has passed, and prints
// "frame <ms>": how long after its map the last drawing that changed a pixel came, that is when
// the first complete frame was on the screen, and "frame_span <ms>": how long after the first
// drawing that changed a pixel the last one came, 0 when the first frame drawn was the final one.
// (Reading pixels costs the server time: the other figures of such a run are not comparable.)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <memory>
#include <map>
#include <set>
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

// The X server's clock (in its milliseconds) at the moment of the call, read from the time of a
// property change on a window of our own. Damage events carry the server's time, so a drawing's
// moment stays right even when the watcher reads its pixels late.
Time ServerTimeNow(Display* display, Window root)
{
    const Window own = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, own, PropertyChangeMask);
    const Atom atom = XInternAtom(display, "WINDOW_WATCH_CLOCK", False);
    XChangeProperty(display, own, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event;
    XWindowEvent(display, own, PropertyChangeMask, &event);
    XDestroyWindow(display, own);
    return event.xproperty.time;
}

// Shared libraries the program has mapped.
int LibraryCount(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    }
    return static_cast<int>(libraries.size());
}

// A copy of a window's pixels as drawn so far, kept up to date from the damage it reports. The
// pixels come through shared memory, so that reading a large window holds the server up briefly.
class FrameMirror {
public:
    FrameMirror(Display* display, int width, int height)
        : FDisplay(display), FWidth(width), FHeight(height), FPixels(std::size_t(width) * height)
    {
        FShared.shmid = shmget(IPC_PRIVATE, std::size_t(width) * height * 4, IPC_CREAT | 0600);
        if (FShared.shmid < 0)
            return;
        void* address = shmat(FShared.shmid, nullptr, 0);
        shmctl(FShared.shmid, IPC_RMID, nullptr);
        if (address == reinterpret_cast<void*>(-1))
            return;
        FShared.shmaddr = static_cast<char*>(address);
        FShared.readOnly = False;
        FAttached = XShmAttach(display, &FShared);
        XSync(display, False);
    }
    ~FrameMirror()
    {
        if (FShared.shmaddr) {
            if (FAttached)
                XShmDetach(FDisplay, &FShared);
            XSync(FDisplay, False);
            shmdt(FShared.shmaddr);
        }
    }
    FrameMirror(const FrameMirror&) = delete;
    FrameMirror& operator=(const FrameMirror&) = delete;

    // Reads the area from the server; true when any pixel differs from the copy.
    bool Update(Window window, int x, int y, int width, int height)
    {
        width = std::min(width, FWidth - x);
        height = std::min(height, FHeight - y);
        if (!FAttached || x < 0 || y < 0 || width <= 0 || height <= 0)
            return false;
        const int screen = DefaultScreen(FDisplay);
        XImage* image = XShmCreateImage(FDisplay, DefaultVisual(FDisplay, screen), DefaultDepth(FDisplay, screen),
                                        ZPixmap, FShared.shmaddr, &FShared, width, height);
        if (!image)
            return false;
        bool changed = false;
        if (image->bits_per_pixel == 32 && XShmGetImage(FDisplay, window, image, x, y, AllPlanes))
            for (int row = 0; row < height; ++row) {
                std::uint32_t* kept = &FPixels[std::size_t(y + row) * FWidth + x];
                const char* read = image->data + std::size_t(row) * image->bytes_per_line;
                if (std::memcmp(kept, read, std::size_t(width) * 4) != 0) {
                    changed = true;
                    std::memcpy(kept, read, std::size_t(width) * 4);
                }
            }
        image->data = nullptr;
        XDestroyImage(image);
        return changed;
    }

private:
    Display* FDisplay;
    int FWidth;
    int FHeight;
    std::vector<std::uint32_t> FPixels;
    XShmSegmentInfo FShared {};
    bool FAttached = false;
};

// Whether the window is the watched one or holds it (the window manager's frame around it).
bool HoldsWindow(Display* display, Window window, Window watched)
{
    for (Window current = watched; current;) {
        if (current == window)
            return true;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        current = parent == root ? 0 : parent;
    }
    return false;
}

// Whether another window has been mapped though the event that says so still waits in the queue:
// the server then already shows it, and where it overlaps the watched window, reading that
// window's pixels reads the new one's (its frame shows before its content does). The queue is
// left as it was.
bool OtherMapPending(Display* display, Window watched)
{
    XSync(display, False);
    std::vector<XEvent> maps;
    XEvent event;
    while (XCheckTypedEvent(display, MapNotify, &event))
        maps.push_back(event);
    bool other = false;
    for (const XEvent& map : maps)
        other = other || !HoldsWindow(display, map.xmap.window, watched);
    for (auto map = maps.rbegin(); map != maps.rend(); ++map)
        XPutBackEvent(display, &*map);
    return other;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    // Windows come and go while they are watched (menus, tooltips); a vanished one is not a fault.
    return 0;
}

}

int main(int argc, char** argv)
{
    const bool frame = argc > 1 && std::strcmp(argv[1], "--frame") == 0;
    if (frame) {
        --argc;
        ++argv;
    }
    int separator = 1;
    while (separator < argc && std::strcmp(argv[separator], "--") != 0)
        ++separator;
    if (argc < 4 || separator >= argc - 1 || separator < 3) {
        std::fprintf(stderr, "usage: %s [--frame] <settle ms> <title>... -- <program> [arguments]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    std::map<std::string, double> mapped;
    std::map<std::string, double> cpu;
    std::vector<std::string> titles(argv + 2, argv + separator);
    int libraries = -1;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    int damageEvent = 0, damageError = 0;
    if (frame && !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no damage extension\n");
        return 2;
    }
    // Every new top-level window reports its drawing from the start; only the first title's counts.
    std::map<Window, Damage> damages;
    Window framed = 0;
    std::unique_ptr<FrameMirror> mirror;
    double firstChange = -1.0;
    bool laterMapped = false;
    double lastChange = -1.0;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Time serverStart = ServerTimeNow(display, root);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[separator + 1], argv + separator + 1);
        _exit(127);
    }

    // Drawing counts until the next window maps, within the settle time after the first.
    const auto following = [&] { return framed && MillisecondsSince(start) < mapped[titles[0]] + settleMs; };
    const auto counts = [&](double at) {
        const double end = mapped[titles[0]] + settleMs;
        return titles.size() > 1 && mapped.count(titles[1]) ? at < std::min(end, mapped[titles[1]]) : at < end;
    };
    bool failed = false;
    while (mapped.size() < titles.size() || following()) {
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
        if (frame && event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const double at = double(damage.timestamp - serverStart);
            // Once another window is up, reading the first one's pixels could read the other's.
            laterMapped = laterMapped || (damage.drawable == framed && OtherMapPending(display, framed));
            if (damage.drawable == framed && mirror && counts(at) && !laterMapped &&
                mirror->Update(framed, damage.area.x, damage.area.y, damage.area.width, damage.area.height))
            {
                lastChange = std::max(0.0, at - mapped[titles[0]]);
                if (firstChange < 0)
                    firstChange = lastChange;
            }
            continue;
        }
        Window window = 0;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // The client window gets mapped inside the window manager's frame: watch it directly.
            XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
            if (frame)
                damages[event.xcreatewindow.window] =
                    XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            XSync(display, False);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xcreatewindow.window, &attributes) &&
                attributes.map_state != IsUnmapped)
                window = event.xcreatewindow.window;
        } else if (event.type == MapNotify) {
            window = event.xmap.window;
            laterMapped = laterMapped || (framed && !HoldsWindow(display, window, framed));
        }
        if (!window)
            continue;
        const double at = MillisecondsSince(start);
        const std::string title = WindowTitle(display, window);
        for (const std::string& wanted : titles)
            if (title == wanted && !mapped.count(wanted)) {
                mapped[wanted] = at;
                cpu[wanted] = MainThreadCpuMs(child);
                if (wanted != titles[0])
                    continue;
                libraries = LibraryCount(child);
                if (frame && damages.count(window)) {
                    framed = window;
                    const Screen* screen = DefaultScreenOfDisplay(display);
                    mirror = std::make_unique<FrameMirror>(display, WidthOfScreen(screen), HeightOfScreen(screen));
                }
            }
    }

    if (!failed && !frame)
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = PeakResidentKib(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    mirror.reset();
    XCloseDisplay(display);

    for (const std::string& title : titles)
        std::printf("map\t%s\t%.1f\t%.1f\n", title.c_str(), mapped.count(title) ? mapped[title] : -1.0,
                    cpu.count(title) ? cpu[title] : -1.0);
    std::printf("libs %d\n", libraries);
    if (frame) {
        std::printf("frame %.1f\n", lastChange);
        std::printf("frame_span %.1f\n", firstChange < 0 ? -1.0 : lastChange - firstChange);
    }
    std::printf("peak_kib %ld\n", peak);
    return failed ? 1 : 0;
}
