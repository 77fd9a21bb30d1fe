#include "framework/kernel/Application.h"
#include "framework/graphics/Canvas.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Panel.h"
#include "framework/kernel/WinControl.h"
#include "framework/kernel/TestSeam.h"
#include "support/TestMain.h"

#include <QColor>
#include <QFont>
#include <QCoreApplication>
#include <QWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A graphic control that fills itself and records what it saw beneath it.
class TSwatch : public TGraphicControl {
    LAYER_CLASS(TSwatch, TGraphicControl)
public:
    TSwatch(TComponent* owner, TColor fill) : TGraphicControl(owner), FFill(fill) {}
    TColor Beneath = clNone;
    std::vector<std::string>* Log = nullptr;

    void WndProc(TMessage& message) override
    {
        if (Log && (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE))
            Log->push_back((message.Msg == CM_MOUSEENTER ? "enter " : "leave ") + Name());
        TGraphicControl::WndProc(message);
    }

protected:
    void Paint() override
    {
        Beneath = Canvas().Pixel(0, 0);
        Canvas().Brush.Color = FFill;
        Canvas().FillRect(ClientRect());
    }

private:
    TColor FFill;
};

// A panel that logs the entry and exit messages passed up to it.
class TLoggingPanel : public TPanel {
    LAYER_CLASS(TLoggingPanel, TPanel)
public:
    using TPanel::TPanel;
    std::vector<std::string>* Log = nullptr;
    void WndProc(TMessage& message) override
    {
        if (Log && (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE)) {
            auto* from = reinterpret_cast<TControl*>(message.LParam);
            Log->push_back(std::string(message.Msg == CM_MOUSEENTER ? "panel enter " : "panel leave ")
                           + (from ? from->Name() : "self"));
        }
        TPanel::WndProc(message);
    }
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 400, 300);
        Form->SetColor(clWhite);
    }
    void TearDown() override
    {
        delete Form;
        Screen->SetCursorPosOverride(std::nullopt);
    }
    TForm* Form = nullptr;
};

struct AnchorCase {
    TAnchors anchors;
    TRect expected;
};

class AnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTest, AnEdgeAnchoredKeepsItsDistanceAndNoAnchorKeepsTheCentreProportional)
{
    TPanel parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    auto* child = new TPanel(&parent);
    child->SetParent(&parent);
    child->SetBounds(20, 10, 40, 20);
    child->SetAnchors(GetParam().anchors);
    parent.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(child->BoundsRect(), GetParam().expected);
    parent.SetBounds(0, 0, 200, 100);
    EXPECT_EQ(child->BoundsRect(), Bounds(20, 10, 40, 20)) << "shrinking back restores the designed bounds";
}

INSTANTIATE_TEST_SUITE_P(Anchors, AnchorTest,
                         ::testing::Values(AnchorCase{akLeft | akTop, Bounds(20, 10, 40, 20)},
                                           AnchorCase{akLeft | akTop | akRight | akBottom, Bounds(20, 10, 140, 120)},
                                           AnchorCase{akRight | akBottom, Bounds(120, 110, 40, 20)},
                                           AnchorCase{akBottom, Bounds(40, 110, 40, 20)},
                                           AnchorCase{akLeft | akRight, Bounds(20, 30, 140, 20)}));

TEST(Align, TopAndClientShareTheParentInChildOrder)
{
    TPanel parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    auto* header = new TPanel(&parent);
    header->SetParent(&parent);
    header->SetHeight(30);
    header->SetAlign(alTop);
    auto* body = new TPanel(&parent);
    body->SetParent(&parent);
    body->SetAlign(alClient);
    EXPECT_EQ(header->BoundsRect(), Bounds(0, 0, 200, 30));
    EXPECT_EQ(body->BoundsRect(), Bounds(0, 30, 200, 70));
    parent.SetBounds(0, 0, 300, 150);
    EXPECT_EQ(header->BoundsRect(), Bounds(0, 0, 300, 30));
    EXPECT_EQ(body->BoundsRect(), Bounds(0, 30, 300, 120));
}

