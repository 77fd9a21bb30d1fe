#pragma once

#include "board/BoardDeclaration.h"

// Reads a declaration and tries its rules from every state the user can reach, by every choice and
// press: refused, with a message naming the source and the line, when rules undo each other or a
// rule has no sentence for a state it acts in, or when there are too many states to try.
TBoardDeclaration LoadBoardDeclaration(const std::string& text, const std::string& source);
