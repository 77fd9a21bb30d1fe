/*
 * Exercises the setup program's main window from the outside: what it holds when it opens, how its
 * option rules react to a user, and what its menus, help windows and About box do. The early tests
 * compare the untouched form with tables of expected names, bounds, captions and settings. The
 * option tests click real Qt widgets, let the application deliver its messages, and then read the
 * DIP banks, radio groups, popups and status sentences back from the form. The Application object
 * is shared by the tests, so idle handlers and message box answers set through it or the test seam
 * must be cleared again. Windows of the support component exist only after an explicit idle call.
 */
#include "app/MainForm.h"
#include "app/ProgramInfo.h"
#include "support/ControlsTestSeam.h"
#include "controls/SetupCtrls.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/Label.h"
#include "framework/kernel/Menus.h"
#include "framework/widgets/RadioGroup.h"
#include "support/TestSeam.h"
#include "framework/widgets/StatusBar.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The real main window with helpers to act on it as a user does.
class MainFormTest : public MainFormFixture {
protected:
    // Finds an entry by its raw caption, ampersands included, so callers pass a highlight's
    // Title() and not its display title. The search runs afresh on each call, so a renamed entry
    // is no longer found under its old title. The result is null when nothing matches, and callers
    // that use it directly rely on the entry being there.
    TMenuItem* SettingsEntry(const std::string& title) const
    {
        // This root item is not itself visible in the menu bar; its children are the bar's titles,
        // such as "&File", and their children are the entries.
        TMenuItem* root = Form->MainMenu->Items();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->Caption() == "&Settings")
                for (int j = 0; j < root->Items(i)->Count(); ++j)
                    if (root->Items(i)->Items(j)->Caption() == title)
                        return root->Items(i)->Items(j);
        return nullptr;
    }

    // A popup's status bar text; empty when the popup has not been built.
    static std::string StatusText(const TBoardHighlight* highlight)
    {
        // The popup may be null here, because a highlight has none until something opens it, so
        // the text is read only after the check.
        const TPopupForm* popup = highlight->Popup();
        return popup ? popup->PopupStatus()->AccessibleName() : "";
    }

    // A popup that was built and later hidden counts as not shown, just like one that was never
    // built. The null check has to come first for the second case.
    static bool PopupShown(const TBoardHighlight* highlight)
    {
        return highlight->Popup() && highlight->Popup()->Showing();
    }

    // Collects titles into a set, so comparisons do not depend on the order in which popups
    // opened. The titles are the display form, in which "&mPCIe / mSATA" reads "mPCIe / mSATA".
    std::set<std::string> OpenPopups() const
    {
        std::set<std::string> open;
        for (const TBoardHighlight* highlight : {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight})
            if (PopupShown(highlight))
                open.insert(ControlsTestSeam::DisplayTitle(*highlight));
        return open;
    }

    // A user's click on a radio item, through the Qt widget.
    static void UserSelects(TRadioGroup* group, int index) { TestSeam::RadioButton(group, index)->click(); }

    // Sends a press and a release to the widget of the bank's parent, because that is the widget
    // that receives the mouse for the bank. The point x, y is relative to the bank and must lie
    // inside it; the default 3, 3 does so for each of the three banks.
    static void Press(TDipSwitch* bank, Qt::MouseButton button, int x = 3, int y = 3)
    {
        // Moves the point into the parent's coordinates. For the mode bank at 88, 40 a press at
        // 40, 20 becomes 128, 60.
        const QPointF at(bank->Left() + x, bank->Top() + y);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &press);
        // The held buttons are empty on release, since Qt reports the state after the event, while
        // the press above reports its own button as held.
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &release);
    }

    // Describes the one combination the rules must never leave behind: stack index 0 is Type 1 and
    // slot index 1 is mSATA. Either slot alone is enough to make it true.
    bool Type1WithSlotOnMSata() const
    {
        return Form->StackTypeRadios->ItemIndex() == 0
               && (Form->ModeRadios1->ItemIndex() == 1 || Form->ModeRadios2->ItemIndex() == 1);
    }

};

TEST_F(MainFormTest, StartsFromTheDefinitionWithoutRunningAnyHandler)
{
    // The first digit of this bank stands for the USB lane and the second for the stack type, and
    // both equal the radio index. "00" therefore agrees with USB #0 and Type 1.
    EXPECT_EQ(Form->USBStackTypeDips->BinaryValueStr(), "00");
    // The mode bank counts the other way round: digit 1 means mPCIe, which is radio index 0. Both
    // slots on mPCIe give "11", which is the value 3 checked next.
    EXPECT_EQ(Form->ModeDips->BinaryValueStr(), "11");
    EXPECT_EQ(Form->ModeDips->Value(), 3u);
    // A ticked box means the wireless feature is available and its disable switch is 0, so four
    // ticked boxes agree with "0000".
    EXPECT_EQ(Form->WirelessDips->BinaryValueStr(), "0000");
    for (TRadioGroup* group : {Form->USBRadios, Form->StackTypeRadios, Form->ModeRadios1, Form->ModeRadios2})
        EXPECT_EQ(group->ItemIndex(), 0) << group->Name();
    for (TCheckBox* box : {Form->WirelessCheck1, Form->WirelessCheck2, Form->WirelessCheck3, Form->WirelessCheck4})
        EXPECT_TRUE(box->Checked()) << box->Name();
    // The option panels start hidden and belong to the form itself. They are not yet inside a
    // popup, which matches the empty popup set expected below.
    for (TRadioPanel* panel : {Form->USBStackTypePanel, Form->ModePanel, Form->WirelessPanel}) {
        EXPECT_FALSE(panel->Visible()) << panel->Name();
        EXPECT_EQ(panel->Parent(), Form) << panel->Name();
    }
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Form->Caption(), "Setup");
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_EQ(Form->BoardImage->First(), Form->USBStackTypeHighlight);
    // This is the stored position from the definition, not the place where the image stands now;
    // the image is centred on the window at run time.
    EXPECT_EQ(Form->BoardImage->DesignPosition(), (TPoint{88, 202}));
}

