/*
 * Checks the help window from its construction to its closing: layout, scaling to the screen, text
 * formats, and what the Start button sends. The fixture pretends an 800x600 screen and registers
 * its own main form, and both must be in place before Build creates the window. Board images that
 * record their messages are then put on the main form, so a test can show the help, press Start
 * and see which image got the first-highlight request. The screen size and main form are shared
 * through TestSeam, so each test puts them back at its end.
 */
#include "controls/HelpForm.h"

#include "controls/BoardImage.h"
#include "controls/HelpDocument.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/kernel/Panel.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/RichEdit.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// A board image that records the first-highlight requests it is sent.
class TRecordingBoardImage : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    // The message is copied before the base class gets it by reference, so the record shows it as
    // it arrived, and the image still handles it as usual.
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_FIRSTHIGHLIGHT)
            Requests.push_back(message);
        TBoardImage::WndProc(message);
    }
    std::vector<TMessage> Requests;
};

class HelpFormTest : public ::testing::Test {
protected:
    // At 800x600 the scale factor is 1.0, so tests that set no other size see the design
    // measurements.
    void SetUp() override
    {
        TestSeam::PretendScreenSize(TPoint{800, 600});
        TestSeam::SetMainForm(&Main);
    }
    // Runs while Main still exists, so the registered pointer is cleared before the form it points
    // to is destroyed.
    void TearDown() override
    {
        TestSeam::SetMainForm(nullptr);
        TestSeam::PretendScreenSize(std::nullopt);
    }

    // The help window with the document of the board's settings, owned by the main window.
    THelpForm& Build()
    {
        Help = new THelpForm(&Main, BuildHelpDocument({"TELMO", "ZT-CARRIER-X", true, true, false}));
        return *Help;
    }

    // The main form owns the image wherever it is placed; only the parent varies. That lets a test
    // tell a search through child controls from one through owned components.
    TRecordingBoardImage& AddBoardImage(TWinControl& parent)
    {
        auto* image = new TRecordingBoardImage(&Main);
        image->SetParent(&parent);
        return *image;
    }

    TForm Main{nullptr};
    THelpForm* Help = nullptr;
};

TEST_F(HelpFormTest, IsBuiltHiddenWithItsHeadingDocumentAndStartButton)
{
    const THelpForm& help = Build();
    EXPECT_EQ(help.Name(), "HelpForm");
    EXPECT_EQ(help.Owner(), &Main);
    EXPECT_FALSE(help.Visible());
    EXPECT_EQ(help.Caption(), "Instructions for Settings utility");
    EXPECT_EQ(help.FormStyle(), fsStayOnTop);
    EXPECT_EQ(help.Position(), poMainFormCenter);
    EXPECT_EQ(help.BorderStyle(), bsSizeable);

    const TLabel& label = *help.HelpLabel;
    EXPECT_EQ(label.Name(), "HelpLabel");
    EXPECT_EQ(label.Parent(), &help);
    EXPECT_EQ(label.Align(), alTop);
    EXPECT_EQ(label.Alignment(), taCenter);
    EXPECT_EQ(label.Caption(), "How to use this program");
    EXPECT_EQ(label.Font().Name(), "Verdana");
    EXPECT_EQ(label.Font().Size(), 12);
    EXPECT_EQ(label.Font().Style(), static_cast<TFontStyles>(fsBold));
    // The label's height depends on the installed font, so it is measured here and the button and
    // window positions below are worked out from it.
    EXPECT_EQ(label.Height(), QFontMetrics(label.Font().ToQFont()).height());
    EXPECT_EQ(label.Width(), help.ClientWidth());

    const TRichEdit& rich = *help.HelpRich;
    EXPECT_EQ(rich.Name(), "HelpRich");
    EXPECT_EQ(rich.BoundsRect(), Bounds(0, 24, 305, 72));
    EXPECT_TRUE(rich.ReadOnly());
    EXPECT_EQ(rich.ScrollBars(), ssVertical);
    EXPECT_EQ(rich.Color(), RGB(221, 221, 221));
    // Anchored on all four sides, the document takes up whatever the window gains in width and
    // height.
    EXPECT_EQ(rich.Anchors(), static_cast<TAnchors>(akLeft | akTop | akRight | akBottom));

    const TButton& start = *help.StartButton;
    EXPECT_EQ(start.Name(), "StartButton");
    EXPECT_EQ(start.Caption(), "Start");
    // Default and Cancel make Enter and Esc press this button, which HelpFormKeyTest relies on.
    EXPECT_TRUE(start.Default());
    EXPECT_TRUE(start.Cancel());
    EXPECT_EQ(start.TabOrder(), 0);
    // Centred with integer division: (305 - 172) / 2 = 66. The top is the label's height plus 72
    // for the document and 16 for gaps.
    EXPECT_EQ(start.BoundsRect(), Bounds((305 - 172) / 2, label.Height() + 72 + 16, 172, 24));
    EXPECT_EQ(start.Anchors(), static_cast<TAnchors>(akBottom));

    EXPECT_EQ(help.ClientWidth(), 305);
    EXPECT_EQ(help.ClientHeight(), start.Top() + 24 + 8);
}

