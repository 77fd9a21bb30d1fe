// The board's own declaration run through the model, with no Qt: every rule in each direction as
// rows of steps, the sentences and when they go, and the banks for every set of options.
#include "board/BoardCheck.h"
#include "board/BoardModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TBoardDeclaration Board()
{
    std::ifstream file(BOARD_DECLARATION);
    std::stringstream text;
    text << file.rdbuf();
    return LoadBoardDeclaration(text.str(), "Board.rules");
}

const TBoardDeclaration& Declared()
{
    static const TBoardDeclaration board = Board();
    return board;
}

// An unknown name fails the test but still gives its negative index back, so callers go on with
// it.
int Option(const std::string& name)
{
    const int option = Declared().FindOption(name);
    EXPECT_GE(option, 0) << name;
    return option;
}

// The check matters because Press(-1) does nothing: without it, a misspelt bank would pass in the
// rows that expect no steps.
int Bank(const std::string& name)
{
    const int bank = Declared().FindBank(name);
    EXPECT_GE(bank, 0) << name;
    return bank;
}

// "slot1 = mSATA", "press ModeDips".
struct Act {
    std::string Option;
    std::string Value;
};

// The word press in Option makes Value a bank id; with any other word, Option names an option and
// Value one of its values. So no option called press could be chosen here.
TBoardChange Apply(TBoardModel& model, const Act& act)
{
    if (act.Option == "press")
        return model.Press(Bank(act.Value));
    const int option = Option(act.Option);
    return model.Choose(option, Declared().FindValue(option, act.Value));
}

// A step as a line: "slot1 = mSATA", "ModeDips 01", "open USBStackTypeDips", "USBStackTypeDips says ...".
std::vector<std::string> Lines(const TBoardChange& change)
{
    std::vector<std::string> lines;
    for (const TBoardStep& step : change.Steps) {
        switch (step.Kind) {
        case TBoardStep::bsOption: lines.push_back(Declared().Describe({step.Index, step.Value})); break;
        case TBoardStep::bsBank: lines.push_back(Declared().Banks[step.Index].Id + " " + step.Text); break;
        case TBoardStep::bsOpenPopup: lines.push_back("open " + Declared().Banks[step.Index].Id); break;
        // An empty text means that the popup's sentence was taken away. It gets its own wording,
        // so that a row can tell that from a sentence being said.
        case TBoardStep::bsSentence:
            lines.push_back(Declared().Banks[step.Index].Id + (step.Text.empty() ? " is silent" : " says " + step.Text));
            break;
        }
    }
    return lines;
}

// Runs the acts in order from the start values and drops their steps. Sentences left by the acts
// stay in the model, so the act tested next may have one to silence.
TBoardModel ModelAfter(const std::vector<Act>& acts)
{
    TBoardModel model(Declared());
    for (const Act& act : acts)
        EXPECT_TRUE(Apply(model, act).Fault.empty());
    return model;
}

struct RuleRow {
    const char* name;
    std::vector<Act> before;
    Act act;
    // Lists all steps of act and none of before. Whether a row has a line such as
    // "USBStackTypeDips is silent" depends on before: slot1 = mSATA from the start leaves a
    // sentence to clear, but once Type 2 was chosen by hand the slot causes none.
    std::vector<std::string> steps;
};

class Rules : public ::testing::TestWithParam<RuleRow> {};

// Whole lists are compared, so a missing, extra or moved step fails. With slot1 on mSATA and Type
// 2 set by the rule, choosing Type 1 must first clear the old sentence and rewrite the USB bank,
// then return slot1 and rewrite ModeDips, and only then open the popup and say why.
TEST_P(Rules, GiveTheirStepsInTheOrderTheUserSeesThem)
{
    TBoardModel model = ModelAfter(GetParam().before);
    const TBoardChange change = Apply(model, GetParam().act);
    EXPECT_TRUE(change.Fault.empty()) << change.Fault;
    EXPECT_EQ(Lines(change), GetParam().steps);
}

