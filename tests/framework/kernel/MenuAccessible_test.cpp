/*
 * Checks the tree that screen readers see of a menu bar: the bar, its entries, the popup menu
 * under each one and that menu's entries. The fixture builds the menus from TMenuItem objects, and
 * the tests walk the resulting QAccessibleInterface tree from the bar down. A checkable entry has
 * two views, a menu item while its menu is closed and a check box while it is open, so tests fetch
 * an entry again after opening or closing its menu. Changes made through the TMenuItem objects
 * must show up in the same tree.
 */
#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A form whose menu bar holds "&File" (Open, a line, Exit) and "&Settings" with three entries that
// can carry a check mark, the middle one checked.
class MenuAccessibleTest : public ::testing::Test {
protected:
    MenuAccessibleTest()
    {
        File = AddMenu("&File", {"&Open...", "-", "E&xit"});
        File->Items(0)->SetShortCut("Ctrl+O");
        Settings = AddMenu("&Settings", {"&USB && CPU Type", "&mPCIe / mSATA", "&Wireless Disable"});
        for (int i = 0; i < Settings->Count(); ++i)
            Settings->Items(i)->SetCheckable(true);
        Settings->Items(1)->SetChecked(true);
        Form->SetMenu(Menu);
        Form->Show();
        Application->ProcessMessages();
    }

    // Builds one menu, adds its entries in the order given and hangs it on the main menu. A
    // caption of - makes a separator line, which still takes an index: Exit in File is entry 2.
    TMenuItem* AddMenu(const char* caption, const std::vector<const char*>& entries)
    {
        auto* menu = new TMenuItem(Form.get());
        menu->SetCaption(caption);
        for (const char* entry : entries) {
            auto* item = new TMenuItem(Form.get());
            item->SetCaption(entry);
            menu->Add(item);
        }
        Menu->Items()->Add(menu);
        return menu;
    }

    // The native menu bar is looked up on each call, so nothing here holds on to a Qt object that
    // a rebuilt menu might replace.
    QMenuBar* Bar() const { return TestSeam::Widget(Form.get())->findChild<QMenuBar*>(); }
    QMenu* MenuOf(int index) const { return Bar()->actions()[index]->menu(); }
    QAccessibleInterface* BarInterface() const { return QAccessible::queryAccessibleInterface(Bar()); }
    // The popup menu under the bar's entry at the index, reached through the tree.
    QAccessibleInterface* MenuInterface(int index) const
    {
        // A bar entry has its popup menu as its one child, hence child(0). An index past the last
        // entry gives null here too.
        QAccessibleInterface* entry = BarInterface()->child(index);
        return entry ? entry->child(0) : nullptr;
    }

    // Declared before the menu because the initialisers of members run in order and the menu's
    // uses the form.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TMainMenu* Menu = new TMainMenu(Form.get());
    TMenuItem* File = nullptr;
    TMenuItem* Settings = nullptr;
};

// The entries of a menu, closed and open: an entry that can carry a check mark is a check box while
// its menu is open, so that screen readers say whether it is checked.
TEST_F(MenuAccessibleTest, EntriesAreMenuItemsSeparatorsOrInAnOpenMenuCheckBoxesNamedAsShownWithTheirState)
{
    struct Case {
        int Menu, Entry;
        QAccessible::Role Closed, Open;
        const char* Name;
        bool Checkable, Checked;
    };
    // Names are expected as drawn: a single ampersand marks the menu letter and goes, a doubled
    // one stands for itself, so &USB && CPU Type reads USB & CPU Type.
    const Case cases[] = {
        {0, 0, QAccessible::MenuItem, QAccessible::MenuItem, "Open...", false, false},
        {0, 1, QAccessible::Separator, QAccessible::Separator, "", false, false},
        {0, 2, QAccessible::MenuItem, QAccessible::MenuItem, "Exit", false, false},
        {1, 0, QAccessible::MenuItem, QAccessible::CheckBox, "USB & CPU Type", true, false},
        {1, 1, QAccessible::MenuItem, QAccessible::CheckBox, "mPCIe / mSATA", true, true},
        {1, 2, QAccessible::MenuItem, QAccessible::CheckBox, "Wireless Disable", true, false},
    };
    for (const Case& c : cases) {
        for (bool open : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (open ? " in the open menu" : " in the closed menu"));
            if (open)
                MenuOf(c.Menu)->popup(QPoint(40, 40));
            // Read after the popup, because which view an entry gives depends on whether the menu
            // is open at that moment.
            QAccessibleInterface* menu = MenuInterface(c.Menu);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
            EXPECT_EQ(menu->childCount(), 3);
            QAccessibleInterface* entry = menu->child(c.Entry);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->role(), open ? c.Open : c.Closed);
            EXPECT_EQ(entry->text(QAccessible::Name).toStdString(), c.Name);
            EXPECT_EQ(entry->state().checkable, c.Checkable);
            EXPECT_EQ(entry->state().checked, c.Checked);
            // Entries of a closed menu stay in the tree and are reported as invisible.
            EXPECT_EQ(entry->state().invisible, !open);
            EXPECT_EQ(entry->state().disabled, c.Closed == QAccessible::Separator);
            MenuOf(c.Menu)->hide();
        }
    }
}

