/*
 * Checks what the support component builds in its idle handler when it has a card event: a window
 * listing the installed cards, a heading, and an entry in the host's File menu. A test makes a
 * host with MakeHost(), adjusts texts, names or environment, and then calls Build(), which sets
 * the card count and triggers the idle handler. The driver's directory and its count both come
 * from environment variables, so they have to be set before that call. The fixture restores the
 * search path afterwards, because the tests share one process.
 */
#include "controls/PCIForm.h"
#include "controls/SetupSupporter.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Memo.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// The support component's installed-cards window and its File-menu entry. The stand-in driver
// answers STUB_NUM_CARDS; each test chooses the driver's directory on the search path.
namespace {

// A host's main window with a main menu of the given top-level entries, each holding "&Exit".
class THostForm : public TForm {
    LAYER_CLASS(THostForm, TForm)
public:
    // With no captions the form gets no main menu at all, which is a different case from an empty
    // menu; Top() must not be called then.
    explicit THostForm(const std::vector<std::string>& topCaptions) : TForm(nullptr)
    {
        if (topCaptions.empty())
            return;
        auto* menu = new TMainMenu(this);
        for (const std::string& caption : topCaptions) {
            auto* top = new TMenuItem(this);
            top->SetCaption(caption);
            auto* exit = new TMenuItem(this);
            exit->SetCaption("&Exit");
            top->Add(exit);
            menu->Items()->Add(top);
        }
        SetMenu(menu);
    }

    TMenuItem* Top(int index) const { return Menu()->Items()->Items(index); }
};

class CardListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string before setenv runs, since setenv may invalidate the
        // pointer that getenv returned. An unset variable leaves FSavedPath without a value, so
        // TearDown can unset it again instead of leaving an empty one.
        if (const char* path = std::getenv("LD_LIBRARY_PATH"))
            FSavedPath = path;
        setenv("LD_LIBRARY_PATH", STUB_COMPLETE_DIR, 1);
        // No test here expects an exception at the application, so one that arrives fails the
        // test.
        Application->OnException = [](TObject*, const std::exception& error) { ADD_FAILURE() << error.what(); };
    }

    void TearDown() override
    {
        // Host stays null in a test that skips MakeHost(), and deleting null does nothing. Sup was
        // created with Host as owner and is not deleted separately.
        delete Host;
        TestSeam::SetMainForm(nullptr);
        Application->OnException = nullptr;
        if (FSavedPath)
            setenv("LD_LIBRARY_PATH", FSavedPath->c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        unsetenv("STUB_NUM_CARDS");
    }

    // A host with the menu, and its support component with the board's settings; the card texts
    // come from Texts, and Calls records every index asked for.
    void MakeHost(const std::vector<std::string>& topCaptions = {"&File", "&Help"})
    {
        Host = new THostForm(topCaptions);
        TestSeam::SetMainForm(Host);
        Sup = new TSetupSupporter(Host);
        Sup->SetCardNameA("ZT-CARRIER-X");
        Sup->SetCardNameB("ZT-OTHER");
        // Texts is read at the time of the call, so a test may fill it after MakeHost() but before
        // Build(). An index past its end gives "card".
        Sup->OnGetCardString = [this](TObject* sender, int index) {
            EXPECT_EQ(sender, Sup);
            EXPECT_TRUE(Sup->PCIForm && Sup->PCIForm->Visible()) << "the window is on screen before the listing";
            Calls.push_back(index);
            return index < static_cast<int>(Texts.size()) ? Texts[index] : std::string("card");
        };
    }

    void Build(const char* numCards)
    {
        setenv("STUB_NUM_CARDS", numCards, 1);
        bool done = true;
        Sup->AppIdle(Application, done);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(Sup->PCIForm, nullptr);
    }

    std::vector<std::string> Lines() const { return Sup->PCIForm->PCIMemo->Lines().Lines(); }
    std::string Heading() const { return Sup->HeaderLabel->Caption(); }

    THostForm* Host = nullptr;
    TSetupSupporter* Sup = nullptr;
    std::vector<std::string> Texts;
    std::vector<int> Calls;

private:
    std::optional<std::string> FSavedPath;
};

const std::string FoundHeading = "ZT-CARRIER-X Series Settings Program";
const std::string NotFoundHeading = "No ZT-CARRIER-X Series Card Found";

struct ListingCase {
    const char* name;
    const char* numCards;
    std::vector<std::string> texts;
    // Indexes for which a text was requested, in order, including cards whose text came back
    // empty.
    std::vector<int> calls;
    std::vector<std::string> lines;
    // Whether the heading announces a card. It follows the listed texts, not the count: two cards
    // with empty texts still give false.
    bool found;
};

class CardListingTest : public CardListTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(CardListingTest, ListsTheNonEmptyTextsOfTheCountedCards)
{
    const ListingCase& c = GetParam();
    MakeHost();
    Texts = c.texts;
    Build(c.numCards);
    EXPECT_EQ(Calls, c.calls);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Heading(), c.found ? FoundHeading : NotFoundHeading);
}

