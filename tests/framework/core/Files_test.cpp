/*
 * Checks that a file is replaced as a whole or not at all, and that a failure reaches the caller
 * as an exception with a reason. The tests work in a temporary folder of their own and compare the
 * target's content afterwards, often with the folder's listing, where a leftover temporary file
 * would show. Failures come from writes left uncommitted, from folders that take no file, from
 * system calls replaced by ones that fail at a planned step, and from a small file system that is
 * really full.
 */
#include "framework/core/Exceptions.h"
#include "framework/core/Files.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (Folder.path() + "/").toStdString() + name; }
    // Hidden shows temporary files whose names start with a dot, and System shows entries such as
    // FIFOs; without them a leftover could go unnoticed.
    QStringList Entries() const { return QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir Folder;
};

TEST_F(FilesTest, AnAtomicWriteReplacesTheWholeFileAndLeavesNothingElse)
{
    // The first content is longer than the second, so a file overwritten without being cut would
    // keep a tail of old text.
    WriteFileAtomically(Path("a.ini"), "old content that is longer\n");
    WriteFileAtomically(Path("a.ini"), "new\n");
    EXPECT_EQ(ReadFileContent(Path("a.ini")), "new\n");
    EXPECT_EQ(Entries(), QStringList{"a.ini"});
}

TEST_F(FilesTest, AnInterruptedWriteLeavesTheOldFileIntact)
{
    WriteFileAtomically(Path("a.ini"), "[options]\nusb-lane=1\n");
    {
        // The scope ends the object's life before the checks below, so its destructor must already
        // have removed the temporary file.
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
    // Remembered before the identity changes, because geteuid() no longer returns 0 afterwards.
    TOrdinaryUser() : FWasRoot(geteuid() == 0)
    {
        // The group goes first: once the effective user is no longer root, the process may not
        // change its group.
        if (FWasRoot && (setegid(Nobody) != 0 || seteuid(Nobody) != 0))
            ADD_FAILURE() << "could not act as an ordinary user";
    }
    ~TOrdinaryUser()
    {
        // The reverse order of the constructor: the user must be root again before the group can
        // be set. This works because seteuid leaves the real user ID as it was.
        if (FWasRoot && (seteuid(0) != 0 || setegid(0) != 0))
            ADD_FAILURE() << "could not act as root again";
    }
    // A copy would switch back to root when it ended, while the first object still stood for an
    // ordinary user.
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
    // Anyone may write the file itself, so the folder's mode is the one obstacle left.
    ASSERT_EQ(chmod(Path("a.ini").c_str(), 0666), 0);
    ASSERT_EQ(chmod(Folder.path().toLocal8Bit().constData(), 0555), 0);
    std::string reason;
    bool reportedDone = false;
    {
        // The scope returns the process to root before the folder's mode is changed back; an
        // ordinary user could not do that to root's folder.
        TOrdinaryUser user;
        try {
            WriteFileAtomically(Path("a.ini"), "new\n");
            reportedDone = true;
        } catch (const Exception& error) {
            reason = error.what();
        }
    }
    // The folder must be writable again, or an ordinary user running the test could not empty and
    // remove it at the end.
    ASSERT_EQ(chmod(Folder.path().toLocal8Bit().constData(), 0700), 0);
    EXPECT_FALSE(reportedDone) << "the write was reported as done";
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadFileContent(Path("a.ini")), old);
    EXPECT_EQ(Entries(), QStringList{"a.ini"});
}

// System calls that fail at a chosen step, as a full disk, a lost device or an exceeded quota do.
struct TFailingCalls {
    int FailingWrite = 0; // the n-th write fails (1 = the first); 0 = none
    std::size_t BytesPerWrite = 0; // a write takes at most this many bytes; 0 = all
    int WriteError = ENOSPC;
    // For Sync and Close, 0 means the real result is passed on; another value is the errno to fail
    // with.
    int SyncError = 0;
    int CloseError = 0;

