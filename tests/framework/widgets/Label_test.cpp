/*
 * Checks TLabel's size, position, accessible name and painting. Size tests compare the label's
 * bounds with font metrics taken from its own font, so they hold for whatever font is present.
 * Painting tests grab the panel and look for dark pixels where text must or must not be. An
 * auto-sizing label refits itself as soon as a property changes, so the order of the setter calls
 * is part of what many tests check.
 */
#include "framework/kernel/Panel.h"
#include "framework/widgets/Label.h"
#include "framework/kernel/WinControl.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

#include <ostream>

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>

namespace {

// A panel holding one label, rendered off screen.
class LabelTest : public ::testing::Test {
protected:
    LabelTest()
    {
        // Keeps bevel edges out of the images that are searched for text.
        Panel->SetBevelOuter(bvNone);
        Panel->SetBounds(0, 0, 400, 120);
        Label->SetParent(Panel.get());
        Label->Font().SetColor(clBlack);
    }

    // The image is in panel coordinates, so an area given relative to the label has to be shifted
    // by the label's position.
    QImage Render() const { return TestSeam::Widget(Panel.get())->grab().toImage(); }

    // Built anew on each call, so it follows a font changed in the middle of a test.
    QFontMetrics Metrics() const { return QFontMetrics(Label->Font().ToQFont()); }

