#pragma once

#include "framework/graphics/Graphics.h"

#include <memory>
#include <string>

class QImage;
class QPainter;
class QRect;

// Drawing surface over a 32-bit image: the off-screen picture of a window or a bitmap.
// Coordinates are relative to the origin; drawing is clipped to the clip rectangle.
// Coordinates are logical pixels; an image with a device pixel ratio above 1 holds that many
// device pixels per logical pixel, so drawing on it comes out sharp on a high-density screen.
class TCanvas {
public:
    explicit TCanvas(QImage* image = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetTarget(QImage* image);
    QImage* Target() const { return FImage; }
    // Device pixels per logical pixel of the target: 1 on an ordinary screen.
    double Scale() const;
    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint origin);
    // Clip rectangle in canvas coordinates; after ResetClip the whole target is drawn on.
    void SetClipRect(const TRect& clip);
    void ResetClip();
    TRect ClipRect() const;

    TFont Font;
    TBrush Brush;
    TPen Pen;

    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    // The keyboard focus mark: a dotted frame of black and white that shows on any background.
    void DrawFocusRect(const TRect& rect);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const TRect& rect, const QImage& image);
    // The logical pixel's colour: its top-left device pixel.
    TColor Pixel(int x, int y) const;
    // Sets every device pixel of the logical pixel.
    void SetPixel(int x, int y, TColor color);

    // A painter set up with origin and clip; valid until the next raw pixel access.
    QPainter& Painter();
    // Ends the painter so that raw pixel access sees everything drawn so far.
    void Release();

private:
    QRect TargetClip() const;

    QImage* FImage = nullptr;
    TPoint FOrigin;
    bool FClipped = false;
    TRect FClip;
    TPoint FPenPos;
    std::unique_ptr<QPainter> FPainter;
};

// Block copy of w x h logical pixels from src at (sx, sy) to dst at (x, y), clipped to both.
// Device pixels are copied as they are when both sides have the same scale; otherwise each
// target pixel takes the nearest source pixel.
void BitBlt(TCanvas& dst, int x, int y, int w, int h, TCanvas& src, int sx, int sy);
