/*
 * Checks a list of text lines and the helpers that prepare text for display. Edits run on a list
 * of three lines whose OnChange handler counts its calls, so both the resulting lines and the
 * number of notifications are compared. Many cases are rows of a table, run as separate tests by
 * parameterized suites, and a PrintTo beside each case type makes a failing row readable. The
 * remaining tests cover copying, lookup, and the marking and cutting of text.
 */
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A list that counts its change notifications.
struct CountedStrings {
    TStrings List{Lines{"alpha", "beta", "gamma"}};
    int Changes = 0;
    // The handler is set after the list has its first lines, so Changes counts only later edits.
    // It captures this, so the object must stay where it is.
    CountedStrings() { List.OnChange = [this] { ++Changes; }; }
};

struct EditCase {
    // Also used as the test's name, for which GoogleTest accepts only letters, digits and
    // underscores.
    const char* Name;
    std::function<void(TStrings&)> Edit;
    Lines Expected;
    int Changes;
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.Name;
}

class StringsEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(StringsEdit, ChangesLinesAndNotifiesOncePerChange)
{
    CountedStrings strings;
    GetParam().Edit(strings.List);
    EXPECT_EQ(strings.List.Lines(), GetParam().Expected);
    EXPECT_EQ(strings.Changes, GetParam().Changes);
}

