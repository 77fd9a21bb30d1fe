/*
 * Checks what a calibration tick does by sending the timer message to a TSetupSupporter by hand,
 * so a tick runs exactly when a test asks for it. The fixture gives the component a host form, two
 * sets of controls and handlers that append to one shared Log, and it answers the message boxes
 * itself. A test sets up groups, channels and the answer, then starts the run, then ticks. Because
 * events, boxes and button clicks share the Log, their order can be compared as one list.
 */
#include "controls/CalibGroup.h"
#include "controls/SetupSupporter.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/core/Exceptions.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Panel.h"
#include "framework/widgets/Memo.h"
#include "support/TestSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Calibration runs of the support component, driven tick by tick through its timer window.
namespace {

const std::string MissingEventText = "Error: calibration begun, but OnGetCalibString isn't assigned.";
const std::string MissingEventCaption = "OnGetCalibString Not Assigned";
constexpr unsigned MissingEventFlags = MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND;
const std::string FailureText =
    "Total A/D failure. The card may not be installed, or it may be installed at a different base address.";
const std::string FailureCaption = "Total A/D failure";
// MB_DEFBUTTON2 makes Cancel the default button, so pressing Enter at once ends the run instead of
// retrying.
constexpr unsigned FailureFlags = MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND;

constexpr int GroupCount = 2;

class CalibrationTest : public ::testing::Test {
protected:
    // What a message box showed, and whether ticks could run while it was open.
    struct Box {
        std::string text;
        std::string caption;
        unsigned flags;
        // Sampled inside the answering callback, so it tells the state while the box is open, not
        // after it has closed.
        bool timerRunning;
    };

    void SetUp() override
    {
        TestSeam::SetMainForm(&Host);
        // Answer is read when a box opens, not when this handler is installed, so a test can
        // change the reply between two ticks.
        TestSeam::AnswerMessageBoxes([this](const std::string& text, const std::string& caption, unsigned flags) {
            Boxes.push_back({text, caption, flags, TestSeam::TimerRunning(Sup->TimerWindow(), 1)});
            Log.push_back("box");
            return Answer;
        });
        // An exception that leaves one of the component's events during a tick ends up here and is
        // kept as text, so a test can check its message and go on to see whether the run survived.
        Application->OnException = [this](TObject* sender, const std::exception& error) {
            EXPECT_EQ(sender, Sup);
            Errors.push_back(error.what());
        };
        // The host's groups: a channel list, a start button switched to a stop state, and a panel.
        for (int group = 0; group < GroupCount; ++group) {
            Lists[group] = new TMemo(&Host);
            Lists[group]->SetParent(&Host);
            Buttons[group] = new TButton(&Host);
            Buttons[group]->SetParent(&Host);
            // The caption "Stop" and a handler logging "stop" stand for a run in progress. When
            // the component restores a button, both change, which tells the two states apart.
            Buttons[group]->SetCaption("Stop");
            Buttons[group]->OnClick = [this](TObject*) { Log.push_back("stop"); };
            Hides[group] = new TPanel(&Host);
            Hides[group]->SetParent(&Host);
        }
        Sup->SetOnBeginCalib([this](TObject* sender) {
            EXPECT_EQ(sender, Sup);
            Log.push_back("begin");
        });
        Sup->OnStartButtonClick = [this](TObject*) { Log.push_back("start"); };
    }

    void TearDown() override
    {
        // The handlers capture this fixture, while Application outlives it, so they are taken away
        // before the fixture is destroyed.
        TestSeam::AnswerMessageBoxes(nullptr);
        Application->OnException = nullptr;
        TestSeam::SetMainForm(nullptr);
    }

    // Passes the addresses of the array slots, not the controls in them. A later write to Lists[0]
    // therefore changes what the group reaches, with no second call.
    void AddGroups()
    {
        for (int group = 0; group < GroupCount; ++group)
            Sup->AddCalibGroup(&Lists[group], &Buttons[group], &Hides[group]);
    }

    // Channel texts "ch<channel>" for every channel; the channel `good` (if any) reads correctly.
    void ReadChannels(int good = -1)
    {
        // The flag is logged before it is changed, so the entry shows what the component passed
        // in: with good = 3, channel 3 still logs "bad3" and channel 4 is the first to log "ok4".
        // The default -1 matches no channel, because the unsigned channel number is never
        // negative.
        Sup->OnGetCalibString = [this, good](TObject* sender, std::uint8_t channel, bool& itsAllBad) {
            EXPECT_EQ(sender, Sup);
            Log.push_back(std::string(itsAllBad ? "bad" : "ok") + std::to_string(channel));
            if (channel == good)
                itsAllBad = false;
            return "ch" + std::to_string(channel);
        };
    }

