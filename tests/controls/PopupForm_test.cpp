/*
 * Exercises the popup that a board highlight builds when the mouse enters it: its layout,
 * placement, resizing, focus, closing, events and what screen readers are told. The fixtures put a
 * panel and a highlight on a test board, paint it and send CM_MOUSEENTER, and the tests then work
 * on the form that the highlight returns from Popup(). The panel must be attached and filled
 * before that message, because the popup takes over its size, lines and handlers as it is built.
 * The last fixture needs no board and runs the form's build steps directly to check the events it
 * raises for its owner.
 */
#include "controls/PopupForm.h"

#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "support/ControlsTestSeam.h"
#include "controls/DipSwitch.h"
#include "controls/RadioPanel.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/kernel/Menus.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/Memo.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/StatusBar.h"
#include "support/TestSeam.h"
#include "support/HighlightBoard.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QMargins>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Looks a control up by component name. The casts here and in the callers are unchecked, so the
// name must belong to a control of the type that the caller goes on to use.
TControl* Child(const TPopupForm* popup, const std::string& name)
{
    return static_cast<TControl*>(popup->FindComponent(name));
}

// Builds the popup of a highlight whose 400 x 136 panel was designed at the given place, on a
// board that stays where it was designed.
TBoardHighlight* OpenOnUncentredBoard(THighlightBoard& board, TPoint panelPlace)
{
    // The panel size is fixed because the callers' expected positions depend on it: with the
    // default memo, 400 x 136 gives a client area of 400 x 245.
    auto* panel = board.AddPanel("EdgePanel", Bounds(panelPlace.X, panelPlace.Y, 400, 136));
    TBoardHighlight* highlight = board.AddHighlight("EdgeHighlight", "Edge", Bounds(10, 10, 25, 33));
    highlight->SetRadioPanel(panel);
    board.Board->SetCenterOnForm(false);
    board.Paint();
    // Entering the highlight comes last because it builds and places the popup. Messages are not
    // processed here, so a caller can still pretend a window frame before the queue runs. The
    // highlight is returned rather than the popup, and callers check Popup() for null themselves.
    highlight->Perform(CM_MOUSEENTER);
    return highlight;
}

// The outer size that the popup was built with, before the platform framed the window.
TPoint BuiltSize(const TForm* form)
{
    // Width() and Height() include the frame, which differs between platforms. With margins of 1,
    // 20, 1 and 1, an outer size of 402 x 266 comes back as 400 x 245, so the expected sizes hold
    // with or without a frame.
    const QMargins frame = TestSeam::FrameMargins(form);
    return {form->Width() - frame.left() - frame.right(), form->Height() - frame.top() - frame.bottom()};
}

// Holds one board with at most one highlight and popup per test. Tests that need a panel with
// controls or handlers of their own fill Panel first and call OpenWith; the others call Open,
// which makes a panel with two lines of text.
class PopupFormTest : public ::testing::Test {
protected:
    // A highlight on the board with a panel designed at the given place; entering it builds the popup.
    TPopupForm* Open(TRect panelBounds, int memoHeight = 58, bool centreBoard = true)
    {
        Panel = Board.AddPanel("SlotPanel", panelBounds, {"Slot 1 takes an mSATA card.", "Slot 2 a Wi-Fi card."});
        Panel->SetMemoHeight(memoHeight);
        return OpenWith(Panel, centreBoard);
    }

    // Accepts null for a highlight without a panel. Returns null when the highlight decides not to
    // build a popup, so callers assert on the result before they use it.
    TPopupForm* OpenWith(TRadioPanel* panel, bool centreBoard = true)
    {
        Highlight = Board.AddHighlight("SlotHighlight", "&mPCIe / mSATA", Bounds(100, 100, 25, 33));
        Highlight->SetRadioPanel(panel);
        // Whether the board centres itself has to be settled before painting and entering, since
        // the popup's place is worked out from where the board stands.
        Board.Board->SetCenterOnForm(centreBoard);
        Board.Paint();
        Highlight->Perform(CM_MOUSEENTER);
        // Lets queued window events such as activation and focus arrive, so that tests can check
        // the settled state straight away.
        THighlightBoard::ProcessMessages();
        return Highlight->Popup();
    }

    THighlightBoard Board;
    TRadioPanel* Panel = nullptr;
    TBoardHighlight* Highlight = nullptr;
};

// One panel size with the places expected for everything below it, all in client coordinates of
// the popup.
struct ContentsCase {
    int panelWidth, panelHeight, memoHeight;
    int clientHeight, memoTop, buttonTop, nextLeft, doneLeft, statusTop;
};

