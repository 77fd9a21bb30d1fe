/*
 * Keeps pictures in QImages and draws them through TCanvas. A bitmap's canvas points at its QImage
 * object for life: SetSize swaps only the contents, and it and the writable ScanLine end the
 * canvas's painter before the pixels are touched. A JPEG picture holds its normal image and
 * perhaps a denser rendering, whose size is checked against the picture before it is stored; Draw
 * picks one by the canvas's scale.
 */
#include "framework/graphics/Bitmap.h"

#include "framework/codecs/JpegDecoder.h"
#include "framework/core/Exceptions.h"

#include <QByteArray>
#include <QImage>
#include <cmath>
#include <stdexcept>
#include <utility>

// FImage is declared before FCanvas, so it exists when the canvas takes its pointer and outlives
// the canvas's painter on destruction.
TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(FImage.get())
{
}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int TBitmap::PixelWidth() const
{
    return FImage->width();
}

int TBitmap::PixelHeight() const
{
    return FImage->height();
}

void TBitmap::SetSize(int width, int height, double scale)
{
    if (width == FWidth && height == FHeight && scale == FImage->devicePixelRatio())
        return;
    // A painter must not stay active on an image whose contents are about to be replaced.
    FCanvas.Release();
    const bool empty = width <= 0 || height <= 0 || scale <= 0;
    // One side or a scale of zero or less makes both sides 0 and the image null. Otherwise device
    // sizes round up: width 101 at scale 1.5 gives 152 columns, while Width() stays 101.
    FWidth = empty ? 0 : width;
    FHeight = empty ? 0 : height;
    *FImage = empty ? QImage()
                    : QImage(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)),
                             QImage::Format_RGB32);
    if (!FImage->isNull()) {
        FImage->setDevicePixelRatio(scale);
        // A new QImage's memory is uninitialised, so it starts as opaque black.
        FImage->fill(0xFF000000u);
    }
    FCanvas.SetTarget(FImage.get());
}

std::uint32_t* TBitmap::ScanLine(int y)
{
    if (y < 0 || y >= FImage->height())
        throw std::out_of_range("Bitmap row " + std::to_string(y) + " is outside the bitmap.");
    FCanvas.Release();
    return reinterpret_cast<std::uint32_t*>(FImage->scanLine(y));
}

const std::uint32_t* TBitmap::ScanLine(int y) const
{
    if (y < 0 || y >= FImage->height())
        throw std::out_of_range("Bitmap row " + std::to_string(y) + " is outside the bitmap.");
    return reinterpret_cast<const std::uint32_t*>(FImage->constScanLine(y));
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const
{
    canvas.StretchDraw(rect, *FImage);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    auto copy = std::make_unique<TBitmap>();
    // Sets the copy's logical size and scale; the pixels then follow as a deep copy. The canvas's
    // font, origin and clip are not carried over.
    copy->SetSize(Width(), Height(), FImage->isNull() ? 1.0 : FImage->devicePixelRatio());
    if (!FImage->isNull())
        *copy->FImage = FImage->copy();
    copy->SetTransparent(Transparent());
    return copy;
}

namespace {

QImage Decode(std::span<const unsigned char> data, unsigned long long largestPixels)
{
    // The byte array only wraps the data without copying it, so the bytes must stay alive during
    // the call.
    return DecodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())),
                      largestPixels);
}

}

TJPEGImage::TJPEGImage() : FImage(std::make_unique<QImage>()), FHighDensity(std::make_unique<QImage>())
{
}

TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const
{
    return FImage->width();
}

int TJPEGImage::Height() const
{
    return FImage->height();
}

void TJPEGImage::LoadDecoded(QImage image)
{
    LoadDecoded(std::move(image), QImage(), 2);
}

void TJPEGImage::LoadFromData(std::span<const unsigned char> data, unsigned long long largestPixels)
{
    *FImage = Decode(data, largestPixels);
}

void TJPEGImage::LoadDecoded(QImage image, QImage dense, int scale)
{
    if (image.isNull())
        throw EInvalidGraphic("The decoded picture is empty.");
    // Both checks come before any member changes. A 640 x 480 picture at scale 2 needs a rendering
    // of exactly 1280 x 960.
    if (!dense.isNull() && (scale < 2 || dense.size() != image.size() * scale))
        throw EInvalidGraphic("The picture's high-density rendering is not " + std::to_string(scale)
                              + " times the picture's size.");
    // Marked while no other copy shares it: a shared image would copy its pixels to take the mark.
    if (!dense.isNull())
        dense.setDevicePixelRatio(scale);
    *FImage = std::move(image);
    // Must come before the move below, which leaves dense without its image.
    FHighDensityScale = dense.isNull() ? 1 : scale;
    *FHighDensity = std::move(dense);
}

// The picture itself must be loaded first, since both the pixel limit and the size check are taken
// from it.
void TJPEGImage::LoadHighDensityData(std::span<const unsigned char> data, int scale)
{
    if (scale < 2)
        throw EInvalidGraphic("A high-density rendering needs at least two device pixels a pixel.");
    // Larger than the exact size it must have is refused before its pixels are decoded.
    QImage image = Decode(data, 1ULL * FImage->width() * FImage->height() * scale * scale);
    // The limit bounds only the number of pixels: for a 640 x 480 picture at scale 2, a 960 x 1280
    // image meets it and is refused here.
    if (image.size() != FImage->size() * scale)
        throw EInvalidGraphic("The picture's high-density rendering is not " + std::to_string(scale)
                              + " times the picture's size.");
    image.setDevicePixelRatio(scale);
    FHighDensityScale = scale;
    *FHighDensity = std::move(image);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const
{
    // A rendering of scale 2 serves canvases of scale 2 or 3, but one of 1.5 gets the normal
    // picture.
    if (!FHighDensity->isNull() && canvas.Scale() >= FHighDensityScale)
        canvas.StretchDraw(rect, *FHighDensity);
    else
        canvas.StretchDraw(rect, *FImage);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    // QImage shares pixels between copies until one is written to, so this clone costs little.
    auto copy = std::make_unique<TJPEGImage>();
    *copy->FImage = *FImage;
    copy->FHighDensityScale = FHighDensityScale;
    *copy->FHighDensity = *FHighDensity;
    copy->SetTransparent(Transparent());
    return copy;
}