    // Delivers the timer message with id 1, the same id TimerRunning() asks about. The tick is
    // finished when Perform returns, so its effects can be checked on the next line.
    void Tick() { Sup->TimerWindow().Perform(WM_TIMER, 1); }
    bool TimerRunning() { return TestSeam::TimerRunning(Sup->TimerWindow(), 1); }

    // Clicks every group's button and tells which handler answered.
    std::vector<std::string> ButtonClicks()
    {
        // Drops everything logged so far, so checks on the order of a tick's events have to come
        // before this call.
        Log.clear();
        for (TButton* button : Buttons)
            button->Click();
        return Log;
    }

    TForm Host{nullptr};
    TSetupSupporter* Sup = new TSetupSupporter(&Host);
    TMemo* Lists[GroupCount] = {};
    TButton* Buttons[GroupCount] = {};
    TControl* Hides[GroupCount] = {};
    int Answer = IDCANCEL;
    std::vector<Box> Boxes;
    std::vector<std::string> Log;
    std::vector<std::string> Errors;
};

// The lines a tick writes for channels 0 to count - 1.
std::vector<std::string> ChannelLines(int count)
{
    std::vector<std::string> lines;
    for (int channel = 0; channel < count; ++channel)
        lines.push_back("Channel " + std::to_string(channel) + "\tch" + std::to_string(channel));
    return lines;
}

TEST_F(CalibrationTest, EachTickBeginsThenReadsEveryChannelIntoItsLineOfEveryList)
{
    AddGroups();
    ReadChannels(3);
    Lists[0]->Lines().Assign(std::vector<std::string>(8, "old"));
    Lists[0]->Lines().Add("line 8 stays");
    Sup->StartCalibration();
    ASSERT_TRUE(TimerRunning());

    for (int tick = 0; tick < 3; ++tick) {
        Log.clear();
        Tick();
        // One flag for the whole tick: true until channel 3 clears it.
        EXPECT_EQ(Log, (std::vector<std::string>{"begin", "bad0", "bad1", "bad2", "bad3", "ok4", "ok5", "ok6", "ok7"}));
    }
    std::vector<std::string> first = ChannelLines(8);
    first.push_back("line 8 stays");
    EXPECT_EQ(Lists[0]->Lines().Lines(), first);
    EXPECT_EQ(Lists[1]->Lines().Lines(), ChannelLines(8)) << "an empty list is padded to each channel";
    for (TControl* hidden : Hides)
        EXPECT_FALSE(hidden->Visible());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(TimerRunning());
    EXPECT_TRUE(Sup->Calibrating());
    EXPECT_EQ(ButtonClicks(), (std::vector<std::string>{"stop", "stop"})) << "a run that goes on keeps the buttons";
}

TEST_F(CalibrationTest, ShortListIsPaddedSoEachTextLandsOnItsChannelsLine)
{
    AddGroups();
    ReadChannels(0);
    Sup->SetChannels(12);
    Lists[0]->Lines().Assign({"a", "b"});
    Sup->StartCalibration();
    Tick();
    EXPECT_EQ(Lists[0]->Lines().Lines(), ChannelLines(12));
    EXPECT_EQ(Lists[0]->Lines()[11], "Channel 11\tch11");
}

struct FailureCase {
    const char* name;
    int channels;
    int answer;
    bool changeButtons;
    bool runsOn;
    // Expected result of ButtonClicks(). The first entry also decides which caption is expected,
    // so the list must not be empty.
    std::vector<std::string> clicks;
};

class CalibrationFailureTest : public CalibrationTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CalibrationFailureTest, TotalFailureAsksWithTheTimerStopped)
{
    const FailureCase& c = GetParam();
    AddGroups();
    ReadChannels();
    Sup->SetChannels(static_cast<std::uint8_t>(c.channels));
    Sup->SetChangeButtons(c.changeButtons);
    Answer = c.answer;
    Sup->StartCalibration();
    Tick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, FailureText);
    EXPECT_EQ(Boxes[0].caption, FailureCaption);
    EXPECT_EQ(Boxes[0].flags, FailureFlags);
    // The timer has to be off while the box waits, or further ticks could open more boxes on top
    // of it. After Retry it runs again, which the check against c.runsOn covers.
    EXPECT_FALSE(Boxes[0].timerRunning);
    EXPECT_EQ(Log.back(), "box") << "the box comes after every channel";
    EXPECT_EQ(Lists[0]->Lines().Lines(), ChannelLines(c.channels));
    EXPECT_EQ(TimerRunning(), c.runsOn);
    EXPECT_EQ(Sup->Calibrating(), c.runsOn);
    for (TButton* button : Buttons)
        EXPECT_EQ(button->Caption(), c.clicks[0] == "stop" ? "Stop" : "Start");
    EXPECT_EQ(ButtonClicks(), c.clicks);
}

