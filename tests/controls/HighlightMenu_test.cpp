/*
 * Checks how the highlights on a board become menu entries, and how those entries, the highlights
 * and their popups keep in step. Most tests follow one path: add highlights to the board, paint it
 * so that groups and entries get built, then look the entries up by component name and click them.
 * The fixture holds the board and the lookup helpers, and the parameterised suites reuse it to run
 * one body over several orders or opening routes. Painting has to come after the highlights, names
 * and menu are set up, and before an entry is looked up.
 */
#include "controls/HighlightMenu.h"

#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "support/ControlsTestSeam.h"
#include "controls/PopupForm.h"
#include "controls/RadioPanel.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/core/Exceptions.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Panel.h"
#include "support/HighlightBoard.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Clicks one of the popup's buttons, as the user does.
void Press(TPopupForm* popup, const std::string& button)
{
    LayerCast<TButton>(popup->FindComponent(button))->Click();
}

using Captions = std::vector<std::string>;

class HighlightMenuTest : public ::testing::Test {
public:
    // Runs even when a failed ASSERT leaves a test early. A handler may capture locals of the test
    // body by reference, so it must not outlive that body.
    void TearDown() override { TestSeam::AnswerMessageBoxes(nullptr); }

    // Highlights side by side along the board's top, in the order given.
    TBoardHighlight* Add(const std::string& name, const std::string& title, THighlightType kind = htSettings)
    {
        // The position follows from the number of controls already on the board: with none the
        // left edge is 10, then 50, then 90. At a width of 25 this leaves a gap of 15, so
        // neighbours never overlap.
        const int left = 10 + 40 * Board.Board->ControlCount();
        return Board.AddHighlight(name, title, Bounds(left, 10, 25, 33), kind);
    }

    // Looks up by component name, not by caption, and gives null when the host owns nothing of
    // that name. The cast is unchecked, so the name must be that of a menu item.
    TMenuItem* Entry(const std::string& name) const { return static_cast<TMenuItem*>(Board.Host->FindComponent(name)); }

    // The three highlights of the assistant's board, each with its own panel.
    void AddBoardDefinitionHighlights()
    {
        // In a caption a double ampersand shows as one and a single one marks the access key.
        // Entry names keep just the letters of these titles plus a number, so this one becomes
        // USBCPUType1 and the next mPCIemSATA1.
        Usb = Add("USBHighlight", "USB && CPU Ty&pe");
        Slots = Add("SlotHighlight", "&mPCIe / mSATA");
        Wireless = Add("WirelessHighlight", "&Wireless Disable");
        Usb->SetRadioPanel(Board.AddPanel("USBStackTypePanel", Bounds(384, 8, 250, 136)));
        Slots->SetRadioPanel(Board.AddPanel("SlotPanel", Bounds(384, 8, 250, 136)));
        Wireless->SetRadioPanel(Board.AddPanel("WirelessPanel", Bounds(384, 8, 250, 136)));
    }

    // A highlight has no popup until it is first opened, so the null test must come before the
    // visibility test.
    static bool Open(const TBoardHighlight* h) { return h->Popup() && h->Popup()->Visible(); }

    // GoogleTest constructs a new fixture for each test, so names, entries and popups left by one
    // test cannot affect the numbering or state seen by the next.
    THighlightBoard Board;
    // These three stay null unless the test calls AddBoardDefinitionHighlights; tests that add
    // their own highlights must not use them.
    TBoardHighlight* Usb = nullptr;
    TBoardHighlight* Slots = nullptr;
    TBoardHighlight* Wireless = nullptr;
};

// ---- Building the entries ----------------------------------------------------------------

