/*
 * Shows and paints a fresh main form for each test and afterwards removes it, along with the
 * pretended pointer.
 */
#include "support/MainFormFixture.h"

#include "app/MainForm.h"
#include "controls/BoardImage.h"
#include "framework/kernel/Application.h"
#include "support/TestSeam.h"

#include <QWidget>

void MainFormFixture::SetUp()
{
    TestSeam::PretendCursorPos(TPoint{-1000, -1000});
    Form = new TMainForm(Application);
    TestSeam::SetMainForm(Form);
    Form->Show();
    Application->ProcessMessages();
    TestSeam::Widget(Form->BoardImage)->grab();
}

void MainFormFixture::TearDown()
{
    // Cleared first, so that no idle handler runs during or after the form's deletion.
    Application->OnIdle = nullptr;
    delete Form;
    TestSeam::SetMainForm(nullptr);
    TestSeam::PretendCursorPos(std::nullopt);
}
