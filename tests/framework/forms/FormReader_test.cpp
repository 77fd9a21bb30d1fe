/*
 * Loads form definitions through TReader into a live form and checks the components, links and
 * handlers that result. MakeRegistry tells the reader which classes it may create and how to set
 * their properties; the setters of TProbe write to its Log, so a test can read back the order in
 * which things happened. Each test makes a registry and a form, then loads text into that form.
 * The table at the end covers faulty definitions and compares line and message exactly.
 */
#include "framework/kernel/Application.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/core/Exceptions.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Panel.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records the order in which the reader sets its properties and what it links.
class TProbe : public TComponent {
    LAYER_CLASS(TProbe, TComponent)
public:
    using TComponent::TComponent;
    // Filled by the setters in MakeRegistry, by the link callbacks and by Loaded, so its order is
    // the order of loading.
    std::vector<std::string> Log;
    TProbe* Partner = nullptr;
    bool PartnerExistedWhenLinked = false;
    TNotifyEvent OnPoke;
    void Loaded() override
    {
        // Logged before the base class runs, so the entry marks the moment the call arrives.
        Log.push_back("Loaded");
        TComponent::Loaded();
    }
};

class TReaderForm : public TForm {
    LAYER_CLASS(TReaderForm, TForm)
public:
    // Handlers are published during construction because Load looks them up by name and may be
    // called right afterwards.
    explicit TReaderForm(TComponent* owner) : TForm(owner)
    {
        FMethods.Publish("ProbePoke", TNotifyEvent([this](TObject*) { ++Pokes; }));
        // Has the mouse event's signature so that assigning it to OnPoke, a plain TNotifyEvent,
        // can be refused as not fitting.
        FMethods.Publish("ProbeMouse", TMouseEvent([](TObject*, TMouseButton, TShiftState, int, int) {}));
    }
    const TMethodTable* PublishedMethods() const override { return &FMethods; }
    int Pokes = 0;

private:
    TMethodTable FMethods;
};

TClassRegistry MakeRegistry()
{
    TClassRegistry registry;
    RegisterFrameworkClasses(registry);
    // The tests construct the form themselves and hand it to TReader, which fills it in.
    registry.RegisterAbstract<TReaderForm>();
    registry.Register<TProbe>()
        .Property("A", [](TProbe& p, const FormValue& v, TReader& r) { p.Log.push_back("A=" + std::to_string(r.Int(v))); })
        .Property("B", [](TProbe& p, const FormValue& v, TReader& r) { p.Log.push_back("B=" + r.String(v)); })
        .Property("Partner", [](TProbe& p, const FormValue& v, TReader& r) {
            // The callback runs after this setter has returned, once all objects exist. It
            // captures the probe alone, which the form keeps, and neither the value nor the
            // reader.
            r.Reference<TProbe>(v, "TProbe", [&p](TProbe* other) {
                p.Partner = other;
                p.PartnerExistedWhenLinked = other != nullptr;
                p.Log.push_back("Partner");
            });
        })
        .Property("Fail", [](TProbe&, const FormValue&, TReader&) { throw Exception("No good."); })
        .Property("OnPoke", [](TProbe& p, const FormValue& v, TReader& r) {
            // Resolved late like the reference above, which is why OnPoke too is logged after the
            // ordinary properties.
            r.Event<TNotifyEvent>(v, [&p](TNotifyEvent e) {
                p.OnPoke = e;
                p.Log.push_back("OnPoke");
            });
        });
    return registry;
}

