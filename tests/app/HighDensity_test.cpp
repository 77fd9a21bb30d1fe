// Runs at a device pixel ratio of 2 (QT_SCALE_FACTOR=2, see tests/CMakeLists.txt).
#include "app/MainForm.h"
#include "support/ControlsTestSeam.h"
#include "controls/SetupCtrls.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "support/TestSeam.h"
#include "framework/widgets/Label.h"
#include "support/SourceResources.h"
#include "support/TestMain.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Device pixels per logical pixel in each direction, so logical column x covers device columns 2x
// and 2x + 1. It has to agree with the scale factor the process runs at, which the band test and
// the photograph test assert before they compare pixels.
constexpr int Ratio = 2;

// Drops the top byte before a comparison, so that two pixels of the same colour are equal whatever
// that byte holds: 0xFF102030 and 0x00102030 both become 0x102030.
std::uint32_t Rgb(std::uint32_t pixel)
{
    return pixel & 0xFFFFFFu;
}

// One copy between two pixel densities. A scale of 2 on either side means that bitmap holds two
// device pixels per logical pixel; the expected row is given in the target's device pixels, so its
// length is 4 times ToScale.
struct TBitBltCase {
    double FromScale;
    double ToScale;
    // Device pixels of the 4 x 1 target row after copying the logical pixels "AB" to (1, 0);
    // a smaller target takes the source pixel at the centre of each of its pixels.
    std::vector<std::uint32_t> Row;
};

TEST(HighDensityCanvas, BlockCopiesKeepDevicePixelsAndDoubleOnlyWhatHasNoMore)
{
    constexpr std::uint32_t A = 0x102030, B = 0x405060, Z = 0x000000;
    // The copy starts at logical column 1, which is device column 2 on a dense target. From 2 to 2
    // all four source columns arrive unchanged; from 1 to 2 each is written twice. From 2 to 1, a
    // target pixel spans two source columns and the one at its centre is the second, hence
    // 0xA0A0A0 and 0xB0B0B0 rather than A and B. Z is what the copy must not touch.
    const TBitBltCase cases[] = {
        {2, 2, {Z, Z, A, 0xA0A0A0, B, 0xB0B0B0, Z, Z}},
        {1, 2, {Z, Z, A, A, B, B, Z, Z}},
        {2, 1, {Z, 0xA0A0A0, 0xB0B0B0, Z}},
    };
    for (const TBitBltCase& c : cases) {
        TBitmap from;
        from.SetSize(2, 1, c.FromScale);
        // Each logical pixel's second device column, where there is one, carries its own shade.
        const std::uint32_t shades[] = {A, 0xA0A0A0, B, 0xB0B0B0};
        // Every device row gets the same colours, so at scale 2 both rows of the single logical
        // row can be checked against one expected row.
        for (int column = 0; column < from.PixelWidth(); ++column)
            for (int row = 0; row < from.PixelHeight(); ++row)
                from.ScanLine(row)[column] = c.FromScale == 2 ? shades[column] : (column == 0 ? A : B);
        TBitmap to;
        to.SetSize(4, 1, c.ToScale);
        // Position and size are logical for both canvases: two pixels wide, from (0, 0) to (1, 0).
        // The scales are not passed, so the copy has to take them from the canvases.
        BitBlt(to.Canvas(), 1, 0, 2, 1, from.Canvas(), 0, 0);
        // Must be fatal: the loop below indexes Row by device column and would read past its end
        // if the bitmap were wider than expected.
        ASSERT_EQ(to.PixelWidth(), static_cast<int>(c.Row.size()));
        for (int row = 0; row < to.PixelHeight(); ++row)
            for (int column = 0; column < to.PixelWidth(); ++column)
                EXPECT_EQ(Rgb(to.ScanLine(row)[column]), c.Row[column])
                    << "scale " << c.FromScale << " to " << c.ToScale << ", device pixel " << column << "," << row;
    }
}

