#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// A hash of the text as 16 hexadecimal digits, the same in every build and on every machine
// (64-bit FNV-1a), for names derived from text that must stay put between runs.
inline std::string StableHashHex(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}
