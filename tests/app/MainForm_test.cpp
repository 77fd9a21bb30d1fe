#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/Application.h"
#include "framework/CheckBox.h"
#include "framework/Menus.h"
#include "framework/RadioGroup.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The real main window, built from the real form definition and painted once, so that the
// highlights have made their menu entries.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen->SetCursorPosOverride(TPoint{-1000, -1000});
        Form = new TMainForm(Application);
        Application->SetMainForm(Form);
        Form->Show();
        Application->ProcessMessages();
        Form->BoardImage->Widget()->grab();
    }
    void TearDown() override
    {
        Application->OnIdle = nullptr;
        delete Form;
        Application->SetMainForm(nullptr);
        Screen->SetCursorPosOverride(std::nullopt);
    }

    TMenuItem* SettingsEntry(const std::string& title) const
    {
        TMenuItem* root = Form->MainMenu->Items();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->Caption() == "&Settings")
                for (int j = 0; j < root->Items(i)->Count(); ++j)
                    if (root->Items(i)->Items(j)->Caption() == title)
                        return root->Items(i)->Items(j);
        return nullptr;
    }

    static bool PopupShown(const TBoardHighlight* highlight)
    {
        return highlight->Popup() && highlight->Popup()->Showing();
    }

    std::set<std::string> OpenPopups() const
    {
        std::set<std::string> open;
        for (const TBoardHighlight* highlight : {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight})
            if (PopupShown(highlight))
                open.insert(highlight->DisplayTitle());
        return open;
    }

    // A user's click on a radio item, through the Qt widget.
    static void UserSelects(TRadioGroup* group, int index) { group->Button(index)->click(); }

    static void Press(TDipSwitch* bank, Qt::MouseButton button, int x = 3, int y = 3)
    {
        const QPointF at(bank->Left() + x, bank->Top() + y);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(bank->Parent()->Widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bank->Parent()->Widget(), &release);
    }

    bool Type1WithSlotOnMSata() const
    {
        return Form->StackTypeRadios->ItemIndex() == 0
               && (Form->ModeRadios1->ItemIndex() == 1 || Form->ModeRadios2->ItemIndex() == 1);
    }

    TMainForm* Form = nullptr;
};

TEST_F(MainFormTest, StartsFromTheDefinitionWithoutRunningAnyHandler)
{
    EXPECT_EQ(Form->USBStackTypeDips->BinaryValueStr(), "00");
    EXPECT_EQ(Form->ModeDips->BinaryValueStr(), "11");
    EXPECT_EQ(Form->ModeDips->Value(), 3u);
    EXPECT_EQ(Form->WirelessDips->BinaryValueStr(), "0000");
    for (TRadioGroup* group : {Form->USBRadios, Form->StackTypeRadios, Form->ModeRadios1, Form->ModeRadios2})
        EXPECT_EQ(group->ItemIndex(), 0) << group->Name();
    for (TCheckBox* box : {Form->WirelessCheck1, Form->WirelessCheck2, Form->WirelessCheck3, Form->WirelessCheck4})
        EXPECT_TRUE(box->Checked()) << box->Name();
    for (TRadioPanel* panel : {Form->USBStackTypePanel, Form->ModePanel, Form->WirelessPanel}) {
        EXPECT_FALSE(panel->Visible()) << panel->Name();
        EXPECT_EQ(panel->Parent(), Form) << panel->Name();
    }
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Form->Caption(), "Setup");
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_EQ(Form->BoardImage->First(), Form->USBStackTypeHighlight);
    EXPECT_EQ(Form->BoardImage->DesignLeft(), 88);
    EXPECT_EQ(Form->BoardImage->DesignTop(), 202);
}

TEST_F(MainFormTest, TheMenuBarReadsFileSettingsHelpWithTheCirclesInBoardOrder)
{
    TMenuItem* root = Form->MainMenu->Items();
    std::vector<std::string> captions;
    for (int i = 0; i < root->Count(); ++i)
        captions.push_back(root->Items(i)->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&File", "&Settings", "&Help"}));
    TMenuItem* settings = root->Items(1);
    EXPECT_EQ(settings->Name(), "Settings1");
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < settings->Count(); ++i)
        entries.emplace_back(settings->Items(i)->Caption(), settings->Items(i)->Name());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"USB && CPU Ty&pe", "USBCPUType1"},
                                                                          {"&mPCIe / mSATA", "mPCIemSATA1"},
                                                                          {"&Wireless Disable", "WirelessDisable1"}}));
    ASSERT_EQ(root->Items(0)->Count(), 1) << "no card list entry with these settings";
    EXPECT_EQ(root->Items(0)->Items(0)->Caption(), "&Exit");
}

enum class Act { SelectUSB, SelectStack, SelectSlot1, SelectSlot2, PressUSBBank, PressModeBank, PressWirelessBank,
                 ToggleSlot, PinMenuEntry };

struct Step {
    Act act;
    int argument = 0;
    Qt::MouseButton button = Qt::LeftButton;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    const char* usbBank;
    const char* modeBank;
    const char* wirelessBank;
    std::set<std::string> popups;
};

