/*
 * Checks what Qt's accessibility tree reports for forms, panels and painted controls that have no
 * widget of their own. Two fixtures each build a small form, show it and pump events, so the tests
 * start with a window that is laid out. Windowed controls are reached by querying the widget that
 * TestSeam hands out; painted ones have no widget to query and are found by walking child() and
 * comparing a name or description. Deleting the form ends each fixture. The last test leaves the
 * fixtures aside and feeds plain Qt buttons to FocusSpeech.
 */
#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/FocusReports.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Panel.h"
#include "framework/widgets/Label.h"
#include "framework/kernel/WinControl.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// A painted control the way a switch bank or a circle is: no widget, a role and a description.
class TKnob : public TGraphicControl {
    LAYER_CLASS(TKnob, TGraphicControl)
public:
    using TGraphicControl::TGraphicControl;
    // Counted rather than flagged, so a press delivered twice would also fail the test.
    int Presses = 0;
    std::string Description = "knob at 3";
    TAccessibleRole AccessibleRole() const override { return arPushButton; }
    std::string AccessibleName() const override { return "Knob"; }
    std::string AccessibleDescription() const override { return Description; }
    // Adds to the inherited bits instead of replacing them; the extra bit has to come out as Qt's
    // state().checkable.
    unsigned AccessibleState() const override { return TGraphicControl::AccessibleState() | asCheckable; }
    void AccessiblePress() override { ++Presses; }
};

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        // The constructor argument names the owner and SetParent the control it is drawn in: Form
        // owns both the panel and the knob, but the knob sits on the panel.
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(10, 10, 200, 100);
        Knob = new TKnob(Form);
        Knob->SetParent(Panel);
        Knob->SetBounds(20, 30, 40, 16);
        Form->Show();
        Application->ProcessMessages();
    }
    // Panel and Knob have Form as owner and are not deleted here. A test may delete Knob first,
    // which relies on the knob leaving its owner when it is destroyed.
    void TearDown() override { delete Form; }

    QAccessibleInterface* PanelInterface() const { return QAccessible::queryAccessibleInterface(TestSeam::Widget(Panel)); }

    // Looks the knob up afresh on each call and matches on its name. The result is null both when
    // the panel has no interface and when no child is called "Knob", so tests assert on it before
    // using it.
    QAccessibleInterface* KnobInterface() const
    {
        QAccessibleInterface* panel = PanelInterface();
        for (int i = 0; panel && i < panel->childCount(); ++i)
            if (QAccessibleInterface* child = panel->child(i); child && child->text(QAccessible::Name) == "Knob")
                return child;
        return nullptr;
    }

    TForm* Form = nullptr;
    TPanel* Panel = nullptr;
    TKnob* Knob = nullptr;
};

TEST_F(AccessibilityTest, AGraphicControlIsAChildOfItsPaintedParentWithRoleNameAndScreenRectangle)
{
    QAccessibleInterface* knob = KnobInterface();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->role(), QAccessible::Button);
    EXPECT_EQ(knob->text(QAccessible::Description), "knob at 3");
    EXPECT_TRUE(knob->state().checkable);
    const TPoint origin = Knob->ClientToScreen({0, 0});
    // Position comes from the control's own mapping to the screen, while 40 by 16 is the size
    // given in SetUp.
    EXPECT_EQ(knob->rect(), QRect(origin.X, origin.Y, 40, 16));
    // Compares pointers, so asking for the panel twice has to give the same interface object.
    EXPECT_EQ(knob->parent(), PanelInterface());
    EXPECT_EQ(PanelInterface()->indexOfChild(knob), PanelInterface()->childCount() - 1);
}

TEST_F(AccessibilityTest, PressingThroughTheAccessibilityLayerActsOnTheControl)
{
    QAccessibleInterface* knob = KnobInterface();
    ASSERT_NE(knob, nullptr);
    QAccessibleActionInterface* actions = knob->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Knob->Presses, 1);
}

TEST_F(AccessibilityTest, AChangedDescriptionIsReadAfresh)
{
    // A plain field assignment notifies nobody, so the new text has to be fetched through
    // AccessibleDescription().
    Knob->Description = "knob at 4";
    QAccessibleInterface* knob = KnobInterface();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->text(QAccessible::Description), "knob at 4");
}

TEST_F(AccessibilityTest, ADestroyedGraphicControlLeavesTheTree)
{
    const int before = PanelInterface()->childCount();
    // Makes sure the knob was in the tree, and its interface already handed out, before the
    // control is destroyed.
    ASSERT_NE(KnobInterface(), nullptr);
    delete Knob;
    EXPECT_EQ(PanelInterface()->childCount(), before - 1);
    EXPECT_EQ(KnobInterface(), nullptr);
}

