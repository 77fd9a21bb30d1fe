/*
 * Checks how a command line is split into flags, option values and positional arguments, what is
 * reported when that fails, and how the help text is laid out. The fixture registers the options
 * on one parser object, and its Parse adds a program name in front of the words of a case. The
 * tests then read the outcome back from that same object.
 */
#include "framework/core/CommandLine.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// A command line with a flag of two names, a repeatable value option and one positional argument.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest()
    {
        Line.AddFlag({"q", "quiet"}, "Say less.");
        Line.AddValueOption("pick", "KEY=VALUE", "Pick one.");
        Line.AddPositional("FILE", "The file.", "[FILE]");
    }
    bool Parse(Words words)
    {
        // The first word is taken as the program name, like argv[0]; without it the first word of
        // a case would be skipped.
        words.insert(words.begin(), "program");
        return Line.Parse(words);
    }
    TCommandLine Line{"Does things."};
};

TEST_F(CommandLineTest, ReadsFlagsValuesAndPositionalsInEveryWrittenForm)
{
    // Only the first "=" splits name from value, so "--pick=k=2" gives "k=2". A value option takes
    // the next word even when it looks like an option: "-pick --quiet" picks "--quiet" and leaves
    // the flag unset.
    const struct {
        Words words;
        bool quiet;
        Words picks;
        Words positionals;
    } cases[] = {
        {{}, false, {}, {}},
        {{"-q", "a"}, true, {}, {"a"}},
        {{"--quiet", "-quiet"}, true, {}, {}},
        {{"--pick", "k=1", "--pick=k=2", "-pick", "--quiet"}, false, {"k=1", "k=2", "--quiet"}, {}},
        {{"-", "b"}, false, {}, {"-", "b"}},
        {{"--", "-q", "--pick"}, false, {}, {"-q", "--pick"}},
        {{"--pick="}, false, {""}, {}},
    };
    // The cases share one parser, so each Parse must drop earlier results: "k=1" from the fourth
    // case must be gone in the fifth.
    for (const auto& c : cases) {
        ASSERT_TRUE(Parse(c.words)) << Line.Error().Argument;
        EXPECT_EQ(Line.IsSet("quiet"), c.quiet);
        EXPECT_EQ(Line.IsSet("q"), c.quiet);
        EXPECT_EQ(Line.Values("pick"), c.picks);
        EXPECT_EQ(Line.Positionals(), c.positionals);
    }
}

TEST_F(CommandLineTest, NamesTheArgumentAsWrittenAndWhyItCannotBeUsed)
{
    // The reported argument keeps its dashes but loses a value: "-x=1" is named as "-x".
    const struct {
        Words words;
        const char* argument;
        const char* reason;
    } cases[] = {
        {{"--loud"}, "--loud", "unknown option"},
        {{"-x=1"}, "-x", "unknown option"},
        {{"a", "--quiet=yes"}, "--quiet", "this option takes no value"},
        {{"--pick"}, "--pick", "a value KEY=VALUE must follow"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Parse(c.words)) << c.argument;
        EXPECT_EQ(Line.Error().Argument, c.argument);
        EXPECT_EQ(Line.Error().Reason, c.reason);
    }
}

TEST_F(CommandLineTest, HelpListsEveryOptionAndArgumentWrappedAtSeventyNineColumns)
{
    // Descriptions start after 2 + 18 + 2 = 22 columns, 18 being the width of "--pick
    // <KEY=VALUE>". Two runs of 30 letters and a space would end at column 83, past 79, so each
    // run gets its own line.
    Line.AddFlag({"long"}, std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c'));
    EXPECT_EQ(Line.HelpText("program"),
              "Usage: program [options] [FILE]\n"
              "Does things.\n"
              "\n"
              "Options:\n"
              "  -q, --quiet         Say less.\n"
              "  --pick <KEY=VALUE>  Pick one.\n"
              "  --long              " + std::string(30, 'a') + "\n"
              "                      " + std::string(30, 'b') + "\n"
              "                      " + std::string(30, 'c') + "\n"
              "\n"
              "Arguments:\n"
              "  FILE  The file.\n");
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
