#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (Folder.path() + "/").toStdString() + name; }
    QStringList Entries() const { return QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir Folder;
};

TEST_F(FilesTest, AnAtomicWriteReplacesTheWholeFileAndLeavesNothingElse)
{
    WriteFileAtomically(Path("a.ini"), "old content that is longer\n");
    WriteFileAtomically(Path("a.ini"), "new\n");
    EXPECT_EQ(ReadFileContent(Path("a.ini")), "new\n");
    EXPECT_EQ(Entries(), QStringList{"a.ini"});
}

TEST_F(FilesTest, AnInterruptedWriteLeavesTheOldFileIntact)
{
    WriteFileAtomically(Path("a.ini"), "[options]\nusb-lane=1\n");
    {
        TAtomicFile file(Path("a.ini"));
        file.Write("[options]\nusb-la");
        // The writer stops here, as on an error or a crash half-way: no Commit.
    }
    EXPECT_EQ(ReadFileContent(Path("a.ini")), "[options]\nusb-lane=1\n");
    EXPECT_EQ(Entries(), QStringList{"a.ini"});
}

TEST_F(FilesTest, WritingWhereNoFileCanBeMadeFailsWithAReason)
{
    try {
        WriteFileAtomically(Path("missing/a.ini"), "x");
        FAIL() << "the write was reported as done";
    } catch (const Exception& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(FilesTest, ReadingFailsWithAReasonForMissingFoldersAndLargeFiles)
{
    EXPECT_THROW(ReadFileContent(Path("none.ini")), Exception);
    EXPECT_THROW(ReadFileContent(Folder.path().toStdString()), Exception);
    WriteFileAtomically(Path("big"), std::string(2000, 'x'));
    EXPECT_THROW(ReadFileContent(Path("big"), 1000), Exception);
    EXPECT_EQ(ReadFileContent(Path("big"), 2000).size(), 2000u);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
