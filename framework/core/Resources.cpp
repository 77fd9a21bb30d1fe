/*
 * Reads files built into the program through Qt's resource system, either as a copy or as a view
 * of the stored bytes.
 */
#include "framework/core/Resources.h"

#include <QFile>
#include <QResource>

namespace {

QString ResourcePath(const std::string& name)
{
    return QString::fromStdString(":/resources/" + name);
}

}

std::optional<std::string> ReadEmbeddedResource(const std::string& name)
{
    QFile file(ResourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

std::optional<std::span<const unsigned char>> EmbeddedResourceInPlace(const std::string& name)
{
    const QResource resource(ResourcePath(name));
    // Compressed data would have to be unpacked into a buffer first, so it gives nothing here,
    // while ReadEmbeddedResource still reads it.
    if (!resource.isValid() || !resource.data() || resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return std::span<const unsigned char>(resource.data(), static_cast<std::size_t>(resource.size()));
}