TEST_F(AccessibilityTest, ALabelIsStaticTextNamedWithItsCaptionAsShown)
{
    auto* label = new TLabel(Form);
    label->SetParent(Panel);
    // Two things change on the way to the spoken name: the doubled ampersand becomes a single one,
    // and the line break of two characters becomes one space.
    label->SetCaption("USB && CPU TYPE\r\nSELECTION");
    QAccessibleInterface* panel = PanelInterface();
    QAccessibleInterface* found = nullptr;
    // The role tells the label from the knob, which reports itself as a button.
    for (int i = 0; i < panel->childCount(); ++i)
        if (panel->child(i) && panel->child(i)->role() == QAccessible::StaticText)
            found = panel->child(i);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(QAccessible::Name), "USB & CPU TYPE SELECTION");
}

// A picture that the keyboard reaches knobs on, as the board photograph carries its rings.
class TPicturePanel : public TPanel {
    LAYER_CLASS(TPicturePanel, TPanel)
public:
    using TPanel::TPanel;
    // The plain panel of the other fixture keeps its knob as a child. A picture is expected to
    // have no children, with the knobs drawn on it listed after it under the form.
    TAccessibleRole AccessibleRole() const override { return arImage; }
    std::string AccessibleName() const override { return "Picture"; }
};

// Lets the keyboard stop on the knob, which the focus test needs when focus enters the picture.
class TReachableKnob : public TKnob {
public:
    using TKnob::TKnob;
    bool KeyboardReachable() const override { return true; }
};

// The form holds a picture with two knobs drawn on it, a panel beside it and a knob of its own.
class ImageTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Picture = new TPicturePanel(Form);
        Picture->SetParent(Form);
        Picture->SetBounds(10, 10, 200, 100);
        Left = AddKnob(Picture, 10, 10);
        Right = AddKnob(Picture, 100, 10);
        Beside = new TPanel(Form);
        Beside->SetParent(Form);
        // Overlaps the picture on purpose: in form coordinates both cover 150 to 210 across and 50
        // to 110 down, so hit testing must choose between them.
        Beside->SetBounds(150, 50, 100, 100);
        Own = AddKnob(Form, 300, 200);
        Form->Show();
        // Qt gives keyboard focus to widgets of the active window, so the focus test depends on
        // this.
        QApplication::setActiveWindow(TestSeam::Widget(Form));
        Application->ProcessMessages();
    }
    void TearDown() override { delete Form; }

    TKnob* AddKnob(TWinControl* parent, int left, int top)
    {
        auto* knob = new TReachableKnob(Form);
        // The description doubles as the key by which Face finds the knob, so each knob in a test
        // needs its own left and top, even under different parents.
        knob->Description = "knob at " + std::to_string(left) + "," + std::to_string(top);
        knob->SetParent(parent);
        knob->SetBounds(left, top, 30, 20);
        return knob;
    }

    static QAccessibleInterface* Face(const TWinControl* control)
    {
        return QAccessible::queryAccessibleInterface(TestSeam::ClientWidget(control));
    }

    static QAccessibleInterface* Face(TKnob* knob)
    {
        // Searches the form's children, not those of the knob's parent, because knobs drawn on a
        // picture are listed under the form.
        QAccessibleInterface* form = Face(static_cast<const TWinControl*>(knob->ParentForm()));
        for (int i = 0; i < form->childCount(); ++i)
            if (form->child(i)->text(QAccessible::Description) == QString::fromStdString(knob->Description))
                return form->child(i);
        return nullptr;
    }

    // The screen point at (x, y) of the control.
    static QPoint At(const TControl* control, int x, int y)
    {
        const TPoint p = control->ClientToScreen({x, y});
        return {p.X, p.Y};
    }

    TForm* Form = nullptr;
    TPicturePanel* Picture = nullptr;
    TPanel* Beside = nullptr;
    TKnob* Left = nullptr;
    TKnob* Right = nullptr;
    TKnob* Own = nullptr;
};