TEST_F(PopupFormTest, ContentsStandBelowThePanelAsTheTableGivesThem)
{
    // The first row adds up from top to bottom: the memo starts one pixel below the panel at 137,
    // the buttons 6 below the memo at 137 + 58 + 6 = 201, the status bar right under them at 201 +
    // 25 = 226, and the client area ends at 226 + 19 = 245. Across, Next is centred at (400 - 58)
    // / 2 = 171 and Done ends 6 from the right at 400 - 58 - 6 = 336.
    const ContentsCase cases[] = {
        {400, 136, 58, 245, 137, 201, 171, 336, 226},
        {250, 100, 40, 191, 101, 147, 96, 186, 172},
    };
    for (const ContentsCase& c : cases) {
        SCOPED_TRACE(c.panelWidth);
        // Each row gets a fresh board, because the component names repeat and a highlight keeps
        // the popup it has once built.
        THighlightBoard board;
        auto* panel = board.AddPanel("SlotPanel", Bounds(384, 8, c.panelWidth, c.panelHeight));
        panel->SetMemoHeight(c.memoHeight);
        TBoardHighlight* highlight = board.AddHighlight("SlotHighlight", "&mPCIe / mSATA", Bounds(100, 100, 25, 33));
        highlight->SetRadioPanel(panel);
        board.Paint();
        highlight->Perform(CM_MOUSEENTER);
        const TPopupForm* popup = highlight->Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ClientWidth(), c.panelWidth);
        EXPECT_EQ(popup->ClientHeight(), c.clientHeight);
        EXPECT_EQ(Child(popup, "StatusMemo")->BoundsRect(), Bounds(6, c.memoTop, c.panelWidth - 12, c.memoHeight));
        EXPECT_EQ(Child(popup, "PreviousButton")->BoundsRect(), Bounds(6, c.buttonTop, 58, 25));
        EXPECT_EQ(Child(popup, "NextButton")->BoundsRect(), Bounds(c.nextLeft, c.buttonTop, 58, 25));
        EXPECT_EQ(Child(popup, "DoneButton")->BoundsRect(), Bounds(c.doneLeft, c.buttonTop, 58, 25));
        EXPECT_EQ(popup->PopupStatus()->BoundsRect(), Bounds(0, c.statusTop, c.panelWidth, 19));
        // The panel was designed at 384, 8. Inside the popup it moves to the client origin and
        // keeps its size.
        EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, c.panelWidth, c.panelHeight));
    }
}

TEST_F(PopupFormTest, ContentsHaveTheirNamesCaptionsAnchorsAndOrder)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    struct Case {
        std::string name, className, caption;
        TAnchors anchors;
    };
    // The rows follow the order of Controls(), not the Tab order: the memo is last here but comes
    // before the buttons for the keyboard. Next is anchored to neither side, which is why it keeps
    // its centre when the popup is widened.
    const Case cases[] = {
        {"SlotPanel", "TRadioPanel", "", akLeft | akTop},
        {"PopupStatus", "TStatusBar", "", akLeft | akRight | akBottom},
        {"PreviousButton", "TButton", "Previous", akLeft | akBottom},
        {"NextButton", "TButton", "Next", akBottom},
        {"DoneButton", "TButton", "Done", akRight | akBottom},
        {"StatusMemo", "TMemo", "", akLeft | akTop | akRight | akBottom},
    };
    // Fatal, because the loop below indexes six controls.
    ASSERT_EQ(popup->ControlCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const TControl* control = popup->Controls(i);
        EXPECT_EQ(control->Name(), c.name);
        EXPECT_EQ(control->ClassName(), c.className);
        EXPECT_EQ(control->Caption(), c.caption);
        EXPECT_EQ(control->Anchors(), c.anchors);
        EXPECT_TRUE(control->Visible());
    }
    // Only the parent of the panel changes when the popup takes it in. Ownership, and with it the
    // duty to destroy the panel, stays with the host form.
    EXPECT_EQ(Panel->Owner(), Board.Host) << "the host form keeps owning the panel";
    EXPECT_EQ(popup->Owner(), Highlight);
    EXPECT_EQ(popup->Owner(), Highlight);
    EXPECT_TRUE(ControlsTestSeam::InPopup(*Panel));
    EXPECT_EQ(popup->PopupStatus(), Child(popup, "PopupStatus"));
    ASSERT_EQ(popup->PopupStatus()->Panels().Count(), 1);
    EXPECT_EQ(popup->PopupStatus()->Panels()[0]->Bevel(), pbNone);
    EXPECT_TRUE(popup->PopupStatus()->Panels()[0]->Text().empty());
    auto* memo = static_cast<TMemo*>(Child(popup, "StatusMemo"));
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    EXPECT_EQ(memo->Lines().Lines(), Panel->Lines().Lines());
}

TEST_F(PopupFormTest, WindowSettingsAreThoseOfAStayOnTopToolWindowForItsHighlight)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    // The highlight was captioned "&mPCIe / mSATA"; the ampersand that marks the menu mnemonic
    // must not show in the title bar.
    EXPECT_EQ(popup->Caption(), "mPCIe / mSATA");
    EXPECT_EQ(popup->Tag(), htSettings);
    EXPECT_EQ(popup->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(popup->FormStyle(), fsStayOnTop);
    EXPECT_EQ(popup->Position(), poDesigned);
    EXPECT_FALSE(popup->AutoScroll());
    // The smallest size is the size just built, frame included, so the popup can grow but not
    // shrink.
    EXPECT_EQ(popup->Constraints().MinWidth, popup->Width());
    EXPECT_EQ(popup->Constraints().MinHeight, popup->Height());
    EXPECT_TRUE(popup->Showing());
    EXPECT_TRUE(popup->Active()) << "a new popup becomes the active window";
    EXPECT_TRUE(Panel->Focused()) << "the panel has the focus";
}

