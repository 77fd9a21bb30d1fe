/*
 * Joins a form definition, a board model and a step history into the main window. The constructor
 * loads the definition, binds its components to fields and matches the declaration's banks and
 * options to controls, in that order, as each stage uses what the one before left. From then on a
 * click or press becomes an index, runs through the history menu as one named step, and the
 * resulting TBoardChange is shown on the controls. FShowing marks the window's own updates so that
 * they do not count as clicks. Settings files and summaries are made from the same model.
 */
#include "app/MainForm.h"

#include "app/ProgramInfo.h"
#include "app/SettingsFile.h"
#include "controls/BoardSummary.h"
#include "controls/HighlightMenu.h"
#include "controls/SetupCtrls.h"
#include "framework/core/CharClass.h"
#include "framework/core/Files.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Accessibility.h"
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

#include <algorithm>
#include <cstdlib>

// Starts out null; the constructor below does not set it.
TMainForm* MainForm = nullptr;

namespace {

// Pages of the summary: at 288 pixels per inch the drawn banks are three times their screen size.
constexpr int PrintScale = 3;

// Ignores case in text only, so end must be given in lower case. With "Board.PNG" and ".png" the
// comparison starts at index 9 - 4 = 5 and matches.
bool EndsWith(const std::string& text, const std::string& end)
{
    // Keeps the subtraction below from wrapping around, as both sizes are unsigned.
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (AsciiLower(text[text.size() - end.size() + i]) != end[i])
            return false;
    return true;
}

}

TMainForm::TMainForm(TComponent* owner, const TBoardFiles& board) : TForm(owner), FBoardFiles(board)
{
    // The method table is filled before the definition is read, so that handler names can be
    // looked up in it during loading.
    PublishMethods();
    TClassRegistry registry;
    RegisterFrameworkClasses(registry);
    RegisterSetupControls(registry);
    registry.RegisterAbstract<TMainForm>();
    // The board image's photograph comes from where the board's other files come from.
    registry.ReplaceProperty(TBoardImage::StaticClassName, "Picture",
                             [board](TComponent& target, const FormValue& value, TReader& reader) {
                                 if (auto* image = LayerCast<TBoardImage>(&target))
                                     board.LoadPhotograph(image->Picture(), reader.String(value));
                             });
    // The model has to exist before BindModel, which walks its declaration. Handlers that fire
    // while the definition loads change nothing: the control lists are still empty, so ChooseFrom
    // and PressOn find no match.
    FModel = std::make_unique<TBoardModel>(board.Declaration());
    LoadDefinition(registry);
    BindFields();
    BindModel();
    // Both snapshots are taken before any entry exists through which the user could change an
    // option. The options serve as the base for reading settings files, the full state as the
    // target of Reset to Start Values.
    FStartOptions = Options();
    FStartState = std::make_unique<TBoardModel::TState>(FModel->State());
    AddAboutEntry();
    AddEditEntries();
    AddDocumentEntries();
    // Comes last because FormCreate uses SetSup, which is null until BindFields has run.
    DoCreate();
}

