// libFuzzer entry: any bytes must either decode to an RGB32 picture of allowed size or raise EInvalidGraphic.
#include "framework/core/Exceptions.h"
#include "framework/codecs/JpegDecoder.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const QImage image =
            DecodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        if (image.format() != QImage::Format_RGB32 || image.width() < 1 || image.height() < 1
            || image.width() > 16384 || image.height() > 16384)
            __builtin_trap();
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
