#pragma once

#include <functional>
#include <string>

class QPainter;
class QWidget;

// What the page layer hands to the print module, which is loaded only when the user prints so
// that Qt's printing library is not loaded at every start. The module asks through the print
// dialog and paints the page through Paint at the printer's resolution.
struct TPrintJob {
    QWidget* Parent;
    std::string Title;
    // The page's size in layout pixels; Paint draws it at the given number of device pixels per
    // layout pixel.
    int Width;
    int Height;
    std::function<void(QPainter& painter, double scale)> Paint;
};

enum class TPrintOutcome { Printed, Cancelled, PrinterFailed };

// The module's one export, found by this name.
using TPrintPageFunction = TPrintOutcome (*)(const TPrintJob& job);
inline constexpr const char* PrintPageExport = "SettingsPrintPage";