void TMainForm::PublishMethods()
{
    // Wraps a member function pointer as an event bound to this window, so one line per handler is
    // enough below.
    auto notify = [this](void (TMainForm::*method)(TObject*)) {
        return TNotifyEvent([this, method](TObject* sender) { (this->*method)(sender); });
    };
    auto mouse = [this](void (TMainForm::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
        return TMouseEvent([this, method](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            (this->*method)(sender, button, shift, x, y);
        });
    };
    // The text is the key under which a handler is found, so renaming a method here means changing
    // the name in the form definitions too.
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
    FMethods.Publish("OptionClick", notify(&TMainForm::OptionClick));
    FMethods.Publish("BankMouseDown", mouse(&TMainForm::BankMouseDown));
}

void TMainForm::LoadDefinition(const TClassRegistry& registry)
{
    const std::string text = FBoardFiles.Definition();
    try {
        TReader(registry, *this).Load(text);
    } catch (const EReadError& error) {
        // The embedded definition's error goes on unchanged. For a board from a folder it becomes
        // an Exception whose text DefinitionFault makes from the error.
        if (FBoardFiles.Embedded())
            throw;
        throw Exception(FBoardFiles.DefinitionFault(error));
    }
}

template <class T>
void TMainForm::Bind(T*& field, const char* name)
{
    // A component of another class than T ends as null too, so the message below covers a wrong
    // class as well as a missing name.
    field = LayerCast<T>(FindComponent(name));
    if (!field)
        throw Exception("The main window's definition " + FBoardFiles.PathOf(TBoardFiles::DefinitionName) +
                        " lacks the " + T::StaticClassName + " " + name + ".");
}

template <class T>
void TMainForm::BindIfPresent(T*& field, const char* name)
{
    // Null is a valid result here. The handlers may still pass such a field on, because BindModel
    // puts only controls it found into the lists, and a null pointer therefore matches none of
    // them.
    field = LayerCast<T>(FindComponent(name));
}

void TMainForm::BindFields()
{
    Bind(MainMenu, "MainMenu");
    Bind(File1, "File1");
    Bind(Help1, "Help1");
    Bind(Howtousethisprogram1, "Howtousethisprogram1");
    Bind(OpenSettings1, "OpenSettings1");
    Bind(SaveSettings1, "SaveSettings1");
    Bind(CopySummary1, "CopySummary1");
    Bind(ExportSummary1, "ExportSummary1");
    Bind(Print1, "Print1");
    Bind(Exit2, "Exit2");
    Bind(TechnicalSupport1, "TechnicalSupport1");
    Bind(BoardImage, "BoardImage");
    Bind(SetSup, "SetSup");
    // Bind proves only that the image component exists; its photograph is loaded by the Picture
    // property during reading, so a definition without that property is caught here.
    if (!BoardImage->Picture().Graphic())
        throw Exception("The main window's definition " + FBoardFiles.PathOf(TBoardFiles::DefinitionName) +
                        " gives the board image no photograph (Picture = 'NAME.jpg').");
    BindIfPresent(USBStackTypePanel, "USBStackTypePanel");
    BindIfPresent(USBStackTypeDips, "USBStackTypeDips");
    BindIfPresent(USBStackTypeHighlight, "USBStackTypeHighlight");
    BindIfPresent(ModePanel, "ModePanel");
    BindIfPresent(WirelessPanel, "WirelessPanel");
    // The position in the array gives the name: labels[10] is Label11 and is looked up as
    // "Label11". An entry out of order would bind a field to another label.
    TLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
                         &Label9, &Label10, &Label11, &Label12, &Label13, &Label14, &Label15};
    for (int i = 0; i < 15; ++i)
        BindIfPresent(*labels[i], ("Label" + std::to_string(i + 1)).c_str());
    BindIfPresent(ModeDips, "ModeDips");
    BindIfPresent(ModeRadios1, "ModeRadios1");
    BindIfPresent(ModeRadios2, "ModeRadios2");
    BindIfPresent(ModeHighlight, "ModeHighlight");
    BindIfPresent(WirelessHighlight, "WirelessHighlight");
    BindIfPresent(WirelessDips, "WirelessDips");
    BindIfPresent(GroupBox1, "GroupBox1");
    TCheckBox** checks[] = {&WirelessCheck1, &WirelessCheck2, &WirelessCheck3, &WirelessCheck4};
    // Same numbering as for the labels: checks[0] is looked up as "WirelessCheck1".
    for (int i = 0; i < 4; ++i)
        BindIfPresent(*checks[i], ("WirelessCheck" + std::to_string(i + 1)).c_str());
    BindIfPresent(USBRadios, "USBRadios");
    BindIfPresent(StackTypeRadios, "StackTypeRadios");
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

void TMainForm::AddEditEntries()
{
    FHistory = std::make_unique<TBoardHistory>(*FModel);
    // The Edit menu goes directly after File: with File at index 0 it is inserted at 1. The
    // callback can run before AddDocumentEntries has made the document, hence the null check on
    // FDocument.
    FHistoryMenu = std::make_unique<THistoryMenu>(*this, *MainMenu, MainMenu->Items()->IndexOf(File1) + 1, *FHistory,
                                                  [this](const TBoardChange& change) {
                                                      ShowChange(change);
                                                      if (FDocument)
                                                          FDocument->Changed();
                                                  });
    ResetToStartValues1 = new TMenuItem(this);
    ResetToStartValues1->SetName("ResetToStartValues1");
    ResetToStartValues1->SetCaption("&Reset to Start Values");
    ResetToStartValues1->OnClick = [this](TObject*) { ResetToStartValues(); };
    // Placed by looking up Save Settings and not by a fixed number, so the entry follows it
    // wherever the definition puts it.
    File1->Insert(File1->IndexOf(SaveSettings1) + 1, ResetToStartValues1);
    Exit2->SetShortCut("Ctrl+Q");
}

void TMainForm::AddDocumentEntries()
{
    // Through these hooks the document's own entries take the same paths as the window's,
    // including the failure reports. They capture this window, which owns the document.
    TSettingsDocument::THooks hooks;
    hooks.Open = [this](const std::string& path) { OpenSettingsFileReporting(path); };
    hooks.Save = [this](const std::string& path) { SaveSettingsFileReporting(path); };
    hooks.SaveAs = [this] { SaveSettings1Click(SaveSettings1); };
    hooks.Values = [this] { return FModel->Values(); };
    // Both positions are worked out before the document's constructor runs, so they describe the
    // File menu as it stands before the document adds to it. They already count the reset entry
    // made by AddEditEntries, which must therefore run first.
    const int save = File1->IndexOf(SaveSettings1);
    FDocument = std::make_unique<TSettingsDocument>(
        *this, *File1, save, File1->IndexOf(OpenSettings1) + 1, std::move(hooks),
        TRecentFiles(TRecentFiles::DefaultStorage(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))));
    SaveSettings1->SetShortCut("Ctrl+Shift+S");
    // One settings file at a time: of several dropped together, the first is opened.
    FFileDrops = std::make_unique<TFileDrops>([this](const std::vector<std::string>& files) {
        OpenSettingsFileReporting(files.front());
    });
}

