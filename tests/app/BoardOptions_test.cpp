/*
 * Exercises the path from settings text to TBoardOptions and back. Two tables feed
 * ReadBoardSettings: accepted texts are compared with a whole options value, refused ones by what
 * the error message names. Expected values are built from default options plus the stated
 * differences, so a case also fails when an option it does not mention has moved. The remaining
 * tests cover writing, single KEY=VALUE assignments and the rule that ties the slots to the stack
 * type.
 */
#include "app/BoardOptions.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TBoardOptions StartOptions()
{
    return {};
}

// Starts from default options and applies one change, so a case spells out only what differs. The
// parameter is a plain function pointer: the lambdas passed here convert to it only as long as
// they capture nothing.
TBoardOptions With(void (*change)(TBoardOptions&))
{
    TBoardOptions options;
    change(options);
    return options;
}

struct GoodFile {
    const char* name;
    const char* text;
    TBoardOptions expected;
};

class GoodSettingsFiles : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodSettingsFiles, GiveTheirOptionsAndKeepTheStartValueOfMissingKeys)
{
    EXPECT_EQ(ReadBoardSettings(GetParam().text, StartOptions(), "a.ini"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoodSettingsFiles,
    ::testing::Values(
        GoodFile{"Everything",
                 "[board]\nmodel = ZT-CARRIER-X\n\n[options]\nusb-lane=1\nstack-type=2\nslot1=msata\nslot2=mpcie\n"
                 "wireless-slot1=off\nwireless-slot2=on\nwireless-slot3=off\nwireless-slot4=on\n",
                 With([](TBoardOptions& o) { o.UsbLane = 1; o.StackType = 1; o.SlotMode = {1, 0};
                                             // File words and stored numbers differ: stack-type=2
                                             // is held as StackType 1, msata as 1 and mpcie as 0.
                                             // Index 0 belongs to slot 1, so off, on, off, on
                                             // becomes {false, true, false, true}.
                                             o.Wireless = {false, true, false, true}; })},
        GoodFile{"NoBoardGroupAndOneKey", "[options]\nusb-lane = 1\n", With([](TBoardOptions& o) { o.UsbLane = 1; })},
        GoodFile{"CommentsBlanksAndWindowsLineEnds",
                 "; saved by hand\r\n# another comment\r\n\r\n  [options]  \r\n  slot2 = msata \r\nstack-type=2\r\n",
                 With([](TBoardOptions& o) { o.StackType = 1; o.SlotMode = {0, 1}; })},
        GoodFile{"AnEmptyOptionsGroup", "[options]\n", StartOptions()},
        GoodFile{"OnlyTheBoardGroup", "[board]\nmodel=ZT-CARRIER-X\n", StartOptions()},
        GoodFile{"LastValueOfARepeatedKeyCounts", "[options]\nusb-lane=1\nusb-lane=0\n", StartOptions()}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    // A std::string with an explicit length, because the Binary case holds zero bytes; a plain C
    // string would end at the first of them and lose the last two of its 6 bytes.
    std::string text;
    // What the message must name: the line and the key.
    const char* lineAndKey;
};

class BadSettingsFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettingsFiles, AreRefusedNamingTheFileTheLineAndTheKey)
{
    try {
        ReadBoardSettings(GetParam().text, StartOptions(), "/tmp/bad.ini");
        // FAIL records the failure and returns from the test; it throws nothing here, so the
        // handler below cannot mistake it for a refusal.
        FAIL() << "the file was accepted";
    } catch (const ESettingsError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("/tmp/bad.ini"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().lineAndKey), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFiles,
    ::testing::Values(
        BadFile{"UnknownKey", "[options]\nusb-lane=1\ncolour=blue\n", "line 3, key \"colour\""},
        BadFile{"BadUsbLane", "[options]\nusb-lane=2\n", "line 2, key \"usb-lane\""},
        BadFile{"BadStackType", "\n[options]\nstack-type=3\n", "line 3, key \"stack-type\""},
        BadFile{"BadSlotWord", "[options]\nslot1=MSATA\n", "line 2, key \"slot1\""},
        BadFile{"BadWirelessWord", "[options]\nwireless-slot4=yes\n", "line 2, key \"wireless-slot4\""},
        BadFile{"WirelessSlotFive", "[options]\nwireless-slot5=on\n", "line 2, key \"wireless-slot5\""},
        BadFile{"AnotherModel", "[board]\nmodel=ZT-OTHER\n[options]\nusb-lane=1\n", "line 2, key \"model\""},
        BadFile{"UnknownBoardKey", "[board]\nmaker=x\n", "line 2, key \"maker\""},
        BadFile{"KeyOutsideAnyGroup", "usb-lane=1\n", "line 1, key \"usb-lane\""},
        BadFile{"OtherGroup", "[General]\nusb-lane=1\n", "line 2, key \"usb-lane\""},
        BadFile{"NotAnIniFile", "Dear colleague,\nplease set the switches.\n", "line 1"},
        BadFile{"BrokenHeader", "[options\nusb-lane=1\n", "line 1"},
        BadFile{"Empty", "", "line 1"},
        BadFile{"OnlyAnotherGroup", "[General]\n", "line 1"},
        BadFile{"Binary", std::string("PK\x03\x04\0\0", 6), "line 1"},
        BadFile{"MSataWithTypeOne", "[options]\nstack-type=1\nslot2=msata\n", "line 2, key \"stack-type\""},
        BadFile{"MSataWithTheStartStack", "[options]\nusb-lane=0\nslot1=msata\n", "line 3, key \"slot1\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the exact text as well as the round trip, since a writer and reader that shared the same
// mistake would still agree with each other. The alternating wireless values reveal slots written
// in the wrong order.
TEST(BoardSettings, WrittenFilesNameTheModelAndReadBackTheSameOptions)
{
    const TBoardOptions options =
        With([](TBoardOptions& o) { o.UsbLane = 1; o.StackType = 1; o.SlotMode = {1, 1}; o.Wireless = {true, false, true, false}; });
    const std::string text = WriteBoardSettings(options);
    EXPECT_EQ(text, "[board]\nmodel=ZT-CARRIER-X\n\n[options]\nusb-lane=1\nstack-type=2\nslot1=msata\nslot2=msata\n"
                    "wireless-slot1=on\nwireless-slot2=off\nwireless-slot3=on\nwireless-slot4=off\n");
    EXPECT_EQ(ReadBoardSettings(text, StartOptions(), "x.ini"), options);
}

TEST(BoardSettings, AssignmentsTakeTheFileKeysAndWords)
{
    // Both assignments go into the same object, so the second must leave the first in place.
    // Wireless[1] is slot 2.
    TBoardOptions options;
    SetBoardOptionAssignment(options, "stack-type=2");
    SetBoardOptionAssignment(options, "wireless-slot2=off");
    EXPECT_EQ(options, With([](TBoardOptions& o) { o.StackType = 1; o.Wireless[1] = false; }));
    // In turn: no equals sign, no value, no key, an unknown key, and a known key with a word it
    // does not take.
    for (const char* bad : {"stack-type", "stack-type=", "=2", "speed=fast", "slot1=sata"})
        EXPECT_THROW(SetBoardOptionAssignment(options, bad), ESettingsError) << bad;
}

TEST(BoardSettings, OnlyAnMSataSlotOnATypeOneStackIsNotAllowed)
{
    EXPECT_TRUE(StartOptions().Allowed());
    EXPECT_TRUE(With([](TBoardOptions& o) { o.StackType = 1; o.SlotMode = {1, 1}; }).Allowed());
    // Each slot is tried alone, so a check that looked at just one of them would fail. The stack
    // type stays at its start value 0, which files write as 1.
    EXPECT_FALSE(With([](TBoardOptions& o) { o.SlotMode = {0, 1}; }).Allowed());
    EXPECT_FALSE(With([](TBoardOptions& o) { o.SlotMode = {1, 0}; }).Allowed());
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
