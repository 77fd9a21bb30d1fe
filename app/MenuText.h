#pragma once

#include <string>

// Text from elsewhere (a step's name, a file's path) as a menu entry shows it: its own "&" are
// letters, not the marks of a menu letter.
inline std::string MenuText(const std::string& text)
{
    std::string shown;
    for (const char c : text)
        shown += c == '&' ? std::string("&&") : std::string(1, c);
    return shown;
}