// The definition's objects in definition order, each with its class and where it sits.
TEST_F(MainFormTest, TheDefinitionCreatesItsObjectsInOrderUnderTheirParents)
{
    // The parent field is a name, or an empty string for menu titles and for components that are
    // neither controls nor menu items, such as MainMenu and SetSup.
    struct Entry {
        const char* name;
        const char* className;
        const char* parent;
    };
    const Entry expected[] = {
        {"BoardImage", "TBoardImage", "MainForm"},
        {"USBStackTypeHighlight", "TBoardHighlight", "BoardImage"},
        {"ModeHighlight", "TBoardHighlight", "BoardImage"},
        {"WirelessHighlight", "TBoardHighlight", "BoardImage"},
        {"USBStackTypePanel", "TRadioPanel", "MainForm"},
        {"USBStackTypeDips", "TDipSwitch", "USBStackTypePanel"},
        {"Label1", "TLabel", "USBStackTypePanel"},
        {"Label2", "TLabel", "USBStackTypePanel"},
        {"Label3", "TLabel", "USBStackTypePanel"},
        {"Label4", "TLabel", "USBStackTypePanel"},
        {"Label5", "TLabel", "USBStackTypePanel"},
        {"USBRadios", "TRadioGroup", "USBStackTypePanel"},
        {"StackTypeRadios", "TRadioGroup", "USBStackTypePanel"},
        {"ModePanel", "TRadioPanel", "MainForm"},
        {"ModeDips", "TDipSwitch", "ModePanel"},
        {"Label6", "TLabel", "ModePanel"},
        {"Label7", "TLabel", "ModePanel"},
        {"Label8", "TLabel", "ModePanel"},
        {"Label9", "TLabel", "ModePanel"},
        {"Label10", "TLabel", "ModePanel"},
        {"ModeRadios1", "TRadioGroup", "ModePanel"},
        {"ModeRadios2", "TRadioGroup", "ModePanel"},
        {"WirelessPanel", "TRadioPanel", "MainForm"},
        {"WirelessDips", "TDipSwitch", "WirelessPanel"},
        {"Label11", "TLabel", "WirelessPanel"},
        {"Label12", "TLabel", "WirelessPanel"},
        {"Label13", "TLabel", "WirelessPanel"},
        {"Label14", "TLabel", "WirelessPanel"},
        {"Label15", "TLabel", "WirelessPanel"},
        {"GroupBox1", "TGroupBox", "WirelessPanel"},
        {"WirelessCheck1", "TCheckBox", "GroupBox1"},
        {"WirelessCheck2", "TCheckBox", "GroupBox1"},
        {"WirelessCheck3", "TCheckBox", "GroupBox1"},
        {"WirelessCheck4", "TCheckBox", "GroupBox1"},
        {"MainMenu", "TMainMenu", ""},
        {"File1", "TMenuItem", ""},
        {"OpenSettings1", "TMenuItem", "File1"},
        {"SaveSettings1", "TMenuItem", "File1"},
        {"N1", "TMenuItem", "File1"},
        {"CopySummary1", "TMenuItem", "File1"},
        {"ExportSummary1", "TMenuItem", "File1"},
        {"Print1", "TMenuItem", "File1"},
        {"N2", "TMenuItem", "File1"},
        {"Exit2", "TMenuItem", "File1"},
        {"Help1", "TMenuItem", ""},
        {"Howtousethisprogram1", "TMenuItem", "Help1"},
        {"TechnicalSupport1", "TMenuItem", "Help1"},
        {"SetSup", "TSetupSupporter", ""},
    };
    // The form may own more components than the table lists, since entries such as those of the
    // Settings menu come on top. An ASSERT is needed because the loop below indexes the components
    // by table position and would run past the end of a shorter list.
    ASSERT_GE(Form->ComponentCount(), static_cast<int>(std::size(expected)));
    EXPECT_EQ(Form->Name(), "MainForm");
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        const TComponent* component = Form->Components(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(component->Name(), expected[i].name);
        EXPECT_EQ(component->ClassName(), expected[i].className);
        // Stays empty when neither cast below succeeds. A control without a parent becomes "none",
        // which no row expects, so it fails. A menu title such as File1 has the root as its
        // parent, and the root has no parent of its own, so the result is empty; OpenSettings1 has
        // File1, whose parent is the root, and yields "File1".
        std::string parent;
        if (const auto* control = LayerCast<TControl>(component))
            parent = control->Parent() ? control->Parent()->Name() : "none";
        else if (const auto* item = LayerCast<TMenuItem>(component))
            parent = item->Parent() && item->Parent()->Parent() ? item->Parent()->Name() : "";
        EXPECT_EQ(parent, expected[i].parent);
    }
}

