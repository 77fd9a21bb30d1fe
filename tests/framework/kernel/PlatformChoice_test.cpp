/*
 * Checks when PreferX11WhereAvailable sets QT_QPA_PLATFORM to xcb. Each row of the table sets or
 * clears three environment variables, calls the function, and compares both its answer and the
 * variable it leaves behind. The answer is true only where the function itself made the choice.
 */
#include "framework/kernel/PlatformChoice.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Null means unset, which differs from an empty value; the table has rows for both.
void SetOrClear(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

struct TEnvironmentCase {
    const char* What;
    const char* Display;
    const char* Wayland;
    const char* Platform;
    bool Chosen;
    const char* PlatformAfter;
};

TEST(PlatformChoice, XFirstWhereThereIsXAndTheUsersChoiceWins)
{
    const char* saved = std::getenv("QT_QPA_PLATFORM");
    // Copied now, because the setenv calls in the loop can make the pointer invalid. Afterwards
    // the pointer tells only whether the variable was set.
    const std::string savedPlatform = saved ? saved : "";
    const TEnvironmentCase cases[] = {
        {"X and Wayland, no choice", ":1", "wayland-0", nullptr, true, "xcb"},
        {"X alone, no choice", ":1", nullptr, nullptr, true, "xcb"},
        {"an empty choice counts as none", ":1", "wayland-0", "", true, "xcb"},
        {"Wayland alone", nullptr, "wayland-0", nullptr, false, nullptr},
        {"an empty DISPLAY is no X server", "", "wayland-0", nullptr, false, nullptr},
        {"the user chose Wayland", ":1", "wayland-0", "wayland", false, "wayland"},
        {"the user chose X", ":1", "wayland-0", "xcb", false, "xcb"},
        {"the user chose another platform", ":1", nullptr, "offscreen", false, "offscreen"},
    };
    for (const TEnvironmentCase& test : cases) {
        SetOrClear("DISPLAY", test.Display);
        SetOrClear("WAYLAND_DISPLAY", test.Wayland);
        SetOrClear("QT_QPA_PLATFORM", test.Platform);
        EXPECT_EQ(PreferX11WhereAvailable(), test.Chosen) << test.What;
        const char* after = std::getenv("QT_QPA_PLATFORM");
        // A null expectation means that the variable must still be unset.
        if (test.PlatformAfter)
            EXPECT_STREQ(after, test.PlatformAfter) << test.What;
        else
            EXPECT_TRUE(after == nullptr) << test.What;
    }
    SetOrClear("QT_QPA_PLATFORM", saved ? savedPlatform.c_str() : nullptr);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
