/*
 * Draws on a QImage through a QPainter that is begun at the first drawing call and kept for later
 * ones. The painter takes origin and clip when it begins, so changing the target, origin or clip
 * ends it and the next drawing call starts another; SetPixel and BitBlt end it too before writing
 * pixels directly. Callers give canvas coordinates, the origin turns them into logical target
 * pixels, and the device pixel ratio turns those into device pixels, by Qt when painting and by
 * DeviceArea for direct access.
 */
#include "framework/graphics/Canvas.h"
#include "framework/qt/QtGeometry.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The image's extent in logical pixels.
QRect LogicalArea(const QImage& image)
{
    const QSizeF size = image.deviceIndependentSize();
    // A partly filled last pixel counts: 151 device columns at scale 1.5 are 100.67 logical ones,
    // so 101.
    return {0, 0, static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// The device pixels that cover a logical rectangle.
QRect DeviceArea(const QRect& logical, double scale)
{
    // Rounds outwards, so neighbours can share a device pixel: at scale 1.5, logical column 0
    // covers device columns 0 and 1, and column 1 covers 1 and 2.
    const int left = static_cast<int>(std::floor(logical.left() * scale));
    const int top = static_cast<int>(std::floor(logical.top() * scale));
    // QRect::right() is the last column inside the rectangle, so the edge lies one further.
    const int right = static_cast<int>(std::ceil((logical.right() + 1) * scale));
    const int bottom = static_cast<int>(std::ceil((logical.bottom() + 1) * scale));
    return QRect(left, top, right - left, bottom - top);
}

void CopyRow(QImage& to, int row, int column, int width, const QImage& from, int fromRow, int fromColumn,
             std::uint32_t alpha)
{
    auto* out = reinterpret_cast<std::uint32_t*>(to.scanLine(row)) + column;
    const auto* in = reinterpret_cast<const std::uint32_t*>(from.constScanLine(fromRow)) + fromColumn;
    // Both rows can lie in the same image and overlap, which memcpy does not allow.
    std::memmove(out, in, width * 4);
    if (alpha)
        for (int i = 0; i < width; ++i)
            out[i] |= alpha;
}

// Fills the target's device pixels in out, each with the source pixel nearest its centre; shift
// takes a target position in logical pixels to the source's.
void CopyNearest(QImage& to, const QRect& out, double toScale, const QImage& from, double fromScale, QPoint shift,
                 std::uint32_t alpha)
{
    const QRect in = from.rect();
    for (int row = out.top(); row <= out.bottom(); ++row) {
        auto* target = reinterpret_cast<std::uint32_t*>(to.scanLine(row));
        // From scale 2 to scale 1 without shift, target row 3 has its centre at 3.5 and reads
        // source row 7. The clamp catches centres that fall outside the source because the target
        // area was rounded outwards.
        const int sourceRow = std::clamp(static_cast<int>(((row + 0.5) / toScale + shift.y()) * fromScale), in.top(), in.bottom());
        const auto* source = reinterpret_cast<const std::uint32_t*>(from.constScanLine(sourceRow));
        for (int column = out.left(); column <= out.right(); ++column) {
            const int sourceColumn
                = std::clamp(static_cast<int>(((column + 0.5) / toScale + shift.x()) * fromScale), in.left(), in.right());
            target[column] = source[sourceColumn] | alpha;
        }
    }
}

}

TCanvas::TCanvas(QImage* image) : FImage(image)
{
    Font.SetName("MS Sans Serif");
    // A TFont by itself starts with clWindowText, which follows the palette; canvas text starts in
    // a fixed colour.
    Font.SetColor(clBlack);
}

TCanvas::~TCanvas()
{
    Release();
}

void TCanvas::SetTarget(QImage* image)
{
    // Ends the painter while the old target is still set. TBitmap also calls this with an
    // unchanged pointer after giving the image new contents.
    Release();
    FImage = image;
}

double TCanvas::Scale() const
{
    return FImage && !FImage->isNull() ? FImage->devicePixelRatio() : 1.0;
}

void TCanvas::SetOrigin(TPoint origin)
{
    Release();
    FOrigin = origin;
}

void TCanvas::SetClipRect(const TRect& clip)
{
    Release();
    // The clip is stored in canvas coordinates and shifted when used, so a later SetOrigin moves
    // the clipped area along.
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
    // TargetClip is in target coordinates. Without a clip, a 100 x 50 target with origin (10, 5)
    // gives a rectangle from (-10, -5) to (90, 45).
    return FromQRect(TargetClip().translated(-FOrigin.X, -FOrigin.Y));
}

QRect TCanvas::TargetClip() const
{
    if (!FImage)
        return {};
    QRect area = LogicalArea(*FImage);
    if (FClipped)
        area &= ToQRect(FClip).translated(ToQPoint(FOrigin));
    return area;
}

QPainter& TCanvas::Painter()
{
    if (!FPainter) {
        FPainter = std::make_unique<QPainter>();
        // Without a usable image the painter is returned without being begun, and drawing with it
        // has no effect.
        if (FImage && !FImage->isNull()) {
            FPainter->begin(FImage);
            // The clip already includes the origin, so it must be set before the translation or
            // the origin would count twice.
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
    // Pen, font or other state set on the painter goes with it; references from Painter() are
    // invalid from here on.
    FPainter.reset();
}

void TCanvas::FillRect(const TRect& rect)
{
    if (!FImage || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    Painter().fillRect(ToQRect(rect), ToQColor(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (!FImage || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const QColor pen = ToQColor(Pen.Color);
    QPainter& p = Painter();
    // Right and Bottom lie outside the rectangle: for (0, 0, 10, 5) the strips end at column 9 and
    // row 4. Pen.Width plays no part.
    p.fillRect(QRect(rect.Left, rect.Top, rect.Width(), 1), pen);
    p.fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), pen);
    p.fillRect(QRect(rect.Left, rect.Top, 1, rect.Height()), pen);
    p.fillRect(QRect(rect.Right - 1, rect.Top, 1, rect.Height()), pen);
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    if (!FImage || rect.Width() <= 1 || rect.Height() <= 1)
        return;
    QPainter& p = Painter();
    // The painter is kept between calls, so its pen, brush and hint are put back afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // An outline drawn by QPainter reaches one pixel beyond the rectangle's width and height.
    const QRect frame(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
    // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale. The white dots go over the
    // solid black line, which shows between them.
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(frame);
    p.setPen(QPen(Qt::white, 0, Qt::DotLine));
    p.drawRect(frame);
    p.restore();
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
    // The position moves on even without an image, so a following LineTo starts where it should.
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
    // y is the top of the text, but Qt wants the baseline: y 10 with an ascent of 11 draws at 21.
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
    // An image of 200 x 100 device pixels with ratio 2 is drawn 100 x 50 logical pixels large.
    const QRect area = LogicalArea(image);
    StretchDraw(Bounds(x, y, area.width(), area.height()), image);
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
    // Only the image's bounds count here: a pixel outside the clip can be read, though SetPixel
    // leaves it alone.
    if (!LogicalArea(*FImage).contains(p))
        return clNone;
    return FromQColor(QColor::fromRgb(FImage->pixel(DeviceArea(QRect(p, QSize(1, 1)), Scale()).topLeft())));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Release();
    const QPoint p = ToQPoint({x + FOrigin.X, y + FOrigin.Y});
    if (!FImage || !TargetClip().contains(p))
        return;
    // Rounding outwards can pass the image's edge: at scale 1.5, logical column 100 covers device
    // columns 150 and 151, but an image 151 wide ends at 150.
    const QRect device = DeviceArea(QRect(p, QSize(1, 1)), Scale()) & FImage->rect();
    const QRgb rgb = ToQColor(color).rgb();
    for (int row = device.top(); row <= device.bottom(); ++row)
        for (int column = device.left(); column <= device.right(); ++column)
            FImage->setPixel(column, row, rgb);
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
    // Leads from a logical target position to the source's. With both origins at 0, x 10 and sx 3
    // give -7, so target column 12 reads source column 5.
    const QPoint shift(sx + src.Origin().X - target.left(), sy + src.Origin().Y - target.top());
    QRect area = target;
    const TRect dc = dst.ClipRect();
    area &= ToQRect(dc).translated(ToQPoint(dst.Origin()));
    area &= LogicalArea(*from).translated(-shift);
    if (area.isEmpty())
        return;
    const double toScale = dst.Scale();
    const double fromScale = src.Scale();
    const QRect out = DeviceArea(area, toScale) & to->rect();
    // Bitmaps written row by row may carry any fourth byte; an image without alpha must get 0xFF
    // there, or Qt composes its pixels as transparent.
    const std::uint32_t alpha = to->hasAlphaChannel() ? 0u : 0xFF000000u;
    if (toScale != fromScale) {
        CopyNearest(*to, out, toScale, *from, fromScale, shift, alpha);
        return;
    }
    // The same shift in device pixels: at scale 2, an area starting at 10 with shift -7 gives 6 -
    // 20 = -14.
    const QPoint deviceShift = DeviceArea(area.translated(shift), fromScale).topLeft() - DeviceArea(area, toScale).topLeft();
    // Rounded edges may still reach past the source, so its device bounds clip once more.
    const QRect rows = out & from->rect().translated(-deviceShift);
    for (int row = rows.top(); row <= rows.bottom(); ++row)
        CopyRow(*to, row, rows.left(), rows.width(), *from, row + deviceShift.y(), rows.left() + deviceShift.x(), alpha);
}
