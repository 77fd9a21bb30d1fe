#pragma once

#include <string>
#include <vector>

// What the program was asked to do on its command line.
struct TStartRequest {
    enum TKind {
        skWindow,  // open the main window, with File opened at start when given
        skSummary, // print the summary of File ("-": standard input) and Assignments and end
        skFinish   // end at once with ExitCode, after printing Output and ErrorOutput
    };
    TKind Kind = skWindow;
    std::string File;
    std::vector<std::string> Assignments;
    int ExitCode = 0;
    std::string Output;
    std::string ErrorOutput;
};

// Reads the arguments, the program's name first. Needs no display and no application object.
// Misuse, a --set value included, finishes with 2 and "Settings: WHAT: WHY." plus a hint.
TStartRequest ParseCommandLine(const std::vector<std::string>& arguments);

// Builds the main window off screen, applies the request's settings file and values through
// its option controls and prints the summary: 0 on success, 2 with one line on standard error,
// "Settings: WHAT: WHY.", when the settings cannot be read or used.
int RunSummary(const TStartRequest& request, int& argc, char** argv);
