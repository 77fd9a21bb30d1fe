#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

// The whole content of a regular file; throws Exception with the system's reason when it cannot
// be read, is no regular file (a folder, a FIFO, a device) or is larger than the limit. The file
// is opened without blocking, so a FIFO or a device never holds the program up.
std::string ReadFileContent(const std::string& path, std::size_t limit = 1 << 20);

// The system calls that put a file's bytes on the disk; the defaults are the system's own.
struct TFileWriteCalls {
    std::function<ssize_t(int descriptor, const void* bytes, std::size_t count)> Write;
    std::function<int(int descriptor)> Sync;
    std::function<int(int descriptor)> Close;

    static TFileWriteCalls System();
};

// A file written beside its target under a temporary name and renamed over the target only on
// Commit, once every byte has been written and flushed to the disk, so the target holds either
// its old or its complete new content, never a part. The new file keeps the old one's
// permissions; a symbolic link is followed and the file it names is replaced.
class TAtomicFile {
public:
    // Throws Exception when the target is no regular file or the temporary file cannot be created.
    explicit TAtomicFile(const std::string& path, TFileWriteCalls calls = TFileWriteCalls::System());
    // Without a Commit the temporary file is removed and the target stays as it was.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Throws Exception with the system's reason when the bytes cannot be written.
    void Write(const std::string& bytes);
    // Flushes the file to the disk and renames it over the target; throws Exception with the
    // system's reason when any step fails, and the target then stays as it was.
    void Commit();

private:
    void Discard();

    std::string FTarget;
    std::string FTemporary;
    TFileWriteCalls FCalls;
    int FDescriptor = -1;
};

// Writes a whole file through TAtomicFile.
void WriteFileAtomically(const std::string& path, const std::string& content,
                         TFileWriteCalls calls = TFileWriteCalls::System());
