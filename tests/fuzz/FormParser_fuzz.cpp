// libFuzzer entry: any text must either parse or raise EReadError naming a line that exists in the text.
#include "framework/core/Exceptions.h"
#include "framework/forms/FormParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ParseFormDefinition(text);
    } catch (const EReadError& error) {
        const long lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (error.Line() < 1 || error.Line() > lines)
            __builtin_trap();
    }
    return 0;
}
