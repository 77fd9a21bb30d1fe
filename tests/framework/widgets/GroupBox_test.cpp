/*
 * Checks TGroupBox: where its children sit, its caption as title and accessible name, the colour
 * and font it takes from its parent, and how it paints. The fixture puts a 200 x 120 box on a lime
 * form. Geometry is compared between the framework's coordinates and Qt's own, while the painting
 * test samples pixels of an image made by Render.
 */
#include "framework/kernel/Form.h"
#include "framework/kernel/Panel.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/Label.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>

#include <memory>

namespace {

class GroupBoxTest : public ::testing::Test {
protected:
    GroupBoxTest()
    {
        // The fixture gives the box no colour of its own, so lime found on it must come from the
        // form.
        Form->SetColor(clLime);
        Box->SetParent(Form.get());
        Box->SetBounds(10, 10, 200, 120);
    }

    // Grabs the widget with its children without showing it on a screen. Pixel positions count
    // from the box's own corner.
    QImage Render() const { return TestSeam::Widget(Box)->grab().toImage(); }

    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TGroupBox* Box = new TGroupBox(Form.get());
};

TEST_F(GroupBoxTest, ChildrenSitAtTheirPositionFromTheFramesCorner)
{
    auto* inner = new TPanel(Form.get());
    inner->SetParent(Box);
    inner->SetBounds(8, 4, 50, 30);
    EXPECT_EQ(TestSeam::Widget(inner)->parentWidget(), TestSeam::Widget(Box));
    EXPECT_EQ(TestSeam::Widget(inner)->geometry(), QRect(8, 4, 50, 30));
    // Subtracting two screen positions cancels out where the form happens to be.
    EXPECT_EQ(inner->ClientToScreen({0, 0}).X - Box->ClientToScreen({0, 0}).X, 8);
    EXPECT_EQ(inner->ClientToScreen({0, 0}).Y - Box->ClientToScreen({0, 0}).Y, 4);
}

TEST_F(GroupBoxTest, CaptionIsTheTitleAndTheAccessibleName)
{
    Box->SetCaption("&Jumpers");
    EXPECT_EQ(static_cast<QGroupBox*>(TestSeam::Widget(Box))->title(), "&Jumpers");
    EXPECT_EQ(Box->AccessibleName(), "Jumpers");
    EXPECT_EQ(Box->AccessibleRole(), arGrouping);
}

TEST_F(GroupBoxTest, TakesTheParentsColourAndFont)
{
    // Set after the box already has its parent, so the change has to travel down to it and on to
    // its widget.
    Form->Font().SetSize(14);
    EXPECT_EQ(Box->Color(), clLime);
    EXPECT_EQ(Box->Font().Size(), 14);
    EXPECT_EQ(TestSeam::Widget(Box)->font().pointSize(), 14);
}

TEST_F(GroupBoxTest, PaintsFrameAndCaptionWithLabelsOnTop)
{
    Box->SetCaption("WWWW");
    auto* label = new TLabel(Form.get());
    label->SetParent(Box);
    label->SetColor(clRed);
    label->SetCaption(" ");
    // Turned off before SetBounds, because an auto-sized label ignores the size it is given. The
    // label then covers columns 60 to 99 and rows 50 to 69, with the sampled point (80, 60) near
    // its middle.
    label->SetAutoSize(false);
    label->SetBounds(60, 50, 40, 20);
    const QImage image = Render();
    const QColor lime(0, 255, 0);
    const int titleHeight = QFontMetrics(Box->Font().ToQFont()).height();
    // The label over the frame's interior; the parent's colour beside the caption, above the frame.
    EXPECT_EQ(image.pixelColor(80, 60), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(150, 1), lime);
    // The caption has dark text in the top row, and the frame shows down the left side.
    bool titleInk = false;
    for (int y = 0; y < titleHeight; ++y)
        for (int x = 0; x < 80; ++x)
            titleInk = titleInk || qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(titleInk);
    bool frame = false;
    // Row 80 lies below the caption, and columns 0 to 9 are left of the label. One pixel that is
    // not lime is enough, so the frame's exact place and style stay free.
    for (int x = 0; x < 10; ++x)
        frame = frame || image.pixelColor(x, 80) != lime;
    EXPECT_TRUE(frame);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
