// What a declaration may hold: generated declarations at every limit are read (and, within the
// combinations the check can try, checked in full); one over a limit is refused at the line that
// passes it.
#include "board/BoardCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Sizes {
    int Banks = 32;
    int Items = 64;         // of each of the radio groups "a" (first bank) and "b" (second bank)
    int Checks = 0;         // check boxes in the banks after the second, BankChecks a bank
    int BankChecks = 16;
    int Rules = 32;
    int RuleLines = 32;
};

// A radio group whose item i sets its switches to i in binary, every switch flipped, so that a press
// reads another item back.
std::string Radio(const std::string& id, int items)
{
    int switches = 1;
    while ((1 << switches) < items)
        ++switches;
    std::string text = "  radio " + id + " control " + id + "Radios caption \"" + id + "\"\n";
    for (int i = 0; i < items; ++i) {
        text += "    item i" + std::to_string(i);
        for (int s = 0; s < switches; ++s)
            text += " " + std::to_string(s + 1) + ((i >> (switches - 1 - s)) & 1 ? " = OFF" : " = ON");
        text += "\n";
    }
    return text;
}

std::string Bank(int bank)
{
    const std::string id = "B" + std::to_string(bank);
    return "bank " + id + " switches 32 popup " + id + "Ring title \"" + id + "\" press\n";
}

// Banks that all take a press; rules that answer most items of "a" and keep "b" as it is, so that
// they act often and never contradict each other.
std::string Generated(const Sizes& sizes)
{
    std::string text = "board LIMITS\n" + Bank(0) + Radio("a", sizes.Items) + Bank(1) + Radio("b", sizes.Items);
    int check = 0;
    for (int bank = 2; bank < sizes.Banks; ++bank) {
        text += Bank(bank);
        for (int s = 1; s <= sizes.BankChecks && check < sizes.Checks; ++s, ++check) {
            const std::string id = "c" + std::to_string(check), on = std::to_string(s);
            text += "  check " + id + " control " + id + "Box caption \"" + id + "\"\n    on " + on + " = ON\n    off " +
                    on + " = OFF\n";
        }
    }
    for (int rule = 0; rule < sizes.Rules; ++rule) {
        const std::string name = "R" + std::to_string(rule), keep = "b = i" + std::to_string(rule % sizes.Items);
        text += "rule " + name + "\n";
        for (int when = 0; when < sizes.RuleLines - 3; ++when)
            text += "  when a = i" + std::to_string(when) + "\n";
        text += "  if " + keep + "\n  set " + keep + "\n  say \"Rule " + name + ".\"\n";
    }
    return text;
}

// The line of the text where `marker` stands.
int LineOf(const std::string& text, const std::string& marker)
{
    const std::size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

TEST(Limits, ADeclarationAtEveryLimitIsRead)
{
    const TBoardDeclaration board = ReadBoardDeclaration(Generated({.Checks = 62}), "limits.rules");
    EXPECT_EQ(board.Banks.size(), 32u);
    EXPECT_EQ(board.Options.size(), 64u);
    EXPECT_EQ(board.Options[0].Values.size(), 64u);
    EXPECT_EQ(board.Options[2].Bank, 2);
    EXPECT_EQ(board.Options[17].Bank, 2);
    EXPECT_EQ(board.Options[18].Bank, 3);
    EXPECT_EQ(board.Rules.size(), 32u);
    EXPECT_EQ(board.Rules[0].When.size(), 29u);
}

// Two radio groups of 64 items are as many combinations as the check tries; every bank takes a
// press and every rule has as many lines as it may.
TEST(Limits, TheLargestDeclarationTheCheckCanTryPassesIt)
{
    try {
        const TBoardDeclaration board = LoadBoardDeclaration(Generated({}), "limits.rules");
        EXPECT_EQ(board.Banks.size(), 32u);
        EXPECT_EQ(board.Rules.size(), 32u);
    } catch (const EBoardDeclaration& error) {
        ADD_FAILURE() << error.what();
    }
}

struct OverLimit {
    const char* name;
    Sizes sizes;
    const char* marker; // where the statement that passes the limit stands
    const char* message;
};

class OverLimits : public ::testing::TestWithParam<OverLimit> {};

TEST_P(OverLimits, AreRefusedAtTheLineThatPassesThem)
{
    const std::string text = Generated(GetParam().sizes);
    const std::string expected =
        "limits.rules, line " + std::to_string(LineOf(text, GetParam().marker)) + ": " + GetParam().message + ".";
    for (const bool checked : {false, true}) {
        try {
            checked ? LoadBoardDeclaration(text, "limits.rules") : ReadBoardDeclaration(text, "limits.rules");
            ADD_FAILURE() << "accepted";
        } catch (const EBoardDeclaration& error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OverLimits,
    ::testing::Values(OverLimit{"Banks", {.Banks = 33}, "bank B32 ", "too many banks (at most 32)"},
                      OverLimit{"Items", {.Items = 65}, "item i64 ", "too many items in the radio group \"a\" (at most 64)"},
                      OverLimit{"OptionsOfABank", {.Checks = 17, .BankChecks = 17}, "check c16 ",
                                "too many options in the bank \"B2\" (at most 16)"},
                      OverLimit{"Options", {.Checks = 63}, "check c62 ", "too many options (at most 64)"},
                      OverLimit{"Rules", {.Rules = 33}, "rule R32\n", "too many rules (at most 32)"},
                      OverLimit{"LinesOfARule", {.RuleLines = 33}, "say \"Rule R0.\"",
                                "too many lines in the rule \"R0\" (at most 32)"}),
    [](const auto& info) { return std::string(info.param.name); });

}
