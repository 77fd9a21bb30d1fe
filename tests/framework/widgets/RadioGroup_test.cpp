/*
 * Checks a radio group from three sides: its item index, the Qt buttons that show it, and the
 * click events it raises. The fixture puts two groups on one form and logs the clicks of the
 * first, and the tests drive them through setters, mouse events and keys. Tables of cases cover
 * the selection rules and the keyboard focus, while single tests cover item changes, layout and
 * handlers that set a selection themselves. Tests of focus show the form and process pending
 * messages before they look at who has the keyboard.
 */
#include "framework/kernel/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/kernel/Form.h"
#include "framework/widgets/RadioGroup.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Presses and releases the left mouse button on a radio button's indicator, as a user does.
void MouseClick(QRadioButton* button)
{
    // The style is asked where it draws the indicator, so the click lands on it whatever the
    // style's margins are.
    QStyleOptionButton option;
    option.initFrom(button);
    const QPointF at = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    const QPointF global = button->mapToGlobal(at);
    // Qt's buttons argument is the state after the event: the left button is down after the press
    // and no button is down after the release.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// Two radio groups of three items on a form; every OnClick is logged with the index it saw and
// whether a setter was still running.
class RadioGroupTest : public ::testing::Test {
protected:
    // Gives both groups the same three items, so the valid indexes are -1 to 2. Only A gets a
    // logging handler here; tests that need B's clicks set its handler themselves.
    RadioGroupTest()
    {
        for (TRadioGroup* group : {A, B}) {
            group->SetParent(Form.get());
            group->Items().SetText("Off\nOn\nAuto");
        }
        B->SetLeft(200);
        A->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, A);
            Log.push_back("A" + std::to_string(A->ItemIndex()) + (InSetter ? " in setter" : ""));
        };
    }

    // The flag is up just while the setter runs, so a click raised before the setter returns is
    // logged as "A2 in setter", and one raised afterwards would read "A2".
    void Set(const std::function<void()>& setter)
    {
        InSetter = true;
        setter();
        InSetter = false;
    }

    // The checked state of each Qt button, as 1 for checked and 0 for not.
    static std::vector<int> Checked(const TRadioGroup* group)
    {
        // The states come from the Qt buttons and not from ItemIndex, so a group whose index and
        // widgets disagree is caught.
        std::vector<int> checked;
        for (int i = 0; i < group->Items().Count(); ++i)
            checked.push_back(TestSeam::RadioButton(group, i)->isChecked() ? 1 : 0);
        return checked;
    }

    // Builds the list that Checked should return: index 2 of 4 gives 0, 0, 1, 0, and -1 gives
    // zeros throughout. An index of count or more would write past the vector.
    static std::vector<int> Expected(int itemIndex, int count)
    {
        std::vector<int> checked(count, 0);
        if (itemIndex >= 0)
            checked[itemIndex] = 1;
        return checked;
    }

    // The form must stay declared before the groups, because their initializers use it as the
    // owner. The tests never delete the groups themselves.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TRadioGroup* A = new TRadioGroup(Form.get());
    TRadioGroup* B = new TRadioGroup(Form.get());
    std::vector<std::string> Log;
    bool InSetter = false;
};