TEST(HighDensityCanvas, APixelCoversAllItsDevicePixels)
{
    TBitmap bitmap;
    // 3 x 2 logical pixels become 6 x 4 device pixels, which is where the loop bounds below come
    // from.
    bitmap.SetSize(3, 2, Ratio);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.PixelWidth(), 6);
    EXPECT_EQ(bitmap.Canvas().ClipRect().Right, 3) << "the canvas works in logical pixels";
    bitmap.Canvas().SetPixel(1, 1, clRed);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clRed);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column) {
            // Logical (1, 1) covers device columns 2 and 3 and device rows 2 and 3. The rows need
            // no upper bound because the loop ends at 4.
            const bool inside = row >= 2 && column >= 2 && column < 4;
            // The scan line is compared with the raw value 0xFF0000, red in the highest of the
            // three colour bytes, and not with clRed, which is a colour for the canvas.
            EXPECT_EQ(Rgb(bitmap.ScanLine(row)[column]), inside ? 0xFF0000u : 0u) << column << "," << row;
        }
}

TEST(HighDensityBank, LeversAreTheOrdinaryBankDoubledAndTheLabelIsDrawnAtDeviceResolution)
{
    // One bank paints both bitmaps, so the two pictures can differ only through the density of the
    // canvas they were drawn on.
    TDipSwitch bank(nullptr);
    bank.SetNumSwitches(3);
    bank.SetBinaryValueStr("101");
    TBitmap ordinary;
    ordinary.SetSize(bank.Width(), bank.Height());
    bank.PaintOn(ordinary.Canvas());
    TBitmap dense;
    dense.SetSize(bank.Width(), bank.Height(), Ratio);
    bank.PaintOn(dense.Canvas());

    // Measures the label on a canvas of ordinary density and scales the result up. The font name
    // and size here have to be those the bank draws its label with, otherwise the rectangle set
    // aside for the label would not fit the glyphs.
    TBitmap measure;
    measure.Canvas().Font.SetName("MS Sans Serif");
    measure.Canvas().Font.SetSize(8);
    const int labelWidth = measure.Canvas().TextWidth("ON") * Ratio;
    const int labelHeight = measure.Canvas().TextHeight("ON") * Ratio;
    int outsideLabel = 0, insideLabel = 0;
    for (int y = 0; y < dense.PixelHeight(); ++y)
        for (int x = 0; x < dense.PixelWidth(); ++x) {
            // Integer division leads each device pixel back to its logical one: device columns 6
            // and 7 both compare with ordinary column 3. Pixels that are plain doublings are
            // skipped, and only the others are counted.
            if (Rgb(dense.ScanLine(y)[x]) == Rgb(ordinary.ScanLine(y / Ratio)[x / Ratio]))
                continue;
            // The label is taken to start in the top left corner, so two upper bounds are enough
            // to tell whether a differing pixel belongs to it.
            if (x < labelWidth && y < labelHeight)
                ++insideLabel;
            else
                ++outsideLabel;
        }
    EXPECT_EQ(outsideLabel, 0) << "body, slots and levers are the ordinary bank at twice the size";
    EXPECT_GT(insideLabel, 0) << "the label's glyphs have finer detail than doubled pixels";
}

// The photograph file's first bytes, up to limit.
std::vector<unsigned char> Resource(const char* name, std::size_t limit = SIZE_MAX)
{
    std::vector<unsigned char> data = SourceResource(name);
    // Without the minimum, a limit beyond the end of the data would make resize append zero bytes;
    // with it the default limit returns the whole resource.
    data.resize(std::min(limit, data.size()));
    return data;
}

TEST(HighDensityPicture, ABrokenRenderingIsRefusedWhenLoadedAndThePictureDrawnInstead)
{
    // Two ways for a rendering to be unusable: data that ends too early, and a complete picture of
    // the wrong size. For the second the ordinary photograph is offered as its own dense version,
    // 600 x 300 where a ratio of 2 needs 1200 x 600.
    const struct {
        const char* What;
        std::vector<unsigned char> Dense;
    } cases[] = {{"a cut-off JPEG", Resource("board@2x.jpg", 4000)}, {"a rendering of the wrong size", Resource("board.jpg")}};
    for (const auto& c : cases) {
        // A fresh picture for each case, so that nothing left from one refused rendering can
        // influence the next.
        TJPEGImage jpeg;
        jpeg.LoadFromData(Resource("board.jpg"));
        EXPECT_THROW(jpeg.LoadHighDensityData(c.Dense, Ratio), EInvalidGraphic) << c.What;
        // After the exception no part of the refused rendering may remain, since drawing on a
        // dense canvas must then fall back to the ordinary picture.
        EXPECT_TRUE(jpeg.HighDensityImage().isNull()) << c.What;
        TBitmap ordinary;
        // Drawn at its own size on a canvas of scale 1, the picture serves as the reference that
        // the dense drawing is compared with.
        ordinary.SetSize(600, 300);
        EXPECT_NO_THROW(jpeg.Draw(ordinary.Canvas(), {0, 0, 600, 300})) << c.What;
        TBitmap dense;
        dense.SetSize(600, 300, Ratio);
        EXPECT_NO_THROW(jpeg.Draw(dense.Canvas(), {0, 0, 600, 300})) << c.What << ": nothing is decoded while painting";
        int different = 0;
        // Adds one for each device pixel that is not a copy of its logical pixel, so a single
        // number shows how far a drawing is off.
        for (int y = 0; y < dense.PixelHeight(); ++y)
            for (int x = 0; x < dense.PixelWidth(); ++x)
                different += Rgb(dense.ScanLine(y)[x]) != Rgb(ordinary.ScanLine(y / Ratio)[x / Ratio]);
        EXPECT_EQ(different, 0) << c.What << ": the picture, each pixel doubled";
    }
}

