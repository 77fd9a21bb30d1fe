// A build step: checks the board declaration the program embeds in full (BoardCheck.h), so that the
// program cannot be built from one whose rules undo each other or lack a sentence, and need only
// read it at start. Writes the stamp file only when the declaration passes.
// Usage: CheckBoard <Board.rules> <stamp>
#include "board/BoardCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: CheckBoard <Board.rules> <stamp>\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file.is_open() || file.bad()) {
        std::fprintf(stderr, "CheckBoard: %s cannot be read.\n", argv[1]);
        return 1;
    }
    TBoardDeclaration board;
    try {
        board = LoadBoardDeclaration(text.str(), std::string("Board declaration ") + argv[1]);
    } catch (const EBoardDeclaration& error) {
        std::fprintf(stderr, "CheckBoard: %s\n", error.what());
        return 1;
    }
    std::ofstream stamp(argv[2], std::ios::trunc);
    stamp << board.Board << " passes the check\n";
    stamp.close();
    if (!stamp) {
        std::fprintf(stderr, "CheckBoard: %s cannot be written.\n", argv[2]);
        return 1;
    }
    return 0;
}