TEST_F(ImageTreeTest, WhatIsDrawnOnAPictureStandsBesideItAndThePictureIsALeaf)
{
    QAccessibleInterface* form = Face(static_cast<const TWinControl*>(Form));
    QAccessibleInterface* picture = Face(Picture);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text(QAccessible::Name), "Picture");
    EXPECT_EQ(picture->childCount(), 0);
    EXPECT_EQ(picture->child(0), nullptr);

    // Collected in index order and compared as pointers, so order, count and identity of the
    // interfaces are all checked at once.
    std::vector<QAccessibleInterface*> children;
    for (int i = 0; i < form->childCount(); ++i)
        children.push_back(form->child(i));
    const std::vector<QAccessibleInterface*> expected{picture, Face(Left), Face(Right), Face(Beside), Face(Own)};
    EXPECT_EQ(children, expected) << "the picture, the knobs drawn on it, the next window, the form's own knob";
    for (int i = 0; i < form->childCount(); ++i) {
        ASSERT_NE(form->child(i), nullptr);
        EXPECT_EQ(form->child(i)->parent(), form) << "child " << i;
        EXPECT_EQ(form->indexOfChild(form->child(i)), i) << "child " << i;
    }
    EXPECT_EQ(form->indexOfChild(nullptr), -1);
    // The picture's parent is the form itself, so this asks the form for its own index.
    EXPECT_EQ(form->indexOfChild(Face(Picture)->parent()), -1) << "the form is no child of its own";
}

TEST_F(ImageTreeTest, HitTestingFindsTheTopmostChild)
{
    struct Case {
        const char* Where;
        QPoint Point;
        // Called at the comparison, whereas the points are worked out when the table is built.
        std::function<QAccessibleInterface*()> Found;
    };
    const Case cases[] = {
        {"a knob on the picture", At(Left, 5, 5), [this] { return Face(Left); }},
        {"the picture where nothing is drawn", At(Picture, 60, 80), [this] { return Face(Picture); }},
        {"a window over the picture", At(Beside, 5, 5), [this] { return Face(Beside); }},
        {"the form's own knob", At(Own, 5, 5), [this] { return Face(Own); }},
        {"nothing", At(Form, 390, 5), [] { return static_cast<QAccessibleInterface*>(nullptr); }},
    };
    QAccessibleInterface* form = Face(static_cast<const TWinControl*>(Form));
    for (const Case& c : cases) {
        EXPECT_EQ(form->childAt(c.Point.x(), c.Point.y()), c.Found()) << c.Where;
    }
    // The point still lies where the knob was; with the knob hidden, the picture beneath it takes
    // the hit.
    Left->Hide();
    EXPECT_EQ(form->childAt(At(Left, 5, 5).x(), At(Left, 5, 5).y()), Face(Picture)) << "a hidden knob is not hit";
}

TEST_F(ImageTreeTest, TheKnobWithTheKeyboardIsTheFocusedChildNotThePicture)
{
    // Focus goes to the picture's widget, since knobs have none; Left, the first knob added, is
    // expected to receive the keyboard.
    TestSeam::ClientWidget(Picture)->setFocus(Qt::TabFocusReason);
    Application->ProcessMessages();
    ASSERT_TRUE(Left->HasKeyboardFocus());
    QAccessibleInterface* form = Face(static_cast<const TWinControl*>(Form));
    EXPECT_EQ(form->focusChild(), Face(Left));
    EXPECT_TRUE(Face(Left)->state().focused);
    // Qt's own focus is on this widget, yet it must not be reported as focused alongside the knob.
    EXPECT_FALSE(Face(Picture)->state().focused);
}

// What is announced for an option a forced change would leave unsaid: its name and state as a
// screen reader says them for the focused option.
TEST(FocusSpeech, NamesTheOptionWithItsState)
{
    struct Case {
        std::unique_ptr<QAbstractButton> Button;
        bool Checked;
        const char* Heard;
    };
    Case cases[] = {
        {std::make_unique<QRadioButton>("Type 1"), true, "Type 1 selected radio button"},
        {std::make_unique<QRadioButton>("mSATA"), false, "mSATA not selected radio button"},
        {std::make_unique<QCheckBox>("Slot 1"), true, "Slot 1 check box checked"},
        {std::make_unique<QCheckBox>("Slot 2"), false, "Slot 2 check box not checked"},
        {std::make_unique<QPushButton>("Next"), false, "Next"},
    };
    for (Case& c : cases) {
        // Radio buttons and check boxes are checkable already. The push button is not and stays
        // so, which is why "Next" is heard without a state.
        c.Button->setCheckable(c.Button->isCheckable() || c.Checked);
        c.Button->setChecked(c.Checked);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.Button.get());
        ASSERT_NE(face, nullptr);
        // The word order differs by kind: a radio button's state comes before its role, a check
        // box's after it.
        EXPECT_EQ(FocusSpeech(face).toStdString(), c.Heard);
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
