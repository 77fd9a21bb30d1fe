/*
 * Turns exceptions into reports to the user. CallGuarded catches what a call throws and reports it
 * at once through HandleCurrentException and HandleException, while CallGuardedPainting passes it
 * to HandlePaintException, which leaves the report to the event loop. Without an application
 * object both write to stderr.
 */
#include "framework/kernel/Application.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"

#include <QApplication>
#include <QTimer>
#include <iostream>

void TApplication::HandleException(TObject* sender, const std::exception& error)
{
    if (OnException) {
        OnException(sender, error);
        return;
    }
    std::cerr << "Error: " << TerminalSafe(error.what()) << std::endl;
    MessageBox(error.what(), "Error", MB_OK | MB_ICONERROR);
}

void TApplication::HandleCurrentException(TObject* sender)
{
    try {
        // Rethrows the exception being handled to learn its type, so this may run only inside a
        // catch block; with none active, the bare throw ends the program.
        throw;
    } catch (const std::exception& error) {
        HandleException(sender, error);
    } catch (...) {
        HandleException(sender, Exception("An unknown error occurred."));
    }
}

void TApplication::HandlePaintException(const std::exception& error)
{
    const std::string message = error.what();
    // insert yields false for a text already in the set, so two different faults with the same
    // message give one report.
    if (!FPaintFaults.insert(message).second)
        return;
    // The text is copied because the exception object is gone when the timer fires.
    QTimer::singleShot(0, FQtApplication.get(), [this, message] { HandleException(nullptr, Exception(message)); });
}

void CallGuardedPainting(const std::function<void()>& paint)
{
    try {
        paint();
    } catch (const std::exception& error) {
        if (Application)
            Application->HandlePaintException(error);
        else
            std::cerr << "Error: " << error.what() << std::endl;
    } catch (...) {
        if (Application)
            Application->HandlePaintException(Exception("An unknown error occurred."));
        else
            std::cerr << "Error: An unknown error occurred." << std::endl;
    }
}

void CallGuarded(TObject* sender, const std::function<void()>& call)
{
    try {
        call();
    } catch (...) {
        if (Application) {
            Application->HandleCurrentException(sender);
            return;
        }
        try {
            throw;
        } catch (const std::exception& error) {
            std::cerr << "Error: " << error.what() << std::endl;
        } catch (...) {
            std::cerr << "Error: An unknown error occurred." << std::endl;
        }
    }
}
