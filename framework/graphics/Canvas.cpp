#include "framework/graphics/Canvas.h"
#include "framework/qt/QtGeometry.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

TCanvas::TCanvas(QImage* image) : FImage(image)
{
    Font.SetName("MS Sans Serif");
    Font.SetColor(clBlack);
}

TCanvas::~TCanvas()
{
    Release();
}

void TCanvas::SetTarget(QImage* image)
{
    Release();
    FImage = image;
}

void TCanvas::SetOrigin(TPoint origin)
{
    Release();
    FOrigin = origin;
}

void TCanvas::SetClipRect(const TRect& clip)
{
    Release();
    FClipped = true;
    FClip = clip;
}

void TCanvas::ResetClip()
{
    Release();
    FClipped = false;
}

TRect TCanvas::ClipRect() const
{
    return FromQRect(TargetClip().translated(-FOrigin.X, -FOrigin.Y));
}

QRect TCanvas::TargetClip() const
{
    if (!FImage)
        return {};
    QRect area(0, 0, FImage->width(), FImage->height());
    if (FClipped)
        area &= ToQRect(FClip).translated(ToQPoint(FOrigin));
    return area;
}

QPainter& TCanvas::Painter()
{
    if (!FPainter) {
        FPainter = std::make_unique<QPainter>();
        if (FImage && !FImage->isNull()) {
            FPainter->begin(FImage);
            FPainter->setClipRect(TargetClip());
            FPainter->translate(FOrigin.X, FOrigin.Y);
        }
    }
    return *FPainter;
}

void TCanvas::Release()
{
    if (FPainter && FPainter->isActive())
        FPainter->end();
    FPainter.reset();
}

void TCanvas::FillRect(const TRect& rect)
{
    if (!FImage || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    Painter().fillRect(ToQRect(rect), ToQColor(Brush.Color));
}

void TCanvas::Rectangle(const TRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    FrameRect(rect);
    if (Brush.Style == bsSolid)
        FillRect({rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (!FImage || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const QColor pen = ToQColor(Pen.Color);
    QPainter& p = Painter();
    p.fillRect(QRect(rect.Left, rect.Top, rect.Width(), 1), pen);
    p.fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), pen);
    p.fillRect(QRect(rect.Left, rect.Top, 1, rect.Height()), pen);
    p.fillRect(QRect(rect.Right - 1, rect.Top, 1, rect.Height()), pen);
}

void TCanvas::MoveTo(int x, int y)
{
    FPenPos = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    if (FImage) {
        QPainter& p = Painter();
        p.setPen(QPen(ToQColor(Pen.Color), Pen.Width));
        p.drawLine(FPenPos.X, FPenPos.Y, x, y);
    }
    FPenPos = {x, y};
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (!FImage)
        return;
    QPainter& p = Painter();
    const QString s = QString::fromStdString(text);
    p.setFont(Font.ToQFont());
    const QFontMetrics metrics(p.font());
    if (Brush.Style == bsSolid)
        p.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), ToQColor(Brush.Color));
    p.setPen(ToQColor(Font.Color()));
    p.drawText(x, y + metrics.ascent(), s);
}

int TCanvas::TextWidth(const std::string& text) const
{
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string&) const
{
    return QFontMetrics(Font.ToQFont()).height();
}

void TCanvas::Draw(int x, int y, const QImage& image)
{
    StretchDraw(Bounds(x, y, image.width(), image.height()), image);
}

void TCanvas::StretchDraw(const TRect& rect, const QImage& image)
{
    if (!FImage || image.isNull())
        return;
    Painter().drawImage(ToQRect(rect), image);
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (!FImage)
        return clNone;
    const QPoint p = ToQPoint({x + FOrigin.X, y + FOrigin.Y});
    if (!QRect(0, 0, FImage->width(), FImage->height()).contains(p))
        return clNone;
    return FromQColor(QColor::fromRgb(FImage->pixel(p)));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Release();
    const QPoint p = ToQPoint({x + FOrigin.X, y + FOrigin.Y});
    if (FImage && TargetClip().contains(p))
        FImage->setPixel(p, ToQColor(color).rgb());
}

void BitBlt(TCanvas& dst, int x, int y, int w, int h, TCanvas& src, int sx, int sy)
{
    QImage* to = dst.Target();
    QImage* from = src.Target();
    if (!to || !from || to->isNull() || from->isNull() || w <= 0 || h <= 0)
        return;
    dst.Release();
    src.Release();
    // Work in target pixels: clip the destination, then the source, moving both together.
    const QRect target(x + dst.Origin().X, y + dst.Origin().Y, w, h);
    const QPoint shift(sx + src.Origin().X - target.left(), sy + src.Origin().Y - target.top());
    QRect area = target;
    const TRect dc = dst.ClipRect();
    area &= ToQRect(dc).translated(ToQPoint(dst.Origin()));
    area &= QRect(0, 0, from->width(), from->height()).translated(-shift);
    if (area.isEmpty())
        return;
    const int bytes = area.width() * 4;
    // Bitmaps written row by row may carry any fourth byte; an image without alpha must get 0xFF
    // there, or Qt composes its pixels as transparent.
    const bool opaque = !to->hasAlphaChannel();
    for (int row = area.top(); row <= area.bottom(); ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(to->scanLine(row)) + area.left();
        const auto* in = reinterpret_cast<const std::uint32_t*>(from->constScanLine(row + shift.y())) + area.left() + shift.x();
        std::memmove(out, in, bytes);
        if (opaque)
            for (int i = 0; i < area.width(); ++i)
                out[i] |= 0xFF000000u;
    }
}
