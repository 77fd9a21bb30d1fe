/*
 * Tests the control layer: anchoring and alignment, painting of graphic controls over their
 * parents, delivery of messages and mouse events, and the sizing and closing of forms. Small probe
 * controls note the pixels they find beneath them or the messages they receive, and the tests
 * compare these notes with expected colours, coordinates or logs. Painting is checked in two ways:
 * grab() renders a widget anew, while ShownAt reads what is on the screen and therefore needs the
 * form shown and events processed first. Pretended cursor and work area values outlive a form and
 * must be reset.
 */
#include "framework/kernel/Application.h"
#include "framework/graphics/Canvas.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Panel.h"
#include "framework/kernel/WinControl.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QColor>
#include <QFont>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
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
        // Logged before the inherited handler runs, so that a control's entry comes ahead of the
        // one its parent writes when the message is passed up.
        if (Log && (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE))
            Log->push_back((message.Msg == CM_MOUSEENTER ? "enter " : "leave ") + Name());
        TGraphicControl::WndProc(message);
    }

protected:
    void Paint() override
    {
        // Has to be read before the fill, or it would return the control's own colour.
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
            // A message passed up carries the control it came from in LParam; zero means that it
            // concerns the panel itself.
            auto* from = reinterpret_cast<TControl*>(message.LParam);
            Log->push_back(std::string(message.Msg == CM_MOUSEENTER ? "panel enter " : "panel leave ")
                           + (from ? from->Name() : "self"));
        }
        TPanel::WndProc(message);
    }
};

// A window face of horizontal stripes: every row has its own colour.
class TStripes : public TCustomControl {
    LAYER_CLASS(TStripes, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    // Red holds the remainder and green the quotient, so rows beyond 255 stay distinct: row 1259
    // gives red 235 and green 4.
    static TColor RowColour(int y) { return RGB(y % 256, y / 256, 77); }

protected:
    void Paint() override
    {
        for (int y = 0; y < Height(); ++y) {
            Canvas().Brush.Color = RowColour(y);
            Canvas().FillRect({0, y, Width(), y + 1});
        }
    }
};

// A graphic control that records the pixels beneath its first and last rows, then fills itself.
class TTallProbe : public TGraphicControl {
    LAYER_CLASS(TTallProbe, TGraphicControl)
public:
    using TGraphicControl::TGraphicControl;
    TColor Top = clNone;
    TColor Bottom = clNone;

protected:
    void Paint() override
    {
        // Both corners are read before the fill, at opposite ends of the control, so the face must
        // already be painted under its full height.
        Top = Canvas().Pixel(0, 0);
        Bottom = Canvas().Pixel(Width() - 1, Height() - 1);
        Canvas().Brush.Color = clBlue;
        Canvas().FillRect(ClientRect());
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
        // Done here rather than in the tests, so that a test ending early does not leave its
        // pretended cursor to the next one.
        TestSeam::PretendCursorPos(std::nullopt);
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
    // The parent grows by 100 in both directions; the expected bounds of each case follow from
    // that.
    parent.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(child->BoundsRect(), GetParam().expected);
    // Going back must give the designed bounds exactly, with no rounding left over from the first
    // resize.
    parent.SetBounds(0, 0, 200, 100);
    EXPECT_EQ(child->BoundsRect(), Bounds(20, 10, 40, 20)) << "shrinking back restores the designed bounds";
}

// Anchored to both sides, the child takes up the growth: width 40 becomes 140. Anchored right, its
// left moves from 20 to 120. With neither side, the centre keeps its share: 60 of 300 instead of
// 40 of 200, so left is 40. Vertically the centre goes from 20 of 100 to 40 of 200, so top is 30.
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
    // The client panel gets what the header leaves: 100 less 30 at first, and 150 less 30 after
    // the parent grows.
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
    // Same bounds as the lower control, so the pixel at (15, 15) belongs to both and shows which
    // was painted last.
    upper->SetBounds(10, 10, 20, 20);
    const QImage shot = TestSeam::ClientWidget(Form)->grab().toImage();
    EXPECT_EQ(lower->Beneath, clWhite);
    EXPECT_EQ(upper->Beneath, clRed) << "the upper control sees the lower one beneath it";
    EXPECT_EQ(FromQColor(shot.pixelColor(15, 15)), clBlue);

    lower->BringToFront();
    // The last entry in Controls is the frontmost and is painted last.
    EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), lower);
    const QImage again = TestSeam::ClientWidget(Form)->grab().toImage();
    EXPECT_EQ(FromQColor(again.pixelColor(15, 15)), clRed);
}