TEST_F(HighlightMenuTest, BoardDefinitionGetsOneSettingsGroupWithItsThreeTitles)
{
    AddBoardDefinitionHighlights();
    Board.Paint();
    EXPECT_EQ(Board.TopLevelCaptions(), (Captions{"&File", "&Settings", "&Help"}));
    TMenuItem* group = Entry("Settings1");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Caption(), "&Settings");
    const std::pair<const char*, const char*> entries[] = {
        {"USBCPUType1", "USB && CPU Ty&pe"}, {"mPCIemSATA1", "&mPCIe / mSATA"}, {"WirelessDisable1", "&Wireless Disable"}};
    // A fatal check, because the loop below indexes three items and must not run past a shorter
    // group.
    ASSERT_EQ(group->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group->Items(i)->Name(), entries[i].first);
        EXPECT_EQ(group->Items(i)->Caption(), entries[i].second);
        // The parent item only places an entry in the menu; ownership by the host is what lets
        // Entry find it by name.
        EXPECT_EQ(group->Items(i)->Owner(), Board.Host) << "entries belong to the menu's owner";
        EXPECT_FALSE(group->Items(i)->Checked());
    }
    EXPECT_EQ(Usb->Menu(), Board.Menu);
}

// One run of the order test: the kinds are created in the order listed and may repeat. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct OrderCase {
    const char* name;
    std::vector<THighlightType> kinds;
    bool withHelp;
    Captions expected;
};

class GroupOrderTest : public HighlightMenuTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(GroupOrderTest, GroupsStandSettingsCalibrationOptionsBeforeHelp)
{
    // Help goes before the first paint, because the groups find their places while the entries are
    // being built.
    if (!GetParam().withHelp)
        delete Entry("Help1");
    int n = 0;
    for (THighlightType kind : GetParam().kinds) {
        // Numbered titles keep the highlights from being linked. Two calibration highlights become
        // "Title 1" and "Title 2", yet the expected menu still holds a single Calibration group.
        const std::string number = std::to_string(++n);
        Add("Highlight" + number, "Title " + number, kind);
    }
    Board.Paint();
    EXPECT_EQ(Board.TopLevelCaptions(), GetParam().expected);
}

