/*
 * Checks a JPEG decoder against pictures that the tests encode themselves with libjpeg, so the
 * expected colours are known. Encode turns a ColourCase into a JPEG, and DecodeColours compares
 * the decoded pixels with the case's four quarters for baseline and progressive files. The
 * bad-data cases start mostly from the same valid JPEG and cut it, patch its frame header or
 * disturb its scan data, then look for an EInvalidGraphic with a given reason. The last tests
 * cover trailing bytes and the limit on the number of scans.
 */
#include "framework/core/Exceptions.h"
#include "framework/codecs/JpegDecoder.h"

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int Width = 36;  // not a multiple of 8, so the right-hand blocks are partly padding
constexpr int Height = 20; // likewise at the bottom
// Largest difference allowed per colour channel: JPEG is lossy even at high quality, and the
// conversion to YCbCr and back rounds too.
constexpr int Tolerance = 8;

using Samples = std::array<unsigned char, 4>;

// A picture in four single-coloured quarters split at x = 16 and y = 8 (block edges, so JPEG keeps them sharp).
struct ColourCase {
    const char* label;
    J_COLOR_SPACE input;
    // How many leading bytes of each Samples entry are used; the rest stay zero and are not
    // encoded.
    int components;
    // Colour space inside the file; where it differs from the input, libjpeg converts while
    // compressing.
    J_COLOR_SPACE stored;
    bool adobeMarker;
    std::array<Samples, 4> quarters; // top left, top right, bottom left, bottom right
    std::array<QRgb, 4> expected;
};

// GoogleTest finds this overload by argument type and prints the label instead of the raw bytes of
// the case.
void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.label;
}

int QuarterOf(int x, int y)
{
    // Bit 1 is the lower half and bit 0 the right one: (20, 3) gives 0 + 1 = 1, top right, and
    // (16, 8) gives 2 + 1 = 3, bottom right.
    return (y >= 8 ? 2 : 0) + (x >= 16 ? 1 : 0);
}

// Encodes with libjpeg at high quality, every component sampled 1x1; a non-empty script replaces the scans.
QByteArray Encode(const ColourCase& c, bool progressive, const std::vector<jpeg_scan_info>& script = {})
{
    // Rows lie end to end without padding, Width * components bytes each; the row address in the
    // write loop relies on this.
    std::vector<unsigned char> samples;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            samples.insert(samples.end(), c.quarters[QuarterOf(x, y)].begin(),
                           c.quarters[QuarterOf(x, y)].begin() + c.components);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors. The standard one ends the process on a fatal error, so a failed encode stops the
    // whole test run.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer makes jpeg_mem_dest allocate the memory with malloc, and it then belongs to
    // this function.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = c.components;
    info.in_color_space = c.input;
    // The order counts: the defaults depend on in_color_space, and jpeg_set_colorspace then
    // overwrites the stored space, the Adobe marker flag and the sampling factors. The marker and
    // the factors must therefore be set after both calls.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, c.stored);
    info.write_Adobe_marker = c.adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&info, 95, TRUE);
    // By default YCbCr colour is stored at half resolution, so one chroma block would span 16 rows
    // and blur the colour edge at y = 8.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    if (progressive)
        jpeg_simple_progression(&info);
    if (!script.empty()) {
        // libjpeg keeps the pointer and does not copy the script, so the vector must live until
        // compression has finished.
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which both selects the row and ends the
        // loop.
        JSAMPROW row = samples.data() + info.next_scanline * Width * c.components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Read only after jpeg_finish_compress, which writes out the rest and sets the final buffer
    // and size. The QByteArray takes a copy, so the buffer can be freed next.
    QByteArray result(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return result;
}

// In the last quarter of the Ycck row the inverted C, M and Y are 255, no ink, and K is 127, so
// each channel becomes 255 * 127 / 255 = 127. In the AdobeCmyk row, C = 0 is full cyan ink and
// leaves red at 0.
const ColourCase ColourCases[] = {
    {"Rgb", JCS_RGB, 3, JCS_YCbCr, false,
     {{{220, 30, 40}, {30, 200, 60}, {40, 50, 210}, {128, 128, 128}}},
     {qRgb(220, 30, 40), qRgb(30, 200, 60), qRgb(40, 50, 210), qRgb(128, 128, 128)}},
    {"RgbStoredAsRgb", JCS_RGB, 3, JCS_RGB, true,
     {{{250, 250, 0}, {0, 0, 0}, {255, 255, 255}, {10, 120, 240}}},
     {qRgb(250, 250, 0), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(10, 120, 240)}},
    {"Greyscale", JCS_GRAYSCALE, 1, JCS_GRAYSCALE, false,
     {{{20}, {90}, {160}, {240}}},
     {qRgb(20, 20, 20), qRgb(90, 90, 90), qRgb(160, 160, 160), qRgb(240, 240, 240)}},
    // With an Adobe marker the samples are inverted: 255 means no ink.
    {"AdobeCmyk", JCS_CMYK, 4, JCS_CMYK, true,
     {{{255, 255, 255, 255}, {0, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 0}}},
     {qRgb(255, 255, 255), qRgb(0, 255, 255), qRgb(255, 255, 0), qRgb(0, 0, 0)}},
    {"Ycck", JCS_CMYK, 4, JCS_YCCK, true,
     {{{255, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 127}}},
     {qRgb(255, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(127, 127, 127)}},
    // Without the marker the samples are ink amounts: 0 means no ink.
    {"PlainCmyk", JCS_CMYK, 4, JCS_CMYK, false,
     {{{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}}},
     {qRgb(255, 255, 255), qRgb(0, 255, 255), qRgb(255, 255, 0), qRgb(0, 0, 0)}},
};

class DecodeColours : public testing::TestWithParam<std::tuple<ColourCase, bool>> {};

TEST_P(DecodeColours, GivesEveryPixelItsColour)
{
    const auto& [c, progressive] = GetParam();
    const QImage image = DecodeJpeg(Encode(c, progressive));
    ASSERT_EQ(image.width(), Width);
    ASSERT_EQ(image.height(), Height);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The fatal assertions stop at the first wrong pixel; otherwise one bad picture could
            // report up to 36 * 20 = 720 of them.
            const QRgb actual = image.pixel(x, y);
            const QRgb expected = c.expected[QuarterOf(x, y)];
            ASSERT_EQ(qAlpha(actual), 255) << x << "," << y;
            ASSERT_NEAR(qRed(actual), qRed(expected), Tolerance) << x << "," << y;
            ASSERT_NEAR(qGreen(actual), qGreen(expected), Tolerance) << x << "," << y;
            ASSERT_NEAR(qBlue(actual), qBlue(expected), Tolerance) << x << "," << y;
        }
    }
}