    TFileWriteCalls Calls() const
    {
        // The counter is shared because copies of a std::function copy what it captured; with a
        // plain int, each copy would count writes by itself. Each call of Calls starts a new
        // count.
        auto writes = std::make_shared<int>(0);
        // The functions capture a copy of the plan, so they stay valid after this object is gone.
        const TFailingCalls plan = *this;
        TFileWriteCalls calls = TFileWriteCalls::System();
        calls.Write = [plan, writes](int descriptor, const void* bytes, std::size_t count) -> ssize_t {
            // Counting starts at 1, so a FailingWrite of 0 never matches.
            if (++*writes == plan.FailingWrite) {
                errno = plan.WriteError;
                return -1;
            }
            // A short write is a success that reports fewer bytes, so the caller must go on with
            // the rest.
            return ::write(descriptor, bytes, plan.BytesPerWrite ? std::min(count, plan.BytesPerWrite) : count);
        };
        calls.Sync = [plan](int descriptor) {
            if (plan.SyncError == 0)
                return ::fsync(descriptor);
            errno = plan.SyncError;
            return -1;
        };
        calls.Close = [plan](int descriptor) {
            // The descriptor is really closed even when a failure is to be reported; otherwise
            // each such case would leave one open.
            const int result = ::close(descriptor);
            if (plan.CloseError == 0)
                return result;
            errno = plan.CloseError;
            return -1;
        };
        return calls;
    }
};

TEST_F(FilesTest, AFailureAtAnyStepOfAWriteKeepsTheOldFileWholeAndGivesTheSystemsReason)
{
    struct TCase {
        const char* Name;
        TFailingCalls Plan;
        const char* Reason;
    };
    // The plan's numbers follow the field order of TFailingCalls. With {3, 5, ENOSPC} the 64 new
    // bytes go out five at a time: two writes take 10 bytes and the third fails, so a partly
    // written temporary file has to be cleaned up.
    const TCase cases[] = {
        {"the first write fails", {1, 0, ENOSPC}, "No space left on device"},
        {"a later write fails after part was written", {3, 5, ENOSPC}, "No space left on device"},
        {"the flush to the disk fails", {0, 0, 0, EIO}, "Input/output error"},
        {"the close fails", {0, 0, 0, 0, EDQUOT}, "Disk quota exceeded"},
    };
    const std::string old = "[options]\nusb-lane=1\nstack-type=2\n";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written with the real system calls, so each case starts from the same old file.
        WriteFileAtomically(Path("a.ini"), old);
        std::string reason;
        try {
            WriteFileAtomically(Path("a.ini"), std::string(64, 'n'), c.Plan.Calls());
        } catch (const Exception& error) {
            reason = error.what();
        }
        // The reason stays empty when nothing is thrown, so a failure that goes unreported is
        // caught here too.
        EXPECT_EQ(reason, c.Reason);
        EXPECT_EQ(ReadFileContent(Path("a.ini")), old);
        EXPECT_EQ(Entries(), QStringList{"a.ini"});
    }
}

TEST_F(FilesTest, WritesThatTakeAFewBytesAtATimeStillWriteTheWholeFile)
{
    TFailingCalls plan;
    // The content is 46 bytes long, so it takes at least 16 writes, the last of a single byte.
    plan.BytesPerWrite = 3;
    const std::string content = "[options]\nusb-lane=1\nstack-type=2\nslot1=msata\n";
    WriteFileAtomically(Path("a.ini"), content, plan.Calls());
    EXPECT_EQ(ReadFileContent(Path("a.ini")), content);
}

