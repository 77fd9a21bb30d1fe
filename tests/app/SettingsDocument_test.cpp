// The settings file as a document: the list of recent files and where it is kept, the window's
// title with its mark for changes, Save to the file, and Open Recent with a file that is gone.
#include "app/MainForm.h"
#include "app/RecentFiles.h"
#include "app/SettingsDocument.h"
#include "controls/SetupCtrls.h"
#include "framework/core/Files.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Notice.h"
#include "support/TestSeam.h"
#include "framework/widgets/RadioGroup.h"
#include "support/MainFormFixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The configuration home counts only when it is an absolute path: unset, empty and relative values
// fall back to .config under the home folder. With no absolute home either, the answer is an empty
// path.
TEST(RecentFiles, AreKeptWhereTheXdgRulesSay)
{
    const struct {
        const char* ConfigHome;
        const char* Home;
        std::string Storage;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/telmo-carrier-setup/recent-files"},
        {nullptr, "/home/u", "/home/u/.config/telmo-carrier-setup/recent-files"},
        {"", "/home/u", "/home/u/.config/telmo-carrier-setup/recent-files"},
        {"relative/cfg", "/home/u", "/home/u/.config/telmo-carrier-setup/recent-files"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRecentFiles::DefaultStorage(c.ConfigHome, c.Home), c.Storage)
            << (c.ConfigHome ? c.ConfigHome : "(unset)") << ", " << (c.Home ? c.Home : "(unset)");
}

TEST(RecentFiles, KeepTheLastEightNewestFirstOnceEachAcrossRuns)
{
    QTemporaryDir folder;
    // The folder "config" does not exist yet, so saving the list has to create it.
    const std::string storage = folder.filePath("config/recent-files").toStdString();
    {
        // The inner block ends this object before the next one is made, so what the second object
        // lists can only come from the storage file.
        TRecentFiles recent(storage);
        EXPECT_TRUE(recent.Files().empty());
        // Ten additions to a list of eight leave file10 down to file3.
        for (int i = 1; i <= 10; ++i)
            recent.Add("/data/file" + std::to_string(i) + ".ztsettings");
        // Adding file5 again moves it to the front instead of listing it twice: 5, 10, 9, 8, 7, 6,
        // 4, 3.
        recent.Add("/data/file5.ztsettings");
        // The storage holds one path per line, so a path with a line break would come back as two
        // entries; it is left out of the list.
        recent.Add("/data/with\nbreak.ztsettings");
    }
    TRecentFiles again(storage);
    EXPECT_EQ(again.Files(), (std::vector<std::string>{"/data/file5.ztsettings", "/data/file10.ztsettings",
                                                       "/data/file9.ztsettings", "/data/file8.ztsettings",
                                                       "/data/file7.ztsettings", "/data/file6.ztsettings",
                                                       "/data/file4.ztsettings", "/data/file3.ztsettings"}));
    again.Remove("/data/file9.ztsettings");
    // A fresh object already sees seven entries while the first is still alive, so Remove writes
    // the storage at once and not in a destructor.
    EXPECT_EQ(TRecentFiles(storage).Files().size(), 7u);
    again.Add("relative.ztsettings");
    // A relative path is stored joined to the current folder. It has to be, because a later run
    // may start elsewhere and because relative lines are dropped on reading.
    EXPECT_EQ(again.Files().front(), (std::filesystem::current_path() / "relative.ztsettings").string());
}

TEST(RecentFiles, ABrokenListIsReadAsFarAsItMakesSense)
{
    QTemporaryDir folder;
    const std::string storage = folder.filePath("recent-files").toStdString();
    // Of these five lines the blank, the relative and the repeated one are skipped. The last one
    // counts although no line break ends it.
    WriteFileAtomically(storage, "/a.ztsettings\n\nnot/absolute\n/a.ztsettings\n/b.ztsettings");
    EXPECT_EQ(TRecentFiles(storage).Files(), (std::vector<std::string>{"/a.ztsettings", "/b.ztsettings"}));
    ASSERT_TRUE(std::filesystem::create_directory(folder.filePath("folder").toStdString()));
    // A folder standing where the storage file should be gives an empty list and no exception.
    EXPECT_TRUE(TRecentFiles(folder.filePath("folder").toStdString()).Files().empty());
}

// A document on a bare window, with hooks that record what they were asked.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest()
    {
        // The form's first caption is the base of the title: without a file it stands alone, and
        // with one it follows the file's name.
        Form.SetCaption("Setup");
        FileMenu = new TMenuItem(&Form);
        Open = new TMenuItem(&Form);
        SaveAs = new TMenuItem(&Form);
        // Open and Save As take places 0 and 1 first. The document then puts Open Recent and Save
        // between them, which SaveGoesToTheFileOrAsksForOne checks by index.
        FileMenu->Add(Open);
        FileMenu->Add(SaveAs);
        TSettingsDocument::THooks hooks;
        hooks.Open = [this](const std::string& path) { Calls.push_back("open " + path); };
        hooks.Save = [this](const std::string& path) { Calls.push_back("save " + path); };
        hooks.SaveAs = [this] { Calls.push_back("save as"); };
        // The hook returns the member as it is at the moment of the call, so a test changes the
        // options by assigning Values and then calling Changed.
        hooks.Values = [this] { return Values; };
        Document = std::make_unique<TSettingsDocument>(Form, *FileMenu, 1, 1, std::move(hooks),
                                                       TRecentFiles(Folder.filePath("recent").toStdString()));
    }

    QTemporaryDir Folder;
    TForm Form{nullptr};
    TMenuItem* FileMenu;
    TMenuItem* Open;
    TMenuItem* SaveAs;
    std::vector<int> Values{0, 0};
    std::vector<std::string> Calls;
    // Declared last so that it is destroyed first: its hooks point into this fixture, and it was
    // built on the form and the menu above.
    std::unique_ptr<TSettingsDocument> Document;
};

