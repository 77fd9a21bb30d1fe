#include "framework/core/Files.h"

#include "framework/core/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString QtPath(const std::string& path)
{
    return QString::fromStdString(path);
}

}

std::string ReadFileContent(const std::string& path, std::size_t limit)
{
    QFile file(QtPath(path));
    if (QFileInfo(file).isDir())
        throw Exception("it is a folder, not a file");
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString().toStdString());
    if (static_cast<std::size_t>(file.size()) > limit)
        throw Exception("it is too large (" + std::to_string(file.size()) + " bytes)");
    const QByteArray bytes = file.read(static_cast<qint64>(limit) + 1);
    if (file.error() != QFileDevice::NoError)
        throw Exception(file.errorString().toStdString());
    if (static_cast<std::size_t>(bytes.size()) > limit)
        throw Exception("it is too large");
    return bytes.toStdString();
}

TAtomicFile::TAtomicFile(const std::string& path) : FPath(path), FFile(std::make_unique<QSaveFile>(QtPath(path)))
{
    // Never fall back to writing the target in place: a failure must leave it untouched.
    FFile->setDirectWriteFallback(false);
    if (!FFile->open(QIODevice::WriteOnly))
        throw Exception(FFile->errorString().toStdString());
}

TAtomicFile::~TAtomicFile()
{
    if (FFile->isOpen())
        FFile->cancelWriting();
}

void TAtomicFile::Write(const std::string& bytes)
{
    const auto written = FFile->write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size()))
        throw Exception(FFile->errorString().toStdString());
}

void TAtomicFile::Commit()
{
    if (!FFile->commit())
        throw Exception(FFile->errorString().toStdString());
}

void WriteFileAtomically(const std::string& path, const std::string& content)
{
    TAtomicFile file(path);
    file.Write(content);
    file.Commit();
}