// Bounds are left, top, width and height relative to the direct parent. WirelessCheck2 at 72, 16
// is thus measured inside GroupBox1 and not inside the panel. BoardImage has no row here, because
// its place is worked out at run time.
TEST_F(MainFormTest, EveryControlHasTheBoundsOfTheDefinition)
{
    struct Entry {
        const char* name;
        TRect bounds;
    };
    const Entry expected[] = {
        {"USBStackTypeHighlight", Bounds(256, 126, 25, 33)}, {"ModeHighlight", Bounds(0, 74, 24, 33)},
        {"WirelessHighlight", Bounds(0, 179, 33, 33)},       {"USBStackTypePanel", Bounds(384, 8, 400, 136)},
        {"USBStackTypeDips", Bounds(176, 32, 48, 32)},       {"Label1", Bounds(0, 0, 400, 32)},
        {"Label2", Bounds(88, 32, 80, 16)},                  {"Label3", Bounds(232, 32, 80, 16)},
        {"Label4", Bounds(88, 48, 80, 16)},                  {"Label5", Bounds(232, 48, 80, 16)},
        {"USBRadios", Bounds(8, 72, 184, 56)},               {"StackTypeRadios", Bounds(208, 72, 184, 56)},
        {"ModePanel", Bounds(104, 0, 224, 160)},             {"ModeDips", Bounds(88, 40, 48, 32)},
        {"Label6", Bounds(0, 0, 224, 32)},                   {"Label7", Bounds(0, 40, 80, 16)},
        {"Label8", Bounds(0, 56, 80, 16)},                   {"Label9", Bounds(0, 72, 104, 16)},
        {"Label10", Bounds(120, 72, 104, 16)},               {"ModeRadios1", Bounds(8, 96, 96, 56)},
        {"ModeRadios2", Bounds(120, 96, 96, 56)},            {"WirelessPanel", Bounds(96, 544, 288, 152)},
        {"WirelessDips", Bounds(120, 32, 48, 64)},           {"Label11", Bounds(0, 0, 288, 32)},
        {"Label12", Bounds(32, 32, 80, 16)},                 {"Label13", Bounds(32, 48, 80, 16)},
        {"Label14", Bounds(32, 64, 80, 16)},                 {"Label15", Bounds(32, 80, 80, 16)},
        {"GroupBox1", Bounds(8, 104, 272, 40)},              {"WirelessCheck1", Bounds(8, 16, 64, 17)},
        {"WirelessCheck2", Bounds(72, 16, 64, 17)},          {"WirelessCheck3", Bounds(136, 16, 64, 17)},
        {"WirelessCheck4", Bounds(200, 16, 64, 17)},
    };
    for (const Entry& entry : expected) {
        // The lookup is by component name, so a renamed or missing control gives null, and the
        // ASSERT ends the test before the pointer is used. Components that are not controls would
        // fail the cast in the same way.
        const auto* control = LayerCast<TControl>(Form->FindComponent(entry.name));
        ASSERT_NE(control, nullptr) << entry.name;
        EXPECT_EQ(control->BoundsRect(), entry.bounds) << entry.name;
    }
    // The board image stands where the picture's size and the centring put it; its stored place is its design position.
    EXPECT_EQ(Form->BoardImage->Width(), 600);
    EXPECT_EQ(Form->BoardImage->Height(), 300);
}

TEST_F(MainFormTest, LabelsReadAsDefinedWithTwoLineHeadings)
{
    // Captions are raw: a doubled ampersand stands for one visible ampersand, and the line break
    // in a heading is part of the text.
    struct Entry {
        TLabel* label;
        TAlignment alignment;
        const char* caption;
    };
    const Entry expected[] = {
        {Form->Label1, taCenter, "USB && CPU TYPE\r\nSELECTION"}, {Form->Label2, taRightJustify, "USB0"},
        {Form->Label3, taLeftJustify, "USB1"},                    {Form->Label4, taRightJustify, "TYPE1"},
        {Form->Label5, taLeftJustify, "TYPE2"},                   {Form->Label6, taCenter, "mPCIe/mSATA\r\nSELECTION"},
        {Form->Label7, taRightJustify, "SLT2"},                   {Form->Label8, taRightJustify, "SLT1"},
        {Form->Label9, taRightJustify, "mPCIe"},                  {Form->Label10, taLeftJustify, "mSATA"},
        {Form->Label11, taCenter, "WIRELESS\r\nDISABLE"},         {Form->Label12, taRightJustify, "SLT4"},
        {Form->Label13, taRightJustify, "SLT3"},                  {Form->Label14, taRightJustify, "SLT2"},
        {Form->Label15, taRightJustify, "SLT1"},
    };
    for (const Entry& entry : expected) {
        SCOPED_TRACE(entry.label->Name());
        EXPECT_EQ(entry.label->Alignment(), entry.alignment);
        EXPECT_EQ(entry.label->Caption(), entry.caption);
        // With automatic sizing off, a label keeps its defined bounds, and the alignment decides
        // where the text sits inside them. That keeps captions such as USB0 and USB1 close to the
        // bank on either side.
        EXPECT_FALSE(entry.label->AutoSize());
        EXPECT_EQ(entry.label->Layout(), tlCenter);
    }
}

TEST_F(MainFormTest, OptionControlsReadAsDefined)
{
    struct Group {
        TRadioGroup* group;
        const char* caption;
        std::vector<std::string> items;
        // Tab order counts within one panel, which is why 0 and 1 appear twice in the table below.
        int tabOrder;
    };
    const Group groups[] = {
        {Form->USBRadios, "USB Lane", {"USB #0", "USB #1"}, 0},
        {Form->StackTypeRadios, "PCIe/104 Stack", {"Type 1", "Type 2"}, 1},
        {Form->ModeRadios1, "Slot #1", {"mPCIe", "mSATA"}, 0},
        {Form->ModeRadios2, "Slot #2", {"mPCIe", "mSATA"}, 1},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.group->Name());
        EXPECT_EQ(g.group->Caption(), g.caption);
        EXPECT_EQ(g.group->Items().Lines(), g.items);
        EXPECT_EQ(g.group->ItemIndex(), 0);
        EXPECT_EQ(g.group->Columns(), 1);
        EXPECT_EQ(g.group->TabOrder(), g.tabOrder);
        // The handler converts to true when one is assigned. Without it a click would move the
        // radio mark but leave the DIP bank unchanged.
        EXPECT_TRUE(g.group->OnClick);
    }
    EXPECT_EQ(Form->GroupBox1->Caption(), "Wireless Features Available");
    EXPECT_EQ(Form->GroupBox1->TabOrder(), 0);
    TCheckBox* boxes[] = {Form->WirelessCheck1, Form->WirelessCheck2, Form->WirelessCheck3, Form->WirelessCheck4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(boxes[i]->Name());
        // The tag is the slot number, counted from 1, while tab order counts from 0. Box index 2
        // is therefore slot 3 with tag 3, caption "Slot 3" and tab order 2.
        EXPECT_EQ(boxes[i]->Tag(), i + 1);
        EXPECT_EQ(boxes[i]->Caption(), "Slot " + std::to_string(i + 1));
        EXPECT_EQ(boxes[i]->TabOrder(), i);
        EXPECT_EQ(boxes[i]->State(), cbChecked);
        EXPECT_TRUE(boxes[i]->OnClick);
    }
}

