#pragma once

#include "board/BoardOptions.h"

#include <string>

// A settings file on the disk; board/BoardOptions.h reads and checks its text.

// The file's text; a file that cannot be read is refused naming it (ESettingsError).
std::string ReadSettingsFileText(const std::string& path);
// The options the file at the path gives (ReadBoardSettings).
TBoardOptions ReadBoardSettingsFile(const TBoardDeclaration& board, const std::string& path, const TBoardOptions& start);
