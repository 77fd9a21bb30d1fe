#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "support/TestMain.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TBitmap> SolidBitmap(int width, int height, QRgb colour)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        std::fill_n(bitmap->ScanLine(y), width, colour);
    return bitmap;
}

// A parent window of a chosen outer size holding one board image.
class BoardImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 1000, 700);
        Image = new TBoardImage(Form);
        Image->SetParent(Form);
        Image->SetBounds(88, 202, 600, 300);
        Image->Picture().SetGraphic(SolidBitmap(600, 300, 0xFF00FF00u));
    }
    void TearDown() override { delete Form; }

    QImage Paint() { return Form->ClientWidget()->grab().toImage(); }

    TForm* Form = nullptr;
    TBoardImage* Image = nullptr;
};

TEST_F(BoardImageTest, TheFirstPaintRecordsTheDesignPositionThenCentresOnTheParentsOuterSize)
{
    EXPECT_FALSE(Image->PositionRecorded());
    Paint();
    EXPECT_TRUE(Image->PositionRecorded());
    EXPECT_EQ(Image->DesignLeft(), 88);
    EXPECT_EQ(Image->DesignTop(), 202);
    EXPECT_EQ(Image->Left(), (Form->Width() - 600) / 2);
    EXPECT_EQ(Image->Top(), (Form->Height() - 300) / 2);
    Form->SetBounds(0, 0, 800, 500);
    Paint();
    EXPECT_EQ(Image->DesignLeft(), 88) << "recorded once only";
    EXPECT_EQ(Image->Left(), 100);
}

struct CentreCase {
    int parentWidth;
    int expectedLeft;
};

class BoardImageCentring : public BoardImageTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(BoardImageCentring, TruncatesTowardZeroAndAllowsNegativePositions)
{
    Form->SetBounds(0, 0, GetParam().parentWidth, 700);
    Paint();
    EXPECT_EQ(Image->Left(), GetParam().expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(ParentWidths, BoardImageCentring,
                         ::testing::Values(CentreCase{1000, 200}, CentreCase{599, 0}, CentreCase{500, -50}));

TEST_F(BoardImageTest, WithCentreOnFormOffPaintingNeverMovesIt)
{
    Image->SetCenterOnForm(false);
    Paint();
    Paint();
    EXPECT_EQ(Image->Left(), 88);
    EXPECT_EQ(Image->Top(), 202);
}

TEST_F(BoardImageTest, DestinationRectangleFollowsStretchAndCenter)
{
    Image->SetAutoSize(false);
    Image->SetBounds(0, 0, 700, 400);
    EXPECT_EQ(Image->DestRect(), Bounds(0, 0, 600, 300));
    Image->SetCenter(true);
    EXPECT_EQ(Image->DestRect(), Bounds(50, 50, 600, 300));
    Image->SetStretch(true);
    EXPECT_EQ(Image->DestRect(), Bounds(0, 0, 700, 400)) << "stretch wins over center";
}

TEST_F(BoardImageTest, CentredPictureLeavesTheButtonFaceAroundIt)
{
    Image->SetCenterOnForm(false);
    Image->SetAutoSize(false);
    Image->SetBounds(0, 0, 700, 400);
    Image->SetCenter(true);
    EXPECT_FALSE(Image->Opaque()) << "the picture is smaller than the board image";
    const QImage shot = Paint();
    EXPECT_EQ(FromQColor(shot.pixelColor(60, 60)), RGB(0, 255, 0));
    EXPECT_EQ(FromQColor(shot.pixelColor(20, 20)), ColorToRGB(clBtnFace));
    EXPECT_EQ(FromQColor(shot.pixelColor(49, 49)), ColorToRGB(clBtnFace));
    EXPECT_EQ(FromQColor(shot.pixelColor(50, 50)), RGB(0, 255, 0));
}

TEST_F(BoardImageTest, AutoSizeTakesANewPicturesSizeAtTheSamePosition)
{
    Image->Picture().SetGraphic(SolidBitmap(320, 200, 0xFF0000FFu));
    EXPECT_EQ(Image->BoundsRect(), Bounds(88, 202, 320, 200));
    Image->SetAutoSize(false);
    Image->Picture().SetGraphic(SolidBitmap(100, 50, 0xFF0000FFu));
    EXPECT_EQ(Image->BoundsRect(), Bounds(88, 202, 320, 200));
}

TEST_F(BoardImageTest, ThePaletteOfATrueColourPictureIsZero)
{
    EXPECT_EQ(Image->GetPalette(), 0u);
    Image->Picture().SetGraphic(nullptr);
    EXPECT_EQ(Image->GetPalette(), 0u);
    EXPECT_FALSE(Image->Opaque());
}

TEST_F(BoardImageTest, TheFirstHighlightRequestWithoutAFirstHighlightChangesNothing)
{
    Paint();
    const TRect before = Image->BoundsRect();
    EXPECT_EQ(Image->Perform(WM_FIRSTHIGHLIGHT, 0, 0), 0);
    EXPECT_EQ(Image->BoundsRect(), before);
    EXPECT_EQ(Image->First(), nullptr);
}

TEST_F(BoardImageTest, LoadsTheEmbeddedPhotographAndRejectsOtherNames)
{
    Image->Picture().LoadFromResource("board.jpg");
    EXPECT_EQ(Image->Picture().Width(), 600);
    EXPECT_EQ(Image->Picture().Height(), 300);
    EXPECT_THROW(Image->Picture().LoadFromResource("../MainForm.dfm"), EInvalidGraphic);
    EXPECT_THROW(Image->Picture().LoadFromResource("missing.jpg"), EInvalidGraphic);
}

TEST_F(BoardImageTest, ATruncatedPhotographIsReportedAndTheOldPictureStays)
{
    QFile file(":/resources/board.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_THROW(Image->Picture().LoadJpegData(data.left(data.size() / 2)), EInvalidGraphic);
    EXPECT_EQ(Image->Picture().Width(), 600);
}

TEST_F(BoardImageTest, IsAnImageNamedBoardPhotographForAssistiveTechnology)
{
    EXPECT_EQ(Image->AccessibleRole(), arImage);
    EXPECT_EQ(Image->AccessibleName(), "Board photograph");
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
