/*
 * Runs argument lists through ParseCommandLine and checks the request that comes back: open the
 * window, print a summary, or finish at once with an exit code and ready-made output. Misuse is
 * expected as a returned request, not as an exception. Values given with --set are checked while
 * parsing, against the declaration of the board in use, but stay in the request as text. The last
 * test follows a request further, through RunSummary, CheckRequestedBoard and RequestedBoard, to
 * show that they use the declaration already read for it.
 */
#include "app/CommandLine.h"
#include "framework/core/Files.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Puts a program name in front, in the place of argv[0], so the cases list only what a user types.
// The list is taken by value, so the insertion does not reach the caller's table.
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
    // The joined form --set=stack-type=2 is split at its first equals sign, leaving stack-type=2
    // as the value. After a bare -- an argument is a file name even when it begins with dashes.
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
        // The first argument labels a failure, so every row needs at least one; the case without
        // arguments has its own test above.
        EXPECT_EQ(request.Kind, c.kind) << c.arguments[0];
        EXPECT_EQ(request.File, c.file) << c.arguments[0];
        EXPECT_EQ(request.Assignments, c.assignments) << c.arguments[0];
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndEndWithZero)
{
    // The last list shows that --help wins over a request made before it.
    for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"--summary", "--help"}}) {
        const TStartRequest help = Parse(arguments);
        EXPECT_EQ(help.Kind, TStartRequest::skFinish);
        EXPECT_EQ(help.ExitCode, 0);
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // beginning of the text and not merely that it contains the line.
        EXPECT_EQ(help.Output.rfind("Usage: Settings [options] [FILE]\n", 0), 0u) << help.Output;
        for (const char* mentioned : {"--summary", "--set", "--version", "--board", "FILE", "KEY=VALUE"})
            EXPECT_NE(help.Output.find(mentioned), std::string::npos) << mentioned;
        EXPECT_TRUE(help.ErrorOutput.empty());
    }
    const TStartRequest version = Parse({"--version"});
    EXPECT_EQ(version.Kind, TStartRequest::skFinish);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, std::string("Settings ") + SETTINGS_VERSION + "\n");
}

TEST(CommandLine, MisuseEndsWithTwoAndOneLineInTheOneFormPlusTheUsageHint)
{
    // Each row gives only the first line of the error output; the usage hint is appended in the
    // comparison below. The final row also lacks --summary, yet the complaint about blanks is the
    // one expected, so that check has to come before the one for a missing --summary.
    const struct {
        Arguments arguments;
        const char* line;
    } cases[] = {
        {{"--frobnicate"}, "Settings: --frobnicate: unknown option."},
        {{"-x"}, "Settings: -x: unknown option."},
        {{"-v"}, "Settings: -v: unknown option."},
        {{"--summary=yes"}, "Settings: --summary: this option takes no value."},
        {{"--summary", "--set"}, "Settings: --set: a value KEY=VALUE must follow."},
        {{"a.ini", "b.ini"}, "Settings: a.ini b.ini: only one settings file can be opened."},
        {{"--set", "slot1=msata"}, "Settings: --set: works only together with --summary."},
        {{"-"}, "Settings: -: standard input can be read only with --summary."},
        {{"--summary", "--set", "foo"}, "Settings: --set foo: not of the form KEY=VALUE."},
        {{"--summary", "--set", "slot9=on"}, "Settings: --set slot9=on: unknown key."},
        {{"--summary", "--set", "slot1=sata"}, "Settings: --set slot1=sata: \"sata\" is not mpcie or msata."},
        {{"--summary", "--set", "stack-type="}, "Settings: --set stack-type=: \"\" is not 1 or 2."},
        {{"--summary", "--set=usb-lane=2"}, "Settings: --set usb-lane=2: \"2\" is not 0 or 1."},
        // Blanks around "=" split one value into several arguments.
        {{"--summary", "--set", "usb-lane", "=", "1"}, "Settings: --set usb-lane = 1: KEY=VALUE must have no blanks."},
        {{"--summary", "--set", "usb-lane=", "1"}, "Settings: --set usb-lane= 1: KEY=VALUE must have no blanks."},
        {{"--summary", "--set", "usb-lane", "=1"}, "Settings: --set usb-lane =1: KEY=VALUE must have no blanks."},
        {{"--summary", "--set", "usb-lane = 1"}, "Settings: --set usb-lane = 1: KEY=VALUE must have no blanks."},
        {{"--summary", "--set=usb-lane", "=", "1"}, "Settings: --set=usb-lane = 1: KEY=VALUE must have no blanks."},
        {{"--set", "usb-lane", "=", "1"}, "Settings: --set usb-lane = 1: KEY=VALUE must have no blanks."},
    };
    for (const auto& c : cases) {
        const TStartRequest request = Parse(c.arguments);
        EXPECT_EQ(request.Kind, TStartRequest::skFinish) << c.line;
        EXPECT_EQ(request.ExitCode, 2) << c.line;
        EXPECT_TRUE(request.Output.empty()) << c.line;
        EXPECT_EQ(request.ErrorOutput, std::string(c.line) + "\nTry 'Settings --help'.\n");
    }
}

