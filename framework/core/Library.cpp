#include "framework/core/Library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

// The directory name Debian gives this architecture's libraries.
#if defined(__x86_64__) && defined(__ILP32__)
constexpr const char* Multiarch = "x86_64-linux-gnux32";
#elif defined(__x86_64__)
constexpr const char* Multiarch = "x86_64-linux-gnu";
#elif defined(__i386__)
constexpr const char* Multiarch = "i386-linux-gnu";
#elif defined(__aarch64__)
constexpr const char* Multiarch = "aarch64-linux-gnu";
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
constexpr const char* Multiarch = "arm-linux-gnueabihf";
#elif defined(__arm__)
constexpr const char* Multiarch = "arm-linux-gnueabi";
#elif defined(__riscv) && __riscv_xlen == 64
constexpr const char* Multiarch = "riscv64-linux-gnu";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* Multiarch = "powerpc64le-linux-gnu";
#elif defined(__s390x__)
constexpr const char* Multiarch = "s390x-linux-gnu";
#else
constexpr const char* Multiarch = nullptr;
#endif

// The directories in the order the dynamic loader tries them.
std::vector<std::string> SearchDirectories()
{
    std::vector<std::string> directories;
    // A secure (setuid) program ignores the variable, as the loader does.
    const char* variable = getauxval(AT_SECURE) ? nullptr : std::getenv("LD_LIBRARY_PATH");
    std::string_view rest = variable ? variable : "";
    while (!rest.empty()) {
        const size_t end = rest.find_first_of(":;");
        // Empty and relative entries mean the working directory: never searched.
        if (const std::string_view entry = rest.substr(0, end); entry.starts_with('/'))
            directories.emplace_back(entry);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    directories.push_back("/usr/local/lib");
    if (Multiarch) {
        directories.push_back(std::string("/usr/lib/") + Multiarch);
        directories.push_back(std::string("/lib/") + Multiarch);
    }
    directories.push_back("/usr/lib");
    directories.push_back("/lib");
    return directories;
}

// Only root and this user may be able to change what is loaded from a place.
bool Trusted(const struct stat& status)
{
    return !(status.st_mode & (S_IWGRP | S_IWOTH)) && (status.st_uid == 0 || status.st_uid == geteuid());
}

// A folder above a trusted one may also be root's with the sticky bit (as /tmp is): others may add
// entries to it but cannot rename or remove this user's, and the next folder down is checked.
bool TrustedAbove(const struct stat& status)
{
    return Trusted(status) || (status.st_uid == 0 && (status.st_mode & S_ISVTX));
}

// The directory, really, and every folder above it up to the root.
bool TrustedDirectory(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return false;
    std::string folder = resolved;
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !Trusted(status))
        return false;
    while (folder != "/") {
        folder.erase(std::max<size_t>(folder.rfind('/'), 1));
        if (stat(folder.c_str(), &status) != 0 || !TrustedAbove(status))
            return false;
    }
    return true;
}

// The file's real path when it, and the directory it really lies in, are trusted.
std::optional<std::string> TrustedFile(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return std::nullopt;
    const std::string real = resolved;
    struct stat status;
    if (stat(real.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !Trusted(status))
        return std::nullopt;
    if (!TrustedDirectory(real.substr(0, real.rfind('/') + 1)))
        return std::nullopt;
    return real;
}

}

std::string TLibrary::PlatformName(const std::string& name)
{
    const std::string suffix = ".dll";
    if (name.size() <= suffix.size() || strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0)
        return name;
    return "lib" + name.substr(0, name.size() - suffix.size()) + ".so";
}

bool TLibrary::Load(const std::string& name)
{
    const std::string file = PlatformName(name);
    if (file.empty() || file.find('/') != std::string::npos)
        return false;
    for (const std::string& directory : SearchDirectories()) {
        if (!TrustedDirectory(directory))
            continue;
        const std::optional<std::string> path = TrustedFile(directory + "/" + file);
        if (!path)
            continue;
        // A copy that does not load (another architecture, say) is passed over, as the loader does.
        if (void* handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL)) {
            FHandle = handle;
            return true;
        }
    }
    return false;
}

bool TLibrary::LoadFile(const std::string& path)
{
    if (!path.starts_with('/'))
        return false;
    const std::optional<std::string> real = TrustedFile(path);
    if (!real)
        return false;
    void* handle = dlopen(real->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    FHandle = handle;
    return true;
}

void* TLibrary::Symbol(const std::string& name) const
{
    if (!FHandle)
        return nullptr;
    void* symbol = dlsym(FHandle, name.c_str());
    if (!symbol)
        return nullptr;
    // dlsym also searches the library's dependencies: keep only what the library itself exports.
    link_map* library = nullptr;
    link_map* owner = nullptr;
    Dl_info info;
    if (dlinfo(FHandle, RTLD_DI_LINKMAP, &library) != 0
        || !dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP))
        return nullptr;
    return owner == library ? symbol : nullptr;
}
