/*
 * Reads a settings file's text and passes it to the board's reader, turning a failed read into an
 * ESettingsError that carries the message, the path and the bare reason.
 */
#include "app/SettingsFile.h"

#include "framework/core/Files.h"

std::string ReadSettingsFileText(const std::string& path)
{
    try {
        return ReadFileContent(path);
    } catch (const Exception& error) {
        const std::string reason = std::string("the file cannot be read: ") + error.what();
        throw ESettingsError("Settings file " + path + " cannot be read: " + error.what() + ".", path, reason);
    }
}

TBoardOptions ReadBoardSettingsFile(const TBoardDeclaration& board, const std::string& path, const TBoardOptions& start)
{
    return ReadBoardSettings(board, ReadSettingsFileText(path), start, path);
}
