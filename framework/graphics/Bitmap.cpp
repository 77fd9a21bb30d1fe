#include "framework/graphics/Bitmap.h"

#include "framework/codecs/JpegDecoder.h"

#include <QByteArray>
#include <QImage>
#include <stdexcept>

TBitmap::TBitmap() : FCanvas(&FImage)
{
}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

void TBitmap::SetSize(int width, int height)
{
    if (width == FImage.width() && height == FImage.height())
        return;
    FCanvas.Release();
    FImage = (width > 0 && height > 0) ? QImage(width, height, QImage::Format_RGB32) : QImage();
    if (!FImage.isNull())
        FImage.fill(0xFF000000u);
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
    auto copy = std::make_unique<TBitmap>(Width(), Height());
    if (!FImage.isNull())
        copy->FImage = FImage.copy();
    copy->SetTransparent(Transparent());
    return copy;
}

void TJPEGImage::LoadFromData(std::span<const unsigned char> data)
{
    FImage = DecodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const
{
    canvas.StretchDraw(rect, FImage);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    auto copy = std::make_unique<TJPEGImage>();
    copy->FImage = FImage;
    copy->SetTransparent(Transparent());
    return copy;
}
