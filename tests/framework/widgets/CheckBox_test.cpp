/*
 * Checks when TCheckBox runs OnClick and that its Qt widget always ends up showing the same state.
 * Changes arrive from two sides: setters called by the program, and clicks made on the widget or
 * through the accessible press. The fixture's handler logs the state it sees and whether Set is
 * still running, which lets the tables tell a synchronous click from a late one. Tests that need a
 * different reaction replace OnClick, and with it the logging.
 */
#include "framework/kernel/Application.h"
#include "framework/widgets/CheckBox.h"
#include "framework/core/Exceptions.h"
#include "framework/kernel/Form.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QCheckBox>
#include <QFont>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A check box on a form that logs each OnClick with the state it saw and whether a setter was
// still running at the time.
class CheckBoxTest : public ::testing::Test {
protected:
    CheckBoxTest()
    {
        Box->SetParent(Form.get());
        Box->OnClick = [this](TObject* sender) {
            // Checked on each click, so every test that keeps this handler also verifies the
            // sender.
            EXPECT_EQ(sender, Box);
            Clicks.push_back({Box->State(), InSetter});
        };
    }

    // The cast is unchecked and holds only while a TCheckBox is backed by a QCheckBox.
    QCheckBox* Widget() const { return static_cast<QCheckBox*>(TestSeam::Widget(Box)); }

    // Runs a setter, marking the time it runs.
    void Set(const std::function<void()>& setter)
    {
        // A click handled before setter() returns is logged with true, one delivered afterwards
        // with false.
        InSetter = true;
        setter();
        InSetter = false;
    }

    struct Click {
        TCheckBoxState State;
        bool InSetter;
    };

    // Members are built in the order they are declared. Box is given Form.get(), so Form has to
    // stay above it.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TCheckBox* Box = new TCheckBox(Form.get());
    std::vector<Click> Clicks;
    bool InSetter = false;
};

Qt::CheckState QtState(TCheckBoxState state)
{
    // Any value other than checked and grayed maps to Unchecked.
    return state == cbChecked ? Qt::Checked : state == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

// Clicks is the number of OnClick runs that Action must cause. Those caused by setting Initial are
// not included.
struct ClickCase {
    const char* Name;
    TCheckBoxState Initial;
    std::function<void(TCheckBox&)> Action;
    TCheckBoxState Final;
    int Clicks;
};

// Found by GoogleTest through the argument's type, so a failing case is shown by its name.
void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.Name;
}

class CheckBoxClickRules : public CheckBoxTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(CheckBoxClickRules, ClickRunsOnlyForANewStateAndInsideTheSetter)
{
    const ClickCase& c = GetParam();
    Box->SetState(c.Initial);
    // Reaching the initial state may itself run OnClick. In GrayGrayed the first
    // SetState(cbGrayed) changes the state, and that entry must not be counted against the 0
    // expected from the second.
    Clicks.clear();
    Set([&] { c.Action(*Box); });
    EXPECT_EQ(Box->State(), c.Final);
    ASSERT_EQ(static_cast<int>(Clicks.size()), c.Clicks);
    for (const Click& click : Clicks) {
        EXPECT_TRUE(click.InSetter);
        // The handler must already see the new state, so the state has to be stored before OnClick
        // runs.
        EXPECT_EQ(click.State, c.Final);
    }
    EXPECT_EQ(Widget()->checkState(), QtState(c.Final));
}

