#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The settings files used last, newest first, kept in a file of the user's configuration folder
// so that they outlast the run.
class TRecentFiles {
public:
    static constexpr std::size_t Most = 8;

    // The list kept in storage (a file's path); a missing or unreadable one gives an empty list,
    // an empty path a list kept for this run only.
    explicit TRecentFiles(std::string storage);
    // Where the list is kept by the XDG base directory rules: $XDG_CONFIG_HOME when it is an
    // absolute path, else ~/.config, then "telmo-carrier-setup/recent-files"; empty without a home.
    static std::string DefaultStorage(const char* configHome, const char* home);

    const std::vector<std::string>& Files() const { return FFiles; }
    // Puts the file (made absolute) first, once, and keeps the list to Most files.
    void Add(const std::string& path);
    void Remove(const std::string& path);

private:
    // A list that cannot be written is still used for this run: it is no reason to bother the user.
    void Save() const;

    std::string FStorage;
    std::vector<std::string> FFiles;
};
