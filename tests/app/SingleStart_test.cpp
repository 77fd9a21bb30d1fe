// The claim of the one running copy: each board folder has a copy of its own, apart from the
// embedded board's, so that a start never hands its settings file to another board's window.
#include "app/MainForm.h"
#include "app/ProgramInfo.h"
#include "app/SingleStart.h"
#include "framework/core/Files.h"
#include "framework/kernel/Application.h"
#include "support/TestSeam.h"
#include "framework/widgets/RadioGroup.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The plain ApplicationId stands for the empty path, and a folder's key adds ".board-" and an
// ending of its own. The folders are really created, so that the different spellings of one path
// can be compared with each other and with the key of a second folder.
TEST(SingleStart, EachBoardFolderHasItsOwnKeyHoweverItIsSpelt)
{
    QTemporaryDir temporary;
    const std::string root = temporary.path().toStdString();
    std::filesystem::create_directories(root + "/one/sub");
    std::filesystem::create_directories(root + "/two");
    const std::string one = SingleStartKey(root + "/one");
    EXPECT_EQ(SingleStartKey(""), ProgramInfo::ApplicationId);
    // Searching backwards from position 0 can match nowhere but at the start, so this asks whether
    // the key begins with the id and ".board-".
    EXPECT_EQ(one.rfind(std::string(ProgramInfo::ApplicationId) + ".board-", 0), 0u) << one;
    EXPECT_NE(one, SingleStartKey(root + "/two"));
    for (const std::string& spelling : {root + "/one/", root + "/one/sub/..", root + "/./one"})
        EXPECT_EQ(SingleStartKey(spelling), one) << spelling;
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow. The check between the two changes is an EXPECT, which lets the restoring line run
    // even when the keys differ.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(root);
    EXPECT_EQ(SingleStartKey("one"), one);
    std::filesystem::current_path(here);
}


// The running program's main window, claimed on a session of the test's own; a later start runs
// on a thread while the running copy's event loop turns, as it would in a process of its own.
class SingleStartHandOverTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // Form is read after the base class has finished its own set-up, and TearDown clears the
        // pointer before the base class starts to take things down, so MainForm is not left
        // pointing at a form of an ended test.
        MainForm = Form;
    }
    void TearDown() override
    {
        MainForm = nullptr;
        MainFormFixture::TearDown();
    }
    // Whether the later start with this settings file handed it over (and so would end).
    bool LaterStart(const std::string& file) const
    {
        // The flag is atomic because one thread sets it while the other polls it. The plain
        // handedOver needs no such care: it is written before the flag and read after the join.
        std::atomic<bool> done = false;
        bool handedOver = false;
        std::thread later([&] {
            // A null claim means that another copy runs and has been given the file; a start that
            // gets a claim is itself the running copy.
            handedOver = ClaimSingleStart(file, {}, Session) == nullptr;
            done = true;
        });
        // This thread is the one the running copy lives on. Waiting in join() straight away would
        // stop its event loop, and the later start would find nobody answering.
        while (!done)
            Application->ProcessMessages();
        later.join();
        // One more turn after the join handles what the later start may have posted just before it
        // ended, so the caller sees the form as the hand-over leaves it.
        Application->ProcessMessages();
        return handedOver;
    }

    // The process id keeps test runs that go on at the same time from claiming each other's
    // session.
    const std::string Session = "single-start-test-" + std::to_string(::getpid());
    QTemporaryDir Folder;
};