TEST_F(MainFormTest, PanelsBanksAndHighlightsReadAsDefined)
{
    struct Option {
        TBoardHighlight* highlight;
        const char* title;
        TRadioPanel* panel;
        int tabOrder;
        std::vector<std::string> lines;
        TDipSwitch* bank;
        TOrientationType orientation;
        int switches;
        // Only the USB and mode banks react to the mouse. The wireless bank has no press handler,
        // so it changes through the check boxes alone, as the scenario that presses on it also
        // shows.
        bool pressHandler;
    };
    const Option options[] = {
        {Form->USBStackTypeHighlight, "USB && CPU Ty&pe", Form->USBStackTypePanel, 1,
         {"The USB switch selects which USB port/lane is used by the carrier board.", "",
          "Set the type switch to match the type of PCIe/104 stack, Type 1 or Type 2."},
         Form->USBStackTypeDips, otRight, 2, true},
        {Form->ModeHighlight, "&mPCIe / mSATA", Form->ModePanel, 2,
         {"These DIP switches convert slots 1 and/or 2 for use by mSATA devices. (Type 2 PCIe/104 stacks only.)"},
         Form->ModeDips, otLeft, 2, true},
        {Form->WirelessHighlight, "&Wireless Disable", Form->WirelessPanel, 3,
         {"These DIP switches enable/disable wireless features for each slot."}, Form->WirelessDips, otLeft, 4, false},
    };
    for (const Option& o : options) {
        SCOPED_TRACE(o.highlight->Name());
        EXPECT_EQ(o.highlight->Title(), o.title);
        EXPECT_EQ(o.highlight->RadioPanel(), o.panel);
        // Each highlight must point at its own panel and be allowed to create a popup; together
        // these let a circle on the board lead to its options.
        EXPECT_EQ(o.highlight->HighlightType(), htSettings);
        EXPECT_TRUE(o.highlight->CreatePopup());
        EXPECT_EQ(o.panel->TabOrder(), o.tabOrder);
        EXPECT_EQ(o.panel->Lines().Lines(), o.lines);
        EXPECT_EQ(o.panel->BevelOuter(), bvNone);
        EXPECT_FALSE(o.panel->RadioEnabled());
        EXPECT_EQ(o.panel->MemoHeight(), 58);
        EXPECT_EQ(o.panel->Color(), clBtnFace);
        EXPECT_EQ(o.bank->Orientation(), o.orientation);
        EXPECT_EQ(o.bank->NumSwitches(), o.switches);
        EXPECT_EQ(o.bank->SwitchColor(), clWhite);
        EXPECT_EQ(static_cast<bool>(o.bank->OnMouseDown), o.pressHandler);
    }
    const TBoardImage& image = *Form->BoardImage;
    EXPECT_EQ(image.Menu(), Form->MainMenu);
    EXPECT_TRUE(image.Scale());
    EXPECT_TRUE(image.CenterOnForm());
    EXPECT_TRUE(image.AutoSize());
    EXPECT_FALSE(image.Center());
    EXPECT_FALSE(image.Stretch());
    EXPECT_FALSE(image.Transparent());
}

