#include "app/CommandLine.h"

#include "app/BoardState.h"
#include "framework/core/CommandLine.h"

#include <iostream>

namespace {

constexpr const char* ProgramName = "Settings";
constexpr int UsageExitCode = 2;

TStartRequest Finish(int exitCode, const std::string& output, const std::string& errorOutput)
{
    TStartRequest request;
    request.Kind = TStartRequest::skFinish;
    request.ExitCode = exitCode;
    request.Output = output;
    request.ErrorOutput = errorOutput;
    return request;
}

TStartRequest UsageError(const std::string& problem)
{
    return Finish(UsageExitCode, "",
                  std::string(ProgramName) + ": " + problem + "\nTry '" + ProgramName + " --help' for more information.\n");
}

void DescribeOptions(TCommandLine& commandLine)
{
    commandLine.AddFlag({"h", "help"}, "Show this help and exit.");
    commandLine.AddFlag({"version"}, "Show the program's version and exit.");
    commandLine.AddFlag({"summary"},
                        "Print the switch positions and options as text, one line per switch bank, and exit "
                        "without opening a window.");
    commandLine.AddValueOption("set", "KEY=VALUE",
                               "With --summary: choose an option as a settings file does, e.g. slot1=msata "
                               "(may be repeated).");
    commandLine.AddPositional("FILE",
                              "A settings file to open at start: [options] usb-lane = 0|1, stack-type = 1|2, "
                              "slot1, slot2 = mpcie|msata, wireless-slot1 ... wireless-slot4 = on|off.",
                              "[FILE]");
}

}

TStartRequest ParseCommandLine(const std::vector<std::string>& arguments)
{
    TCommandLine commandLine("Shows how to set the DIP switches of the ZT-CARRIER-X carrier board.");
    DescribeOptions(commandLine);
    if (!commandLine.Parse(arguments))
        return UsageError(commandLine.ErrorText());
    if (commandLine.IsSet("help"))
        return Finish(0, commandLine.HelpText(ProgramName), "");
    if (commandLine.IsSet("version"))
        return Finish(0, std::string(ProgramName) + " " + SETTINGS_VERSION + "\n", "");
    const std::vector<std::string> files = commandLine.Positionals();
    if (files.size() > 1)
        return UsageError("only one settings file can be opened, but " + std::to_string(files.size()) + " were given.");
    TStartRequest request;
    request.File = files.empty() ? "" : files.front();
    request.Assignments = commandLine.Values("set");
    request.Kind = commandLine.IsSet("summary") ? TStartRequest::skSummary : TStartRequest::skWindow;
    if (request.Kind == TStartRequest::skWindow && !request.Assignments.empty())
        return UsageError("--set works only together with --summary.");
    return request;
}

int RunSummary(const TStartRequest& request, int&, char**)
{
    // The board's model alone: no window, no application object, no display or platform plugin.
    try {
        TBoardModel model(LoadEmbeddedBoard());
        const auto showNothing = [](const TBoardChange&) {};
        TBoardOptions options = BoardOptionsOf(model);
        if (!request.File.empty()) {
            ApplyBoardOptions(model, ReadSettingsFile(request.File, options), showNothing);
            options = BoardOptionsOf(model);
        }
        for (const std::string& assignment : request.Assignments)
            SetBoardOptionAssignment(options, assignment);
        if (!options.Allowed())
            throw ESettingsError("--set: an mSATA slot needs a Type 2 stack (stack-type=2).");
        ApplyBoardOptions(model, options, showNothing);
        std::cout << model.SummaryText() << std::flush;
    } catch (const std::exception& error) {
        std::cerr << ProgramName << ": " << error.what() << std::endl;
        return UsageExitCode;
    }
    return 0;
}
