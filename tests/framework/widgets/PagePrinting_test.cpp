/*
 * Prints a one-page document through the real Qt print dialog and checks both the result and the
 * moment the printing library enters the process. A timer answers the dialog while Print is still
 * running, first by rejecting it and then by choosing the last printer entry and a file name. The
 * library check reads the process's own memory map, so the steps have to run in this order inside
 * one test.
 */
#include "framework/core/Exceptions.h"
#include "framework/widgets/PageDocument.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// Linux lists each mapped file of the process in this pseudo file, so a library loaded at run time
// shows up by its path. Part of the name is matched, which leaves the version suffix and the
// folder open.
bool PrintingLibraryLoaded()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6PrintSupport") != std::string::npos;
}

// A file shorter than size gives just the bytes it has, and one that cannot be opened gives an
// empty string, so the caller's comparison fails with a readable value.
std::string FileStart(const std::string& path, std::size_t size)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes(size, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

// Answers the print dialog once it is open, as a user would.
void WhenThePrintDialogOpens(std::function<void(QDialog&)> answer)
{
    // Polling is needed because the dialog opens inside Print, which does not return until the
    // dialog is answered. Call this before Print; the timer then fires from the dialog's own event
    // loop.
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->inherits("QPrintDialog"))
            return;
        // The timer stops before the answer runs, so events handled during the answer cannot
        // trigger it a second time. It is deleted later because this code runs inside its own
        // timeout signal.
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start();
}

class PagePrinting : public ::testing::Test {
protected:
    PagePrinting()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which the destructor removes with its contents.
        FFolder = std::filesystem::temp_directory_path() / ("PagePrinting-" + std::to_string(::getpid()));
        std::filesystem::create_directories(FFolder);
        FPage.SetTitle("Summary");
        FPage.AddText("USB & CPU Type: switch 1 OFF, switch 2 ON", Bounds(40, 40, 600, 40), 12);
    }
    ~PagePrinting() override { std::filesystem::remove_all(FFolder); }

    std::filesystem::path FFolder;
    TPageDocument FPage;
};

// The whole check runs in one test: the printing library must not be loaded before the first print,
// and the order of tests in one process is otherwise free.
TEST_F(PagePrinting, QtsPrintingLoadsOnlyWhenTheUserPrintsAndThePagePrintsToAFile)
{
    EXPECT_FALSE(PrintingLibraryLoaded()) << "nothing of printing is loaded at start";

    WhenThePrintDialogOpens([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(FPage.Print(nullptr)) << "cancelled";
    EXPECT_TRUE(PrintingLibraryLoaded()) << "the print dialog came from the printing library";

    const std::string output = (FFolder / "printed.pdf").string();
    WhenThePrintDialogOpens([&](QDialog& dialog) {
        // No printer is set up on a test machine: the dialog's choice is printing to a PDF file.
        auto* printers = dialog.findChild<QComboBox*>("printers");
        auto* fileName = dialog.findChild<QLineEdit*>("filename");
        if (!printers || !fileName) {
            ADD_FAILURE() << "the print dialog has no printer or file name field";
            dialog.reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(QString::fromStdString(output));
        dialog.accept();
    });
    EXPECT_TRUE(FPage.Print(nullptr));
    EXPECT_EQ(FileStart(output, 5), "%PDF-");
    EXPECT_GT(std::filesystem::file_size(output), 1000u) << "the page with its text";
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