// With three cards and an empty middle text, indexes 0, 1 and 2 are all asked for but only two
// lines appear, with no blank between them. A count of -1 behaves like 0, and no text is
// requested.
INSTANTIATE_TEST_SUITE_P(
    Counts, CardListingTest,
    ::testing::Values(ListingCase{"NoCard", "0", {}, {}, {"No Card Found"}, false},
                      ListingCase{"NegativeCount", "-1", {}, {}, {"No Card Found"}, false},
                      ListingCase{"OneCard", "1", {"ZT-CARRIER-X #1 at 0xE000"}, {0}, {"ZT-CARRIER-X #1 at 0xE000"}, true},
                      ListingCase{"MiddleTextEmpty", "3", {"first", "", "third"}, {0, 1, 2}, {"first", "third"}, true},
                      ListingCase{"AllTextsEmpty", "2", {"", ""}, {0, 1}, {"No Card Found"}, false}),
    [](const auto& info) { return info.param.name; });

struct MissingDriverCase {
    const char* name;
    const char* directory;
};

class CardListMissingDriverTest : public CardListTest, public ::testing::WithParamInterface<MissingDriverCase> {};

// The driver would report two cards, but an absent or incomplete driver is never asked.
TEST_P(CardListMissingDriverTest, ListsNoCardWithoutAskingForAny)
{
    // Replaces the complete driver's directory that SetUp put on the path, and has to do so before
    // Build() makes the component look for the driver.
    if (GetParam().directory)
        setenv("LD_LIBRARY_PATH", GetParam().directory, 1);
    else
        unsetenv("LD_LIBRARY_PATH");
    MakeHost();
    Build("2");
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"No Card Found"});
    EXPECT_EQ(Heading(), NotFoundHeading);
    // Window and menu entry appear all the same; a missing driver affects only the listing and the
    // heading.
    EXPECT_TRUE(Sup->PCIForm->Visible());
    EXPECT_EQ(Host->Top(0)->Items(0)->Name(), "DisplayPCI");
}

