/*
 * Feeds form definitions to ParseFormDefinition and checks the tree of objects, properties and
 * values it returns, or the EReadError it throws. Two tables drive most of the work: one wraps a
 * single property in a small object and compares the parsed value with one built by the helpers,
 * the other expects a line number and a piece of the message. The separate tests below cover what
 * a table row can't show well: file order across nested children, Windows line ends, the nesting
 * limit and the length of messages. Line numbers count from 1 throughout.
 */
#include "framework/core/Exceptions.h"
#include "framework/forms/FormParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = FormValue::Kind;

// The builders set the kind and the one field that goes with it and leave the rest at their
// defaults, which ExpectSameValue relies on.
FormValue Integer(long long number)
{
    FormValue value;
    value.kind = Kind::Integer;
    value.integer = number;
    return value;
}

// Serves both Identifier and String, which keep their content in the same field, so the kind alone
// tells a bare False from a quoted 'False'.
FormValue Text(Kind kind, const std::string& text)
{
    FormValue value;
    value.kind = kind;
    value.text = text;
    return value;
}

// Serves Set and List alike. An empty vector stands for both [] and (), again told apart by the
// kind.
FormValue Items(Kind kind, std::vector<std::string> items)
{
    FormValue value;
    value.kind = kind;
    value.items = std::move(items);
    return value;
}

FormValue Binary(std::vector<unsigned char> bytes)
{
    FormValue value;
    value.kind = Kind::Binary;
    value.bytes = std::move(bytes);
    return value;
}

// Compares every payload field, not just the one the kind uses, so a parser that leaves something
// behind in another field fails too. The value's line is left out because the builders don't set
// it; tests that care check it themselves.
void ExpectSameValue(const FormValue& actual, const FormValue& expected)
{
    // Cast to int so that a mismatch prints as two plain numbers.
    EXPECT_EQ(static_cast<int>(actual.kind), static_cast<int>(expected.kind));
    EXPECT_EQ(actual.integer, expected.integer);
    EXPECT_EQ(actual.text, expected.text);
    EXPECT_EQ(actual.items, expected.items);
    EXPECT_EQ(actual.bytes, expected.bytes);
}

// Parses text that must fail and returns the error.
EReadError ParseError(const std::string& text)
{
    try {
        // The result is dropped, since returning normally is already the failure. An exception of
        // another type isn't caught here and fails the calling test.
        ParseFormDefinition(text);
    } catch (const EReadError& error) {
        return error;
    }
    ADD_FAILURE() << "no error for:\n" << text;
    return EReadError(0, "");
}

