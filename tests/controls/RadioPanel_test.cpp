/*
 * Tests a radio panel in two ways: built directly on a plain host panel, and read from definition
 * text by the form reader. The first fixture checks defaults, painting, copied lines and anchors,
 * with a subclass that counts repaint requests. The second registers the classes, loads a
 * definition into a root that publishes a handler, and checks what the properties and events
 * became. Two properties, the anchors and the caption, must be refused by the reader.
 */
#include "support/ControlsTestSeam.h"
#include "controls/RadioPanel.h"

#include "framework/core/LayerCast.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Panel.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <string>

namespace {

constexpr TAnchors AllAnchors = akLeft | akTop | akRight | akBottom;

// A radio panel that counts the repaints it asks for.
class TCountingRadioPanel : public TRadioPanel {
public:
    using TRadioPanel::TRadioPanel;
    // The request is counted and then passed on, so the panel still behaves as its base class
    // does.
    void Invalidate() override
    {
        ++Invalidations;
        TRadioPanel::Invalidate();
    }
    // A test sets this to 0 before it measures, because setting the panel up can already count.
    int Invalidations = 0;
};

class RadioPanelTest : public ::testing::Test {
protected:
    // The host is 300 by 200 and the panel starts at 194 by 100. The anchor test's numbers build
    // on these sizes.
    RadioPanelTest()
    {
        Host.SetBevelOuter(bvNone);
        Host.SetBounds(0, 0, 300, 200);
        Panel->SetParent(&Host);
    }

    // The panel's own off-screen paint, as the window system would ask for it.
    QImage Render() { return TestSeam::Widget(Panel)->grab().toImage(); }

    TPanel Host{nullptr};
    // Declared after Host because its initialiser takes Host's address, and members are built in
    // declaration order.
    TCountingRadioPanel* Panel = new TCountingRadioPanel(&Host);
};

TEST_F(RadioPanelTest, NewPanelIsAnInvisibleBevelFreeBoxWithoutLines)
{
    TRadioPanel panel(nullptr);
    // The name is set so that the empty caption checked below shows that a name does not turn into
    // a caption.
    panel.SetName("USBStackTypePanel");
    EXPECT_EQ(panel.ClassName(), "TRadioPanel");
    EXPECT_NE(LayerCast<TCustomPanel>(&panel), nullptr);
    EXPECT_EQ(panel.Width(), 194);
    EXPECT_EQ(panel.Height(), 100);
    EXPECT_FALSE(panel.Visible());
    EXPECT_EQ(panel.BevelOuter(), bvNone);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.MemoHeight(), 58);
    EXPECT_EQ(panel.Lines().Count(), 0);
    EXPECT_EQ(panel.Caption(), "");
    EXPECT_EQ(panel.Anchors(), TAnchors(akLeft | akTop));
    EXPECT_EQ(panel.FinalAnchors(), TAnchors(akLeft | akTop));
    EXPECT_FALSE(panel.RadioEnabled());
    EXPECT_FALSE(ControlsTestSeam::InPopup(panel));
}

TEST_F(RadioPanelTest, PaintsItsColourWithoutBevelOrCaption)
{
    Panel->SetName("ModePanel");
    Panel->SetColor(clRed);
    Panel->SetVisible(true);
    const QImage picture = Render();
    const QRgb red = qRgb(0xFF, 0, 0);
    // The four corners and the centre of the 194 by 100 panel, whose last pixel is (193, 99). A
    // bevel would show at the corners and a caption around the centre. The mask drops the alpha
    // byte, so only the colour is compared.
    for (const QPoint at : {QPoint(0, 0), QPoint(193, 99), QPoint(97, 50), QPoint(0, 99), QPoint(193, 0)})
        EXPECT_EQ(picture.pixel(at) & 0xFFFFFFu, red & 0xFFFFFFu) << at.x() << "," << at.y();
}