TEST_F(ControlTest, GraphicControlsArePaintedInChildOrderOverTheParent)
{
    auto* lower = new TSwatch(Form, clRed);
    lower->SetName("Lower");
    lower->SetParent(Form);
    lower->SetBounds(10, 10, 20, 20);
    auto* upper = new TSwatch(Form, clBlue);
    upper->SetName("Upper");
    upper->SetParent(Form);
    upper->SetBounds(10, 10, 20, 20);
    const QImage shot = TestSeam::ClientWidget(Form)->grab().toImage();
    EXPECT_EQ(lower->Beneath, clWhite);
    EXPECT_EQ(upper->Beneath, clRed) << "the upper control sees the lower one beneath it";
    EXPECT_EQ(FromQColor(shot.pixelColor(15, 15)), clBlue);

    lower->BringToFront();
    EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), lower);
    const QImage again = TestSeam::ClientWidget(Form)->grab().toImage();
    EXPECT_EQ(FromQColor(again.pixelColor(15, 15)), clRed);
}

TEST_F(ControlTest, MessagesAreDispatchedSynchronouslyWithTheirResult)
{
    struct TEcho : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        void WndProc(TMessage& m) override { m.Result = m.Msg == WM_USER ? static_cast<std::intptr_t>(m.WParam + m.LParam) : 0; }
    };
    TEcho echo(nullptr);
    EXPECT_EQ(echo.Perform(WM_USER, 40, 2), 42);
    EXPECT_EQ(echo.Perform(WM_USER + 1, 40, 2), 0);
}

TEST_F(ControlTest, APressOnAGraphicControlReachesItInItsOwnCoordinates)
{
    auto* swatch = new TSwatch(Form, clRed);
    swatch->SetParent(Form);
    swatch->SetBounds(50, 40, 20, 20);
    TPoint pressed{-1, -1};
    TMouseButton button = mbMiddle;
    swatch->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        pressed = {x, y};
        button = b;
    };
    int clicks = 0;
    swatch->OnClick = [&](TObject*) { ++clicks; };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(55, 47), QPointF(55, 47), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(TestSeam::ClientWidget(Form), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(55, 47), QPointF(55, 47), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(TestSeam::ClientWidget(Form), &release);
    EXPECT_EQ(pressed, (TPoint{5, 7}));
    EXPECT_EQ(button, mbLeft);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlTest, PointerTrackingSendsLeaveBeforeEnterAndPassesThemUp)
{
    std::vector<std::string> log;
    auto* panel = new TLoggingPanel(Form);
    panel->SetName("Panel");
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 200, 200);
    panel->Log = &log;
    auto* a = new TSwatch(Form, clRed);
    a->SetName("A");
    a->SetParent(panel);
    a->SetBounds(10, 10, 20, 20);
    a->Log = &log;
    auto* b = new TSwatch(Form, clBlue);
    b->SetName("B");
    b->SetParent(panel);
    b->SetBounds(50, 10, 20, 20);
    b->Log = &log;
    Form->Show();
    Application->ProcessMessages();

    const TPoint origin = panel->ClientToScreen({0, 0});
    Screen->SetCursorPosOverride(TPoint{origin.X + 15, origin.Y + 15});
    Application->Idle();
    Screen->SetCursorPosOverride(TPoint{origin.X + 55, origin.Y + 15});
    Application->Idle();
    Application->Idle();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "panel enter A", "leave A",
                                             "panel leave A", "enter B", "panel enter B"}));
}

TEST_F(ControlTest, FormOuterSizeIncludesTheMenuBarAndClientSizeFollows)
{
    Form->SetClientWidth(300);
    Form->SetClientHeight(200);
    EXPECT_EQ(Form->ClientWidth(), 300);
    EXPECT_EQ(Form->ClientHeight(), 200);
    EXPECT_EQ(Form->Width(), 300 + Form->FrameMargins().left() + Form->FrameMargins().right());
    Form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Form->ClientWidth(), 300);
    EXPECT_EQ(Form->ClientHeight(), 200);
    EXPECT_EQ(TestSeam::ClientWidget(Form)->width(), 300);
    EXPECT_EQ(TestSeam::ClientWidget(Form)->height(), 200);
}

TEST_F(ControlTest, ClosingAFormHidesItUnlessTheCloseEventSaysOtherwise)
{
    Form->Show();
    TCloseAction answer = caHide;
    int closes = 0;
    Form->OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        action = answer;
    };
    answer = caNone;
    Form->Close();
    EXPECT_TRUE(Form->Visible());
    answer = caHide;
    Form->Close();
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->Showing());
    EXPECT_EQ(closes, 2);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
