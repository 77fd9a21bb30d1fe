/*
 * Keeps a short list of file paths in memory, newest first, and mirrors it to a text file with one
 * path to a line. The constructor reads that file once; from then on the list in memory leads, and
 * Add and Remove rewrite the whole file from it through Save. Exceptions from reading and writing
 * are swallowed, so callers are not told when the list was not kept.
 */
#include "app/RecentFiles.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* StorageFolder = "telmo-carrier-setup";
constexpr const char* StorageName = "recent-files";

std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Only the text is normalised: "/a/../b" becomes "/b", but symbolic links are not followed, so
    // one file can be listed under two names.
    return error ? path : absolute.lexically_normal().string();
}

}

TRecentFiles::TRecentFiles(std::string storage) : FStorage(std::move(storage))
{
    if (FStorage.empty())
        return;
    std::string text;
    try {
        text = ReadFileContent(FStorage, 64 << 10);
    } catch (const Exception&) {
        return;
    }
    std::size_t start = 0;
    while (start < text.size() && FFiles.size() < Most) {
        // Without a final line break find gives npos; the cap makes the last line end with the
        // text, and start then passes it, ending the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line.front() == '/' && std::find(FFiles.begin(), FFiles.end(), line) == FFiles.end())
            FFiles.push_back(line);
        start = end + 1;
    }
}

std::string TRecentFiles::DefaultStorage(const char* configHome, const char* home)
{
    std::string folder;
    if (configHome && configHome[0] == '/')
        folder = configHome;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.config";
    else
        return "";
    return folder + "/" + StorageFolder + "/" + StorageName;
}

void TRecentFiles::Add(const std::string& path)
{
    const std::string file = Absolute(path);
    // A name with a line break cannot be kept one to a line.
    if (file.find('\n') != std::string::npos)
        return;
    // Erasing first makes a repeated file move: adding c to a, b, c gives c, a, b.
    FFiles.erase(std::remove(FFiles.begin(), FFiles.end(), file), FFiles.end());
    FFiles.insert(FFiles.begin(), file);
    if (FFiles.size() > Most)
        FFiles.resize(Most);
    Save();
}

void TRecentFiles::Remove(const std::string& path)
{
    // The path is compared as given, not made absolute, so it must be spelt as in Files().
    const auto end = std::remove(FFiles.begin(), FFiles.end(), path);
    if (end == FFiles.end())
        return;
    FFiles.erase(end, FFiles.end());
    Save();
}

void TRecentFiles::Save() const
{
    if (FStorage.empty())
        return;
    std::string text;
    for (const std::string& file : FFiles)
        text += file + "\n";
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(FStorage).parent_path(), error);
    try {
        WriteFileAtomically(FStorage, text);
    } catch (const Exception&) {
    }
}