    // Whether any pixel of the area is dark enough to be text.
    static bool HasInk(const QImage& image, const QRect& area)
    {
        // QRect's right and bottom are the last column and row inside it, hence the <=. QRect(0,
        // 0, 100, 30) scans columns 0 to 99 and rows 0 to 29. The area must lie within the image.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    // Must stay above Label, whose initializer uses it.
    std::unique_ptr<TPanel> Panel = std::make_unique<TPanel>(nullptr);
    TLabel* Label = new TLabel(Panel.get());
};

// WidestShownLine is the text as drawn, after ampersands are resolved. It sets the expected width,
// and Lines the expected height.
struct AutoSizeCase {
    const char* Name;
    const char* Caption;
    const char* WidestShownLine;
    int Lines;
};

void PrintTo(const AutoSizeCase& c, std::ostream* out)
{
    *out << c.Name;
}

class LabelAutoSize : public LabelTest, public ::testing::WithParamInterface<AutoSizeCase> {};

TEST_P(LabelAutoSize, TakesTheSizeOfTheShownText)
{
    // AutoSize is not switched on here, so the test also relies on it being the default.
    Label->SetCaption(GetParam().Caption);
    // Qt rounds a fractional advance either way, hence a pixel of tolerance.
    EXPECT_NEAR(Label->Width(), Metrics().horizontalAdvance(QString::fromUtf8(GetParam().WidestShownLine)), 1);
    // Rounding can add up line by line, so three lines are allowed three pixels.
    EXPECT_NEAR(Label->Height(), GetParam().Lines * Metrics().height(), GetParam().Lines);
}

// A CR LF pair counts as one break, giving two lines and not three. An empty caption keeps the
// height of one line and the width of a space instead of collapsing.
INSTANTIATE_TEST_SUITE_P(Captions, LabelAutoSize, ::testing::Values(
    AutoSizeCase{"Plain", "Jumper settings", "Jumper settings", 1},
    AutoSizeCase{"DoubledAmpersand", "USB && CPU TYPE", "USB & CPU TYPE", 1},
    AutoSizeCase{"Accelerator", "&Options", "Options", 1},
    AutoSizeCase{"CrLfLines", "short\r\nmuch longer line", "much longer line", 2},
    AutoSizeCase{"LfLines", "one\ntwo\nthree", "three", 3},
    AutoSizeCase{"Empty", "", " ", 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LabelTest, WithoutAutoSizeKeepsItsBounds)
{
    Label->SetAutoSize(false);
    Label->SetBounds(10, 20, 150, 40);
    Label->SetCaption("A caption much wider than one hundred and fifty pixels, surely");
    EXPECT_EQ(Label->BoundsRect(), Bounds(10, 20, 150, 40));
    // Switching it back on refits at once, with no new caption: the height drops from 40 to one
    // line and the width grows past 150.
    Label->SetAutoSize(true);
    EXPECT_NEAR(Label->Height(), Metrics().height(), 1);
    EXPECT_GT(Label->Width(), 150);
}

TEST_F(LabelTest, AutoSizeTakesThePositionButNotTheSizeOfSetBounds)
{
    Label->SetCaption("Sized by its text");
    const TRect sized = Label->BoundsRect();
    Label->SetBounds(30, 40, 5, 5);
    EXPECT_EQ(Label->BoundsRect(), Bounds(30, 40, sized.Width(), sized.Height()));
    // A wrapping label takes the width to wrap at.
    Label->SetWordWrap(true);
    Label->SetCaption("several short words that cannot fit on one line");
    // With word wrap the width is an input and the height follows from it. The caption needs at
    // least three lines at 80 pixels.
    Label->SetWidth(80);
    EXPECT_LE(Label->Width(), 80);
    EXPECT_GE(Label->Height(), 3 * Metrics().height());
}

TEST_F(LabelTest, AlignedAutoSizeLabelSpansTheSideItIsAlignedTo)
{
    Label->SetCaption("Heading");
    const int textHeight = Label->Height();
    Label->SetAlign(alTop);
    // Alignment decides position and width, while the height still comes from the text. That is
    // why the second line added below changes the height alone.
    EXPECT_EQ(Label->BoundsRect(), Bounds(0, 0, Panel->ClientWidth(), textHeight));
    Label->SetCaption("Heading\nwith a second line");
    EXPECT_EQ(Label->Width(), Panel->ClientWidth());
    EXPECT_GT(Label->Height(), textHeight);
}

TEST_F(LabelTest, RightJustifiedAutoSizeKeepsTheRightEdge)
{
    Label->SetAlignment(taRightJustify);
    Label->SetCaption("x");
    // Puts the right edge at 300 whatever the width of the short caption. The longer one must then
    // grow to the left, with Left falling by as much as Width rises.
    Label->SetLeft(300 - Label->Width());
    Label->SetCaption("a much longer caption");
    EXPECT_EQ(Label->Left() + Label->Width(), 300);
}

TEST_F(LabelTest, WordWrapBreaksLinesWithinTheWidth)
{
    // Off while the width is set, so that the 80 is kept and not replaced by the text's own width.
    // Switching it on at the end then has to fit the text within that width.
    Label->SetAutoSize(false);
    Label->SetWidth(80);
    Label->SetWordWrap(true);
    Label->SetCaption("several short words that cannot fit on one line");
    Label->SetAutoSize(true);
    EXPECT_LE(Label->Width(), 80);
    EXPECT_GE(Label->Height(), 3 * Metrics().height());
}

TEST_F(LabelTest, FontChangeResizes)
{
    Label->SetCaption("Sized by its font");
    const int smallWidth = Label->Width();
    // No caption is set after this, so the font change alone must trigger the refit.
    Label->Font().SetSize(20);
    EXPECT_GT(Label->Width(), smallWidth);
    EXPECT_NEAR(Label->Height(), Metrics().height(), 1);
}

// Name is the expected accessible name, not a label for the test. This suite has no name
// generator, so GoogleTest numbers its cases.
struct NameCase {
    const char* Caption;
    bool ShowAccelChar;
    const char* Name;
};

// Printed as a quoted string with escapes, so a caption's line break does not split the output.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.Caption));
}

class LabelAccessibleName : public LabelTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LabelAccessibleName, IsTheShownCaptionOnOneLine)
{
    Label->SetShowAccelChar(GetParam().ShowAccelChar);
    Label->SetCaption(GetParam().Caption);
    EXPECT_EQ(Label->AccessibleName(), GetParam().Name);
    EXPECT_EQ(Label->AccessibleRole(), arStaticText);
}

// A line break becomes a single space, whether it was CR LF or LF. With ShowAccelChar false an
// ampersand is ordinary text, so both of them stay.
INSTANTIATE_TEST_SUITE_P(Captions, LabelAccessibleName, ::testing::Values(
    NameCase{"USB && CPU TYPE\r\nSELECTION", true, "USB & CPU TYPE SELECTION"},
    NameCase{"&Jumpers\nand switches", true, "Jumpers and switches"},
    NameCase{"USB && CPU", false, "USB && CPU"},
    NameCase{"plain", true, "plain"}));

struct PlacementCase {
    const char* Name;
    TAlignment Alignment;
    TTextLayout Layout;
    QRect InkBand;    // where text must appear, in label coordinates
    QRect EmptyBand;  // where no text may appear
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.Name;
}

class LabelPlacement : public LabelTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(LabelPlacement, DrawsTheTextWhereAlignmentAndLayoutPutIt)
{
    // A 360 x 100 label with a short caption: the text takes a small part of either extent.
    Label->SetAutoSize(false);
    Label->SetBounds(20, 10, 360, 100);
    Label->SetCaption("WWWW");
    Label->SetAlignment(GetParam().Alignment);
    Label->SetLayout(GetParam().Layout);
    const QImage image = Render();
    // The bands in the table are 100 wide and 30 high. A font too large for them stops the test
    // here instead of giving misleading results.
    ASSERT_LT(Metrics().horizontalAdvance("WWWW"), 100);
    ASSERT_LT(Metrics().height(), 30);
    EXPECT_TRUE(HasInk(image, GetParam().InkBand.translated(20, 10)));
    EXPECT_FALSE(HasInk(image, GetParam().EmptyBand.translated(20, 10)));
}

// A text under 100 pixels wide, centred in 360, lies around column 180 and so within 130 to 229.
// Both centred rows look for it there, and each checks that one side is empty. Tied to the right
// it falls in 260 to 359, at the bottom in rows 70 to 99, and in the middle of the height in rows
// 35 to 64.
INSTANTIATE_TEST_SUITE_P(Placements, LabelPlacement, ::testing::Values(
    PlacementCase{"Centered", taCenter, tlTop, QRect(130, 0, 100, 30), QRect(0, 0, 120, 100)},
    PlacementCase{"CenteredFarRight", taCenter, tlTop, QRect(130, 0, 100, 30), QRect(240, 0, 120, 100)},
    PlacementCase{"Left", taLeftJustify, tlTop, QRect(0, 0, 100, 30), QRect(110, 0, 250, 100)},
    PlacementCase{"Right", taRightJustify, tlTop, QRect(260, 0, 100, 30), QRect(0, 0, 250, 100)},
    PlacementCase{"Bottom", taLeftJustify, tlBottom, QRect(0, 70, 100, 30), QRect(0, 0, 360, 60)},
    PlacementCase{"Middle", taLeftJustify, tlCenter, QRect(0, 35, 100, 30), QRect(0, 0, 360, 30)}),
    [](const auto& info) { return std::string(info.param.Name); });

// A label that reads nothing beneath it may be painted a band at a time; one that says it reads
// beneath is painted in one piece. Both must give the same pixels.
class TOnePieceLabel : public TLabel {
public:
    using TLabel::TLabel;
    bool ReadsBeneath() const override { return true; }
};

TEST_F(LabelTest, PaintedInBandsItLooksAsPaintedInOnePiece)
{
    // Bands of a 400-pixel-wide panel are some 80 rows high: this label crosses two of their edges.
    Panel->SetBounds(0, 0, 400, 300);
    // One function dresses both labels, so that ReadsBeneath is the only difference between the
    // two images.
    const auto dress = [](TLabel& label) {
        label.SetAutoSize(false);
        label.SetBounds(10, 40, 380, 200);
        label.SetWordWrap(true);
        label.SetAlignment(taCenter);
        label.Font().SetSize(28);
        label.Font().SetStyle(fsBold);
        label.Font().SetColor(clBlack);
        label.SetCaption("Every band of this label shows its own part of the text");
    };
    dress(*Label);
    const QImage inBands = Render();
    // Deleted before its twin is made, since otherwise both would be drawn in the second image.
    delete Label;
    auto* onePiece = new TOnePieceLabel(Panel.get());
    onePiece->SetParent(Panel.get());
    dress(*onePiece);
    const QImage whole = Render();
    // Two blank images would be equal as well, so text is first required in an upper and a lower
    // part of the label.
    ASSERT_TRUE(HasInk(whole, QRect(10, 60, 380, 40)) && HasInk(whole, QRect(10, 150, 380, 40)));
    EXPECT_EQ(inBands, whole);
}

TEST_F(LabelTest, MultiLineBlockAlignsEachLine)
{
    Label->SetAutoSize(false);
    Label->SetBounds(0, 0, 400, 100);
    Label->SetAlignment(taRightJustify);
    Label->SetCaption("WWWWWWWW\r\nW");
    const QImage image = Render();
    const int lineHeight = Metrics().height();
    const int shortWidth = Metrics().horizontalAdvance("W");
    // The short second line hugs the right edge, so its row is empty where the long line starts.
    EXPECT_TRUE(HasInk(image, QRect(400 - shortWidth, lineHeight, shortWidth, lineHeight)));
    // Searches from column 300 to one letter's width short of where the short line begins. With a
    // W 12 pixels wide that is 76 columns, 300 to 375, while the lone W starts at 388 and the long
    // line at 304.
    EXPECT_FALSE(HasInk(image, QRect(300, lineHeight, 400 - 2 * shortWidth - 300, lineHeight)));
    // The first letter of the long line must be at its computed start, so the line is neither cut
    // off nor shifted.
    EXPECT_TRUE(HasInk(image, QRect(400 - Metrics().horizontalAdvance("WWWWWWWW"), 0, shortWidth, lineHeight)));
}

TEST_F(LabelTest, OpaqueLabelFillsItsColourAndTransparentOneShowsTheParent)
{
    Panel->SetColor(clLime);
    // Before it has a colour of its own the label reports the panel's.
    EXPECT_EQ(Label->Color(), clLime);
    Label->SetColor(clRed);
    Label->SetAutoSize(false);
    Label->SetBounds(10, 10, 50, 30);
    // In panel coordinates the label covers columns 10 to 59 and rows 10 to 39, so (40, 30) lies
    // inside it.
    EXPECT_EQ(Render().pixelColor(40, 30), QColor(255, 0, 0));
    // The label's colour is still red, but a transparent label does not paint it.
    Label->SetTransparent(true);
    EXPECT_EQ(Render().pixelColor(40, 30), QColor(0, 255, 0));
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
