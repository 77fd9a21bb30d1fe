// The keyboard in the popups as a keyboard user meets it: it enters a radio group on its checked
// item and follows the check however it changes, it is marked where a key led into a popup, and
// the main menu's shortcuts and letters work from inside a popup.
#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"
#include "framework/widgets/RadioGroup.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class PopupKeyboardTest : public MainFormFixture {
public:
    void OpenThroughMenu(const TBoardHighlight* highlight)
    {
        TMenuItem* root = Form->MainMenu->Items();
        for (int i = 0; i < root->Count(); ++i)
            for (int j = 0; j < root->Items(i)->Count(); ++j)
                if (root->Items(i)->Caption() == "&Settings" && root->Items(i)->Items(j)->Caption() == highlight->Title())
                    root->Items(i)->Items(j)->Click();
        Application->ProcessMessages();
    }

    static QWidget* WindowOf(const TBoardHighlight* highlight) { return TestSeam::Widget(highlight->Popup())->window(); }

    static void PressBank(TDipSwitch* bank, int x, int y)
    {
        const QPointF at(bank->Left() + x, bank->Top() + y);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &release);
        Application->ProcessMessages();
    }

    static void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                        const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
        Application->ProcessMessages();
    }

    // The item of the group that Tab enters on: the one radio button of the group that Tab stops at.
    static int TabEntry(const TRadioGroup* group)
    {
        int entry = -1;
        for (int i = 0; i < group->Items().Count(); ++i)
            if (TestSeam::RadioButton(group, i)->focusPolicy() & Qt::TabFocus)
                entry = entry == -1 ? i : -2;
        return entry;
    }

    QTemporaryDir Folder;
};

struct WayCase {
    const char* Name;
    std::function<void(PopupKeyboardTest&, TMainForm&)> Change;
};

void PrintTo(const WayCase& c, std::ostream* out)
{
    *out << c.Name;
}

class FocusFollowsTheCheck : public PopupKeyboardTest, public ::testing::WithParamInterface<WayCase> {};

// The keyboard sits on "mSATA" of "Slot #2" in the mPCIe / mSATA popup; then slot 2 returns to
// mPCIe by another way. The keyboard, back in that popup, is on the checked "mPCIe", and Tab enters
// the group there.
TEST_P(FocusFollowsTheCheck, AfterEveryWayOfChangingTheGroup)
{
    OpenThroughMenu(Form->ModeHighlight);
    ASSERT_TRUE(Form->ModeHighlight->Popup());
    QRadioButton* msata = TestSeam::RadioButton(Form->ModeRadios2, 1);
    QApplication::setActiveWindow(WindowOf(Form->ModeHighlight));
    msata->setFocus(Qt::TabFocusReason);
    msata->click();
    Application->ProcessMessages();
    ASSERT_EQ(Form->ModeRadios2->ItemIndex(), 1);
    ASSERT_EQ(Form->StackTypeRadios->ItemIndex(), 1) << "the rule chose a Type 2 stack";
    ASSERT_EQ(WindowOf(Form->ModeHighlight)->focusWidget(), msata);

    GetParam().Change(*this, *Form);

    ASSERT_EQ(Form->ModeRadios2->ItemIndex(), 0);
    QRadioButton* mpcie = TestSeam::RadioButton(Form->ModeRadios2, 0);
    EXPECT_EQ(WindowOf(Form->ModeHighlight)->focusWidget(), mpcie);
    EXPECT_EQ(TabEntry(Form->ModeRadios2), 0);
    QApplication::setActiveWindow(WindowOf(Form->ModeHighlight));
    Application->ProcessMessages();
    EXPECT_TRUE(mpcie->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusFollowsTheCheck, ::testing::Values(
    WayCase{"RuleOfTypeOne", [](PopupKeyboardTest&, TMainForm& form) {
        TestSeam::RadioButton(form.StackTypeRadios, 0)->click();
        Application->ProcessMessages();
    }},
    WayCase{"SettingsFile", [](PopupKeyboardTest& test, TMainForm& form) {
        const QString path = test.Folder.filePath("board.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[options]\nstack-type = 2\nslot2 = mpcie\n");
        file.close();
        form.OpenSettingsFile(path.toStdString());
        Application->ProcessMessages();
    }},
    WayCase{"PressOnTheModeBank", [](PopupKeyboardTest&, TMainForm& form) { PopupKeyboardTest::PressBank(form.ModeDips, 40, 20); }},
    WayCase{"PressOnTheUsbBank", [](PopupKeyboardTest&, TMainForm& form) { PopupKeyboardTest::PressBank(form.USBStackTypeDips, 3, 3); }},
    WayCase{"KeyInTheGroup", [](PopupKeyboardTest&, TMainForm& form) {
        QApplication::setActiveWindow(PopupKeyboardTest::WindowOf(form.ModeHighlight));
        PopupKeyboardTest::SendKey(TestSeam::RadioButton(form.ModeRadios2, 1), Qt::Key_Up);
    }}),
    [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.Name); });