// The all-bad flag starts as true and a channel handler has to clear it, so zero channels count as
// a total failure just like eight bad ones. The last case ends the run too, but with
// SetChangeButtons(false) the buttons keep their stop state.
INSTANTIATE_TEST_SUITE_P(
    Answers, CalibrationFailureTest,
    ::testing::Values(FailureCase{"NoChannelsRetry", 0, IDRETRY, true, true, {"stop", "stop"}},
                      FailureCase{"NoChannelsCancel", 0, IDCANCEL, true, false, {"start", "start"}},
                      FailureCase{"AllBadRetry", 8, IDRETRY, true, true, {"stop", "stop"}},
                      FailureCase{"AllBadCancel", 8, IDCANCEL, true, false, {"start", "start"}},
                      FailureCase{"AllBadCancelButtonsKept", 8, IDCANCEL, false, false, {"stop", "stop"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CalibrationTest, RetryKeepsTheRunGoingTickAfterTick)
{
    AddGroups();
    ReadChannels();
    Answer = IDRETRY;
    Sup->StartCalibration();
    Tick();
    Tick();
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_TRUE(TimerRunning());
    Answer = IDCANCEL;
    Tick();
    EXPECT_EQ(Boxes.size(), 3u);
    EXPECT_FALSE(TimerRunning());
}

// The begin event still comes first. Then the missing handler is noticed, the timer stops, and the
// warning appears without a line or a panel being touched.
TEST_F(CalibrationTest, MissingChannelEventStopsTheRunWithAWarning)
{
    AddGroups();
    Lists[0]->Lines().Assign({"untouched"});
    Sup->StartCalibration();
    Tick();
    EXPECT_EQ(Log, (std::vector<std::string>{"begin", "box"}));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, MissingEventText);
    EXPECT_EQ(Boxes[0].caption, MissingEventCaption);
    EXPECT_EQ(Boxes[0].flags, MissingEventFlags);
    EXPECT_FALSE(Boxes[0].timerRunning);
    EXPECT_FALSE(TimerRunning());
    EXPECT_FALSE(Sup->Calibrating());
    EXPECT_EQ(Lists[0]->Lines().Lines(), std::vector<std::string>{"untouched"});
    EXPECT_TRUE(Hides[0]->Visible()) << "the tick ends before anything is hidden";
    EXPECT_EQ(Buttons[0]->Caption(), "Start");
    EXPECT_EQ(ButtonClicks(), (std::vector<std::string>{"start", "start"}));
}

// The controls exist on the host but were not handed over, so they must stay as they were. The
// failure box does not depend on groups, since the channels are read anyway.
TEST_F(CalibrationTest, WithoutGroupsTheEventsAndTheBoxStillComeAndNothingIsWritten)
{
    ReadChannels();
    Sup->SetChannels(2);
    Sup->StartCalibration();
    Tick();
    EXPECT_EQ(Log, (std::vector<std::string>{"begin", "bad0", "bad1", "box"}));
    EXPECT_FALSE(TimerRunning());
    for (int group = 0; group < GroupCount; ++group) {
        EXPECT_EQ(Lists[group]->Lines().Count(), 0);
        EXPECT_TRUE(Hides[group]->Visible());
        EXPECT_EQ(Buttons[group]->Caption(), "Stop");
    }
}

TEST_F(CalibrationTest, GroupsFollowTheHostsVariablesAndSkipEmptyOnes)
{
    AddGroups();
    ReadChannels(0);
    Sup->SetChannels(1);
    Sup->StartCalibration();
    TMemo* first = Lists[0];
    TMemo replacement(nullptr);
    Lists[0] = &replacement;
    // Group 1 now has three null variables. Both the tick and the stop must pass over them without
    // an exception, which the empty Errors list confirms at the end.
    Lists[1] = nullptr;
    Hides[1] = nullptr;
    Buttons[1] = nullptr;
    Tick();
    EXPECT_EQ(replacement.Lines().Lines(), ChannelLines(1));
    EXPECT_EQ(first->Lines().Count(), 0);
    Sup->StopCalibration();
    EXPECT_EQ(Buttons[0]->Caption(), "Start");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(CalibrationTest, StartAndStopRunTheTicksAndStopRestoresTheButtons)
{
    AddGroups();
    EXPECT_FALSE(TimerRunning());
    Sup->StartCalibration();
    EXPECT_TRUE(TimerRunning());
    EXPECT_TRUE(Sup->Calibrating());
    Sup->StopCalibration();
    EXPECT_FALSE(TimerRunning());
    EXPECT_FALSE(Sup->Calibrating());
    EXPECT_EQ(ButtonClicks(), (std::vector<std::string>{"start", "start"}));
}

TEST_F(CalibrationTest, RestoredButtonsGetNoHandlerWhenTheHostHasNone)
{
    AddGroups();
    Sup->OnStartButtonClick = nullptr;
    Sup->StartCalibration();
    Sup->StopCalibration();
    for (TButton* button : Buttons) {
        EXPECT_EQ(button->Caption(), "Start");
        // The old stop handler is removed, not kept: a button captioned "Start" must not still act
        // as a stop button.
        EXPECT_FALSE(button->OnClick);
    }
}

TEST_F(CalibrationTest, FailingChannelEventIsReportedAndTheRunGoesOn)
{
    AddGroups();
    // The return type is written out because a body that only throws would otherwise deduce void.
    Sup->OnGetCalibString = [](TObject*, std::uint8_t channel, bool&) -> std::string {
        throw Exception("Channel " + std::to_string(channel) + " did not answer.");
    };
    Sup->StartCalibration();
    Tick();
    Tick();
    // Channel 0 throws, so the tick ends there: channels 1 to 7 are not asked and the failure box
    // does not appear. The next tick begins at channel 0 again.
    EXPECT_EQ(Errors, (std::vector<std::string>{"Channel 0 did not answer.", "Channel 0 did not answer."}));
    EXPECT_TRUE(TimerRunning());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(CalibrationTest, TickOutsideARunDoesNothing)
{
    AddGroups();
    ReadChannels();
    Tick();
    Sup->StartCalibration();
    Sup->StopCalibration();
    Log.clear();
    Tick();
    EXPECT_TRUE(Log.empty());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Lists[0]->Lines().Count(), 0);
    EXPECT_TRUE(Hides[0]->Visible());
}

TEST_F(CalibrationTest, HoldsAtMost256Groups)
{
    TMemo* list = nullptr;
    // The same variable is added each time, since duplicates are accepted, and a null address
    // stands for a control that the group does not have.
    for (int group = 0; group < TSetupSupporter::MaxCalibGroups; ++group)
        Sup->AddCalibGroup(&list, nullptr, nullptr);
    EXPECT_EQ(Sup->CalibGroups().size(), 256u);
    try {
        Sup->AddCalibGroup(&list, nullptr, nullptr);
        FAIL() << "a 257th group was accepted";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("256"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Sup->CalibGroups().size(), 256u);
}

TEST(CalibGroupTest, ReachesTheControlsThroughTheVariables)
{
    TMemo* list = nullptr;
    TButton* button = nullptr;
    TControl* hide = nullptr;
    // The group is built while the variables are null and is not changed afterwards; the later
    // values show because it reads through the stored addresses on each call.
    const TCalibGroup group(&list, &button, &hide);
    EXPECT_EQ(group.List(), nullptr);
    TMemo memo(nullptr);
    TButton start(nullptr);
    list = &memo;
    button = &start;
    hide = &start;
    EXPECT_EQ(group.List(), &memo);
    EXPECT_EQ(group.Button(), &start);
    EXPECT_EQ(group.HideControl(), &start);
    // A null address is a different case from the address of a null variable, and both must give
    // nullptr.
    const TCalibGroup none(nullptr, nullptr, nullptr);
    EXPECT_EQ(none.List(), nullptr);
    EXPECT_EQ(none.Button(), nullptr);
    EXPECT_EQ(none.HideControl(), nullptr);
}

}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
