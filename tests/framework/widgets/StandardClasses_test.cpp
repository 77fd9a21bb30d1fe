/*
 * Builds forms from text definitions and checks that the registered control classes come out with
 * the right properties, parents and event handlers. The fixture registers the framework's classes
 * and a test form in a registry; a reader then takes that registry, an existing form and the text,
 * and fills the form. The tests find the controls by name, and the form's click log shows which
 * handlers ran. Faulty values must end in a read error that carries the line and a fitting
 * message.
 */
#include "framework/widgets/CheckBox.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/core/Exceptions.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Memo.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/RichEdit.h"
#include "framework/widgets/StatusBar.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>
#include <string>
#include <vector>

namespace {

// A form that publishes two click handlers, each logging the sender's name.
class TTestForm : public TForm {
    LAYER_CLASS(TTestForm, TForm)
public:
    explicit TTestForm(TComponent* owner) : TForm(owner)
    {
        // The names published here are the ones the definition uses after OnClick. They are
        // published in the constructor, so they are in place before a reader loads the form.
        FMethods.Publish("CacheClick", TNotifyEvent([this](TObject* s) { Clicks.push_back(Named(s) + " cache"); }));
        FMethods.Publish("ModeClick", TNotifyEvent([this](TObject* s) { Clicks.push_back(Named(s) + " mode"); }));
    }
    const TMethodTable* PublishedMethods() const override { return &FMethods; }

    // Gives null both for a name that is not found and for a component of another type, so one
    // null check in a test covers both.
    template <class T>
    T* Find(const char* name) const
    {
        return dynamic_cast<T*>(FindComponent(name));
    }

    std::vector<std::string> Clicks;

private:
    // The cast is unchecked, so a handler may be bound only to events whose sender is a component;
    // here these are the check box and the radio group.
    static std::string Named(TObject* sender) { return static_cast<TComponent*>(sender)->Name(); }

    TMethodTable FMethods;
};

// Holds one control of each class under test, with many values that can be told apart from plain
// defaults. In Mode the items stand before ItemIndex, because an index is checked against the
// items read so far. Mode lies inside Options to test nesting.
const char* const Definition = R"(object TestForm: TTestForm
  Caption = 'Settings'
  ClientWidth = 480
  ClientHeight = 320
  object Title: TLabel
    Left = 8
    Top = 8
    Width = 200
    Height = 30
    AutoSize = False
    Alignment = taCenter
    Layout = tlCenter
    WordWrap = True
    Transparent = True
    ShowAccelChar = False
    Caption = 'USB && CPU'
    Font.Style = [fsBold]
  end
  object Cache: TCheckBox
    Left = 8
    Top = 40
    Width = 120
    Height = 17
    Caption = '&Cache'
    Checked = True
    TabOrder = 0
    OnClick = CacheClick
  end
  object Options: TGroupBox
    Left = 8
    Top = 64
    Width = 220
    Height = 140
    Caption = 'Options'
    object Mode: TRadioGroup
      Left = 8
      Top = 16
      Width = 200
      Height = 110
      Caption = 'Mode'
      Items.Strings = (
        'Off'
        'On'
        'Auto')
      ItemIndex = 2
      Columns = 2
      OnClick = ModeClick
    end
  end
  object Notes: TMemo
    Left = 240
    Top = 8
    Lines.Strings = (
      'first'
      'second')
    ReadOnly = True
    ScrollBars = ssVertical
    WordWrap = False
    Alignment = taRightJustify
  end
  object Help: TRichEdit
    Left = 240
    Top = 120
    ReadOnly = True
    ScrollBars = ssBoth
  end
  object Status: TStatusBar
    SimplePanel = True
    SimpleText = 'Ready'
    SizeGrip = False
  end
end
)";

class StandardClassesTest : public ::testing::Test {
protected:
    // The registry has to know the classes before the first Load, since the definition refers to
    // them by name.
    StandardClassesTest()
    {
        RegisterFrameworkClasses(Registry);
        Registry.Register<TTestForm>();
    }

    TClassRegistry Registry;
    std::unique_ptr<TTestForm> Form = std::make_unique<TTestForm>(nullptr);
};

