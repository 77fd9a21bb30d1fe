/*
 * Checks where a board image places itself in its parent window, how it draws and shrinks its
 * picture, and how it is loaded from a form definition. The fixtures build a form holding one
 * image, then resize the form or change properties. Painting is forced by grabbing widgets into
 * images, because a paint or a shown form's layout is what triggers centring and fitting. Results
 * are read from the control's bounds, from pixels, or through test seams that expose internal
 * state. The definition test stands apart: it parses a textual form into a host window whose
 * handlers log their calls.
 */
#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "support/ControlsTestSeam.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/core/Exceptions.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Panel.h"
#include "support/TestSeam.h"
#include "support/SourceResources.h"
#include "support/TestMain.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each row is filled through its own ScanLine pointer, so nothing is assumed about how rows follow
// one another in memory. Colours are 0xAARRGGBB, and callers pass FF as the top byte for opaque
// pixels.
std::unique_ptr<TBitmap> SolidBitmap(int width, int height, QRgb colour)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        std::fill_n(bitmap->ScanLine(y), width, colour);
    return bitmap;
}

// A parent window of a chosen outer size holding one board image. The work area is pretended
// larger than any such window, so that the window keeps the size it is given.
class BoardImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSeam::PretendWorkArea(Bounds(0, 0, 4000, 3000));
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 1000, 700);
        Image = new TBoardImage(Form);
        Image->SetParent(Form);
        // The position differs from the centred one on both axes: in a 1000 by 700 window a 600 by
        // 300 board centres at 200, 200, so 88, 202 shows whether it has moved. The size equals
        // the picture's, so setting the picture below does not resize the control.
        Image->SetBounds(88, 202, 600, 300);
        Image->Picture().SetGraphic(SolidBitmap(600, 300, 0xFF00FF00u));
    }
    void TearDown() override
    {
        // Only the form is deleted, as the image was constructed with the form as its owner. The
        // pretended work area is static state outside the fixture, so it is cleared for whatever
        // runs next.
        delete Form;
        TestSeam::PretendWorkArea(std::nullopt);
    }

    // QWidget::grab renders the widget and its children at once, even when the window was never
    // shown, so a test can cause a paint without an event loop. Tests that call it only for that
    // effect ignore the returned image.
    QImage Paint() { return TestSeam::ClientWidget(Form)->grab().toImage(); }

    TForm* Form = nullptr;
    TBoardImage* Image = nullptr;
};

TEST_F(BoardImageTest, TheFirstPaintRecordsTheDesignPositionThenCentresOnTheParentsOuterSize)
{
    // Setting the parent, bounds and picture in SetUp must not count as placing the board; the
    // design position is still open until the first paint.
    EXPECT_FALSE(ControlsTestSeam::PositionRecorded(*Image));
    Paint();
    EXPECT_TRUE(ControlsTestSeam::PositionRecorded(*Image));
    EXPECT_EQ(Image->DesignPosition(), (TPoint{88, 202}));
    EXPECT_EQ(Image->Left(), (Form->Width() - 600) / 2);
    EXPECT_EQ(Image->Top(), (Form->Height() - 300) / 2);
    Form->SetBounds(0, 0, 800, 500);
    Paint();
    EXPECT_EQ(Image->DesignPosition(), (TPoint{88, 202})) << "recorded once only";
    // (800 - 600) / 2 = 100, so the second paint centres afresh from the new window width while
    // the recorded position stays as it was.
    EXPECT_EQ(Image->Left(), 100);
}