class OptionRules : public MainFormTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void Run(const Step& step)
    {
        switch (step.act) {
        case Act::SelectUSB: UserSelects(Form->USBRadios, step.argument); break;
        case Act::SelectStack: UserSelects(Form->StackTypeRadios, step.argument); break;
        case Act::SelectSlot1: UserSelects(Form->ModeRadios1, step.argument); break;
        case Act::SelectSlot2: UserSelects(Form->ModeRadios2, step.argument); break;
        case Act::PressUSBBank: Press(Form->USBStackTypeDips, step.button); break;
        case Act::PressModeBank: Press(Form->ModeDips, step.button, 40, 20); break;
        case Act::PressWirelessBank: Press(Form->WirelessDips, step.button); break;
        case Act::ToggleSlot: {
            TCheckBox* boxes[] = {Form->WirelessCheck1, Form->WirelessCheck2, Form->WirelessCheck3, Form->WirelessCheck4};
            static_cast<QAbstractButton*>(boxes[step.argument - 1]->Widget())->click();
            break;
        }
        case Act::PinMenuEntry: {
            const TBoardHighlight* highlights[] = {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight};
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
        EXPECT_FALSE(Type1WithSlotOnMSata()) << "no slot on mSATA while Type 1";
    }
    EXPECT_EQ(Form->USBStackTypeDips->BinaryValueStr(), scenario.usbBank);
    EXPECT_EQ(Form->ModeDips->BinaryValueStr(), scenario.modeBank);
    EXPECT_EQ(Form->WirelessDips->BinaryValueStr(), scenario.wirelessBank);
    EXPECT_EQ(OpenPopups(), scenario.popups);
    EXPECT_EQ(Form->USBRadios->ItemIndex(), Form->USBStackTypeDips->BinaryValueStr()[0] - '0');
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), Form->USBStackTypeDips->BinaryValueStr()[1] - '0');
    EXPECT_EQ(Form->ModeRadios1->ItemIndex(), '1' - Form->ModeDips->BinaryValueStr()[0]);
    EXPECT_EQ(Form->ModeRadios2->ItemIndex(), '1' - Form->ModeDips->BinaryValueStr()[1]);
}

const std::string USB = "USB  CPU Type";
const std::string Mode = "mPCIe / mSATA";

INSTANTIATE_TEST_SUITE_P(
    Scenarios, OptionRules,
    ::testing::Values(
        Scenario{"UsbOneThenTypeTwo", {{Act::SelectUSB, 1}, {Act::SelectStack, 1}}, "11", "11", "0000", {}},
        Scenario{"UsbOneOnly", {{Act::SelectUSB, 1}}, "10", "11", "0000", {}},
        Scenario{"MSataWithTypeOneSelectsTypeTwoAndOpensItsPopup", {{Act::SelectSlot1, 1}}, "01", "01", "0000", {USB}},
        Scenario{"TypeOneWithASlotOnMSataReturnsBothSlots",
                 {{Act::SelectSlot2, 1}, {Act::SelectStack, 0}}, "00", "11", "0000", {USB, Mode}},
        Scenario{"TypeOneLeavesAnAlreadyPinnedModePopupOpen",
                 {{Act::PinMenuEntry, 1}, {Act::SelectSlot2, 1}, {Act::SelectStack, 0}}, "00", "11", "0000", {USB, Mode}},
        Scenario{"TypeOneWithBothOnMPcieOpensNothing", {{Act::SelectStack, 1}, {Act::SelectStack, 0}}, "00", "11", "0000", {}},
        Scenario{"MSataWithTypeTwoAlreadyOnlyRewritesTheModeBank", {{Act::SelectStack, 1}, {Act::SelectSlot2, 1}},
                 "01", "10", "0000", {}},
        Scenario{"MPcieNeverChangesTheStackType",
                 {{Act::SelectStack, 1}, {Act::SelectSlot1, 1}, {Act::SelectSlot1, 0}}, "01", "11", "0000", {}},
        Scenario{"PressOnModeBankSwapsElevenToZeroZero", {{Act::PressModeBank}}, "01", "00", "0000", {USB}},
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
                 {{Act::SelectStack, 1}, {Act::SelectSlot1, 1}, {Act::PressUSBBank}}, "01", "11", "0000", {Mode}},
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
    SettingsEntry(Form->USBStackTypeHighlight->Title())->SetCaption("Renamed");
    UserSelects(Form->ModeRadios1, 1);
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), 1);
    EXPECT_EQ(Form->USBStackTypeDips->BinaryValueStr(), "01");
    EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(MainFormTest, ACrossRuleLeavesAnAlreadyPinnedPopupAsItIs)
{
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
    Form->SetSup->TechForm->Close();
    EXPECT_FALSE(Form->SetSup->TechForm->Visible());
    Form->TechnicalSupport1->Click();
    EXPECT_TRUE(Form->SetSup->TechForm->Visible()) << "a hidden window comes back from its entry";
}

TEST_F(MainFormTest, ExitEndsTheProgramWithoutAQuestion)
{
    int boxes = 0;
    Application->SetMessageBoxHandler([&](const std::string&, const std::string&, unsigned) {
        ++boxes;
        return IDOK;
    });
    Form->Exit2->Click();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(boxes, 0);
    Application->SetMessageBoxHandler(nullptr);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