// A board image far larger than the part of a window painted off-screen at once, showing the
// photograph stretched, with rings (which read the pixels beneath them), banks and labels lying
// across the edges of those parts.
class TBandBoard {
public:
    TBandBoard()
    {
        // Form is the owner passed to every control created here, so the destructor only has to
        // delete Form.
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 1300, 800);
        Board = new TBoardImage(Form);
        // Automatic sizing and centring are switched off so that the bounds set below hold
        // exactly. The tests use these bounds to turn logical rectangles into device pixels.
        Board->SetAutoSize(false);
        Board->SetStretch(true);
        Board->SetCenterOnForm(false);
        Board->Picture().LoadFromResource("board.jpg");
        Board->SetBounds(0, 0, 1250, 760);
        Board->SetParent(Form);
        const int rows = 4;
        for (int i = 0; i < rows; ++i) {
            // Bands of 1250 pixels' width at scale 2 are 6 rows high: every ring and bank crosses an edge.
            const int top = 190 + i * 150;
            // Ring, bank and label share a row whose top is 190, 340, 490 or 640. The lowest bank
            // ends at 640 + 64 = 704 and the rightmost label at 950 + 60 = 1010, so all of them
            // lie inside the 1250 x 760 board.
            auto* ring = new TBoardHighlight(Form);
            ring->SetBounds(100 + i * 230, top, 33, 45);
            ring->SetParent(Board);
            auto* bank = new TDipSwitch(Form);
            bank->SetBounds(200 + i * 230, top, 48, 64);
            bank->SetOrientation(i % 2 ? otLeft : otRight);
            bank->SetNumSwitches(4);
            bank->SetBinaryValueStr(i % 2 ? "1010" : "0110");
            bank->SetParent(Board);
            auto* label = new TLabel(Form);
            label->SetBounds(260 + i * 230, top + 5, 60, 30);
            label->SetCaption("SLT" + std::to_string(i));
            label->SetParent(Board);
        }
        Form->Show();
        Application->ProcessMessages();
    }
    ~TBandBoard() { delete Form; }
    // Copying is ruled out because the destructor deletes Form; two objects holding the same
    // pointer would delete it twice.
    TBandBoard(const TBandBoard&) = delete;
    TBandBoard& operator=(const TBandBoard&) = delete;

    TForm* Form = nullptr;
    TBoardImage* Board = nullptr;
};

// The device pixels of the rectangle (in logical pixels) in which a differs from b, and the first.
std::string Differences(const QImage& a, const TBitmap& b, const QRect& logical)
{
    int count = 0;
    QPoint first;
    // QRect's bottom and right are the last row and column inside the rectangle, so one is added
    // before scaling. For a rectangle at x = 333 of width 1, right is 333 too and device columns
    // 666 and 667 are visited. The counter rises only for differing pixels, because it stands
    // behind the comparison, and the first of them is remembered.
    for (int y = logical.top() * Ratio; y < (logical.bottom() + 1) * Ratio; ++y)
        for (int x = logical.left() * Ratio; x < (logical.right() + 1) * Ratio; ++x)
            if (Rgb(a.pixel(x, y)) != Rgb(b.ScanLine(y)[x]) && count++ == 0)
                first = QPoint(x, y);
    return count == 0 ? "" : std::to_string(count) + " device pixels, first at " + std::to_string(first.x()) + ","
                                 + std::to_string(first.y());
}