TEST_F(BoardImageTest, AShownFormCentresItBeforeTheFirstPaintSoThatPaintNeverMovesIt)
{
    // Show is called with no Paint before the checks, so the placement they see can only come from
    // showing the form.
    Form->Show();
    EXPECT_TRUE(ControlsTestSeam::PositionRecorded(*Image)) << "placed by the form's layout, not by a paint";
    EXPECT_EQ(Image->DesignPosition(), (TPoint{88, 202}));
    const int left = (Form->Width() - 600) / 2;
    const int top = (Form->Height() - 300) / 2;
    EXPECT_EQ(Image->Left(), left);
    EXPECT_EQ(Image->Top(), top);
    Paint();
    EXPECT_EQ(Image->Left(), left) << "the first paint draws the board where it stays";
    EXPECT_EQ(Image->Top(), top);
    // The program sizing the shown window: placed again before the next paint.
    Form->SetBounds(0, 0, 1200, 900);
    // No Paint comes between the resize and these checks, so the resize itself must move the
    // board: for an outer width of 1200, Left is (1200 - 600) / 2 = 300.
    EXPECT_EQ(Image->Left(), (Form->Width() - 600) / 2);
    EXPECT_EQ(Image->Top(), (Form->Height() - 300) / 2);
    EXPECT_EQ(Image->DesignPosition(), (TPoint{88, 202})) << "recorded once only";
    // The window manager framing it: the outer size grows, and the board follows at once.
    TestSeam::PretendFrame(Form, QMargins(4, 23, 4, 4));
    // Makes sure the frame really changed the outer width; otherwise the two checks below would
    // pass on the old position. If the margins are added in full, 1200 becomes 1200 + 4 + 4 = 1208
    // and Left becomes 304.
    EXPECT_GT(Form->Width(), 1200);
    EXPECT_EQ(Image->Left(), (Form->Width() - 600) / 2);
    EXPECT_EQ(Image->Top(), (Form->Height() - 300) / 2);
}

// One window width and the Left it must give, worked out as (parentWidth - 600) / 2 in integer
// arithmetic.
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

// 599 is the case that settles the rounding: (599 - 600) / 2 is -1 / 2, which is 0 when truncated
// but -1 when rounded down. 500 gives -50, so a board wider than its window hangs over both sides
// instead of being held at 0.
INSTANTIATE_TEST_SUITE_P(ParentWidths, BoardImageCentring,
                         ::testing::Values(CentreCase{1000, 200}, CentreCase{599, 0}, CentreCase{500, -50}));

TEST_F(BoardImageTest, WithCentreOnFormOffPaintingNeverMovesIt)
{
    Image->SetCenterOnForm(false);
    // Painting twice covers both the first paint, which would record and centre, and a later one,
    // which would centre again.
    Paint();
    Paint();
    EXPECT_EQ(Image->Left(), 88);
    EXPECT_EQ(Image->Top(), 202);
}

TEST_F(BoardImageTest, DestinationRectangleFollowsStretchAndCenter)
{
    // AutoSize goes off first so that the control may be larger than its picture; with equal sizes
    // the three drawing modes would give the same rectangle.
    Image->SetAutoSize(false);
    Image->SetBounds(0, 0, 700, 400);
    EXPECT_EQ(ControlsTestSeam::DestRect(*Image), Bounds(0, 0, 600, 300));
    Image->SetCenter(true);
    // The spare room is 700 - 600 = 100 across and 400 - 300 = 100 down, and half of each goes
    // before the picture.
    EXPECT_EQ(ControlsTestSeam::DestRect(*Image), Bounds(50, 50, 600, 300));
    Image->SetStretch(true);
    EXPECT_EQ(ControlsTestSeam::DestRect(*Image), Bounds(0, 0, 700, 400)) << "stretch wins over center";
}

TEST_F(BoardImageTest, CentredPictureLeavesTheButtonFaceAroundIt)
{
    // With centring on the form off, the image stays at 0, 0, so pixel coordinates in the grabbed
    // window are also coordinates within the image.
    Image->SetCenterOnForm(false);
    Image->SetAutoSize(false);
    Image->SetBounds(0, 0, 700, 400);
    Image->SetCenter(true);
    EXPECT_FALSE(ControlsTestSeam::Opaque(*Image)) << "the picture is smaller than the board image";
    const QImage shot = Paint();
    EXPECT_EQ(FromQColor(shot.pixelColor(60, 60)), RGB(0, 255, 0));
    EXPECT_EQ(FromQColor(shot.pixelColor(20, 20)), ColorToRGB(clBtnFace));
    // The pair 49, 49 and 50, 50 straddles the picture's corner, so a shift of a single pixel
    // either way fails one of the two checks.
    EXPECT_EQ(FromQColor(shot.pixelColor(49, 49)), ColorToRGB(clBtnFace));
    EXPECT_EQ(FromQColor(shot.pixelColor(50, 50)), RGB(0, 255, 0));
}

