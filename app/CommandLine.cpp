#include "app/CommandLine.h"

#include "app/SettingsFile.h"
#include "framework/core/CommandLine.h"
#include "framework/core/Strings.h"

#include <fcntl.h>
#include <iostream>

namespace {

constexpr const char* ProgramName = "Settings";
constexpr const char* StandardInput = "-";
constexpr int UsageExitCode = 2;
// A settings file is small; standard input is read up to this size, as files are.
constexpr std::size_t LargestSettingsText = 1 << 20;

TStartRequest Finish(int exitCode, const std::string& output, const std::string& errorOutput)
{
    TStartRequest request;
    request.Kind = TStartRequest::skFinish;
    request.ExitCode = exitCode;
    request.Output = output;
    request.ErrorOutput = errorOutput;
    return request;
}

// The longest argument an error line repeats in full.
constexpr std::size_t LongestNamedArgument = 80;

// Every error of the command line has one form: "Settings: WHAT: WHY." What comes from outside
// is printed so that it cannot steer the terminal.
std::string ErrorLine(const std::string& what, const std::string& why)
{
    return std::string(ProgramName) + ": " + TerminalSafe(what) + ": " + TerminalSafe(why) + ".\n";
}

// A misused argument is named, cut short when long: its reason quotes the part that matters.
TStartRequest UsageError(const std::string& what, const std::string& why)
{
    return Finish(UsageExitCode, "", ErrorLine(Shortened(what, LongestNamedArgument), why) + "Try '" + ProgramName + " --help'.\n");
}

// A board folder that cannot be used: "Settings: " and the message, which names the file and the line.
std::string BoardErrorLine(const std::exception& error)
{
    return std::string(ProgramName) + ": " + TerminalSafe(error.what()) + "\n";
}

void DescribeOptions(TCommandLine& commandLine)
{
    commandLine.AddFlag({"h", "help"}, "Show this help and exit.");
    commandLine.AddFlag({"version"}, "Show the program's version and exit.");
    commandLine.AddFlag({"summary"},
                        "Print the switch positions and options as text, one line per switch bank, and exit "
                        "without opening a window. A FILE of - is read from standard input.");
    commandLine.AddValueOption("set", "KEY=VALUE",
                               "With --summary: choose an option as a settings file does, e.g. slot1=msata, "
                               "without blanks (may be repeated; the last value of a key counts).");
    commandLine.AddValueOption("board", "DIR",
                               "Run for another board of the family: DIR holds its form definition (MainForm.dfm), "
                               "its declaration (Board.rules) and the photograph the definition names. Without it, "
                               "the ZT-CARRIER-X.");
    commandLine.AddPositional("FILE",
                              "A settings file to open at start: [options] usb-lane = 0|1, stack-type = 1|2, "
                              "slot1, slot2 = mpcie|msata, wireless-slot1 ... wireless-slot4 = on|off "
                              "(another board's keys and values are its declaration's).",
                              "[FILE]");
}

bool HasBlank(const std::string& text)
{
    return text.find_first_of(" \t") != std::string::npos;
}

bool IsSetOption(const std::string& argument)
{
    return argument == "--set" || argument == "-set";
}

// "--set usb-lane = 1" reaches the program as "--set", "usb-lane", "=", "1": the words around a
// blank-split assignment, or empty when every --set is written in one piece.
std::string SplitAssignment(const std::vector<std::string>& arguments)
{
    const auto startsWithEquals = [](const std::string& text) { return !text.empty() && text[0] == '='; };
    const auto isWord = [](const std::string& text) { return !text.empty() && text[0] != '-'; };
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
        const bool separate = IsSetOption(arguments[i]) && i + 1 < arguments.size();
        const bool joined = arguments[i].rfind("--set=", 0) == 0 || arguments[i].rfind("-set=", 0) == 0;
        if (!separate && !joined)
            continue;
        const std::string value = separate ? arguments[i + 1] : arguments[i].substr(arguments[i].find('=') + 1);
        std::string words = separate ? arguments[i] + " " + value : arguments[i];
        if (HasBlank(value))
            return words;
        std::size_t next = separate ? i + 2 : i + 1;
        const bool endsWithEquals = !value.empty() && value.back() == '=';
        const bool hasEquals = value.find('=') != std::string::npos;
        if (next >= arguments.size() || !(startsWithEquals(arguments[next]) || (endsWithEquals && isWord(arguments[next]))))
            continue;
        if (hasEquals && !endsWithEquals)
            continue;
        words += " " + arguments[next];
        if (arguments[next] == "=" && next + 1 < arguments.size() && isWord(arguments[next + 1]))
            words += " " + arguments[next + 1];
        return words;
    }
    return "";
}