TEST_F(ControlTest, AGraphicControlOnALargeWindowSeesEveryPixelBeneathIt)
{
    // Far more pixels than a window paints off-screen at once, so the face is painted in parts.
    auto* face = new TStripes(Form);
    face->SetParent(Form);
    face->SetBounds(0, 0, 1900, 1400);
    auto* probe = new TTallProbe(Form);
    probe->SetParent(face);
    // Covers rows 60 to 1259 of the face, which explains the two stripe colours expected below.
    probe->SetBounds(1700, 60, 150, 1200);
    Form->SetBounds(0, 0, 1920, 1440);
    const QImage shot = TestSeam::Widget(face)->grab().toImage();
    EXPECT_EQ(probe->Top, TStripes::RowColour(60));
    EXPECT_EQ(probe->Bottom, TStripes::RowColour(1259));
    // Column 10 lies left of the probe, so the stripes show there; rows 59 and 1260 are the ones
    // just above and below it.
    for (int y : {0, 59, 137, 138, 700, 1260, 1399})
        EXPECT_EQ(FromQColor(shot.pixelColor(10, y)), TStripes::RowColour(y)) << "row " << y;
    EXPECT_EQ(FromQColor(shot.pixelColor(1760, 60)), clBlue);
    EXPECT_EQ(FromQColor(shot.pixelColor(1760, 1259)), clBlue);

    // A paint of a small part of the probe paints all of it, over the face beneath it.
    probe->Top = probe->Bottom = clNone;
    // Asks for rows 1250 to 1259, the last ten of the probe. Top was reset and can match row 60
    // again only if the face was painted far outside the requested rectangle.
    const QImage part = TestSeam::Widget(face)->grab(QRect(1700, 1250, 10, 10)).toImage();
    EXPECT_EQ(FromQColor(part.pixelColor(5, 5)), clBlue);
    EXPECT_EQ(probe->Top, TStripes::RowColour(60));
    EXPECT_EQ(probe->Bottom, TStripes::RowColour(1259));
}

// What the window system holds for the form's window once events have run, not a fresh rendering:
// a control that changes without asking its parent to repaint its old area leaves old pixels here.
QColor ShownAt(const TForm* form, int x, int y)
{
    QWidget* window = TestSeam::Widget(form);
    // Callers give client coordinates, but the screen is read relative to the whole window, so the
    // offset of the client area has to be added.
    const QPoint inWindow = TestSeam::ClientWidget(form)->mapTo(window, QPoint(x, y));
    const QImage shot = window->screen()->grabWindow(window->winId(), inWindow.x(), inWindow.y(), 1, 1).toImage();
    return shot.pixelColor(0, 0);
}

TEST_F(ControlTest, AGraphicControlThatMovesShrinksOrHidesLeavesNoPixelsBehind)
{
    struct Case {
        const char* name;
        void (*change)(TControl&);
        TPoint newArea; // a point the control covers afterwards, or (-1, -1) for none
    };
    // Each swatch starts at 10 to 29 in both directions. The point (25, 25) lies inside that area
    // and outside the area left after each change, so it must turn white in all five cases.
    const Case cases[] = {
        {"moved right", [](TControl& c) { c.SetLeft(100); }, {110, 20}},
        {"moved down", [](TControl& c) { c.SetTop(100); }, {20, 110}},
        {"moved by bounds", [](TControl& c) { c.SetBounds(150, 150, 20, 20); }, {160, 160}},
        {"shrunk", [](TControl& c) { c.SetBounds(10, 10, 5, 5); }, {12, 12}},
        {"hidden", [](TControl& c) { c.SetVisible(false); }, {-1, -1}},
    };
    Form->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* swatch = new TSwatch(Form, clRed);
        swatch->SetParent(Form);
        swatch->SetBounds(10, 10, 20, 20);
        Application->ProcessMessages();
        ASSERT_EQ(FromQColor(ShownAt(Form, 25, 25)), clRed) << "the control is shown before it changes";
        c.change(*swatch);
        Application->ProcessMessages();
        EXPECT_EQ(FromQColor(ShownAt(Form, 25, 25)), clWhite) << "the old area shows the form again";
        if (c.newArea.X >= 0) {
            EXPECT_EQ(FromQColor(ShownAt(Form, c.newArea.X, c.newArea.Y)), clRed) << "the new area shows the control";
        }
        // Removed before the next case, whose swatch starts in the same place and must be seen
        // against a plain form.
        delete swatch;
        Application->ProcessMessages();
    }
}