// The cases run in order on one form, and the state carries over: the good file moves the radio
// group from index 0 to 1, and the bad one must leave it at 1.
TEST_F(SingleStartHandOverTest, ALaterStartBringsTheWindowForwardAndOpensItsFileAsOpenSettingsDoes)
{
    const std::string good = Folder.filePath("type2.ini").toStdString();
    const std::string bad = Folder.filePath("bad.ini").toStdString();
    // The file counts stack types from 1 and ItemIndex counts from 0, so "stack-type = 2" is
    // expected as index 1.
    WriteFileAtomically(good, "[board]\nmodel = ZT-CARRIER-X\n\n[options]\nstack-type = 2\nslot1 = msata\n");
    WriteFileAtomically(bad, "[board]\nmodel = ZT-CARRIER-X\n\n[options]\nstack-type = 7\n");
    std::vector<std::string> boxes;
    TestSeam::AnswerMessageBoxes([&boxes](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    const auto running = ClaimSingleStart("", {}, Session);
    ASSERT_NE(running, nullptr) << "the first start runs";
    QWidget* window = TestSeam::Widget(Form)->window();
    const struct {
        const char* What;
        std::string File;
        int StackType;
        bool Reported;
    } cases[] = {
        {"a start without a file", "", 0, false},
        {"a start with a settings file", good, 1, false},
        {"a start with a bad settings file", bad, 1, true},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count below covers the messages of this start alone.
        boxes.clear();
        window->showMinimized(); // as the user does through the window manager
        Application->ProcessMessages();
        // Without this the later check for a window that is no longer minimized would pass even if
        // the start had done nothing.
        ASSERT_TRUE(window->isMinimized()) << c.What;
        EXPECT_TRUE(LaterStart(c.File)) << c.What;
        EXPECT_FALSE(window->isMinimized()) << c.What << ": the running window comes forward";
        EXPECT_TRUE(window->isVisible()) << c.What;
        EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), c.StackType) << c.What;
        // An ASSERT, because boxes[0] is read next and must exist.
        ASSERT_EQ(boxes.size(), c.Reported ? 1u : 0u) << c.What;
        if (c.Reported) {
            EXPECT_NE(boxes[0].find(bad), std::string::npos) << boxes[0];
        }
    }
}


// The good file is sent first and twelve bad ones after it. Opening the good one would move the
// radio group to index 1, and opening each file would give twelve messages; one message naming
// bad11.ini and an index still at 0 show that the last file replaced the others.
TEST_F(SingleStartHandOverTest, FilesThatArriveWhileADialogIsOpenWaitAndOnlyTheLastIsOpened)
{
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        files.push_back(Folder.filePath(QString("bad%1.ini").arg(i)).toStdString());
        WriteFileAtomically(files.back(), "[options]\nstack-type = 7\n");
    }
    const std::string good = Folder.filePath("type2.ini").toStdString();
    WriteFileAtomically(good, "[options]\nstack-type = 2\n");
    std::vector<std::string> boxes;
    TestSeam::AnswerMessageBoxes([&boxes](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    const auto running = ClaimSingleStart("", {}, Session);
    ASSERT_NE(running, nullptr);
    QDialog dialog(TestSeam::Widget(Form));
    dialog.setModal(true);
    // Shown with show() and not exec(), which would hold the test here until the dialog closed.
    dialog.show();
    Application->ProcessMessages();
    ASSERT_TRUE(Application->ModalOpen());
    // Each start must end at once with its file handed over, even though the running copy cannot
    // open it yet.
    EXPECT_TRUE(LaterStart(good));
    for (const std::string& file : files)
        EXPECT_TRUE(LaterStart(file));
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), 0) << "nothing changes behind the dialog";
    EXPECT_TRUE(boxes.empty()) << "no message stacks on the dialog";
    dialog.close();
    // The waiting file is opened some time after the dialog has closed, so the loop allows up to
    // 30 turns of 10 ms, about 300 ms, and stops at the first message.
    for (int turn = 0; turn < 30 && boxes.empty(); ++turn) {
        QThread::msleep(10);
        Application->ProcessMessages();
    }
    ASSERT_EQ(boxes.size(), 1u) << "one message for the burst";
    EXPECT_NE(boxes[0].find(files.back()), std::string::npos) << boxes[0];
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), 0) << "the last file counts; it was refused";
    // The handler holds a reference to the local boxes, so it is taken away before that vector
    // goes.
    TestSeam::AnswerMessageBoxes(nullptr);
}
}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