TEST_F(MainFormTest, TheWindowAndTheSupportComponentHaveTheirSettings)
{
    EXPECT_EQ(Form->Color(), clWhite);
    EXPECT_EQ(Form->Align(), alClient);
    EXPECT_EQ(Form->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(Form->Font().Height(), -11);
    EXPECT_EQ(Form->Font().Color(), clWindowText);
    EXPECT_EQ(Form->Font().Style(), 0u);
    EXPECT_EQ(Form->Menu(), Form->MainMenu);
    // Asks the Qt widget as well as the form, since the form's own window state could be set
    // without the real window following it.
    EXPECT_TRUE(TestSeam::Widget(Form)->isMaximized()) << "the window opens maximised";

    const TSetupSupporter& sup = *Form->SetSup;
    EXPECT_EQ(sup.CompanyName(), "TELMO");
    EXPECT_EQ(sup.CardNameA(), "ZT-CARRIER-X");
    EXPECT_EQ(sup.CardNameB(), "ZT-CARRIER-X");
    EXPECT_FALSE(sup.CallHow().empty());
    EXPECT_TRUE(sup.MultiPort());
    EXPECT_TRUE(sup.ChangeButtons());
    EXPECT_FALSE(sup.UseCardNameB());
    EXPECT_EQ(sup.Channels(), 8);
    EXPECT_TRUE(sup.bSeries());
    EXPECT_FALSE(sup.OnBeginCalib() || sup.OnGetCardString || sup.OnGetCalibString || sup.OnStopButtonClick
                 || sup.OnStartButtonClick);
}

TEST_F(MainFormTest, TheBoardImageCentresOnTheWholeWindowWithItsMenuBar)
{
    // If both heights were equal, centring on the client area and on the whole window would give
    // the same result and the check below would prove nothing. For a window 1000 wide the left
    // edge is (1000 - 600) / 2 = 200.
    ASSERT_GT(Form->Height(), Form->ClientHeight()) << "the menu bar is part of the window";
    EXPECT_EQ(Form->BoardImage->Left(), (Form->Width() - 600) / 2);
    EXPECT_EQ(Form->BoardImage->Top(), (Form->Height() - 300) / 2);
}

TEST_F(MainFormTest, TheFirstIdleMomentLeadsThroughTheHelpToTheFirstPopup)
{
    // The order matters from here on: the handler must be hooked before the idle call, and that
    // call creates the help window which the later lines use.
    EXPECT_TRUE(Application->OnIdle) << "FormCreate hooks the support component";
    Application->Idle();
    THelpForm* help = Form->SetSup->HelpForm;
    ASSERT_NE(help, nullptr);
    // Delivers the timer message directly, so the test need not wait for a real timer. The help
    // window exists before this but is shown only by the message.
    Form->SetSup->TimerWindow().Perform(WM_TIMER, 1);
    EXPECT_TRUE(help->Visible());
    help->StartButton->Click();
    // The start button's effect is complete only after pending messages have been handled, so the
    // checks on the hidden help window and the opened popup must follow this call.
    Application->ProcessMessages();
    EXPECT_FALSE(help->Visible());
    EXPECT_EQ(OpenPopups(), std::set<std::string>{"USB  CPU Type"});
    EXPECT_TRUE(ControlsTestSeam::Pinned(*Form->USBStackTypeHighlight));
    // The popup opened this way is pinned, and its Settings entry shows a tick, the same state a
    // click on the entry gives.
    EXPECT_TRUE(SettingsEntry(Form->USBStackTypeHighlight->Title())->Checked());
}

// Uses no fixture, because the test needs a main window that it creates and destroys itself. The
// window hooks the idle handler while it is built; if the hook outlived it, the next idle call
// would reach a deleted object, which is what the final call tries out.
TEST(MainFormLifetime, ADiscardedMainWindowLeavesNoIdleHandlerBehind)
{
    delete new TMainForm(Application);
    EXPECT_FALSE(Application->OnIdle);
    Application->Idle();
}

TEST_F(MainFormTest, TheMenuBarReadsFileSettingsHelpWithTheCirclesInBoardOrder)
{
    TMenuItem* root = Form->MainMenu->Items();
    std::vector<std::string> captions;
    for (int i = 0; i < root->Count(); ++i)
        captions.push_back(root->Items(i)->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&File", "&Edit", "&Settings", "&Help"}));
    TMenuItem* settings = root->Items(2);
    // Names of the generated items follow from their captions: leave out ampersands, spaces and
    // slashes, then add 1. "&mPCIe / mSATA" gives "mPCIemSATA1".
    EXPECT_EQ(settings->Name(), "Settings1");
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < settings->Count(); ++i)
        entries.emplace_back(settings->Items(i)->Caption(), settings->Items(i)->Name());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"USB && CPU Ty&pe", "USBCPUType1"},
                                                                          {"&mPCIe / mSATA", "mPCIemSATA1"},
                                                                          {"&Wireless Disable", "WirelessDisable1"}}));
    // No card list entry with these settings; the settings and summary entries stand before "&Exit".
    std::vector<std::pair<std::string, std::string>> file;
    for (int i = 0; i < root->Items(0)->Count(); ++i)
        file.emplace_back(root->Items(0)->Items(i)->Caption(), root->Items(0)->Items(i)->ShortCut());
    EXPECT_EQ(file, (std::vector<std::pair<std::string, std::string>>{{"&Open Settings...", "Ctrl+O"},
                                                                       {"Open &Recent", ""},
                                                                       {"Sa&ve Settings", "Ctrl+S"},
                                                                       {"&Save Settings As...", "Ctrl+Shift+S"},
                                                                       {"&Reset to Start Values", ""},
                                                                       {"-", ""},
                                                                       {"&Copy Summary", ""},
                                                                       {"E&xport Summary...", ""},
                                                                       {"&Print...", "Ctrl+P"},
                                                                       {"-", ""},
                                                                       {"&Exit", "Ctrl+Q"}}));
    // An entry with two shortcuts returns both in a single string separated by a semicolon, as
    // Redo does. The pairs are compared in menu order, so a moved entry fails too.
    std::vector<std::pair<std::string, std::string>> edit;
    for (int i = 0; i < root->Items(1)->Count(); ++i)
        edit.emplace_back(root->Items(1)->Items(i)->Caption(), root->Items(1)->Items(i)->ShortCut());
    EXPECT_EQ(edit, (std::vector<std::pair<std::string, std::string>>{{"&Undo", "Ctrl+Z"},
                                                                       {"&Redo", "Ctrl+Shift+Z; Ctrl+Y"}}));
}

enum class Act { SelectUSB, SelectStack, SelectSlot1, SelectSlot2, PressUSBBank, PressModeBank, PressWirelessBank,
                 ToggleSlot, PinMenuEntry };

// The meaning of argument depends on the act. The Select acts take a radio index from 0,
// ToggleSlot takes a slot number from 1 to 4, and PinMenuEntry takes 0 to 2 for USB, mode or
// wireless. The bank presses ignore it and are the only acts that use button.
struct Step {
    Act act;
    int argument = 0;
    Qt::MouseButton button = Qt::LeftButton;
};

struct Scenario {
    // Becomes part of the test's name, so it must be unique within the suite and consist of
    // letters and digits, or GoogleTest rejects it.
    const char* name;
    std::vector<Step> steps;
    const char* usbBank;
    const char* modeBank;
    const char* wirelessBank;
    std::set<std::string> popups;
    // What the status bars of the two popups whose options the rules change say at the end.
    std::string usbSentence = "";
    // Both sentences are always compared. A scenario that leaves them out therefore demands an
    // empty status bar or a popup that was never built.
    std::string modeSentence = "";
};

