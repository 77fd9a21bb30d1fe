/*
 * Exercises the global Application and Screen objects: idle notification, exception reporting,
 * message boxes and the list of forms. Work that is queued happens in short runs of a local event
 * loop, and TestSeam answers message boxes in place of a user. Because the tests share these
 * objects, the handlers and pretended values they install are taken away again before the locals
 * captured by those handlers go out of scope.
 */
#include "framework/kernel/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/kernel/Control.h"
#include "framework/kernel/Form.h"
#include "support/TestMain.h"
#include "support/TestSeam.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until it has been idle, so that queued idle work has happened.
void RunLoopBriefly(int milliseconds)
{
    // The length of the run is fixed by the timer; nothing here detects idleness. The timer's own
    // event counts as activity, which the idle counts below have to allow for.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(Idle, FiresWhenTheQueueEmptiesAndNotAgainUntilNewEvents)
{
    int idles = 0;
    Application->Initialize();
    Application->OnIdle = [&](TObject* sender, bool&) {
        EXPECT_EQ(sender, Application);
        ++idles;
    };
    RunLoopBriefly(50);
    const int afterFirstRun = idles;
    EXPECT_GE(afterFirstRun, 1);
    RunLoopBriefly(50);
    // Only the guard timer's own event arrived meanwhile: at most one more idle moment for it.
    EXPECT_LE(idles - afterFirstRun, 2);
    // Taken after the quiet run, so that the rise checked below comes after the five posted
    // events. Qt owns and deletes posted events.
    const int beforeEvents = idles;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
    RunLoopBriefly(50);
    EXPECT_GT(idles, beforeEvents);
    Application->OnIdle = nullptr;
}

TEST(Idle, AHandlerMayUnhookItselfWhileRunning)
{
    int calls = 0;
    Application->OnIdle = [&](TObject*, bool&) {
        // Counting comes before unhooking, because clearing OnIdle may release the very handler
        // that is running, along with its captures.
        ++calls;
        Application->OnIdle = nullptr;
    };
    Application->Idle();
    Application->Idle();
    EXPECT_EQ(calls, 1);
}

TEST(Exceptions, TheStandardReportGoesToOnExceptionWhenAssigned)
{
    std::string reported;
    TObject* reportedSender = nullptr;
    Application->OnException = [&](TObject* sender, const std::exception& error) {
        reportedSender = sender;
        reported = error.what();
    };
    TForm form(nullptr);
    try {
        throw EOutOfResources("Not enough timers available");
    } catch (...) {
        // Receives the sender but no error: the exception is taken from the one being handled, so
        // the call has to stay inside the catch block.
        Application->HandleCurrentException(&form);
    }
    EXPECT_EQ(reported, "Not enough timers available");
    EXPECT_EQ(reportedSender, &form);
    Application->OnException = nullptr;
}

// A control whose painting fails, as one drawing a broken picture would: with the same fault each
// time, or with one numbered after the paint.
class TFailingPaint : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // Raised before the throw, so the first numbered message reads "Paint 1 failed."
    int Paints = 0;
    bool Numbered = false;

protected:
    void Paint() override
    {
        ++Paints;
        throw EInvalidGraphic(Numbered ? "Paint " + std::to_string(Paints) + " failed." : "The picture could not be decoded.");
    }
};

TEST(Exceptions, AFaultWhilePaintingIsReportedAfterThePaintAndTheSameFaultOnce)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* control = new TFailingPaint(&form);
    control->SetParent(&form);
    control->SetBounds(10, 10, 50, 50);
    std::vector<std::string> reports;
    TestSeam::AnswerMessageBoxes([&](const std::string& text, const std::string&, unsigned) {
        reports.push_back(text);
        return IDOK;
    });
    form.Show();
    RunLoopBriefly(30);
    ASSERT_GE(control->Paints, 1);
    EXPECT_EQ(reports, std::vector<std::string>{"The picture could not be decoded."});
    // repaint() paints at once, so this adds three more faults with the same text.
    for (int paint = 0; paint < 3; ++paint)
        TestSeam::ClientWidget(&form)->repaint();
    RunLoopBriefly(30);
    EXPECT_EQ(reports.size(), 1u) << "a fault that every repaint meets is reported once";

    // From here each fault has its own text and is no longer taken for a repeat.
    control->Numbered = true;
    const int paintsBefore = control->Paints;
    TestSeam::ClientWidget(&form)->repaint();
    ASSERT_GT(control->Paints, paintsBefore) << "the repaint ran";
    EXPECT_EQ(reports.size(), 1u) << "nothing is reported from inside the paint";
    RunLoopBriefly(30);
    ASSERT_EQ(reports.size(), 2u);
    // If four paints had run before, the repaint is the fifth and the report reads "Paint 5
    // failed."
    EXPECT_EQ(reports.back(), "Paint " + std::to_string(paintsBefore + 1) + " failed.");
    TestSeam::AnswerMessageBoxes(nullptr);
}

TEST(MessageBoxes, ATestHandlerAnswersInsteadOfTheUser)
{
    std::string caption;
    unsigned flags = 0;
    TestSeam::AnswerMessageBoxes([&](const std::string&, const std::string& c, unsigned f) {
        caption = c;
        flags = f;
        // MB_DEFBUTTON2 makes Cancel the default of a Retry/Cancel box, so this answer cannot be
        // mistaken for the default.
        return IDRETRY;
    });
    EXPECT_EQ(Application->MessageBox("text", "Total A/D failure", MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2), IDRETRY);
    EXPECT_EQ(caption, "Total A/D failure");
    EXPECT_EQ(flags, MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    TestSeam::AnswerMessageBoxes(nullptr);
}

// The program's icon in a box such as About is a picture a screen reader can name.
TEST(MessageBoxes, TheProgramIconIsNamed)
{
    QCoreApplication::setApplicationName("Settings");
    // Without a handler a real box opens, which the icon check needs.
    TestSeam::AnswerMessageBoxes(nullptr);
    // The starting text survives if the timer finds no box, so a failure shows how far the check
    // got.
    QString pictureName = "no box was shown";
    // Queued before MessageBox is called, since that call blocks; the timer then fires inside the
    // box's own loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto* picture = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        pictureName = picture ? picture->accessibleName() : "no picture";
        // Closes the box, without which MessageBox would not return.
        box->done(QMessageBox::Ok);
    });
    EXPECT_EQ(Application->MessageBox("Setup 1.0.0", "About Setup", MB_OK | MB_USERICON), IDOK);
    EXPECT_EQ(pictureName.toStdString(), "Settings icon");
}

TEST(Screen, SizeAndFormsCanBeSteered)
{
    TestSeam::PretendScreenSize(TPoint{1024, 768});
    EXPECT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Screen->Height(), 768);
    TestSeam::PretendScreenSize(std::nullopt);
    // Also serves as an index: with n forms present, the new one is expected at position n.
    const int before = Screen->FormCount();
    {
        TForm form(nullptr);
        EXPECT_EQ(Screen->FormCount(), before + 1);
        EXPECT_EQ(Screen->Forms(before), &form);
    }
    EXPECT_EQ(Screen->FormCount(), before);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
