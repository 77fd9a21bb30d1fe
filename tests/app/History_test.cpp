// Undo and Redo in the real main window: each user action is one step with everything its rules
// changed, taken back and done again on the controls, the banks and the popups' sentences, with
// the windows left as they are.
#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/core/Files.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/StatusBar.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the window shows of the board: the options, the banks and the popups' sentences.
struct TShown {
    // In the order USB lane, stack type, slot 1, slot 2, so Radios[1] is the stack type. Banks and
    // Sentences run in the order USB and stack type, slots, wireless.
    std::vector<int> Radios;
    std::vector<bool> Checks;
    std::vector<std::string> Banks;
    std::vector<std::string> Sentences;
    // Compares all four lists, so one EXPECT_EQ on two snapshots covers everything a step may have
    // changed.
    friend bool operator==(const TShown&, const TShown&) = default;
};

class HistoryTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // The hook captures this test object, which is why TearDown removes it before the base
        // class takes the window down: an announcement made during that time would otherwise still
        // be added to Heard.
        TestSeam::HearAnnouncements([this](const TControl*, const std::string& text) { Heard.push_back(text); });
    }
    void TearDown() override
    {
        TestSeam::HearAnnouncements(nullptr);
        MainFormFixture::TearDown();
    }

    TShown Shown() const
    {
        TShown shown;
        for (const TRadioGroup* group : {Form->USBRadios, Form->StackTypeRadios, Form->ModeRadios1, Form->ModeRadios2})
            shown.Radios.push_back(group->ItemIndex());
        for (const TCheckBox* box : {Form->WirelessCheck1, Form->WirelessCheck2, Form->WirelessCheck3, Form->WirelessCheck4})
            shown.Checks.push_back(box->Checked());
        for (const TDipSwitch* bank : {Form->USBStackTypeDips, Form->ModeDips, Form->WirelessDips})
            shown.Banks.push_back(bank->BinaryValueStr());
        // A popup that does not exist yet counts as an empty sentence. A snapshot from before its
        // first opening therefore equals one taken after an undo that empties the sentence but
        // leaves the window open.
        for (const TBoardHighlight* ring : {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight})
            shown.Sentences.push_back(ring->Popup() ? ring->Popup()->PopupStatus()->Panels()[0]->Text() : "");
        return shown;
    }

    static void UserSelects(TRadioGroup* group, int index)
    {
        // Clicks the real button, so the choice takes the path of a user's action, with its rules
        // and its undo step. Setting the item index from the test would not prove that path.
        TestSeam::RadioButton(group, index)->click();
        Application->ProcessMessages();
    }

    static void Press(TDipSwitch* bank)
    {
        // The position is relative to the bank's parent, whose widget receives the events, and
        // lies 3 pixels inside the bank's top left corner. The press is followed by a release so
        // that no button stays down for the next action.
        const QPointF at(bank->Left() + 3, bank->Top() + 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &release);
        Application->ProcessMessages();
    }

    std::string UndoCaption() const { return Form->History().UndoEntry()->Caption(); }
    std::string RedoCaption() const { return Form->History().RedoEntry()->Caption(); }

    std::vector<std::string> Heard;
};

TEST_F(HistoryTest, AChoiceWithItsRuleIsOneStepTakenBackAndDoneAgainWithTheWindowsLeftOpen)
{
    // Taken before anything is done, this is the state a single undo has to bring back, including
    // what the rule changed beside the chosen option.
    const TShown start = Shown();
    EXPECT_EQ(UndoCaption(), "&Undo");
    EXPECT_FALSE(Form->History().UndoEntry()->Enabled());
    EXPECT_FALSE(Form->History().RedoEntry()->Enabled());

    UserSelects(Form->ModeRadios1, 1);
    const TShown chosen = Shown();
    ASSERT_EQ(chosen.Radios[1], 1) << "the rule selected Type 2";
    ASSERT_FALSE(chosen.Sentences[0].empty()) << "and said why";
    ASSERT_TRUE(Form->USBStackTypeHighlight->Popup()->Showing());
    EXPECT_EQ(UndoCaption(), "&Undo Slot #1: mSATA");
    EXPECT_TRUE(Form->History().UndoEntry()->Enabled());

    Form->History().UndoEntry()->Click();
    EXPECT_EQ(Shown(), start) << "options, banks and sentences as they were";
    EXPECT_TRUE(Form->USBStackTypeHighlight->Popup()->Showing()) << "the window stays open";
    EXPECT_EQ(UndoCaption(), "&Undo");
    EXPECT_EQ(RedoCaption(), "&Redo Slot #1: mSATA");
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(Heard.empty());
    EXPECT_EQ(Heard.back(), "Undone: Slot #1: mSATA");

    // Redo has to bring back the choice and its consequence together, after which nothing is left
    // to redo.
    Form->History().RedoEntry()->Click();
    EXPECT_EQ(Shown(), chosen);
    EXPECT_EQ(Heard.back(), "Redone: Slot #1: mSATA");
    EXPECT_FALSE(Form->History().RedoEntry()->Enabled());
}