// Setting the state the box already has gives no click, while leaving grayed for unchecked gives
// one. In WhileLoading the state changes between BeginLoading and Loaded, yet no click runs,
// neither at once nor on Loaded. The last lambda supplies the test names, which must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, CheckBoxClickRules, ::testing::Values(
    ClickCase{"CheckUnchecked", cbUnchecked, [](TCheckBox& b) { b.SetChecked(true); }, cbChecked, 1},
    ClickCase{"UncheckChecked", cbChecked, [](TCheckBox& b) { b.SetChecked(false); }, cbUnchecked, 1},
    ClickCase{"CheckChecked", cbChecked, [](TCheckBox& b) { b.SetChecked(true); }, cbChecked, 0},
    ClickCase{"UncheckUnchecked", cbUnchecked, [](TCheckBox& b) { b.SetChecked(false); }, cbUnchecked, 0},
    ClickCase{"GrayChecked", cbChecked, [](TCheckBox& b) { b.SetState(cbGrayed); }, cbGrayed, 1},
    ClickCase{"GrayGrayed", cbGrayed, [](TCheckBox& b) { b.SetState(cbGrayed); }, cbGrayed, 0},
    ClickCase{"UncheckGrayed", cbGrayed, [](TCheckBox& b) { b.SetChecked(false); }, cbUnchecked, 1},
    ClickCase{"WhileLoading", cbUnchecked, [](TCheckBox& b) { b.BeginLoading(); b.SetChecked(true); b.Loaded(); },
              cbChecked, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

struct UserClickCase {
    const char* Name;
    TCheckBoxState Initial;
    TCheckBoxState Final;
};

void PrintTo(const UserClickCase& c, std::ostream* out)
{
    *out << c.Name;
}

class CheckBoxUserClick : public CheckBoxTest, public ::testing::WithParamInterface<UserClickCase> {};

TEST_P(CheckBoxUserClick, TogglesAndRunsOnClickOnce)
{
    Box->SetState(GetParam().Initial);
    Clicks.clear();
    // This enters from the Qt side, so the widget changes first and the model follows. Exactly one
    // log entry shows that updating the model does not echo back as a second click.
    Widget()->click();
    EXPECT_EQ(Box->State(), GetParam().Final);
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Clicks[0].State, GetParam().Final);
    EXPECT_EQ(Widget()->checkState(), QtState(GetParam().Final));
}

// A grayed box becomes checked by a click, not unchecked.
INSTANTIATE_TEST_SUITE_P(Table, CheckBoxUserClick, ::testing::Values(
    UserClickCase{"Unchecked", cbUnchecked, cbChecked},
    UserClickCase{"Checked", cbChecked, cbUnchecked},
    UserClickCase{"Grayed", cbGrayed, cbChecked}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CheckBoxTest, HandlerThatRefusesTheClickLeavesWidgetAndModelAgreeing)
{
    // An option rule that forbids checking: it unchecks again from inside OnClick.
    Box->OnClick = [this](TObject*) {
        // Logged before the refusal, so the outer click comes ahead of the nested one.
        // SetChecked(false) runs this handler again, which then finds the box unchecked and goes
        // no deeper: two entries, checked then unchecked.
        Clicks.push_back({Box->State(), InSetter});
        if (Box->Checked())
            Box->SetChecked(false);
    };
    Widget()->click();
    EXPECT_FALSE(Box->Checked());
    EXPECT_EQ(Widget()->checkState(), Qt::Unchecked);
    ASSERT_EQ(Clicks.size(), 2u);
    EXPECT_EQ(Clicks[0].State, cbChecked);
    EXPECT_EQ(Clicks[1].State, cbUnchecked);
}

TEST_F(CheckBoxTest, HandlerErrorIsReportedAndStateStays)
{
    std::string reported;
    Application->OnException = [&](TObject*, const std::exception& error) { reported = error.what(); };
    Box->OnClick = [](TObject*) { throw Exception("Rule failed"); };
    Widget()->click();
    // The handler refers to the local string and this fixture has no TearDown, so it must be
    // removed before the test returns.
    Application->OnException = nullptr;
    EXPECT_EQ(reported, "Rule failed");
    // The exception comes after the state has changed and does not roll it back.
    EXPECT_TRUE(Box->Checked());
    EXPECT_EQ(Widget()->checkState(), Qt::Checked);
}

TEST_F(CheckBoxTest, CaptionFontAndEnabledReachTheWidget)
{
    Box->SetCaption("&Enable cache");
    Box->Font().SetStyle(fsBold);
    Box->SetEnabled(false);
    // Qt marks a mnemonic with the same ampersand, so the caption passes through unaltered.
    EXPECT_EQ(Widget()->text(), "&Enable cache");
    EXPECT_TRUE(Widget()->font().bold());
    EXPECT_FALSE(Widget()->isEnabled());
}

TEST_F(CheckBoxTest, AccessibleStateFollowsChecked)
{
    EXPECT_EQ(Box->AccessibleRole(), arCheckBox);
    // The mask keeps just the two bits under test, so other state flags cannot upset the
    // comparison.
    EXPECT_EQ(Box->AccessibleState() & (asCheckable | asChecked), unsigned(asCheckable));
    Box->AccessiblePress();
    EXPECT_EQ(Box->AccessibleState() & (asCheckable | asChecked), unsigned(asCheckable | asChecked));
    // The accessible press counts as a click and runs OnClick once.
    EXPECT_EQ(Clicks.size(), 1u);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