// Checks that the popup keeps the designed distance between panel and board, wherever the board
// ends up.
TEST_F(PopupFormTest, PopupOpensAtThePanelsDesignedOffsetFromTheBoard)
{
    TPopupForm* popup = Open(Bounds(384, 8, 250, 136));
    ASSERT_NE(popup, nullptr);
    TBoardImage* board = Board.Board;
    ASSERT_EQ(board->DesignPosition(), (TPoint{88, 202}));
    // Guards the test itself: had the board stayed at 88, a popup placed at the panel's absolute
    // position would pass as well.
    ASSERT_NE(board->Left(), 88) << "the board has centred itself";
    // The offsets are the design positions subtracted: 384 - 88 = 296 across and 8 - 202 = -194
    // down, so the popup opens above the board's top edge.
    EXPECT_EQ(popup->Left(), board->Left() + 296);
    EXPECT_EQ(popup->Top(), board->Top() - 194);
}

TEST_F(PopupFormTest, WithoutCentringThePopupStandsWhereThePanelWasDesigned)
{
    TPopupForm* popup = Open(Bounds(384, 8, 250, 136), 58, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Left(), 384);
    EXPECT_EQ(popup->Top(), 8);
}

TEST_F(PopupFormTest, APopupOffTheScreenIsMovedBackOntoIt)
{
    struct Case {
        const char* edge;
        TPoint panel;
        TPoint screen;
        TPoint expected;
    };
    // The board stays at its designed place, so the popup would stand where its panel was designed.
    const Case cases[] = {
        {"left", {-50, 8}, {1600, 1200}, {0, 8}},
        {"top", {100, -30}, {1600, 1200}, {100, 0}},
        {"right", {1500, 8}, {1600, 1200}, {1200, 8}},
        {"bottom", {100, 1100}, {1600, 1200}, {100, 955}},
        {"right of a small screen", {500, 8}, {800, 600}, {400, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        THighlightBoard board;
        // The screen size has to be in place before the highlight is entered, because the popup is
        // placed while it is being built.
        TestSeam::PretendScreenSize(c.screen);
        TBoardHighlight* highlight = OpenOnUncentredBoard(board, c.panel);
        ASSERT_NE(highlight->Popup(), nullptr);
        EXPECT_EQ((TPoint{highlight->Popup()->Left(), highlight->Popup()->Top()}), c.expected);
        // Moving the popup back must not squeeze it, so the client size is checked in each case
        // too.
        EXPECT_EQ(highlight->Popup()->ClientWidth(), 400);
        EXPECT_EQ(highlight->Popup()->ClientHeight(), 245);
    }
}

TEST_F(PopupFormTest, WithoutPanelThePopupIsSmallAndBelowTheBoard)
{
    TPopupForm* popup = OpenWith(nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(BuiltSize(popup), (TPoint{194, 141}));
    EXPECT_EQ(popup->Left(), Board.Board->Left());
    // With no panel there is no designed place to go by, so the popup lines up with the board's
    // left edge and starts 38 pixels below its bottom.
    EXPECT_EQ(popup->Top(), Board.Board->Top() + Board.Board->Height() + 38);
    // One fewer than with a panel: the status bar, the three buttons and the memo are still made.
    EXPECT_EQ(popup->ControlCount(), 5);
    EXPECT_EQ(static_cast<TMemo*>(Child(popup, "StatusMemo"))->Lines().Count(), 0);
    EXPECT_EQ(Child(popup, "StatusMemo")->Height(), 58);
    EXPECT_TRUE(popup->DoneButton()->Focused()) << "without a panel the Done button has the focus";
}

TEST_F(PopupFormTest, ASmallPanelIsRaisedToTheSmallestPopup)
{
    TPopupForm* popup = Open(Bounds(384, 8, 100, 30), 20);
    ASSERT_NE(popup, nullptr);
    // By the usual sums this panel would give 100 x (30 + 1 + 20 + 6 + 25 + 19) = 100 x 101. Both
    // are under the lower limits, so width and height are each raised, to 194 and 122.
    EXPECT_EQ(BuiltSize(popup), (TPoint{194, 122}));
    EXPECT_EQ(popup->Constraints().MinWidth, popup->Width());
    EXPECT_EQ(popup->Constraints().MinHeight, popup->Height());
}

TEST_F(PopupFormTest, EnlargingGrowsMemoAndStatusBarAndKeepsButtonsOnTheBottomEdge)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    // Adds 100 x 50 to the outer size. The frame does not change, so the client area grows by the
    // same amount, from 400 x 245 to 500 x 295.
    popup->SetBounds(popup->Left(), popup->Top(), popup->Width() + 100, popup->Height() + 50);
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(popup->ClientWidth(), 500);
    EXPECT_EQ(popup->ClientHeight(), 295);
    // The memo is anchored on all four sides and takes the whole gain: 388 + 100 = 488 wide and 58
    // + 50 = 108 high. The buttons and the status bar only move down by 50.
    EXPECT_EQ(Child(popup, "StatusMemo")->BoundsRect(), Bounds(6, 137, 488, 108));
    EXPECT_EQ(Child(popup, "PreviousButton")->BoundsRect(), Bounds(6, 251, 58, 25));
    // The centre moves from 200 to 250, so the left edge goes from 171 to 250 - 29 = 221.
    EXPECT_EQ(Child(popup, "NextButton")->BoundsRect(), Bounds(221, 251, 58, 25)) << "its centre stays at half the width";
    EXPECT_EQ(Child(popup, "DoneButton")->BoundsRect(), Bounds(436, 251, 58, 25));
    EXPECT_EQ(popup->PopupStatus()->BoundsRect(), Bounds(0, 276, 500, 19));
    EXPECT_EQ(Panel->BoundsRect(), Bounds(0, 0, 400, 136)) << "the panel follows its final anchors";
}

TEST_F(PopupFormTest, ThePopupCannotBeMadeSmallerThanBuilt)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    const TRect built = popup->BoundsRect();
    // Both sizes are below the minimum, and the position is passed unchanged, so the whole
    // rectangle has to come back as it was.
    popup->SetBounds(popup->Left(), popup->Top(), 300, 200);
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(popup->BoundsRect(), built);
    EXPECT_EQ(popup->ClientWidth(), 400);
    EXPECT_EQ(popup->ClientHeight(), 245);
    // The widget's minimum is a client size without the frame, whereas the form's Constraints hold
    // the outer size. The two agree only when the frame is zero.
    EXPECT_EQ(TestSeam::Widget(popup)->minimumSize(), QSize(400, 245)) << "the window system keeps the user from shrinking it";
}

TEST_F(PopupFormTest, FinalAnchorsGovernThePanelOnceInThePopup)
{
    Panel = Board.AddPanel("SlotPanel", Bounds(384, 8, 400, 136));
    // Set before the popup is built, because these anchors replace the panel's own when it moves
    // into the popup.
    Panel->SetFinalAnchors(akLeft | akTop | akRight);
    TPopupForm* popup = OpenWith(Panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Panel->Anchors(), akLeft | akTop | akRight);
    popup->SetBounds(popup->Left(), popup->Top(), popup->Width() + 40, popup->Height());
    // Anchored left and right, the panel takes up the 40 extra pixels: 400 + 40. With the default
    // anchors it would stay 400 wide.
    EXPECT_EQ(Panel->Width(), 440);
}

TEST_F(PopupFormTest, ActivationMessagesSetTheHighlightsActiveFlag)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    struct Case {
        std::uintptr_t state;
        bool active;
    };
    // The popup is already active when it opens, so the list starts with WA_INACTIVE and then
    // alternates. Each message therefore has to change the flag; none passes by finding it already
    // right.
    for (const Case& c : {Case{WA_INACTIVE, false}, Case{WA_CLICKACTIVE, true}, Case{WA_INACTIVE, false},
                          Case{WA_ACTIVE, true}}) {
        EXPECT_EQ(popup->Perform(WM_ACTIVATE, c.state, 0), 0);
        EXPECT_EQ(ControlsTestSeam::Active(*Highlight), c.active) << c.state;
    }
}

