/*
 * Checks how a library is found through LD_LIBRARY_PATH, which places it may be loaded from, and
 * which entries it hands out. The fixture saves the variable and the working directory, which the
 * tests change for the whole process, and puts both back. Stub libraries take the driver's place:
 * a complete one, one that lacks an entry, and copies of the complete one in scratch folders with
 * chosen modes and owners. Whether Load succeeds then shows if the place was accepted.
 */
#include "framework/core/Library.h"

#include "framework/kernel/Application.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// STUB_COMPLETE_DIR has to be a string literal, because tests below join it to other literals.
const fs::path CompleteStub = fs::path(STUB_COMPLETE_DIR) / "libBRDDRV.so";

using TEntry = std::int32_t (*)();

// Saves and restores the search path and the working directory; makes scratch directories.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied, because a later setenv may invalidate the pointer. An unset variable
        // leaves the optional empty, so that TearDown can tell it from one set to "".
        if (const char* path = std::getenv("LD_LIBRARY_PATH"))
            FSavedPath = path;
        FSavedDirectory = fs::current_path();
        char pattern[] = "/tmp/library-test-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Scratch = pattern;
        // mkdtemp gives the folder mode 0700; with 0755 others may enter and read it but still not
        // write.
        fs::permissions(Scratch, fs::perms(0755));
    }

    void TearDown() override
    {
        if (FSavedPath)
            setenv("LD_LIBRARY_PATH", FSavedPath->c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        // Leave the scratch folder before it is deleted; a process whose working directory is gone
        // would make current_path() fail in the next SetUp.
        fs::current_path(FSavedDirectory);
        fs::remove_all(Scratch);
    }

    static void SetLibraryPath(const std::string& path) { setenv("LD_LIBRARY_PATH", path.c_str(), 1); }

    // A copy of the complete stub in a new directory under the scratch one, with the given modes.
    fs::path CopyStub(const std::string& name, unsigned directoryMode, unsigned fileMode) const
    {
        const fs::path directory = Scratch / name;
        fs::create_directory(directory);
        fs::copy_file(CompleteStub, directory / "libBRDDRV.so");
        // The modes are set with chmod because the umask could clear bits, such as the group's
        // write bit, from newly created entries.
        chmod((directory / "libBRDDRV.so").c_str(), fileMode);
        chmod(directory.c_str(), directoryMode);
        return directory;
    }

    fs::path Scratch;

private:
    std::optional<std::string> FSavedPath;
    fs::path FSavedDirectory;
};

struct TNameCase {
    const char* Name;
    const char* Expected;
};

// GoogleTest prints a parameter with this operator when a test fails; without it the message would
// show raw bytes.
std::ostream& operator<<(std::ostream& out, const TNameCase& entry) { return out << '"' << entry.Name << '"'; }

class PlatformNameTest : public ::testing::TestWithParam<TNameCase> {};

