#include "framework/core/Files.h"

#include "framework/core/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::string SystemReason(int error)
{
    return std::strerror(error);
}

[[noreturn]] void ThrowSystemReason(int error)
{
    throw Exception(SystemReason(error));
}

// Closes a descriptor when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : FDescriptor(descriptor) {}
    ~TDescriptor()
    {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FDescriptor; }

private:
    int FDescriptor;
};

void RefuseIrregular(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        throw Exception("it is a folder, not a file");
    if (!S_ISREG(status.st_mode))
        throw Exception("it is not a regular file");
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write replaces: the path itself, or the file a symbolic link names.
std::string ResolvedTarget(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        ThrowSystemReason(errno);
    return resolved;
}

std::string RandomSuffix()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix(8, ' ');
    for (char& letter : suffix)
        letter = Letters[pick(source)];
    return suffix;
}

// Makes a new hidden file beside the target; its name goes into temporary.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = FolderOf(target) + "/." + NameOf(target) + "." + RandomSuffix();
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0)
            return descriptor;
        if (errno != EEXIST)
            ThrowSystemReason(errno);
    }
    ThrowSystemReason(EEXIST);
}

// Makes the rename itself lasting; a file system that cannot flush a folder is no fault here.
void SyncFolder(const std::string& folder)
{
    const TDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.Get() >= 0)
        ::fsync(descriptor.Get());
}

}

std::string ReadFileContent(const std::string& path, std::size_t limit)
{
    const TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        ThrowSystemReason(errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        ThrowSystemReason(errno);
    RefuseIrregular(status);
    if (static_cast<std::size_t>(status.st_size) > limit)
        throw Exception("it is too large (" + std::to_string(status.st_size) + " bytes)");
    std::string content(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    // A file that grows while it is read is read up to the limit and one byte more, to tell.
    for (;;) {
        if (filled == content.size())
            content.resize(std::min(limit + 1, std::max<std::size_t>(content.size() * 2, 4096)));
        const ssize_t count = ::read(file.Get(), content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            ThrowSystemReason(errno);
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
        if (filled > limit)
            throw Exception("it is too large");
    }
    content.resize(filled);
    return content;
}

TFileWriteCalls TFileWriteCalls::System()
{
    return {::write, ::fsync, ::close};
}

TAtomicFile::TAtomicFile(const std::string& path, TFileWriteCalls calls)
    : FTarget(ResolvedTarget(path)), FCalls(std::move(calls))
{
    struct stat status {};
    const bool exists = ::stat(FTarget.c_str(), &status) == 0;
    if (exists)
        RefuseIrregular(status);
    // A new file takes the permissions the user's file creation mask allows; a replaced one keeps its own.
    const mode_t mode = exists ? (status.st_mode & 07777) : 0666;
    FDescriptor = CreateTemporaryBeside(FTarget, mode, FTemporary);
    if (exists)
        ::fchmod(FDescriptor, mode);
}

TAtomicFile::~TAtomicFile()
{
    Discard();
}

void TAtomicFile::Discard()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
    FDescriptor = -1;
    if (!FTemporary.empty())
        ::unlink(FTemporary.c_str());
    FTemporary.clear();
}

void TAtomicFile::Write(const std::string& bytes)
{
    if (FDescriptor < 0)
        throw Exception("the file is no longer open for writing");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = FCalls.Write(FDescriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A write that takes nothing without an error has met a full disk.
            const int error = count == 0 ? ENOSPC : errno;
            Discard();
            ThrowSystemReason(error);
        }
        done += static_cast<std::size_t>(count);
    }
}

void TAtomicFile::Commit()
{
    if (FDescriptor < 0)
        throw Exception("the file is no longer open for writing");
    // A full disk may show only when the data is flushed or the file closed: both are checked
    // before the old file is replaced.
    if (FCalls.Sync(FDescriptor) != 0) {
        const int error = errno;
        Discard();
        ThrowSystemReason(error);
    }
    const int descriptor = std::exchange(FDescriptor, -1);
    if (FCalls.Close(descriptor) != 0) {
        const int error = errno;
        Discard();
        ThrowSystemReason(error);
    }
    if (::rename(FTemporary.c_str(), FTarget.c_str()) != 0) {
        const int error = errno;
        Discard();
        ThrowSystemReason(error);
    }
    FTemporary.clear();
    SyncFolder(FolderOf(FTarget));
}

void WriteFileAtomically(const std::string& path, const std::string& content, TFileWriteCalls calls)
{
    TAtomicFile file(path, std::move(calls));
    file.Write(content);
    file.Commit();
}