TEST(FormReader, AppliesPropertiesInFileOrderAndLinksOnceAllObjectsExist)
{
    const TClassRegistry registry = MakeRegistry();
    TReaderForm form(nullptr);
    // First names Second before Second is defined, so Partner can't be resolved on the spot.
    TReader(registry, form).Load(R"(object ReaderForm: TReaderForm
  Caption = 'Reader'
  object First: TProbe
    B = 'x'
    Partner = Second
    A = 1
    OnPoke = ProbePoke
  end
  object Second: TProbe
    A = 2
  end
end
)");
    // Looked up in lower case although the text says First: component names are matched without
    // regard to case.
    auto* first = static_cast<TProbe*>(form.FindComponent("first"));
    auto* second = static_cast<TProbe*>(form.FindComponent("Second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(form.Name(), "ReaderForm");
    EXPECT_EQ(form.Caption(), "Reader");
    // In the file Partner stands between B and A, but here it follows both. Plain values are
    // applied at once in file order, links afterwards in file order, and Loaded comes last, when
    // everything is connected.
    EXPECT_EQ(first->Log, (std::vector<std::string>{"B=x", "A=1", "Partner", "OnPoke", "Loaded"}));
    EXPECT_EQ(first->Partner, second);
    EXPECT_TRUE(first->PartnerExistedWhenLinked);
    EXPECT_EQ(form.Pokes, 0) << "loading runs no handler";
    first->OnPoke(first);
    EXPECT_EQ(form.Pokes, 1);
    EXPECT_FALSE(first->IsLoading());
    EXPECT_FALSE(form.IsLoading());
}

TEST(FormReader, NestsMenuEntriesAndControlsUnderTheirParents)
{
    const TClassRegistry registry = MakeRegistry();
    TReaderForm form(nullptr);
    // Menu = Bar also points forward, this time from the form itself to a child defined further
    // down.
    TReader(registry, form).Load(R"(object ReaderForm: TReaderForm
  Menu = Bar
  object Box: TPanel
    Left = 5
    object Inner: TButton
      Caption = '&Go'
      Default = True
    end
  end
  object Bar: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = '&Exit'
      end
    end
  end
end
)");
    auto* box = static_cast<TPanel*>(form.FindComponent("Box"));
    auto* inner = static_cast<TControl*>(form.FindComponent("Inner"));
    auto* bar = static_cast<TMainMenu*>(form.FindComponent("Bar"));
    ASSERT_TRUE(box && inner && bar);
    EXPECT_EQ(box->Parent(), &form);
    EXPECT_EQ(inner->Parent(), box);
    // Nesting sets the parent alone: Inner sits in Box, but the form owns it, which is how
    // FindComponent on the form reaches it.
    EXPECT_EQ(inner->Owner(), &form);
    EXPECT_EQ(form.Menu(), bar);
    // The menu bar keeps its entries under a root item, so File1 is a child of Items() and Exit1 a
    // child of File1.
    ASSERT_EQ(bar->Items()->Count(), 1);
    EXPECT_EQ(bar->Items()->Items(0)->Caption(), "&File");
    EXPECT_EQ(bar->Items()->Items(0)->Items(0)->Caption(), "&Exit");
}

struct BadDefinition {
    const char* name;
    const char* text;
    int line;
    const char* message; // the whole message after "Form definition, line <line>: "
};

class FormReaderErrors : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(FormReaderErrors, NameTheLineAndTheFaultOnce)
{
    const TClassRegistry registry = MakeRegistry();
    TReaderForm form(nullptr);
    try {
        TReader(registry, form).Load(GetParam().text);
        FAIL() << "no error for " << GetParam().name;
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Line(), GetParam().line) << error.what();
        // Compared whole, not by fragment, so a message that carried the line prefix twice would
        // fail. This matters for faults found by the parser, such as the unbalanced end, which
        // pass through the reader.
        EXPECT_EQ(std::string(error.what()),
                  "Form definition, line " + std::to_string(GetParam().line) + ": " + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, FormReaderErrors,
    ::testing::Values(
        BadDefinition{"wrong root", "object X: TOther\nend\n", 1, "The definition describes a TOther, not a TReaderForm."},
        BadDefinition{"unknown class", "object X: TReaderForm\n  object Y: TNoSuch\n  end\nend\n", 2, "Unknown class TNoSuch."},
        BadDefinition{"unknown property", "object X: TReaderForm\n  object Y: TProbe\n    C = 1\n  end\nend\n", 3,
                      "Unknown property C of TProbe."},
        BadDefinition{"bad value", "object X: TReaderForm\n  object Y: TProbe\n    A = 'one'\n  end\nend\n", 3,
                      "A number was expected."},
        BadDefinition{"setter refuses the value", "object X: TReaderForm\n  object Y: TProbe\n    Fail = 1\n  end\nend\n", 3,
                      "Fail: No good."},
        BadDefinition{"framework setter refuses the value",
                      "object X: TReaderForm\n  object G: TRadioGroup\n    Columns = 0\n  end\nend\n", 3,
                      "Columns: A radio group needs at least one column, not 0."},
        BadDefinition{"bad enum", "object X: TReaderForm\n  WindowState = wsHuge\nend\n", 2, "\"wsHuge\" is not a valid value here."},
        BadDefinition{"missing reference", "object X: TReaderForm\n  object Y: TProbe\n\n    Partner = Nobody\n  end\nend\n", 4,
                      "The component Nobody does not exist."},
        BadDefinition{"reference of another class", "object X: TReaderForm\n  Menu = Y\n  object Y: TProbe\n  end\nend\n", 2,
                      "Y is not a TMainMenu."},
        BadDefinition{"unknown handler", "object X: TReaderForm\n  object Y: TProbe\n    OnPoke = Nothing\n  end\nend\n", 3,
                      "The form has no handler named Nothing."},
        BadDefinition{"handler of another kind", "object X: TReaderForm\n  object Y: TProbe\n    OnPoke = ProbeMouse\n  end\nend\n", 3,
                      "The handler ProbeMouse does not fit this event."},
        BadDefinition{"duplicate name", "object X: TReaderForm\n  object Y: TProbe\n  end\n  object y: TProbe\n  end\nend\n", 4,
                      "A component named y already exists."},
        BadDefinition{"unbalanced end", "object X: TReaderForm\nend\nend\n", 3, "unbalanced 'end': there is no object to close"}),
    [](const auto& info) {
        // googletest accepts letters, digits and underscores in a name, so "wrong root" becomes
        // wrong_root. Two names must not become equal this way.
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
