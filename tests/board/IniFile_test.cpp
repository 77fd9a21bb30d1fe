/*
 * Checks that ParseIni turns text into groups and keyed entries with their line numbers, refuses
 * malformed lines, and reads back what FormatIni writes, using Dump to flatten a parsed document
 * into one comparable string.
 */
#include "board/IniFile.h"

#include <gtest/gtest.h>

namespace {

// Groups come before the colon and entries after it, so a group without entries still shows:
// "[empty]\n[b]\n" gives "[empty][b]:".
std::string Dump(const TIniDocument& document)
{
    std::string text;
    for (const std::string& group : document.Groups)
        text += "[" + group + "]";
    text += ":";
    for (const TIniEntry& entry : document.Entries)
        text += std::to_string(entry.Line) + " [" + entry.Group + "] " + entry.Key + "=" + entry.Value + "|";
    return text;
}

// Skipped lines still count, from 1, and a key before the first group gets an empty group name. A
// comment mark inside a word, as in a#b, stays in the value.
TEST(IniFile, ReadsGroupsKeysAndTheirLinesSkippingCommentsAndBlanks)
{
    const struct {
        const char* text;
        const char* entries;
    } cases[] = {
        {"", ":"},
        {"[a]\nk=v\n", "[a]:2 [a] k=v|"},
        {"; c\n# c\n\n[ a b ]\n  key  =  some value  \r\nx=\n", "[a b]:5 [a b] key=some value|6 [a b] x=|"},
        {"k=1\n[g]\nk=a=b", "[g]:1 [] k=1|3 [g] k=a=b|"},
        {"[empty]\n[b]\n", "[empty][b]:"},
        {"[c]\nk = 2   ; 1 or 2\nh = a#b # note\n", "[c]:2 [c] k=2|3 [c] h=a#b|"},
        {"\xEF\xBB\xBF[bom]\nk=v\n", "[bom]:2 [bom] k=v|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dump(ParseIni(c.text)), c.entries) << c.text;
}

TEST(IniFile, RefusesLinesThatAreNoneOfItsFormsNamingTheLine)
{
    const struct {
        const char* text;
        int line;
    } cases[] = {{"[a]\nwords only\n", 2}, {"[a\n", 1}, {"\n\n[]\n", 3}, {"[a]\n= v\n", 2}};
    for (const auto& c : cases) {
        try {
            ParseIni(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EIniSyntax& error) {
            EXPECT_EQ(error.Line(), c.line) << c.text;
        }
    }
    // The explicit length keeps the zero byte and the v after it; the bare literal would end at
    // "k=".
    EXPECT_THROW(ParseIni(std::string("[a]\nk=\0v", 8)), EIniSyntax);
}

TEST(IniFile, WritesGroupsInOrderAndReadsThemBack)
{
    const std::string text = FormatIni({{"one", {{"a", "1"}, {"b", "x y"}}}, {"two", {{"c", ""}}}});
    EXPECT_EQ(text, "[one]\na=1\nb=x y\n\n[two]\nc=\n");
    EXPECT_EQ(Dump(ParseIni(text)), "[one][two]:2 [one] a=1|3 [one] b=x y|6 [two] c=|");
}

}