TEST_F(PopupFormTest, PanelsActivationHandlersBecomeThePopups)
{
    Panel = Board.AddPanel("SlotPanel", Bounds(384, 8, 400, 136));
    std::vector<std::string> calls;
    // The handlers are attached before the popup opens, or the first activation would go
    // unrecorded.
    Panel->OnActivate = [&](TObject*) { calls.push_back("activate"); };
    Panel->OnDeactivate = [&](TObject*) { calls.push_back("deactivate"); };
    TPopupForm* popup = OpenWith(Panel);
    ASSERT_NE(popup, nullptr);
    // Done closes the popup, which takes the activation away from it. Exactly one call of each
    // handler is expected over the popup's life.
    popup->DoneButton()->Click();
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(calls, (std::vector<std::string>{"activate", "deactivate"}));
}

TEST_F(PopupFormTest, LeavingClosesOnlyWhenOutsideAndAskedTo)
{
    struct Case {
        bool closeOnLeave;
        bool pointerInside;
        bool closes;
    };
    // All four combinations; the popup closes only when it is asked to close on leaving and the
    // pointer is really outside.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closeOnLeave << c.pointerInside);
        // The first case closes the popup, so it is shown again for each case.
        popup->Show();
        popup->SetCloseOnLeave(c.closeOnLeave);
        // The outer rectangle counts: its last row and column are inside, the next ones outside.
        const TPoint inside{popup->Left() + popup->Width() - 1, popup->Top() + popup->Height() - 1};
        // One pixel past the right edge, level with the top. With Left 384 and Width 250, column
        // 633 is still inside and 634 is the first one outside.
        const TPoint outside{popup->Left() + popup->Width(), popup->Top()};
        THighlightBoard::PointAt(c.pointerInside ? inside : outside);
        // The message is sent even with the pointer inside, so the form has to judge by the
        // pointer's position and not by the message alone.
        popup->Perform(CM_MOUSELEAVE);
        EXPECT_EQ(!popup->Visible(), c.closes);
    }
}

TEST_F(PopupFormTest, ClosingHidesTheSameWindowWhereTheUserLeftIt)
{
    TPopupForm* popup = Open(Bounds(384, 8, 250, 136));
    ASSERT_NE(popup, nullptr);
    Highlight->Click();
    // Moves and enlarges the popup, so that a reopened window placed or sized afresh would be
    // noticed.
    popup->SetBounds(120, 80, popup->Width() + 30, popup->Height() + 20);
    const TRect left = popup->BoundsRect();
    popup->Close();
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(ControlsTestSeam::Lit(*Highlight));
    Highlight->Perform(CM_MOUSEENTER);
    // Entering again shows the existing form. Building a second one would lose the place and size
    // that the user chose.
    EXPECT_EQ(Highlight->Popup(), popup);
    EXPECT_TRUE(popup->Visible());
    EXPECT_EQ(popup->BoundsRect(), left);
}

