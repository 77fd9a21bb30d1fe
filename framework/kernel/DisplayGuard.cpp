/*
 * Stands between Qt and its message handler while the display is being opened. The constructor
 * installs GuardHandler, which holds back messages of the window-system plugins, passes others on
 * at once, and turns a fatal one into a plain message and exit code 1. If start-up succeeds, the
 * destructor restores the earlier handler and replays what was held, in order.
 */
#include "framework/kernel/DisplayGuard.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

// A message handler is a plain function: what it needs lives here, only while a guard exists.
struct TGuardState {
    std::string ProgramName;
    QtMessageHandler Previous = nullptr;
    std::vector<THeldMessage> Held;
};
// GuardHandler uses this without a null check, so it must be set for as long as that handler is
// installed. There is one slot, so guards must not overlap.
TGuardState* ActiveGuard = nullptr;

bool FromWindowSystemPlugin(const char* category)
{
    // Compares the first six characters, so subcategories such as "qt.qpa.plugin" match as well.
    return category && std::strncmp(category, "qt.qpa", 6) == 0;
}

// The toolkit names a plugin it cannot find as: Could not find the Qt platform plugin "wayland" in "".
// One it found but could not start (no compositor answers) it names otherwise.
bool SaysWaylandPluginMissing(const QString& text)
{
    return text.contains(QLatin1String("could not find the Qt platform plugin \"wayland\""), Qt::CaseInsensitive);
}

bool WaylandPluginMissing(const QString& fatalText)
{
    if (SaysWaylandPluginMissing(fatalText))
        return true;
    // The missing plugin may have been named in an earlier warning rather than in the fatal text,
    // so the held messages are searched too.
    for (const THeldMessage& held : ActiveGuard->Held)
        if (SaysWaylandPluginMissing(held.Text))
            return true;
    return false;
}

void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const std::string message = TDisplayGuard::FailureMessage(
            ActiveGuard->ProgramName, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), WaylandPluginMissing(text));
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
        // The toolkit is half made and would only abort: end here, without its clean-up.
        std::_Exit(1);
    }
    if (FromWindowSystemPlugin(context.category)) {
        ActiveGuard->Held.push_back({type, QByteArray(context.category), text});
        return;
    }
    if (ActiveGuard->Previous)
        ActiveGuard->Previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

}

TDisplayGuard::TDisplayGuard(std::string programName)
{
    // The state must exist before the handler is installed, as a message may arrive from then on.
    ActiveGuard = new TGuardState{std::move(programName), nullptr, {}};
    ActiveGuard->Previous = qInstallMessageHandler(GuardHandler);
}

TDisplayGuard::~TDisplayGuard()
{
    // Goes back to the earlier handler before the replay; GuardHandler would otherwise catch the
    // messages again, with ActiveGuard already null.
    qInstallMessageHandler(ActiveGuard->Previous);
    TGuardState* state = ActiveGuard;
    ActiveGuard = nullptr;
    for (const THeldMessage& held : state->Held) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.constData());
        qt_message_output(held.Type, context, held.Text);
    }
    delete state;
}

std::string TDisplayGuard::FailureMessage(const std::string& programName, const char* x11Display,
                                          const char* waylandDisplay, bool waylandPluginMissing)
{
    if (waylandPluginMissing) {
        // An unset or empty WAYLAND_DISPLAY falls back to "wayland-0", the name Wayland clients
        // try by default.
        const std::string name = waylandDisplay && *waylandDisplay ? waylandDisplay : "wayland-0";
        return programName + " cannot open the display \"" + name
               + "\": Qt's Wayland plugin is not installed. Install the package qt6-wayland, or run the program on an X server with QT_QPA_PLATFORM=xcb.";
    }
    // DISPLAY is tested first, so when both variables are set, the message names the X display.
    if (x11Display && *x11Display)
        return programName + " cannot open the display \"" + x11Display
               + "\": no display server answers there. Start the program from a desktop session, or set DISPLAY to a running display.";
    if (waylandDisplay && *waylandDisplay)
        return programName + " cannot open the display: DISPLAY is not set and the Wayland display \"" + waylandDisplay
               + "\" cannot be used. Start the program from a desktop session, or set DISPLAY to a running display.";
    return programName + " cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY names one. Start the program from a desktop session.";
}