// Standard input up to the size of the largest settings file; false, after printing the error line,
// when it cannot be read or is larger.
bool ReadStandardInput(std::string& text)
{
    if (::fcntl(0, F_GETFD) == -1) {
        std::cerr << ErrorLine("standard input", "it is closed");
        return false;
    }
    text.assign(LargestSettingsText + 1, '\0');
    std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::cin.gcount()));
    if (std::cin.bad())
        std::cerr << ErrorLine("standard input", "it cannot be read");
    else if (text.size() > LargestSettingsText)
        std::cerr << ErrorLine("standard input", "it is too large for a settings file");
    return !std::cin.bad() && text.size() <= LargestSettingsText;
}

// The settings named on the command line: the text read from standard input for "-", else the
// file's; none without a file.
std::optional<TSettingsText> RequestedSettings(const std::string& file, const std::string& input)
{
    if (file.empty())
        return std::nullopt;
    return file == StandardInput ? TSettingsText{"standard input", input} : TSettingsText{file, ReadSettingsFileText(file)};
}

}

TStartRequest ParseCommandLine(const std::vector<std::string>& arguments)
{
    TCommandLine commandLine("Shows how to set the DIP switches of the ZT-CARRIER-X carrier board.");
    DescribeOptions(commandLine);
    if (!commandLine.Parse(arguments))
        return UsageError(commandLine.Error().Argument, commandLine.Error().Reason);
    if (commandLine.IsSet("help"))
        return Finish(0, commandLine.HelpText(ProgramName), "");
    if (commandLine.IsSet("version"))
        return Finish(0, std::string(ProgramName) + " " + SETTINGS_VERSION + "\n", "");
    const std::string split = SplitAssignment(arguments);
    if (!split.empty())
        return UsageError(split, "KEY=VALUE must have no blanks");
    TStartRequest request;
    request.Assignments = commandLine.Values("set");
    const std::vector<std::string> boards = commandLine.Values("board");
    if (boards.size() > 1)
        return UsageError("--board", "only one board can be named");
    request.BoardFolder = boards.empty() ? "" : boards.front();
    if (!boards.empty() && request.BoardFolder.empty())
        return UsageError("--board", "the board's folder is missing");
    // Every value is checked here against the board's declaration, so a misspelt one is reported
    // as misuse; the last of a key counts.
    if (!request.Assignments.empty()) {
        try {
            request.Board = RequestedBoard(request);
            request.Board->Declaration();
        } catch (const std::exception& error) {
            return Finish(1, "", BoardErrorLine(error));
        }
        const TBoardDeclaration& board = request.Board->Declaration();
        TBoardOptions scratch = TBoardOptions::StartOf(board);
        for (const std::string& assignment : request.Assignments) {
            try {
                SetBoardOptionAssignment(board, scratch, assignment);
            } catch (const ESettingsError& error) {
                return UsageError("--set " + assignment, error.Reason());
            }
        }
    }
    const std::vector<std::string>& files = commandLine.Positionals();
    if (files.size() > 1)
        return UsageError(JoinLines(files, " "), "only one settings file can be opened");
    request.File = files.empty() ? "" : files.front();
    request.Kind = commandLine.IsSet("summary") ? TStartRequest::skSummary : TStartRequest::skWindow;
    if (request.Kind == TStartRequest::skWindow && !request.Assignments.empty())
        return UsageError("--set", "works only together with --summary");
    if (request.Kind == TStartRequest::skWindow && request.File == StandardInput)
        return UsageError(StandardInput, "standard input can be read only with --summary");
    return request;
}

int RunSummary(const TStartRequest& request)
{
    // Read before anything else opens a file: were standard input closed, that file would take its place.
    std::string input;
    if (request.File == StandardInput && !ReadStandardInput(input))
        return UsageExitCode;
    TBoardDeclaration board;
    try {
        board = RequestedBoard(request).Declaration();
    } catch (const std::exception& error) {
        std::cerr << BoardErrorLine(error);
        return 1;
    }
    // The board's model alone: no window, no application object, no display or platform plugin.
    try {
        std::cout << SettingsSummary(board, RequestedSettings(request.File, input), request.Assignments) << std::flush;
    } catch (const ESettingsError& error) {
        std::cerr << (error.Place().empty() ? std::string(ProgramName) + ": " + TerminalSafe(error.what()) + "\n"
                                            : ErrorLine(error.Place(), error.Reason()));
        return UsageExitCode;
    } catch (const std::exception& error) {
        std::cerr << ProgramName << ": " << TerminalSafe(error.what()) << std::endl;
        return UsageExitCode;
    }
    return 0;
}

TBoardFiles RequestedBoard(const TStartRequest& request)
{
    if (request.Board)
        return *request.Board;
    return request.BoardFolder.empty() ? TBoardFiles() : TBoardFiles(request.BoardFolder);
}

bool CheckRequestedBoard(TStartRequest& request)
{
    // The embedded board is checked by its tests; its start pays for nothing here.
    if (request.BoardFolder.empty())
        return true;
    try {
        request.Board = RequestedBoard(request);
        request.Board->Check();
        return true;
    } catch (const std::exception& error) {
        std::cerr << BoardErrorLine(error);
        return false;
    }
}
