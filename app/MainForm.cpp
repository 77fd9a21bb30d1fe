#include "app/MainForm.h"

#include "controls/HighlightMenu.h"
#include "controls/SetupCtrls.h"
#include "framework/kernel/Application.h"
#include "framework/widgets/CheckBox.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/Label.h"
#include "framework/kernel/Menus.h"
#include "framework/core/Resources.h"
#include "framework/widgets/RadioGroup.h"

TMainForm* MainForm = nullptr;

namespace {

std::string ReadDefinition()
{
    std::optional<std::string> definition = ReadEmbeddedResource("MainForm.dfm");
    if (!definition)
        throw Exception("The main window's form definition is missing from the program.");
    return std::move(*definition);
}

// The character for an option: the code of "0" or "1" XOR the low byte of the index or flag.
char OptionCharacter(char base, int index)
{
    return static_cast<char>(static_cast<unsigned char>(base) ^ static_cast<unsigned char>(index & 0xFF));
}

// Reading a bank back: bit 0 of the character code, whatever the bank's encoding.
int IndexOfCharacter(char c)
{
    return static_cast<unsigned char>(c) & 1;
}

std::string WithCharacter(std::string text, int position, char c)
{
    if (position >= 1 && position <= static_cast<int>(text.size()))
        text[position - 1] = c;
    return text;
}

}

TMainForm::TMainForm(TComponent* owner) : TForm(owner)
{
    PublishMethods();
    TClassRegistry registry;
    RegisterFrameworkClasses(registry);
    RegisterSetupControls(registry);
    registry.RegisterAbstract<TMainForm>();
    TReader(registry, *this).Load(ReadDefinition());
    BindFields();
    DoCreate();
}

void TMainForm::PublishMethods()
{
    auto notify = [this](void (TMainForm::*method)(TObject*)) {
        return TNotifyEvent([this, method](TObject* sender) { (this->*method)(sender); });
    };
    auto mouse = [this](void (TMainForm::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
        return TMouseEvent([this, method](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            (this->*method)(sender, button, shift, x, y);
        });
    };
    FMethods.Publish("Howtousethisprogram1Click", notify(&TMainForm::Howtousethisprogram1Click));
    FMethods.Publish("Exit2Click", notify(&TMainForm::Exit2Click));
    FMethods.Publish("TechnicalSupport1Click", notify(&TMainForm::TechnicalSupport1Click));
    FMethods.Publish("FormCreate", notify(&TMainForm::FormCreate));
    FMethods.Publish("USBStackTypeDipsMouseDown", mouse(&TMainForm::USBStackTypeDipsMouseDown));
    FMethods.Publish("ModeRadiosClick", notify(&TMainForm::ModeRadiosClick));
    FMethods.Publish("ModeDipsMouseDown", mouse(&TMainForm::ModeDipsMouseDown));
    FMethods.Publish("USBRadiosClick", notify(&TMainForm::USBRadiosClick));
    FMethods.Publish("StackTypeRadiosClick", notify(&TMainForm::StackTypeRadiosClick));
    FMethods.Publish("WirelessCheckClick", notify(&TMainForm::WirelessCheckClick));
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
    Bind(SetSup, "SetSup", "TSetupSupporter");
    Bind(USBStackTypePanel, "USBStackTypePanel", "TRadioPanel");
    Bind(USBStackTypeDips, "USBStackTypeDips", "TDipSwitch");
    Bind(USBStackTypeHighlight, "USBStackTypeHighlight", "TBoardHighlight");
    Bind(ModePanel, "ModePanel", "TRadioPanel");
    Bind(WirelessPanel, "WirelessPanel", "TRadioPanel");
    TLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
                         &Label9, &Label10, &Label11, &Label12, &Label13, &Label14, &Label15};
    for (int i = 0; i < 15; ++i)
        Bind(*labels[i], ("Label" + std::to_string(i + 1)).c_str(), "TLabel");
    Bind(ModeDips, "ModeDips", "TDipSwitch");
    Bind(ModeRadios1, "ModeRadios1", "TRadioGroup");
    Bind(ModeRadios2, "ModeRadios2", "TRadioGroup");
    Bind(ModeHighlight, "ModeHighlight", "TBoardHighlight");
    Bind(WirelessHighlight, "WirelessHighlight", "TBoardHighlight");
    Bind(WirelessDips, "WirelessDips", "TDipSwitch");
    Bind(GroupBox1, "GroupBox1", "TGroupBox");
    TCheckBox** checks[] = {&WirelessCheck1, &WirelessCheck2, &WirelessCheck3, &WirelessCheck4};
    for (int i = 0; i < 4; ++i)
        Bind(*checks[i], ("WirelessCheck" + std::to_string(i + 1)).c_str(), "TCheckBox");
    Bind(USBRadios, "USBRadios", "TRadioGroup");
    Bind(StackTypeRadios, "StackTypeRadios", "TRadioGroup");
}