TEST(HighDensityBands, PaintingInBandsGivesThePixelsOfPaintingTheWholeWindowAtOnce)
{
    // Each board is painted the first time by one way, so the rings capture what that way shows.
    TBandBoard inBands;
    QWidget* widget = TestSeam::Widget(inBands.Board);
    ASSERT_EQ(widget->devicePixelRatioF(), Ratio) << "QT_SCALE_FACTOR=2 is in force";
    const QImage banded = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TBandBoard atOnce;
    TBitmap whole;
    atOnce.Board->PaintTo(whole, Ratio);
    // Fatal, because Differences reads both pictures at the same coordinates and does not check
    // their sizes.
    ASSERT_EQ(banded.size(), QSize(whole.PixelWidth(), whole.PixelHeight()));
    const QRect all(0, 0, inBands.Board->Width(), inBands.Board->Height());
    EXPECT_EQ(Differences(banded, whole, all), "");
    // Repainting a part whose edges cut through rings, banks and labels: its first band grows
    // upwards and sideways to hold them, and only the part itself is copied.
    for (const QRect& part : {QRect(0, 200, 1250, 300), QRect(150, 230, 700, 420), QRect(333, 201, 1, 517)}) {
        // The image has the full device size but is painted in logical coordinates through its
        // pixel ratio. It starts out magenta so that any place the rendering misses inside the
        // part shows up as a difference.
        QImage shown(banded.size(), QImage::Format_RGB32);
        shown.setDevicePixelRatio(Ratio);
        shown.fill(Qt::magenta);
        // The part lands at the target offset: at its own place here.
        widget->render(&shown, part.topLeft(), QRegion(part));
        EXPECT_EQ(Differences(shown, whole, part), "")
            << "part " << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    }
}

// The real main window on a screen of twice the density, painted once.
class HighDensityMainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer is put off every window before the form exists, so no ring is under it and
        // the shot shows the resting looks.
        TestSeam::PretendCursorPos(TPoint{-1000, -1000});
        Form = new TMainForm(Application);
        TestSeam::SetMainForm(Form);
        // A window that holds the photograph at its designed size (the offscreen screen is only
        // 400 x 300 pixels at this density; a smaller window draws the board smaller to fit), on a
        // work area pretended large enough to hold it.
        TestSeam::PretendWorkArea(Bounds(0, 0, 1000, 1000));
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 812, 740);
        Form->Show();
        Application->ProcessMessages();
        Shot = TestSeam::Widget(Form->BoardImage)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The cast is unchecked: the board's picture has to be a TJPEGImage, since only that type
        // is asked for a dense rendering here.
        const auto* jpeg = static_cast<const TJPEGImage*>(Form->BoardImage->Picture().Graphic());
        Dense = jpeg->HighDensityImage().convertToFormat(QImage::Format_RGB32);
        // The ordinary photograph smoothly scaled to the dense size. It is what the screen would
        // show without a dense rendering, and the photograph test uses its detail as the baseline.
        Enlarged = jpeg->Image().scaled(Dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    }
    void TearDown() override
    {
        // The idle handler goes first so that it cannot run once the form is deleted. The
        // pretended pointer and work area are then withdrawn, because they would otherwise stay in
        // force for the next test.
        Application->OnIdle = nullptr;
        delete Form;
        TestSeam::SetMainForm(nullptr);
        TestSeam::PretendCursorPos(std::nullopt);
        TestSeam::PretendWorkArea(std::nullopt);
    }

    std::vector<TBoardHighlight*> Highlights() const
    {
        return {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight};
    }

    bool UnderAHighlight(int x, int y) const
    {
        for (const TBoardHighlight* highlight : Highlights()) {
            const TRect r = highlight->BoundsRect();
            // Takes device coordinates relative to the board. Right and bottom are exclusive: a
            // ring at 100 that is 33 wide covers device columns 200 to 265.
            if (x >= r.Left * Ratio && x < r.Right * Ratio && y >= r.Top * Ratio && y < r.Bottom * Ratio)
                return true;
        }
        return false;
    }

    // Mean strength of the second differences of the green channel: fine detail.
    double Detail(const QImage& image) const
    {
        double sum = 0;
        int count = 0;
        // Leaves out the outermost pixels, which lack a neighbour on one side. A flat area or an
        // even slope adds 0, while a lone pixel 10 brighter than its neighbours adds 40 at its own
        // place, so blurring lowers the mean.
        for (int y = 1; y + 1 < image.height(); ++y)
            for (int x = 1; x + 1 < image.width(); ++x) {
                if (UnderAHighlight(x, y))
                    continue;
                auto green = [&](int px, int py) { return qGreen(image.pixel(px, py)); };
                sum += std::abs(4 * green(x, y) - green(x - 1, y) - green(x + 1, y) - green(x, y - 1) - green(x, y + 1));
                ++count;
            }
        return sum / count;
    }

    TMainForm* Form = nullptr;
    QImage Shot;
    QImage Dense;
    QImage Enlarged;
};

