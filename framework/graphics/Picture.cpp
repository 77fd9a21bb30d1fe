#include "framework/graphics/Picture.h"

#include "framework/core/Exceptions.h"

#include <QFile>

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
    QFile file(QString::fromStdString(":/resources/" + name));
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidGraphic("The embedded picture \"" + name + "\" does not exist.");
    LoadJpegData(file.readAll());
}

void TPicture::LoadJpegData(const QByteArray& data)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromData(data);
    SetGraphic(std::move(jpeg));
}
