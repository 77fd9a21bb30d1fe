// The declaration reader and the rule check: a table of good declarations and of bad ones, each
// refused with a message that names the line.
#include "board/BoardCheck.h"
#include "board/BoardModel.h"
#include "board/BoardOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A small board: one bank with a radio group and a check box, another with one radio group.
const std::string Banks = R"(board TEST-BOARD
bank Power switches 3 popup PowerRing title "Power" press
  radio volts control VoltRadios caption "Volts"
    item "5 V"  1 = OFF
    item "12 V" 1 = ON
  check fan control FanCheck caption "Fan" start off
    on  3 = ON
    off 3 = OFF
bank Mode switches 1 popup ModeRing title "Mode"
  radio mode control ModeRadios caption "Mode"
    item Quiet 1 = OFF
    item Loud  1 = ON
)";

const std::string Rule = R"(rule LoudNeedsTwelve
  when mode = Loud
  set volts = "12 V"
  say "Loud needs 12 V."
)";

// Changes the first match alone, in a copy, so the shared texts stay as they are. When a text
// occurs more than once, the caller has to pass enough of it to hit the right line first.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    // A text that is not found is reported here with its wording; the replace below then throws
    // std::out_of_range, as npos lies beyond the end.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Options are numbered through all banks in the order they are declared: 0 is volts, 1 is fan and
// 2 is mode. Banks are numbered apart from them, so mode is option 2 in bank 1.
TEST(Declaration, ReadsBanksOptionsEncodingsAndRules)
{
    const TBoardDeclaration board = LoadBoardDeclaration(Banks + Rule, "test");
    EXPECT_EQ(board.Board, "TEST-BOARD");
    ASSERT_EQ(board.Banks.size(), 2u);
    EXPECT_EQ(board.Banks[0].Switches, 3);
    EXPECT_TRUE(board.Banks[0].Press);
    EXPECT_FALSE(board.Banks[1].Press);
    EXPECT_EQ(board.Banks[0].Popup, "PowerRing");
    ASSERT_EQ(board.Options.size(), 3u);
    EXPECT_EQ(board.Options[1].Kind, TOptionDeclaration::okCheck);
    // Value 0 of a check box is "off" and value 1 is "on", whichever of the two lines the
    // declaration gives first; here "on" comes first.
    EXPECT_EQ(board.Options[1].Start, 0);
    EXPECT_EQ(board.Options[2].Bank, 1);
    ASSERT_EQ(board.Rules.size(), 1u);
    EXPECT_EQ(board.Rules[0].Line, 13);

    TBoardModel model(board);
    // One character for each switch, switch 1 first: 5 V puts switch 1 OFF, the fan puts switch 3
    // OFF, and switch 2, which no option claims, reads 0 as well.
    EXPECT_EQ(model.BankValue(0), "000");
    // Choosing Loud sets the Mode bank to "1" and brings in the rule, which sets 12 V and so turns
    // switch 1 of the Power bank ON: "000" becomes "100".
    const TBoardChange change = model.Choose(2, 1);
    EXPECT_EQ(model.BankValue(0), "100");
    EXPECT_EQ(model.BankValue(1), "1");
    // The sentence stands at bank 0, whose option the rule changed, and not at bank 1, where the
    // choice was made.
    EXPECT_EQ(model.Sentence(0), "Loud needs 12 V.");
    EXPECT_EQ(model.SummaryLines(),
              (std::vector<std::string>{"Power: switch 1 ON, switch 2 OFF, switch 3 OFF; Volts: 12 V; Fan off",
                                        "Mode: switch 1 ON; Mode: Loud"}));
}

// Words for settings files: declared, or the caption; a check box's are "off" and "on".
TEST(Declaration, GivesEachValueItsWordAndEachRuleItsRefusal)
{
    // The inner calls look for the blanks as Banks has them, two after "5 V" and one after "12 V".
    // The refusal goes in before "say", so the rule holds both texts.
    const std::string text = Replaced(Replaced(Banks, "item \"5 V\"  1", "item \"5 V\" word 5 1"), "item \"12 V\" 1",
                                      "item \"12 V\" word 12 1") +
                             Replaced(Rule, "  say", "  refuse \"Loud needs 12 V (volts=12).\"\n  say");
    const TBoardDeclaration board = LoadBoardDeclaration(text, "test");
    EXPECT_EQ(board.Options[0].Values[0].Word, "5");
    EXPECT_EQ(board.Options[0].Values[1].Word, "12");
    EXPECT_EQ(board.Options[1].Values[0].Word, "off");
    EXPECT_EQ(board.Options[1].Values[1].Word, "on");
    EXPECT_EQ(board.Options[2].Values[1].Word, "Loud");
    // Without a declared word the caption serves, even with a blank inside it. A word that is
    // declared may hold no blank, as the WordWithABlank row below shows.
    EXPECT_EQ(LoadBoardDeclaration(Banks, "test").Options[0].Values[1].Word, "12 V");
    EXPECT_EQ(board.Rules[0].Refusal, "Loud needs 12 V (volts=12).");
}