// Each sentence belongs to the bank whose option the rule changed, not to the one the user
// touched: mSATA in a slot makes USBStackTypeDips speak, and Type 1 makes ModeDips speak.
const std::string Type2Slot1 = "USBStackTypeDips says Type 2 stack selected: slot 1 is set to mSATA.";
const std::string Type2Slot2 = "USBStackTypeDips says Type 2 stack selected: slot 2 is set to mSATA.";
const std::string Type2Both = "USBStackTypeDips says Type 2 stack selected: slots 1 and 2 are set to mSATA.";
const std::string Type1Slot1 = "ModeDips says Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots.";
const std::string Type1Slot2 = "ModeDips says Slot 2 set to mPCIe: a Type 1 stack has no mSATA slots.";
const std::string Type1Both = "ModeDips says Slots 1 and 2 set to mPCIe: a Type 1 stack has no mSATA slots.";
const std::string PressSlot1 = "ModeDips says Slot 1 set to mPCIe by the press on the USB and CPU type switches.";
const std::string PressSlot2 = "ModeDips says Slot 2 set to mPCIe by the press on the USB and CPU type switches.";
const std::string PressBoth = "ModeDips says Slots 1 and 2 set to mPCIe by the press on the USB and CPU type switches.";

// A bank's text has one digit per switch. ModeDips has a 1 for mPCIe and a 0 for mSATA, slot 1
// first; USBStackTypeDips has the lane and then the stack type. A press on ModeDips at 11 swaps
// slot 1 first, giving 01, and that selects Type 2, opens the popup and says why. Slot 2 then
// gives 00 and adds no second popup, because the stack is Type 2 already.
INSTANTIATE_TEST_SUITE_P(
    Board, Rules,
    ::testing::Values(
        RuleRow{"UsbLaneOnlyRewritesItsSwitch", {}, {"usb-lane", "USB #1"},
                {"usb-lane = USB #1", "USBStackTypeDips 10"}},
        RuleRow{"TypeTwoWithBothSlotsOnMPcie", {}, {"stack-type", "Type 2"},
                {"stack-type = Type 2", "USBStackTypeDips 01"}},
        RuleRow{"TypeOneWithBothSlotsOnMPcieOpensNothing", {{"stack-type", "Type 2"}}, {"stack-type", "Type 1"},
                {"stack-type = Type 1", "USBStackTypeDips 00"}},
        RuleRow{"MSataInSlotOneSelectsTypeTwo", {}, {"slot1", "mSATA"},
                {"slot1 = mSATA", "ModeDips 01", "stack-type = Type 2", "USBStackTypeDips 01",
                 "open USBStackTypeDips", Type2Slot1}},
        RuleRow{"MSataInSlotTwoSelectsTypeTwo", {}, {"slot2", "mSATA"},
                {"slot2 = mSATA", "ModeDips 10", "stack-type = Type 2", "USBStackTypeDips 01",
                 "open USBStackTypeDips", Type2Slot2}},
        RuleRow{"MSataWithTypeTwoAlreadyOnlyRewritesTheModeBank", {{"stack-type", "Type 2"}}, {"slot2", "mSATA"},
                {"slot2 = mSATA", "ModeDips 10"}},
        RuleRow{"MPcieNeverChangesTheStackType", {{"slot1", "mSATA"}, {"usb-lane", "USB #1"}}, {"slot1", "mPCIe"},
                {"slot1 = mPCIe", "ModeDips 11"}},
        RuleRow{"TypeOneReturnsSlotOne", {{"slot1", "mSATA"}}, {"stack-type", "Type 1"},
                {"stack-type = Type 1", "USBStackTypeDips is silent", "USBStackTypeDips 00", "slot1 = mPCIe",
                 "ModeDips 11", "open ModeDips", Type1Slot1}},
        RuleRow{"TypeOneReturnsSlotTwo", {{"slot2", "mSATA"}}, {"stack-type", "Type 1"},
                {"stack-type = Type 1", "USBStackTypeDips is silent", "USBStackTypeDips 00", "slot2 = mPCIe",
                 "ModeDips 11", "open ModeDips", Type1Slot2}},
        RuleRow{"TypeOneReturnsBothSlots", {{"stack-type", "Type 2"}, {"slot1", "mSATA"}, {"slot2", "mSATA"}},
                {"stack-type", "Type 1"},
                {"stack-type = Type 1", "USBStackTypeDips 00", "slot1 = mPCIe", "ModeDips 10", "slot2 = mPCIe",
                 "ModeDips 11", "open ModeDips", Type1Both}},
        RuleRow{"PressOnTheModeBankSwapsElevenAndSelectsTypeTwoOnce", {}, {"press", "ModeDips"},
                {"slot1 = mSATA", "ModeDips 01", "stack-type = Type 2", "USBStackTypeDips 01", "open USBStackTypeDips",
                 Type2Slot1, "slot2 = mSATA", "ModeDips 00"}},
        RuleRow{"PressOnTheModeBankSwapsTen", {{"stack-type", "Type 2"}, {"slot2", "mSATA"}}, {"press", "ModeDips"},
                {"slot1 = mSATA", "ModeDips 00", "slot2 = mPCIe", "ModeDips 01"}},
        RuleRow{"PressOnTheModeBankSwapsZeroZeroKeepingTypeTwo", {{"slot1", "mSATA"}, {"slot2", "mSATA"}},
                {"press", "ModeDips"},
                {"slot1 = mPCIe", "USBStackTypeDips is silent", "ModeDips 10", "slot2 = mPCIe", "ModeDips 11"}},
        RuleRow{"PressOnTheUsbBankWithTypeOneChangesNothing", {{"usb-lane", "USB #1"}}, {"press", "USBStackTypeDips"}, {}},
        RuleRow{"PressOnTheUsbBankWithTypeTwoAndMPcieChangesNothing", {{"stack-type", "Type 2"}},
                {"press", "USBStackTypeDips"}, {}},
        RuleRow{"PressOnTheUsbBankReturnsSlotOne", {{"stack-type", "Type 2"}, {"slot1", "mSATA"}},
                {"press", "USBStackTypeDips"}, {"slot1 = mPCIe", "ModeDips 11", "open ModeDips", PressSlot1}},
        RuleRow{"PressOnTheUsbBankReturnsSlotTwo", {{"stack-type", "Type 2"}, {"slot2", "mSATA"}},
                {"press", "USBStackTypeDips"}, {"slot2 = mPCIe", "ModeDips 11", "open ModeDips", PressSlot2}},
        RuleRow{"PressOnTheUsbBankReturnsBothSlots", {{"slot1", "mSATA"}, {"slot2", "mSATA"}},
                {"press", "USBStackTypeDips"},
                {"slot1 = mPCIe", "USBStackTypeDips is silent", "ModeDips 10", "slot2 = mPCIe", "ModeDips 11",
                 "open ModeDips", PressBoth}},
        RuleRow{"PressOnTheWirelessBankChangesNothing", {}, {"press", "WirelessDips"}, {}},
        RuleRow{"UntickingSlotThree", {}, {"wireless-slot3", "off"}, {"wireless-slot3 = off", "WirelessDips 0010"}},
        RuleRow{"TickingSlotThreeAgain", {{"wireless-slot3", "off"}}, {"wireless-slot3", "on"},
                {"wireless-slot3 = on", "WirelessDips 0000"}},
        RuleRow{"ChoosingTheValueAlreadyChosenChangesNothing", {{"slot1", "mSATA"}}, {"stack-type", "Type 2"}, {}},
        RuleRow{"ChoosingTheStartValueChangesNothing", {}, {"slot2", "mPCIe"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A press reads its bank back before its rules act, so that a rule's "if" sees what the press read.
// "tone" sets its switch against the binary order: a press reads High back as Low, and Low as High.
const std::string PressReadBack = R"(board PRESS
bank ToneDips switches 1 popup ToneRing title "Tone" press
  radio tone control ToneRadios caption "Tone"
    item High 1 = ON
    item Low  1 = OFF
bank VolumeDips switches 1 popup VolumeRing title "Volume"
  radio volume control VolumeRadios caption "Volume"
    item Loud  1 = OFF
    item Quiet 1 = ON
rule LowIsQuiet
  when press ToneDips
  if tone = Low
  set volume = Quiet
  say "Low tones are played quietly."
)";

struct PressRow {
    const char* name;
    // These are value indexes, not switch digits: High is index 0 although its switch is ON and
    // its digit 1.
    std::vector<int> start; // tone, volume
    std::vector<std::string> steps;
};

class PressRules : public ::testing::TestWithParam<PressRow> {};

TEST_P(PressRules, ActOnWhatThePressReadBack)
{
    const TBoardDeclaration board = LoadBoardDeclaration(PressReadBack, "press.rules");
    TBoardModel model(board);
    model.Reset(GetParam().start);
    const TBoardChange change = model.Press(board.FindBank("ToneDips"));
    EXPECT_TRUE(change.Fault.empty()) << change.Fault;
    std::vector<std::string> lines;
    for (const TBoardStep& step : change.Steps) {
        // Index counts options in a bsOption step and banks in the others, so the bank's id is
        // looked up only for those. An option index used here could name the wrong bank or run
        // past the end.
        const std::string bank = step.Kind == TBoardStep::bsOption ? "" : board.Banks[step.Index].Id;
        switch (step.Kind) {
        case TBoardStep::bsOption: lines.push_back(board.Describe({step.Index, step.Value})); break;
        case TBoardStep::bsBank: lines.push_back(bank + " " + step.Text); break;
        case TBoardStep::bsOpenPopup: lines.push_back("open " + bank); break;
        case TBoardStep::bsSentence: lines.push_back(bank + " says " + step.Text); break;
        }
    }
    EXPECT_EQ(lines, GetParam().steps);
}

// In the first row High has its switch ON; the press turns it to 0, which reads as Low, so the
// rule acts and Quiet writes a 1. In the second, Low turns to 1 and reads as High, and the rule's
// condition fails.
INSTANTIATE_TEST_SUITE_P(
    Small, PressRules,
    ::testing::Values(PressRow{"HighReadAsLowMakesTheRuleAct", {0, 0},
                               {"tone = Low", "ToneDips 0", "volume = Quiet", "VolumeDips 1", "open VolumeDips",
                                "VolumeDips says Low tones are played quietly."}},
                      PressRow{"LowReadAsHighKeepsTheRuleQuiet", {1, 0}, {"tone = High", "ToneDips 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds are tried right at the edge: slot1 has values 0 and 1, so 2 is the first beyond, and
// with three banks so is 3. Besides giving no steps, the calls must leave the values of a fresh
// model.
TEST(Rules, IgnoreValuesAndBanksOutOfRange)
{
    TBoardModel model(Declared());
    EXPECT_TRUE(model.Choose(Option("slot1"), 2).Steps.empty());
    EXPECT_TRUE(model.Choose(Option("slot1"), -1).Steps.empty());
    EXPECT_TRUE(model.Choose(99, 0).Steps.empty());
    EXPECT_TRUE(model.Press(-1).Steps.empty());
    EXPECT_TRUE(model.Press(3).Steps.empty());
    EXPECT_EQ(model.Values(), TBoardModel(Declared()).Values());
}

// What each popup says after a sequence of choices: a sentence stays while it is true.
struct SentenceRow {
    const char* name;
    std::vector<Act> acts;
    std::string usb;
    std::string mode;
};

class Sentences : public ::testing::TestWithParam<SentenceRow> {};

TEST_P(Sentences, GoWhenWhatTheySayChanges)
{
    const TBoardModel model = ModelAfter(GetParam().acts);
    EXPECT_EQ(model.Sentence(Bank("USBStackTypeDips")), GetParam().usb);
    EXPECT_EQ(model.Sentence(Bank("ModeDips")), GetParam().mode);
    EXPECT_EQ(model.Sentence(Bank("WirelessDips")), "");
}

const std::string Slot1Type2 = "Type 2 stack selected: slot 1 is set to mSATA.";
const std::string Slot1Type1 = "Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots.";
const std::string Slot1Press = "Slot 1 set to mPCIe by the press on the USB and CPU type switches.";

// A sentence goes when an option in its own popup changes or when a value it rests on does. Slot
// 1's press reason in ModeDips therefore outlives a change of usb-lane, which is in the other
// popup, but not a change of stack-type. A press on ModeDips sets both slots to mSATA and leaves
// the Type 2 sentence; the second press returns slot 1 and so clears it.
INSTANTIATE_TEST_SUITE_P(
    Board, Sentences,
    ::testing::Values(
        SentenceRow{"NothingIsSaidAtStart", {}, "", ""},
        SentenceRow{"TheRuleSays", {{"slot1", "mSATA"}}, Slot1Type2, ""},
        SentenceRow{"AChangeToTheSlotItNamesClearsIt", {{"slot1", "mSATA"}, {"slot1", "mPCIe"}}, "", ""},
        SentenceRow{"TheOtherSlotLeavesItTrue", {{"slot1", "mSATA"}, {"slot2", "mSATA"}}, Slot1Type2, ""},
        SentenceRow{"AnotherOptionOfItsPopupClearsIt", {{"slot1", "mSATA"}, {"usb-lane", "USB #1"}}, "", ""},
        SentenceRow{"AnotherPopupsOptionKeepsIt", {{"slot1", "mSATA"}, {"wireless-slot3", "off"}}, Slot1Type2, ""},
        SentenceRow{"ARuleReplacesIt", {{"slot1", "mSATA"}, {"stack-type", "Type 1"}}, "", Slot1Type1},
        SentenceRow{"TypeTwoAgainClearsTheTypeOneReason",
                    {{"slot1", "mSATA"}, {"stack-type", "Type 1"}, {"stack-type", "Type 2"}}, "", ""},
        SentenceRow{"ASecondPressOnTheModeBankClearsIt", {{"press", "ModeDips"}, {"press", "ModeDips"}}, "", ""},
        SentenceRow{"ThePressReasonStaysOverTheUsbLane",
                    {{"stack-type", "Type 2"}, {"slot1", "mSATA"}, {"press", "USBStackTypeDips"}, {"usb-lane", "USB #1"}},
                    "", Slot1Press},
        SentenceRow{"ThePressReasonGoesWithTheStackType",
                    {{"stack-type", "Type 2"}, {"slot1", "mSATA"}, {"press", "USBStackTypeDips"},
                     {"stack-type", "Type 1"}},
                    "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every set of options, by an independent reading of the board's switch table.
TEST(Encoding, EveryOptionSetGivesTheBanksTheBoardNeeds)
{
    const int usbLane = Option("usb-lane"), stack = Option("stack-type"), slot1 = Option("slot1"),
              slot2 = Option("slot2");
    const int usbBank = Bank("USBStackTypeDips"), modeBank = Bank("ModeDips"), wirelessBank = Bank("WirelessDips");
    TBoardModel model(Declared());
    int sets = 0;
    // Eight options of two values make 256 sets: bit 0 is the lane, bit 1 the stack type, bits 2
    // and 3 the slots, and bits 4 to 7 the wireless slots.
    for (int bits = 0; bits < 256; ++bits) {
        std::vector<int> values(Declared().Options.size());
        values[usbLane] = bits & 1;
        values[stack] = bits >> 1 & 1;
        values[slot1] = bits >> 2 & 1;
        values[slot2] = bits >> 3 & 1;
        std::string wireless;
        for (int slot = 0; slot < 4; ++slot) {
            const bool ticked = bits >> (4 + slot) & 1;
            values[Option("wireless-slot" + std::to_string(slot + 1))] = ticked ? 1 : 0;
            // The wireless switches disable, so a ticked slot needs its switch OFF and adds a 0.
            wireless += ticked ? '0' : '1';
        }
        // Reset takes the values as they are, without the rules: mSATA on a Type 1 stack must stay
        // so here, or the banks expected below would not match.
        model.Reset(values);
        // For bits 6, binary 110, the lane is USB #0, the stack Type 2, slot 1 mSATA and slot 2
        // mPCIe. usb is then 01, and mode, whose digits count down from 1, is also 01.
        const std::string usb{char('0' + (bits & 1)), char('0' + (bits >> 1 & 1))};
        const std::string mode{char('1' - (bits >> 2 & 1)), char('1' - (bits >> 3 & 1))};
        EXPECT_EQ(model.BankValue(usbBank), usb) << bits;
        EXPECT_EQ(model.BankValue(modeBank), mode) << bits;
        EXPECT_EQ(model.BankValue(wirelessBank), wireless) << bits;
        ++sets;
    }
    EXPECT_EQ(sets, 256);
}

// From every combination the rules allow, no choice or press leaves a slot on mSATA with Type 1.
TEST(Encoding, NoChoiceLeavesAnMSataSlotOnTypeOne)
{
    const int stack = Option("stack-type"), slot1 = Option("slot1"), slot2 = Option("slot2");
    for (int bits = 0; bits < 256; ++bits) {
        std::vector<int> start(Declared().Options.size());
        // Here bit o is simply the option at index o, as only the set of all combinations matters.
        // This relies on eight options of two values each.
        for (std::size_t o = 0; o < start.size(); ++o)
            start[o] = bits >> o & 1;
        // Starts that already have mSATA on Type 1 are left out, since the check below would blame
        // an act that had nothing to do with it. That removes 96 of the 256.
        if (start[stack] == 0 && (start[slot1] || start[slot2]))
            continue;
        // Tries each value of each option, then each of the three banks. With eight options, acts
        // 0 to 15 choose option act / 2 and value act % 2, and 16 to 18 press: 5 sets option 2 to
        // value 1, and 17 presses bank 1.
        for (int act = 0; act < static_cast<int>(start.size()) * 2 + 3; ++act) {
            TBoardModel model(Declared());
            model.Reset(start);
            const int count = static_cast<int>(start.size()) * 2;
            act < count ? model.Choose(act / 2, act % 2) : model.Press(act - count);
            EXPECT_FALSE(model.Value(stack) == 0 && (model.Value(slot1) || model.Value(slot2))) << bits << " " << act;
        }
    }
}

TEST(Summary, ListsTheBanksInTheDeclaredOrderWithTheirSwitchesAndOptions)
{
    EXPECT_EQ(TBoardModel(Declared()).SummaryText(),
              "USB & CPU Type: switch 1 OFF, switch 2 OFF; USB Lane: USB #0; PCIe/104 Stack: Type 1\n"
              "mPCIe / mSATA: switch 1 ON, switch 2 ON; Slot #1: mPCIe; Slot #2: mPCIe\n"
              "Wireless Disable: switch 1 OFF, switch 2 OFF, switch 3 OFF, switch 4 OFF; "
              "Wireless Features Available: Slot 1 on, Slot 2 on, Slot 3 on, Slot 4 on\n");
    // Type 2 isn't among the choices; the rule for slot1 selects it, and the summary must show it.
    // Turning wireless slot 2 off puts its switch ON.
    const TBoardModel chosen =
        ModelAfter({{"usb-lane", "USB #1"}, {"slot1", "mSATA"}, {"wireless-slot2", "off"}});
    EXPECT_EQ(chosen.SummaryText(),
              "USB & CPU Type: switch 1 ON, switch 2 ON; USB Lane: USB #1; PCIe/104 Stack: Type 2\n"
              "mPCIe / mSATA: switch 1 OFF, switch 2 ON; Slot #1: mSATA; Slot #2: mPCIe\n"
              "Wireless Disable: switch 1 OFF, switch 2 ON, switch 3 OFF, switch 4 OFF; "
              "Wireless Features Available: Slot 1 on, Slot 2 off, Slot 3 on, Slot 4 on\n");
}

}