TEST(CommandLine, SettingsComeFromStandardInputAndRepeatedValuesAreKeptInOrder)
{
    const TStartRequest fromInput = Parse({"--summary", "-"});
    EXPECT_EQ(fromInput.Kind, TStartRequest::skSummary);
    EXPECT_EQ(fromInput.File, "-");
    const TStartRequest twice = Parse({"--summary", "--set", "slot1=MSATA", "--set", "slot1=mpcie", "--set", "USB-LANE=1"});
    // Parsing drops no repeated key and leaves the spelling alone: both slot1 values stay, in the
    // order typed, and the upper-case key and word are accepted and kept as they were written.
    EXPECT_EQ(twice.Kind, TStartRequest::skSummary);
    EXPECT_EQ(twice.Assignments, (Arguments{"slot1=MSATA", "slot1=mpcie", "USB-LANE=1"}));
    // A value that holds "=" is a value, not a blank-split assignment.
    EXPECT_EQ(Parse({"--summary", "--set", "slot1=msata", "=odd.ini"}).File, "=odd.ini");
}

// --board names another board's folder; its --set values are checked against its own declaration.
TEST(CommandLine, ABoardFolderIsTakenAndItsOwnKeysAndWordsAreChecked)
{
    const TStartRequest window = Parse({"--board", SECOND_BOARD_FOLDER});
    EXPECT_EQ(window.Kind, TStartRequest::skWindow);
    EXPECT_EQ(window.BoardFolder, SECOND_BOARD_FOLDER);
    EXPECT_TRUE(Parse({}).BoardFolder.empty());
    // The macro must be a string literal, because it is joined to "--board=" by literal
    // concatenation. Both keys belong to the second board, so they pass only if its declaration is
    // the one consulted.
    const TStartRequest summary = Parse({"--summary", "--board=" SECOND_BOARD_FOLDER, "--set", "volts=24", "--set", "fan=on"});
    EXPECT_EQ(summary.Kind, TStartRequest::skSummary);
    EXPECT_EQ(summary.Assignments, (Arguments{"volts=24", "fan=on"}));
    // Here a row holds the whole error output, because the hint is not always there: misuse gives
    // 2 and the hint, while a folder that cannot be found gives 1 and the message alone.
    const struct {
        Arguments arguments;
        int exitCode;
        std::string line;
    } cases[] = {
        {{"--summary", "--board", SECOND_BOARD_FOLDER, "--set", "slot1=msata"}, 2,
         "Settings: --set slot1=msata: unknown key.\nTry 'Settings --help'.\n"},
        {{"--summary", "--board", SECOND_BOARD_FOLDER, "--set", "volts=7"}, 2,
         "Settings: --set volts=7: \"7\" is not 5, 12 or 24.\nTry 'Settings --help'.\n"},
        {{"--board", "a", "--board", "b"}, 2, "Settings: --board: only one board can be named.\nTry 'Settings --help'.\n"},
        {{"--board="}, 2, "Settings: --board: the board's folder is missing.\nTry 'Settings --help'.\n"},
        {{"--summary", "--board", "/no/such/board", "--set", "volts=5"}, 1,
         "Settings: The board folder /no/such/board does not exist or is not a folder.\n"},
    };
    for (const auto& c : cases) {
        const TStartRequest request = Parse(c.arguments);
        EXPECT_EQ(request.Kind, TStartRequest::skFinish) << c.line;
        EXPECT_EQ(request.ExitCode, c.exitCode) << c.line;
        EXPECT_EQ(request.ErrorOutput, c.line);
    }
}

// A start reads and checks a board folder's declaration once: what the --set values were checked
// against, or what was checked before the window opens, is what the rest of the start uses. The
// file is spoilt in between, so a second reading would be refused.
TEST(CommandLine, ABoardFolderIsReadAndCheckedOnceAtStart)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString();
    // Works on a copy, since the test overwrites the declaration; the temporary directory is
    // removed when the test ends.
    std::filesystem::copy(SECOND_BOARD_FOLDER, folder, std::filesystem::copy_options::recursive);
    const std::string rules = folder + "/Board.rules";
    const std::string good = ReadFileContent(rules);
    const auto spoil = [&rules] { WriteFileAtomically(rules, "board TEST-SUPPLY\nno bank\n"); };

    // The --set values make the parser read the declaration at this point, while the file is still
    // good.
    TStartRequest summary = Parse({"--summary", "--board", folder, "--set", "volts=24", "--set", "fan=on"});
    ASSERT_EQ(summary.Kind, TStartRequest::skSummary) << summary.ErrorOutput;
    spoil();
    std::ostringstream output;
    // Catches what RunSummary prints. The old buffer is put back right after the call, because
    // std::cout must not keep pointing at a local stream that ends with the test.
    std::streambuf* const standardOutput = std::cout.rdbuf(output.rdbuf());
    const int exitCode = RunSummary(summary);
    std::cout.rdbuf(standardOutput);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output.str(), "Supply: switch 1 ON, switch 2 OFF; Voltage: 24 V\nCooling: switch 1 ON; Fan on\n");

    // The window half needs a readable file again, because its request has not read anything from
    // the folder yet.
    WriteFileAtomically(rules, good);
    TStartRequest window = Parse({"--board", folder});
    // No --set is given here, so this check is what loads the declaration, and it must come before
    // the file is spoilt.
    ASSERT_TRUE(CheckRequestedBoard(window));
    spoil();
    // The spoilt text names the same board, so the name alone would not tell the two apart; a
    // second reading would show itself by being refused.
    EXPECT_EQ(RequestedBoard(window).Declaration().Board, "TEST-SUPPLY");
    // A request of its own reads the spoilt file and refuses it.
    TStartRequest again = Parse({"--board", folder});
    // What was read belongs to the request and not to the folder's path, so a new request for the
    // same folder goes back to the file.
    EXPECT_FALSE(CheckRequestedBoard(again));
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
