// A rule's sentence in a popup's status area is shown whole, as pixels, at the scale the test runs
// at (CTest runs this file at scales 1, 1.5 and 2); without a sentence the popup keeps its size.
#include "app/MainForm.h"
#include "controls/SetupCtrls.h"
#include "framework/kernel/Application.h"
#include "support/TestSeam.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/StatusBar.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Inputs a case can replay on the main window. Run turns each value into a click on a radio button
// or a mouse press on a switch bank, so a new value also needs a branch there.
enum class Act { Slot1MSata, Slot2MSata, TypeOne, PressUsbBank, PressModeBank };

struct SentenceCase {
    const char* Name;
    // Replayed in order, with events processed after each one. The order matters: a slot must be
    // set to mSATA before a Type 1 choice has anything to reset.
    std::vector<Act> Steps;
    // True looks for the sentence in ModeHighlight's popup, false in USBStackTypeHighlight's.
    bool ModePopup;
    // Compared exactly, both with the status bar's accessible name and with the text of its label,
    // so any change of wording in the program has to be repeated here.
    const char* Sentence;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of a
// dump of its bytes.
void PrintTo(const SentenceCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Dark pixels: the ink of text on the status bar's light face.
int Ink(const QImage& image)
{
    int count = 0;
    // A grabbed pixmap may come in another format; converting first lets every pixel be read as
    // plain RGB.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // A pixel counts as ink when its grey value is below 128. Paler pixels at the smoothed edges
    // of letters are left out, by the same rule for the window and for the reference.
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += qGray(rgb.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

// The ink of the sentence drawn on one line, without any bound, in the label's font and density.
int ReferenceInk(const QLabel& label, const QString& text, qreal ratio)
{
    const QFontMetrics metrics(label.font());
    // The text starts at (10, 5) and the image is 20 wider than the text, so 10 units stay free at
    // either side and no letter is clipped.
    const QSize size(metrics.horizontalAdvance(text) + 20, metrics.height() + 10);
    // The image is allocated in device pixels, while the painter works in logical units once the
    // ratio is set: at ratio 1.5 a size of 300 x 30 gives 450 x 45 pixels.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label.font());
    painter.setPen(label.palette().color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(10, 5), size), Qt::AlignLeft | Qt::AlignTop, text);
    // Painting is finished before the image is read.
    painter.end();
    return Ink(image);
}

class RuleSentencePixels : public MainFormFixture, public ::testing::WithParamInterface<SentenceCase> {
protected:
    void Run(Act act)
    {
        switch (act) {
        case Act::Slot1MSata: TestSeam::RadioButton(Form->ModeRadios1, 1)->click(); break;
        case Act::Slot2MSata: TestSeam::RadioButton(Form->ModeRadios2, 1)->click(); break;
        case Act::TypeOne: TestSeam::RadioButton(Form->StackTypeRadios, 0)->click(); break;
        case Act::PressUsbBank: Press(Form->USBStackTypeDips, 3, 3); break;
        case Act::PressModeBank: Press(Form->ModeDips, 40, 20); break;
        }
        // The queued events are handled before the next act, so that each step starts from the
        // settled result of the one before.
        Application->ProcessMessages();
    }

    // The events go to the widget of the bank's parent, so the point is moved from the bank's
    // coordinates to the parent's: (3, 3) on a bank at (100, 50) is sent as (103, 53). Both events
    // carry the same point, and the release reports no button as still held.
    static void Press(TDipSwitch* bank, int x, int y)
    {
        const QPointF at(bank->Left() + x, bank->Top() + y);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(TestSeam::Widget(bank->Parent()), &release);
    }

    // A hidden label can carry the same text, so visibility is checked too. Null means that the
    // sentence is not on show.
    static QLabel* SentenceLabel(const TStatusBar* bar, const QString& text)
    {
        for (QLabel* label : TestSeam::Widget(bar)->findChildren<QLabel*>())
            if (label->text() == text && label->isVisible())
                return label;
        return nullptr;
    }

    struct Layout {
        TRect Status, Memo, Buttons[3];
        int ClientHeight;
    };

    // All rectangles are taken in one go after the popup has settled. The components are looked up
    // by name and cast without a check, so the popup must contain these names.
    static Layout LayoutOf(const TPopupForm* popup)
    {
        Layout layout{popup->PopupStatus()->BoundsRect(), {}, {}, popup->ClientHeight()};
        layout.Memo = static_cast<TControl*>(popup->FindComponent("StatusMemo"))->BoundsRect();
        const char* names[] = {"PreviousButton", "NextButton", "DoneButton"};
        for (int i = 0; i < 3; ++i)
            layout.Buttons[i] = static_cast<TControl*>(popup->FindComponent(names[i]))->BoundsRect();
        return layout;
    }
};

TEST_P(RuleSentencePixels, TheWholeSentenceIsDrawnInsideTheStatusArea)
{
    const SentenceCase& c = GetParam();
    for (Act act : c.Steps)
        Run(act);
    const TBoardHighlight* highlight = c.ModePopup ? Form->ModeHighlight : Form->USBStackTypeHighlight;
    TPopupForm* popup = highlight->Popup();
    ASSERT_NE(popup, nullptr);
    const TStatusBar* bar = popup->PopupStatus();
    // The later steps search for the label by this text, so a wrong sentence ends the test here.
    ASSERT_EQ(bar->AccessibleName(), c.Sentence);
    const QString text = QString::fromStdString(c.Sentence);
    QLabel* label = SentenceLabel(bar, text);
    ASSERT_NE(label, nullptr);

    // The status area lies in the window, at its bottom, below the buttons, which keep their
    // places, as do the panel and the memo.
    const Layout shown = LayoutOf(popup);
    EXPECT_EQ(shown.Status.Bottom, popup->ClientHeight());
    EXPECT_EQ(shown.Status.Left, 0);
    EXPECT_EQ(shown.Status.Right, popup->ClientWidth());
    for (const TRect& button : shown.Buttons)
        EXPECT_LE(button.Bottom, shown.Status.Top);
    // The room for extra lines must come from a taller window and not from the memo.
    EXPECT_EQ(shown.Memo.Height(), highlight->RadioPanel()->MemoHeight());
    QWidget* client = TestSeam::ClientWidget(popup);
    // Both the containment check and the grab below work in the client widget's coordinates, so
    // the label's rectangle is mapped there first.
    const QRect labelRect(label->mapTo(client, QPoint(0, 0)), label->size());
    EXPECT_TRUE(client->rect().contains(labelRect));
    EXPECT_TRUE(TestSeam::Widget(bar)->geometry().contains(label->geometry().translated(TestSeam::Widget(bar)->pos())));

    // Every letter is there: the ink inside the label, as the window shows it, is the ink of the
    // sentence drawn on one unbounded line.
    const qreal ratio = client->devicePixelRatioF();
    const QImage pixels = client->grab(labelRect).toImage();
    // When the variable is set, the whole popup is saved for viewing. The ratio is part of the
    // file name, as in SlotOneByTypeOne-1.5.png, so runs at different scales keep separate
    // pictures. The folder must exist already.
    if (const char* folder = std::getenv("RULE_SENTENCE_SHOTS"))
        client->grab().save(QString("%1/%2-%3.png").arg(folder, c.Name).arg(ratio));
    const int reference = ReferenceInk(*label, text, ratio);
    const int drawn = Ink(pixels);
    // With a reference of zero, an empty label would pass both comparisons below.
    ASSERT_GT(reference, 0);
    // A difference of 7 percent is allowed either way: for a reference of 1000 pixels, 930 to 1070
    // pass. Missing letters fall below the lower bound, and foreign dark pixels exceed the upper
    // one.
    EXPECT_GE(drawn, reference * 0.93) << "drawn " << drawn << " of " << reference << " at ratio " << ratio;
    EXPECT_LE(drawn, reference * 1.07) << "drawn " << drawn << " of " << reference << " at ratio " << ratio;
}

// The names become part of the test names, so they must be unique and free of spaces. The sentence
// differs by which slots were changed and by whether the radio button or the bank caused it.
INSTANTIATE_TEST_SUITE_P(Sentences, RuleSentencePixels, ::testing::Values(
    SentenceCase{"SlotOneByTypeOne", {Act::Slot1MSata, Act::TypeOne}, true,
                 "Slot 1 set to mPCIe: a Type 1 stack has no mSATA slots."},
    SentenceCase{"BothSlotsByTypeOne", {Act::Slot1MSata, Act::Slot2MSata, Act::TypeOne}, true,
                 "Slots 1 and 2 set to mPCIe: a Type 1 stack has no mSATA slots."},
    SentenceCase{"BothSlotsByTheUsbBank", {Act::Slot1MSata, Act::Slot2MSata, Act::PressUsbBank}, true,
                 "Slots 1 and 2 set to mPCIe by the press on the USB and CPU type switches."},
    SentenceCase{"SlotTwoByTypeOne", {Act::Slot2MSata, Act::TypeOne}, true,
                 "Slot 2 set to mPCIe: a Type 1 stack has no mSATA slots."},
    SentenceCase{"SlotOneByTheUsbBank", {Act::Slot1MSata, Act::PressUsbBank}, true,
                 "Slot 1 set to mPCIe by the press on the USB and CPU type switches."},
    SentenceCase{"TypeTwoForSlotOne", {Act::Slot1MSata}, false, "Type 2 stack selected: slot 1 is set to mSATA."},
    SentenceCase{"TypeTwoForSlotTwo", {Act::Slot2MSata}, false, "Type 2 stack selected: slot 2 is set to mSATA."}),
    [](const ::testing::TestParamInfo<SentenceCase>& info) { return std::string(info.param.Name); });

// Without a sentence the popup has the size it is built with; a sentence's extra rows go with it.
TEST_F(MainFormFixture, TheStatusAreaReturnsToItsOneLineWhenTheSentenceGoes)
{
    TestSeam::RadioButton(Form->ModeRadios1, 1)->click();
    TestSeam::RadioButton(Form->ModeRadios2, 1)->click();
    TestSeam::RadioButton(Form->StackTypeRadios, 0)->click();
    Application->ProcessMessages();
    TPopupForm* popup = Form->ModeHighlight->Popup();
    ASSERT_NE(popup, nullptr);
    const TRadioPanel* panel = Form->ModeHighlight->RadioPanel();
    // The expected height is computed from the panel, so it follows changes of the panel or memo.
    // The last 19 units are the one-line status area: with a built height of 300 it covers 281 to
    // 300, and the Done button starts at 256.
    const int built = panel->Height() + panel->MemoHeight() + 51;
    EXPECT_GT(popup->ClientHeight(), built) << "the long sentence has more than one line";
    EXPECT_GT(popup->PopupStatus()->Height(), 19);
    // The user's next slot choice clears the sentence.
    TestSeam::RadioButton(Form->StackTypeRadios, 1)->click();
    TestSeam::RadioButton(Form->ModeRadios1, 1)->click();
    Application->ProcessMessages();
    // The popup fetched before the clicks is examined again, so the same window must have shrunk
    // back.
    EXPECT_EQ(popup->PopupStatus()->AccessibleName(), "");
    EXPECT_EQ(popup->ClientHeight(), built);
    EXPECT_EQ(popup->PopupStatus()->BoundsRect(), Bounds(0, built - 19, popup->ClientWidth(), 19));
    EXPECT_EQ(static_cast<TControl*>(popup->FindComponent("DoneButton"))->Top(), built - 44);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
