#pragma once

class QByteArray;
class QImage;

// Decodes a baseline or progressive JPEG (greyscale, RGB or CMYK/YCCK) into a QImage of Format_RGB32.
// Throws EInvalidGraphic with a clear message for anything that is not a complete, valid JPEG.
QImage DecodeJpeg(const QByteArray& data);
