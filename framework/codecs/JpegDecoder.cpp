#include "framework/codecs/JpegDecoder.h"

#include "framework/core/Exceptions.h"

#include <QByteArray>
#include <QImage>
#include <csetjmp>
#include <cstdio> // jpeglib.h uses FILE without including it

#include <jpeglib.h>

#include <string>

// libjpeg reports faults through callbacks that must not return, so each step that calls it is a small C-style
// function that sets a jump point and reports success; the C++ exception is thrown only after it has returned.

namespace {

constexpr JDIMENSION MaxSide = 16384;
// Real progressive files have about ten scans; a limit stops crafted files from re-scanning a huge image forever.
constexpr int MaxScans = 256;

// libjpeg's error manager with the jump point and the text of the fault.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Everything one decoding shares with libjpeg; trivial types only, so a long jump may cross it.
struct JpegDecoding {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
};

JpegErrors& ErrorsOf(j_common_ptr info)
{
    return *reinterpret_cast<JpegErrors*>(info->err);
}

[[noreturn]] void FailDecoding(j_common_ptr info)
{
    (*info->err->format_message)(info, ErrorsOf(info).message);
    std::longjmp(ErrorsOf(info).jump, 1);
}

// Level -1 is a warning about damaged data (a truncated file is one, filled with grey): a fault here too.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0)
        FailDecoding(info);
}

void OnProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= MaxScans)
        return;
    std::snprintf(ErrorsOf(info).message, JMSG_LENGTH_MAX, "it has more than %d scans", MaxScans);
    std::longjmp(ErrorsOf(info).jump, 1);
}

// Colour pictures are decoded straight into the image's own pixel order (0xffRRGGBB words), with
// the fourth byte set to 0xff by libjpeg, so their rows need no conversion.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE ImageOrderRgb = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE ImageOrderRgb = JCS_EXT_XRGB;
#endif

bool ChooseOutputColours(jpeg_decompress_struct& info, char* message)
{
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        return true;
    case JCS_YCbCr:
    case JCS_RGB:
        info.out_color_space = ImageOrderRgb;
        return true;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        return true;
    default:
        std::snprintf(message, JMSG_LENGTH_MAX, "its colour model (%d components) is not supported",
                      info.num_components);
        return false;
    }
}

bool SizeAllowed(const jpeg_decompress_struct& info, unsigned long long largestPixels, char* message)
{
    const unsigned long long pixels = 1ULL * info.image_width * info.image_height;
    if (info.image_width <= MaxSide && info.image_height <= MaxSide && pixels <= largestPixels)
        return true;
    std::snprintf(message, JMSG_LENGTH_MAX, "it is too large (%u x %u pixels; at most %u per side and %llu in all)",
                  info.image_width, info.image_height, MaxSide, largestPixels);
    return false;
}

// Creates the decompressor, reads the header, checks it and starts decompression. False after a fault.
bool StartDecoding(JpegDecoding& decoding, const unsigned char* data, unsigned long size,
                   unsigned long long largestPixels)
{
    jpeg_decompress_struct& info = decoding.info;
    info.err = jpeg_std_error(&decoding.errors.manager);
    decoding.errors.manager.error_exit = FailDecoding;
    decoding.errors.manager.emit_message = OnMessage;
    if (setjmp(decoding.errors.jump))
        return false;
    jpeg_create_decompress(&info);
    decoding.progress.progress_monitor = OnProgress;
    info.progress = &decoding.progress;
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info, largestPixels, decoding.errors.message) || !ChooseOutputColours(info, decoding.errors.message))
        return false;
    jpeg_start_decompress(&info);
    return true;
}

// CMYK from files with an Adobe marker is stored inverted (0 = full ink), as Adobe's programs write it.
QRgb CmykToRgb(const JSAMPLE* cmyk, bool inverted)
{
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// Grey and CMYK rows come in their own layout and are converted to the image's pixels.
void ConvertRow(const jpeg_decompress_struct& info, const JSAMPLE* in, QRgb* out)
{
    for (JDIMENSION x = 0; x < info.output_width; ++x) {
        if (info.out_color_space == JCS_GRAYSCALE)
            out[x] = qRgb(in[x], in[x], in[x]);
        else
            out[x] = CmykToRgb(in + 4 * x, info.saw_Adobe_marker);
    }
}

// Decodes every row into bits and reads on to the end of the picture. False after a fault.
bool ReadPixels(JpegDecoding& decoding, unsigned char* bits, qsizetype bytesPerLine)
{
    jpeg_decompress_struct& info = decoding.info;
    if (setjmp(decoding.errors.jump))
        return false;
    const bool direct = info.out_color_space == ImageOrderRgb;
    JSAMPARRAY row = direct ? nullptr
                            : (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                        info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height) {
        unsigned char* out = bits + info.output_scanline * bytesPerLine;
        JSAMPROW target = direct ? out : row[0];
        if (jpeg_read_scanlines(&info, &target, 1) != 1) {
            std::snprintf(decoding.errors.message, JMSG_LENGTH_MAX, "its data stops early");
            return false;
        }
        if (!direct)
            ConvertRow(info, row[0], reinterpret_cast<QRgb*>(out));
    }
    jpeg_finish_decompress(&info);
    return true;
}

[[noreturn]] void ThrowInvalid(const std::string& reason)
{
    throw EInvalidGraphic("The picture could not be decoded: " + reason);
}

// Releases libjpeg's memory however decoding ends.
class TDecompressorGuard {
public:
    explicit TDecompressorGuard(jpeg_decompress_struct& info) : FInfo(info) {}
    ~TDecompressorGuard() { jpeg_destroy_decompress(&FInfo); }
    TDecompressorGuard(const TDecompressorGuard&) = delete;
    TDecompressorGuard& operator=(const TDecompressorGuard&) = delete;

private:
    jpeg_decompress_struct& FInfo;
};

} // namespace

QImage DecodeJpeg(const QByteArray& data, unsigned long long largestPixels)
{
    if (data.isEmpty())
        ThrowInvalid("there is no data");
    JpegDecoding decoding{};
    const TDecompressorGuard guard(decoding.info);
    if (!StartDecoding(decoding, reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<unsigned long>(data.size()), largestPixels))
        ThrowInvalid(decoding.errors.message);
    QImage image(static_cast<int>(decoding.info.output_width), static_cast<int>(decoding.info.output_height),
                 QImage::Format_RGB32);
    if (image.isNull())
        ThrowInvalid("there is not enough memory for a picture of its size");
    if (!ReadPixels(decoding, image.bits(), image.bytesPerLine()))
        ThrowInvalid(decoding.errors.message);
    return image;
}
