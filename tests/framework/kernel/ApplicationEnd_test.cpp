#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closing the main window ends the program even while other windows are open that only hide
// when asked to close (as popups, help and support windows do).
TEST(ApplicationEnd, ClosingTheMainFormEndsTheLoopWhateverWindowsAreOpen)
{
    auto* main = new TForm(Application);
    TestSeam::SetMainForm(main);
    main->SetBounds(10, 10, 300, 200);
    TForm* others[] = {new TForm(main), new TForm(main), new TForm(main)};
    for (TForm* form : others) {
        form->SetBounds(400, 10, 200, 100);
        form->Show();
    }
    QTimer::singleShot(0, [main] { main->Close(); });
    // Should the loop not end, this ends it with a code that fails the test instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_TRUE(Application->Terminated());
    for (TForm* form : others)
        EXPECT_TRUE(form->Visible()) << "the other windows were not asked to close";
    delete main;
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