// A board with rings, fitting its window or drawn smaller; the picture has a gradient so that a
// reduction shows.
class BoardImageFit : public BoardImageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since it creates the form and image used below.
        BoardImageTest::SetUp();
        auto gradient = std::make_unique<TBitmap>(600, 300);
        // Red grows from 0 to 255 from left to right and green from top to bottom, with blue
        // constant, so a pixel's colour tells where in the picture it came from. At x = 300, red
        // is 300 * 255 / 599 = 127.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 600; ++x)
                gradient->ScanLine(y)[x] = 0xFF000000u | (x * 255 / 599) << 16 | (y * 255 / 299) << 8 | 0x40;
        Image->Picture().SetGraphic(std::move(gradient));
        Image->SetFitToWindow(true);
        // One ring lies inside the board, two touch its left edge and the last ends exactly at the
        // corner (567 + 33 = 600, 267 + 33 = 300), where rounding while reducing could push it
        // out.
        for (const TRect& r : {Bounds(256, 126, 25, 33), Bounds(0, 74, 24, 33), Bounds(0, 179, 33, 33), Bounds(567, 267, 33, 33)}) {
            // The form is the owner but the board is the parent, so ring positions are relative to
            // the board and move with it.
            auto* ring = new TBoardHighlight(Form);
            ring->SetParent(Image);
            ring->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            Rings.emplace_back(ring, r);
        }
    }
    // Grabs the board alone, so the result has the board's current size and its origin at the
    // board's corner. One fixed format lets pixels of two grabs be compared directly.
    QImage Board() { return TestSeam::Widget(Image)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The pixels in which two pictures differ, and the first of them; a size change counts all.
    static std::string Differences(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return "sizes differ";
        int count = 0;
        QPoint first;
        // The counter is raised only when pixels differ, because the comparison comes first in the
        // condition. The point kept is therefore the first difference in reading order, row by
        // row.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                    first = QPoint(x, y);
        return count == 0 ? "" : std::to_string(count) + " pixels, first at " + std::to_string(first.x()) + ","
                                     + std::to_string(first.y());
    }

    // Each ring with its full-size rectangle, the reference for every reduced or restored
    // position. The pointers do not own the rings.
    std::vector<std::pair<TBoardHighlight*, TRect>> Rings;
};

TEST_F(BoardImageFit, AWindowThatHoldsThePictureShowsItAsDesignedPixelForPixel)
{
    Paint();
    const QImage fitting = Board();
    // The window has room for a larger board, yet the factor stays at 1: fitting reduces and does
    // not enlarge.
    EXPECT_EQ(Image->Fit(), 1.0);
    EXPECT_EQ(fitting.size(), QSize(600, 300));
    Image->SetFitToWindow(false);
    Paint();
    EXPECT_EQ(Differences(Board(), fitting), "") << "fitting changes nothing while the picture fits";
    // After a spell in a small window, the board comes back exactly as it was.
    Image->SetFitToWindow(true);
    Form->SetBounds(0, 0, 400, 250);
    Paint();
    // Proves that the small window really reduced the board, without which the return to full size
    // would test nothing.
    ASSERT_LT(Image->Fit(), 1.0);
    Form->SetBounds(0, 0, 1000, 700);
    Paint();
    EXPECT_EQ(Image->Fit(), 1.0);
    // Exact equality is wanted here and for the rings, with no tolerance: rounding done in the
    // small window must leave no trace once there is room again.
    EXPECT_EQ(Image->BoundsRect(), Bounds(200, 200, 600, 300));
    for (const auto& [ring, designed] : Rings)
        EXPECT_EQ(ring->BoundsRect(), designed);
    EXPECT_EQ(Differences(Board(), fitting), "");
}

struct FitCase {
    int Width;
    int Height;
};

