#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Panel.h"
#include "framework/widgets/Label.h"
#include "framework/kernel/WinControl.h"
#include "framework/kernel/TestSeam.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <memory>
#include <gtest/gtest.h>

namespace {

// A painted control the way a switch bank or a circle is: no widget, a role and a description.
class TKnob : public TGraphicControl {
    LAYER_CLASS(TKnob, TGraphicControl)
public:
    using TGraphicControl::TGraphicControl;
    int Presses = 0;
    std::string Description = "knob at 3";
    TAccessibleRole AccessibleRole() const override { return arPushButton; }
    std::string AccessibleName() const override { return "Knob"; }
    std::string AccessibleDescription() const override { return Description; }
    unsigned AccessibleState() const override { return TGraphicControl::AccessibleState() | asCheckable; }
    void AccessiblePress() override { ++Presses; }
};

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(10, 10, 200, 100);
        Knob = new TKnob(Form);
        Knob->SetParent(Panel);
        Knob->SetBounds(20, 30, 40, 16);
        Form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override { delete Form; }

    QAccessibleInterface* PanelInterface() const { return QAccessible::queryAccessibleInterface(TestSeam::Widget(Panel)); }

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
    EXPECT_EQ(knob->rect(), QRect(origin.X, origin.Y, 40, 16));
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
    Knob->Description = "knob at 4";
    QAccessibleInterface* knob = KnobInterface();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->text(QAccessible::Description), "knob at 4");
}

TEST_F(AccessibilityTest, ADestroyedGraphicControlLeavesTheTree)
{
    const int before = PanelInterface()->childCount();
    ASSERT_NE(KnobInterface(), nullptr);
    delete Knob;
    EXPECT_EQ(PanelInterface()->childCount(), before - 1);
    EXPECT_EQ(KnobInterface(), nullptr);
}

TEST_F(AccessibilityTest, ALabelIsStaticTextNamedWithItsCaptionAsShown)
{
    auto* label = new TLabel(Form);
    label->SetParent(Panel);
    label->SetCaption("USB && CPU TYPE\r\nSELECTION");
    QAccessibleInterface* panel = PanelInterface();
    QAccessibleInterface* found = nullptr;
    for (int i = 0; i < panel->childCount(); ++i)
        if (panel->child(i) && panel->child(i)->role() == QAccessible::StaticText)
            found = panel->child(i);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(QAccessible::Name), "USB & CPU TYPE SELECTION");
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
        c.Button->setCheckable(c.Button->isCheckable() || c.Checked);
        c.Button->setChecked(c.Checked);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.Button.get());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(FocusSpeech(face).toStdString(), c.Heard);
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
