/*
 * Checks how a binding fills its table of driver entries from a shared library found through
 * LD_LIBRARY_PATH, and when it reports the driver as available. The fixture starts a test with
 * that variable unset; tests that need a driver point it at one of two stub directories and then
 * call BindDriver. Filled tables are compared with addresses that ExportsIn looks up through a
 * TLibrary of its own. The environment belongs to the whole process, so the path must be set
 * before the bind that reads it and put back afterwards.
 */
#include "driver/DriverBinding.h"

#include "framework/kernel/Application.h"
#include "framework/core/Exceptions.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

// Each test puts a stub driver directory on the search path (or none) before binding. The search
// reads the path at each load and opens by absolute path, so one process can try every case.
namespace {

using TEntries = std::array<void*, DriverEntryCount>;

class DriverBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string, because the setenv and unsetenv calls that follow may invalidate
        // the pointer from getenv.
        if (const char* path = std::getenv("LD_LIBRARY_PATH"))
            FSavedPath = path;
        unsetenv("LD_LIBRARY_PATH");
    }

    void TearDown() override
    {
        // An empty optional means the variable did not exist, which is not the same as an empty
        // value, so it is removed again.
        if (FSavedPath)
            setenv("LD_LIBRARY_PATH", FSavedPath->c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        unsetenv("STUB_NUM_CARDS");
    }

    static void SetLibraryPath(const char* path) { setenv("LD_LIBRARY_PATH", path, 1); }

    static TEntries EntriesOf(const TDriverBinding& binding)
    {
        TEntries entries;
        for (int index = 0; index < DriverEntryCount; ++index)
            entries[index] = binding.Entry(index);
        return entries;
    }

    // Each entry of the driver in `directory`, looked up apart from the binding; leaves that
    // directory on the search path.
    static TEntries ExportsIn(const char* directory)
    {
        SetLibraryPath(directory);
        TLibrary library;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, so it compiles only in
        // a void function.
        EXPECT_TRUE(library.Load("BRDDRV.dll"));
        TEntries entries;
        for (int index = 0; index < DriverEntryCount; ++index)
            entries[index] = library.Symbol(DriverEntryNames[index]);
        return entries;
    }

    TDriverBinding Binding;

private:
    std::optional<std::string> FSavedPath;
};

TEST_F(DriverBindingTest, EntryNamesAreDistinctInBindingOrder)
{
    // The set merges equal names, so its size reaches DriverEntryCount only if no name occurs
    // twice.
    const std::set<std::string> distinct(DriverEntryNames, DriverEntryNames + DriverEntryCount);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(DriverEntryCount));
    EXPECT_STREQ(DriverEntryNames[0], "GetNumCards");
    EXPECT_STREQ(DriverEntryNames[16], "EmergencyReboot");
    EXPECT_STREQ(DriverEntryNames[17], "InPortB");
    EXPECT_STREQ(DriverEntryNames[DriverEntryCount - 1], "RelOutPortDWord");
}

TEST_F(DriverBindingTest, WithoutTheDriverNothingIsBoundAndTheNextCallTriesAgain)
{
    Binding.BindDriver();
    EXPECT_FALSE(Binding.DriverAvailable());
    EXPECT_EQ(EntriesOf(Binding), TEntries{});
    EXPECT_THROW(Binding.GetNumCards(), Exception);

    SetLibraryPath(STUB_COMPLETE_DIR);
    Binding.BindDriver();
    EXPECT_TRUE(Binding.DriverAvailable());
}

TEST_F(DriverBindingTest, CompleteDriverBindsEveryEntryToItsOwnName)
{
    const TEntries exports = ExportsIn(STUB_COMPLETE_DIR);
    Binding.BindDriver();
    ASSERT_TRUE(Binding.DriverAvailable());
    EXPECT_EQ(EntriesOf(Binding), exports);
}

TEST_F(DriverBindingTest, GetNumCardsAsksTheDriverEachTime)
{
    SetLibraryPath(STUB_COMPLETE_DIR);
    Binding.BindDriver();
    ASSERT_TRUE(Binding.DriverAvailable());
    // The bind happens once, before the loop, so a count remembered from the first call would fail
    // at "0".
    for (const char* cards : {"3", "0", "12"}) {
        setenv("STUB_NUM_CARDS", cards, 1);
        EXPECT_EQ(Binding.GetNumCards(), std::atoi(cards));
    }
}

TEST_F(DriverBindingTest, CallsAfterBindingChangeNothing)
{
    SetLibraryPath(STUB_COMPLETE_DIR);
    Binding.BindDriver();
    const TEntries bound = EntriesOf(Binding);

    // A fresh load from here would put other addresses in the slots and end the availability, so
    // unchanged results show that no load took place.
    SetLibraryPath(STUB_INCOMPLETE_DIR);
    Binding.BindDriver();
    unsetenv("LD_LIBRARY_PATH");
    Binding.BindDriver();
    EXPECT_TRUE(Binding.DriverAvailable());
    EXPECT_EQ(EntriesOf(Binding), bound);
}

TEST_F(DriverBindingTest, DriverLackingAnEntryStaysUnavailableWithTheOthersBound)
{
    const TEntries exports = ExportsIn(STUB_INCOMPLETE_DIR);
    Binding.BindDriver();
    EXPECT_FALSE(Binding.DriverAvailable());
    EXPECT_EQ(EntriesOf(Binding), exports);
    // The comparison above would also hold if both tables were null throughout; the loop rules
    // that out for all but the last entry.
    for (int index = 0; index < DriverEntryCount - 1; ++index)
        EXPECT_NE(Binding.Entry(index), nullptr) << DriverEntryNames[index];
    EXPECT_EQ(Binding.Entry(DriverEntryCount - 1), nullptr);
    // Slot 0, GetNumCards, is bound here, yet the call throws: one absent entry makes the whole
    // driver unavailable.
    EXPECT_THROW(Binding.GetNumCards(), Exception);
}

TEST_F(DriverBindingTest, EarlierEntriesStayUntilALaterCallOverwritesThem)
{
    const TEntries incomplete = ExportsIn(STUB_INCOMPLETE_DIR);
    Binding.BindDriver();

    unsetenv("LD_LIBRARY_PATH");
    Binding.BindDriver();
    EXPECT_FALSE(Binding.DriverAvailable());
    EXPECT_EQ(EntriesOf(Binding), incomplete) << "a failed load leaves the slots alone";

    const TEntries complete = ExportsIn(STUB_COMPLETE_DIR);
    Binding.BindDriver();
    EXPECT_TRUE(Binding.DriverAvailable());
    EXPECT_EQ(EntriesOf(Binding), complete);
    EXPECT_NE(complete[0], incomplete[0]) << "the two stubs are separate libraries";
}

TEST_F(DriverBindingTest, EntryOutsideTheTableIsAnError)
{
    EXPECT_THROW(Binding.Entry(-1), Exception);
    // Valid indexes run from 0 to DriverEntryCount - 1, so the count itself is the first one past
    // the end.
    EXPECT_THROW(Binding.Entry(DriverEntryCount), Exception);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
