// Fuzz entry for the board declaration: any byte string must either load (read and have its rules
// tried from every reachable state) or raise EBoardDeclaration naming a line within the text.
#include "board/BoardCheck.h"
#include "board/BoardModel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const TBoardModel model(LoadBoardDeclaration(text, "fuzz"));
        if (model.SummaryLines().size() != model.Declaration().Banks.size())
            std::abort();
    } catch (const EBoardDeclaration& error) {
        const std::string message = error.what();
        const std::string prefix = "fuzz, line ";
        if (message.compare(0, prefix.size(), prefix) != 0)
            std::abort();
        const long line = std::strtol(message.c_str() + prefix.size(), nullptr, 10);
        if (line < 1 || line > 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n')))
            std::abort();
    }
    return 0;
}