INSTANTIATE_TEST_SUITE_P(Drivers, CardListMissingDriverTest,
                         ::testing::Values(MissingDriverCase{"Absent", nullptr},
                                           MissingDriverCase{"LackingAnEntry", STUB_INCOMPLETE_DIR}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CardListTest, WindowIsShownAtOnceWithListAndCloseButtonFillingThe305By122ClientArea)
{
    MakeHost();
    Build("1");
    const TPCIForm& window = *Sup->PCIForm;
    EXPECT_EQ(window.Name(), "PCIForm");
    EXPECT_EQ(window.Owner(), Host);
    EXPECT_EQ(Host->FindComponent("PCIForm"), &window);
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(window.Caption(), "ZT-CARRIER-X Cards installed");
    EXPECT_EQ(window.FormStyle(), fsStayOnTop);
    EXPECT_EQ(window.Position(), poDefaultPosOnly);
    EXPECT_EQ(window.BorderStyle(), bsSizeable);
    EXPECT_EQ(window.ClientWidth(), 305);
    EXPECT_EQ(window.ClientHeight(), 122);

    const TMemo& memo = *window.PCIMemo;
    EXPECT_EQ(memo.Name(), "PCIMemo");
    EXPECT_EQ(memo.Parent(), &window);
    // The list takes rows 0 to 88, then come 8 free rows, and the button fills rows 97 to 121,
    // which ends exactly at the client height of 122.
    EXPECT_EQ(memo.BoundsRect(), Bounds(0, 0, 305, 89));
    EXPECT_EQ(memo.Font().Name(), "Tahoma");
    EXPECT_EQ(memo.Font().Size(), 10);
    EXPECT_EQ(memo.Font().Style(), static_cast<TFontStyles>(fsBold));
    EXPECT_TRUE(memo.ReadOnly());
    EXPECT_EQ(memo.ScrollBars(), ssVertical);
    EXPECT_EQ(memo.Anchors(), static_cast<TAnchors>(akLeft | akTop | akRight | akBottom));

    const TButton& close = *window.CloseButton;
    EXPECT_EQ(close.Name(), "CloseButton");
    EXPECT_EQ(close.Parent(), &window);
    EXPECT_EQ(close.BoundsRect(), Bounds(115, 97, 73, 25));
    EXPECT_EQ(close.Caption(), "Close");
    EXPECT_TRUE(close.Cancel());
    EXPECT_EQ(window.CancelButton(), &close);
    EXPECT_EQ(close.TabOrder(), 0);
    // Neither left nor right is anchored, so the button keeps its size and shifts by half of the
    // growth in width.
    EXPECT_EQ(close.Anchors(), static_cast<TAnchors>(akBottom));
}

TEST_F(CardListTest, ResizingGivesTheGrowthToTheList)
{
    TForm main(nullptr);
    TPCIForm window(&main, "ZT-CARRIER-X");
    window.SetClientWidth(405);
    window.SetClientHeight(222);
    // Both sides grew by 100. The list takes all of it, 305 + 100 = 405 and 89 + 100 = 189, while
    // the button moves down by 100 and right by 50, from 115 to 165.
    EXPECT_EQ(window.PCIMemo->BoundsRect(), Bounds(0, 0, 405, 189));
    EXPECT_EQ(window.CloseButton->BoundsRect(), Bounds(165, 197, 73, 25));
}

TEST_F(CardListTest, FileEntryShowsTheWindowAgainAfterCloseAndTheListIsNotRefreshed)
{
    MakeHost();
    Texts = {"only card"};
    Build("1");
    TMenuItem* file = Host->Top(0);
    ASSERT_EQ(file->Count(), 2);
    TMenuItem* entry = file->Items(0);
    EXPECT_EQ(entry->Name(), "DisplayPCI");
    // The entry belongs to the menu item rather than the form, so it is looked up with
    // FindComponent on that item, as the menu test does.
    EXPECT_EQ(entry->Owner(), file);
    EXPECT_EQ(entry->Caption(), "Display ZT-CARRIER-X Cards Installed");
    EXPECT_EQ(file->Items(1)->Caption(), "&Exit");
    EXPECT_EQ(Host->Top(1)->Count(), 1) << "only the File menu gets the entry";

    TPCIForm* window = Sup->PCIForm;
    window->CloseButton->Click();
    EXPECT_FALSE(window->Visible());
    // The driver would now report three cards. Calls and Lines() staying as they were shows that
    // the entry only brings back the hidden window and asks for nothing.
    setenv("STUB_NUM_CARDS", "3", 1);
    entry->Click();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(Sup->PCIForm, window);
    EXPECT_EQ(Calls, std::vector<int>{0});
    EXPECT_EQ(Lines(), std::vector<std::string>{"only card"});
}

TEST_F(CardListTest, EscClosesTheWindow)
{
    MakeHost();
    Build("1");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the window's own widget, not to the button.
    QApplication::sendEvent(TestSeam::Widget(Sup->PCIForm), &escape);
    EXPECT_FALSE(Sup->PCIForm->Visible());
}

struct MenuCase {
    const char* name;
    std::vector<std::string> topCaptions;
    // The top-level entry that gets "DisplayPCI", or -1 for none.
    int fileIndex;
};

class CardListMenuTest : public CardListTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(CardListMenuTest, EntryGoesUnderTheFirstExactFileCaptionOnly)
{
    const MenuCase& c = GetParam();
    MakeHost(c.topCaptions);
    Build("1");
    for (int index = 0; index < static_cast<int>(c.topCaptions.size()); ++index) {
        TMenuItem* top = Host->Top(index);
        // Each top-level entry starts with one "&Exit", so a count of 2 means that the new entry
        // was added. In the last menu two entries read "&File", and only the first of them, index
        // 2, may get it.
        const bool gets = index == c.fileIndex;
        EXPECT_EQ(top->Count(), gets ? 2 : 1) << top->Caption();
        EXPECT_EQ(top->FindComponent("DisplayPCI") != nullptr, gets) << top->Caption();
    }
    EXPECT_TRUE(Sup->PCIForm->Visible()) << "the window is built without the entry too";
    EXPECT_EQ(Lines(), std::vector<std::string>{"card"});
}

INSTANTIATE_TEST_SUITE_P(
    Menus, CardListMenuTest,
    ::testing::Values(MenuCase{"FileWithoutAmpersand", {"File", "&Help"}, -1},
                      MenuCase{"LowerCaseFile", {"&file", "&Help"}, -1},
                      MenuCase{"NoMainMenu", {}, -1},
                      MenuCase{"ExactFileAfterOthers", {"File", "&Edit", "&File", "&File"}, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(CardListTest, CardNameBNamesTheEntryAndTheWindow)
{
    MakeHost();
    Sup->SetUseCardNameB(true);
    Build("1");
    EXPECT_EQ(Host->Top(0)->Items(0)->Caption(), "Display ZT-OTHER Cards Installed");
    EXPECT_EQ(Sup->PCIForm->Caption(), "ZT-OTHER Cards installed");
    EXPECT_EQ(Heading(), "ZT-OTHER Series Settings Program");
}

TEST_F(CardListTest, WithoutTheCardEventNothingIsBuiltAndTheDriverIsNotNeeded)
{
    MakeHost();
    Sup->OnGetCardString = nullptr;
    setenv("STUB_NUM_CARDS", "0", 1);
    bool done = true;
    // Build() cannot be used here, because it asserts that a window exists.
    Sup->AppIdle(Application, done);
    EXPECT_EQ(Sup->PCIForm, nullptr);
    EXPECT_EQ(Host->Top(0)->Count(), 1);
    // The count is 0, yet the heading keeps its found form: without the event the driver's answer
    // plays no part.
    EXPECT_EQ(Heading(), FoundHeading);
    // There is no window to show; the call has to return without touching one.
    Sup->ShowCardList(nullptr);
}

}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Has to exist before the tests run, because the fixture sets Application->OnException.
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
