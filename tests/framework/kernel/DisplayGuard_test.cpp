/*
 * Checks the wording of the message a program shows when it cannot open its display.
 * TDisplayGuard::FailureMessage is called directly with a program name and the X11 and Wayland
 * display names, and the returned text is searched. The first test passes three arguments; the
 * second adds true, which brings the advice about the missing Wayland plugin.
 */
#include "framework/kernel/DisplayGuard.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DisplayGuard, TheMessageNamesTheDisplayThatCannotBeOpened)
{
    const std::string x11 = TDisplayGuard::FailureMessage("Settings", ":99", "wayland-0");
    EXPECT_NE(x11.find("Settings cannot open the display \":99\""), std::string::npos) << x11;
    const std::string wayland = TDisplayGuard::FailureMessage("Settings", nullptr, "wayland-7");
    EXPECT_NE(wayland.find("cannot open the display"), std::string::npos) << wayland;
    EXPECT_NE(wayland.find("\"wayland-7\""), std::string::npos) << wayland;
    EXPECT_NE(TDisplayGuard::FailureMessage("Settings", "", "").find("neither DISPLAY nor WAYLAND_DISPLAY"),
              std::string::npos);
    // The search text leaves out the first letter so that it matches both Reinstall and reinstall.
    for (const std::string& message : {x11, wayland})
        EXPECT_EQ(message.find("einstall"), std::string::npos) << "no advice to reinstall: " << message;
}

TEST(DisplayGuard, AMissingWaylandPluginIsNamedWithTheWayToGetIt)
{
    // With the plugin missing, the Wayland display is the one named even where X11 is set, as with
    // :5 and wayland-3. With neither set, the message names wayland-0.
    const struct {
        const char* X11;
        const char* Wayland;
        const char* Named;
    } cases[] = {{nullptr, "wayland-3", "\"wayland-3\""}, {":5", "wayland-3", "\"wayland-3\""},
                 {nullptr, nullptr, "\"wayland-0\""}};
    for (const auto& test : cases) {
        const std::string message = TDisplayGuard::FailureMessage("Settings", test.X11, test.Wayland, true);
        EXPECT_NE(message.find(std::string("Settings cannot open the display ") + test.Named), std::string::npos) << message;
        EXPECT_NE(message.find("Wayland plugin is not installed"), std::string::npos) << message;
        EXPECT_NE(message.find("qt6-wayland"), std::string::npos) << message;
        EXPECT_NE(message.find("QT_QPA_PLATFORM=xcb"), std::string::npos) << message;
        EXPECT_EQ(message.find("einstall"), std::string::npos) << message;
    }
}

}


int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
