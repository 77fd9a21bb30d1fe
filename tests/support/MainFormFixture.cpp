#include "support/MainFormFixture.h"

#include "app/MainForm.h"
#include "controls/BoardImage.h"
#include "framework/Application.h"

#include <QWidget>

void MainFormFixture::SetUp()
{
    Screen->SetCursorPosOverride(TPoint{-1000, -1000});
    Form = new TMainForm(Application);
    Application->SetMainForm(Form);
    Form->Show();
    Application->ProcessMessages();
    Form->BoardImage->Widget()->grab();
}

void MainFormFixture::TearDown()
{
    Application->OnIdle = nullptr;
    delete Form;
    Application->SetMainForm(nullptr);
    Screen->SetCursorPosOverride(std::nullopt);
}