// Screen readers keep the role of an object once read: each view of an entry keeps its own.
TEST_F(MenuAccessibleTest, EachViewOfAnEntryKeepsItsRoleWhetherItsMenuIsOpenOrNot)
{
    QAccessibleInterface* closedView = MenuInterface(1)->child(0);
    MenuOf(1)->popup(QPoint(40, 40));
    QAccessibleInterface* openView = MenuInterface(1)->child(0);
    ASSERT_NE(openView, closedView);
    EXPECT_EQ(closedView->role(), QAccessible::MenuItem);
    EXPECT_EQ(MenuInterface(1)->child(0), openView) << "an open menu keeps showing the same check box";
    // Closing brings the first object back, while the check box stays valid and keeps its role.
    MenuOf(1)->hide();
    EXPECT_EQ(openView->role(), QAccessible::CheckBox);
    EXPECT_EQ(MenuInterface(1)->child(0), closedView);
    EXPECT_EQ(closedView->object(), Bar()->actions()[1]->menu()->actions()[0]);
    EXPECT_EQ(openView->object(), nullptr) << "Qt finds the action's own interface by the action";
}

TEST_F(MenuAccessibleTest, EveryNodeFindsItsParentAndItsIndexThereFromTheBarDownOpenOrClosed)
{
    QAccessibleInterface* bar = BarInterface();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::MenuBar);
    // The bar hangs under the interface of the widget that holds it, which joins the menus to the
    // window's tree.
    EXPECT_EQ(bar->parent(), QAccessible::queryAccessibleInterface(Bar()->parentWidget()));
    ASSERT_EQ(bar->childCount(), 2);
    for (bool open : {false, true}) {
        for (int i = 0; i < bar->childCount(); ++i) {
            SCOPED_TRACE(std::to_string(i) + (open ? " open" : " closed"));
            if (open)
                MenuOf(i)->popup(QPoint(40, 40));
            QAccessibleInterface* opener = bar->child(i);
            ASSERT_NE(opener, nullptr);
            EXPECT_EQ(opener->role(), QAccessible::MenuItem);
            EXPECT_EQ(opener->parent(), bar);
            EXPECT_EQ(bar->indexOfChild(opener), i);
            ASSERT_EQ(opener->childCount(), 1);
            QAccessibleInterface* menu = opener->child(0);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->parent(), opener) << "a menu hangs under the entry that opens it";
            EXPECT_EQ(opener->indexOfChild(menu), 0);
            for (int j = 0; j < menu->childCount(); ++j) {
                QAccessibleInterface* entry = menu->child(j);
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->parent(), menu);
                EXPECT_EQ(menu->indexOfChild(entry), j) << "role " << entry->role();
                EXPECT_EQ(entry->childCount(), 0);
            }
            MenuOf(i)->hide();
        }
    }
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), "File");
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), "Settings");
    // Two entries have indexes 0 and 1, so 2 is the first index out of range and gives null; an
    // unknown child gives -1.
    EXPECT_EQ(bar->child(2), nullptr);
    EXPECT_EQ(bar->indexOfChild(nullptr), -1);
}

TEST_F(MenuAccessibleTest, AnEntryWhoseCheckabilityChangesIsShownAsCheckBoxOrMenuItem)
{
    TMenuItem* exit = File->Items(2);
    MenuOf(0)->popup(QPoint(40, 40));
    // The menu stays open until the last check. Each check asks for child(2) afresh, because
    // switching checkability swaps the view that stands at that index.
    QAccessibleInterface* menu = MenuInterface(0);
    EXPECT_EQ(menu->child(2)->role(), QAccessible::MenuItem);
    exit->SetCheckable(true);
    EXPECT_EQ(menu->child(2)->role(), QAccessible::CheckBox);
    EXPECT_TRUE(menu->child(2)->state().checkable);
    EXPECT_FALSE(menu->child(2)->state().checked);
    exit->SetChecked(true);
    EXPECT_TRUE(menu->child(2)->state().checked);
    EXPECT_EQ(menu->indexOfChild(menu->child(2)), 2);
    // A checked entry is shown as checkable even without SetCheckable, so the mark has to go as
    // well for a plain menu item.
    exit->SetChecked(false);
    exit->SetCheckable(false);
    EXPECT_EQ(menu->child(2)->role(), QAccessible::MenuItem);
    EXPECT_FALSE(menu->child(2)->state().checkable);
    EXPECT_EQ(menu->indexOfChild(menu->child(2)), 2);
    MenuOf(0)->hide();
}