void TMainForm::ResetToStartValues()
{
    // Restore returns the change as a TBoardChange, so the history menu's callback updates the
    // controls, and the whole reset is a single step to undo.
    FHistoryMenu->Do("Reset to Start Values", [this] { return FModel->Restore(*FStartState); });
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
    // Assigning replaces an idle handler set earlier. SetSup has to be bound by now.
    Application->OnIdle = SetSup->IdleHandler();
}

// Passes the bound field instead of the sender. OptionClick uses the sender and so serves controls
// that have no field in this class.
void TMainForm::USBRadiosClick(TObject*)
{
    ChooseFrom(USBRadios);
}

void TMainForm::StackTypeRadiosClick(TObject*)
{
    ChooseFrom(StackTypeRadios);
}

void TMainForm::OptionClick(TObject* sender)
{
    ChooseFrom(sender);
}

// Only the left button counts as a press; other buttons are ignored.
void TMainForm::BankMouseDown(TObject* sender, TMouseButton button, TShiftState, int, int)
{
    if (button == mbLeft)
        PressOn(sender);
}

void TMainForm::ModeRadiosClick(TObject* sender)
{
    ChooseFrom(sender);
}

void TMainForm::WirelessCheckClick(TObject* sender)
{
    ChooseFrom(sender);
}

void TMainForm::USBStackTypeDipsMouseDown(TObject*, TMouseButton button, TShiftState, int, int)
{
    if (button == mbLeft)
        PressOn(USBStackTypeDips);
}

void TMainForm::ModeDipsMouseDown(TObject*, TMouseButton button, TShiftState, int, int)
{
    if (button == mbLeft)
        PressOn(ModeDips);
}

