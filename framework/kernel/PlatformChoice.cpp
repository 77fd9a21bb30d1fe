#include "framework/kernel/PlatformChoice.h"

#include <cstdlib>

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}

bool PreferX11WhereAvailable()
{
    if (Set("QT_QPA_PLATFORM") || !Set("DISPLAY"))
        return false;
    // Without this Qt would try its Wayland plugin first in a Wayland session with XWayland beside it.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}