TEST_F(PopupFormTest, LinesAreCopiedOnceWhenThePopupIsBuilt)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    Panel->SetLines(TStrings({"Changed later."}));
    // The memo still holds the two lines from Open, not the single new one, so later changes to
    // the panel's lines do not reach a popup already built.
    EXPECT_EQ(static_cast<TMemo*>(Child(popup, "StatusMemo"))->Lines().Count(), 2);
}

TEST_F(PopupFormTest, AnyWindowWithTheTitleAndKindCountsAsTheLinkedPopup)
{
    // Shares just the caption, without the ampersand, and the tag with the popup that would be
    // built. It exists before the highlight is entered, so no popup is made and the panel stays on
    // the board, yet the highlight still lights up.
    TForm stranger(nullptr);
    stranger.SetCaption("mPCIe / mSATA");
    stranger.SetTag(htSettings);
    EXPECT_EQ(Open(Bounds(384, 8, 400, 136)), nullptr);
    EXPECT_TRUE(ControlsTestSeam::Lit(*Highlight));
    EXPECT_FALSE(ControlsTestSeam::InPopup(*Panel));
}

} // namespace

// Tests register themselves during static initialisation, before main runs, so those defined
// further down are run as well.
int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}

// ---- A window manager's frame, the keyboard and screen readers --------------------------------

TEST(PopupFormPlacement, OnceTheFrameIsKnownThePopupWithItsFrameLiesOnTheWorkArea)
{
    struct Case {
        const char* what;
        TPoint panel;
        TRect area;
        TPoint expected;
    };
    // A 400 x 136 panel gives a client area of 400 x 245; the frame adds 2 x 21 pixels.
    const Case cases[] = {
        {"fits with its frame", {100, 300}, Bounds(0, 0, 1024, 768), {100, 300}},
        {"the title bar pushes it past the bottom", {100, 523}, Bounds(0, 0, 1024, 768), {100, 502}},
        {"the frame pushes it past the right edge", {623, 100}, Bounds(0, 0, 1024, 768), {622, 100}},
        {"below a top panel", {100, 10}, Bounds(0, 30, 1024, 738), {100, 30}},
        {"taller than the work area keeps its title bar on it", {100, 50}, Bounds(0, 20, 1024, 200), {100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THighlightBoard board;
        TestSeam::PretendWorkArea(c.area);
        TPopupForm* popup = OpenOnUncentredBoard(board, c.panel)->Popup();
        ASSERT_NE(popup, nullptr);
        // The frame becomes known only after the popup has been placed, as with a real window
        // manager. Processing messages then lets the form correct its position.
        TestSeam::PretendFrame(popup, QMargins(1, 20, 1, 1));
        THighlightBoard::ProcessMessages();
        EXPECT_EQ((TPoint{popup->Left(), popup->Top()}), c.expected);
        EXPECT_EQ(popup->ClientWidth(), 400) << "the client area keeps its size";
        EXPECT_EQ(popup->ClientHeight(), 245);
        TestSeam::PretendWorkArea(std::nullopt);
    }
}

TEST_F(PopupFormTest, TheKeyboardStartsOnTheFirstOptionAndTabGoesFromTopToBottom)
{
    Panel = Board.AddPanel("OptionPanel", Bounds(384, 8, 250, 136), {"Pick one."});
    auto* group = new TRadioGroup(Board.Host);
    group->SetName("Options");
    group->SetParent(Panel);
    group->SetBounds(8, 40, 200, 60);
    group->SetCaption("Mode");
    group->Items().Add("Auto");
    group->Items().Add("Manual");
    // Selects the second option, so that a focus which simply goes to the first radio button would
    // be noticed.
    group->SetItemIndex(1);
    TPopupForm* popup = OpenWith(Panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), TestSeam::RadioButton(group, 1)) << "the keyboard is on the selected option";
    EXPECT_TRUE(Panel->Focused());
    EXPECT_FALSE(popup->DoneButton()->Focused());

    std::vector<QWidget*> order{TestSeam::RadioButton(group, 1)};
    // Follows the focus chain round from the selected option, keeping visible widgets that accept
    // Tab, until it is back at the start or has five stops. The unselected option is left out,
    // since the group counts as one stop, on its selected button.
    for (QWidget* w = TestSeam::RadioButton(group, 1)->nextInFocusChain(); w != TestSeam::RadioButton(group, 1) && order.size() < 5;
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w != TestSeam::RadioButton(group, 0))
            order.push_back(w);
    const std::vector<QWidget*> expected = {TestSeam::RadioButton(group, 1), TestSeam::Widget(static_cast<TWinControl*>(Child(popup, "StatusMemo"))),
                                            TestSeam::Widget(static_cast<TWinControl*>(Child(popup, "PreviousButton"))),
                                            TestSeam::Widget(static_cast<TWinControl*>(Child(popup, "NextButton"))),
                                            TestSeam::Widget(popup->DoneButton())};
    EXPECT_EQ(order, expected) << "options, the memo, then Previous, Next and Done";
}

// A panel as the board definition lays one out: its switch banks placed before its options.
class PopupBankTest : public PopupFormTest {
protected:
    void SetUp() override
    {
        // The banks are made before the option group, so an order of keyboard stops that merely
        // followed creation would put them first and fail the Tab test.
        Panel = Board.AddPanel("BankPanel", Bounds(384, 8, 250, 136), {"Pick one."});
        First = AddBank(Bounds(190, 8, 53, 43), "01");
        Second = AddBank(Bounds(190, 70, 53, 43), "10");
        Group = new TRadioGroup(Board.Host);
        Group->SetParent(Panel);
        Group->SetBounds(8, 40, 170, 60);
        Group->SetCaption("Mode");
        Group->Items().Add("Auto");
        Group->Items().Add("Manual");
        Group->SetItemIndex(1);
        Popup = OpenWith(Panel);
        ASSERT_NE(Popup, nullptr);
        // QApplication::focusWidget() is null unless a window of the application is active, and
        // Press and Stop both depend on it.
        QApplication::setActiveWindow(TestSeam::Widget(Popup)->window());
        THighlightBoard::ProcessMessages();
    }

    // The bits read from left to right as switch 1, switch 2, with 1 for ON: "01" is switch 1 OFF
    // and switch 2 ON. The number of switches is set before the value.
    TDipSwitch* AddBank(TRect bounds, const char* bits)
    {
        auto* bank = new TDipSwitch(Board.Host);
        bank->SetParent(Panel);
        bank->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        bank->SetNumSwitches(2);
        bank->SetBinaryValueStr(bits);
        return bank;
    }

    // Sends a press and a release to the widget that has the keyboard at the start; the release
    // goes to that same widget even if the press moves the focus, as Tab does. It returns void
    // because a fatal assertion needs that, and such a failure leaves only this function.
    static void Press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the keyboard";
        const QString text = key == Qt::Key_Space ? " " : key == Qt::Key_Return ? "\r" : "";
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
        THighlightBoard::ProcessMessages();
    }

    // Where the keyboard is, as a person sees it: an option, a bank, the memo or a button.
    std::string Stop() const
    {
        const QWidget* focus = QApplication::focusWidget();
        // The banks have no widget of their own. The panel's widget holds the focus for them, and
        // the bank itself has to say whether it is the marked one.
        if (focus == TestSeam::Widget(Panel))
            return First->HasKeyboardFocus() ? "first bank" : Second->HasKeyboardFocus() ? "second bank" : "the panel, nothing marked";
        if (focus == TestSeam::RadioButton(Group, 1))
            return "option";
        for (const char* name : {"StatusMemo", "PreviousButton", "NextButton", "DoneButton"})
            if (focus == TestSeam::Widget(static_cast<TWinControl*>(Child(Popup, name))))
                return name;
        return "elsewhere";
    }

    // The panel's pixels where the banks lie.
    QImage Banks() const { return TestSeam::Widget(Panel)->grab(QRect(190, 8, 53, 105)).toImage(); }

    TDipSwitch* First = nullptr;
    TDipSwitch* Second = nullptr;
    TRadioGroup* Group = nullptr;
    TPopupForm* Popup = nullptr;
};

