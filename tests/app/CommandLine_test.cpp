#include "app/CommandLine.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

TStartRequest Parse(Arguments arguments)
{
    arguments.insert(arguments.begin(), "Settings");
    return ParseCommandLine(arguments);
}

TEST(CommandLine, WithoutArgumentsTheWindowOpensWithNoFile)
{
    const TStartRequest request = Parse({});
    EXPECT_EQ(request.Kind, TStartRequest::skWindow);
    EXPECT_TRUE(request.File.empty());
    EXPECT_TRUE(request.Assignments.empty());
}

TEST(CommandLine, RequestsAreReadAsTheyAreMeant)
{
    const struct {
        Arguments arguments;
        TStartRequest::TKind kind;
        std::string file;
        Arguments assignments;
    } cases[] = {
        {{"board.ini"}, TStartRequest::skWindow, "board.ini", {}},
        {{"--summary"}, TStartRequest::skSummary, "", {}},
        {{"--summary", "board.ini"}, TStartRequest::skSummary, "board.ini", {}},
        {{"board.ini", "--summary", "--set", "slot1=msata", "--set=stack-type=2"}, TStartRequest::skSummary, "board.ini",
         {"slot1=msata", "stack-type=2"}},
        {{"--summary", "--", "--odd-name.ini"}, TStartRequest::skSummary, "--odd-name.ini", {}},
    };
    for (const auto& c : cases) {
        const TStartRequest request = Parse(c.arguments);
        EXPECT_EQ(request.Kind, c.kind) << c.arguments[0];
        EXPECT_EQ(request.File, c.file) << c.arguments[0];
        EXPECT_EQ(request.Assignments, c.assignments) << c.arguments[0];
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndEndWithZero)
{
    for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"--summary", "--help"}}) {
        const TStartRequest help = Parse(arguments);
        EXPECT_EQ(help.Kind, TStartRequest::skFinish);
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_EQ(help.Output.rfind("Usage: Settings [options] [FILE]\n", 0), 0u) << help.Output;
        for (const char* mentioned : {"--summary", "--set", "--version", "FILE", "KEY=VALUE"})
            EXPECT_NE(help.Output.find(mentioned), std::string::npos) << mentioned;
        EXPECT_TRUE(help.ErrorOutput.empty());
    }
    const TStartRequest version = Parse({"--version"});
    EXPECT_EQ(version.Kind, TStartRequest::skFinish);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, std::string("Settings ") + SETTINGS_VERSION + "\n");
}

TEST(CommandLine, MisuseEndsWithTwoAndOneLineNamingItPlusTheUsageHint)
{
    const struct {
        Arguments arguments;
        const char* named;
    } cases[] = {
        {{"--frobnicate"}, "'frobnicate'"},
        {{"-x"}, "'x'"},
        {{"--summary", "--set"}, "'--set'"},
        {{"a.ini", "b.ini"}, "2 were given"},
        {{"--set", "slot1=msata"}, "--set works only together with --summary"},
    };
    for (const auto& c : cases) {
        const TStartRequest request = Parse(c.arguments);
        EXPECT_EQ(request.Kind, TStartRequest::skFinish) << c.arguments[0];
        EXPECT_EQ(request.ExitCode, 2) << c.arguments[0];
        EXPECT_TRUE(request.Output.empty());
        const std::string& error = request.ErrorOutput;
        const auto firstLineEnd = error.find('\n');
        ASSERT_NE(firstLineEnd, std::string::npos) << error;
        EXPECT_NE(error.substr(0, firstLineEnd).find(c.named), std::string::npos) << error;
        EXPECT_EQ(error.substr(firstLineEnd + 1), "Try 'Settings --help' for more information.\n");
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