// One change made from code: the index before, the action, the index after and the exact log
// expected. An index of -1 means that no item is selected.
struct SetCase {
    const char* Name;
    int Initial;
    std::function<void(TRadioGroup&)> Action;
    int Final;
    std::vector<std::string> Log;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const SetCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RadioGroupSetRules : public RadioGroupTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(RadioGroupSetRules, OnlyANewSelectionClicksAndInsideTheSetter)
{
    // Moving to the initial index can itself raise a click, so the log is cleared before the
    // action under test.
    A->SetItemIndex(GetParam().Initial);
    Log.clear();
    Set([&] { GetParam().Action(*A); });
    EXPECT_EQ(A->ItemIndex(), GetParam().Final);
    EXPECT_EQ(Log, GetParam().Log);
    EXPECT_EQ(Checked(A), Expected(GetParam().Final, 3));
}

// Setting the index already held and clearing to -1 both leave the log empty, so a click needs a
// newly selected item. In WhileLoading the index goes from 0 to 2 between BeginLoading and Loaded:
// the selection changes and the buttons follow, but no click comes, not even at Loaded.
INSTANTIATE_TEST_SUITE_P(Table, RadioGroupSetRules, ::testing::Values(
    SetCase{"NoneToFirst", -1, [](TRadioGroup& g) { g.SetItemIndex(0); }, 0, {"A0 in setter"}},
    SetCase{"FirstToLast", 0, [](TRadioGroup& g) { g.SetItemIndex(2); }, 2, {"A2 in setter"}},
    SetCase{"Same", 1, [](TRadioGroup& g) { g.SetItemIndex(1); }, 1, {}},
    SetCase{"NoneToNone", -1, [](TRadioGroup& g) { g.SetItemIndex(-1); }, -1, {}},
    SetCase{"ClearSelection", 1, [](TRadioGroup& g) { g.SetItemIndex(-1); }, -1, {}},
    SetCase{"WhileLoading", 0, [](TRadioGroup& g) { g.BeginLoading(); g.SetItemIndex(2); g.Loaded(); }, 2, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// One user action on a button. WithMouse chooses between real mouse events and QRadioButton's own
// click(), which take different ways into the group.
struct UserCase {
    const char* Name;
    int Initial;
    int Clicked;
    bool WithMouse;
    std::vector<std::string> Log;
};

void PrintTo(const UserCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RadioGroupUserClick : public RadioGroupTest, public ::testing::WithParamInterface<UserCase> {};

// These clicks do not pass through Set, so the expected entries carry no setter mark. A click on
// the item already selected must leave both the index and the log unchanged.
TEST_P(RadioGroupUserClick, SelectsAnUnselectedItemAndClicksOnce)
{
    A->SetItemIndex(GetParam().Initial);
    Log.clear();
    QRadioButton* button = TestSeam::RadioButton(A, GetParam().Clicked);
    if (GetParam().WithMouse)
        MouseClick(button);
    else
        button->click();
    EXPECT_EQ(A->ItemIndex(), GetParam().Clicked);
    EXPECT_EQ(Log, GetParam().Log);
    EXPECT_EQ(Checked(A), Expected(GetParam().Clicked, 3));
}

INSTANTIATE_TEST_SUITE_P(Table, RadioGroupUserClick, ::testing::Values(
    UserCase{"MouseOnNone", -1, 0, true, {"A0"}},
    UserCase{"MouseOnOther", 0, 2, true, {"A2"}},
    UserCase{"MouseOnSelected", 1, 1, true, {}},
    UserCase{"ClickOnOther", 2, 1, false, {"A1"}},
    UserCase{"ClickOnSelected", 0, 0, false, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first handler sets the other group between its two log entries. B's entry has to land
// between them, which shows that B's handler runs before B's SetItemIndex returns and is not
// queued.
TEST_F(RadioGroupTest, ClickThatSetsAnotherGroupRunsItsClickInside)
{
    A->OnClick = [this](TObject*) {
        Log.push_back("A begin");
        B->SetItemIndex(A->ItemIndex());
        Log.push_back("A end");
    };
    B->OnClick = [this](TObject*) { Log.push_back("B" + std::to_string(B->ItemIndex())); };
    MouseClick(TestSeam::RadioButton(A, 2));
    EXPECT_EQ(Log, (std::vector<std::string>{"A begin", "B2", "A end"}));
    EXPECT_EQ(Checked(B), Expected(2, 3));
    Log.clear();
    // The same nesting must hold when the outer change comes from code: B goes from 2 to 1, a new
    // selection, so it clicks again.
    A->SetItemIndex(1);
    EXPECT_EQ(Log, (std::vector<std::string>{"A begin", "B1", "A end"}));
}

// The handler changes the selection while the click is still being handled. Clicking item 0 logs
// A0 and sets 2, which enters the handler again and logs A2; setting 2 once more changes nothing,
// so the nesting ends there. The buttons must then show item 2 and not the one the user pressed.
TEST_F(RadioGroupTest, HandlerThatMovesTheSelectionKeepsWidgetsInStep)
{
    // A rule that allows only "Auto": any other choice is moved back to it.
    A->OnClick = [this](TObject*) {
        Log.push_back("A" + std::to_string(A->ItemIndex()));
        A->SetItemIndex(2);
    };
    MouseClick(TestSeam::RadioButton(A, 0));
    EXPECT_EQ(A->ItemIndex(), 2);
    EXPECT_EQ(Log, (std::vector<std::string>{"A0", "A2"}));
    EXPECT_EQ(Checked(A), Expected(2, 3));
}

TEST_F(RadioGroupTest, OutOfRangeIndexThrowsAndChangesNothing)
{
    A->SetItemIndex(1);
    Log.clear();
    // With three items, 3 and -2 are the nearest values outside the range on either side; -1 is
    // valid and clears the selection.
    for (int bad : {3, -2}) {
        EXPECT_THROW(A->SetItemIndex(bad), Exception) << bad;
        EXPECT_EQ(A->ItemIndex(), 1);
    }
    EXPECT_TRUE(Log.empty());
    EXPECT_THROW(A->SetColumns(0), Exception);
}

// Follows one selection through edits of the item list. Renaming item 0 and adding a fourth leave
// index 2 checked, so the states read 0, 0, 1, 0.
TEST_F(RadioGroupTest, ButtonsFollowTheItems)
{
    A->SetItemIndex(2);
    Log.clear();
    A->Items().Put(0, "Disabled");
    A->Items().Add("Manual");
    ASSERT_EQ(A->Items().Count(), 4);
    EXPECT_EQ(TestSeam::RadioButton(A, 0)->text(), "Disabled");
    EXPECT_EQ(TestSeam::RadioButton(A, 3)->text(), "Manual");
    EXPECT_EQ(Checked(A), Expected(2, 4));
    // Losing the selected item moves the selection to the last one left, without a click.
    A->Items().Delete(3);
    // Item 3 was not selected, so its removal kept index 2. Removing item 2 takes the selected one
    // away, and of the two items left the last has index 1.
    A->Items().Delete(2);
    EXPECT_EQ(A->ItemIndex(), 1);
    EXPECT_EQ(Checked(A), Expected(1, 2));
    // Counting the child widgets shows that the buttons of deleted items are really gone from the
    // group and not just hidden.
    EXPECT_EQ(TestSeam::Widget(A)->findChildren<QRadioButton*>().size(), 2);
    EXPECT_TRUE(Log.empty());
    A->Items().Clear();
    EXPECT_EQ(A->ItemIndex(), -1);
}

TEST_F(RadioGroupTest, ButtonsFillOneColumnEvenlyBelowTheCaption)
{
    A->SetCaption("&Mode");
    A->SetBounds(0, 0, 185, 105);
    EXPECT_EQ(static_cast<QGroupBox*>(TestSeam::Widget(A))->title(), "&Mode");
    // The title keeps the ampersand, which Qt uses to mark the shortcut letter, while the name
    // given to screen readers leaves it out.
    EXPECT_EQ(A->AccessibleName(), "Mode");
    const QRect first = TestSeam::RadioButton(A, 0)->geometry();
    const QRect second = TestSeam::RadioButton(A, 1)->geometry();
    const QRect third = TestSeam::RadioButton(A, 2)->geometry();
    EXPECT_EQ(first.x(), second.x());
    EXPECT_EQ(second.x(), third.x());
    // Equal steps are compared instead of fixed positions, so the check does not depend on the
    // font or style of the machine.
    EXPECT_EQ(second.y() - first.y(), third.y() - second.y());
    EXPECT_GT(second.y(), first.y());
    // The caption sits across the frame's top line, so the first button has to start more than
    // half a text line down.
    EXPECT_GT(first.y(), QFontMetrics(A->Font().ToQFont()).height() / 2);
    EXPECT_LE(third.bottom(), 105);
    EXPECT_LE(first.right(), 185);
}

TEST_F(RadioGroupTest, ButtonsLieInsideTheFrameBelowTheCaptionAsInANativeGroupBox)
{
    struct Case {
        const char* what;
        int width, height;
        const char* items;
    };
    // The sizes of the board's option groups, and a roomier one.
    const Case cases[] = {
        {"USB lane", 184, 56, "USB #0\nUSB #1"},
        {"slot mode", 96, 56, "mPCIe\nmSATA"},
        {"roomy", 185, 105, "Off\nOn\nAuto"},
    };
    // One group is reused for the three cases, so the caption, items and size are set anew each
    // time, and the trace names the case in a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        A->SetCaption(c.what);
        A->Items().SetText(c.items);
        A->SetBounds(0, 0, c.width, c.height);
        const TRect contents = A->ContentsRect();
        // TRect gives its edges and QRect wants a corner and a size, hence the Width and Height
        // calls.
        const QRect inside(contents.Left, contents.Top, contents.Width(), contents.Height());
        EXPECT_GT(inside.top(), QFontMetrics(A->Font().ToQFont()).height() / 2) << "below the frame's top line";
        for (int i = 0; i < A->Items().Count(); ++i) {
            const QRect button = TestSeam::RadioButton(A, i)->geometry();
            EXPECT_TRUE(inside.contains(button)) << "item " << i << " at " << button.y() << ".." << button.bottom()
                                                 << " inside " << inside.y() << ".." << inside.bottom();
            EXPECT_GT(button.left(), inside.left()) << "a native group box's side margin";
            // A button may be lower than its preferred height only when its share of the space is
            // smaller. If the contents were 36 high with two items, the share would be 18, so a
            // button that prefers 22 must still get at least 18.
            EXPECT_GE(button.height(), std::min(TestSeam::RadioButton(A, i)->sizeHint().height(), inside.height() / A->Items().Count()));
        }
    }
}

// Four items in two columns fill downwards first: 0 and 1 share the left column, 2 and 3 the right
// one. Items 0 and 2 therefore lie in the same row, as do 1 and 3.
TEST_F(RadioGroupTest, ColumnsSplitTheButtonsSideBySide)
{
    A->Items().Add("Manual");
    A->SetColumns(2);
    EXPECT_EQ(TestSeam::RadioButton(A, 0)->x(), TestSeam::RadioButton(A, 1)->x());
    EXPECT_GT(TestSeam::RadioButton(A, 2)->x(), TestSeam::RadioButton(A, 0)->x());
    EXPECT_EQ(TestSeam::RadioButton(A, 2)->y(), TestSeam::RadioButton(A, 0)->y());
    EXPECT_EQ(TestSeam::RadioButton(A, 3)->y(), TestSeam::RadioButton(A, 1)->y());
}

TEST_F(RadioGroupTest, ResizeRearrangesTheButtons)
{
    // The last button is measured because extra height moves it down the furthest when the rows
    // are spread evenly.
    const int before = TestSeam::RadioButton(A, 2)->y();
    A->SetHeight(A->Height() * 2);
    EXPECT_GT(TestSeam::RadioButton(A, 2)->y(), before);
}

TEST_F(RadioGroupTest, ArrowKeyMovesTheSelectionLikeAClick)
{
    // A widget gets the keyboard focus only in a shown, active window, so the form is shown and
    // its messages are processed before the focus is asserted.
    Form->Show();
    A->SetItemIndex(0);
    Log.clear();
    TestSeam::RadioButton(A, 0)->setFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(TestSeam::RadioButton(A, 0)->hasFocus());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(TestSeam::RadioButton(A, 0), &down);
    EXPECT_EQ(A->ItemIndex(), 1);
    EXPECT_TRUE(TestSeam::RadioButton(A, 1)->hasFocus());
    // The arrow key must raise exactly one click although it moves both the focus and the check.
    EXPECT_EQ(Log, (std::vector<std::string>{"A1"}));
}


// Sends just the key press, which is what moves the selection and the focus here. The event is
// delivered before this returns, but callers still process messages for focus changes that follow
// later.
void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

// One way to change the check, starting from item 0 with the focus on it, and the index where
// check and focus must end.
struct FollowCase {
    const char* Name;
    std::function<void(TRadioGroup&)> Change;
    int Final;
};

void PrintTo(const FollowCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RadioGroupKeyboardFollowsCheck : public RadioGroupTest, public ::testing::WithParamInterface<FollowCase> {};

// Whatever changes the check (a rule or a file through SetItemIndex, a click, a key), the keyboard,
// which was on the checked item, is on the newly checked one, and Tab enters there.
TEST_P(RadioGroupKeyboardFollowsCheck, FocusAndTabEntryMoveWithTheCheck)
{
    Form->Show();
    A->SetItemIndex(0);
    TestSeam::RadioButton(A, 0)->setFocus();
    Application->ProcessMessages();
    // This is fatal on purpose: if item 0 never had the focus, the later checks would say nothing
    // about the focus moving.
    ASSERT_TRUE(TestSeam::RadioButton(A, 0)->hasFocus());
    GetParam().Change(*A);
    Application->ProcessMessages();
    ASSERT_EQ(A->ItemIndex(), GetParam().Final);
    EXPECT_TRUE(TestSeam::RadioButton(A, GetParam().Final)->hasFocus());
    // Only the checked button may accept Tab, which makes the group a single stop in the tab
    // order. With a final index of 2, buttons 0 and 1 must refuse it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<bool>(TestSeam::RadioButton(A, i)->focusPolicy() & Qt::TabFocus), i == GetParam().Final)
            << "item " << i;
}

// Up on the first item must not wrap round to the last, so its final index stays 0. In
// HandlerMovesItOn the setter goes to 1 and the handler moves on to 2; its test for 1 is false on
// the second entry, which ends the nesting, and the focus must follow to 2.
INSTANTIATE_TEST_SUITE_P(Table, RadioGroupKeyboardFollowsCheck, ::testing::Values(
    FollowCase{"SetItemIndex", [](TRadioGroup& g) { g.SetItemIndex(2); }, 2},
    FollowCase{"MouseClick", [](TRadioGroup& g) { MouseClick(TestSeam::RadioButton(&g, 2)); }, 2},
    FollowCase{"DownKey", [](TRadioGroup& g) { SendKey(TestSeam::RadioButton(&g, 0), Qt::Key_Down); }, 1},
    FollowCase{"UpKeyAtTheTopStays", [](TRadioGroup& g) { SendKey(TestSeam::RadioButton(&g, 0), Qt::Key_Up); }, 0},
    FollowCase{"HandlerMovesItOn", [](TRadioGroup& g) {
        g.OnClick = [&g](TObject*) { if (g.ItemIndex() == 1) g.SetItemIndex(2); };
        g.SetItemIndex(1);
    }, 2}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.Name); });

TEST_F(RadioGroupTest, TabEntersOnTheItemThatARuleChecked)
{
    // The keyboard is in the other group while a rule changes this one; Backtab comes back to the
    // checked item, not to the one that had the keyboard before.
    Form->Show();
    A->SetItemIndex(1);
    TestSeam::RadioButton(A, 1)->setFocus();
    Application->ProcessMessages();
    B->SetItemIndex(0);
    TestSeam::RadioButton(B, 0)->setFocus();
    Application->ProcessMessages();
    // A's check moves while B has the focus, so A may change which button accepts Tab but must not
    // take the keyboard.
    A->SetItemIndex(2);
    EXPECT_TRUE(TestSeam::RadioButton(B, 0)->hasFocus()) << "a change elsewhere leaves the keyboard where it is";
    // Qt reports Shift+Tab as the key Backtab together with the Shift modifier, so both are sent.
    SendKey(TestSeam::RadioButton(B, 0), Qt::Key_Backtab, Qt::ShiftModifier);
    Application->ProcessMessages();
    EXPECT_TRUE(TestSeam::RadioButton(A, 2)->hasFocus());
}

// Selecting item 2 first moves the tab stop away from item 0, so clearing the selection has to
// bring it back. Without a tab stop the group could not be reached with Tab.
TEST_F(RadioGroupTest, GroupWithoutCheckIsEnteredOnItsFirstItem)
{
    A->SetItemIndex(2);
    A->SetItemIndex(-1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<bool>(TestSeam::RadioButton(A, i)->focusPolicy() & Qt::TabFocus), i == 0) << "item " << i;
}

TEST_F(RadioGroupTest, InactiveWindowGetsTheKeyboardBackOnTheNewCheck)
{
    // A rule changes a group in another window: when that window is active again, the keyboard
    // is on the item that is checked now.
    Form->Show();
    A->SetItemIndex(0);
    TestSeam::RadioButton(A, 0)->setFocus();
    Application->ProcessMessages();
    TForm other(nullptr);
    other.Show();
    // Activating the second window takes the keyboard from the first, so the next change happens
    // while the group's window is inactive.
    QApplication::setActiveWindow(TestSeam::Widget(&other)->window());
    Application->ProcessMessages();
    A->SetItemIndex(1);
    // An inactive window remembers the child that gets the focus when it is activated again. That
    // child must already be button 1 here, because nothing else changes the focus before the
    // window returns.
    EXPECT_EQ(TestSeam::Widget(Form.get())->window()->focusWidget(), TestSeam::RadioButton(A, 1));
    QApplication::setActiveWindow(TestSeam::Widget(Form.get())->window());
    Application->ProcessMessages();
    EXPECT_TRUE(TestSeam::RadioButton(A, 1)->hasFocus());
}
}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
