// Fuzz entry for the INI reader of settings files: any byte string must either read or raise
// EIniSyntax, and what it reads must name lines within the text.
#include "board/IniFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const TIniDocument document = ParseIni(text);
        const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
        for (const TIniEntry& entry : document.Entries)
            if (entry.Line < 1 || entry.Line > lines || entry.Key.empty())
                std::abort();
    } catch (const EIniSyntax&) {
    }
    return 0;
}