// Six colour cases times two modes make twelve tests, with names such as "RgbBaseline" and
// "RgbProgressive".
INSTANTIATE_TEST_SUITE_P(JpegDecoder, DecodeColours, testing::Combine(testing::ValuesIn(ColourCases), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label)
                                    + (std::get<1>(info.param) ? "Progressive" : "Baseline");
                         });

QByteArray ValidJpeg(bool progressive)
{
    return Encode(ColourCases[0], progressive);
}

// Offset of the frame header's precision byte (just after the SOF marker and its length).
qsizetype FrameHeader(const QByteArray& jpeg)
{
    for (qsizetype i = 0; i + 1 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        // 0xC0 starts a baseline frame and 0xC2 a progressive one. Two marker bytes and two length
        // bytes precede the precision, hence i + 4.
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2))
            return i + 4;
    }
    ADD_FAILURE() << "no frame header";
    return 0;
}

QByteArray WithSize(int width, int height)
{
    QByteArray jpeg = ValidJpeg(false);
    const qsizetype frame = FrameHeader(jpeg);
    // After the precision byte come the height and then the width, two bytes each with the high
    // byte first: 16385 is 0x4001, stored as 0x40, 0x01. The scan data stay as they were, so a
    // huge size costs no memory here.
    jpeg[frame + 1] = static_cast<char>(height >> 8);
    jpeg[frame + 2] = static_cast<char>(height & 0xFF);
    jpeg[frame + 3] = static_cast<char>(width >> 8);
    jpeg[frame + 4] = static_cast<char>(width & 0xFF);
    return jpeg;
}

QByteArray WithFrameByte(int offset, char value)
{
    QByteArray jpeg = ValidJpeg(false);
    jpeg[FrameHeader(jpeg) + offset] = value;
    return jpeg;
}

QByteArray RandomBytes()
{
    // The fixed seed repeats the same bytes on each run. Masking with 0x7F keeps 0xFF out, so no
    // JPEG marker can turn up by chance.
    std::mt19937 generator(12345);
    QByteArray bytes(4096, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0x7F);
    return bytes;
}

struct BadCase {
    const char* label;
    // A function, so that the data are built when the test runs and not while the table is
    // initialised.
    QByteArray (*make)();
    const char* fragment;
};

