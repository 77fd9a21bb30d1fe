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
    for (const std::string& message : {x11, wayland})
        EXPECT_EQ(message.find("einstall"), std::string::npos) << "no advice to reinstall: " << message;
}

}


int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
