/*
 * Checks how file dialogs choose their starting folder and how a save dialog completes a name with
 * the chosen filter's extension. Each dialog test runs a real QFileDialog: WhileOpen starts a
 * timer and then the blocking prompt, and the timer's callback answers the dialog from inside the
 * prompt's own event loop. One TDialogFolder is passed from prompt to prompt, so a file accepted
 * in one decides where the next opens.
 */
#include "framework/kernel/Application.h"
#include "framework/kernel/FileDialogs.h"
#include "framework/kernel/Form.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

struct ExtensionCase {
    const char* Filter;
    const char* Extension;
};

class FilterExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FilterExtensionTest, IsTheFirstPatternsOwn)
{
    EXPECT_EQ(FilterExtension(GetParam().Filter), GetParam().Extension);
}

// A filter with several patterns gives the first one's extension: (*.png *.jpg) gives png. The
// bare * and an empty filter give an empty string.
INSTANTIATE_TEST_SUITE_P(Table, FilterExtensionTest, ::testing::Values(
    ExtensionCase{"PDF documents (*.pdf)", "pdf"},
    ExtensionCase{"PNG pictures (*.png)", "png"},
    ExtensionCase{"Settings files (*.ini)", "ini"},
    ExtensionCase{"Pictures (*.png *.jpg)", "png"},
    ExtensionCase{"All files (*)", ""},
    ExtensionCase{"", ""}));

// A home folder of its own, so that the user's documents folder is one that the test makes.
class DialogFolderTest : public ::testing::Test {
protected:
    DialogFolderTest()
    {
        // getenv may return null, which a std::string must not be built from. The value is copied
        // because the setenv below can invalidate the pointer.
        FOldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", Home.path().toUtf8().constData(), 1);
        // A user-dirs.dirs file in the user's real configuration folder could name another
        // documents folder, so that folder is moved as well.
        setenv("XDG_CONFIG_HOME", Home.filePath("config").toUtf8().constData(), 1);
    }
    ~DialogFolderTest() override
    {
        setenv("HOME", FOldHome.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }

    std::string Path(const QString& relative) const { return Home.filePath(relative).toStdString(); }

    // Runs a dialog; while it is up, the action gets it and answers it.
    static std::string WhileOpen(const std::function<std::string()>& open, const std::function<void(QFileDialog&)>& action)
    {
        // The prompt blocks in open(), so the timer must be running first; it then fires in the
        // dialog's event loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // Stopped before the action, which may run events itself, so that the dialog is
                // answered once.
                poll.stop();
                action(*dialog);
            }
        });
        poll.start(10);
        return open();
    }

    QTemporaryDir Home;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

private:
    std::string FOldHome;
};

TEST_F(DialogFolderTest, StartsInTheLastFolderUsedElseDocumentsElseHome)
{
    TDialogFolder folder;
    EXPECT_EQ(folder.StartFolder(), Home.path().toStdString()) << "no documents folder: home";
    ASSERT_TRUE(QDir(Home.path()).mkpath("Documents"));
    EXPECT_EQ(folder.StartFolder(), Path("Documents"));
    folder.Remember("");
    EXPECT_EQ(folder.StartFolder(), Path("Documents")) << "a cancelled dialog changes nothing";
    ASSERT_TRUE(QDir(Home.path()).mkpath("boards/a"));
    // Remember gets a file's path and StartFolder gives that file's folder. The file need not
    // exist: settings.ini is never made.
    folder.Remember(Path("boards/a/settings.ini"));
    EXPECT_EQ(folder.StartFolder(), Path("boards/a"));
    ASSERT_TRUE(QDir(Home.filePath("boards")).removeRecursively());
    EXPECT_EQ(folder.StartFolder(), Path("Documents")) << "a folder that has gone is not offered";
}

TEST_F(DialogFolderTest, SaveOpensThereAddsTheFiltersExtensionAndTheNextDialogFollows)
{
    ASSERT_TRUE(QDir(Home.path()).mkpath("Documents"));
    ASSERT_TRUE(QDir(Home.path()).mkpath("out"));
    TDialogFolder folder;
    std::string openedIn;
    const std::string saved = WhileOpen(
        [&] { return PromptSaveFileName(Form.get(), "Export Summary", "PDF documents (*.pdf);;PNG pictures (*.png)",
                                        "summary.pdf", folder); },
        [&](QFileDialog& dialog) {
            openedIn = dialog.directory().absolutePath().toStdString();
            // An absolute path moves the dialog to the out folder too. The name has no extension
            // and the first filter is in force, so pdf is added.
            dialog.selectFile(Home.filePath("out/noext"));
            // accept is a protected slot of QFileDialog, so it is called through the meta-object.
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    EXPECT_EQ(openedIn, Path("Documents"));
    EXPECT_EQ(saved, Path("out/noext.pdf"));

    const std::string png = WhileOpen(
        [&] { return PromptSaveFileName(Form.get(), "Export Summary", "PDF documents (*.pdf);;PNG pictures (*.png)",
                                        "summary.pdf", folder); },
        [&](QFileDialog& dialog) {
            openedIn = dialog.directory().absolutePath().toStdString();
            // As a user does: the file type from its list, then the name typed.
            auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(1);
            // setCurrentIndex alone does not send the signals that QComboBox sends when a user
            // picks an entry, so they are emitted by hand.
            emit types->activated(1);
            emit types->textActivated(types->currentText());
            // A bare name is taken relative to the folder shown, out, and gets png from the second
            // filter.
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText("picture");
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    EXPECT_EQ(openedIn, Path("out")) << "the folder used last in this run";
    EXPECT_EQ(png, Path("out/picture.png"));

    const std::string named = WhileOpen(
        [&] { return PromptSaveFileName(Form.get(), "Save Settings As", "Settings files (*.ini)", "settings.ini", folder); },
        [&](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText("board.cfg");
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    EXPECT_EQ(named, Path("out/board.cfg")) << "a name with an extension keeps it";
}

TEST_F(DialogFolderTest, OpenStartsInTheFolderAndACancelReturnsNothing)
{
    TDialogFolder folder;
    folder.Remember(Path("x.ini"));
    std::string openedIn;
    const std::string chosen = WhileOpen([&] { return PromptOpenFileName(Form.get(), "Open Settings", "Settings files (*.ini)", folder); },
                                         [&](QFileDialog& dialog) {
                                             openedIn = dialog.directory().absolutePath().toStdString();
                                             dialog.reject();
                                         });
    EXPECT_EQ(openedIn, Home.path().toStdString());
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(folder.StartFolder(), Home.path().toStdString());
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
