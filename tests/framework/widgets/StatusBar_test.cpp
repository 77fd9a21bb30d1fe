/*
 * Checks a status bar on a form: its place, its panels, the simple text that replaces them, and
 * what screen readers are told. The tests change the bar through its own methods and then look at
 * the labels inside the Qt widget, finding each by its text. The last test covers wrapped text,
 * where the bar reports the height it needs and raises an event when its text changes.
 */
#include "framework/core/Exceptions.h"
#include "framework/kernel/Form.h"
#include "framework/widgets/StatusBar.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QStatusBar>

#include <memory>

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    StatusBarTest()
    {
        // The client size is set before the bar gets its parent, so the bar is placed in a form of
        // known size.
        Form->SetClientWidth(400);
        Form->SetClientHeight(300);
        Bar->SetParent(Form.get());
    }

    // The label showing a text, if one is shown within the bar.
    QLabel* ShownLabel(const QString& text) const
    {
        // Visibility is asked relative to the bar, so a label counts as shown even though most
        // tests never show the form. Hidden labels that still hold the text are passed over.
        for (QLabel* label : TestSeam::Widget(Bar)->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(TestSeam::Widget(Bar)))
                return label;
        return nullptr;
    }

    // The form must be declared before the bar, whose initializer uses it as the owner.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TStatusBar* Bar = new TStatusBar(Form.get());
};

TEST_F(StatusBarTest, SitsAlongTheBottomOfTheForm)
{
    EXPECT_EQ(Bar->Align(), alBottom);
    // With a client area of 400 by 300 this is x 0, y 281, width 400 and height 19.
    EXPECT_EQ(Bar->BoundsRect(), Bounds(0, Form->ClientHeight() - 19, Form->ClientWidth(), 19));
    EXPECT_TRUE(static_cast<QStatusBar*>(TestSeam::Widget(Bar))->isSizeGripEnabled());
    Bar->SetSizeGrip(false);
    EXPECT_FALSE(static_cast<QStatusBar*>(TestSeam::Widget(Bar))->isSizeGripEnabled());
}

TEST_F(StatusBarTest, PanelsShowTheirTextWidthAndBevel)
{
    TStatusPanel* first = Bar->Panels().Add();
    first->SetText("Ready");
    first->SetWidth(120);
    TStatusPanel* second = Bar->Panels().Add();
    second->SetText("COM1");
    second->SetBevel(pbRaised);
    ASSERT_EQ(Bar->Panels().Count(), 2);
    EXPECT_EQ(Bar->Panels()[1], second);
    QLabel* ready = ShownLabel("Ready");
    QLabel* port = ShownLabel("COM1");
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(port, nullptr);
    // Equal minimum and maximum widths pin the label, so Qt's layout can neither stretch nor
    // squeeze the panel.
    EXPECT_EQ(ready->minimumWidth(), 120);
    EXPECT_EQ(ready->maximumWidth(), 120);
    EXPECT_EQ(ready->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(port->frameShadow(), QFrame::Raised);
    first->SetText("Busy");
    EXPECT_NE(ShownLabel("Busy"), nullptr);
    // The old text must be gone too, which shows that the panel's label was changed and no second
    // one was added.
    EXPECT_EQ(ShownLabel("Ready"), nullptr);
    EXPECT_EQ(Bar->AccessibleName(), "Busy COM1");
    // After the first panel is deleted, the second one moves to index 0 and its label must stay.
    Bar->Panels().Delete(0);
    EXPECT_EQ(ShownLabel("Busy"), nullptr);
    EXPECT_NE(ShownLabel("COM1"), nullptr);
}

TEST_F(StatusBarTest, SimplePanelReplacesThePanels)
{
    Bar->Panels().Add()->SetText("Panel");
    Bar->SetSimpleText("Loading settings");
    Bar->SetSimplePanel(true);
    EXPECT_NE(ShownLabel("Loading settings"), nullptr);
    EXPECT_EQ(ShownLabel("Panel"), nullptr);
    EXPECT_EQ(Bar->AccessibleName(), "Loading settings");
    // Switching back must bring the panel's text into view again, so the panels have to survive
    // the simple mode.
    Bar->SetSimplePanel(false);
    EXPECT_NE(ShownLabel("Panel"), nullptr);
    EXPECT_EQ(ShownLabel("Loading settings"), nullptr);
}

// Screen readers read the bar itself: Qt's interface for it carries the shown text as its name.
TEST_F(StatusBarTest, TheBarsAccessibleNameIsTheShownText)
{
    // The interface is queried anew on each call, so the name reflects the bar's present state. A
    // missing interface gives "(none)", which cannot be mistaken for an empty name.
    auto name = [this] {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(TestSeam::Widget(Bar));
        return face ? face->text(QAccessible::Name).toStdString() : std::string("(none)");
    };
    Bar->Panels().Add()->SetText("Slot 1 set to mPCIe.");
    EXPECT_EQ(name(), "Slot 1 set to mPCIe.");
    Bar->Panels()[0]->SetText("");
    EXPECT_EQ(name(), "");
    Bar->SetSimpleText("simple");
    Bar->SetSimplePanel(true);
    EXPECT_EQ(name(), "simple");
}

// Screen readers read a status bar by its name and then its children: the labels that show the
// text are left out, so that the text is read once.
TEST_F(StatusBarTest, ScreenReadersFindTheTextOnlyInTheBarsName)
{
    Bar->Panels().Add()->SetText("Slot 1 set to mPCIe.");
    Bar->Panels().Add()->SetText("Ready");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(TestSeam::Widget(Bar));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StatusBar);
    EXPECT_EQ(face->text(QAccessible::Name), "Slot 1 set to mPCIe. Ready");
    // The two panels do have labels, but the bar's accessible interface must not list them as
    // children.
    EXPECT_EQ(face->childCount(), 0);
}

