// Fuzz entry for settings files of the built-in board: any byte string must either give options
// that are settled and survive being written and read back unchanged, or raise ESettingsError.
#include "board/BoardOptions.h"
#include "board/BoardCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const TBoardDeclaration& Board()
{
    static const TBoardDeclaration board = [] {
        std::ifstream file(BOARD_RULES_PATH, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return LoadBoardDeclaration(text.str(), BOARD_RULES_PATH);
    }();
    return board;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TBoardDeclaration& board = Board();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TBoardOptions start = TBoardOptions::StartOf(board);
    try {
        const TBoardOptions read = ReadBoardSettings(board, text, start, "fuzz");
        if (read.Values.size() != start.Values.size() || !UnsettledReason(board, read).empty())
            std::abort();
        const TBoardOptions again = ReadBoardSettings(board, WriteBoardSettings(board, read), start, "written");
        if (!(again == read))
            std::abort();
    } catch (const ESettingsError&) {
    }
    return 0;
}