// Turns a control's new state into a choice for the model. The control has already changed by
// itself; what the rules change in turn comes back through the history menu's callback to
// ShowChange.
void TMainForm::ChooseFrom(const TObject* control)
{
    // Setting a control from ShowOptionValue can fire its click handler. Without this check the
    // window's own update would be recorded as another user step.
    if (FShowing)
        return;
    // The controls stand in the order of the declaration's options, so the position found is the
    // option's index: the third control is option 2. A control that shows no option is ignored.
    const auto found = std::find(FOptionControls.begin(), FOptionControls.end(), control);
    if (found == FOptionControls.end())
        return;
    const int option = static_cast<int>(found - FOptionControls.begin());
    // A radio group's value is its item index, a check box's is 1 or 0. ShowOptionValue does the
    // reverse and must keep to the same numbers.
    int value = 0;
    if (const auto* group = LayerCast<TRadioGroup>(*found))
        value = group->ItemIndex();
    else if (const auto* box = LayerCast<TCheckBox>(*found))
        value = box->Checked() ? 1 : 0;
    // The step's name is built from the declaration, the option and the value before the action
    // runs. The action captures locals by reference, so it may not be kept beyond this call.
    FHistoryMenu->Do(TBoardHistory::ChoiceName(FModel->Declaration(), option, value),
                     [&] { return FModel->Choose(option, value); });
}

// The model learns only which bank was pressed, not which switch. FShowing needs no check here, as
// this is reached only from mouse handlers.
void TMainForm::PressOn(const TObject* bank)
{
    const auto found = std::find(FBankControls.begin(), FBankControls.end(), bank);
    if (found == FBankControls.end())
        return;
    const int index = static_cast<int>(found - FBankControls.begin());
    FHistoryMenu->Do(TBoardHistory::PressName(FModel->Declaration(), index), [&] { return FModel->Press(index); });
}

void TMainForm::ShowChange(const TBoardChange& change)
{
    // Per bank, the last option a rule changed: the keyboard goes there when a rule opens its popup,
    // so that the next key acts on what the rule did, not on another group of that popup.
    std::vector<int> changedByRule(FBankPopups.size(), -1);
    // Stays -1 unless a rule changed an option in a popup that was opened, and the keyboard focus
    // then remains where it is.
    int keyboardTo = -1;
    // The order of the steps matters: a rule's option step must come before the popup step of its
    // bank. If a rule sets option 4 in bank 2, changedByRule[2] becomes 4; opening popup 2 then
    // makes keyboardTo 4, and that option's control gets the focus.
    for (const TBoardStep& step : change.Steps) {
        switch (step.Kind) {
        case TBoardStep::bsOption:
            ShowOptionValue(step.Index, step.Value);
            // A negative Rule marks a change that no rule made, such as the user's own choice; it
            // does not attract the focus.
            if (step.Rule >= 0)
                changedByRule[FModel->Declaration().Options[step.Index].Bank] = step.Index;
            break;
        case TBoardStep::bsBank: FBankControls[step.Index]->SetBinaryValueStr(step.Text); break;
        case TBoardStep::bsOpenPopup:
            OpenPopupThroughMenu(FBankPopups[step.Index]);
            // A popup without an option changed by a rule keeps the earlier target. Among several
            // that have one, the last opened wins.
            keyboardTo = changedByRule[step.Index] >= 0 ? changedByRule[step.Index] : keyboardTo;
            break;
        case TBoardStep::bsSentence: ShowRuleSentence(FBankPopups[step.Index], step.Text); break;
        }
    }
    // Focus moves once, after all steps, so that popups opened later in the loop cannot take it
    // away again. Only a TWinControl can receive it.
    if (auto* control = keyboardTo >= 0 ? LayerCast<TWinControl>(FOptionControls[keyboardTo]) : nullptr)
        control->SetFocus();
}

// Shows a value without making a choice: the model is not called, and FShowing stops the control's
// click handler.
void TMainForm::ShowOptionValue(int option, int value)
{
    // The former value is put back instead of false, so a call made while FShowing is already set
    // does not clear it too early.
    const bool showing = FShowing;
    FShowing = true;
    if (auto* group = LayerCast<TRadioGroup>(FOptionControls[option]))
        group->SetItemIndex(value);
    else if (auto* box = LayerCast<TCheckBox>(FOptionControls[option]))
        box->SetChecked(value != 0);
    FShowing = showing;
}

