#pragma once

#include "framework/codecs/JpegDecoder.h"
#include "framework/graphics/Canvas.h"

#include <cstdint>
#include <memory>
#include <span>

class QImage;

// A picture that can draw itself onto a canvas: a bitmap or a decoded JPEG image.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent) { FTransparent = transparent; }

private:
    bool FTransparent = false;
};

// An off-screen 32-bit bitmap with direct access to its pixel rows.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    // Resizes only when the size or the scale changes; the pixels are then undefined. A scale
    // above 1 holds that many device pixels per logical pixel, for a high-density screen.
    void SetSize(int width, int height, double scale = 1.0);
    // The size in device pixels: the rows and columns of ScanLine.
    int PixelWidth() const;
    int PixelHeight() const;
    TCanvas& Canvas() { return FCanvas; }
    // Device row y as 32-bit pixels 0xAARRGGBB; throws std::out_of_range outside the bitmap.
    std::uint32_t* ScanLine(int y);
    const std::uint32_t* ScanLine(int y) const;
    const QImage& Image() const { return *FImage; }

    void Draw(TCanvas& canvas, const TRect& rect) const override;
    std::unique_ptr<TGraphic> Clone() const override;

private:
    // Held apart, so that the header needs no Qt; the canvas draws on it.
    std::unique_ptr<QImage> FImage;
    TCanvas FCanvas;
    int FWidth = 0;
    int FHeight = 0;
};

// A JPEG picture, decoded when loaded, optionally with a rendering for high-density screens.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    // Throws EInvalidGraphic when the data is not a complete, valid JPEG of at most largestPixels pixels.
    void LoadFromData(std::span<const unsigned char> data, unsigned long long largestPixels = LargestJpegPixels);
    // Takes the picture as decoded before (the program's photographs are decoded when it is built),
    // and its rendering with scale device pixels per pixel, if not null. Throws EInvalidGraphic when
    // the picture is null or the rendering not exactly scale times its size; nothing changes then.
    void LoadDecoded(QImage image);
    void LoadDecoded(QImage image, QImage dense, int scale = 2);
    // A rendering of the same picture with scale device pixels per pixel, drawn instead of the
    // picture on canvases of that scale or more. It is decoded here, so that a broken one is found
    // when the picture is loaded and never while it is painted. Throws EInvalidGraphic when it is
    // no valid JPEG or not exactly scale times the picture's size; nothing changes then.
    void LoadHighDensityData(std::span<const unsigned char> data, int scale);
    // The rendering; a null image when there is none.
    const QImage& HighDensityImage() const { return *FHighDensity; }
    int Width() const override;
    int Height() const override;
    void Draw(TCanvas& canvas, const TRect& rect) const override;
    std::unique_ptr<TGraphic> Clone() const override;
    const QImage& Image() const { return *FImage; }

private:
    std::unique_ptr<QImage> FImage;
    int FHighDensityScale = 1;
    std::unique_ptr<QImage> FHighDensity;
};