// The same three kinds are created in differing orders and must give the same menu. Options,
// Calibration, Settings still reads Settings, Calibration, Options, so neither creation order nor
// the presence of Help decides the sequence.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GroupOrderTest,
    ::testing::Values(
        OrderCase{"OptionsFirstWithHelp", {htOptions, htCalibration, htSettings}, true,
                  {"&File", "&Settings", "&Calibration", "&Options", "&Help"}},
        OrderCase{"SettingsFirstWithHelp", {htSettings, htCalibration, htOptions}, true,
                  {"&File", "&Settings", "&Calibration", "&Options", "&Help"}},
        OrderCase{"OptionsFirstWithoutHelp", {htOptions, htCalibration, htSettings}, false,
                  {"&File", "&Settings", "&Calibration", "&Options"}},
        OrderCase{"SettingsFirstWithoutHelp", {htSettings, htOptions, htCalibration}, false,
                  {"&File", "&Settings", "&Calibration", "&Options"}},
        OrderCase{"OnlyCalibrationWithoutHelp", {htCalibration, htCalibration}, false, {"&File", "&Calibration"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(HighlightMenuTest, NamesTakeTheSmallestFreeNumberRegardlessOfCase)
{
    // A plain component is enough to occupy a name, since names are shared by everything the host
    // owns. With "settings1" and "POWER1" taken in another case, the group must become Settings2
    // and the entry Power2.
    auto* taken = new TComponent(Board.Host);
    taken->SetName("settings1");
    auto* alsoTaken = new TComponent(Board.Host);
    alsoTaken->SetName("POWER1");
    Add("PowerHighlight", "Po&wer");
    Board.Paint();
    ASSERT_NE(Entry("Settings2"), nullptr);
    EXPECT_EQ(Entry("Settings2")->Caption(), "&Settings");
    ASSERT_NE(Entry("Power2"), nullptr);
    EXPECT_EQ(Entry("Power2")->Caption(), "Po&wer");
}

TEST_F(HighlightMenuTest, LinkedHighlightsShareOneEntryAndAnotherKindGetsItsOwn)
{
    Add("TypeA", "Ty&pe");
    Add("TypeB", "Ty&pe");
    // Same title but another kind, so it is not linked to the first two. Three highlights thus
    // give two entries, Type1 and Type2, numbered across both groups because they share one owner;
    // a Type3 would mean that the linked pair had made two.
    Add("TypeCalibration", "Ty&pe", htCalibration);
    Board.Paint();
    EXPECT_EQ(Board.EntryCaptions("&Settings"), (Captions{"Ty&pe"}));
    EXPECT_EQ(Board.EntryCaptions("&Calibration"), (Captions{"Ty&pe"}));
    EXPECT_NE(Entry("Type1"), nullptr);
    EXPECT_NE(Entry("Type2"), nullptr);
    EXPECT_EQ(Entry("Type3"), nullptr);
}

TEST_F(HighlightMenuTest, EmptyTitleMakesTheGroupButNoEntryAndAStemlessTitleAFallbackName)
{
    Add("Untitled", "", htOptions);
    // This title has no letters to form a name from, so the entry is called Entry1 while its
    // caption stays as given.
    Add("Numbers", "12 / 5", htCalibration);
    Board.Paint();
    EXPECT_EQ(Board.TopLevelCaptions(), (Captions{"&File", "&Calibration", "&Options", "&Help"}));
    EXPECT_TRUE(Board.EntryCaptions("&Options").empty());
    ASSERT_NE(Entry("Entry1"), nullptr);
    EXPECT_EQ(Entry("Entry1")->Caption(), "12 / 5");
}

TEST_F(HighlightMenuTest, OnlyPaintedHighlightsOnABoardImageGetEntries)
{
    TBoardHighlight* hidden = Add("Hidden", "Hidden");
    hidden->SetVisible(false);
    auto* panel = new TPanel(Board.Host);
    panel->SetParent(Board.Host);
    panel->SetBounds(0, 0, 100, 100);
    // This highlight is painted but its parent is a plain panel, whereas the hidden one sits on
    // the board but is not painted. The LooksBuilt checks below keep the two reasons for a missing
    // entry apart.
    auto* elsewhere = new TBoardHighlight(Board.Host);
    elsewhere->SetParent(panel);
    elsewhere->SetTitle("Elsewhere");
    Board.Paint();
    EXPECT_FALSE(ControlsTestSeam::LooksBuilt(*hidden));
    EXPECT_TRUE(ControlsTestSeam::LooksBuilt(*elsewhere));
    EXPECT_EQ(elsewhere->Menu(), nullptr);
    EXPECT_EQ(Board.TopLevelCaptions(), (Captions{"&File", "&Help"}));
}

TEST(HighlightMenuUnpainted, AHighlightOutsideTheWindowIsListedInOrderOnceTheBoardIsShown)
{
    // The board is wider than its window: the middle highlight lies beyond the window's right edge.
    THighlightBoard board(clBlack, 2400, 300);
    // Centring could shift a board wider than its window, and the highlight at 1800 has to stay
    // out of view.
    board.Board->SetCenterOnForm(false);
    TBoardHighlight* first = board.AddHighlight("FirstHighlight", "&First", Bounds(10, 10, 25, 33));
    TBoardHighlight* outside = board.AddHighlight("OutsideHighlight", "&Outside", Bounds(1800, 10, 25, 33));
    // Added last but placed at 60, left of the outside one at 1800. The expected order First,
    // Outside, Last therefore shows that entries follow the order of adding, not the position.
    board.AddHighlight("LastHighlight", "&Last", Bounds(60, 10, 25, 33));
    board.Host->Show();
    THighlightBoard::ProcessMessages();
    ASSERT_FALSE(ControlsTestSeam::LooksBuilt(*outside)) << "the highlight outside the window is never painted";
    EXPECT_TRUE(ControlsTestSeam::LooksBuilt(*first));
    EXPECT_EQ(board.TopLevelCaptions(), (Captions{"&File", "&Settings", "&Help"}));
    EXPECT_EQ(board.EntryCaptions("&Settings"), (Captions{"&First", "&Outside", "&Last"}));
    EXPECT_EQ(outside->Menu(), board.Menu);
    TMenuItem* entry = board.Entry("&Settings", "&Outside");
    ASSERT_NE(entry, nullptr);
    entry->Click();
    EXPECT_TRUE(outside->Popup() && outside->Popup()->Visible()) << "its popup can be reached from the menu";
}

TEST_F(HighlightMenuTest, ABoardWithoutMenuMakesNoEntries)
{
    // Only the board's link to the menu is cut. The host's menu still exists, which is why File
    // and Help can still be read below.
    Board.Board->SetMenu(nullptr);
    TBoardHighlight* h = Add("Lone", "Lone");
    Board.Paint();
    EXPECT_EQ(h->Menu(), nullptr);
    EXPECT_EQ(Board.TopLevelCaptions(), (Captions{"&File", "&Help"}));
    h->Perform(CM_MOUSEENTER);
    ASSERT_NE(h->Popup(), nullptr);
    Press(h->Popup(), "NextButton");
    Press(h->Popup(), "PreviousButton");
    EXPECT_TRUE(Open(h)) << "stepping needs a menu: the popup stays open";
}

// ---- Check marks and entry clicks --------------------------------------------------------

TEST_F(HighlightMenuTest, CheckMarkGoesToTheFirstMatchingEntryOnly)
{
    AddBoardDefinitionHighlights();
    Board.Paint();
    // The twin is appended after the three real entries with the caption of the second. Matching
    // goes by caption and must stop at the first hit, so the twin stays unchecked.
    auto* twin = new TMenuItem(Board.Host);
    twin->SetCaption("&mPCIe / mSATA");
    Entry("Settings1")->Add(twin);
    ControlsTestSeam::CheckMenuEntry(*Slots, true);
    EXPECT_TRUE(Entry("mPCIemSATA1")->Checked());
    EXPECT_FALSE(twin->Checked());
    EXPECT_FALSE(Entry("USBCPUType1")->Checked());
    ControlsTestSeam::CheckMenuEntry(*Slots, false);
    EXPECT_FALSE(Entry("mPCIemSATA1")->Checked());
}

TEST_F(HighlightMenuTest, ClickingAnEntryOpensPinnedAndClickingAgainCloses)
{
    AddBoardDefinitionHighlights();
    Board.Paint();
    TMenuItem* entry = Entry("mPCIemSATA1");
    Slots->Perform(CM_MOUSEENTER);
    EXPECT_FALSE(entry->Checked()) << "hovering alone never checks the entry";
    // The hover popup is closed so that the click below starts from a closed, unchecked state.
    Slots->Popup()->Close();

    entry->Click();
    // Focus changes arrive through the message queue, so it is drained before Active is checked.
    THighlightBoard::ProcessMessages();
    EXPECT_TRUE(Open(Slots));
    EXPECT_TRUE(ControlsTestSeam::Pinned(*Slots));
    EXPECT_TRUE(entry->Checked());
    EXPECT_TRUE(Slots->Popup()->Active()) << "the popup takes the focus";

    entry->Click();
    EXPECT_FALSE(Open(Slots));
    EXPECT_FALSE(entry->Checked());
    EXPECT_FALSE(ControlsTestSeam::Lit(*Slots));
}

TEST_F(HighlightMenuTest, ACheckedSharedEntryClosesThePopupOfTheLinkedOwner)
{
    TBoardHighlight* maker = Add("TypeA", "Ty&pe");
    TBoardHighlight* owner = Add("TypeB", "Ty&pe");
    Board.Paint();
    // Opens the popup of the second highlight only; the asserts below make sure the first has
    // none. The shared entry must then close the popup that is really open, not look just at the
    // highlight that made the entry.
    owner->Perform(CM_MOUSEENTER);
    ASSERT_NE(owner->Popup(), nullptr);
    ASSERT_EQ(maker->Popup(), nullptr);
    owner->Click();
    TMenuItem* entry = Entry("Type1");
    ASSERT_TRUE(entry->Checked());
    entry->Click();
    EXPECT_FALSE(Open(owner));
    EXPECT_FALSE(entry->Checked());
    EXPECT_FALSE(ControlsTestSeam::Lit(*maker) || ControlsTestSeam::Lit(*owner));
}

// Every way of opening a popup pinned goes through the highlight's one verb, and so acts alike.
struct OpenRoute {
    const char* name;
    // Receives the running fixture, because the routes are lambdas outside the class; they reach
    // Slots, Usb and Entry through its public members.
    std::function<void(HighlightMenuTest&)> open;
};

class PinnedOpeningTest : public HighlightMenuTest, public ::testing::WithParamInterface<OpenRoute> {};

TEST_P(PinnedOpeningTest, OpensPinnedFocusedAndCheckedAsOneClickOnTheCircle)
{
    AddBoardDefinitionHighlights();
    Board.Paint();
    int clicks = 0;
    // Set before the route runs, so that an opening which skips OnClick (0) or raises it twice (2)
    // fails the count of 1 below.
    Slots->OnClick = [&](TObject* sender) {
        ++clicks;
        EXPECT_EQ(sender, Slots);
    };
    GetParam().open(*this);
    THighlightBoard::ProcessMessages();
    EXPECT_TRUE(Open(Slots));
    EXPECT_TRUE(ControlsTestSeam::Pinned(*Slots));
    EXPECT_TRUE(Entry("mPCIemSATA1")->Checked());
    EXPECT_TRUE(Slots->Popup()->Active()) << "the popup takes the focus";
    EXPECT_EQ(clicks, 1);
    // The pointer is really moved off before the leave message is sent, so only the pin can be
    // keeping the popup open.
    THighlightBoard::PointAway();
    Slots->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(Open(Slots)) << "a pinned popup stays when the pointer is elsewhere";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PinnedOpeningTest,
    ::testing::Values(
        OpenRoute{"MenuEntry", [](HighlightMenuTest& t) { t.Entry("mPCIemSATA1")->Click(); }},
        OpenRoute{"AccessiblePress", [](HighlightMenuTest& t) { t.Slots->AccessiblePress(); }},
        OpenRoute{"FirstHighlightRequest",
                  [](HighlightMenuTest& t) {
                      t.Board.Board->SetFirst(t.Slots);
                      t.Board.Board->Perform(WM_FIRSTHIGHLIGHT, 0, 0);
                  }},
        OpenRoute{"NextOnThePreviousPopup",
                  [](HighlightMenuTest& t) {
                      // The USB entry stands just before the Slots entry, so Next on its popup
                      // must land on Slots. Only clicks on Slots are counted, so opening the USB
                      // popup first does not disturb the count.
                      t.Entry("USBCPUType1")->Click();
                      Press(t.Usb->Popup(), "NextButton");
                  }}),
    [](const ::testing::TestParamInfo<OpenRoute>& info) { return std::string(info.param.name); });

// The from and to fields are entry names, which serve both to find the menu item and as keys to
// the highlight.
struct StepCase {
    const char* from;
    bool next;
    const char* to;
};

TEST_F(HighlightMenuTest, PreviousAndNextStepAlongTheEntriesAndWrap)
{
    AddBoardDefinitionHighlights();
    Board.Paint();
    const std::map<std::string, TBoardHighlight*> byName{
        {"USBCPUType1", Usb}, {"mPCIemSATA1", Slots}, {"WirelessDisable1", Wireless}};
    // With the entries at 0, 1 and 2, Next runs 0, 1, 2, 0 and Previous runs 0, 2, 1, 0, so both
    // wraps are covered.
    const StepCase cases[] = {
        {"USBCPUType1", true, "mPCIemSATA1"},      {"mPCIemSATA1", true, "WirelessDisable1"},
        {"WirelessDisable1", true, "USBCPUType1"}, {"USBCPUType1", false, "WirelessDisable1"},
        {"WirelessDisable1", false, "mPCIemSATA1"}, {"mPCIemSATA1", false, "USBCPUType1"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.next ? " Next" : " Previous"));
        TBoardHighlight* from = byName.at(c.from);
        TBoardHighlight* to = byName.at(c.to);
        Entry(c.from)->Click();
        ASSERT_TRUE(Open(from));
        const std::string button = c.next ? "NextButton" : "PreviousButton";
        static_cast<TButton*>(from->Popup()->FindComponent(button))->Click();
        THighlightBoard::ProcessMessages();
        EXPECT_FALSE(Open(from));
        EXPECT_FALSE(Entry(c.from)->Checked());
        EXPECT_TRUE(Open(to));
        EXPECT_TRUE(ControlsTestSeam::Pinned(*to));
        EXPECT_TRUE(Entry(c.to)->Checked());
        // Closes the popup again, since a click on a checked entry closes instead of opening and a
        // popup left open would upset the next case.
        Entry(c.to)->Click();
        ASSERT_FALSE(Open(to));
    }
}

TEST_F(HighlightMenuTest, NextInAGroupOfOneReopensTheSamePopup)
{
    TBoardHighlight* h = Add("Lone", "Lone", htOptions);
    Board.Paint();
    Entry("Lone1")->Click();
    TPopupForm* popup = h->Popup();
    // With one entry the next one wraps round to itself, so the step must end with the same popup
    // object open, pinned and checked.
    Press(popup, "NextButton");
    EXPECT_EQ(h->Popup(), popup);
    EXPECT_TRUE(Open(h));
    EXPECT_TRUE(ControlsTestSeam::Pinned(*h));
    EXPECT_TRUE(Entry("Lone1")->Checked());
}

TEST_F(HighlightMenuTest, StepsFindNothingOnceTheTitleChangedAndThePopupStays)
{
    AddBoardDefinitionHighlights();
    Board.Paint();
    Entry("USBCPUType1")->Click();
    // A step finds its starting point by comparing the title with the entry captions. "USB"
    // matches none of them, so neither button has anywhere to go.
    Usb->SetTitle("USB");
    Press(Usb->Popup(), "NextButton");
    Press(Usb->Popup(), "PreviousButton");
    EXPECT_TRUE(Open(Usb));
    EXPECT_FALSE(Open(Slots) || Open(Wireless));
    EXPECT_EQ(Entry("USBCPUType1")->Caption(), "USB && CPU Ty&pe") << "entries keep their caption";
}

// ---- Panel links -------------------------------------------------------------------------

TEST_F(HighlightMenuTest, APanelServesOneGroupOfLinkedHighlightsOnly)
{
    TRadioPanel* panel = Board.AddPanel("ModePanel", Bounds(0, 0, 200, 100));
    TRadioPanel* spare = Board.AddPanel("SparePanel", Bounds(0, 0, 200, 100));
    TBoardHighlight* first = Add("ModeHighlight", "Mode");
    TBoardHighlight* otherTitle = Add("PowerHighlight", "Power");
    TBoardHighlight* otherKind = Add("ModeOptions", "Mode", htOptions);
    TBoardHighlight* linked = Add("ModeTwin", "Mode");
    int boxes = 0;
    // Counts each box and answers OK at once, so that an unexpected message shows up in the count
    // instead of waiting for a user.
    TestSeam::AnswerMessageBoxes([&](const std::string&, const std::string&, unsigned) { return ++boxes, IDOK; });
    first->SetRadioPanel(panel);
    // Giving it a panel of its own first shows that a refusal keeps the previous link rather than
    // clearing it.
    otherTitle->SetRadioPanel(spare);
    otherTitle->SetRadioPanel(panel);
    EXPECT_EQ(otherTitle->RadioPanel(), spare) << "refused: the title differs";
    otherKind->SetRadioPanel(panel);
    EXPECT_EQ(otherKind->RadioPanel(), nullptr) << "refused: the kind differs";
    linked->SetRadioPanel(panel);
    EXPECT_EQ(linked->RadioPanel(), panel);
    first->SetRadioPanel(nullptr);
    EXPECT_EQ(first->RadioPanel(), nullptr);
    EXPECT_EQ(boxes, 0) << "the running program shows no message";
}

// ---- The menu helpers ---------------------------------------------------------------------

TEST(HighlightMenuHelpers, GroupCaptionsAndPrefixesPerKind)
{
    // Captions carry the access-key ampersand, while prefixes leave it out because they become
    // component names such as Settings1.
    EXPECT_EQ(GroupCaption(htOptions), "&Options");
    EXPECT_EQ(GroupCaption(htSettings), "&Settings");
    EXPECT_EQ(GroupCaption(htCalibration), "&Calibration");
    EXPECT_EQ(GroupNamePrefix(htOptions), "Options");
    EXPECT_EQ(GroupNamePrefix(htSettings), "Settings");
    EXPECT_EQ(GroupNamePrefix(htCalibration), "Calibration");
    EXPECT_THROW(GroupCaption(static_cast<THighlightType>(7)), Exception);
}

} // namespace

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