TEST_F(StatusBarTest, BadPanelIndexThrows)
{
    Bar->Panels().Add();
    // With one panel the only valid index is 0, so 1 and -1 lie just outside on either side, and
    // the failed delete must leave the count at 1.
    EXPECT_THROW(Bar->Panels().Items(1), Exception);
    EXPECT_THROW(Bar->Panels().Delete(-1), Exception);
    EXPECT_EQ(Bar->Panels().Count(), 1);
}

// A text too long for a narrow bar: wrapped, it asks for as many more rows as its lines need and
// says when it changes; not wrapped, the bar keeps its one line.
TEST_F(StatusBarTest, WrappedTextAsksForTheRowsItNeeds)
{
    Form->Show();
    // A bar aligned to the bottom takes the form's width, so the alignment is removed before the
    // narrow width is set.
    Bar->SetAlign(alNone);
    Bar->SetWidth(150);
    Bar->Panels().Add()->SetBevel(pbNone);
    int changes = 0;
    // The handler counts into a local variable, so it must not be called after this test's body
    // ends.
    Bar->OnTextChange = [&changes](TObject*) { ++changes; };
    const std::string sentence = "Slots 1 and 2 set to mPCIe: a Type 1 stack has no mSATA slots.";
    Bar->Panels()[0]->SetText(sentence);
    EXPECT_EQ(changes, 0) << "without wrapping nobody needs to know";
    EXPECT_EQ(Bar->FittingHeight(19), 19);
    Bar->SetWrapText(true);
    const int wrapped = Bar->FittingHeight(19);
    const int lineHeight = ShownLabel(QString::fromStdString(sentence))->fontMetrics().lineSpacing();
    // One row is already within the 19 pixels, so three lines need at least two more. With a line
    // spacing of 14 that would be 19 + 28 = 47.
    EXPECT_GE(wrapped, 19 + 2 * lineHeight) << "three lines or more in 150 pixels";
    Bar->Panels()[0]->SetText("Short.");
    EXPECT_GE(changes, 2);
    // A short text must bring the height back to the 19 passed in, as must the empty text below,
    // so the bar can shrink as well as grow.
    EXPECT_EQ(Bar->FittingHeight(19), 19);
    Bar->Panels()[0]->SetText("");
    EXPECT_EQ(Bar->FittingHeight(19), 19);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