TEST_F(RadioPanelTest, KeepsItsOwnCopyOfTheLines)
{
    // The empty last string must survive as a line of its own, which makes the count 2.
    TStrings lines({"These DIP switches convert slots 1 and/or 2.", ""});
    Panel->SetLines(lines);
    // Both ways of changing the source, adding and replacing, must leave the panel's lines alone.
    lines.Add("added later");
    lines.Put(0, "changed");
    ASSERT_EQ(Panel->Lines().Count(), 2);
    EXPECT_EQ(Panel->Lines()[0], "These DIP switches convert slots 1 and/or 2.");
    EXPECT_EQ(Panel->Lines()[1], "");

    // A second call replaces the old lines rather than adding to them.
    Panel->SetLines(TStrings({"one"}));
    EXPECT_EQ(Panel->Lines().Lines(), std::vector<std::string>{"one"});
}

TEST_F(RadioPanelTest, FinalAnchorsApplyOnlyOnceInThePopup)
{
    Panel->SetFinalAnchors(AllAnchors);
    EXPECT_EQ(Panel->FinalAnchors(), AllAnchors);
    EXPECT_EQ(Panel->Anchors(), TAnchors(akLeft | akTop));

    // Still on the host form: a larger host leaves the panel as it was.
    Host.SetBounds(0, 0, 350, 250);
    EXPECT_EQ(Panel->BoundsRect(), Bounds(0, 0, 194, 100));

    // Entering the popup does not carry over the anchors stored earlier; only the next
    // SetFinalAnchors call does.
    Panel->SetInPopup(true);
    EXPECT_EQ(Panel->Anchors(), TAnchors(akLeft | akTop)) << "the popup applies the anchors itself";
    Panel->SetFinalAnchors(AllAnchors);
    EXPECT_EQ(Panel->Anchors(), AllAnchors);
    // The host grows from 350 by 250 to 450 by 350. With all sides anchored, the panel gains the
    // same 100 each way: 194 + 100 = 294 and 100 + 100 = 200.
    Host.SetBounds(0, 0, 450, 350);
    EXPECT_EQ(Panel->BoundsRect(), Bounds(0, 0, 294, 200)) << "anchored on all sides, the panel follows its parent";

    Panel->SetFinalAnchors(akRight | akBottom);
    EXPECT_EQ(Panel->Anchors(), TAnchors(akRight | akBottom));
    EXPECT_EQ(Panel->FinalAnchors(), TAnchors(akRight | akBottom));
    // The host grows by 10 and 20. Anchored right and bottom only, the panel moves by that much
    // and keeps its size.
    Host.SetBounds(0, 0, 460, 370);
    EXPECT_EQ(Panel->BoundsRect(), Bounds(10, 20, 294, 200));
}

TEST_F(RadioPanelTest, RadioEnabledAndOnRadioChangeAreOnlyStored)
{
    int changes = 0;
    Panel->OnRadioChange = [&](TObject*) { ++changes; };
    // Counting starts here, so the 0 below covers both switches of RadioEnabled, the new memo
    // height, the showing and the painting.
    Panel->Invalidations = 0;
    Panel->SetRadioEnabled(true);
    EXPECT_TRUE(Panel->RadioEnabled());
    Panel->SetMemoHeight(20);
    EXPECT_EQ(Panel->MemoHeight(), 20);
    Panel->SetVisible(true);
    Render();
    Panel->SetRadioEnabled(false);
    EXPECT_FALSE(Panel->RadioEnabled());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Panel->Invalidations, 0);
    // The handler is still bound, so the count of 0 means that it never ran, not that it was lost.
    ASSERT_TRUE(Panel->OnRadioChange);
}

TEST_F(RadioPanelTest, PaintingLeavesThePanelVisible)
{
    TRadioPanel panel(nullptr);
    panel.SetParent(&Host);
    panel.SetColor(clLime);
    panel.SetVisible(true);
    const QImage first = TestSeam::Widget(&panel)->grab().toImage();
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(first.pixel(10, 10) & 0xFFFFFFu, qRgb(0, 0xFF, 0) & 0xFFFFFFu);
}

