#include "app/MainForm.h"

#include "app/ProgramInfo.h"
#include "controls/BoardSummary.h"
#include "controls/HighlightMenu.h"
#include "controls/SetupCtrls.h"
#include "framework/core/Files.h"
#include "framework/core/Resources.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Clipboard.h"
#include "framework/kernel/FileDialogs.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Notice.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/PageDocument.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/StatusBar.h"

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

// "slot 1", "slot 2" or "slots 1 and 2" for the slots marked.
std::string SlotsPhrase(bool first, bool second)
{
    if (first && second)
        return "slots 1 and 2";
    return first ? "slot 1" : "slot 2";
}

std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Pages of the summary: at 288 pixels per inch the drawn banks are three times their screen size.
constexpr int PrintScale = 3;

bool EndsWith(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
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
    FStartOptions = Options();
    AddAboutEntry();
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
    FMethods.Publish("OpenSettings1Click", notify(&TMainForm::OpenSettings1Click));
    FMethods.Publish("SaveSettings1Click", notify(&TMainForm::SaveSettings1Click));
    FMethods.Publish("CopySummary1Click", notify(&TMainForm::CopySummary1Click));
    FMethods.Publish("ExportSummary1Click", notify(&TMainForm::ExportSummary1Click));
    FMethods.Publish("Print1Click", notify(&TMainForm::Print1Click));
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
    Bind(OpenSettings1, "OpenSettings1", "TMenuItem");
    Bind(SaveSettings1, "SaveSettings1", "TMenuItem");
    Bind(CopySummary1, "CopySummary1", "TMenuItem");
    Bind(ExportSummary1, "ExportSummary1", "TMenuItem");
    Bind(Print1, "Print1", "TMenuItem");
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

void TMainForm::AddAboutEntry()
{
    auto* separator = new TMenuItem(this);
    separator->SetName("AboutSeparator1");
    separator->SetCaption("-");
    Help1->Add(separator);
    AboutSetup1 = new TMenuItem(this);
    AboutSetup1->SetName("AboutSetup1");
    AboutSetup1->SetCaption("&About Setup");
    AboutSetup1->OnClick = [this](TObject* sender) { AboutSetup1Click(sender); };
    Help1->Add(AboutSetup1);
}

void TMainForm::AboutSetup1Click(TObject*)
{
    Application->MessageBox(ProgramInfo::AboutText(SetSup->CardNameA()), "About Setup", MB_OK | MB_USERICON);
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
    ClearRuleSentence(USBStackTypeHighlight);
    USBStackTypeDips->SetBinaryValueStr(
        WithCharacter(USBStackTypeDips->BinaryValueStr(), 1, OptionCharacter('0', USBRadios->ItemIndex())));
}

void TMainForm::StackTypeRadiosClick(TObject*)
{
    ClearRuleSentence(USBStackTypeHighlight);
    USBStackTypeDips->SetBinaryValueStr(
        WithCharacter(USBStackTypeDips->BinaryValueStr(), 2, OptionCharacter('0', StackTypeRadios->ItemIndex())));
    if (StackTypeRadios->ItemIndex() == 0)
        ForceMPCIeSlots();
}

void TMainForm::ModeRadiosClick(TObject* sender)
{
    ClearRuleSentence(ModeHighlight);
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
    const bool first = ModeRadios1->ItemIndex() != 0;
    const bool second = ModeRadios2->ItemIndex() != 0;
    ShowRuleSentence(USBStackTypeHighlight, "Type 2 stack selected: " + SlotsPhrase(first, second) +
                                                (first && second ? " are" : " is") + " set to mSATA.");
}

void TMainForm::ForceMPCIeSlots()
{
    if (ModeRadios1->ItemIndex() == 0 && ModeRadios2->ItemIndex() == 0)
        return;
    const std::string changedSlots = Capitalised(SlotsPhrase(ModeRadios1->ItemIndex() != 0, ModeRadios2->ItemIndex() != 0));
    ModeRadios1->SetItemIndex(0);
    ModeRadios2->SetItemIndex(0);
    OpenPopupThroughMenu(ModeHighlight);
    // A Type 1 stack is the usual cause; a press on the USB and CPU type bank is the other.
    ShowRuleSentence(ModeHighlight, changedSlots + " set to mPCIe" +
                                        (StackTypeRadios->ItemIndex() == 0
                                             ? ": a Type 1 stack has no mSATA slots."
                                             : " by the press on the USB and CPU type switches."));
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

void TMainForm::ShowRuleSentence(const TBoardHighlight* highlight, const std::string& sentence)
{
    TPopupForm* popup = highlight->Popup();
    if (popup && popup->PopupStatus() && popup->PopupStatus()->Panels().Count() > 0)
        popup->PopupStatus()->Panels()[0]->SetText(sentence);
}

void TMainForm::ClearRuleSentence(const TBoardHighlight* highlight)
{
    ShowRuleSentence(highlight, "");
}

TBoardOptions TMainForm::Options() const
{
    TBoardOptions options;
    options.UsbLane = USBRadios->ItemIndex();
    options.StackType = StackTypeRadios->ItemIndex();
    options.SlotMode = {ModeRadios1->ItemIndex(), ModeRadios2->ItemIndex()};
    const TCheckBox* boxes[] = {WirelessCheck1, WirelessCheck2, WirelessCheck3, WirelessCheck4};
    for (int slot = 0; slot < 4; ++slot)
        options.Wireless[slot] = boxes[slot]->Checked();
    return options;
}

void TMainForm::ApplyOptions(const TBoardOptions& options)
{
    USBRadios->SetItemIndex(options.UsbLane);
    StackTypeRadios->SetItemIndex(options.StackType);
    ModeRadios1->SetItemIndex(options.SlotMode[0]);
    ModeRadios2->SetItemIndex(options.SlotMode[1]);
    TCheckBox* boxes[] = {WirelessCheck1, WirelessCheck2, WirelessCheck3, WirelessCheck4};
    for (int slot = 0; slot < 4; ++slot)
        boxes[slot]->SetChecked(options.Wireless[slot]);
}

void TMainForm::OpenSettingsFile(const std::string& path)
{
    std::string text;
    try {
        text = ReadFileContent(path);
    } catch (const Exception& error) {
        throw ESettingsError("Settings file " + path + " cannot be read: " + error.what() + ".");
    }
    ApplyOptions(ReadBoardSettings(text, FStartOptions, path));
}

bool TMainForm::OpenSettingsFileReporting(const std::string& path)
{
    try {
        OpenSettingsFile(path);
        return true;
    } catch (const ESettingsError& error) {
        ReportFailure(std::string(error.what()) + "\n\nNo option was changed.");
        return false;
    }
}

void TMainForm::SaveSettingsFile(const std::string& path) const
{
    try {
        WriteFileAtomically(path, WriteBoardSettings(Options()));
    } catch (const Exception& error) {
        throw Exception("The settings could not be saved to " + path + ": " + error.what() + ".");
    }
}

std::string TMainForm::SummaryText() const
{
    return BoardSummaryText(*BoardImage);
}

void TMainForm::ComposeSummaryPage(TPageDocument& page)
{
    ComposeBoardSummaryPage(page, *BoardImage, SetSup->CardNameA() + " switch settings");
}

void TMainForm::ExportSummary(const std::string& path)
{
    TPageDocument page;
    ComposeSummaryPage(page);
    try {
        if (EndsWith(path, ".png"))
            page.SavePng(path, PrintScale);
        else
            page.SavePdf(path, PrintScale);
    } catch (const Exception& error) {
        throw Exception("The summary could not be exported to " + path + ": " + error.what() + ".");
    }
}

void TMainForm::ReportFailure(const std::string& text)
{
    ShowNotice(*this, "");
    Application->MessageBox(text, Caption(), MB_OK | MB_ICONERROR);
}

void TMainForm::OpenSettings1Click(TObject*)
{
    const std::string path = PromptOpenFileName(this, "Open Settings", SettingsFileFilters, FDialogFolder);
    if (!path.empty())
        OpenSettingsFileReporting(path);
}

void TMainForm::SaveSettings1Click(TObject*)
{
    const std::string path = PromptSaveFileName(this, "Save Settings As", SettingsFileFilters, SettingsFileDefaultName,
                                                FDialogFolder);
    if (path.empty())
        return;
    try {
        SaveSettingsFile(path);
    } catch (const Exception& error) {
        ReportFailure(error.what());
        return;
    }
    ShowNotice(*this, "Settings saved to " + path + ".");
}

void TMainForm::CopySummary1Click(TObject*)
{
    SetClipboardText(SummaryText());
    ShowNotice(*this, "Summary copied to the clipboard.");
}

void TMainForm::ExportSummary1Click(TObject*)
{
    const std::string path = PromptSaveFileName(this, "Export Summary", "PDF documents (*.pdf);;PNG pictures (*.png)",
                                                "summary.pdf", FDialogFolder);
    if (path.empty())
        return;
    try {
        ExportSummary(path);
    } catch (const Exception& error) {
        ReportFailure(error.what());
        return;
    }
    ShowNotice(*this, "Summary exported to " + path + ".");
}

void TMainForm::Print1Click(TObject*)
{
    TPageDocument page;
    ComposeSummaryPage(page);
    try {
        page.Print(this);
    } catch (const Exception& error) {
        ReportFailure("The summary could not be printed: " + std::string(error.what()) + ".");
    }
}