TEST_F(FilesTest, AReplacedFileKeepsItsPermissionsAndALinkKeepsPointingAtIt)
{
    WriteFileAtomically(Path("real.ini"), "old\n");
    ASSERT_EQ(chmod(Path("real.ini").c_str(), 0640), 0);
    // A relative link target is resolved from the link's own folder, so this leads to real.ini
    // beside it.
    ASSERT_EQ(symlink("real.ini", Path("link.ini").c_str()), 0);
    WriteFileAtomically(Path("link.ini"), "new\n");
    struct stat link {};
    // lstat describes the link itself, where stat below follows it. Had the write replaced the
    // link by a file, S_ISLNK would be false.
    ASSERT_EQ(lstat(Path("link.ini").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    struct stat real {};
    ASSERT_EQ(stat(Path("real.ini").c_str(), &real), 0);
    // The mask drops the file-type bits and keeps the permission bits.
    EXPECT_EQ(real.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileContent(Path("real.ini")), "new\n");
}

TEST_F(FilesTest, OnlyRegularFilesAreReadOrReplaced)
{
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    // Opening a FIFO for reading would wait for a writer forever; it is refused at once instead.
    try {
        ReadFileContent(Path("pipe"));
        FAIL() << "a FIFO was read";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "it is not a regular file");
    }
    EXPECT_THROW(WriteFileAtomically(Path("pipe"), "x"), Exception);
    struct stat status {};
    ASSERT_EQ(stat(Path("pipe").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was replaced";
    try {
        // This device never reports an end, so reading until the end of the file would not finish.
        ReadFileContent("/dev/zero");
        FAIL() << "a device was read";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "it is not a regular file");
    }
}

// A small file system of its own, filled to the last byte: mounting needs root, as in CI.
class FullDiskTest : public FilesTest {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a file system needs root";
        // The mount covers the temporary folder, so Path and Entries lead into the small file
        // system from here on.
        ASSERT_EQ(mount("tmpfs", Folder.path().toLocal8Bit().constData(), "tmpfs", 0, "size=16k"), 0)
            << std::strerror(errno);
        // Set only once the mount has succeeded: TearDown also runs after a skipped or failed
        // SetUp and must not unmount then.
        FMounted = true;
    }
    void TearDown() override
    {
        // This has to happen before the fixture's members are destroyed, because a folder cannot
        // be removed while a file system is mounted on it.
        if (FMounted)
            umount(Folder.path().toLocal8Bit().constData());
    }

    void FillDisk()
    {
        std::ofstream filler(Path("filler"), std::ios::binary);
        const std::string block(1024, 'f');
        // The flush hands each block to the system at once. Without it the stream's buffer could
        // accept a block that the disk then has no room for. The loop ends when the stream fails.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }

private:
    bool FMounted = false;
};

TEST_F(FullDiskTest, SavingOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    const std::string old(64, 'o');
    WriteFileAtomically(Path("a.ztsettings"), old);
    FillDisk();
    // Even 64 bytes, the size of the old file, need new space, since the old content stays until
    // the new one is complete.
    for (const std::size_t size : {std::size_t{64}, std::size_t{16000}}) {
        SCOPED_TRACE(size);
        std::string reason;
        try {
            WriteFileAtomically(Path("a.ztsettings"), std::string(size, 'n'));
        } catch (const Exception& error) {
            reason = error.what();
        }
        EXPECT_EQ(reason, "No space left on device");
        EXPECT_EQ(ReadFileContent(Path("a.ztsettings")), old);
    }
    EXPECT_EQ(Entries(), (QStringList{"a.ztsettings", "filler"}));
}

TEST_F(FilesTest, ReadingFailsWithAReasonForMissingFoldersAndLargeFiles)
{
    EXPECT_THROW(ReadFileContent(Path("none.ini")), Exception);
    EXPECT_THROW(ReadFileContent(Folder.path().toStdString()), Exception);
    WriteFileAtomically(Path("big"), std::string(2000, 'x'));
    // The second argument is the largest size accepted: 2000 bytes fail with a limit of 1000 and
    // pass with one of exactly 2000.
    EXPECT_THROW(ReadFileContent(Path("big"), 1000), Exception);
    EXPECT_EQ(ReadFileContent(Path("big"), 2000).size(), 2000u);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
