#include "app/MainForm.h"

#include "controls/SetupCtrls.h"
#include "framework/Application.h"
#include "framework/ClassRegistry.h"
#include "framework/Menus.h"

#include <QFile>

TMainForm* MainForm = nullptr;

// The embedded resources live in a static library; make sure they are linked in and registered.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

std::string ReadDefinition()
{
    InitResources();
    QFile file(":/resources/MainForm.dfm");
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("The main window's form definition is missing from the program.");
    return file.readAll().toStdString();
}

}

TMainForm::TMainForm(TComponent* owner) : TForm(owner)
{
    PublishMethods();
    TClassRegistry registry;
    RegisterFrameworkClasses(registry);
    RegisterSetupControls(registry);
    registry.RegisterAbstract("TMainForm", "TForm");
    TReader(registry, *this).Load(ReadDefinition());
    BindFields();
    DoCreate();
}

void TMainForm::PublishMethods()
{
    FMethods.Publish("Howtousethisprogram1Click", TNotifyEvent([this](TObject* s) { Howtousethisprogram1Click(s); }));
    FMethods.Publish("Exit2Click", TNotifyEvent([this](TObject* s) { Exit2Click(s); }));
    FMethods.Publish("TechnicalSupport1Click", TNotifyEvent([this](TObject* s) { TechnicalSupport1Click(s); }));
    FMethods.Publish("FormCreate", TNotifyEvent([this](TObject* s) { FormCreate(s); }));
}

template <class T>
void TMainForm::Bind(T*& field, const char* name, const char* className)
{
    TComponent* component = FindComponent(name);
    if (!component || !component->InheritsFrom(className))
        throw Exception(std::string("The main window's definition lacks the ") + className + " " + name + ".");
    field = static_cast<T*>(component);
}

void TMainForm::BindFields()
{
    Bind(MainMenu, "MainMenu", "TMainMenu");
    Bind(File1, "File1", "TMenuItem");
    Bind(Help1, "Help1", "TMenuItem");
    Bind(Howtousethisprogram1, "Howtousethisprogram1", "TMenuItem");
    Bind(Exit2, "Exit2", "TMenuItem");
    Bind(TechnicalSupport1, "TechnicalSupport1", "TMenuItem");
    Bind(BoardImage, "BoardImage", "TBoardImage");
}

void TMainForm::Howtousethisprogram1Click(TObject*)
{
}

void TMainForm::Exit2Click(TObject*)
{
    Close();
}

void TMainForm::TechnicalSupport1Click(TObject*)
{
}

void TMainForm::FormCreate(TObject*)
{
}