// Checks that declaration and form definition agree, then fills the lists that the rest of the
// window indexes. Entry i of FBankControls and FBankPopups belongs to bank i, entry i of
// FOptionControls to option i, so each loop must push exactly one entry per declaration or throw.
void TMainForm::BindModel()
{
    const TBoardDeclaration& board = FModel->Declaration();
    const auto mismatch = [this](const std::string& what, int line) {
        return Exception("The board declaration's " + what + " (" + FBoardFiles.PathOf(TBoardFiles::DeclarationName) +
                         ", line " + std::to_string(line) + ") is not in the main window's form definition " +
                         FBoardFiles.PathOf(TBoardFiles::DefinitionName) + ".");
    };
    for (const TBankDeclaration& bank : board.Banks) {
        auto* dips = LayerCast<TDipSwitch>(FindComponent(bank.Id));
        auto* highlight = LayerCast<TBoardHighlight>(FindComponent(bank.Popup));
        // The switch count must agree as well, because the model's bank values are later written
        // to this control as text.
        if (!dips || dips->NumSwitches() != bank.Switches)
            throw mismatch("bank " + bank.Id + " with " + std::to_string(bank.Switches) + " switches", bank.Line);
        // The form's titles go through WithoutMnemonics before they are compared, so the
        // declaration has to give them without menu letter marks.
        if (!highlight || WithoutMnemonics(highlight->Title()) != bank.Title)
            throw mismatch("highlight " + bank.Popup + " titled \"" + bank.Title + "\"", bank.Line);
        FBankControls.push_back(dips);
        FBankPopups.push_back(highlight);
    }
    for (const TOptionDeclaration& option : board.Options) {
        TComponent* component = FindComponent(option.Control);
        // Stays false when the component is missing or is neither a radio group nor a check box,
        // so these cases end in the same exception as a differing caption.
        bool same = false;
        if (const auto* group = LayerCast<TRadioGroup>(component)) {
            // The item count is compared before the loop, which keeps the index into option.Values
            // within range. Captions must agree in order too, since an item's index is the
            // option's value.
            same = option.Kind == TOptionDeclaration::okRadio && WithoutMnemonics(group->Caption()) == option.Caption &&
                   group->Items().Count() == static_cast<int>(option.Values.size());
            for (int i = 0; same && i < group->Items().Count(); ++i)
                same = WithoutMnemonics(group->Items()[i]) == option.Values[i].Caption;
        } else if (const auto* box = LayerCast<TCheckBox>(component)) {
            same = option.Kind == TOptionDeclaration::okCheck && WithoutMnemonics(box->Caption()) == option.Caption;
        }
        if (!same)
            throw mismatch("option " + option.Id + " shown by " + option.Control, option.Line);
        // The cast relies on the check above: only a radio group or a check box can have set same
        // to true.
        FOptionControls.push_back(static_cast<TControl*>(component));
    }
    // Brings the controls to the model's starting values, whatever the definition gave them. This
    // makes no history step, as ChooseFrom returns early while FShowing is set.
    for (std::size_t option = 0; option < FOptionControls.size(); ++option)
        ShowOptionValue(static_cast<int>(option), FModel->Value(static_cast<int>(option)));
    for (std::size_t bank = 0; bank < FBankControls.size(); ++bank)
        FBankControls[bank]->SetBinaryValueStr(FModel->BankValue(static_cast<int>(bank)));
}

void TMainForm::OpenPopupThroughMenu(const TBoardHighlight* highlight)
{
    TMainMenu* menu = BoardImage->Menu();
    if (!menu)
        return;
    // The highlights' own lookup: the first entry with the title under any "&Settings" entry.
    TMenuItem* entry = FindHighlightEntry(*menu, htSettings, highlight->Title());
    // An entry that is already checked is not clicked, so a second rule step for the same popup
    // leaves it as it is.
    if (entry && !entry->Checked())
        entry->Click();
}

void TMainForm::ShowRuleSentence(const TBoardHighlight* highlight, const std::string& sentence)
{
    TPopupForm* popup = highlight->Popup();
    // The text goes to the first panel. An empty sentence is written there too, which removes the
    // previous one, but it is not announced below.
    if (popup && popup->PopupStatus() && popup->PopupStatus()->Panels().Count() > 0)
        popup->PopupStatus()->Panels()[0]->SetText(sentence);
    if (popup && !sentence.empty())
        AnnounceAccessible(popup->PopupStatus(), sentence);
}