struct StartCase {
    const char* Name;
    std::function<void(THelpForm&)> Press;
    bool Marked;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.Name;
}

class StartFocus : public PopupKeyboardTest, public ::testing::WithParamInterface<StartCase> {};

// Start leads into the first popup with the keyboard on its first option; where a key pressed
// Start, the focus mark is drawn there, and a click leaves the popup as it always looked.
TEST_P(StartFocus, FirstOptionHasTheKeyboardMarkedWhenAKeyWasUsed)
{
    Application->Idle();
    THelpForm* help = Form->SetSup->HelpForm;
    ASSERT_NE(help, nullptr);
    Form->SetSup->TimerWindow().Perform(WM_TIMER, 1);
    ASSERT_TRUE(help->Visible());
    QApplication::setActiveWindow(TestSeam::Widget(help)->window());
    TestSeam::Widget(help->StartButton)->setFocus();
    Application->ProcessMessages();
    GetParam().Press(*help);
    Application->ProcessMessages();
    ASSERT_FALSE(help->Visible());
    ASSERT_TRUE(Form->USBStackTypeHighlight->Popup());
    QWidget* popup = WindowOf(Form->USBStackTypeHighlight);
    QRadioButton* first = TestSeam::RadioButton(Form->USBRadios, Form->USBRadios->ItemIndex());
    EXPECT_EQ(popup->focusWidget(), first);
    EXPECT_EQ(popup->testAttribute(Qt::WA_KeyboardFocusChange), GetParam().Marked);

    // The mark is pixels: the option with the keyboard looks different with and without it.
    QApplication::setActiveWindow(popup);
    Application->ProcessMessages();
    const QImage shown = first->grab().toImage();
    popup->setAttribute(Qt::WA_KeyboardFocusChange, !GetParam().Marked);
    const QImage other = first->grab().toImage();
    EXPECT_NE(shown, other) << "the mark is drawn only with the attribute";
}

INSTANTIATE_TEST_SUITE_P(Ways, StartFocus, ::testing::Values(
    StartCase{"Enter", [](THelpForm& help) { PopupKeyboardTest::SendKey(TestSeam::Widget(help.StartButton), Qt::Key_Return); }, true},
    StartCase{"Esc", [](THelpForm& help) { PopupKeyboardTest::SendKey(TestSeam::Widget(help.StartButton), Qt::Key_Escape); }, true},
    StartCase{"Space", [](THelpForm& help) { PopupKeyboardTest::SendKey(TestSeam::Widget(help.StartButton), Qt::Key_Space, Qt::NoModifier, " "); }, true},
    StartCase{"Click", [](THelpForm& help) { static_cast<QAbstractButton*>(TestSeam::Widget(help.StartButton))->click(); }, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.Name); });

struct KeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
    const char* Opens;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.Name;
}

class MenuKeysFromAPopup : public PopupKeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