TEST_F(PopupBankTest, TabReachesTheBanksAfterTheOptionsAndGoesOnRoundThePopup)
{
    ASSERT_EQ(Stop(), "option") << "the popup opens with the keyboard on its option";
    struct Step {
        Qt::Key Key;
        const char* Stop;
    };
    // Seven Tabs go once round and return to the option, then seven Shift+Tabs take the same round
    // backwards. This checks the wrap at both ends.
    const Step steps[] = {
        {Qt::Key_Tab, "first bank"},       {Qt::Key_Tab, "second bank"},    {Qt::Key_Tab, "StatusMemo"},
        {Qt::Key_Tab, "PreviousButton"},   {Qt::Key_Tab, "NextButton"},     {Qt::Key_Tab, "DoneButton"},
        {Qt::Key_Tab, "option"},           {Qt::Key_Backtab, "DoneButton"}, {Qt::Key_Backtab, "NextButton"},
        {Qt::Key_Backtab, "PreviousButton"}, {Qt::Key_Backtab, "StatusMemo"}, {Qt::Key_Backtab, "second bank"},
        {Qt::Key_Backtab, "first bank"},   {Qt::Key_Backtab, "option"},
    };
    // Collects the route so far, so that a failure shows every stop before the wrong one.
    std::string path = Stop();
    for (const Step& step : steps) {
        Press(step.Key);
        path += std::string(step.Key == Qt::Key_Tab ? " Tab " : " Shift+Tab ") + Stop();
        ASSERT_EQ(Stop(), step.Stop) << path;
    }
}