// The two size cases separate two limits: 16385 x 8 is just 131,080 pixels and must fail for its
// side, while 12000 x 12000 has shorter sides but 144,000,000 pixels. WithFrameByte offset 0 is
// the precision and offset 5 the component count.
const BadCase BadCases[] = {
    {"Empty", [] { return QByteArray(); }, "there is no data"},
    {"RandomBytes", RandomBytes, "Not a JPEG file"},
    {"OnlyStartMarker", [] { return QByteArray("\xFF\xD8", 2); }, "Premature end of JPEG file"},
    {"FirstHalf", [] { return ValidJpeg(false).first(ValidJpeg(false).size() / 2); }, "Premature end of JPEG file"},
    {"FirstHalfProgressive", [] { return ValidJpeg(true).first(ValidJpeg(true).size() / 2); },
     "Premature end of JPEG file"},
    {"EndMarkerMissing", [] { return ValidJpeg(false).chopped(2); }, "Premature end of JPEG file"},
    {"ZeroHeight", [] { return WithSize(Width, 0); }, "Empty JPEG image"},
    {"TwelveBitPrecision", [] { return WithFrameByte(0, 12); }, "Unsupported JPEG data precision 12"},
    {"NoComponents", [] { return WithFrameByte(5, 0); }, "could not be decoded: "},
    {"SideTooLong", [] { return WithSize(16385, 8); }, "16385 x 8 pixels"},
    {"TooManyPixels", [] { return WithSize(12000, 12000); }, "12000 x 12000 pixels"},
    {"ScanDataCorrupted",
     [] {
         QByteArray jpeg = ValidJpeg(false);
         // Puts a restart marker into the compressed data, though the file declares no restart
         // interval. libjpeg only warns about such data, and about a premature end, and carries
         // on, so these cases require the decoder to treat warnings as errors.
         jpeg.insert(jpeg.size() - 40, QByteArray("\xFF\xD3", 2));
         return jpeg;
     },
     "Corrupt JPEG data"},
};

void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.label;
}

class DecodeBadData : public testing::TestWithParam<BadCase> {};

TEST_P(DecodeBadData, ThrowsInvalidGraphicWithReason)
{
    const BadCase& c = GetParam();
    try {
        DecodeJpeg(c.make());
        FAIL() << "no error";
    } catch (const EInvalidGraphic& error) {
        const std::string message = error.what();
        // rfind with position 0 can match at the very start only, so this tests for a prefix.
        EXPECT_EQ(message.rfind("The picture could not be decoded: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(JpegDecoder, DecodeBadData, testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JpegDecoder, IgnoresBytesAfterTheEndMarker)
{
    // The end marker closes the picture, not the end of the array; EndMarkerMissing above is the
    // opposite case, where cutting those two bytes is an error.
    const QImage image = DecodeJpeg(ValidJpeg(false) + QByteArray(100, 'x'));
    EXPECT_EQ(image.size(), QSize(Width, Height));
}

// A progressive script for three components: one DC scan, then a scan per AC coefficient and component,
// each split into a first pass and a refinement if refined.
std::vector<jpeg_scan_info> SingleCoefficientScans(bool refined)
{
    // The fields are the component count, the component indexes, the first and last coefficient,
    // and the previous and current bit position. This gives 1 + 63 * 3 = 190 scans, or 1 + 63 * 3
    // * 2 = 379 when refined, one total on each side of the 256 limit.
    std::vector<jpeg_scan_info> script{{3, {0, 1, 2, 0}, 0, 0, 0, 0}};
    for (int coefficient = 1; coefficient < 64; ++coefficient) {
        for (int component = 0; component < 3; ++component) {
            // With refinement the first pass leaves out the lowest bit (0, 1) and the second adds
            // it (1, 0). A progressive AC scan may hold just one component, hence the inner loop.
            script.push_back({1, {component, 0, 0, 0}, coefficient, coefficient, 0, refined ? 1 : 0});
            if (refined)
                script.push_back({1, {component, 0, 0, 0}, coefficient, coefficient, 1, 0});
        }
    }
    return script;
}

TEST(JpegDecoder, DecodesAFileOfManyScans)
{
    const QImage image = DecodeJpeg(Encode(ColourCases[0], true, SingleCoefficientScans(false)));
    ASSERT_EQ(image.size(), QSize(Width, Height));
    EXPECT_NEAR(qRed(image.pixel(0, 0)), qRed(ColourCases[0].expected[0]), Tolerance);
    EXPECT_NEAR(qBlue(image.pixel(Width - 1, Height - 1)), qBlue(ColourCases[0].expected[3]), Tolerance);
}

TEST(JpegDecoder, RejectsMoreThan256Scans)
{
    const QByteArray jpeg = Encode(ColourCases[0], true, SingleCoefficientScans(true));
    try {
        DecodeJpeg(jpeg);
        FAIL() << "no error";
    } catch (const EInvalidGraphic& error) {
        EXPECT_STREQ(error.what(), "The picture could not be decoded: it has more than 256 scans");
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
