/*
 * Tests the support window: its text, its layout, and the ways it can be closed. A test calls
 * Build to create the window with a plain form as its owner, then inspects the memo and button or
 * sends events to the underlying widget. Closing must hide the window without destroying it.
 */
#include "controls/TechForm.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/widgets/Memo.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QCloseEvent>
#include <QKeyEvent>

#include <optional>
#include <string>
#include <vector>

namespace {

// Ends in a comma because the text is placed in the middle of a sentence, before "for any of your
// product questions."
const std::string CallHow = "Monday to Friday, 8 to 5, at 555-0100,";

class TechFormTest : public ::testing::Test {
protected:
    void TearDown() override { TestSeam::PretendScreenSize(std::nullopt); }

    // Called from the test body rather than from the fixture's constructor, so that a test can
    // pretend a screen size before the window is made.
    TTechForm& Build()
    {
        Tech = new TTechForm(&Main, "TELMO", CallHow);
        return *Tech;
    }

    TForm Main{nullptr};
    TTechForm* Tech = nullptr;
};

TEST_F(TechFormTest, MemoHoldsTheSupportTextAsTwoParagraphs)
{
    const std::vector<std::string> expected = {
        "There are several ways to get technical support. First and fastest is to skim the relevant sections of "
        "the manual. However, some questions require personal assistance, and TELMO stands ready to provide that "
        "help. You can call us Monday to Friday, 8 to 5, at 555-0100, for any of your product questions.",
        "",
        "In order to provide the best and fastest support possible, we ask that you be at your computer when you "
        "call, and have the TELMO product manual and Orvelle CD at hand."};
    // The memo holds whole paragraphs, three lines with an empty one between, and leaves breaking
    // them to its word wrap.
    const TMemo& memo = *Build().TechMemo;
    EXPECT_EQ(memo.Lines().Lines(), expected);
    EXPECT_TRUE(memo.WordWrap());
    EXPECT_EQ(TechSupportText("TELMO", CallHow), JoinLines(expected, "\r\n"));
}

TEST_F(TechFormTest, IsBuiltHiddenWithMemoAndCloseButtonFillingThe305By122ClientArea)
{
    // A large screen: the support window is not scaled.
    TestSeam::PretendScreenSize(TPoint{1920, 1080});
    const TTechForm& tech = Build();
    EXPECT_EQ(tech.Name(), "TechForm");
    EXPECT_EQ(tech.Owner(), &Main);
    EXPECT_FALSE(tech.Visible());
    EXPECT_EQ(tech.Caption(), "Technical Support");
    EXPECT_EQ(tech.FormStyle(), fsStayOnTop);
    EXPECT_EQ(tech.Position(), poDefaultPosOnly);
    EXPECT_EQ(tech.BorderStyle(), bsSizeable);
    EXPECT_EQ(tech.ClientWidth(), 305);
    EXPECT_EQ(tech.ClientHeight(), 122);

    const TMemo& memo = *tech.TechMemo;
    EXPECT_EQ(memo.Name(), "TechMemo");
    EXPECT_EQ(memo.BoundsRect(), Bounds(0, 0, 305, 89));
    EXPECT_TRUE(memo.ReadOnly());
    EXPECT_EQ(memo.ScrollBars(), ssVertical);
    EXPECT_TRUE(memo.ParentFont());
    EXPECT_EQ(memo.Font(), tech.Font());
    EXPECT_EQ(memo.Anchors(), static_cast<TAnchors>(akLeft | akTop | akRight | akBottom));

    const TButton& close = *tech.CloseButton;
    EXPECT_EQ(close.Name(), "CloseButton");
    // The button is centred, (305 - 73) / 2 = 116. It starts 8 below the memo's 89 and ends at 97
    // + 25 = 122, the bottom of the client area.
    EXPECT_EQ(close.BoundsRect(), Bounds(116, 97, 73, 25));
    EXPECT_EQ(close.Caption(), "Close");
    EXPECT_TRUE(close.Cancel());
    EXPECT_FALSE(close.Default());
    EXPECT_EQ(close.TabOrder(), 0);
    // With neither side anchored, the button stays centred when the width changes.
    EXPECT_EQ(close.Anchors(), static_cast<TAnchors>(akBottom));
}

TEST_F(TechFormTest, ResizingGivesTheGrowthToTheMemo)
{
    TTechForm& tech = Build();
    tech.SetClientWidth(405);
    tech.SetClientHeight(222);
    // Both directions grow by 100, and the memo takes it all: 305 + 100 and 89 + 100.
    EXPECT_EQ(tech.TechMemo->BoundsRect(), Bounds(0, 0, 405, 189));
    // The button keeps its size, is centred again at (405 - 73) / 2 = 166, and moves down from 97
    // to 197.
    EXPECT_EQ(tech.CloseButton->BoundsRect(), Bounds(166, 197, 73, 25));
}

TEST_F(TechFormTest, EscPressesClose)
{
    TTechForm& tech = Build();
    int clicks = 0;
    tech.CloseButton->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, tech.CloseButton);
        ++clicks;
    };
    tech.Show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the form and not to the button, so the form has to pass Esc on to its cancel
    // button.
    QApplication::sendEvent(TestSeam::Widget(&tech), &escape);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TechFormTest, ClosingFromTheTitleBarHidesAndKeepsTheWindow)
{
    TTechForm& tech = Build();
    tech.Show();
    QCloseEvent close;
    QApplication::sendEvent(TestSeam::Widget(&tech), &close);
    EXPECT_FALSE(tech.Visible());
    // The main form still finds the window by name, so it was hidden and not destroyed.
    EXPECT_EQ(Main.FindComponent("TechForm"), &tech);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