TEST_F(DocumentTest, TheTitleNamesTheFileAndMarksChangesUntilSaved)
{
    EXPECT_EQ(Form.Caption(), "Setup");
    Values = {1, 0};
    Document->Changed();
    EXPECT_EQ(Form.Caption(), "Setup") << "without a file the title stays";
    // Opened takes the values of this moment, {1, 0}, as the file's, so the title starts without a
    // mark.
    Document->Opened("/data/mine.ztsettings");
    EXPECT_EQ(Form.Caption(), "mine.ztsettings \u2013 Setup");
    Values = {1, 1};
    // {1, 1} differs from the file's {1, 0}, which sets the mark.
    Document->Changed();
    EXPECT_TRUE(Document->Modified());
    EXPECT_EQ(Form.Caption(), "*mine.ztsettings \u2013 Setup");
    Values = {1, 0};
    // The mark comes from comparing values, not from remembering that something changed, so
    // returning to {1, 0} removes it.
    Document->Changed();
    EXPECT_EQ(Form.Caption(), "mine.ztsettings \u2013 Setup") << "back to the file's options";
    Values = {0, 0};
    // Saved takes both the new name and the present {0, 0} as the file's, so no call of Changed is
    // needed to clear a mark.
    Document->Saved("/data/other.ztsettings");
    EXPECT_EQ(Form.Caption(), "other.ztsettings \u2013 Setup");
}

TEST_F(DocumentTest, SaveGoesToTheFileOrAsksForOne)
{
    // No file has been opened yet, so this click reaches the Save As hook; the second click, after
    // Opened, reaches Save with the path.
    Document->SaveEntry()->Click();
    Document->Opened("/data/mine.ztsettings");
    Document->SaveEntry()->Click();
    EXPECT_EQ(Calls, (std::vector<std::string>{"save as", "save /data/mine.ztsettings"}));
    EXPECT_EQ(Document->SaveEntry()->ShortCut(), "Ctrl+S");
    EXPECT_EQ(FileMenu->IndexOf(Document->RecentMenu()), 1);
    EXPECT_EQ(FileMenu->IndexOf(Document->SaveEntry()), 2);
    EXPECT_EQ(FileMenu->IndexOf(SaveAs), 3);
}

TEST_F(DocumentTest, OpenRecentListsTheFilesAndDropsOneThatIsGoneWithANote)
{
    Form.Show();
    EXPECT_FALSE(Document->RecentMenu()->Enabled()) << "nothing to list yet";
    const std::string kept = Folder.filePath("kept & sound.ztsettings").toStdString();
    const std::string gone = Folder.filePath("gone.ztsettings").toStdString();
    WriteFileAtomically(kept, "[options]\n");
    Document->Opened(kept);
    // This file was never written. Opened lists it all the same, because the check for existence
    // comes only when the entry is clicked.
    Document->Opened(gone);
    ASSERT_TRUE(Document->RecentMenu()->Enabled());
    TMenuItem* first = Document->RecentMenu()->Items(0);
    TMenuItem* second = Document->RecentMenu()->Items(1);
    EXPECT_EQ(first->Caption(), "&1 " + gone);
    // A single ampersand in a caption marks the access key, so one that belongs to the path has to
    // be doubled to be shown.
    EXPECT_EQ(second->Caption(), "&2 " + Folder.filePath("kept && sound.ztsettings").toStdString());
    EXPECT_EQ(Document->RecentMenu()->Count(), 2);
    // Clicking the gone file calls no hook; it takes the path off the list and shows a note
    // instead.
    first->Click();
    EXPECT_TRUE(Calls.empty()) << "a file that is gone is not opened";
    EXPECT_EQ(Document->Recent().Files(), std::vector<std::string>{kept});
    EXPECT_FALSE(Document->RecentMenu()->Items(1)->Visible()) << "the entry of the gone file is hidden";
    EXPECT_NE(ShownNotice().find(gone + " no longer exists"), std::string::npos) << ShownNotice();
    // With the gone file removed, the kept one has moved up from the second entry to the first,
    // and a click must open that path.
    Document->RecentMenu()->Items(0)->Click();
    EXPECT_EQ(Calls, std::vector<std::string>{"open " + kept});
}

