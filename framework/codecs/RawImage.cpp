/*
 * Converts images to and from a small raw format: a fixed header followed by padded rows of 24-bit
 * pixels. Writing normalises the pixel format and copies row by row. Reading checks the header
 * against the byte count first, and then either wraps the caller's bytes or copies them, depending
 * on their alignment.
 */
#include "framework/codecs/RawImage.h"

#include "framework/core/Exceptions.h"

#include <QImage>
#include <cstdint>
#include <cstring>

namespace {

constexpr char Mark[4] = {'R', 'G', 'B', '3'};
// Written as a machine word: bytes from a machine of the other byte order show it reversed.
constexpr std::uint32_t ByteOrder = 0x01020304;
constexpr std::size_t HeaderSize = 16;
constexpr std::uint32_t MaxSide = 16384;

struct TRawHeader {
    char mark[4];
    std::uint32_t byteOrder;
    std::uint32_t width;
    std::uint32_t height;
};
// The header is copied to and from bytes as one block, so padding inside the struct would change
// the stored form.
static_assert(sizeof(TRawHeader) == HeaderSize);

// Three bytes a pixel, each row padded to whole 32-bit words as Qt lays out its own images.
std::size_t RowBytes(std::uint32_t width)
{
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: width 5 gives 15 bytes,
    // padded to 16, and width 4 stays at 12.
    return (std::size_t{3} * width + 3) & ~std::size_t{3};
}

[[noreturn]] void ThrowInvalid(const std::string& reason)
{
    throw EInvalidGraphic("The stored picture cannot be used: " + reason + ".");
}

TRawHeader ReadHeader(std::span<const unsigned char> bytes)
{
    TRawHeader header;
    if (bytes.size() < HeaderSize)
        ThrowInvalid("it is shorter than its header");
    // Copied rather than cast, because the bytes may start at an address unfit for 32-bit reads.
    std::memcpy(&header, bytes.data(), HeaderSize);
    if (std::memcmp(header.mark, Mark, sizeof Mark) != 0)
        ThrowInvalid("it does not start with the mark of raw pixels");
    if (header.byteOrder != ByteOrder)
        ThrowInvalid("it was written on a machine of another byte order");
    // Checked before the size is multiplied out: at the limit the pixels take 49152 x 16384 =
    // 805306368 bytes, which fits even 32 bits.
    if (header.width == 0 || header.height == 0 || header.width > MaxSide || header.height > MaxSide)
        ThrowInvalid("its size (" + std::to_string(header.width) + " x " + std::to_string(header.height)
                     + " pixels) is empty or too large");
    const std::size_t expected = RowBytes(header.width) * header.height;
    // The length must match exactly, so surplus bytes are refused as well. A 5 x 2 picture needs
    // 16 + 2 x 16 = 48 bytes in all.
    if (bytes.size() - HeaderSize != expected)
        ThrowInvalid("it holds " + std::to_string(bytes.size() - HeaderSize) + " bytes of pixels instead of "
                     + std::to_string(expected));
    return header;
}

}

std::string EncodeRawImage(const QImage& image)
{
    const QImage pixels = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    const TRawHeader header{{Mark[0], Mark[1], Mark[2], Mark[3]}, ByteOrder, static_cast<std::uint32_t>(pixels.width()),
                            static_cast<std::uint32_t>(pixels.height())};
    const std::size_t rowBytes = RowBytes(header.width);
    const std::size_t pixelBytes = std::size_t{3} * header.width;
    // The zero fill also sets the row padding, which the loop leaves alone, so equal pixels give
    // equal bytes.
    std::string out(HeaderSize + rowBytes * header.height, '\0');
    std::memcpy(out.data(), &header, HeaderSize);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(out.data() + HeaderSize + rowBytes * static_cast<std::size_t>(y), pixels.constScanLine(y), pixelBytes);
    return out;
}

QImage RawImageView(std::span<const unsigned char> bytes)
{
    const TRawHeader header = ReadHeader(bytes);
    const unsigned char* pixels = bytes.data() + HeaderSize;
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    const std::size_t rowBytes = RowBytes(header.width);
    // QImage expects external pixel data to be 32-bit aligned. The image made here does not own
    // the pixels.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) == 0)
        return QImage(pixels, width, height, static_cast<qsizetype>(rowBytes), QImage::Format_RGB888);
    QImage copy(width, height, QImage::Format_RGB888);
    if (copy.isNull())
        ThrowInvalid("there is not enough memory for a picture of its size");
    for (int y = 0; y < height; ++y)
        std::memcpy(copy.scanLine(y), pixels + rowBytes * static_cast<std::size_t>(y), std::size_t{3} * width);
    return copy;
}