TEST_F(StandardClassesTest, DefinitionCreatesEachControlWithItsProperties)
{
    TReader(Registry, *Form).Load(Definition);

    auto* title = Form->Find<TLabel>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->BoundsRect(), Bounds(8, 8, 200, 30));
    EXPECT_FALSE(title->AutoSize());
    EXPECT_EQ(title->Alignment(), taCenter);
    EXPECT_EQ(title->Layout(), tlCenter);
    EXPECT_TRUE(title->WordWrap());
    EXPECT_TRUE(title->Transparent());
    EXPECT_FALSE(title->ShowAccelChar());
    // ShowAccelChar is off, so the ampersands are plain text and both of them stay in the name.
    EXPECT_EQ(title->AccessibleName(), "USB && CPU");
    EXPECT_EQ(title->Font().Style(), unsigned(fsBold));

    auto* cache = Form->Find<TCheckBox>("Cache");
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(cache->Checked());
    EXPECT_EQ(cache->Parent(), Form.get());

    auto* options = Form->Find<TGroupBox>("Options");
    auto* mode = Form->Find<TRadioGroup>("Mode");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Parent(), options);
    // The nesting is checked twice: among the framework's controls and among the Qt widgets, which
    // keep their own parent links.
    EXPECT_EQ(TestSeam::Widget(mode)->parentWidget(), TestSeam::Widget(options));
    EXPECT_EQ(mode->Items().Lines(), (std::vector<std::string>{"Off", "On", "Auto"}));
    EXPECT_EQ(mode->ItemIndex(), 2);
    // The index was read from the text, so the button is checked as well, to show that the loaded
    // value reached the widget.
    EXPECT_TRUE(TestSeam::RadioButton(mode, 2)->isChecked());
    EXPECT_EQ(mode->Columns(), 2);

    auto* notes = Form->Find<TMemo>("Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(TestSeam::Widget(notes))->toPlainText(), "first\nsecond");
    EXPECT_TRUE(notes->ReadOnly());
    EXPECT_EQ(notes->ScrollBars(), ssVertical);
    EXPECT_FALSE(notes->WordWrap());
    EXPECT_EQ(notes->Alignment(), taRightJustify);

    auto* help = Form->Find<TRichEdit>("Help");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->ReadOnly());
    EXPECT_EQ(help->ScrollBars(), ssBoth);

    auto* status = Form->Find<TStatusBar>("Status");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->SimplePanel());
    EXPECT_EQ(status->SimpleText(), "Ready");
    EXPECT_FALSE(status->SizeGrip());
}

// The definition sets Checked to True and ItemIndex to 2, and neither may raise a click while
// loading.
TEST_F(StandardClassesTest, LoadingRunsNoClickButBindsTheHandlers)
{
    TReader(Registry, *Form).Load(Definition);
    EXPECT_TRUE(Form->Clicks.empty());
    // Both calls are real changes from the loaded state, true to false and 2 to 0, so each must
    // reach its handler exactly once. The log also shows that each handler is bound to its own
    // control.
    Form->Find<TCheckBox>("Cache")->SetChecked(false);
    Form->Find<TRadioGroup>("Mode")->SetItemIndex(0);
    EXPECT_EQ(Form->Clicks, (std::vector<std::string>{"Cache cache", "Mode mode"}));
}

TEST_F(StandardClassesTest, LabelSizesToItsTextOnceLoaded)
{
    // The text gives a size far too large for "Hi" and does not mention AutoSize, so the label has
    // to shrink by its default behavior after loading.
    TReader(Registry, *Form).Load(R"(object TestForm: TTestForm
  object Short: TLabel
    Width = 300
    Height = 50
    Caption = 'Hi'
  end
end
)");
    auto* label = Form->Find<TLabel>("Short");
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->Width(), 300);
    EXPECT_LT(label->Height(), 50);
    EXPECT_GT(label->Width(), 0);
}

// One faulty property line for a radio group with two items, and a part of the message it must
// cause.
struct BadCase {
    const char* Name;
    const char* Property;
    const char* Message;
};

void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.Name;
}

class StandardClassesBadValue : public StandardClassesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(StandardClassesBadValue, NamesTheLineAndTheProblem)
{
    const std::string text = std::string("object TestForm: TTestForm\n  object Mode: TRadioGroup\n    Items.Strings = ('a' 'b')\n    ")
                             + GetParam().Property + "\n  end\nend\n";
    try {
        TReader(Registry, *Form).Load(text);
        // Reached only when Load accepts the bad value. Exceptions of other types are not caught
        // here, and GoogleTest reports them as failures.
        FAIL() << "no error";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Line(), 4);
        // Only a part of the message is compared, and the full text is printed when that part is
        // not found.
        EXPECT_NE(std::string(error.what()).find(GetParam().Message), std::string::npos) << error.what();
    }
}

// The items 'a' and 'b' allow indexes up to 1, so 2 is the first one past the end. Checked is a
// property of the check box, which the radio group must refuse by name.
INSTANTIATE_TEST_SUITE_P(Values, StandardClassesBadValue, ::testing::Values(
    BadCase{"IndexPastItems", "ItemIndex = 2", "out of range"},
    BadCase{"NoColumns", "Columns = 0", "at least one column"},
    BadCase{"NotAnIndex", "ItemIndex = 'one'", "number"},
    BadCase{"UnknownProperty", "Checked = True", "Unknown property Checked"}),
    [](const auto& info) { return std::string(info.param.Name); });

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