TEST_F(HighDensityMainForm, ThePhotographComesFromTheDoubleDensityRendering)
{
    ASSERT_EQ(TestSeam::Widget(Form->BoardImage)->devicePixelRatioF(), Ratio) << "QT_SCALE_FACTOR=2 is in force";
    ASSERT_EQ(Form->BoardImage->Width(), 600) << "logical sizes stay as designed";
    ASSERT_EQ(Shot.size(), QSize(1200, 600));
    ASSERT_EQ(Dense.size(), QSize(1200, 600));
    int different = 0;
    // Whole pixels can be compared without masking because both images were converted to
    // Format_RGB32.
    for (int y = 0; y < Shot.height(); ++y)
        for (int x = 0; x < Shot.width(); ++x)
            if (!UnderAHighlight(x, y) && Shot.pixel(x, y) != Dense.pixel(x, y))
                ++different;
    EXPECT_EQ(different, 0) << "outside the rings the screen shows the rendering pixel for pixel";
    const double shown = Detail(Shot);
    const double enlarged = Detail(Enlarged);
    RecordProperty("detail_on_screen", std::to_string(shown));
    RecordProperty("detail_enlarged", std::to_string(enlarged));
    EXPECT_GT(shown, 1.5 * enlarged) << "detail on screen " << shown << ", in an enlarged 600 x 300 picture " << enlarged;
}

TEST_F(HighDensityMainForm, RingsAreBlendedAtDeviceResolutionFromThePictureBeneath)
{
    for (const TBoardHighlight* highlight : Highlights()) {
        const TKindLook& kind = ControlsTestSeam::Kind(*highlight);
        // Indexed by the look in the loop below, so the order has to match the values of
        // hlResting, hlLit and hlGlow.
        const float opacities[] = {kind.Resting, kind.Lit, kind.Glow};
        for (THighlightLook look : {hlResting, hlLit, hlGlow}) {
            const TBitmap& built = ControlsTestSeam::Look(*highlight, look);
            ASSERT_EQ(built.PixelWidth(), highlight->Width() * Ratio) << highlight->Name();
            ASSERT_EQ(built.PixelHeight(), highlight->Height() * Ratio) << highlight->Name();
            TBitmap expected;
            expected.SetSize(highlight->Width(), highlight->Height(), Ratio);
            // Cuts the backdrop out of the dense rendering at the ring's device position.
            // BlendRing then lays the ring over it, so a ring blended from doubled ordinary pixels
            // would differ from this one.
            for (int y = 0; y < expected.PixelHeight(); ++y)
                for (int x = 0; x < expected.PixelWidth(); ++x)
                    expected.ScanLine(y)[x] = Dense.pixel(highlight->Left() * Ratio + x, highlight->Top() * Ratio + y);
            BlendRing(expected, highlight->KindColor(), opacities[look], look == hlGlow);
            int different = 0;
            for (int y = 0; y < expected.PixelHeight(); ++y)
                for (int x = 0; x < expected.PixelWidth(); ++x)
                    different += Rgb(built.ScanLine(y)[x]) != Rgb(expected.ScanLine(y)[x]);
            EXPECT_EQ(different, 0) << highlight->Name() << " look " << look;
        }
        // On screen the resting look, device pixel for device pixel.
        const TBitmap& resting = ControlsTestSeam::Look(*highlight, hlResting);
        // The looks above were read from the ring itself; this second comparison shows that the
        // resting one really reaches the screen, at the right device position.
        int different = 0;
        for (int y = 0; y < resting.PixelHeight(); ++y)
            for (int x = 0; x < resting.PixelWidth(); ++x)
                different += Rgb(resting.ScanLine(y)[x])
                             != Rgb(Shot.pixel(highlight->Left() * Ratio + x, highlight->Top() * Ratio + y));
        EXPECT_EQ(different, 0) << highlight->Name();
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