TEST_F(HistoryTest, APressThatResetsBothSlotsCanBeTakenBack)
{
    // The stack type is chosen first, so the two slot choices that follow find it already on Type
    // 2. The press then changes both slots in one action, and one undo must restore both.
    UserSelects(Form->StackTypeRadios, 1);
    UserSelects(Form->ModeRadios1, 1);
    UserSelects(Form->ModeRadios2, 1);
    const TShown before = Shown();
    Press(Form->USBStackTypeDips);
    ASSERT_EQ(Form->ModeRadios1->ItemIndex(), 0) << "the press returned the slots to mPCIe";
    EXPECT_EQ(UndoCaption(), "&Undo Press on USB && CPU Type") << "its own \"&\" is no menu letter";
    Form->History().UndoEntry()->Click();
    EXPECT_EQ(Shown(), before);
}

TEST_F(HistoryTest, AFileAndAResetAreOneStepEach)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("mine.ztsettings").toStdString();
    // The file changes options of all three boards' groups at once: the lane, the stack type, one
    // slot and one wireless box. Were each setting a step of its own, the last undo below would
    // not be the end of the history.
    WriteFileAtomically(file, "[options]\nusb-lane = 1\nstack-type = 2\nslot2 = msata\nwireless-slot3 = off\n");
    const TShown start = Shown();
    ASSERT_TRUE(Form->OpenSettingsFileReporting(file));
    const TShown opened = Shown();
    EXPECT_EQ(UndoCaption(), "&Undo Open mine.ztsettings");

    Form->ResetToStartValues();
    // After the reset the options and banks are compared but not the sentences. The undo steps
    // below are held to the full snapshot, sentences included.
    EXPECT_EQ(Shown().Radios, start.Radios);
    EXPECT_EQ(Shown().Checks, start.Checks);
    EXPECT_EQ(Shown().Banks, start.Banks);
    EXPECT_EQ(UndoCaption(), "&Undo Reset to Start Values");

    // The first undo takes back the reset and shows the file's state again; the second takes back
    // the file. The order shows that the reset was added on top and did not clear the history.
    Form->History().UndoEntry()->Click();
    EXPECT_EQ(Shown(), opened);
    Form->History().UndoEntry()->Click();
    EXPECT_EQ(Shown(), start);
    EXPECT_FALSE(Form->History().UndoEntry()->Enabled()) << "the whole file was one step";
}

TEST_F(HistoryTest, ARefusedFileAndAChoiceOfTheCurrentValueAddNoStep)
{
    QTemporaryDir folder;
    const std::string bad = folder.filePath("bad.ztsettings").toStdString();
    WriteFileAtomically(bad, "[options]\nstack-type = 7\n");
    // Refusing the file may put up a message box, which would wait for a user; the hook answers it
    // at once and is removed again afterwards.
    TestSeam::AnswerMessageBoxes([](const std::string&, const std::string&, unsigned) { return IDOK; });
    EXPECT_FALSE(Form->OpenSettingsFileReporting(bad));
    TestSeam::AnswerMessageBoxes(nullptr);
    // Item 0 is already selected, so the click changes nothing and must not leave an undo step
    // that would seem to do nothing.
    UserSelects(Form->USBRadios, 0);
    EXPECT_FALSE(Form->History().UndoEntry()->Enabled());
}


// The keys of Undo and Redo work in a pinned popup as in the main window.
TEST_F(HistoryTest, TheShortcutsWorkFromAPopup)
{
    TMenuItem* root = Form->MainMenu->Items();
    // Finds the menu by its caption and clicks its second entry; the assertion below makes sure
    // that this opened the slots' popup.
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Caption() == "&Settings")
            root->Items(i)->Items(1)->Click();
    ASSERT_TRUE(Form->ModeHighlight->Popup() && Form->ModeHighlight->Popup()->Showing());
    QWidget* popup = TestSeam::Widget(Form->ModeHighlight->Popup())->window();
    QApplication::setActiveWindow(popup);
    UserSelects(Form->ModeRadios2, 1);
    ASSERT_EQ(Form->ModeRadios2->ItemIndex(), 1);
    const auto key = [popup](int code, Qt::KeyboardModifiers modifiers, const char* text) {
        // Keys go to the widget that holds the focus in the popup, as they would from a keyboard,
        // and to the popup itself if none does.
        QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(target, &press);
        Application->ProcessMessages();
    };
    // The text is the control character that belongs to the key: Z is letter 26, 0x1a, and Y is
    // letter 25, 0x19.
    key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    EXPECT_EQ(Form->ModeRadios2->ItemIndex(), 0) << "Ctrl+Z";
    key(Qt::Key_Y, Qt::ControlModifier, "\x19");
    EXPECT_EQ(Form->ModeRadios2->ItemIndex(), 1) << "Ctrl+Y";
    // A second undo, without which the following redo would have nothing to do: slot 2 goes 1, 0,
    // 1, 0 and back to 1 over the whole sequence.
    key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a");
    EXPECT_EQ(Form->ModeRadios2->ItemIndex(), 1) << "Ctrl+Shift+Z";
}
}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