// Values are settled when no rule answering a choice would change them: rows of (volts, fan, mode).
TEST(Declaration, KnowsWhichValuesTheRulesWouldChange)
{
    // Placed after LoudNeedsTwelve, this rule has index 1, a result that no row below expects.
    const std::string pressRule = "rule PressQuiets\n  when press Power\n  set mode = Quiet\n  say \"Quiet.\"\n";
    const TBoardDeclaration board = LoadBoardDeclaration(Banks + Rule + pressRule, "test");
    // The press rule never counts: Loud on 12 V is settled though a press would make it Quiet.
    const struct {
        std::vector<int> values;
        // The index of the rule that would change the values, or -1 when they are settled. Loud on
        // 5 V gives 0 with the fan on or off; Loud on 12 V gives -1, because the rule would set
        // what is set already.
        int rule;
    } rows[] = {
        {{0, 0, 0}, -1}, {{1, 0, 0}, -1}, {{1, 1, 1}, -1}, {{1, 0, 1}, -1},
        {{0, 0, 1}, 0},  {{0, 1, 1}, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RuleUnsettling(board, row.values), row.rule) << row.values[0] << row.values[1] << row.values[2];
}

TEST(Declaration, TakesCommentsBlankLinesAndCarriageReturns)
{
    // Carriage returns end the first two lines, and the indented comment stands between the last
    // bank and the rule, so skipped lines are tried both before the board's name and in the middle
    // of a declaration.
    std::string text = "# a comment\r\n\r\n" + Banks + "   # indented comment\n" + Rule;
    EXPECT_NO_THROW(LoadBoardDeclaration(text, "test"));
}

struct BadDeclaration {
    const char* name;
    std::string text;
    // It leaves out the source name, which the test looks for by itself, and may stop before the
    // end of the sentence when the start is enough to tell the message from others.
    const char* message; // a part of the message, with the line
};

class BadDeclarations : public ::testing::TestWithParam<BadDeclaration> {};

// Loads the text and does not merely read it, so the table can also hold declarations that are
// well formed line by line but whose rules fail when they are tried.
TEST_P(BadDeclarations, AreRefusedWithAMessageNamingTheLine)
{
    try {
        LoadBoardDeclaration(GetParam().text, "test.rules");
        FAIL() << "accepted";
    } catch (const EBoardDeclaration& error) {
        const std::string message = error.what();
        // The name and the word "line" are looked for apart from the message, so a row that gives
        // no line number, such as RulesUndoingEachOther, still has to be refused with one.
        EXPECT_NE(message.find("test.rules, line "), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadDeclarations,
    ::testing::Values(
        BadDeclaration{"Empty", "", "line 1: the declaration names no board"},
        BadDeclaration{"NoBank", "board X\n", "line 1: the declaration has no bank"},
        BadDeclaration{"UnknownKeyword", Banks + "colour red\n", "line 13: unknown keyword \"colour\""},
        BadDeclaration{"UnclosedQuote", Replaced(Banks, "\"Volts\"", "\"Volts"), "line 3: a quoted text is not closed"},
        BadDeclaration{"ControlCharacter", Replaced(Banks, "Volts", "Vo\x01lts"), "line 3: a control character"},
        BadDeclaration{"SwitchBeyondTheBank", Replaced(Banks, "on  3 = ON", "on  4 = ON"),
                       "line 7: switch 4 does not exist: the bank \"Power\" has 3 switches"},
        BadDeclaration{"SwitchZero", Replaced(Banks, "item Quiet 1", "item Quiet 0"), "line 11: switch 0 does not exist"},
        BadDeclaration{"TwoOptionsClaimOneSwitch",
                       Replaced(Replaced(Banks, "on  3 = ON", "on  1 = ON"), "off 3 = OFF", "off 1 = OFF"),
                       "line 6: the options \"volts\" (line 3) and \"fan\" both claim switch 1"},
        BadDeclaration{"ItemsOnOtherSwitches", Replaced(Banks, "item \"12 V\" 1 = ON", "item \"12 V\" 2 = ON"),
                       "line 5: \"12 V\" sets other switches than \"5 V\""},
        BadDeclaration{"ItemsTheBankCannotTellApart", Replaced(Banks, "item \"12 V\" 1 = ON", "item \"12 V\" 1 = OFF"),
                       "line 5: \"12 V\" sets the switches as \"5 V\" does (line 4)"},
        BadDeclaration{"SwitchSetTwice", Replaced(Banks, "item Loud  1 = ON", "item Loud  1 = ON 1 = OFF"),
                       "line 12: switch 1 is set twice"},
        BadDeclaration{"NotOnOrOff", Replaced(Banks, "item Loud  1 = ON", "item Loud  1 = UP"),
                       "line 12: a switch is ON or OFF, not \"UP\""},
        BadDeclaration{"TooManySwitches", Replaced(Banks, "switches 1", "switches 33"), "line 9: the bank \"Mode\" must have 1 to 32"},
        BadDeclaration{"BankWithoutPopup", Replaced(Banks, "popup ModeRing ", ""), "line 9: the bank \"Mode\" has no \"popup\""},
        BadDeclaration{"UnknownAttribute", Replaced(Banks, "caption \"Fan\"", "colour \"Fan\""),
                       "line 6: unknown attribute \"colour\""},
        BadDeclaration{"OptionOutsideABank", "board X\nradio a control A caption \"A\"\n", "line 2: \"radio\" stands outside a bank"},
        BadDeclaration{"ItemOfACheckBox", Replaced(Banks, "on  3 = ON", "item On 3 = ON"),
                       "line 7: \"item\" belongs to a radio group"},
        BadDeclaration{"CheckBoxWithoutOff", Replaced(Banks, "    off 3 = OFF\n", ""),
                       "line 6: the check box \"fan\" does not say which switches \"off\" sets"},
        BadDeclaration{"RadioWithOneItem", Replaced(Banks, "    item Loud  1 = ON\n", ""),
                       "line 10: the radio group \"mode\" needs at least two items"},
        BadDeclaration{"UnknownStart", Replaced(Banks, "start off", "start maybe"),
                       "line 6: the start value \"maybe\" is not a value of \"fan\""},
        BadDeclaration{"OptionTwice", Replaced(Banks, "radio mode", "radio volts"), "line 10: the option \"volts\" is declared twice"},
        BadDeclaration{"ControlTwice", Replaced(Banks, "control ModeRadios", "control VoltRadios"),
                       "line 10: the control \"VoltRadios\" already shows the option \"volts\" (line 3)"},
        BadDeclaration{"RuleNamesAnUnknownOption", Banks + Replaced(Rule, "when mode", "when modus"),
                       "line 14: the rule names the unknown option \"modus\""},
        BadDeclaration{"RuleNamesAnUnknownValue", Banks + Replaced(Rule, "\"12 V\"", "\"24 V\""),
                       "line 15: \"24 V\" is not a value of the option \"volts\""},
        BadDeclaration{"RuleWithoutTrigger", Banks + Replaced(Rule, "  when mode = Loud\n", ""),
                       "line 13: the rule \"LoudNeedsTwelve\" needs either"},
        BadDeclaration{"RuleSaysNothing", Banks + Replaced(Rule, "  say \"Loud needs 12 V.\"\n", ""),
                       "line 13: the rule \"LoudNeedsTwelve\" says nothing"},
        BadDeclaration{"RulePartOutsideARule", Banks + "set volts = \"12 V\"\n", "line 13: \"set\" stands outside a rule"},
        BadDeclaration{"PressOnABankThatTakesNone", Banks + Replaced(Rule, "when mode = Loud", "when press Mode"),
                       "line 14: the bank \"Mode\" takes no press"},
        BadDeclaration{"RuleOverTwoBanks", Banks + Replaced(Rule, "  say", "  set mode = Quiet\n  say"),
                       "line 16: the rule \"LoudNeedsTwelve\" sets options of two banks"},
        BadDeclaration{"RulesSettingOneOptionTwoWays",
                       Banks + Rule + "rule LoudNeedsFive\n  when mode = Loud\n  set volts = \"5 V\"\n  say \"No.\"\n",
                       "line 19: the rules \"LoudNeedsTwelve\" and \"LoudNeedsFive\" contradict each other"},
        BadDeclaration{"WordWithABlank", Replaced(Banks, "item \"5 V\"  1", "item \"5 V\" word \"5 V\" 1"),
                       "line 4: \"5 V\" is not a word for settings files"},
        BadDeclaration{"TwoItemsWithOneWord",
                       Replaced(Replaced(Banks, "item \"5 V\"  1", "item \"5 V\" word V 1"), "item \"12 V\" 1", "item \"12 V\" word v 1"),
                       "line 5: the items \"5 V\" and \"12 V\" have the same word \"v\""},
        BadDeclaration{"CaptionWithACommentsMarkAndNoWord", Replaced(Banks, "item Quiet 1", "item \"Quiet #1\" 1"),
                       "line 11: the item \"Quiet #1\" needs a \"word\" for settings files"},
        BadDeclaration{"WordWithoutValue", Replaced(Banks, "item Quiet 1", "item Quiet word = 1"),
                       "line 11: the attribute \"word\" has no value"},
        BadDeclaration{"RefusalTwice", Banks + Replaced(Rule, "  say", "  refuse \"a\"\n  refuse \"b\"\n  say"),
                       "line 17: the rule gives its reason for refusing twice"},
        BadDeclaration{"RefusalWithoutQuotes", Banks + Replaced(Rule, "  say", "  refuse loudly\n  say"),
                       "line 16: \"refuse\" takes the reason in quotes"},
        BadDeclaration{"RulesUndoingEachOther",
                       Banks + Rule + "rule TwelveMeansQuiet\n  when volts = \"12 V\"\n  set mode = Quiet\n  say \"Hush.\"\n",
                       "the rules contradict each other"},
        BadDeclaration{"RuleWithoutASentenceForAState",
                       Banks + Replaced(Rule, "say \"Loud", "say fan = on \"Loud"),
                       "line 13: the rule \"LoudNeedsTwelve\" has no sentence to say when volts = 5 V, fan = off, mode = Loud"},
        BadDeclaration{"RuleNamedTwice", Banks + Rule + Rule, "line 17: the rule \"LoudNeedsTwelve\" is declared twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rules that answer the same change may set one option two ways only when their "if" lines
// exclude each other, so that they never act together.
TEST(Declaration, TakesRulesSettingOneOptionTwoWaysOnlyInStatesThatExcludeEachOther)
{
    const std::string byFan = "rule LoudWithFan\n  when mode = Loud\n  if fan = on\n  set volts = \"12 V\"\n"
                              "  say \"Loud with the fan: 12 V.\"\n"
                              "rule LoudWithoutFan\n  when mode = Loud\n  if fan = off\n  set volts = \"5 V\"\n"
                              "  say \"Loud without the fan: 5 V.\"\n";
    try {
        const TBoardDeclaration board = LoadBoardDeclaration(Banks + byFan, "test");
        TBoardModel model(board);
        // The fan goes on first, as the "if" lines look at the state at the moment Loud is chosen;
        // LoudWithFan then sets 12 V, which is value 1.
        model.Choose(1, 1);
        model.Choose(2, 1);
        EXPECT_EQ(model.Value(0), 1);
        model.Choose(1, 0);
        // Back to Quiet, so that choosing Loud again is a change for the rules to answer. Then 12
        // V is chosen by hand, so that the 5 V at the end can come from LoudWithoutFan alone.
        model.Choose(2, 0);
        model.Choose(0, 1);
        model.Choose(2, 1);
        EXPECT_EQ(model.Value(0), 0);
    } catch (const EBoardDeclaration& error) {
        ADD_FAILURE() << error.what();
    }
    try {
        // With both rules asking for fan = on, one choice of Loud would call for 12 V and 5 V
        // together, and the declaration must be refused.
        LoadBoardDeclaration(Banks + Replaced(byFan, "if fan = off", "if fan = on"), "test");
        ADD_FAILURE() << "accepted";
    } catch (const EBoardDeclaration& error) {
        EXPECT_NE(std::string(error.what()).find("line 21: the rules \"LoudWithFan\" and \"LoudWithoutFan\" contradict"),
                  std::string::npos)
            << error.what();
    }
}

// A caption without a "word" is the value's word in settings files, where it stands alone after
// "KEY=": what the settings reader takes for a comment or trims away cannot stand in it.
class RefusedWords : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedWords, AreRefusedNamingTheItem)
{
    const std::string caption = GetParam();
    try {
        LoadBoardDeclaration(Replaced(Banks, "item Quiet 1", "item \"" + caption + "\" 1"), "test.rules");
        FAIL() << "accepted";
    } catch (const EBoardDeclaration& error) {
        EXPECT_NE(std::string(error.what()).find("test.rules, line 11: the item \"" + caption + "\" needs a \"word\""),
                  std::string::npos)
            << error.what();
    }
}

// The comment marks # and ; are tried at the start, after a blank and in the middle of a word, and
// blanks and tabs at either end. Tabs and the carriage return have to get as far as this check,
// unlike the \x01 in the table above, which is refused as a control character.
INSTANTIATE_TEST_SUITE_P(Table, RefusedWords,
                         ::testing::Values("Quiet #1", "Quiet#1", "#Quiet", "Quiet ;1", "Quiet;1", ";Quiet", " Quiet",
                                           "Quiet ", "\tQuiet", "Quiet\t", "Quiet\r"));

// Thirteen check boxes make 2^13 = 8192 combinations, twice the 64 * 64 = 4096 that the limits
// test gives as the most the check tries. Reading alone tries no combinations, so the same text is
// accepted there.
TEST(Declaration, RefusesMoreCombinationsThanItCanTry)
{
    // The 32 switches give each of the 13 options one of its own, and 13 is below the 16 options a
    // bank may hold, so the number of combinations is the one thing that can be refused.
    std::string text = "board X\nbank B switches 32 popup R title \"B\"\n";
    for (int i = 1; i <= 13; ++i)
        text += "check c" + std::to_string(i) + " control C" + std::to_string(i) + " caption \"c\"\n on " +
                std::to_string(i) + " = ON\n off " + std::to_string(i) + " = OFF\n";
    EXPECT_THROW(LoadBoardDeclaration(text, "test"), EBoardDeclaration);
    EXPECT_NO_THROW(ReadBoardDeclaration(text, "test"));
}

// The program reads its own declaration at start without trying its rules (the build does that): it
// must pass the full check.
TEST(OwnBoard, PassesTheFullCheck)
{
    std::ifstream file(BOARD_DECLARATION);
    std::stringstream text;
    text << file.rdbuf();
    // Checked before the load, so that a wrong path is reported as such; the text would be empty
    // then, and the load would complain of a missing board name instead.
    ASSERT_TRUE(file.is_open()) << BOARD_DECLARATION;
    try {
        EXPECT_EQ(LoadBoardDeclaration(text.str(), "Board.rules").Board, "ZT-CARRIER-X");
    } catch (const EBoardDeclaration& error) {
        // The message names the line of the declaration that failed, which an exception expected
        // by nobody might not show as plainly.
        ADD_FAILURE() << error.what();
    }
}

// A second board runs on the same model with no code of its own: three values on two switches, a
// rule across banks, a press that reads the bank back.
TEST(SecondBoard, RunsOnTheModelFromItsDeclarationAlone)
{
    std::ifstream file(SECOND_BOARD);
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened leaves the text empty, which the load refuses as it does in the
    // Empty row above, so the test fails here and does not run on an empty board.
    TBoardModel model(LoadBoardDeclaration(text.str(), "second/Board.rules"));
    // The switches start at the first item of the Voltage group, 5 V, which is "00"; items 1 and 2
    // are "01" and "10", as the choices below show.
    EXPECT_EQ(model.SummaryText(), "Supply: switch 1 OFF, switch 2 OFF; Voltage: 5 V\nCooling: switch 1 OFF; Fan off\n");
    // No rule acts on this choice, and two steps are enough. The next one, to 24 V, also brings
    // the fan on in the other bank and takes six.
    const TBoardChange quiet = model.Choose(0, 1);
    EXPECT_EQ(quiet.Steps.size(), 2u);
    EXPECT_EQ(model.BankValue(0), "01");
    const TBoardChange hot = model.Choose(0, 2);
    EXPECT_EQ(model.BankValue(0), "10");
    EXPECT_EQ(model.BankValue(1), "1");
    ASSERT_EQ(hot.Steps.size(), 6u);
    // The rule's change in the second bank is played out like a choice made by hand, with its
    // popup opened; comparing the whole step also fixes its place in the order.
    EXPECT_EQ(hot.Steps[4], (TBoardStep{TBoardStep::bsOpenPopup, 1, 0, "", 0}));
    EXPECT_EQ(model.Sentence(1), "Fan switched on: 24 V needs it.");
    // The fan off again says nothing more; the sentence about it goes.
    model.Choose(1, 0);
    // Sentences are kept for each bank and describe its latest change, so switching the fan off by
    // hand clears the one that the rule left there.
    EXPECT_EQ(model.Sentence(1), "");
    // A press reads "10" back as the item with index 2, 24 V already: nothing changes, no rule acts.
    EXPECT_TRUE(model.Press(0).Steps.empty());
    EXPECT_EQ(model.Value(0), 2);
    // The fan stays off although 24 V called for it before: rules answer a change, and a press
    // that reads back the value already chosen is none. A model that tried its rules on the state
    // after each press would switch the fan on again here.
    EXPECT_EQ(model.Value(1), 0);
    EXPECT_EQ(model.SummaryLines().back(), "Cooling: switch 1 OFF; Fan off");
}

}
