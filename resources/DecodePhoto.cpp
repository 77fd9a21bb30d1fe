// A build step: decodes a photograph with the program's own JPEG decoder and writes its pixels in
// the raw form the program embeds, so that the program shows exactly these pixels without decoding.
// Usage: DecodePhoto <photograph.jpg> <output>
#include "framework/codecs/JpegDecoder.h"
#include "framework/codecs/RawImage.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"

#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: DecodePhoto <photograph.jpg> <output>\n");
        return 2;
    }
    constexpr std::size_t LargestPhotograph = 32 << 20;
    try {
        const std::string jpeg = ReadFileContent(argv[1], LargestPhotograph);
        const QImage image = DecodeJpeg(QByteArray::fromRawData(jpeg.data(), static_cast<qsizetype>(jpeg.size())));
        WriteFileAtomically(argv[2], EncodeRawImage(image));
    } catch (const Exception& error) {
        std::fprintf(stderr, "DecodePhoto: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
