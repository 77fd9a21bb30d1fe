// The print module: the only code that uses Qt's printing library, built as a module of its own
// that the page layer loads when the user first prints.

#include "framework/printing/PrintJob.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

extern "C" __attribute__((visibility("default"))) TPrintOutcome SettingsPrintPage(const TPrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(job.Title));
    QPrintDialog dialog(&printer, job.Parent);
    if (dialog.exec() != QDialog::Accepted)
        return TPrintOutcome::Cancelled;
    QPainter painter;
    if (!painter.begin(&printer))
        return TPrintOutcome::PrinterFailed;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    job.Paint(painter, std::min(page.width() / double(job.Width), page.height() / double(job.Height)));
    painter.end();
    return TPrintOutcome::Printed;
}
