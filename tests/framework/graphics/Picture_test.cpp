// The program's photographs, decoded when it is built: the pixels it shows are exactly those its
// decoder gives for the JPEG files, at both densities, read in place from the program.
#include "framework/codecs/JpegDecoder.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Resources.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Picture.h"
#include "support/SourceResources.h"
#include "support/TestMain.h"

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Decodes the JPEG from the sources while the test runs, giving the reference that the embedded
// pixels are held against.
QImage Decoded(const char* name)
{
    const std::vector<unsigned char> bytes = SourceResource(name);
    return DecodeJpeg(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

// The cast throws if the picture holds another kind of graphic. There must be a graphic at all,
// and the reference is good only as long as the picture keeps it.
const TJPEGImage& Photograph(const TPicture& picture)
{
    return dynamic_cast<const TJPEGImage&>(*picture.Graphic());
}

TEST(EmbeddedPhotograph, HasExactlyTheDecodersPixelsAtBothDensities)
{
    TPicture picture;
    picture.LoadFromResource("board.jpg");
    const TJPEGImage& jpeg = Photograph(picture);
    const QImage ordinary = Decoded("board.jpg");
    const QImage dense = Decoded("board@2x.jpg");
    ASSERT_EQ(ordinary.size(), QSize(600, 300));
    ASSERT_EQ(dense.size(), QSize(1200, 600));
    EXPECT_EQ(jpeg.Image().format(), QImage::Format_RGB888) << "three bytes a pixel";
    // QImage treats images of different formats as unequal, so the three-byte pixels are widened
    // to the decoder's format before comparing.
    EXPECT_EQ(jpeg.Image().convertToFormat(QImage::Format_RGB32), ordinary) << "every pixel as decoding board.jpg gives it";
    EXPECT_EQ(jpeg.Image().devicePixelRatio(), 1.0);
    EXPECT_EQ(jpeg.HighDensityImage().format(), QImage::Format_RGB888);
    EXPECT_EQ(jpeg.HighDensityImage().convertToFormat(QImage::Format_RGB32), dense)
        << "every pixel as decoding board@2x.jpg gives it";
    EXPECT_EQ(jpeg.HighDensityImage().devicePixelRatio(), 2.0);
    // The picture's size is that of the ordinary rendering; the dense one has twice the pixels for
    // the same extent.
    EXPECT_EQ(picture.Width(), 600);
    EXPECT_EQ(picture.Height(), 300);
}

TEST(EmbeddedPhotograph, IsReadInPlaceFromTheProgram)
{
    TPicture picture;
    picture.LoadFromResource("board.jpg");
    const TJPEGImage& jpeg = Photograph(picture);
    const struct {
        const char* Name;
        const QImage& Image;
    } cases[] = {{"decoded/board.jpg", jpeg.Image()}, {"decoded/board@2x.jpg", jpeg.HighDensityImage()}};
    for (const auto& c : cases) {
        const auto stored = EmbeddedResourceInPlace(c.Name);
        // Must stop the test on failure, because stored is dereferenced next.
        ASSERT_TRUE(stored) << c.Name << " is embedded uncompressed";
        // The pixels begin 16 bytes into the resource. Equal addresses prove that the image points
        // into the program's own data; constBits is used because bits would detach a shared image
        // and yield a new address.
        EXPECT_EQ(c.Image.constBits(), stored->data() + 16) << c.Name << ": no copy of the pixels";
    }
    TPicture copy;
    copy.Assign(picture);
    EXPECT_EQ(Photograph(copy).Image().constBits(), jpeg.Image().constBits()) << "a copy shares them too";
}

TEST(EmbeddedPhotograph, OnlyNamesOfEmbeddedPhotographsLoad)
{
    // "decoded/board.jpg" does exist as a resource, as the test above shows, but it isn't a name
    // that a picture may be loaded by.
    for (const char* name : {"", "../board.jpg", "decoded/board.jpg", "missing.jpg", "MainForm.dfm"}) {
        TPicture picture;
        EXPECT_THROW(picture.LoadFromResource(name), EInvalidGraphic) << '"' << name << '"';
        EXPECT_EQ(picture.Graphic(), nullptr) << name;
    }
}

TEST(DecodedPicture, ARenderingOfAnotherSizeIsRefusedAndNothingChanges)
{
    // Left unfilled, since sizes alone decide here: at scale 2 a 6 by 4 picture needs a rendering
    // of 12 by 8.
    const QImage picture(6, 4, QImage::Format_RGB32);
    const struct {
        const char* What;
        QImage Image;
        QImage Dense;
        int Scale;
    } cases[] = {{"no picture", QImage(), QImage(12, 8, QImage::Format_RGB32), 2},
                 {"a rendering of the same size", picture, picture, 2},
                 {"a rendering one pixel short", picture, QImage(12, 7, QImage::Format_RGB32), 2},
                 {"a scale below 2", picture, picture, 1}};
    for (const auto& c : cases) {
        TJPEGImage jpeg;
        // Loaded first so that a refused call has something to spoil: width 3 and no dense image
        // must survive it.
        jpeg.LoadDecoded(QImage(3, 2, QImage::Format_RGB32));
        EXPECT_THROW(jpeg.LoadDecoded(c.Image, c.Dense, c.Scale), EInvalidGraphic) << c.What;
        EXPECT_EQ(jpeg.Width(), 3) << c.What;
        EXPECT_TRUE(jpeg.HighDensityImage().isNull()) << c.What;
    }
    TJPEGImage jpeg;
    // The accepted counterpart: 6 * 3 = 18 and 4 * 3 = 12, so the sizes agree with scale 3.
    jpeg.LoadDecoded(picture, QImage(18, 12, QImage::Format_RGB32), 3);
    EXPECT_EQ(jpeg.HighDensityImage().devicePixelRatio(), 3.0);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
