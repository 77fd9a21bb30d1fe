#include "framework/graphics/Picture.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Resources.h"

namespace {

// "board.jpg" gives "board@2x.jpg".
std::string DoubleDensityName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name + "@2x" : name.substr(0, dot) + "@2x" + name.substr(dot);
}

std::span<const unsigned char> Bytes(const std::string& data)
{
    return {reinterpret_cast<const unsigned char*>(data.data()), data.size()};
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
    const std::optional<std::string> data = ReadEmbeddedResource(name);
    if (!data)
        throw EInvalidGraphic("The embedded picture \"" + name + "\" does not exist.");
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromData(Bytes(*data));
    if (const std::optional<std::string> dense = ReadEmbeddedResource(DoubleDensityName(name)))
        jpeg->LoadHighDensityData(Bytes(*dense), 2);
    SetGraphic(std::move(jpeg));
}

void TPicture::LoadJpegData(std::span<const unsigned char> data)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromData(data);
    SetGraphic(std::move(jpeg));
}
