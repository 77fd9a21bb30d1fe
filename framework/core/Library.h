#pragma once

#include <string>

// A shared library loaded by name through the system's ordinary search; never unloaded.
class TLibrary {
public:
    // Maps a Windows-style name to the platform's: "BRDDRV.dll" -> "libBRDDRV.so". Other names pass unchanged.
    static std::string PlatformName(const std::string& name);
    // Searches LD_LIBRARY_PATH's absolute entries, then the system library directories, skipping
    // places that others can change: a file, or a folder on its real path, that is not root's or
    // this user's or that group or others may write (a folder above may be root's and sticky, as
    // /tmp is). False when no trusted copy loads; an earlier load then stays.
    bool Load(const std::string& name);
    // Loads exactly the file at this absolute path, if it and the folders on its real path are
    // trusted as above.
    bool LoadFile(const std::string& path);
    // The library's own export of that name; nullptr when it has none or nothing is loaded.
    void* Symbol(const std::string& name) const;
    bool Loaded() const { return FHandle != nullptr; }

private:
    void* FHandle = nullptr;
};