class OptionRules : public MainFormTest, public ::testing::WithParamInterface<Scenario> {
protected:
    // Performs one user action and then lets the application handle its messages, so that whatever
    // the action has queued is done before the caller checks the rules.
    void Run(const Step& step)
    {
        switch (step.act) {
        case Act::SelectUSB: UserSelects(Form->USBRadios, step.argument); break;
        case Act::SelectStack: UserSelects(Form->StackTypeRadios, step.argument); break;
        case Act::SelectSlot1: UserSelects(Form->ModeRadios1, step.argument); break;
        case Act::SelectSlot2: UserSelects(Form->ModeRadios2, step.argument); break;
        case Act::PressUSBBank: Press(Form->USBStackTypeDips, step.button); break;
        // Presses at 40, 20, inside the 48 by 32 bank but away from the corner used for the other
        // banks. The whole bank still swaps: "10" becomes "01" wherever the press lands of these
        // points.
        case Act::PressModeBank: Press(Form->ModeDips, step.button, 40, 20); break;
        case Act::PressWirelessBank: Press(Form->WirelessDips, step.button); break;
        case Act::ToggleSlot: {
            TCheckBox* boxes[] = {Form->WirelessCheck1, Form->WirelessCheck2, Form->WirelessCheck3, Form->WirelessCheck4};
            // The slot number becomes an array index by subtracting 1, so 0 would read in front of
            // the array. Clicking the Qt button toggles the box and runs its handler, and two
            // clicks on the same slot bring back the first state.
            static_cast<QAbstractButton*>(TestSeam::Widget(boxes[step.argument - 1]))->click();
            break;
        }
        case Act::PinMenuEntry: {
            const TBoardHighlight* highlights[] = {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight};
            // Clicks the entry as a user would, with no null check: each title must still be the
            // caption of its entry at this point.
            SettingsEntry(highlights[step.argument]->Title())->Click();
            break;
        }
        }
        Application->ProcessMessages();
    }
};

TEST_P(OptionRules, KeepBanksAndOptionsInStepAndOpenThePopupWhoseOptionsChanged)
{
    const Scenario& scenario = GetParam();
    std::set<std::string> pinnedBefore;
    for (const Step& step : scenario.steps) {
        Run(step);
        // Checked after each step and not just at the end, because a later step could hide a
        // forbidden combination left by an earlier one.
        EXPECT_FALSE(Type1WithSlotOnMSata()) << "no slot on mSATA while Type 1";
    }
    EXPECT_EQ(Form->USBStackTypeDips->BinaryValueStr(), scenario.usbBank);
    EXPECT_EQ(Form->ModeDips->BinaryValueStr(), scenario.modeBank);
    EXPECT_EQ(Form->WirelessDips->BinaryValueStr(), scenario.wirelessBank);
    EXPECT_EQ(OpenPopups(), scenario.popups);
    EXPECT_EQ(StatusText(Form->USBStackTypeHighlight), scenario.usbSentence);
    EXPECT_EQ(StatusText(Form->ModeHighlight), scenario.modeSentence);
    // No rule writes a sentence for the wireless popup, so its status text must be empty in every
    // scenario.
    EXPECT_EQ(StatusText(Form->WirelessHighlight), "");
    // The digit character minus '0' gives the radio index directly, so "10" means index 1 for USB
    // and index 0 for the stack.
    EXPECT_EQ(Form->USBRadios->ItemIndex(), Form->USBStackTypeDips->BinaryValueStr()[0] - '0');
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), Form->USBStackTypeDips->BinaryValueStr()[1] - '0');
    // Subtracts from '1' because the mode digits run opposite to the radio index. For "01", slot 1
    // gives '1' - '0' = 1, mSATA, and slot 2 gives '1' - '1' = 0, mPCIe.
    EXPECT_EQ(Form->ModeRadios1->ItemIndex(), '1' - Form->ModeDips->BinaryValueStr()[0]);
    EXPECT_EQ(Form->ModeRadios2->ItemIndex(), '1' - Form->ModeDips->BinaryValueStr()[1]);
}

// Has two spaces in the middle: taking each ampersand out of "USB && CPU Ty&pe" leaves the blanks
// that stood on both sides of the pair.
const std::string USB = "USB  CPU Type";
const std::string Mode = "mPCIe / mSATA";