class BoardImageFitting : public BoardImageFit, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BoardImageFitting, ASmallerWindowShowsTheWholeBoardReducedWithRingsAndHitAreasReducedAlike)
{
    // Where a part of the board shows in every window: a board out of sight is never painted.
    Image->SetBounds(0, 0, 600, 300);
    Form->SetBounds(0, 0, GetParam().Width, GetParam().Height);
    Paint();
    // The tighter direction decides: 512 by 374 gives min(0.853, 1.247) = 0.853. The formula has
    // no cap at 1, so each case needs a window smaller than the picture in at least one direction.
    const double fit = std::min(GetParam().Width / 600.0, GetParam().Height / 300.0);
    EXPECT_DOUBLE_EQ(Image->Fit(), fit);
    const TRect client = Form->ClientRect();
    const TRect board = Image->BoundsRect();
    EXPECT_TRUE(board.Left >= 0 && board.Top >= 0 && board.Right <= client.Right && board.Bottom <= client.Bottom)
        << "the board lies inside the client area";
    // Whole-pixel bounds cannot match the factor exactly, so sizes and positions may be off by one
    // pixel.
    EXPECT_NEAR(board.Width(), 600 * fit, 1);
    EXPECT_NEAR(board.Height(), 300 * fit, 1);
    const QImage shot = Board();
    for (const auto& [ring, designed] : Rings) {
        const TRect r = ring->BoundsRect();
        EXPECT_NEAR(r.Left, designed.Left * fit, 1);
        EXPECT_NEAR(r.Top, designed.Top * fit, 1);
        EXPECT_NEAR(r.Width(), designed.Width() * fit, 1);
        EXPECT_NEAR(r.Height(), designed.Height() * fit, 1);
        // The centre is taken from the reduced bounds, in board coordinates, so a hit area left at
        // its full-size place would miss it.
        const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        EXPECT_EQ(Image->GraphicControlAt(centre), ring) << "the ring's hit area follows it";
        // The ring's look was taken from the reduced picture: its corner matches the board's
        // pixel just above or below the ring, a gradient step away.
        ASSERT_EQ(ControlsTestSeam::Look(*ring, hlResting).Width(), r.Width());
        const QColor look = QColor::fromRgb(ControlsTestSeam::Look(*ring, hlResting).ScanLine(0)[0]);
        const QColor beside = shot.pixelColor(r.Left, r.Top > 0 ? r.Top - 1 : r.Bottom);
        EXPECT_NEAR(look.red(), beside.red(), 4) << "ring at " << r.Left << "," << r.Top;
        // Below the ring, the compared pixel is a whole ring height away from the corner and green
        // changes with every few rows, hence the wider allowance. Red depends on the column alone
        // and needs none.
        EXPECT_NEAR(look.green(), beside.green(), r.Top > 0 ? 4 : 4 + r.Height()) << "ring at " << r.Left << "," << r.Top;
    }
    // The picture is reduced, not cut: its far corner's colour is at the board's far corner.
    const QColor corner = shot.pixelColor(board.Width() - 1, board.Height() - 1);
    EXPECT_GT(corner.red(), 230);
    EXPECT_GT(corner.green(), 230);
}

// In order: limited by width, one pixel too narrow, limited by height, and exactly half size in
// both directions.
INSTANTIATE_TEST_SUITE_P(Windows, BoardImageFitting,
                         ::testing::Values(FitCase{512, 374}, FitCase{599, 700}, FitCase{1000, 200}, FitCase{300, 150}));