// The expected factor is the smaller of width / 800 and height / 450, but at least 1.0. For
// 1024x768 that is the smaller of 1.28 and about 1.71, so the width becomes 305 x 1.28 = 390.4,
// rounded to 390. For 640x480 the width gives 0.8, and the window keeps its design size.
struct ScaleCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    double factor;
    int clientWidth;
};

class HelpFormScaleTest : public HelpFormTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(HelpFormScaleTest, GrowsWithTheScreenAndGivesTheGrowthToTheDocument)
{
    const ScaleCase& c = GetParam();
    // Replaces the size from SetUp and must come before Build, because the measurements are read
    // without ever showing the window.
    TestSeam::PretendScreenSize(TPoint{c.screenWidth, c.screenHeight});
    const THelpForm& help = Build();
    const int designHeight = help.HelpLabel->Height() + 72 + 16 + 24 + 8;
    EXPECT_EQ(help.ClientWidth(), c.clientWidth);
    EXPECT_EQ(help.ClientHeight(), static_cast<int>(std::nearbyint(designHeight * c.factor)));
    // The document takes the growth; the button keeps its size, its distance from the bottom and its centre.
    EXPECT_EQ(help.HelpRich->Width(), help.ClientWidth());
    // What lies below the document must stay as designed: the whole design height less the
    // document's top of 24 and height of 72.
    EXPECT_EQ(help.ClientHeight() - help.HelpRich->Top() - help.HelpRich->Height(), designHeight - 24 - 72);
    const TButton& start = *help.StartButton;
    EXPECT_EQ(start.Width(), 172);
    EXPECT_EQ(help.ClientHeight() - start.Top() - start.Height(), 8);
    // Compares doubled centres to avoid halves, so a difference of 2 means one pixel. At the
    // design width it is 2 x 66 + 172 - 305 = -1.
    EXPECT_LE(std::abs(2 * start.Left() + start.Width() - help.ClientWidth()), 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpFormScaleTest,
                         ::testing::Values(ScaleCase{"Screen800x600", 800, 600, 1.0, 305},
                                           ScaleCase{"Screen640x480", 640, 480, 1.0, 305},
                                           ScaleCase{"Screen1024x768", 1024, 768, 1.28, 390},
                                           ScaleCase{"Screen1920x1080", 1920, 1080, 2.4, 732},
                                           // 305 x 1.3 = 396.5: the half goes to the even neighbour.
                                           ScaleCase{"HalfToEven", 1040, 600, 1.3, 396},
                                           // 900 / 450 = 2 is below 2400 / 800: the height limits.
                                           ScaleCase{"HeightLimits", 2400, 900, 2.0, 610}),
                         [](const auto& info) { return info.param.name; });

// The format of the first text run that begins with the text.
std::optional<QTextCharFormat> FormatOf(const QTextDocument& document, const QString& start)
{
    // A fragment is a stretch of text with one format, so a word inside a longer run is not
    // matched. "features" therefore finds the blue run and not the grey sentence that mentions it
    // earlier.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().startsWith(start))
                return it.fragment().charFormat();
    return std::nullopt;
}

TEST_F(HelpFormTest, DocumentShowsItsRunsInVerdanaWithTheirSizeWeightAndColour)
{
    struct Run {
        const char* text;
        double points;
        bool bold;
        QColor colour;
    };
    const QColor grey(64, 64, 64);
    const QColor yellow(255, 255, 64);
    const QColor blue(64, 64, 255);
    const QColor red(255, 64, 64);
    // Some texts begin with a space because the run starts right after the closing brace of a
    // coloured or bold group.
    const Run runs[] = {
        {"TELMO ZT-CARRIER-X Series Settings Program", 16, true, grey},
        {" are informational only", 12, false, grey},
        {"This program will help you configure", 12, false, grey},
        {"Yellow circles", 12, true, yellow},
        {" provide information on configuring", 12, false, grey},
        {"Blue circles", 12, true, blue},
        {"Red circles", 12, true, red},
        {"setup circles", 12, false, yellow},
        {"calibration circles", 12, false, red},
        {"features", 12, false, blue},
        {"Note:", 16, true, grey},
        {" Make sure to set the jumpers", 12, false, grey},
    };
    const QTextDocument& document = *TestSeam::Document(Build().HelpRich);
    for (const Run& run : runs) {
        SCOPED_TRACE(run.text);
        const std::optional<QTextCharFormat> format = FormatOf(document, QString::fromUtf8(run.text));
        // Must be an ASSERT: it leaves the test when no run matches, before the empty optional is
        // read.
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->fontFamilies().toStringList().value(0), "Verdana");
        EXPECT_DOUBLE_EQ(format->fontPointSize(), run.points);
        EXPECT_EQ(format->fontWeight() == QFont::Bold, run.bold);
        EXPECT_EQ(format->foreground().color(), run.colour);
    }
}

