/*
 * Holds one owned graphic and replaces it from another picture, an embedded resource or JPEG
 * bytes. The replacements meet in SetGraphic, which swaps the graphic and then calls Changed.
 * Loaders decode before they reach it, so a failed load leaves the current graphic in place.
 */
#include "framework/Picture.h"

#include "framework/Exceptions.h"

#include <QFile>

namespace {

// "board.jpg" gives "board@2x.jpg".
std::string DoubleDensityName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name + "@2x" : name.substr(0, dot) + "@2x" + name.substr(dot);
}

}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    FGraphic = std::move(graphic);
    Changed();
}

void TPicture::Assign(const TPicture& other)
{
    if (&other == this)
        return;
    // Cloning gives this picture a graphic of its own; an empty source empties this one too.
    SetGraphic(other.FGraphic ? other.FGraphic->Clone() : nullptr);
}

void TPicture::LoadFromResource(const std::string& name)
{
    // Only names inside the embedded resources: the program reads no outside file.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw EInvalidGraphic("\"" + name + "\" is not the name of an embedded picture.");
    QFile file(QString::fromStdString(":/resources/" + name));
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidGraphic("The embedded picture \"" + name + "\" does not exist.");
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromData(file.readAll());
    QFile dense(QString::fromStdString(":/resources/" + DoubleDensityName(name)));
    // The dense file is optional, so its absence is no error.
    if (dense.open(QIODevice::ReadOnly))
        jpeg->LoadHighDensityData(dense.readAll(), 2);
    SetGraphic(std::move(jpeg));
}

void TPicture::LoadJpegData(const QByteArray& data)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromData(data);
    SetGraphic(std::move(jpeg));
}
