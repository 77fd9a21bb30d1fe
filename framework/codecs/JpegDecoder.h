#pragma once

class QByteArray;
class QImage;

// The most pixels a JPEG may have unless a caller asks for fewer.
constexpr unsigned long long LargestJpegPixels = 100'000'000;

// Decodes a baseline or progressive JPEG (greyscale, RGB or CMYK/YCCK) into a QImage of Format_RGB32.
// Throws EInvalidGraphic with a clear message for anything that is not a complete, valid JPEG, and
// for a picture of more than largestPixels pixels, found from its header before any is decoded.
QImage DecodeJpeg(const QByteArray& data, unsigned long long largestPixels = LargestJpegPixels);