TEST_F(BoardImageFit, AReducedBoardFitsBetweenTheControlsAlignedAboveAndBelowIt)
{
    auto* heading = new TPanel(Form);
    heading->SetParent(Form);
    heading->SetAlign(alTop);
    heading->SetHeight(60);
    auto* footer = new TPanel(Form);
    footer->SetParent(Form);
    footer->SetAlign(alBottom);
    footer->SetHeight(20);
    Form->SetBounds(0, 0, 700, 300);
    Paint();
    const TRect client = Form->ClientRect();
    // The aligned panels take 60 + 20 = 80 pixels of height. With a client height of 300 that
    // leaves 220 / 300 = 0.733, and the board becomes about 440 wide, so height and not the 700
    // width is the limit.
    const double fit = (client.Height() - 80) / 300.0;
    // One pixel of the 300 is about 0.0033, so the tolerance allows for a single pixel of
    // rounding.
    EXPECT_NEAR(Image->Fit(), fit, 0.005);
    const TRect board = Image->BoundsRect();
    EXPECT_GE(board.Top, 60) << "the board leaves the heading whole";
    EXPECT_LE(board.Bottom, client.Bottom - 20) << "and the footer";
    EXPECT_NEAR(board.Left, (client.Width() - board.Width()) / 2, 1) << "centred across the window";
}

TEST_F(BoardImageTest, AutoSizeTakesANewPicturesSizeAtTheSamePosition)
{
    Image->Picture().SetGraphic(SolidBitmap(320, 200, 0xFF0000FFu));
    // Nothing has been painted or shown yet, so centring has not moved the board and its set
    // position can be checked.
    EXPECT_EQ(Image->BoundsRect(), Bounds(88, 202, 320, 200));
    Image->SetAutoSize(false);
    Image->Picture().SetGraphic(SolidBitmap(100, 50, 0xFF0000FFu));
    EXPECT_EQ(Image->BoundsRect(), Bounds(88, 202, 320, 200));
}

TEST_F(BoardImageTest, WithoutAPictureTheImageIsNotOpaque)
{
    Image->Picture().SetGraphic(nullptr);
    EXPECT_FALSE(ControlsTestSeam::Opaque(*Image));
}

TEST_F(BoardImageTest, ForgetsAMenuOrFirstHighlightThatIsDestroyed)
{
    auto* menu = new TMainMenu(Form);
    auto* first = new TBoardHighlight(Form);
    first->SetParent(Image);
    Image->SetMenu(menu);
    Image->SetFirst(first);
    EXPECT_EQ(Image->Menu(), menu);
    EXPECT_EQ(Image->First(), first);
    // Both objects die while the image still refers to them, so the image has to drop its pointers
    // by itself; the request below would otherwise reach a destroyed highlight.
    delete menu;
    delete first;
    EXPECT_EQ(Image->Menu(), nullptr);
    EXPECT_EQ(Image->First(), nullptr);
    EXPECT_EQ(Image->Perform(WM_FIRSTHIGHLIGHT, 0, 0), 0) << "the request then does nothing";
}

TEST_F(BoardImageTest, TheFirstHighlightRequestWithoutAFirstHighlightChangesNothing)
{
    // Painting first gets the centring over with, so any change of bounds afterwards would come
    // from the request.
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
    // A name that climbs out to another file and a name that matches nothing must fail in the same
    // way, with an exception.
    EXPECT_THROW(Image->Picture().LoadFromResource("../MainForm.dfm"), EInvalidGraphic);
    EXPECT_THROW(Image->Picture().LoadFromResource("missing.jpg"), EInvalidGraphic);
}

TEST_F(BoardImageTest, ATruncatedPhotographIsReportedAndTheOldPictureStays)
{
    const std::vector<unsigned char> data = SourceResource("board.jpg");
    // With no data, half of it would also be nothing, and the test would check empty input instead
    // of a truncated photograph.
    ASSERT_FALSE(data.empty());
    EXPECT_THROW(Image->Picture().LoadJpegData({data.data(), data.size() / 2}), EInvalidGraphic);
    EXPECT_EQ(Image->Picture().Width(), 600);
}

// A host window whose handlers a definition's event properties can name; it records which ran.
class THostForm : public TForm {
    LAYER_CLASS(THostForm, TForm)
public:
    explicit THostForm(TComponent* owner) : TForm(owner)
    {
        // The lambdas copy the pointer to a string literal, which outlives the loop, and keep
        // this, so a host must stay at one address while its handlers can be called.
        for (const char* name : {"BoardClick", "BoardDblClick"})
            Methods.Publish(name, TNotifyEvent([this, name](TObject*) { Calls.push_back(name); }));
        for (const char* name : {"BoardMouseDown", "BoardMouseUp"})
            Methods.Publish(name, TMouseEvent([this, name](TObject*, TMouseButton, TShiftState, int, int) {
                                Calls.push_back(name);
                            }));
        Methods.Publish("BoardMouseMove",
                        TMouseMoveEvent([this](TObject*, TShiftState, int, int) { Calls.push_back("BoardMouseMove"); }));
    }
    // The reader looks up handler names from the definition here, so a name must be published in
    // the constructor before a definition can use it.
    const TMethodTable* PublishedMethods() const override { return &Methods; }