void TMainForm::Howtousethisprogram1Click(TObject*)
{
    // The support windows exist from the first idle moment on; before that the entry does nothing.
    if (SetSup->HelpForm)
        SetSup->HelpForm->SetVisible(true);
}

void TMainForm::Exit2Click(TObject*)
{
    Close();
}

void TMainForm::TechnicalSupport1Click(TObject*)
{
    if (SetSup->TechForm)
        SetSup->TechForm->SetVisible(true);
}

void TMainForm::FormCreate(TObject*)
{
    Application->OnIdle = SetSup->IdleHandler();
}

void TMainForm::USBRadiosClick(TObject*)
{
    USBStackTypeDips->SetBinaryValueStr(
        WithCharacter(USBStackTypeDips->BinaryValueStr(), 1, OptionCharacter('0', USBRadios->ItemIndex())));
}

void TMainForm::StackTypeRadiosClick(TObject*)
{
    USBStackTypeDips->SetBinaryValueStr(
        WithCharacter(USBStackTypeDips->BinaryValueStr(), 2, OptionCharacter('0', StackTypeRadios->ItemIndex())));
    if (StackTypeRadios->ItemIndex() == 0)
        ForceMPCIeSlots();
}

void TMainForm::ModeRadiosClick(TObject* sender)
{
    const std::string value{OptionCharacter('1', ModeRadios1->ItemIndex()), OptionCharacter('1', ModeRadios2->ItemIndex())};
    ModeDips->SetBinaryValueStr(value);
    auto* group = dynamic_cast<TRadioGroup*>(sender);
    if (group && group->ItemIndex() != 0)
        ForceType2Stack();
}

void TMainForm::WirelessCheckClick(TObject* sender)
{
    auto* box = dynamic_cast<TCheckBox*>(sender);
    if (!box)
        return;
    const int position = static_cast<int>(box->Tag());
    WirelessDips->SetBinaryValueStr(
        WithCharacter(WirelessDips->BinaryValueStr(), position, OptionCharacter('1', box->Checked() ? 1 : 0)));
}

void TMainForm::USBStackTypeDipsMouseDown(TObject*, TMouseButton button, TShiftState, int, int)
{
    if (button != mbLeft)
        return;
    const std::string value = USBStackTypeDips->BinaryValueStr();
    if (value.size() < 2)
        return;
    USBRadios->SetItemIndex(IndexOfCharacter(value[0]));
    StackTypeRadios->SetItemIndex(IndexOfCharacter(value[1]));
    if (value[1] == '1')
        ForceMPCIeSlots();
}

void TMainForm::ModeDipsMouseDown(TObject*, TMouseButton button, TShiftState, int, int)
{
    if (button != mbLeft)
        return;
    const std::string value = ModeDips->BinaryValueStr();
    if (value.size() < 2)
        return;
    ModeRadios1->SetItemIndex(IndexOfCharacter(value[0]));
    ModeRadios2->SetItemIndex(IndexOfCharacter(value[1]));
    if (ModeRadios1->ItemIndex() != 0 || ModeRadios2->ItemIndex() != 0)
        ForceType2Stack();
}

void TMainForm::ForceType2Stack()
{
    if (StackTypeRadios->ItemIndex() == 1)
        return;
    StackTypeRadios->SetItemIndex(1);
    OpenPopupThroughMenu(USBStackTypeHighlight);
}

void TMainForm::ForceMPCIeSlots()
{
    if (ModeRadios1->ItemIndex() == 0 && ModeRadios2->ItemIndex() == 0)
        return;
    ModeRadios1->SetItemIndex(0);
    ModeRadios2->SetItemIndex(0);
    OpenPopupThroughMenu(ModeHighlight);
}

void TMainForm::OpenPopupThroughMenu(const TBoardHighlight* highlight)
{
    TMainMenu* menu = BoardImage->Menu();
    if (!menu)
        return;
    // The highlights' own lookup: the first entry with the title under any "&Settings" entry.
    TMenuItem* entry = FindHighlightEntry(*menu, htSettings, highlight->Title());
    if (entry && !entry->Checked())
        entry->Click();
}
