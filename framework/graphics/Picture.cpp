#include "framework/graphics/Picture.h"

#include "framework/codecs/RawImage.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Resources.h"

#include <QImage>
#include <utility>

namespace {

// The photographs are decoded when the program is built and embedded as raw pixels under their
// own names in this folder, so that a start reads them in place instead of decoding them.
constexpr const char* DecodedFolder = "decoded/";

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
    SetGraphic(other.FGraphic ? other.FGraphic->Clone() : nullptr);
}

void TPicture::LoadFromResource(const std::string& name)
{
    // Only names inside the embedded resources: the program reads no outside file.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw EInvalidGraphic("\"" + name + "\" is not the name of an embedded picture.");
    const std::optional<std::span<const unsigned char>> pixels = EmbeddedResourceInPlace(DecodedFolder + name);
    if (!pixels)
        throw EInvalidGraphic("The embedded picture \"" + name + "\" does not exist.");
    QImage dense;
    if (const auto densePixels = EmbeddedResourceInPlace(DecodedFolder + DoubleDensityName(name)))
        dense = RawImageView(*densePixels);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadDecoded(RawImageView(*pixels), std::move(dense), 2);
    SetGraphic(std::move(jpeg));
}

void TPicture::LoadJpegData(std::span<const unsigned char> data)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromData(data);
    SetGraphic(std::move(jpeg));
}