TEST_F(MenuAccessibleTest, TheMarkedEntryOfAnOpenMenuIsFocusedAndTheMenusFocusReportNamesItsCheckBox)
{
    // S is the letter marked in &Settings, so the menu at index 1 opens.
    ASSERT_TRUE(Menu->PopupByLetter(Qt::Key_S, {40, 40}));
    QMenu* menu = MenuOf(1);
    ASSERT_TRUE(menu->isVisible());
    QAccessibleInterface* first = MenuInterface(1)->child(0);
    EXPECT_EQ(first->role(), QAccessible::CheckBox);
    EXPECT_TRUE(first->state().focused) << "the menu opens at its first entry";
    EXPECT_FALSE(MenuInterface(1)->child(1)->state().focused);
    // actionGeometry is relative to the menu, while accessible rectangles and childAt use screen
    // coordinates.
    const QRect shown = menu->actionGeometry(menu->actions()[0]).translated(menu->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(first->rect(), shown);
    EXPECT_EQ(MenuInterface(1)->childAt(shown.center().x(), shown.center().y()), first);
    // Qt reports the keyboard in a menu as the menu with the entry's index.
    QAccessibleEvent focus(menu, QAccessible::Focus);
    // The event looks the child up in the menu's interface: index 2 is the third entry.
    focus.setChild(2);
    ASSERT_NE(focus.accessibleInterface(), nullptr);
    EXPECT_EQ(focus.accessibleInterface()->text(QAccessible::Name), "Wireless Disable");
    EXPECT_EQ(focus.accessibleInterface()->role(), QAccessible::CheckBox);
    EXPECT_FALSE(focus.accessibleInterface()->state().checked);
    menu->hide();
}

TEST_F(MenuAccessibleTest, PressingAnEntryRunsItAndTheModelKeepsTheCheckMark)
{
    int clicks = 0;
    Settings->Items(1)->OnClick = [&clicks](TObject*) { ++clicks; };
    // The count is not reset between passes: 1 after the press in the closed menu, 2 after the one
    // in the open menu.
    for (bool open : {false, true}) {
        if (open)
            MenuOf(1)->popup(QPoint(40, 40));
        QAccessibleInterface* entry = MenuInterface(1)->child(1);
        QAccessibleActionInterface* actions = entry->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // A checkable QAction flips its mark when triggered, so the entry, checked from the start,
        // would come out unchecked if the model did not put it back.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks, open ? 2 : 1);
        EXPECT_TRUE(entry->state().checked) << "only the program takes a check mark off";
    }
    EXPECT_EQ(BarInterface()->child(1)->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::showMenuAction()});
    EXPECT_TRUE(MenuInterface(0)->child(1)->actionInterface()->actionNames().isEmpty()) << "a separator does nothing";
}

TEST_F(MenuAccessibleTest, EntriesTellTheirShortcutOrMenuLetter)
{
    EXPECT_EQ(MenuInterface(0)->child(0)->text(QAccessible::Accelerator), QKeySequence("Ctrl+O").toString(QKeySequence::NativeText));
    // Exit has no shortcut, so its letter from E&xit is told as Alt+X.
    EXPECT_EQ(MenuInterface(0)->child(2)->text(QAccessible::Accelerator), QKeySequence("Alt+X").toString(QKeySequence::NativeText));
}

TEST_F(MenuAccessibleTest, ARebuiltMenuLeavesNoStaleEntriesInTheTree)
{
    // Ids are kept instead of pointers: an id can still be looked up after its interface is gone,
    // a pointer would dangle.
    const QAccessible::Id oldId = QAccessible::uniqueId(MenuInterface(1)->child(0));
    // The check-box view is given only while the menu is open, so the menu is opened to get its
    // id.
    MenuOf(1)->popup(QPoint(40, 40));
    const QAccessible::Id oldCheckBoxId = QAccessible::uniqueId(MenuInterface(1)->child(0));
    MenuOf(1)->hide();
    auto* extra = new TMenuItem(Form.get());
    extra->SetCaption("&Extra");
    extra->SetCheckable(true);
    Settings->Insert(0, extra);
    // Objects given to deleteLater go when their event is handled; no event loop runs here, so
    // those events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QAccessible::accessibleInterface(oldId), nullptr) << "the replaced entry left the tree with its action";
    EXPECT_EQ(QAccessible::accessibleInterface(oldCheckBoxId), nullptr) << "and so did its check-box view";
    QAccessibleInterface* menu = MenuInterface(1);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->childCount(), 4);
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), "Extra");
    // The insertion at 0 moves each old entry down by one: this one from 1 to 2, with its check
    // mark kept.
    EXPECT_EQ(menu->child(2)->text(QAccessible::Name), "mPCIe / mSATA");
    EXPECT_TRUE(menu->child(2)->state().checked);
    EXPECT_EQ(menu->indexOfChild(menu->child(3)), 3);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