TBoardOptions TMainForm::Options() const
{
    return BoardOptionsOf(*FModel);
}

// Shows each change directly through ShowChange and makes no history step itself. OpenSettingsFile
// wraps the call so that a file counts as one step.
void TMainForm::ApplyOptions(const TBoardOptions& options)
{
    ApplyBoardOptions(*FModel, options, [this](const TBoardChange& change) { ShowChange(change); });
}

void TMainForm::OpenSettingsFile(const std::string& path)
{
    // Reading comes before the step begins, so a file that cannot be used throws while options and
    // history are untouched. The start options are passed, not the current ones, so the result
    // does not depend on what was chosen before.
    const TBoardOptions options = ReadBoardSettingsFile(FModel->Declaration(), path, FStartOptions);
    // The step is named after the file alone: in "/boards/x.ini" the last slash is at 7, and
    // substr(8) gives "Open x.ini". A path without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    // The choices show as they are made; the step only has to be kept.
    FHistoryMenu->Do("Open " + (slash == std::string::npos ? path : path.substr(slash + 1)), [&] {
        ApplyOptions(options);
        return TBoardChange{};
    });
    // Must follow the step, because the history menu's callback tells the document that something
    // changed.
    FDocument->Opened(path);
}

// Catches ESettingsError only; other exceptions pass to the caller. The sentence added to the
// message holds because reading fails before any option is set.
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

// Adds the path to the reason and throws again. Showing the failure is left to
// SaveSettingsFileReporting, so this can be called without a message box appearing.
void TMainForm::SaveSettingsFile(const std::string& path) const
{
    try {
        WriteFileAtomically(path, WriteBoardSettings(FModel->Declaration(), Options()));
    } catch (const Exception& error) {
        throw Exception("The settings could not be saved to " + path + ": " + error.what() + ".");
    }
}

std::string TMainForm::SummaryText() const
{
    return FModel->SummaryText();
}

// Export and printing both compose their page here, so they show the same picture, title and text.
void TMainForm::ComposeSummaryPage(TPageDocument& page)
{
    ComposeBoardSummaryPage(page, *BoardImage, SetSup->CardNameA() + " switch settings", SummaryText());
}

void TMainForm::ExportSummary(const std::string& path)
{
    TPageDocument page;
    ComposeSummaryPage(page);
    try {
        // The name alone decides: ".png" in upper or lower case gives a picture, and everything
        // else, a name without an extension included, gives a PDF.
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
    // An empty path means that no file was chosen, and nothing happens.
    if (!path.empty())
        OpenSettingsFileReporting(path);
}

void TMainForm::SaveSettings1Click(TObject*)
{
    // The three file dialogs share FDialogFolder, so a folder used in one carries over to the
    // others.
    const std::string path = PromptSaveFileName(this, "Save Settings As", SettingsFileFilters, SettingsFileDefaultName,
                                                FDialogFolder);
    if (!path.empty())
        SaveSettingsFileReporting(path);
}

bool TMainForm::SaveSettingsFileReporting(const std::string& path)
{
    try {
        SaveSettingsFile(path);
    } catch (const Exception& error) {
        ReportFailure(error.what());
        return false;
    }
    // Reached only after the file was written. After a failure the document keeps its former path
    // and state.
    FDocument->Saved(path);
    ShowNotice(*this, "Settings saved to " + path + ".");
    return true;
}

void TMainForm::CopySummary1Click(TObject*)
{
    SetClipboardText(SummaryText());
    ShowNotice(*this, "Summary copied to the clipboard.");
}

void TMainForm::ExportSummary1Click(TObject*)
{
    // The format follows from the name that comes back, not from the filter picked; ExportSummary
    // decides it.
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
    // The page is composed anew for each print, so it shows the options as they are now.
    TPageDocument page;
    ComposeSummaryPage(page);
    try {
        page.Print(this);
    } catch (const Exception& error) {
        ReportFailure("The summary could not be printed: " + std::string(error.what()) + ".");
    }
}
