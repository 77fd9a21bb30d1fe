#include "framework/kernel/WinControlPrivate.h"

#include "framework/graphics/Bitmap.h"
#include "framework/qt/QtGeometry.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cmath>

// Painting: the window's face and its graphic children onto an off-screen picture, shown in bands.

namespace {

// The most pixels of a window's face painted off-screen at once; larger areas go in bands.
constexpr int PaintBandPixels = 1 << 15;

}

void TWinControl::Invalidate()
{
    ClientWidget()->update();
}

void TWinControl::Repaint()
{
    ClientWidget()->repaint();
}

void TWinControl::InvalidateRect(const TRect& rect)
{
    if (rect.Width() > 0 && rect.Height() > 0)
        ClientWidget()->update(rect.Left, rect.Top, rect.Width(), rect.Height());
}

TCanvas* TWinControl::PaintCanvas() const
{
    return FPrivate->PaintCanvas;
}

void TWinControl::PaintWindow(TCanvas& canvas)
{
    canvas.Brush.Color = Color();
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(ClientRect());
}

void TWinControl::PaintTo(TBitmap& bitmap, double scale)
{
    bitmap.SetSize(ClientWidth(), ClientHeight(), scale);
    if (bitmap.Empty())
        return;
    TCanvas& canvas = bitmap.Canvas();
    FPrivate->PaintOn(canvas, QRect(0, 0, ClientWidth(), ClientHeight()));
    canvas.ResetClip();
    canvas.SetOrigin({0, 0});
}

QRect TWinControl::TPrivate::GraphicChildrenCover(QRect area, const QRect& client) const
{
    // A graphic child that reads the pixels beneath it while it paints needs them all: the area
    // grows until it holds every such child it touches, as far as the child lies in the window.
    for (bool grown = true; grown;) {
        grown = false;
        for (TControl* control : Controls) {
            if (control->IsWindowed() || !control->Visible() || !static_cast<TGraphicControl*>(control)->ReadsBeneath())
                continue;
            const QRect inside = ToQRect(control->BoundsRect()) & client;
            if (inside.intersects(area) && !area.contains(inside)) {
                area |= inside;
                grown = true;
            }
        }
    }
    return area;
}

QImage& TWinControl::TPrivate::PaintPicture(const QSize& size, qreal scale)
{
    // The picture holds device pixels, so that on a high-density screen everything drawn on it
    // stays sharp; drawing code works in logical pixels all the same.
    const QSize device(qCeil(size.width() * scale), qCeil(size.height() * scale));
    const std::size_t pixels = static_cast<std::size_t>(device.width()) * static_cast<std::size_t>(device.height());
    if (PaintPixels.size() < pixels)
        PaintPixels.resize(pixels);
    // A view of exactly the area's size over the kept pixels: drawing and reading stop at its edges.
    if (PaintImage.size() != device || PaintImage.devicePixelRatio() != scale
        || PaintImage.constBits() != reinterpret_cast<const uchar*>(PaintPixels.data())) {
        PaintImage = QImage(reinterpret_cast<uchar*>(PaintPixels.data()), device.width(), device.height(),
                            device.width() * 4, QImage::Format_RGB32);
        PaintImage.setDevicePixelRatio(scale);
    }
    return PaintImage;
}

void TWinControl::TPrivate::PaintArea(const QRect& area, qreal scale)
{
    TCanvas canvas(&PaintPicture(area.size(), scale));
    PaintOn(canvas, area);
}

void TWinControl::TPrivate::PaintOn(TCanvas& canvas, const QRect& area)
{
    canvas.Font.Assign(Owner.Font());
    canvas.SetOrigin({-area.left(), -area.top()});
    canvas.SetClipRect(FromQRect(area));
    PaintCanvas = &canvas;
    try {
        Owner.PaintWindow(canvas);
        canvas.ResetClip();
        canvas.SetOrigin({-area.left(), -area.top()});
        PaintGraphicChildren(canvas, area);
    } catch (...) {
        PaintCanvas = nullptr;
        throw;
    }
    PaintCanvas = nullptr;
}

void TWinControl::TPrivate::PaintAll(QWidget* target, const QRegion& dirty)
{
    {
        QPainter painter(target);
        const qreal scale = target->devicePixelRatioF();
        for (const QRect& rect : dirty)
            PaintRect(painter, target->rect(), rect & target->rect(), scale);
    }
    // The band's pixels live only while a paint runs: windows that are not painting hold none, so
    // several windows never hold their bands at once.
    PaintImage = QImage();
    std::vector<std::uint32_t>().swap(PaintPixels);
}

void TWinControl::TPrivate::PaintRect(QPainter& painter, const QRect& client, const QRect& shown, qreal scale)
{
    if (shown.isEmpty())
        return;
    // The off-screen picture holds one band of the dirty area at a time (and the graphic children
    // that band touches), so a large window costs a band's memory rather than its whole area; the
    // band is counted in device pixels, so a high-density screen costs no more.
    const int bandHeight = std::max(1, static_cast<int>(PaintBandPixels / (shown.width() * scale * scale)));
    for (int top = shown.top(); top <= shown.bottom();) {
        const QRect band(shown.left(), top, shown.width(), std::min(bandHeight, shown.bottom() + 1 - top));
        const QRect area = GraphicChildrenCover(band, client);
        PaintArea(area, scale);
        const QRect copied = area & shown;
        CopyBand(painter, copied, copied.translated(-area.topLeft()), scale);
        top = area.bottom() + 1;
    }
}

void TWinControl::TPrivate::CopyBand(QPainter& painter, const QRect& target, const QRect& source, qreal scale) const
{
    const QRectF deviceSource(source.x() * scale, source.y() * scale, source.width() * scale, source.height() * scale);
    if (scale == 1 || scale != std::round(scale)) {
        painter.drawImage(QRectF(target), PaintImage, deviceSource);
        return;
    }
    // At a whole-number scale the band is copied pixel for pixel in device pixels: drawn through the
    // painter's scale it would take Qt's scaling path, which is slower and starts helper threads.
    painter.save();
    painter.scale(1 / scale, 1 / scale);
    painter.drawImage(deviceSource.translated(QPointF(target.topLeft() - source.topLeft()) * scale), PaintImage, deviceSource);
    painter.restore();
}

void TWinControl::TPrivate::PaintGraphicChildren(TCanvas& canvas, const QRect& area)
{
    for (TControl* control : std::vector<TControl*>(Controls)) {
        if (control->IsWindowed() || !control->Visible())
            continue;
        if (!area.intersects(ToQRect(control->BoundsRect())))
            continue;
        static_cast<TGraphicControl*>(control)->PaintOn(canvas);
    }
}

TCanvas& TCustomControl::Canvas()
{
    return PaintCanvas() ? *PaintCanvas() : FIdleCanvas;
}

void TCustomControl::PaintWindow(TCanvas& canvas)
{
    // The background in the control's colour first, as the window system erases it.
    TWinControl::PaintWindow(canvas);
    Paint();
}