    TMethodTable Methods;
    std::vector<std::string> Calls;
};

TEST(BoardImageDefinition, SetsEveryPublishedPropertyAndBindsTheEvents)
{
    THostForm host(nullptr);
    TClassRegistry registry;
    RegisterFrameworkClasses(registry);
    // The outermost object is the existing host handed to the reader, so its class needs only to
    // be known by name, not created.
    registry.RegisterAbstract<THostForm>();
    TBoardImage::RegisterClass(registry);
    TReader(registry, host)
        .Load("object Host: THostForm\n"
              "  object MainMenu: TMainMenu\n"
              "  end\n"
              "  object Board: TBoardImage\n"
              "    Left = 88\n"
              "    Top = 202\n"
              "    Width = 600\n"
              "    Height = 300\n"
              "    Align = alNone\n"
              "    Anchors = [akLeft, akBottom]\n"
              "    AutoSize = False\n"
              "    Center = True\n"
              "    CenterOnForm = False\n"
              "    Constraints.MaxWidth = 900\n"
              "    Enabled = False\n"
              "    Menu = MainMenu\n"
              "    ParentShowHint = False\n"
              "    Scale = False\n"
              "    ShowHint = True\n"
              "    Stretch = True\n"
              "    Transparent = True\n"
              "    Visible = False\n"
              "    OnClick = BoardClick\n"
              "    OnDblClick = BoardDblClick\n"
              "    OnMouseDown = BoardMouseDown\n"
              "    OnMouseMove = BoardMouseMove\n"
              "    OnMouseUp = BoardMouseUp\n"
              "    Picture = 'board.jpg'\n"
              "  end\n"
              "end\n");
    auto* board = LayerCast<TBoardImage>(host.FindComponent("Board"));
    ASSERT_NE(board, nullptr);
    // The bounds stay as written because CenterOnForm and AutoSize are off in the definition.
    EXPECT_EQ(board->BoundsRect(), Bounds(88, 202, 600, 300));
    EXPECT_EQ(board->Anchors(), static_cast<TAnchors>(akLeft | akBottom));
    EXPECT_FALSE(board->AutoSize());
    EXPECT_TRUE(board->Center());
    EXPECT_FALSE(board->CenterOnForm());
    EXPECT_EQ(board->Constraints().MaxWidth, 900);
    EXPECT_FALSE(board->Enabled());
    EXPECT_EQ(board->Menu(), host.FindComponent("MainMenu"));
    EXPECT_FALSE(board->ParentShowHint());
    EXPECT_FALSE(board->Scale());
    EXPECT_TRUE(board->ShowHint());
    EXPECT_TRUE(board->Stretch());
    EXPECT_TRUE(board->Transparent());
    EXPECT_FALSE(board->Visible());
    EXPECT_EQ(board->Picture().Width(), 600);
    // Each event must be bound before it is called below, so an unbound one ends the test here.
    ASSERT_TRUE(board->OnClick && board->OnDblClick && board->OnMouseDown && board->OnMouseMove && board->OnMouseUp);
    board->OnClick(board);
    board->OnDblClick(board);
    board->OnMouseDown(board, mbLeft, 0, 1, 2);
    board->OnMouseMove(board, 0, 1, 2);
    board->OnMouseUp(board, mbLeft, 0, 1, 2);
    // Comparing the whole list catches an event bound to another event's handler, as well as one
    // that runs twice or not at all.
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"BoardClick", "BoardDblClick", "BoardMouseDown", "BoardMouseMove",
                                                    "BoardMouseUp"}));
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