// The nested image is created first and is also owned by the main form, so a search that went down
// into panels or through owned components would pick it. Only the first image placed directly on
// the form may get the request.
TEST_F(HelpFormTest, StartHidesTheHelpAndSendsTheRequestToTheFirstBoardImageOnly)
{
    auto* panel = new TPanel(&Main);
    panel->SetParent(&Main);
    TRecordingBoardImage& nested = AddBoardImage(*panel);
    TRecordingBoardImage& first = AddBoardImage(Main);
    TRecordingBoardImage& second = AddBoardImage(Main);
    THelpForm& help = Build();
    help.Show();
    help.StartButton->Click();
    EXPECT_FALSE(help.Visible());
    // Read straight after Click without running an event loop here, so the request has to arrive
    // before Click returns. The ASSERT guards the indexing below.
    ASSERT_EQ(first.Requests.size(), 1u);
    EXPECT_EQ(first.Requests[0].WParam, 0u);
    EXPECT_EQ(first.Requests[0].LParam, 0);
    EXPECT_TRUE(second.Requests.empty());
    EXPECT_TRUE(nested.Requests.empty());
}

class HelpFormKeyTest : public HelpFormTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(HelpFormKeyTest, KeyPressesStart)
{
    TRecordingBoardImage& image = AddBoardImage(Main);
    THelpForm& help = Build();
    help.Show();
    QKeyEvent press(QEvent::KeyPress, GetParam(), Qt::NoModifier);
    // The key goes to the window and not to the button, so the form itself has to pass it on to
    // Start.
    QApplication::sendEvent(TestSeam::Widget(&help), &press);
    EXPECT_FALSE(help.Visible());
    EXPECT_EQ(image.Requests.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EscAndEnter, HelpFormKeyTest, ::testing::Values(Qt::Key_Escape, Qt::Key_Return));

TEST_F(HelpFormTest, StartWithoutABoardImageOnlyHides)
{
    (new TPanel(&Main))->SetParent(&Main);
    THelpForm& help = Build();
    help.Show();
    help.StartButton->Click();
    EXPECT_FALSE(help.Visible());
    // Second case: with no main form registered there is nothing to search, and Start must still
    // hide the window.
    TestSeam::SetMainForm(nullptr);
    help.Show();
    help.StartButton->Click();
    EXPECT_FALSE(help.Visible());
}

TEST_F(HelpFormTest, ClosingFromTheTitleBarHidesAndKeepsTheWindow)
{
    THelpForm& help = Build();
    help.Show();
    QCloseEvent close;
    QApplication::sendEvent(TestSeam::Widget(&help), &close);
    EXPECT_FALSE(help.Visible());
    // Finding the same pointer by name shows that closing neither destroyed the window nor removed
    // it from its owner, so it can be shown again.
    EXPECT_EQ(Main.FindComponent("HelpForm"), &help);
    help.Show();
    EXPECT_TRUE(help.Visible());
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