// The ".dll" ending is matched in any case while the rest keeps its own: "brddrv.DLL" becomes
// "libbrddrv.so". A name without that ending, or with nothing before it, stays as it is.
TEST_P(PlatformNameTest, MapsWindowsNamesOnly)
{
    EXPECT_EQ(TLibrary::PlatformName(GetParam().Name), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Names, PlatformNameTest,
                         ::testing::Values(TNameCase{"BRDDRV.dll", "libBRDDRV.so"},
                                           TNameCase{"brddrv.DLL", "libbrddrv.so"},
                                           TNameCase{"x.dll", "libx.so"},
                                           TNameCase{"libBRDDRV.so", "libBRDDRV.so"},
                                           TNameCase{"BRDDRV", "BRDDRV"},
                                           TNameCase{"BRDDRV.dll.bak", "BRDDRV.dll.bak"},
                                           TNameCase{".dll", ".dll"},
                                           TNameCase{"", ""}));

TEST_F(LibraryTest, MissingLibraryIsNotLoaded)
{
    SetLibraryPath(Scratch.string());
    TLibrary library;
    EXPECT_FALSE(library.Load("NOSUCHDRIVER.dll"));
    EXPECT_FALSE(library.Loaded());
    // Asking for an entry while nothing is loaded gives null.
    EXPECT_EQ(library.Symbol("GetNumCards"), nullptr);
}

TEST_F(LibraryTest, LibraryOnTheSearchPathLoadsAndExportsItsEntries)
{
    // The first folder does not exist; the search must pass over it and go on to the next.
    SetLibraryPath("/nonexistent-directory:" STUB_COMPLETE_DIR);
    TLibrary library;
    ASSERT_TRUE(library.Load("BRDDRV.dll"));
    EXPECT_TRUE(library.Loaded());

    auto entry = reinterpret_cast<TEntry>(library.Symbol("GetNumCards"));
    ASSERT_NE(entry, nullptr);
    // The stub returns the number in this variable, so getting 5 back proves that the pointer
    // really leads into the library.
    setenv("STUB_NUM_CARDS", "5", 1);
    EXPECT_EQ(entry(), 5);
    unsetenv("STUB_NUM_CARDS");
    EXPECT_NE(library.Symbol("RelOutPortDWord"), nullptr);
    EXPECT_EQ(library.Symbol("NoSuchEntry"), nullptr);
}

TEST_F(LibraryTest, PlatformNamesLoadToo)
{
    SetLibraryPath(STUB_COMPLETE_DIR);
    TLibrary library;
    EXPECT_TRUE(library.Load("libBRDDRV.so"));
}

TEST_F(LibraryTest, ExportsOfTheLibrarysDependenciesAreNotItsOwn)
{
    SetLibraryPath(STUB_COMPLETE_DIR);
    TLibrary library;
    ASSERT_TRUE(library.Load("BRDDRV.dll"));
    // A plain dlsym on a library's handle also searches its dependencies, and the C library has
    // both of these names. Symbol must return null for them, or an entry missing from the driver
    // could be answered by another library's function.
    EXPECT_EQ(library.Symbol("getenv"), nullptr);
    EXPECT_EQ(library.Symbol("malloc"), nullptr);
}

TEST_F(LibraryTest, SearchPathEntriesAreTriedInOrder)
{
    // The incomplete stub lacks RelOutPortDWord, so looking that entry up tells which of the two
    // folders was used.
    SetLibraryPath(STUB_INCOMPLETE_DIR ":" STUB_COMPLETE_DIR);
    TLibrary first;
    ASSERT_TRUE(first.Load("BRDDRV.dll"));
    EXPECT_EQ(first.Symbol("RelOutPortDWord"), nullptr);

    // The folders are swapped, and a semicolon separates them as well as a colon does.
    SetLibraryPath(STUB_COMPLETE_DIR ";" STUB_INCOMPLETE_DIR);
    TLibrary second;
    ASSERT_TRUE(second.Load("BRDDRV.dll"));
    EXPECT_NE(second.Symbol("RelOutPortDWord"), nullptr);
}

TEST_F(LibraryTest, FailedLoadKeepsTheEarlierLibrary)
{
    SetLibraryPath(STUB_COMPLETE_DIR);
    TLibrary library;
    ASSERT_TRUE(library.Load("BRDDRV.dll"));
    // A failed Load must not release the library loaded before, since callers may still hold its
    // entries.
    EXPECT_FALSE(library.Load("NOSUCHDRIVER.dll"));
    EXPECT_TRUE(library.Loaded());
    EXPECT_NE(library.Symbol("GetNumCards"), nullptr);
}

struct TPlaceCase {
    const char* Description;
    unsigned DirectoryMode;
    unsigned FileMode;
    bool Loads;
};

std::ostream& operator<<(std::ostream& out, const TPlaceCase& place) { return out << place.Description; }

// LibraryTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LibraryPlaceTest : public LibraryTest, public ::testing::WithParamInterface<TPlaceCase> {};

TEST_P(LibraryPlaceTest, LoadsOnlyFromPlacesOthersCannotWrite)
{
    const TPlaceCase& place = GetParam();
    SetLibraryPath(CopyStub("copy", place.DirectoryMode, place.FileMode).string());
    TLibrary library;
    EXPECT_EQ(library.Load("BRDDRV.dll"), place.Loads) << place.Description;
}

// Each refused row differs from the first in one mode only, so that mode is the cause. The sticky
// bit does not make a writable folder acceptable for the library itself.
INSTANTIATE_TEST_SUITE_P(Places, LibraryPlaceTest,
                         ::testing::Values(TPlaceCase{"private directory and file", 0755, 0644, true},
                                           TPlaceCase{"group-writable directory", 0775, 0644, false},
                                           TPlaceCase{"world-writable directory", 0777, 0644, false},
                                           TPlaceCase{"world-writable sticky directory", 01777, 0644, false},
                                           TPlaceCase{"world-writable file", 0755, 0666, false},
                                           TPlaceCase{"group-writable file", 0755, 0664, false}));

// A folder anywhere above the library's can be renamed away and replaced by whoever may write it:
// the program's own "bin/../lib" lies in such a folder when it is built under a shared one.
TEST_F(LibraryTest, EveryFolderAboveTheLibrarysMustBeTrustedToo)
{
    // The scratch folder lies under /tmp, which is normally sticky, world-writable and root's. The
    // first row loads only if such a folder above is accepted, while the last row shows that the
    // sticky bit is not enough under another owner.
    const struct {
        const char* Description;
        unsigned Mode;
        bool AnotherOwner;
        bool Loads;
    } cases[] = {
        {"a private folder above", 0755, false, true},
        {"a world-writable folder above", 0777, false, false},
        {"a group-writable folder above", 0775, false, false},
        {"a sticky world-writable folder above, not root's", 01777, true, false},
    };
    for (const auto& c : cases) {
        if (c.AnotherOwner && geteuid() != 0)
            continue; // giving a folder to another user needs root
        const fs::path above = Scratch / "above";
        // "bin" stays empty but must exist, because the path "bin/../lib" is resolved through it.
        fs::create_directories(above / "bin");
        fs::create_directories(above / "lib");
        fs::copy_file(CompleteStub, above / "lib" / "libBRDDRV.so");
        if (c.AnotherOwner) {
            ASSERT_EQ(chown(above.c_str(), 65534, 65534), 0);
        }
        chmod(above.c_str(), c.Mode);
        TLibrary library;
        // The rule is checked both for a file given by its path and, below, for one found on the
        // search path.
        EXPECT_EQ(library.LoadFile((above / "bin" / ".." / "lib" / "libBRDDRV.so").string()), c.Loads) << c.Description;
        SetLibraryPath((above / "lib").string());
        EXPECT_EQ(TLibrary().Load("BRDDRV.dll"), c.Loads) << c.Description;
        chmod(above.c_str(), 0755);
        // The next row builds the same tree again, and copy_file would throw if the old copy were
        // still there.
        fs::remove_all(above);
    }
}

TEST_F(LibraryTest, LinkIntoAWorldWritableDirectoryIsRefused)
{
    // The folder holding the link is private and only the target's is open, so the place that
    // counts is the one the link leads to.
    const fs::path open = CopyStub("open", 0777, 0644);
    const fs::path linked = Scratch / "linked";
    fs::create_directory(linked);
    fs::create_symlink(open / "libBRDDRV.so", linked / "libBRDDRV.so");
    SetLibraryPath(linked.string());
    TLibrary library;
    EXPECT_FALSE(library.Load("BRDDRV.dll"));

    chmod(open.c_str(), 0755);
    EXPECT_TRUE(library.Load("BRDDRV.dll")) << "the same link loads once its target's directory is private";
}

TEST_F(LibraryTest, FileOwnedByAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    const fs::path directory = CopyStub("foreign", 0755, 0644);
    // The modes alone would be accepted, as in the first row of the Places suite; only the owner
    // is different.
    ASSERT_EQ(chown((directory / "libBRDDRV.so").c_str(), 65534, 65534), 0);
    SetLibraryPath(directory.string());
    TLibrary library;
    EXPECT_FALSE(library.Load("BRDDRV.dll"));
}

// Relative and empty entries would search the working directory, which holds a copy here.
TEST_F(LibraryTest, WorkingDirectoryIsNeverSearched)
{
    const fs::path directory = CopyStub("here", 0755, 0644);
    // Each row pairs a working directory with a path that would reach the copy from there: "here"
    // from the scratch folder, an empty entry from the copy's own folder. The system's loader
    // reads empty entries as the working directory.
    const struct {
        fs::path WorkingDirectory;
        const char* Path;
    } cases[] = {{Scratch, "here"}, {Scratch, "./here"}, {directory, ":"}, {directory, "/nonexistent-directory::"},
                 {directory, ""}};
    for (const auto& entry : cases) {
        fs::current_path(entry.WorkingDirectory);
        SetLibraryPath(entry.Path);
        TLibrary library;
        EXPECT_FALSE(library.Load("BRDDRV.dll")) << "LD_LIBRARY_PATH=\"" << entry.Path << "\"";
    }
}

TEST_F(LibraryTest, NamesWithADirectoryAreRefused)
{
    // From this folder "./libBRDDRV.so" is an existing file, so it is refused for its directory
    // part and not because it is missing.
    fs::current_path(STUB_COMPLETE_DIR);
    SetLibraryPath(STUB_COMPLETE_DIR);
    for (const std::string& name : {CompleteStub.string(), std::string("./libBRDDRV.so"), std::string("../complete/libBRDDRV.so")}) {
        TLibrary library;
        EXPECT_FALSE(library.Load(name)) << name;
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