class MainWindowDocumentTest : public MainFormFixture {};

TEST_F(MainWindowDocumentTest, OpenChangeAndSaveShowInTheTitleAndTheFile)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("mine.ztsettings").toStdString();
    WriteFileAtomically(file, "[options]\nusb-lane = 1\n");
    ASSERT_TRUE(Form->OpenSettingsFileReporting(file));
    EXPECT_EQ(Form->Caption(), "mine.ztsettings \u2013 Setup");
    // The file says lane 1, so choosing lane 0 makes the options differ from it and the mark
    // appears.
    TestSeam::RadioButton(Form->USBRadios, 0)->click();
    Application->ProcessMessages();
    EXPECT_EQ(Form->Caption(), "*mine.ztsettings \u2013 Setup");
    Form->History().UndoEntry()->Click();
    EXPECT_EQ(Form->Caption(), "mine.ztsettings \u2013 Setup") << "undone back to the file";
    // Index 1 is the Type 2 button, which the file must hold as stack-type=2.
    TestSeam::RadioButton(Form->StackTypeRadios, 1)->click();
    Application->ProcessMessages();
    Form->Document().SaveEntry()->Click();
    EXPECT_EQ(Form->Caption(), "mine.ztsettings \u2013 Setup");
    EXPECT_NE(ReadFileContent(file).find("stack-type=2"), std::string::npos) << ReadFileContent(file);
    EXPECT_EQ(Form->Document().Recent().Files().front(), file);
}


// A settings file dropped from a file manager on the main window or a popup opens through Open's
// checks, as one step; anything else dropped is refused at the door.
TEST_F(MainWindowDocumentTest, AFileDroppedOnAnyWindowOpensAsOpenSettingsDoes)
{
    QTemporaryDir folder;
    const std::string good = folder.filePath("dropped.ztsettings").toStdString();
    const std::string bad = folder.filePath("bad.ztsettings").toStdString();
    WriteFileAtomically(good, "[options]\nstack-type = 2\n");
    WriteFileAtomically(bad, "[options]\nstack-type = 7\n");
    // Acts as the window system does: the drop is sent only when the window accepted the drag
    // entering it. Returns that acceptance, which says nothing about whether the file could be
    // opened.
    const auto drop = [](QWidget* window, const std::vector<std::string>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& file : files)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(file)));
        data.setUrls(urls);
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        const bool accepted = enter.isAccepted();
        if (accepted) {
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window, &dropped);
        }
        // Several turns let work queued by the drop, and work queued by that work, finish before
        // the caller checks.
        for (int turn = 0; turn < 5; ++turn)
            Application->ProcessMessages();
        return accepted;
    };
    QWidget* main = TestSeam::Widget(Form)->window();
    EXPECT_TRUE(main->acceptDrops());

    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "text is no file";

    EXPECT_TRUE(drop(main, {good}));
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), 1);
    EXPECT_EQ(Form->Caption(), "dropped.ztsettings \u2013 Setup");
    // The whole file is one undo step, named after the file.
    EXPECT_EQ(Form->History().UndoEntry()->Caption(), "&Undo Open dropped.ztsettings");

    // Undoing brings back Type 1, index 0, so that a wrongly opened good file would show in the
    // last check.
    Form->History().UndoEntry()->Click();
    TMenuItem* root = Form->MainMenu->Items();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Caption() == "&Settings")
            root->Items(i)->Items(0)->Click();
    Application->ProcessMessages();
    ASSERT_TRUE(Form->USBStackTypeHighlight->Popup() && Form->USBStackTypeHighlight->Popup()->Showing());
    QWidget* popup = TestSeam::Widget(Form->USBStackTypeHighlight->Popup())->window();
    std::vector<std::string> boxes;
    // Records the text of each message box and answers it with OK, so the test does not wait for a
    // user.
    TestSeam::AnswerMessageBoxes([&boxes](const std::string& text, const std::string&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    // Both are local files, so the drag is accepted; the contents are checked on opening.
    // stack-type = 7 is refused, and the second file, which would give index 1, is not tried in
    // its place.
    EXPECT_TRUE(drop(popup, {bad, good}));
    ASSERT_EQ(boxes.size(), 1u) << "the first file is opened, with Open's checks";
    EXPECT_NE(boxes[0].find(bad), std::string::npos) << boxes[0];
    EXPECT_EQ(Form->StackTypeRadios->ItemIndex(), 0) << "the refused file changed nothing";
    // The answer function refers to the local list of boxes, so it must be taken out before that
    // list ends.
    TestSeam::AnswerMessageBoxes(nullptr);
}
}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
