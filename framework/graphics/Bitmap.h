#pragma once

#include "framework/graphics/Canvas.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <span>

// A picture that can draw itself onto a canvas: a bitmap or a decoded JPEG image.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    virtual bool IsMetafileOrIcon() const { return false; }

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent) { FTransparent = transparent; }
    // True-colour pictures carry no palette: the handle is 0 and the modified mark stays clear.
    virtual std::uintptr_t Palette() const { return 0; }
    bool PaletteModified() const { return FPaletteModified; }
    void SetPaletteModified(bool modified) { FPaletteModified = modified; }

private:
    bool FTransparent = false;
    bool FPaletteModified = false;
};

// An off-screen 32-bit bitmap with direct access to its pixel rows.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);

    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    // Resizes only when the size changes; the pixels are then undefined.
    void SetSize(int width, int height);
    TCanvas& Canvas() { return FCanvas; }
    // Row y as 32-bit pixels 0xAARRGGBB; throws std::out_of_range outside the bitmap.
    std::uint32_t* ScanLine(int y);
    const std::uint32_t* ScanLine(int y) const;
    const QImage& Image() const { return FImage; }

    void Draw(TCanvas& canvas, const TRect& rect) const override;
    std::unique_ptr<TGraphic> Clone() const override;

private:
    QImage FImage;
    TCanvas FCanvas;
};

// A JPEG picture, decoded once when loaded.
class TJPEGImage : public TGraphic {
public:
    // Throws EInvalidGraphic when the data is not a complete, valid JPEG.
    void LoadFromData(std::span<const unsigned char> data);
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    void Draw(TCanvas& canvas, const TRect& rect) const override;
    std::unique_ptr<TGraphic> Clone() const override;
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
};