TEST_F(PopupBankTest, TheBankWithTheKeyboardIsFocusedReadOnlyAndKeysChangeNothing)
{
    std::vector<std::string> heard;
    TestSeam::HearAnnouncements([&](const TControl*, const std::string& text) { heard.push_back(text); });
    // The mask leaves out state bits that do not matter here. The bank can be focused but does not
    // have the focus yet.
    EXPECT_EQ(First->AccessibleState() & (asFocusable | asFocused | asReadOnly), unsigned(asFocusable | asReadOnly));
    Press(Qt::Key_Tab);
    ASSERT_EQ(Stop(), "first bank");
    EXPECT_EQ(First->AccessibleState() & (asFocusable | asFocused | asReadOnly), unsigned(asFocusable | asFocused | asReadOnly));
    EXPECT_EQ(Second->AccessibleState() & asFocused, 0u);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                        Qt::Key_Right, Qt::Key_Home, Qt::Key_1}) {
        Press(key);
        EXPECT_TRUE(Popup->Visible()) << "key " << key;
        EXPECT_EQ(Stop(), "first bank") << "key " << key;
        EXPECT_EQ(First->BinaryValueStr(), "01") << "key " << key;
        EXPECT_EQ(Group->ItemIndex(), 1) << "key " << key;
    }
    // Three announcements for nine keys: the arrows, Home and 1 are silent, and so is the Tab that
    // reached the bank.
    EXPECT_EQ(heard, (std::vector<std::string>(3, "mPCIe / mSATA switches: switch 1 OFF, switch 2 ON")))
        << "Space, Return and Enter say the positions again";
    // The listener refers to the local vector, so it has to be removed before the vector goes out
    // of scope.
    TestSeam::HearAnnouncements(nullptr);
}

TEST_F(PopupBankTest, TheFocusMarkIsDrawnOnlyWhileTheBankHasTheKeyboard)
{
    const QImage before = Banks();
    Press(Qt::Key_Tab);
    const QImage marked = Banks();
    ASSERT_EQ(marked.size(), before.size());
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (marked.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                // The bank is 53 x 43, so columns 0 and 52 and rows 0 and 42 are its edge. A
                // changed pixel in the second bank, which starts at row 62 of the image, would
                // fail here as well.
                EXPECT_TRUE(x == 0 || x == 52 || y == 0 || y == 42) << "only the bank's edge changes, not " << x << "," << y;
                EXPECT_TRUE(qGray(marked.pixel(x, y)) == 0 || qGray(marked.pixel(x, y)) == 255) << "the mark is black and white";
            }
    EXPECT_GT(changed, 20) << "the first bank shows the mark";

    QApplication::setActiveWindow(TestSeam::Widget(Board.Host)->window());
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(Banks(), before) << "the popup without the keyboard looks as before";
    QApplication::setActiveWindow(TestSeam::Widget(Popup)->window());
    THighlightBoard::ProcessMessages();
    ASSERT_EQ(Stop(), "first bank") << "coming back to the popup keeps the keyboard on the bank";
    // The first Tab goes to the second bank and the next to the memo, so neither bank may still
    // show a mark.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Banks(), before) << "the mark goes with the keyboard";
}

TEST_F(PopupBankTest, AClickOnABankLeavesTheKeyboardOnTheOption)
{
    // The point is in the panel's coordinates, 200, 28, which is inside the first bank. The events
    // go to the panel's widget, since the bank has none.
    const QPointF at(First->Left() + 10, First->Top() + 20);
    QMouseEvent press(QEvent::MouseButtonPress, at, TestSeam::Widget(Panel)->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(TestSeam::Widget(Panel), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, TestSeam::Widget(Panel)->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(TestSeam::Widget(Panel), &release);
    THighlightBoard::ProcessMessages();
    EXPECT_EQ(Stop(), "option");
}

TEST_F(PopupFormTest, EscClosesThePopupAsDoneDoes)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the memo and not to the form, because Esc has to work while a control inside the
    // popup has the keyboard.
    QApplication::sendEvent(TestSeam::Widget(static_cast<TWinControl*>(Child(popup, "StatusMemo"))), &escape);
    THighlightBoard::ProcessMessages();
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(ControlsTestSeam::Lit(*Highlight)) << "closing by Esc unlights the circle as Done does";
}

TEST_F(PopupFormTest, AShownAgainPopupHasTheKeyboardOnItsOptionNotOnDone)
{
    Panel = Board.AddPanel("OptionPanel", Bounds(384, 8, 250, 136));
    auto* box = new TCheckBox(Board.Host);
    box->SetParent(Panel);
    box->SetBounds(8, 40, 100, 17);
    box->SetCaption("Slot 1");
    TPopupForm* popup = OpenWith(Panel);
    ASSERT_NE(popup, nullptr);
    // Leaves the focus on Done when the popup is hidden. Without a reset on showing, the window
    // would reopen with the keyboard still there.
    popup->DoneButton()->SetFocus();
    popup->DoneButton()->Click();
    ASSERT_FALSE(popup->Visible());
    // Reopens through the menu entry and not by entering the highlight, so this second way of
    // showing the popup is covered too.
    TMenuItem* entry = Board.Entry("&Settings", "&mPCIe / mSATA");
    ASSERT_NE(entry, nullptr);
    entry->Click();
    THighlightBoard::ProcessMessages();
    EXPECT_TRUE(popup->Visible());
    // The control that gets the keyboard as soon as the window is active.
    const QWidget* keyboard = TestSeam::Widget(popup)->focusWidget();
    EXPECT_NE(keyboard, TestSeam::Widget(popup->DoneButton())) << "Space must not close the popup that just opened";
    EXPECT_EQ(keyboard, TestSeam::Widget(box));
}

TEST_F(PopupFormTest, ScreenReadersFindTheMemoAndTheStatusBarByTheirPurpose)
{
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    QAccessibleInterface* memo =
        QAccessible::queryAccessibleInterface(TestSeam::Widget(static_cast<TWinControl*>(Child(popup, "StatusMemo"))));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(QAccessible::Name), "Description");
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(TestSeam::Widget(popup->PopupStatus()));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);

    // Added after the popup was built. The bank takes its name from the popup it now stands in,
    // and a hint, once set, goes before that name.
    auto* bank = new TDipSwitch(Board.Host);
    bank->SetParent(Panel);
    bank->SetNumSwitches(2);
    EXPECT_EQ(bank->AccessibleName(), "mPCIe / mSATA") << "the bank is named after its popup's circle";
    bank->SetBinaryValueStr("01");
    EXPECT_EQ(bank->AccessibleDescription(), "switch 1 OFF, switch 2 ON");
    bank->SetHint("Slot modes");
    EXPECT_EQ(bank->AccessibleName(), "Slot modes") << "a hint still names the bank";
}