// Only a real difference notifies: writing the same text or assigning equal lines counts 0, and
// the second of two Clear calls finds an empty list, so the count stays 1. SetText replaces three
// lines by two in a single change.
INSTANTIATE_TEST_SUITE_P(Edits, StringsEdit, ::testing::Values(
    EditCase{"Add", [](TStrings& s) { EXPECT_EQ(s.Add("delta"), 3); }, {"alpha", "beta", "gamma", "delta"}, 1},
    EditCase{"InsertFirst", [](TStrings& s) { s.Insert(0, "zero"); }, {"zero", "alpha", "beta", "gamma"}, 1},
    EditCase{"InsertAtEnd", [](TStrings& s) { s.Insert(3, "end"); }, {"alpha", "beta", "gamma", "end"}, 1},
    EditCase{"Put", [](TStrings& s) { s.Put(1, "BETA"); }, {"alpha", "BETA", "gamma"}, 1},
    EditCase{"PutSameText", [](TStrings& s) { s.Put(1, "beta"); }, {"alpha", "beta", "gamma"}, 0},
    EditCase{"DeleteMiddle", [](TStrings& s) { s.Delete(1); }, {"alpha", "gamma"}, 1},
    EditCase{"Clear", [](TStrings& s) { s.Clear(); s.Clear(); }, {}, 1},
    EditCase{"AssignOther", [](TStrings& s) { s.Assign(TStrings(Lines{"x"})); }, {"x"}, 1},
    EditCase{"AssignEqual", [](TStrings& s) { s.Assign(TStrings(Lines{"alpha", "beta", "gamma"})); },
             {"alpha", "beta", "gamma"}, 0},
    EditCase{"AssignSelf", [](TStrings& s) { s.Assign(s); }, {"alpha", "beta", "gamma"}, 0},
    EditCase{"SetText", [](TStrings& s) { s.SetText("one\r\ntwo"); }, {"one", "two"}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

struct BadIndexCase {
    const char* Name;
    std::function<void(TStrings&)> Edit;
    const char* Message;
};

void PrintTo(const BadIndexCase& c, std::ostream* out)
{
    *out << c.Name;
}

class StringsBadIndex : public ::testing::TestWithParam<BadIndexCase> {};

TEST_P(StringsBadIndex, ThrowsNamingTheIndexAndLeavesTheListAlone)
{
    CountedStrings strings;
    // The edit has to throw before it touches the list, since the checks after the handler expect
    // the same lines and no notification.
    try {
        GetParam().Edit(strings.List);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), GetParam().Message);
    }
    EXPECT_EQ(strings.List.Lines(), (Lines{"alpha", "beta", "gamma"}));
    EXPECT_EQ(strings.Changes, 0);
}

// With three lines, reading, Put and Delete accept 0 to 2. Insert also accepts 3, which appends,
// so its first bad index is 4.
INSTANTIATE_TEST_SUITE_P(Errors, StringsBadIndex, ::testing::Values(
    BadIndexCase{"ReadPastEnd", [](TStrings& s) { (void)s[3]; }, "List index out of bounds (3)"},
    BadIndexCase{"ReadNegative", [](TStrings& s) { (void)s.Strings(-1); }, "List index out of bounds (-1)"},
    BadIndexCase{"PutPastEnd", [](TStrings& s) { s.Put(3, "x"); }, "List index out of bounds (3)"},
    BadIndexCase{"InsertPastEnd", [](TStrings& s) { s.Insert(4, "x"); }, "List index out of bounds (4)"},
    BadIndexCase{"DeletePastEnd", [](TStrings& s) { s.Delete(3); }, "List index out of bounds (3)"},
    BadIndexCase{"DeleteNegative", [](TStrings& s) { s.Delete(-2); }, "List index out of bounds (-2)"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct SplitCase {
    const char* Text;
    Lines Expected;
};

// Printed as a std::string, the text shows its line breaks as escapes instead of breaking up the
// message.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.Text));
}

class StringsSetText : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringsSetText, SplitsAtEveryKindOfLineBreak)
{
    TStrings strings;
    strings.SetText(GetParam().Text);
    EXPECT_EQ(strings.Lines(), GetParam().Expected);
}

// CR LF is one break, but LF CR is two, so "a\n\rb" has an empty line in the middle. A break at
// the end starts a last empty line, while an empty text has no lines at all.
INSTANTIATE_TEST_SUITE_P(Texts, StringsSetText, ::testing::Values(
    SplitCase{"", {}},
    SplitCase{"single", {"single"}},
    SplitCase{"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    SplitCase{"a\r\n\r\nb", {"a", "", "b"}},
    SplitCase{"a\n\rb", {"a", "", "b"}},
    SplitCase{"trailing\r\n", {"trailing", ""}}));

TEST(Strings, TextJoinsLinesWithCrLfAndRoundTrips)
{
    TStrings strings(Lines{"first", "", "third"});
    // Breaks stand between lines and none follows the last; one at the end would come back from
    // SetText as an extra empty line.
    EXPECT_EQ(strings.Text(), "first\r\n\r\nthird");
    TStrings copy;
    copy.SetText(strings.Text());
    EXPECT_EQ(copy, strings);
}

TEST(Strings, OnChangeSeesTheListAfterTheChange)
{
    TStrings strings;
    std::vector<int> counts;
    // The handler reads the list while being called: counts of 1, 2, 1 show that each edit was
    // finished before it was announced.
    strings.OnChange = [&] { counts.push_back(strings.Count()); };
    strings.Add("a");
    strings.Add("b");
    strings.Delete(0);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST(Strings, CopyTakesTheLinesButNotTheHandler)
{
    int changes = 0;
    TStrings original(Lines{"a"});
    original.OnChange = [&] { ++changes; };
    TStrings copy(original);
    copy.Add("b");
    EXPECT_EQ(changes, 0);
    EXPECT_NE(copy, original);
    // Assignment takes the lines but keeps the target's own handler, which is therefore called
    // once.
    original = copy;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(original, copy);
}

TEST(Strings, IndexOfComparesWithoutCase)
{
    TStrings strings(Lines{"Alpha", "BETA"});
    EXPECT_EQ(strings.IndexOf("beta"), 1);
    EXPECT_EQ(strings.IndexOf("alpha"), 0);
    EXPECT_EQ(strings.IndexOf("gamma"), -1);
}

struct AccelCase {
    const char* Caption;
    const char* Shown;
};

void PrintTo(const AccelCase& c, std::ostream* out)
{
    *out << c.Caption;
}

class StripAccel : public ::testing::TestWithParam<AccelCase> {};

TEST_P(StripAccel, ShowsTheCaptionWithoutAcceleratorMarks)
{
    EXPECT_EQ(StripAccelChars(GetParam().Caption), GetParam().Shown);
}

// Marks are read from the left: in "&&&x" the first two give one "&" and the third is dropped as
// the mark of "x". A single "&" at the end has no character to mark and is kept.
INSTANTIATE_TEST_SUITE_P(Captions, StripAccel, ::testing::Values(
    AccelCase{"&File", "File"},
    AccelCase{"USB && CPU", "USB & CPU"},
    AccelCase{"Save &As", "Save As"},
    AccelCase{"&&&x", "&x"},
    AccelCase{"E&xit", "Exit"},
    AccelCase{"USB && CPU Ty&pe", "USB & CPU Type"},
    AccelCase{"&&", "&"},
    AccelCase{"", ""},
    AccelCase{"plain", "plain"},
    AccelCase{"end&", "end&"}));


TEST(TerminalSafe, ShowsControlCharactersAsCodesAndKeepsTheRest)
{
    // Line feed and tab are kept, but a carriage return is shown as a code. The bytes C2 9B are
    // one control character in UTF-8 and become "\x9B", while C2 A0 is the first character after
    // that range and stays. The literal is split after "\x9b" because the digits of "31m" would
    // otherwise be read as part of the escape.
    const struct {
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"plain text, line\nand\ttab", "plain text, line\nand\ttab"},
        {"\x1b]0;owned\x07title", "\\x1B]0;owned\\x07title"},
        {"\x1b[2J\rcleared", "\\x1B[2J\\x0Dcleared"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xc2\x9b" "31m", "c1 \\x9B31m"},
        {"\xc2\xa0 and \xc3\xa9 stay", "\xc2\xa0 and \xc3\xa9 stay"},
        {"cut at the end \xc2", "cut at the end \xc2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalSafe(c.Text), c.Shown) << c.Text;
}

TEST(Shortened, CutsLongTextWithoutSplittingACharacter)
{
    EXPECT_EQ(Shortened("short", 10), "short");
    EXPECT_EQ(Shortened("exactly10!", 10), "exactly10!");
    // The limit covers the text that is kept, not the dots, so the result has 43 characters.
    EXPECT_EQ(Shortened(std::string(100000, 'v'), 40), std::string(40, 'v') + "...");
    // The limit counts bytes: the third one is the first half of a two-byte character, so the cut
    // moves back to two.
    EXPECT_EQ(Shortened("ab\xc3\xa9" "cd", 3), "ab...");
}
}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
