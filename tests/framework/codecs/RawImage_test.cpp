/*
 * Checks that a picture encoded as a header plus 24-bit pixels comes back unchanged, and that
 * damaged bytes are refused with a reason. The round-trip tests encode a QImage into a string,
 * view it through a span and compare the pixels in a common format. The view may point straight
 * into the string, so the string must outlive it; pixels that are not word-aligned are copied
 * instead. The bad cases each spoil one valid encoding.
 */
#include "framework/codecs/RawImage.h"
#include "framework/core/Exceptions.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

// Every pixel different, in an odd width, so that a shifted row or a swapped channel shows.
QImage Pattern(int width = 7, int height = 5)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 40, (x * 7 + y * 13) % 256));
    return image;
}

// The span does not own the bytes, so the string must stay alive and unchanged while the span or a
// view of it is in use.
std::span<const unsigned char> Span(const std::string& bytes, std::size_t offset = 0)
{
    return {reinterpret_cast<const unsigned char*>(bytes.data()) + offset, bytes.size() - offset};
}

// 16 bytes of header, then rows of 3 bytes a pixel padded to whole words (24 bytes for the
// pattern's 7 pixels): the header's fields are 32-bit words at 4, 8 and 12.
void SetWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    // Written in the machine's own byte order; memcpy also works where the position is not
    // aligned.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(RawImage, GivesBackEveryPixelInPlaceWithoutACopy)
{
    const QImage pattern = Pattern();
    const std::string bytes = EncodeRawImage(pattern);
    // A row is 7 * 3 = 21 bytes, padded to 24, so the total is 16 + 120 = 136.
    ASSERT_EQ(bytes.size(), 16u + 24u * 5);
    const QImage view = RawImageView(Span(bytes));
    EXPECT_EQ(view.format(), QImage::Format_RGB888);
    EXPECT_EQ(view.convertToFormat(QImage::Format_RGB32), pattern);
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(bytes.data()) + 16) << "the stored pixels themselves";
}

TEST(RawImage, CopiesPixelsThatAreNotAligned)
{
    const std::string encoded = EncodeRawImage(Pattern());
    const std::string shifted = "x" + encoded;
    // Confirms the premise: the extra byte in front must really leave the pixels off a word
    // boundary, or the test would show nothing.
    ASSERT_NE(reinterpret_cast<std::uintptr_t>(shifted.data() + 1 + 16) % 4, 0u);
    const QImage view = RawImageView(Span(shifted, 1));
    EXPECT_EQ(view.convertToFormat(QImage::Format_RGB32), Pattern());
    EXPECT_NE(view.constBits(), reinterpret_cast<const uchar*>(shifted.data()) + 1 + 16);
}

TEST(RawImage, StoresOtherFormatsAsTwentyFourBitPixels)
{
    const QImage grey = Pattern().convertToFormat(QImage::Format_Grayscale8);
    const std::string bytes = EncodeRawImage(grey);
    const QImage view = RawImageView(Span(bytes));
    EXPECT_EQ(view, grey.convertToFormat(QImage::Format_RGB888));
}

// Each width leaves a different padding at the end of a row; no row may take its neighbour's bytes.
TEST(RawImage, EveryRowPaddingKeepsThePixels)
{
    // Rows of 3, 6, 9, 12 and 15 bytes need 1, 2, 3, 0 and 1 bytes of padding, which covers each
    // possible amount.
    for (int width = 1; width <= 5; ++width) {
        const QImage pattern = Pattern(width, 3);
        const std::string bytes = EncodeRawImage(pattern);
        EXPECT_EQ(bytes.size() % 4, 0u) << width;
        EXPECT_EQ(RawImageView(Span(bytes)).convertToFormat(QImage::Format_RGB32), pattern) << width;
    }
}

struct TBadCase {
    const char* What;
    // Changes a valid encoding in place, so that the error comes from this one change.
    std::function<void(std::string&)> Spoil;
    const char* Reason;
};

class RawImageBadBytes : public testing::TestWithParam<TBadCase> {};

TEST_P(RawImageBadBytes, AreRefusedWithTheReason)
{
    std::string bytes = EncodeRawImage(Pattern());
    GetParam().Spoil(bytes);
    try {
        RawImageView(Span(bytes));
        FAIL() << "no error";
    } catch (const EInvalidGraphic& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Reason), std::string::npos) << error.what();
    }
}

// The sizes in the reasons follow from the header: 24 * 5 = 120 bytes of pixels, and 24 * 6 = 144
// once the height word says 6 while the data still hold five rows.
const TBadCase BadCases[] = {
    {"Empty", [](std::string& b) { b.clear(); }, "shorter than its header"},
    {"HeaderCut", [](std::string& b) { b.resize(15); }, "shorter than its header"},
    {"OtherMark", [](std::string& b) { b[0] = 'J'; }, "does not start with the mark"},
    {"OtherByteOrder", [](std::string& b) { SetWord(b, 4, 0x04030201); }, "another byte order"},
    {"NoWidth", [](std::string& b) { SetWord(b, 8, 0); }, "empty or too large"},
    {"NoHeight", [](std::string& b) { SetWord(b, 12, 0); }, "empty or too large"},
    {"HugeWidth", [](std::string& b) { SetWord(b, 8, 0xFFFFFFFF); }, "empty or too large"},
    {"PixelsCut", [](std::string& b) { b.pop_back(); }, "instead of 120"},
    {"PixelsOver", [](std::string& b) { b += "abcd"; }, "instead of 120"},
    {"SizeBeyondPixels", [](std::string& b) { SetWord(b, 12, 6); }, "instead of 144"},
};

INSTANTIATE_TEST_SUITE_P(RawImage, RawImageBadBytes, testing::ValuesIn(BadCases),
                         [](const testing::TestParamInfo<TBadCase>& info) { return std::string(info.param.What); });

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