// Columns after the steps are the USB, mode and wireless banks, the open popups and the two
// sentences. Popups add up over the steps. Selecting mSATA for slot 2 turns the mode bank to "10",
// forces Type 2 and opens the USB popup with a sentence; selecting Type 1 then restores "00" and
// "11", opens the mode popup with its own sentence, and clears the first one because the user
// changed an option there. When the user has already chosen a fitting type, no popup opens.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, OptionRules,
    ::testing::Values(
        Scenario{"UsbOneThenTypeTwo", {{Act::SelectUSB, 1}, {Act::SelectStack, 1}}, "11", "11", "0000", {}},
        Scenario{"UsbOneOnly", {{Act::SelectUSB, 1}}, "10", "11", "0000", {}},
        Scenario{"MSataWithTypeOneSelectsTypeTwoAndOpensItsPopup", {{Act::SelectSlot1, 1}}, "01", "01", "0000", {USB},
                 "Type 2 stack selected: slot 1 is set to mSATA."},
        Scenario{"TypeOneWithASlotOnMSataReturnsBothSlots",
                 {{Act::SelectSlot2, 1}, {Act::SelectStack, 0}}, "00", "11", "0000", {USB, Mode},
                 "", "Slot 2 set to mPCIe: a Type 1 stack has no mSATA slots."},
        Scenario{"TypeOneLeavesAnAlreadyPinnedModePopupOpen",
                 {{Act::PinMenuEntry, 1}, {Act::SelectSlot2, 1}, {Act::SelectStack, 0}}, "00", "11", "0000", {USB, Mode},
                 "", "Slot 2 set to mPCIe: a Type 1 stack has no mSATA slots."},
        Scenario{"TypeOneWithBothOnMPcieOpensNothing", {{Act::SelectStack, 1}, {Act::SelectStack, 0}}, "00", "11", "0000", {}},
        Scenario{"MSataWithTypeTwoAlreadyOnlyRewritesTheModeBank", {{Act::SelectStack, 1}, {Act::SelectSlot2, 1}},
                 "01", "10", "0000", {}},
        Scenario{"MPcieNeverChangesTheStackType",
                 {{Act::SelectStack, 1}, {Act::SelectSlot1, 1}, {Act::SelectSlot1, 0}}, "01", "11", "0000", {}},
        Scenario{"PressOnModeBankSwapsElevenToZeroZero", {{Act::PressModeBank}}, "01", "00", "0000", {USB},
                 "Type 2 stack selected: slot 1 is set to mSATA."},
        // The second press returns slot 1 to mPCIe, so the sentence that it is on mSATA goes.
        Scenario{"PressOnModeBankTwiceSwapsBack", {{Act::PressModeBank}, {Act::PressModeBank}}, "01", "11", "0000", {USB}},
        Scenario{"PressOnModeBankSwapsTenToZeroOne", {{Act::SelectStack, 1}, {Act::SelectSlot2, 1}, {Act::PressModeBank}},
                 "01", "01", "0000", {}},
        Scenario{"PressOnModeBankSwapsZeroZeroToElevenKeepingTypeTwo",
                 {{Act::SelectStack, 1}, {Act::SelectSlot1, 1}, {Act::SelectSlot2, 1}, {Act::PressModeBank}},
                 "01", "11", "0000", {}},
        Scenario{"PressOnUsbBankWithTypeOneChangesNothing", {{Act::SelectUSB, 1}, {Act::PressUSBBank}}, "10", "11", "0000", {}},
        Scenario{"PressOnUsbBankWithTypeTwoAndMPcieChangesNothing", {{Act::SelectStack, 1}, {Act::PressUSBBank}},
                 "01", "11", "0000", {}},
        Scenario{"PressOnUsbBankWithTypeTwoAndMSataReturnsTheSlots",
                 {{Act::SelectStack, 1}, {Act::SelectSlot1, 1}, {Act::PressUSBBank}}, "01", "11", "0000", {Mode},
                 "", "Slot 1 set to mPCIe by the press on the USB and CPU type switches."},
        Scenario{"TypeOneReturnsBothSlotsAndSaysSo",
                 {{Act::SelectStack, 1}, {Act::SelectSlot1, 1}, {Act::SelectSlot2, 1}, {Act::SelectStack, 0}},
                 "00", "11", "0000", {Mode}, "", "Slots 1 and 2 set to mPCIe: a Type 1 stack has no mSATA slots."},
        Scenario{"MSataForSlotTwoNamesSlotTwo", {{Act::SelectSlot2, 1}}, "01", "10", "0000", {USB},
                 "Type 2 stack selected: slot 2 is set to mSATA."},
        Scenario{"TheSentenceGoesWhenTheUserNextChangesAnOptionInThatPopup",
                 {{Act::SelectSlot1, 1}, {Act::SelectUSB, 1}}, "11", "01", "0000", {USB}},
        Scenario{"AChangeInAnotherPopupKeepsTheSentence", {{Act::SelectSlot1, 1}, {Act::ToggleSlot, 3}},
                 "01", "01", "0010", {USB}, "Type 2 stack selected: slot 1 is set to mSATA."},
        Scenario{"TheModeSentenceGoesWithTheNextSlotChoice",
                 {{Act::SelectSlot2, 1}, {Act::SelectStack, 0}, {Act::SelectStack, 1}, {Act::SelectSlot1, 1}},
                 "01", "01", "0000", {USB, Mode}},
        Scenario{"RightAndMiddlePressesChangeNothing",
                 {{Act::PressModeBank, 0, Qt::RightButton}, {Act::PressUSBBank, 0, Qt::MiddleButton},
                  {Act::PressModeBank, 0, Qt::MiddleButton}, {Act::PressUSBBank, 0, Qt::RightButton}},
                 "00", "11", "0000", {}},
        Scenario{"PressesOnTheWirelessBankChangeNothing",
                 {{Act::PressWirelessBank}, {Act::PressWirelessBank, 0, Qt::RightButton}}, "00", "11", "0000", {}},
        Scenario{"UntickingSlotThree", {{Act::ToggleSlot, 3}}, "00", "11", "0010", {}},
        Scenario{"UntickingAndRetickingSlotThree", {{Act::ToggleSlot, 3}, {Act::ToggleSlot, 3}}, "00", "11", "0000", {}},
        Scenario{"UntickingSlotsOneAndFour", {{Act::ToggleSlot, 1}, {Act::ToggleSlot, 4}}, "00", "11", "1001", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, ACrossRuleWhoseMenuEntryIsMissingStillChangesTheOptions)
{
    // Takes away the caption by which the entry is found. The rule can then no longer open the
    // popup, but it must still select Type 2 and rewrite the bank to "01".
    SettingsEntry(Form->USBStackTypeHighlight->Title())->SetCaption("Renamed");
    UserSelects(Form->ModeRadios1, 1);
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), 1);
    EXPECT_EQ(Form->USBStackTypeDips->BinaryValueStr(), "01");
    EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(MainFormTest, ACrossRuleLeavesAnAlreadyPinnedPopupAsItIs)
{
    // Pins the popup before the rule runs. If the rule simply clicked the entry again, the tick
    // and the popup would go away, so the checks below ask for the tick, the same popup object and
    // its visibility.
    SettingsEntry(Form->USBStackTypeHighlight->Title())->Click();
    TPopupForm* popup = Form->USBStackTypeHighlight->Popup();
    ASSERT_NE(popup, nullptr);
    UserSelects(Form->ModeRadios1, 1);
    EXPECT_TRUE(SettingsEntry(Form->USBStackTypeHighlight->Title())->Checked());
    EXPECT_EQ(Form->USBStackTypeHighlight->Popup(), popup);
    EXPECT_TRUE(PopupShown(Form->USBStackTypeHighlight));
}

