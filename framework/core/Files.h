#pragma once

#include <memory>
#include <string>

class QSaveFile;

// The whole content of a file; throws Exception with the system's reason when it cannot be read
// or is larger than the limit.
std::string ReadFileContent(const std::string& path, std::size_t limit = 1 << 20);

// A file written beside its target under a temporary name and renamed over the target only on
// Commit, so the target holds either its old or its complete new content, never a part.
class TAtomicFile {
public:
    // Throws Exception when the temporary file cannot be created.
    explicit TAtomicFile(const std::string& path);
    // Without a Commit the temporary file is removed and the target stays as it was.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Throws Exception when the bytes cannot be written.
    void Write(const std::string& bytes);
    // Renames the finished file over the target; throws Exception when that fails.
    void Commit();

private:
    std::string FPath;
    std::unique_ptr<QSaveFile> FFile;
};

// Writes a whole file through TAtomicFile.
void WriteFileAtomically(const std::string& path, const std::string& content);
