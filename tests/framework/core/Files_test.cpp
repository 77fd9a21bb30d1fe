#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// For its lifetime the process acts as an ordinary user (nobody) when it runs as root, whom no
// folder's permissions would stop.
class TOrdinaryUser {
public:
    TOrdinaryUser() : FWasRoot(geteuid() == 0)
    {
        if (FWasRoot && (setegid(Nobody) != 0 || seteuid(Nobody) != 0))
            ADD_FAILURE() << "could not act as an ordinary user";
    }
    ~TOrdinaryUser()
    {
        if (FWasRoot && (seteuid(0) != 0 || setegid(0) != 0))
            ADD_FAILURE() << "could not act as root again";
    }
    TOrdinaryUser(const TOrdinaryUser&) = delete;
    TOrdinaryUser& operator=(const TOrdinaryUser&) = delete;

private:
    static constexpr uid_t Nobody = 65534;
    bool FWasRoot;
};

// The target may be written, but its folder takes no new file, so no temporary file can be made
// beside it: writing the target in place instead would leave it half-written on any failure.
TEST_F(FilesTest, WritingWhereNoTemporaryFileCanBeMadeFailsAndLeavesTheOldFileWhole)
{
    const std::string old = "[options]\nusb-lane=1\nstack-type=2\n";
    WriteFileAtomically(Path("a.ini"), old);
    ASSERT_EQ(chmod(Path("a.ini").c_str(), 0666), 0);
    ASSERT_EQ(chmod(Folder.path().toLocal8Bit().constData(), 0555), 0);
    std::string reason;
    bool reportedDone = false;
    {
        TOrdinaryUser user;
        try {
            WriteFileAtomically(Path("a.ini"), "new\n");
            reportedDone = true;
        } catch (const Exception& error) {
            reason = error.what();
        }
    }
    ASSERT_EQ(chmod(Folder.path().toLocal8Bit().constData(), 0700), 0);
    EXPECT_FALSE(reportedDone) << "the write was reported as done";
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadFileContent(Path("a.ini")), old);
    EXPECT_EQ(Entries(), QStringList{"a.ini"});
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
