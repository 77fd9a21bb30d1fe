/*
 * Checks that a TMainMenu put on a form is mirrored in the form's QMenuBar. The tests change
 * entries through TMenuItem and read the result from the QAction objects of the File menu, which
 * FileActions finds; entry and action have the same index, separators included. The last test
 * sends key presses to windows to see when a shortcut runs its entry's OnClick.
 */
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A form whose menu bar shows "&File" with the entries given as captions and shortcuts.
class MenusTest : public ::testing::Test {
protected:
    MenusTest()
    {
        File->SetCaption("&File");
        Menu->Items()->Add(File);
        // An empty shortcut means none. The dash entry takes index 1, so Open is 0 and Exit is 2.
        for (const auto& [caption, shortCut] : std::vector<std::pair<const char*, const char*>>{
                 {"&Open...", "Ctrl+O"}, {"-", ""}, {"E&xit", ""}}) {
            auto* item = new TMenuItem(Form.get());
            item->SetCaption(caption);
            item->SetShortCut(shortCut);
            File->Add(item);
        }
        Form->SetMenu(Menu);
    }

    // The Qt actions of the "&File" menu as the menu bar shows them.
    QList<QAction*> FileActions() const
    {
        auto* bar = TestSeam::Widget(Form.get())->findChild<QMenuBar*>();
        // A bar, an entry or a menu that is missing gives an empty list, so that callers can check
        // the size first.
        if (!bar || bar->actions().isEmpty() || !bar->actions().first()->menu())
            return {};
        return bar->actions().first()->menu()->actions();
    }

    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TMainMenu* Menu = new TMainMenu(Form.get());
    TMenuItem* File = new TMenuItem(Form.get());
};

TEST_F(MenusTest, ADashEntryIsASeparatorLineAndShortCutsReachTheMenu)
{
    const QList<QAction*> actions = FileActions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_FALSE(actions[0]->isSeparator());
    EXPECT_EQ(actions[0]->text(), "&Open...");
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_TRUE(File->Items(1)->IsLine());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[1]->text().isEmpty());
    EXPECT_TRUE(actions[2]->shortcut().isEmpty());
}

TEST_F(MenusTest, AChangedShortCutIsMirroredAndAClearedOneRemoved)
{
    File->Items(2)->SetShortCut("Ctrl+Q");
    EXPECT_EQ(FileActions()[2]->shortcut(), QKeySequence("Ctrl+Q"));
    File->Items(0)->SetShortCut("");
    EXPECT_TRUE(FileActions()[0]->shortcut().isEmpty());
}

TEST_F(MenusTest, ACheckableEntryTellsScreenReadersItsStateCheckedOrNot)
{
    TMenuItem* open = File->Items(0);
    TMenuItem* exit = File->Items(2);
    open->SetCheckable(true);
    // Read once and used to the end: the later state changes must reach these same QAction objects
    // and not replace them.
    QList<QAction*> actions = FileActions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isCheckable()) << "an unchecked checkable entry still has a state to tell";
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_FALSE(actions[2]->isCheckable()) << "a plain entry has none";
    open->SetChecked(true);
    // Exit never gets SetCheckable; its check mark alone makes the action checkable, as QAction
    // holds a checked state only when it is checkable.
    exit->SetChecked(true);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_TRUE(actions[2]->isCheckable()) << "a checked entry shows its mark";
    open->SetChecked(false);
    EXPECT_TRUE(actions[0]->isCheckable());
    EXPECT_FALSE(actions[0]->isChecked());
}

// A shortcut works from any window of the program, as in the menu's own one, and not while a
// modal dialog waits.
TEST_F(MenusTest, ShortCutsWorkFromTheProgramsOtherWindowsButNotPastAModalDialog)
{
    int opened = 0;
    File->Items(0)->OnClick = [&opened](TObject*) { ++opened; };
    Form->Show();
    TForm popup(nullptr);
    popup.Show();
    QWidget* popupWidget = TestSeam::Widget(&popup);
    const auto pressCtrlO = [](QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, "o");
        QApplication::sendEvent(target, &press);
    };
    struct Case {
        const char* Where;
        QWidget* Window;
        // Presses counted so far, not per window: 1 after the first row, 2 after the second.
        int Opened;
    };
    for (const Case& c : {Case{"menu's window", TestSeam::Widget(Form.get())->window(), 1},
                          Case{"other window", popupWidget->window(), 2}}) {
        // Qt matches a shortcut against the active window, so the target is made active before its
        // key press.
        QApplication::setActiveWindow(c.Window);
        pressCtrlO(c.Window);
        EXPECT_EQ(opened, c.Opened) << c.Where;
    }
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // The same window that worked in the second row is used again, so the modal dialog is the one
    // thing that differs.
    QApplication::setActiveWindow(popupWidget->window());
    pressCtrlO(popupWidget->window());
    EXPECT_EQ(opened, 2) << "a modal dialog keeps the shortcut from running";
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