TEST_F(MainFormTest, TheHelpEntriesShowTheSupportWindowsOnceTheyExist)
{
    // These clicks come before the first idle moment, when both support windows are still null,
    // and must do nothing rather than fail or create a window early.
    Form->Howtousethisprogram1->Click();
    Form->TechnicalSupport1->Click();
    EXPECT_EQ(Form->SetSup->HelpForm, nullptr) << "before the first idle moment nothing exists";
    Application->Idle();
    ASSERT_NE(Form->SetSup->HelpForm, nullptr);
    ASSERT_NE(Form->SetSup->TechForm, nullptr);
    EXPECT_EQ(Application->OnIdle, nullptr) << "the support component unhooks itself";
    Form->Howtousethisprogram1->Click();
    Form->TechnicalSupport1->Click();
    EXPECT_TRUE(Form->SetSup->HelpForm->Visible());
    EXPECT_TRUE(Form->SetSup->TechForm->Visible());
    // Closing only hides this window; the same object is asked for its visibility afterwards and
    // is shown again by the next click.
    Form->SetSup->TechForm->Close();
    EXPECT_FALSE(Form->SetSup->TechForm->Visible());
    Form->TechnicalSupport1->Click();
    EXPECT_TRUE(Form->SetSup->TechForm->Visible()) << "a hidden window comes back from its entry";
}

TEST_F(MainFormTest, HelpMenuEndsWithAboutAfterASeparator)
{
    TMenuItem* help = Form->Help1;
    ASSERT_EQ(help->Count(), 4);
    EXPECT_EQ(help->Items(0), Form->Howtousethisprogram1) << "the designed entries keep their places";
    EXPECT_EQ(help->Items(1), Form->TechnicalSupport1);
    EXPECT_TRUE(help->Items(2)->IsLine());
    EXPECT_EQ(help->Items(3), Form->AboutSetup1);
    EXPECT_EQ(Form->AboutSetup1->Caption(), "&About Setup");

    // Looks at the real Qt menu as well, since the form's item list could be right while the
    // visible menu is not. The title is matched with its ampersand, as Qt keeps it in the action's
    // text.
    QMenu* menu = nullptr;
    auto* bar = TestSeam::Widget(Form)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions())
        if (action->text() == "&Help")
            menu = action->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[2]->isSeparator()) << "the menu bar shows a line, not a \"-\" entry";
    EXPECT_EQ(actions[3]->text().toStdString(), "&About Setup");
}

TEST_F(MainFormTest, AboutShowsNameVersionBoardToolkitAndLicence)
{
    std::string text, caption;
    unsigned flags = 0;
    int boxes = 0;
    // Answers message boxes from code, so the test does not stop at a modal window. The function
    // holds references to the local variables above and must not stay installed after they go out
    // of scope.
    TestSeam::AnswerMessageBoxes([&](const std::string& t, const std::string& c, unsigned f) {
        text = t;
        caption = c;
        flags = f;
        ++boxes;
        return IDOK;
    });
    Form->AboutSetup1->Click();
    // Removes the answer function before the ASSERT below, which may leave the test early and
    // would otherwise leave dangling references behind.
    TestSeam::AnswerMessageBoxes(nullptr);
    ASSERT_EQ(boxes, 1);
    EXPECT_EQ(caption, "About Setup");
    EXPECT_EQ(flags, MB_OK | MB_USERICON);
    // Searches for each part separately, so the order and layout of the About text are free to
    // change. The Qt part uses the version of the library loaded at run time.
    for (const std::string& part : {std::string("Settings ") + SETTINGS_VERSION, std::string("Board: ZT-CARRIER-X"),
                                    "Qt: " + std::string(qVersion()), std::string("Licence: MIT License")})
        EXPECT_NE(text.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << text;
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(MainFormTest, EveryWindowShowsTheProgramIcon)
{
    Application->SetIdentity(ProgramInfo::Identity());
    // The support windows are created by this idle call, so it must come before the two menu
    // clicks and before their pointers go into the list.
    Application->Idle();
    Form->Howtousethisprogram1->Click();
    Form->TechnicalSupport1->Click();
    // Entering the circle with the mouse gives the highlight its popup; without this the last
    // pointer in the list would be null and the ASSERT would end the test.
    Form->USBStackTypeHighlight->Perform(CM_MOUSEENTER, 0, 0);
    std::vector<TForm*> windows{Form, Form->SetSup->HelpForm, Form->SetSup->TechForm, Form->USBStackTypeHighlight->Popup()};
    for (TForm* window : windows) {
        ASSERT_NE(window, nullptr);
        const QIcon icon = TestSeam::Widget(window)->window()->windowIcon();
        EXPECT_FALSE(icon.isNull()) << window->Name();
        EXPECT_EQ(icon.availableSizes().size(), 5) << window->Name() << ": 16 to 64 pixels for the window manager";
        // The About box at twice the scale draws the 128-pixel rendering, not a blown-up smaller one.
        EXPECT_EQ(icon.pixmap(QSize(128, 128), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  QImage(":/resources/icons/128.png").convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << window->Name();
    }
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), ProgramInfo::ApplicationId);
    EXPECT_EQ(QCoreApplication::applicationVersion().toStdString(), SETTINGS_VERSION);
}

TEST_F(MainFormTest, ExitEndsTheProgramWithoutAQuestion)
{
    int boxes = 0;
    // Counts boxes and answers OK, so an unexpected question on exit shows up as a wrong count
    // instead of blocking the run.
    TestSeam::AnswerMessageBoxes([&](const std::string&, const std::string&, unsigned) {
        ++boxes;
        return IDOK;
    });
    Form->Exit2->Click();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(boxes, 0);
    // The checks above are all EXPECTs, which do not leave the test, so this line is reached and
    // the reference to the local counter is dropped even when one of them fails.
    TestSeam::AnswerMessageBoxes(nullptr);
}

}

// Hands the arguments to the shared test runner and returns its result as the exit status, so that
// a failed test is visible to whatever started the program.
int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