// A host form's stand-in that publishes the handlers a definition names.
class TPanelHost : public TPanel {
    LAYER_CLASS(TPanelHost, TPanel)
public:
    explicit TPanelHost(TComponent* owner) : TPanel(owner)
    {
        // The handler counts in this very object, so a test can tell that an event reached this
        // root.
        FMethods.Publish("PanelChange", TNotifyEvent([this](TObject*) { ++Calls; }));
    }
    const TMethodTable* PublishedMethods() const override { return &FMethods; }
    int Calls = 0;

private:
    TMethodTable FMethods;
};

class RadioPanelDefinitionTest : public ::testing::Test {
protected:
    RadioPanelDefinitionTest()
    {
        RegisterFrameworkClasses(Registry);
        TRadioPanel::RegisterClass(Registry);
    }

    TRadioPanel& Load(const std::string& properties)
    {
        TReader(Registry, Root).Load("object Root: TPanelHost\n  object USBStackTypePanel: TRadioPanel\n" + properties +
                                     "  end\nend\n");
        return *static_cast<TRadioPanel*>(Root.FindComponent("USBStackTypePanel"));
    }

    TClassRegistry Registry;
    TPanelHost Root{nullptr};
};

TEST_F(RadioPanelDefinitionTest, ReadsItsPublishedProperties)
{
    TRadioPanel& panel = Load(
        "    Left = 384\n    Top = 8\n    Width = 400\n    Height = 136\n    BevelOuter = bvNone\n"
        "    Lines.Strings = (\n      'The USB switch selects the lane.'\n      ''\n      'Set the type switch.')\n"
        "    FinalAnchors = [akLeft, akBottom]\n    RadioEnabled = True\n    MemoHeight = 40\n    TabOrder = 1\n"
        "    OnRadioChange = PanelChange\n    OnActivate = PanelChange\n    OnDeactivate = PanelChange\n");
    EXPECT_EQ(panel.BoundsRect(), Bounds(384, 8, 400, 136));
    EXPECT_FALSE(panel.Visible());
    EXPECT_EQ(panel.Caption(), "");
    const std::vector<std::string> lines = {"The USB switch selects the lane.", "", "Set the type switch."};
    EXPECT_EQ(panel.Lines().Lines(), lines);
    EXPECT_EQ(panel.FinalAnchors(), TAnchors(akLeft | akBottom));
    // The stored final anchors do not reach the working ones while the panel is on its host form.
    EXPECT_EQ(panel.Anchors(), TAnchors(akLeft | akTop));
    EXPECT_TRUE(panel.RadioEnabled());
    EXPECT_EQ(panel.MemoHeight(), 40);
    ASSERT_TRUE(panel.OnRadioChange && panel.OnActivate && panel.OnDeactivate);
    EXPECT_EQ(Root.Calls, 0) << "loading runs no handler";
    // Calling the event by hand shows that the name in the definition was bound to the root's own
    // handler.
    panel.OnActivate(&panel);
    EXPECT_EQ(Root.Calls, 1);
}

TEST_F(RadioPanelDefinitionTest, AnchorsAndCaptionAreNotThePanelsToSet)
{
    // On the host form the panel always keeps left and top anchors and shows no caption.
    for (const char* property : {"    Anchors = [akLeft, akRight]\n", "    Caption = 'USB'\n"}) {
        SCOPED_TRACE(property);
        try {
            Load(property);
            // This records a failure without leaving the test, so the second property is still
            // tried.
            ADD_FAILURE() << "the definition was accepted";
        } catch (const EReadError& error) {
            EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
        }
        // Frees the name for the next pass. Deleting a null result does no harm.
        delete Root.FindComponent("USBStackTypePanel");
    }
}

TEST_F(RadioPanelDefinitionTest, ADefinitionWithoutMemoHeightKeeps58)
{
    TRadioPanel& panel = Load("    Width = 224\n    Height = 160\n");
    EXPECT_EQ(panel.MemoHeight(), 58);
    EXPECT_EQ(panel.Lines().Count(), 0);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
