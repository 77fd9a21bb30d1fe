#pragma once

#include <string>

// A shared library loaded by name through the system's ordinary search; never unloaded.
class TLibrary {
public:
    // Maps a Windows-style name to the platform's: "BRDDRV.dll" -> "libBRDDRV.so". Other names pass unchanged.
    static std::string PlatformName(const std::string& name);
    // Searches LD_LIBRARY_PATH's absolute entries, then the system library directories, skipping
    // places that others can write. False when no trusted copy loads; an earlier load then stays.
    bool Load(const std::string& name);
    // Loads exactly the file at this absolute path, if it and its directory are trusted as above.
    bool LoadFile(const std::string& path);
    // The library's own export of that name; nullptr when it has none or nothing is loaded.
    void* Symbol(const std::string& name) const;
    bool Loaded() const { return FHandle != nullptr; }

private:
    void* FHandle = nullptr;
};
