/*
 * Sizes the target, scales the source's device pixels to the target's device size and copies them
 * row by row. Source and target must be different bitmaps, since resizing discards the target's
 * pixels before the source is read.
 */
#include "framework/graphics/Resample.h"

#include "framework/graphics/Bitmap.h"

#include <QImage>
#include <cstring>

void ResampleSmoothly(const TBitmap& source, TBitmap& target, int width, int height, double scale)
{
    target.SetSize(width, height, scale);
    if (source.Empty() || target.Empty())
        return;
    const QImage resampled = source.Image().scaled(target.PixelWidth(), target.PixelHeight(), Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    // Both images are Format_RGB32, four bytes a pixel.
    const std::size_t rowBytes = static_cast<std::size_t>(target.PixelWidth()) * 4;
    for (int y = 0; y < target.PixelHeight(); ++y)
        std::memcpy(target.ScanLine(y), resampled.constScanLine(y), rowBytes);
}
