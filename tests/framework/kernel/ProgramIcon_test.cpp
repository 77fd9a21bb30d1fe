/*
 * Checks how an icon made from a list of sizes and image files picks the file for each requested
 * size. The fixture writes flat-coloured PNG files to a temporary folder, the tests ask the icon
 * for pixmaps, and the colour of the centre pixel shows which file was used.
 */
#include "framework/kernel/ProgramIcon.h"
#include "support/TestMain.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each rendering is one flat colour, so a pixmap tells which rendering it came from.
QColor ColourOf(int size)
{
    // Gives the sizes written here hues that are far apart: 16 gives 112, 32 gives 224, 64 gives
    // 88, 128 gives 176 and 256 gives 352.
    return QColor::fromHsv((size * 7) % 360, 200, 200);
}

class ProgramIconTest : public ::testing::Test {
protected:
    std::string Rendering(int size) const { return Folder.filePath(QString::number(size) + ".png").toStdString(); }

    void Write(int size) const
    {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(ColourOf(size));
        ASSERT_TRUE(image.save(QString::fromStdString(Rendering(size))));
    }

    // Lists paths without making files; a test calls Write for those that must exist.
    std::vector<TIconRendering> Renderings(std::initializer_list<int> sizes) const
    {
        std::vector<TIconRendering> renderings;
        for (int size : sizes)
            renderings.push_back({size, Rendering(size)});
        return renderings;
    }

    QTemporaryDir Folder;
};

TEST_F(ProgramIconTest, OffersWindowManagersTheSizesUpToSixtyFourInOrder)
{
    // No file is written: the sizes come from the list alone. They are given unsorted, and 128 and
    // 256 are left out of the answer.
    const QIcon icon = ProgramIcon(Renderings({256, 32, 16, 128, 64, 24, 48}));
    const QList<QSize> expected{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    EXPECT_EQ(icon.availableSizes(), expected);
    EXPECT_FALSE(icon.isNull());
}

TEST_F(ProgramIconTest, EachRequestGetsTheSmallestRenderingLargeEnough)
{
    for (int size : {16, 32, 64, 128, 256})
        Write(size);
    const QIcon icon = ProgramIcon(Renderings({16, 32, 64, 128, 256}));
    struct Case {
        int Asked;
        int Source;
    };
    // 20 has no exact match and takes 32, 65 just passes 64 and takes 128, and 400 exceeds them
    // all and takes the largest, 256, scaled up to size.
    for (const Case& c : {Case{16, 16}, Case{20, 32}, Case{64, 64}, Case{65, 128}, Case{128, 128}, Case{400, 256}}) {
        const QImage image = icon.pixmap(QSize(c.Asked, c.Asked), 1.0).toImage();
        EXPECT_EQ(image.size(), QSize(c.Asked, c.Asked)) << c.Asked;
        EXPECT_EQ(image.pixel(c.Asked / 2, c.Asked / 2), ColourOf(c.Source).rgba()) << c.Asked;
    }
}

// A rendering is read when a size first needs it: one written after the icon was made is found.
TEST_F(ProgramIconTest, ReadsARenderingOnlyWhenItIsFirstAskedFor)
{
    Write(16);
    const QIcon icon = ProgramIcon(Renderings({16, 128}));
    EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8), ColourOf(16).rgba());
    Write(128);
    EXPECT_EQ(icon.pixmap(QSize(128, 128), 1.0).toImage().pixel(64, 64), ColourOf(128).rgba());
}

TEST_F(ProgramIconTest, NoRenderingsOrAnUnreadableOneGiveNoPixmap)
{
    EXPECT_TRUE(ProgramIcon({}).isNull());
    EXPECT_TRUE(ProgramIcon({}).pixmap(QSize(32, 32), 1.0).isNull());
    const QIcon missing = ProgramIcon(Renderings({32}));
    EXPECT_TRUE(missing.pixmap(QSize(32, 32), 1.0).isNull());
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