TEST_F(PopupFormTest, AChangedBankInAShownPopupIsAnnouncedWithItsNewPositions)
{
    std::vector<std::string> heard;
    TestSeam::HearAnnouncements([&](const TControl*, const std::string& text) { heard.push_back(text); });
    TPopupForm* popup = Open(Bounds(384, 8, 400, 136));
    ASSERT_NE(popup, nullptr);
    auto* bank = new TDipSwitch(Board.Host);
    bank->SetParent(Panel);
    bank->SetNumSwitches(2);
    // Opening the popup and setting up the bank may have announced something; only the changes
    // below are to be counted.
    heard.clear();
    bank->SetBinaryValueStr("01");
    bank->SetBinaryValueStr("01");
    EXPECT_EQ(heard, (std::vector<std::string>{"mPCIe / mSATA switches: switch 1 OFF, switch 2 ON"}))
        << "one announcement per change, none for the same value";
    popup->Close();
    // The value does change here, so the silence comes from the popup being hidden and not from an
    // equal value.
    bank->SetBinaryValueStr("11");
    EXPECT_EQ(heard.size(), 1u) << "a bank that is not shown says nothing";
    TestSeam::HearAnnouncements(nullptr);
}

// ---- A popup on its own: the events it raises for its owner --------------------------------

class PopupEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Popup = std::make_unique<TPopupForm>(nullptr);
        Popup->AdoptPanel(nullptr);
        Popup->SizeAndPlace({Bounds(88, 202, 600, 300), std::nullopt, 1.0});
        Popup->CreateContents(58, nullptr);
    }

    TButton* Button(const std::string& name) const { return static_cast<TButton*>(Child(Popup.get(), name)); }

    std::unique_ptr<TPopupForm> Popup;
};

TEST_F(PopupEventsTest, EachButtonRaisesItsOwnEventWithTheButtonAsSender)
{
    std::vector<std::string> raised;
    std::vector<TObject*> senders;
    Popup->OnPrevious = [&](TObject* sender) { raised.push_back("previous"), senders.push_back(sender); };
    Popup->OnNext = [&](TObject* sender) { raised.push_back("next"), senders.push_back(sender); };
    Popup->OnDone = [&](TObject* sender) { raised.push_back("done"), senders.push_back(sender); };
    // Clicked in a different order from their layout, so that events wired to the wrong button
    // cannot match by chance.
    for (const char* name : {"NextButton", "DoneButton", "PreviousButton"})
        Button(name)->Click();
    EXPECT_EQ(raised, (std::vector<std::string>{"next", "done", "previous"}));
    EXPECT_EQ(senders, (std::vector<TObject*>{Button("NextButton"), Button("DoneButton"), Button("PreviousButton")}));
}

TEST_F(PopupEventsTest, WithoutHandlersTheButtonsAndActivationDoNothing)
{
    Popup->Show();
    for (const char* name : {"PreviousButton", "NextButton", "DoneButton"})
        Button(name)->Click();
    EXPECT_TRUE(Popup->Visible()) << "closing on Done is the owner's business";
    EXPECT_EQ(Popup->Perform(WM_ACTIVATE, WA_ACTIVE, 0), 0);
    Popup->Close();
}

TEST_F(PopupEventsTest, ActivationIsReportedToTheOwner)
{
    std::vector<bool> reported;
    Popup->OnActiveChange = [&](bool active) { reported.push_back(active); };
    // Both nonzero states count as active, so WA_CLICKACTIVE is reported as true just like
    // WA_ACTIVE.
    for (std::uintptr_t state : {WA_ACTIVE, WA_INACTIVE, WA_CLICKACTIVE})
        EXPECT_EQ(Popup->Perform(WM_ACTIVATE, state, 0), 0);
    EXPECT_EQ(reported, (std::vector<bool>{true, false, true}));
}

TEST_F(PopupEventsTest, TheAccessibleTitleNamesTheBankInside)
{
    auto* bank = new TDipSwitch(Popup.get());
    bank->SetParent(Popup.get());
    EXPECT_EQ(bank->AccessibleName(), "DIP switches") << "a popup without owner names no circle";
    TBoardHighlight owner(nullptr);
    // Declared after its owner, so the popup is destroyed first when the test ends.
    TPopupForm owned(&owner);
    auto* ownedBank = new TDipSwitch(&owned);
    ownedBank->SetParent(&owned);
    // The title is plain text here: its ampersand is kept, unlike the mnemonic in a highlight's
    // caption.
    owned.SetAccessibleTitle("USB & CPU Type");
    EXPECT_EQ(ownedBank->AccessibleName(), "USB & CPU Type");
}