struct GoodValueCase {
    const char* label;
    const char* property; // one property line (or more for continued values), placed inside an object
    const char* name;
    FormValue expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// GoodValueCase. It makes a failing case print its label instead of its raw bytes.
void PrintTo(const GoodValueCase& c, std::ostream* out)
{
    *out << c.label;
}

class GoodValue : public testing::TestWithParam<GoodValueCase> {};

TEST_P(GoodValue, ParsesToExpectedValue)
{
    const GoodValueCase& c = GetParam();
    const FormObject object = ParseFormDefinition(std::string("object A: TA\n  ") + c.property + "\nend\n");
    // Stops the test here if the count is wrong, because the next line indexes the first property.
    ASSERT_EQ(object.properties.size(), 1u);
    const FormProperty& property = object.properties[0];
    EXPECT_EQ(property.name, c.name);
    EXPECT_EQ(property.line, 2);
    EXPECT_EQ(property.value.line, 2);
    ExpectSameValue(property.value, c.expected);
}

// Some rows worked out: -$1f is -(16 + 15) = -31. #55357#56832 is the surrogate pair D83D DE00,
// which gives 10000 + 3D * 400 + 200 = 1F600 in hex, the same character as #$1F600. In the list
// ('a' + 'b' 'c'#9) the plus joins a and b into one item, while c, with no plus before it, starts
// the next. Smallest is written as a subtraction because 9223372036854775808 doesn't fit a long
// long literal. The split "\x9F" "e" keeps the e from being read as a further hex digit.
const GoodValueCase GoodValueCases[] = {
    {"Decimal", "Left = 307", "Left", Integer(307)},
    {"Negative", "Top = -94", "Top", Integer(-94)},
    {"ExplicitPlus", "Tag = +5", "Tag", Integer(5)},
    {"Hex", "Color = $00FF80", "Color", Integer(0xFF80)},
    {"NegativeHex", "Tag = -$1f", "Tag", Integer(-31)},
    {"Largest", "Tag = 9223372036854775807", "Tag", Integer(9223372036854775807LL)},
    {"Smallest", "Tag = -9223372036854775808", "Tag", Integer(-9223372036854775807LL - 1)},
    {"Identifier", "WindowState = wsMaximized", "WindowState", Text(Kind::Identifier, "wsMaximized")},
    {"Boolean", "Visible = False", "Visible", Text(Kind::Identifier, "False")},
    {"DottedReference", "PopupMenu = Other.Menu1", "PopupMenu", Text(Kind::Identifier, "Other.Menu1")},
    {"String", "Caption = 'Setup'", "Caption", Text(Kind::String, "Setup")},
    {"DottedName", "Font.Name = 'MS Sans Serif'", "Font.Name", Text(Kind::String, "MS Sans Serif")},
    {"EmptyString", "Caption = ''", "Caption", Text(Kind::String, "")},
    {"DoubledQuote", "Caption = 'it''s'''", "Caption", Text(Kind::String, "it's'")},
    {"CodesBetweenPieces", "Caption = 'USB && CPU TYPE'#13#10'SELECTION'", "Caption",
     Text(Kind::String, "USB && CPU TYPE\r\nSELECTION")},
    {"CodesOnly", "Caption = #65#$42#$0063", "Caption", Text(Kind::String, "ABc")},
    {"CodeAboveAscii", "Caption = 'caf'#233", "Caption", Text(Kind::String, "caf\xC3\xA9")},
    {"CodeOutsideBasicPlane", "Caption = #$1F600", "Caption", Text(Kind::String, "\xF0\x9F\x98\x80")},
    {"SurrogatePair", "Caption = #55357#56832'!'", "Caption", Text(Kind::String, "\xF0\x9F\x98\x80!")},
    {"Utf8Text", "Caption = 'Gr\xC3\xBC\xC3\x9F" "e'", "Caption", Text(Kind::String, "Gr\xC3\xBC\xC3\x9F" "e")},
    {"ContinuedString", "Title = 'Long text split ' +\n    'over lines'", "Title",
     Text(Kind::String, "Long text split over lines")},
    {"ContinuedTwice", "Title = 'a'+'b' +\n 'c'#33", "Title", Text(Kind::String, "abc!")},
    {"EmptySet", "Font.Style = []", "Font.Style", Items(Kind::Set, {})},
    {"Set", "Anchors = [akLeft, akTop, akRight]", "Anchors", Items(Kind::Set, {"akLeft", "akTop", "akRight"})},
    {"SetWithoutSpaces", "Anchors = [akLeft,akTop]", "Anchors", Items(Kind::Set, {"akLeft", "akTop"})},
    {"List", "Lines.Strings = (\n    'The USB switch.'\n    ''\n    'Set it''s type.')", "Lines.Strings",
     Items(Kind::List, {"The USB switch.", "", "Set it's type."})},
    {"EmptyList", "Items = ()", "Items", Items(Kind::List, {})},
    {"ListWithContinuedItem", "Items = ('a' +\n 'b'\n 'c'#9)", "Items", Items(Kind::List, {"ab", "c\t"})},
    {"Binary", "Data = {0A ff\n  10}", "Data", Binary({0x0A, 0xFF, 0x10})},
    {"EmptyBinary", "Data = {}", "Data", Binary({})},
};

// The label becomes part of the test's name unchanged, so each must be unique and hold just
// letters and digits.
INSTANTIATE_TEST_SUITE_P(FormParser, GoodValue, testing::ValuesIn(GoodValueCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct BadCase {
    const char* label;
    const char* text;
    // The line the error must name. For constructs left open this is where they begin, not where
    // the text runs out.
    int line;
    // A part of the message that must appear somewhere in it; the position prefix is checked
    // separately.
    const char* fragment;
};

// Prints the label for a failing case, as for GoodValueCase above.
void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.label;
}

class BadDefinition : public testing::TestWithParam<BadCase> {};

TEST_P(BadDefinition, ReportsLineAndReason)
{
    const BadCase& c = GetParam();
    const EReadError error = ParseError(c.text);
    EXPECT_EQ(error.Line(), c.line) << error.what();
    const std::string message = error.what();
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix. The line in the text must therefore agree with the one Line() returns.
    EXPECT_EQ(message.rfind("Form definition, line " + std::to_string(c.line) + ": ", 0), 0u) << message;
}

const BadCase BadCases[] = {
    {"EmptyText", "", 1, "empty"},
    {"OnlyBlankLines", "  \n\n\t\n", 1, "empty"},
    {"UnknownCharacter", "object A: TA\n  Left = 1\n  Top = @\nend\n", 3, "unknown token: unexpected character '@'"},
    {"UnknownNonAsciiCharacter", "object A: TA\n  L\xC3\xA9" "ft = 1\nend\n", 2, "unexpected character '\xC3\xA9'"},
    {"UnknownControlByte", "object A: TA\n  Left = \x01\nend\n", 2, "unexpected character byte $01"},
    {"MissingEquals", "object A: TA\n  Left 307\nend\n", 2, "missing '=' after property name 'Left'"},
    {"MissingValue", "object A: TA\n  Left =\n  Top = 1\nend\n", 2, "missing value after '='"},
    {"MissingValueAtEnd", "object A: TA\n  Left =", 2, "missing value after '='"},
    {"SymbolAsValue", "object A: TA\n  Left = ]\nend\n", 2, "expected a value after '=', found ']'"},
    {"StringAsPropertyName", "object A: TA\n  'Left' = 1\nend\n", 2, "expected a property, 'object' or 'end'"},
    {"UnterminatedString", "object A: TA\n  Caption = 'abc\nend\n", 2, "unterminated string"},
    {"UnterminatedStringAtEnd", "object A: TA\n  Caption = 'a'#13'abc", 2, "unterminated string"},
    {"StringNotUtf8", "object A: TA\n  Caption = 'a\xC3('\nend\n", 2, "not valid UTF-8"},
    {"HashWithoutNumber", "object A: TA\n  Caption = 'a'#\nend\n", 2, "bad character code"},
    {"CodeOutOfRange", "object A: TA\n  Caption = #1114112\nend\n", 2, "#1114112 is out of range"},
    {"LoneLowSurrogate", "object A: TA\n  Caption = #56832\nend\n", 2, "unpaired surrogate"},
    {"LoneHighSurrogate", "object A: TA\n  Caption = #55357'x'\nend\n", 2, "unpaired surrogate"},
    {"PlusWithoutString", "object A: TA\n  Caption = 'a' +\n  Top = 1\nend\n", 2, "expected a string after '+'"},
    {"EndTooMany", "object A: TA\n  Left = 1\nend\nend\n", 4, "unbalanced 'end'"},
    {"EndFirst", "end\n", 1, "unbalanced 'end'"},
    {"MissingEndOfRoot", "object A: TA\n  object B: TB\n    Left = 1\n  end\n", 1,
     "missing 'end': object 'A' is never closed"},
    {"MissingEndOfChild", "object A: TA\n  Left = 1\n  object B: TB\n    Top = 2\n", 3, "object 'B' is never closed"},
    {"MissingClass", "object A\n  Left = 1\nend\n", 1, "missing ': TClass' after object name 'A'"},
    {"MissingClassName", "object A:\n  Left = 1\nend\n", 1, "missing class name after 'A:'"},
    {"MissingClassOfChild", "object A: TA\n  object B TB\n  end\nend\n", 2, "missing ': TClass' after object name 'B'"},
    {"MissingObjectName", "object : TA\nend\n", 1, "expected an object name"},
    {"NotAnObject", "\n\nLeft = 1\n", 3, "expected 'object' at the start"},
    {"LettersInNumber", "object A: TA\n  Left = 12abc\nend\n", 2, "bad number '12abc'"},
    {"FractionalNumber", "object A: TA\n  Left = 1.5\nend\n", 2, "bad number '1.5'"},
    {"DollarOnly", "object A: TA\n  Left = $\nend\n", 2, "bad number '$'"},
    {"BadHexDigit", "object A: TA\n  Left = $1G\nend\n", 2, "bad number '$1G'"},
    {"MinusOnly", "object A: TA\n  Left = -\nend\n", 2, "bad number '-'"},
    {"TooLarge", "object A: TA\n  Left = 9223372036854775808\nend\n", 2, "bad number"},
    {"TooSmall", "object A: TA\n  Left = -9223372036854775809\nend\n", 2, "bad number"},
    {"HexTooLarge", "object A: TA\n  Left = $8000000000000000\nend\n", 2, "bad number"},
    {"TextAfterFinalEnd", "object A: TA\nend\n\nLeft = 1\n", 4, "text after the final 'end'"},
    {"SecondRootObject", "object A: TA\nend\nobject B: TB\nend\n", 3, "text after the final 'end'"},
    {"UnterminatedList", "object A: TA\n  Lines = (\n    'a'\n", 2, "unterminated list"},
    {"ListMissingParenthesis", "object A: TA\n  Lines = (\n    'a'\nend\n", 4,
     "expected a string or ')' in the list begun on line 2, found 'end'"},
    {"ListOfNumbers", "object A: TA\n  Lines = (1 2)\nend\n", 2,
     "expected a string or ')' in the list begun on line 2, found the number 1"},
    {"UnterminatedSet", "object A: TA\n  Anchors = [akLeft,", 2, "unterminated set"},
    {"UnterminatedSetAfterName", "object A: TA\n  Anchors = [akLeft", 2, "unterminated set"},
    {"SetMissingBracket", "object A: TA\n  Anchors = [akLeft\n  Top = 1\nend\n", 3,
     "expected ',' or ']' in the set begun on line 2, found 'Top'"},
    {"SetTrailingComma", "object A: TA\n  Anchors = [akLeft,]\nend\n", 2,
     "expected a name in the set begun on line 2, found ']'"},
    {"SetLeadingComma", "object A: TA\n  Anchors = [,akLeft]\nend\n", 2, "expected a name in the set"},
    {"SetMissingComma", "object A: TA\n  Anchors = [akLeft akTop]\nend\n", 2, "expected ',' or ']' in the set"},
    {"SetOfStrings", "object A: TA\n  Anchors = ['a']\nend\n", 2, "expected a name in the set"},
    {"UnterminatedBinary", "object A: TA\n  Data = {\n    0A0B\n", 2, "unterminated binary data"},
    {"BadBinaryCharacter", "object A: TA\n  Data = {\n    0A0G}\nend\n", 3, "bad character 'G' in the binary data"},
    {"OddHexDigits", "object A: TA\n  Data = {0A\n  0}\nend\n", 2, "odd number of hex digits"},
};

INSTANTIATE_TEST_SUITE_P(FormParser, BadDefinition, testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Keeps the stored order, so one comparison of vectors checks number, names and order together.
std::vector<std::string> PropertyNames(const FormObject& object)
{
    std::vector<std::string> names;
    for (const FormProperty& property : object.properties)
        names.push_back(property.name);
    return names;
}

TEST(FormParser, KeepsPropertiesAndChildrenInFileOrder)
{
    // The numbers at the right are the lines of the parsed text, and the expectations below refer
    // to them. Adding or removing a line here shifts every one after it.
    const std::string text = "object MainForm: TMainForm\n"                             // 1
                             "  Left = 307\n"                                            // 2
                             "  Caption = 'Setup'\n"                                     // 3
                             "  Lines.Strings = (\n"                                     // 4
                             "    'one'\n"                                               // 5
                             "    'two')\n"                                              // 6
                             "\n"                                                        // 7
                             "  object MainMenu: TMainMenu\n"                            // 8
                             "    Left = 8\n"                                            // 9
                             "    object File1: TMenuItem\n"                             // 10
                             "      Caption = '&File'\n"                                 // 11
                             "    end\n"                                                 // 12
                             "    object Help1: TMenuItem\n"                             // 13
                             "    end\n"                                                 // 14
                             "  end\n"                                                   // 15
                             "  Visible = False\n"                                       // 16
                             "  object Panel1: TPanel\n"                                 // 17
                             "    Anchors = [akLeft]\n"                                  // 18
                             "  end\n"                                                   // 19
                             "end\n";                                                    // 20
    const FormObject form = ParseFormDefinition(text);
    EXPECT_EQ(form.name, "MainForm");
    EXPECT_EQ(form.className, "TMainForm");
    EXPECT_EQ(form.line, 1);
    // Visible is written after the MainMenu child yet belongs to the form: properties and children
    // are kept in separate lists, and closing a child returns to its parent's properties.
    EXPECT_EQ(PropertyNames(form), (std::vector<std::string>{"Left", "Caption", "Lines.Strings", "Visible"}));
    EXPECT_EQ(form.properties[3].line, 16);
    ExpectSameValue(form.properties[2].value, Items(Kind::List, {"one", "two"}));
    EXPECT_EQ(form.properties[2].value.line, 4);

    // Guards the indexing of both children that follows.
    ASSERT_EQ(form.children.size(), 2u);
    const FormObject& menu = form.children[0];
    EXPECT_EQ(menu.name, "MainMenu");
    EXPECT_EQ(menu.className, "TMainMenu");
    EXPECT_EQ(menu.line, 8);
    // at() throws if the property is absent, which fails the test, where plain indexing would be
    // undefined behaviour.
    ExpectSameValue(menu.properties.at(0).value, Integer(8));
    ASSERT_EQ(menu.children.size(), 2u);
    EXPECT_EQ(menu.children[0].name, "File1");
    EXPECT_EQ(menu.children[0].line, 10);
    ExpectSameValue(menu.children[0].properties.at(0).value, Text(Kind::String, "&File"));
    EXPECT_EQ(menu.children[1].name, "Help1");
    EXPECT_EQ(menu.children[1].line, 13);
    // An object may be empty: Help1 has a header and an end with nothing between them.
    EXPECT_TRUE(menu.children[1].properties.empty());

    EXPECT_EQ(form.children[1].name, "Panel1");
    EXPECT_EQ(form.children[1].line, 17);
    EXPECT_EQ(PropertyNames(form.children[1]), std::vector<std::string>{"Anchors"});
}

TEST(FormParser, AcceptsWindowsLineEndsAndKeywordsInAnyCase)
{
    const FormObject form =
        ParseFormDefinition("OBJECT A: TA\r\n  Caption = 'x'\r\n  Object B: TB\r\n  End\r\n  Top = 2\r\nEND\r\n");
    ExpectSameValue(form.properties.at(0).value, Text(Kind::String, "x"));
    ASSERT_EQ(form.children.size(), 1u);
    EXPECT_EQ(form.children[0].line, 3);
    EXPECT_EQ(form.properties.at(1).line, 5);
}

// Builds objects nested `depth` deep, each on its own line: O1 at line 1, O2 at line 2, ...
std::string NestedObjects(int depth)
{
    std::string text;
    for (int level = 1; level <= depth; ++level)
        text += "object O" + std::to_string(level) + ": TO\n";
    // Every object is closed, so the depth is the one thing a parser can object to.
    for (int level = 1; level <= depth; ++level)
        text += "end\n";
    return text;
}

TEST(FormParser, AcceptsSixtyFourNestedObjects)
{
    // 64 is the deepest nesting accepted; the next test starts one past it.
    const FormObject root = ParseFormDefinition(NestedObjects(64));
    const FormObject* innermost = &root;
    // The root counts as the first level, so the walk begins at 1 and adds one for each child it
    // steps into.
    int depth = 1;
    while (!innermost->children.empty()) {
        // The objects form a single chain, so a second child anywhere would mean that an end
        // closed the wrong object.
        ASSERT_EQ(innermost->children.size(), 1u);
        innermost = &innermost->children[0];
        ++depth;
    }
    EXPECT_EQ(depth, 64);
    EXPECT_EQ(innermost->name, "O64");
    EXPECT_EQ(innermost->line, 64);
}

TEST(FormParser, RejectsDeeperNestingAtTheObjectTooDeep)
{
    for (const int depth : {65, 100000}) {
        const EReadError error = ParseError(NestedObjects(depth));
        EXPECT_EQ(error.Line(), 65);
        EXPECT_NE(std::string(error.what()).find("nested deeper than 64"), std::string::npos) << error.what();
    }
}

TEST(FormParser, ShortensHugeTokensInMessages)
{
    // The name lacks its '=', so the parser has to complain about it. Quoting it whole would give
    // a message of over 100000 characters; the bound of 200 requires it to be cut.
    const std::string name(100000, 'x');
    const EReadError error = ParseError("object A: TA\n  " + name + " 1\nend\n");
    EXPECT_EQ(error.Line(), 2);
    EXPECT_LT(std::string(error.what()).size(), 200u);
}

} // namespace

// Starts googletest directly, without the RunAllTests helper, since these tests need nothing set
// up beyond it.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
