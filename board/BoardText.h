#pragma once

#include <cstddef>
#include <string>

// A name or value in a message about a declaration or a settings file: in double quotes, and cut
// after 40 characters with "..." so that a long one leaves the message readable.
inline std::string Quoted(const std::string& text)
{
    constexpr std::size_t Longest = 40;
    return "\"" + (text.size() > Longest ? text.substr(0, Longest) + "..." : text) + "\"";
}
