/*
 * Implements two kinds of graphic: a drawable bitmap whose pixels can be edited directly, and a
 * JPEG picture that may carry a denser rendering. The bitmap's canvas points at its image, so it
 * is released before the image is replaced or its rows are handed out for writing. The JPEG keeps
 * its dense data undecoded until a canvas of sufficient scale first asks for it.
 */
#include "framework/Bitmap.h"

#include "framework/Exceptions.h"
#include "framework/JpegDecoder.h"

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
    // An unchanged size and scale keeps the present pixels; a real change starts again with a
    // black image.
    if (width == FWidth && height == FHeight && scale == FImage.devicePixelRatio())
        return;
    FCanvas.Release();
    const bool empty = width <= 0 || height <= 0 || scale <= 0;
    FWidth = empty ? 0 : width;
    FHeight = empty ? 0 : height;
    // Fractions round up so the last partial pixel has room: width 101 at scale 1.5 needs 152
    // pixels.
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
    // Rows are counted in device pixels: a bitmap 10 high at scale 2 has rows 0 to 19.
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
    // Sets the logical size, which the image does not hold, before the pixels are copied over. A
    // null image has no useful scale, so 1.0 stands in.
    copy->SetSize(Width(), Height(), FImage.isNull() ? 1.0 : FImage.devicePixelRatio());
    if (!FImage.isNull())
        copy->FImage = FImage.copy();
    copy->SetTransparent(Transparent());
    return copy;
}

void TJPEGImage::LoadFromData(const QByteArray& data)
{
    FImage = DecodeJpeg(data);
}

void TJPEGImage::LoadHighDensityData(const QByteArray& data, int scale)
{
    // A scale below 2 discards the data, and Draw then uses the ordinary picture.
    FHighDensityData = scale >= 2 ? data : QByteArray();
    FHighDensityScale = scale;
    FHighDensity = QImage();
}

const QImage& TJPEGImage::HighDensityImage() const
{
    if (!FHighDensity.isNull() || FHighDensityData.isEmpty())
        return FHighDensity;
    // Dropped first, so that a broken rendering is reported once and the picture is used after.
    const QByteArray data = std::exchange(FHighDensityData, QByteArray());
    QImage image = DecodeJpeg(data);
    // At scale 2, a picture of 200 x 100 must come with a rendering of exactly 400 x 200.
    if (image.size() != FImage.size() * FHighDensityScale)
        throw EInvalidGraphic("The picture's high-density rendering is not " + std::to_string(FHighDensityScale)
                              + " times the picture's size.");
    image.setDevicePixelRatio(FHighDensityScale);
    FHighDensity = std::move(image);
    return FHighDensity;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const
{
    const bool dense = !FHighDensityData.isEmpty() || !FHighDensity.isNull();
    // A canvas at scale 1.5 still gets the ordinary picture when the rendering is for scale 2.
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
