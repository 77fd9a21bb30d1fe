#pragma once

#include "app/BoardFiles.h"

#include <optional>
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
    // The folder of another board of the family (--board DIR); empty for the embedded board.
    std::string BoardFolder;
    // The board once its declaration was read, to check --set values or before the window opens:
    // the rest of the start takes the declaration from it instead of reading and checking it again.
    std::optional<TBoardFiles> Board;
    int ExitCode = 0;
    std::string Output;
    std::string ErrorOutput;
};

// Reads the arguments, the program's name first. Needs no display and no application object.
// Misuse, a --set value included, finishes with 2 and "Settings: WHAT: WHY." plus a hint; a
// board folder whose declaration cannot be used, when --set values are checked against it,
// finishes with 1 and "Settings: " and the message naming the file and the line.
TStartRequest ParseCommandLine(const std::vector<std::string>& arguments);

// Applies the request's settings file (standard input for "-") and values to the board's model,
// with its rules, and prints the summary; builds no window and needs no display. 0 on success, 2
// with one line on standard error, "Settings: WHAT: WHY.", when the settings cannot be read or used,
// 1 with one line naming the file and the line when the board folder's declaration cannot be used.
int RunSummary(const TStartRequest& request);

// The board the request names: the embedded board, or the one in its board folder; the request's
// Board when it has been read already.
TBoardFiles RequestedBoard(const TStartRequest& request);
// Checks the requested board folder before a window or a display is looked for: its declaration
// and its definition's syntax (TBoardFiles::Check); nothing for the embedded board. Returns true,
// or prints "Settings: " and the message naming the file and the line and returns false. Keeps the
// checked board in the request's Board.
bool CheckRequestedBoard(TStartRequest& request);
