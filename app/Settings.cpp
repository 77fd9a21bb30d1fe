#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/ProgramInfo.h"
#include "app/SingleStart.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/PlatformChoice.h"
#include "framework/core/Strings.h"
#include "framework/kernel/TerminationSignals.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Qt ends the process when it cannot reach a display; say so plainly instead.
bool DisplayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A relative path given at start is read from the working folder: when that folder has been
// deleted, nothing relative can be found.
bool WorkingFolderUsable(const TStartRequest& request)
{
    const auto relative = [](const std::string& path) { return !path.empty() && path != "-" && path.front() != '/'; };
    if (!relative(request.File) && !relative(request.BoardFolder))
        return true;
    std::error_code error;
    if (!std::filesystem::current_path(error).empty() && !error)
        return true;
    std::cerr << "Settings: " << TerminalSafe(relative(request.File) ? request.File : request.BoardFolder)
              << ": the working folder it is relative to cannot be found (" << error.message() << ")." << std::endl;
    return false;
}

int Run(int argc, char** argv)
{
    TStartRequest request = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (request.Kind == TStartRequest::skFinish) {
        std::cout << request.Output;
        std::cerr << request.ErrorOutput;
        return request.ExitCode;
    }
    if (!WorkingFolderUsable(request))
        return 1;
    if (request.Kind == TStartRequest::skSummary)
        return RunSummary(request);
    if (!CheckRequestedBoard(request))
        return 1;
    if (!DisplayAvailable()) {
        std::cerr << "Settings needs a graphical display, but none is available (DISPLAY is not set)." << std::endl;
        return 1;
    }
    PreferX11WhereAvailable();
    TApplication application(argc, argv);
    application.SetIdentity(ProgramInfo::Identity());
    const auto singleStart = ClaimSingleStart(request.File, request.BoardFolder);
    if (!singleStart)
        return 0;
    // Log-out, kill and Ctrl+C end the program as closing its window does.
    const TTerminationSignals endingSignals([] {
        if (Application->MainForm())
            Application->MainForm()->Close();
        if (!Application->Terminated())
            Application->Terminate();
    });
    try {
        application.Initialize();
        if (request.BoardFolder.empty())
            application.CreateForm(MainForm);
        else
            application.CreateForm(MainForm, RequestedBoard(request));
    } catch (const std::exception& error) {
        std::cerr << "Settings cannot start: " << TerminalSafe(error.what()) << std::endl;
        application.MessageBox(std::string("Settings cannot start.\n\n") + error.what(), "Setup", MB_OK | MB_ICONERROR);
        return 1;
    }
    if (!request.File.empty()) {
        // The window comes first: a message about a bad file then lies above it, and the help
        // window waits until the message has been answered.
        MainForm->Show();
        MainForm->OpenSettingsFileReporting(request.File);
    }
    return application.Run();
}

}

int main(int argc, char** argv)
{
    // Whatever escapes the program's own reports still ends it with one line, never an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "Settings: " << TerminalSafe(error.what()) << std::endl;
    } catch (...) {
        std::cerr << "Settings: an unknown error occurred." << std::endl;
    }
    return 1;
}
