#include "framework/graphics/Bitmap.h"

#include "framework/codecs/JpegDecoder.h"
#include "framework/core/Exceptions.h"

#include <QByteArray>
#include <QImage>
#include <cmath>
#include <stdexcept>
#include <utility>

TBitmap::TBitmap() : FCanvas(&FImage)
{
}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

void TBitmap::SetSize(int width, int height, double scale)
{
    if (width == FWidth && height == FHeight && scale == FImage.devicePixelRatio())
        return;
    FCanvas.Release();
    const bool empty = width <= 0 || height <= 0 || scale <= 0;
    FWidth = empty ? 0 : width;
    FHeight = empty ? 0 : height;
    FImage = empty ? QImage()
                   : QImage(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)),
                            QImage::Format_RGB32);
    if (!FImage.isNull()) {
        FImage.setDevicePixelRatio(scale);
        FImage.fill(0xFF000000u);
    }
    FCanvas.SetTarget(&FImage);
}

std::uint32_t* TBitmap::ScanLine(int y)
{
    if (y < 0 || y >= FImage.height())
        throw std::out_of_range("Bitmap row " + std::to_string(y) + " is outside the bitmap.");
    FCanvas.Release();
    return reinterpret_cast<std::uint32_t*>(FImage.scanLine(y));
}

const std::uint32_t* TBitmap::ScanLine(int y) const
{
    if (y < 0 || y >= FImage.height())
        throw std::out_of_range("Bitmap row " + std::to_string(y) + " is outside the bitmap.");
    return reinterpret_cast<const std::uint32_t*>(FImage.constScanLine(y));
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const
{
    canvas.StretchDraw(rect, FImage);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    auto copy = std::make_unique<TBitmap>();
    copy->SetSize(Width(), Height(), FImage.isNull() ? 1.0 : FImage.devicePixelRatio());
    if (!FImage.isNull())
        copy->FImage = FImage.copy();
    copy->SetTransparent(Transparent());
    return copy;
}

namespace {

QImage Decode(std::span<const unsigned char> data)
{
    return DecodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
}

}

void TJPEGImage::LoadFromData(std::span<const unsigned char> data)
{
    FImage = Decode(data);
}

void TJPEGImage::LoadDecoded(QImage image, QImage dense, int scale)
{
    if (image.isNull())
        throw EInvalidGraphic("The decoded picture is empty.");
    if (!dense.isNull() && (scale < 2 || dense.size() != image.size() * scale))
        throw EInvalidGraphic("The picture's high-density rendering is not " + std::to_string(scale)
                              + " times the picture's size.");
    // Marked while no other copy shares it: a shared image would copy its pixels to take the mark.
    if (!dense.isNull())
        dense.setDevicePixelRatio(scale);
    FImage = std::move(image);
    FHighDensityData.clear();
    FHighDensityScale = dense.isNull() ? 1 : scale;
    FHighDensity = std::move(dense);
}

void TJPEGImage::LoadHighDensityData(std::span<const unsigned char> data, int scale)
{
    FHighDensityData = scale >= 2 ? std::vector<unsigned char>(data.begin(), data.end()) : std::vector<unsigned char>();
    FHighDensityScale = scale;
    FHighDensity = QImage();
}

const QImage& TJPEGImage::HighDensityImage() const
{
    if (!FHighDensity.isNull() || FHighDensityData.empty())
        return FHighDensity;
    // Dropped first, so that a broken rendering is reported once and the picture is used after.
    const std::vector<unsigned char> data = std::exchange(FHighDensityData, {});
    QImage image = Decode(data);
    if (image.size() != FImage.size() * FHighDensityScale)
        throw EInvalidGraphic("The picture's high-density rendering is not " + std::to_string(FHighDensityScale)
                              + " times the picture's size.");
    image.setDevicePixelRatio(FHighDensityScale);
    FHighDensity = std::move(image);
    return FHighDensity;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const
{
    const bool dense = !FHighDensityData.empty() || !FHighDensity.isNull();
    if (dense && canvas.Scale() >= FHighDensityScale)
        canvas.StretchDraw(rect, HighDensityImage());
    else
        canvas.StretchDraw(rect, FImage);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    auto copy = std::make_unique<TJPEGImage>();
    copy->FImage = FImage;
    copy->FHighDensityData = FHighDensityData;
    copy->FHighDensityScale = FHighDensityScale;
    copy->FHighDensity = FHighDensity;
    copy->SetTransparent(Transparent());
    return copy;
}