// In a pinned popup the main menu's shortcuts open their dialogs and Alt with a menu letter opens
// that menu, as in the main window.
TEST_P(MenuKeysFromAPopup, ReachTheMainMenu)
{
    OpenThroughMenu(Form->ModeHighlight);
    QWidget* popup = WindowOf(Form->ModeHighlight);
    QApplication::setActiveWindow(popup);
    Application->ProcessMessages();
    QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
    // A shortcut's file dialog waits modally inside the key press: the poll answers it there. A
    // menu opens and stays open when the key press returns.
    std::string opened;
    QWidget* dialogOwner = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle().toStdString();
            dialogOwner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            dialog->reject();
        }
    });
    poll.start(10);
    QKeyEvent press(QEvent::KeyPress, GetParam().Key, GetParam().Modifiers, GetParam().Text);
    QApplication::sendEvent(target, &press);
    poll.stop();
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        opened = menu->title().toStdString();
        menu->close();
    }
    EXPECT_EQ(opened, GetParam().Opens);
    if (GetParam().Modifiers == Qt::ControlModifier)
        EXPECT_EQ(dialogOwner, popup) << "the dialog lies above the popup it came from";
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeysFromAPopup, ::testing::Values(
    KeyCase{"CtrlS", Qt::Key_S, Qt::ControlModifier, "\x13", "Save Settings As"},
    KeyCase{"CtrlO", Qt::Key_O, Qt::ControlModifier, "\x0f", "Open Settings"},
    KeyCase{"AltF", Qt::Key_F, Qt::AltModifier, "f", "&File"},
    KeyCase{"AltH", Qt::Key_H, Qt::AltModifier, "h", "&Help"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });


struct RuleKeyCase {
    const char* Name;
    std::function<void(TMainForm&)> Before;    // the options before, with the target popup closed
    TBoardHighlight* TMainForm::*Where;  // the popup the keyboard is in
    TRadioGroup* TMainForm::*Group;            // the group the key acts on
    int From;                                  // the item the keyboard is on
    Qt::Key Key;
    TBoardHighlight* TMainForm::*Opened; // the popup the rule opens
    TRadioGroup* TMainForm::*Lands;            // the group the keyboard lands in
    int Item;                                  // on this item, the one the rule chose
};

void PrintTo(const RuleKeyCase& c, std::ostream* out)
{
    *out << c.Name;
}

class KeyboardAfterARule : public PopupKeyboardTest, public ::testing::WithParamInterface<RuleKeyCase> {};

// A key chooses an option whose rule changes an option of a closed popup and opens it: the
// keyboard lands on the option the rule changed, so the next key never changes another unseen.
TEST_P(KeyboardAfterARule, LandsOnTheOptionTheRuleChanged)
{
    const RuleKeyCase& c = GetParam();
    c.Before(*Form);
    const TBoardHighlight* where = Form->*c.Where;
    const TBoardHighlight* opened = Form->*c.Opened;
    OpenThroughMenu(where);
    ASSERT_FALSE(opened->Popup() && opened->Popup()->Showing()) << "the rule's popup starts closed";
    QApplication::setActiveWindow(WindowOf(where));
    QRadioButton* from = TestSeam::RadioButton(Form->*c.Group, c.From);
    from->setFocus();
    SendKey(from, c.Key);
    ASSERT_TRUE(opened->Popup() && opened->Popup()->Showing()) << "the rule opened its popup";
    EXPECT_EQ((Form->*c.Lands)->ItemIndex(), c.Item);
    EXPECT_EQ(QApplication::focusWidget(), TestSeam::RadioButton(Form->*c.Lands, c.Item))
        << "the keyboard is on what the rule chose";
}

INSTANTIATE_TEST_SUITE_P(Rules, KeyboardAfterARule, ::testing::Values(
    RuleKeyCase{"MSataSelectsTypeTwo", [](TMainForm&) {}, &TMainForm::ModeHighlight, &TMainForm::ModeRadios1, 0,
                Qt::Key_Down, &TMainForm::USBStackTypeHighlight, &TMainForm::StackTypeRadios, 1},
    RuleKeyCase{"MSataInSlotTwoSelectsTypeTwo", [](TMainForm&) {}, &TMainForm::ModeHighlight, &TMainForm::ModeRadios2, 0,
                Qt::Key_Down, &TMainForm::USBStackTypeHighlight, &TMainForm::StackTypeRadios, 1},
    RuleKeyCase{"TypeOneReturnsTheSlot",
                [](TMainForm& form) {
                    TestSeam::RadioButton(form.StackTypeRadios, 1)->click();
                    TestSeam::RadioButton(form.ModeRadios2, 1)->click();
                    Application->ProcessMessages();
                },
                &TMainForm::USBStackTypeHighlight, &TMainForm::StackTypeRadios, 1, Qt::Key_Up, &TMainForm::ModeHighlight,
                &TMainForm::ModeRadios2, 0}),
    [](const ::testing::TestParamInfo<RuleKeyCase>& info) { return std::string(info.param.Name); });

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);

}