TEST_F(ControlTest, MessagesAreDispatchedSynchronouslyWithTheirResult)
{
    struct TEcho : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        // Leaves out the inherited handler, so the result is the sum for WM_USER and zero for
        // other messages.
        void WndProc(TMessage& m) override { m.Result = m.Msg == WM_USER ? static_cast<std::intptr_t>(m.WParam + m.LParam) : 0; }
    };
    TEcho echo(nullptr);
    // No event loop runs here: Perform hands back the result of the handler directly, 40 + 2.
    EXPECT_EQ(echo.Perform(WM_USER, 40, 2), 42);
    EXPECT_EQ(echo.Perform(WM_USER + 1, 40, 2), 0);
}

TEST_F(ControlTest, APressOnAGraphicControlReachesItInItsOwnCoordinates)
{
    auto* swatch = new TSwatch(Form, clRed);
    swatch->SetParent(Form);
    swatch->SetBounds(50, 40, 20, 20);
    // Starts with values the press cannot produce, so a handler that never ran would be noticed.
    TPoint pressed{-1, -1};
    TMouseButton button = mbMiddle;
    swatch->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        pressed = {x, y};
        button = b;
    };
    int clicks = 0;
    swatch->OnClick = [&](TObject*) { ++clicks; };
    // The point is in the form's client area; less the swatch's origin of (50, 40), it becomes (5,
    // 7). sendEvent delivers at once, so the events can live on the stack.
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
    // 15 across falls inside A, which covers 10 to 29, and 55 falls inside B, which covers 50 to
    // 69. Idle() is what notices the new position.
    TestSeam::PretendCursorPos(TPoint{origin.X + 15, origin.Y + 15});
    Application->Idle();
    TestSeam::PretendCursorPos(TPoint{origin.X + 55, origin.Y + 15});
    Application->Idle();
    // The cursor has not moved since the last call, so this one must add nothing to the log.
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
    // The outer width is the client width plus the left and right frame margins.
    EXPECT_EQ(Form->Width(), 300 + TestSeam::FrameMargins(Form).left() + TestSeam::FrameMargins(Form).right());
    Form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Form->ClientWidth(), 300);
    EXPECT_EQ(Form->ClientHeight(), 200);
    // After showing, Qt's own widget must agree with the size the form reports.
    EXPECT_EQ(TestSeam::ClientWidget(Form)->width(), 300);
    EXPECT_EQ(TestSeam::ClientWidget(Form)->height(), 200);
}

TEST_F(ControlTest, ANormalFormLargerThanTheWorkAreaIsFittedIntoIt)
{
    struct Case {
        const char* what;
        TRect area;
        bool fits;
    };
    const Case cases[] = {
        {"one that fits keeps its place and size", Bounds(0, 0, 1024, 768), true},
        {"too large on both sides", Bounds(0, 0, 512, 384), false},
        {"too tall only, below a top panel", Bounds(0, 30, 1024, 500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(Application);
        // Set before the work area is pretended. The form reaches from 200 to 840 across and 100
        // to 660 down: inside 1024 by 768, too big for 512 by 384, and at 560 high too tall for an
        // area of 500.
        form.SetBounds(200, 100, 640, 560);
        // Client sizes are remembered because the frame added later enlarges the outer bounds,
        // while a form that fits must keep its client area.
        const int clientWidth = form.ClientWidth();
        const int clientHeight = form.ClientHeight();
        TestSeam::PretendWorkArea(c.area);
        // Used twice, after showing and after the frame appears, so both moments have to meet the
        // same conditions.
        auto expectPlaced = [&] {
            if (c.fits) {
                EXPECT_EQ((TPoint{form.Left(), form.Top()}), (TPoint{200, 100}));
                EXPECT_EQ((TPoint{form.ClientWidth(), form.ClientHeight()}), (TPoint{clientWidth, clientHeight}));
                return;
            }
            const TRect bounds = form.BoundsRect();
            EXPECT_TRUE(bounds.Left >= c.area.Left && bounds.Top >= c.area.Top && bounds.Right <= c.area.Right
                        && bounds.Bottom <= c.area.Bottom)
                << bounds.Left << "," << bounds.Top << " " << bounds.Width() << "x" << bounds.Height();
        };
        form.Show();
        Application->ProcessMessages();
        expectPlaced();
        // The window manager's frame makes the window larger again: it is fitted once more.
        TestSeam::PretendFrame(&form, QMargins(1, 20, 1, 1));
        Application->ProcessMessages();
        expectPlaced();
        TestSeam::PretendWorkArea(std::nullopt);
    }
}

TEST_F(ControlTest, ClosingAFormHidesItUnlessTheCloseEventSaysOtherwise)
{
    Form->Show();
    // Captured by reference, so one handler can refuse the first close and allow the second.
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
