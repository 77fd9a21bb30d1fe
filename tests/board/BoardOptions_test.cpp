/*
 * Checks how board settings are read from text, written back, changed by key=value assignments and
 * summed up, and how unusable ones are refused. Both declarations are loaded once and shared;
 * small helpers bind the default board, while calls for the second board pass its own declaration.
 * Expected options are built from the start options, so a key that a text leaves out is expected
 * to keep its start value. Refused input must throw ESettingsError, which is checked by its
 * message or by its place and reason. Summaries are compared with those of a model given the same
 * choices.
 */
#include "board/BoardCheck.h"
#include "board/BoardOptions.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TBoardDeclaration DeclarationIn(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return LoadBoardDeclaration(text.str(), path);
}

const TBoardDeclaration& Board()
{
    static const TBoardDeclaration board = DeclarationIn(BOARD_DECLARATION);
    return board;
}

const TBoardDeclaration& SecondBoard()
{
    static const TBoardDeclaration board = DeclarationIn(SECOND_BOARD);
    return board;
}

TBoardOptions StartOptions()
{
    return TBoardOptions::StartOf(Board());
}

// The start options with some options given by name and value index.
TBoardOptions With(std::initializer_list<std::pair<const char*, int>> values, const TBoardDeclaration& board = Board())
{
    // The numbers are indexes into an option's values, not the words of a file: stack-type 1 is
    // Type 2, which a file writes as stack-type=2.
    TBoardOptions options = TBoardOptions::StartOf(board);
    for (const auto& [name, value] : values) {
        const int option = board.FindOption(name);
        EXPECT_GE(option, 0) << name;
        // EXPECT_GE doesn't leave the function, so the guard keeps an unknown name's negative
        // index away from Values.
        if (option >= 0)
            options.Values[option] = value;
    }
    return options;
}

TBoardOptions ReadBoardSettings(const std::string& text, const TBoardOptions& start, const std::string& fileName)
{
    return ::ReadBoardSettings(Board(), text, start, fileName);
}

void SetBoardOptionAssignment(TBoardOptions& options, const std::string& assignment)
{
    ::SetBoardOptionAssignment(Board(), options, assignment);
}

// The call must be refused with an ESettingsError of the place and the reason; gives its message.
std::string Refusal(const std::function<void()>& call, const std::string& place, const std::string& reason)
{
    try {
        call();
        // ADD_FAILURE marks the test failed and goes on, so an accepted call ends at the empty
        // return below. An exception of another type isn't caught here and reaches GoogleTest,
        // which by default reports it as a failure.
        ADD_FAILURE() << "accepted";
    } catch (const ESettingsError& error) {
        EXPECT_EQ(error.Place(), place);
        EXPECT_EQ(error.Reason(), reason);
        return error.what();
    }
    return "";
}

// A settings file and where and why it is refused.
struct RefusedFile {
    std::string text;
    const char* place;
    const char* reason;
};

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

// In the row with comments, slot2 = msata stands before stack-type=2 and is still accepted, so the
// two are judged together and not line by line. The row with letter cases expects nothing for
// wireless-slot2=On, as that is the start value.
INSTANTIATE_TEST_SUITE_P(
    Files, GoodSettingsFiles,
    ::testing::Values(
        GoodFile{"Everything",
                 "[board]\nmodel = ZT-CARRIER-X\n\n[options]\nusb-lane=1\nstack-type=2\nslot1=msata\nslot2=mpcie\n"
                 "wireless-slot1=off\nwireless-slot2=on\nwireless-slot3=off\nwireless-slot4=on\n",
                 With({{"usb-lane", 1}, {"stack-type", 1}, {"slot1", 1}, {"slot2", 0}, {"wireless-slot1", 0},
                       {"wireless-slot2", 1}, {"wireless-slot3", 0}, {"wireless-slot4", 1}})},
        GoodFile{"NoBoardGroupAndOneKey", "[options]\nusb-lane = 1\n", With({{"usb-lane", 1}})},
        GoodFile{"CommentsBlanksAndWindowsLineEnds",
                 "; saved by hand\r\n# another comment\r\n\r\n  [options]  \r\n  slot2 = msata \r\nstack-type=2\r\n",
                 With({{"stack-type", 1}, {"slot2", 1}})},
        GoodFile{"AnEmptyOptionsGroup", "[options]\n", StartOptions()},
        GoodFile{"OnlyTheBoardGroup", "[board]\nmodel=ZT-CARRIER-X\n", StartOptions()},
        GoodFile{"ValuesInAnyLetterCase",
                 "[options]\nstack-type=2\nslot1=mSATA\nslot2=MSATA\nwireless-slot1=OFF\nwireless-slot2=On\n",
                 With({{"stack-type", 1}, {"slot1", 1}, {"slot2", 1}, {"wireless-slot1", 0}})},
        GoodFile{"GroupsKeysAndModelInAnyLetterCase",
                 "[Board]\nModel = zt-carrier-x\n[OPTIONS]\nUSB-Lane = 1\nWireless-Slot3 = off\n",
                 With({{"usb-lane", 1}, {"wireless-slot3", 0}})},
        GoodFile{"TheSameKeyInTwoGroupsIsNoRepeat", "[board]\nmodel=ZT-CARRIER-X\n[options]\nusb-lane=1\n",
                 With({{"usb-lane", 1}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    // A std::string, because the row Binary holds zero bytes: its length of 6 is given, where a C
    // string would end after 4.
    std::string text;
    // What the message must name: the line and the key.
    const char* lineAndKey;
};

class BadSettingsFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSettingsFiles, AreRefusedNamingTheFileTheLineAndTheKey)
{
    try {
        ReadBoardSettings(GetParam().text, StartOptions(), "/tmp/bad.ini");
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
        BadFile{"BadSlotWord", "[options]\nslot1=m-sata\n", "line 2, key \"slot1\""},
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
        BadFile{"MSataWithTheStartStack", "[options]\nusb-lane=0\nslot1=msata\n", "line 3, key \"slot1\""},
        BadFile{"MSataInCapitalsWithTypeOne", "[Options]\nStack-Type=1\nslot2=MSATA\n", "line 2, key \"Stack-Type\""},
        BadFile{"ARepeatedKeyNamesBothLines", "[options]\nusb-lane=1\nslot1=mpcie\nusb-lane=0\n",
                "line 4, key \"usb-lane\": the key is given twice, on lines 2 and 4"},
        BadFile{"ARepeatedKeyInAnotherCase", "[options]\nslot2=mpcie\n\nSLOT2=mpcie\n",
                "line 4, key \"SLOT2\": the key is given twice, on lines 2 and 4"},
        BadFile{"ARepeatedKeyInARepeatedGroup", "[options]\nusb-lane=1\n[board]\nmodel=ZT-CARRIER-X\n[options]\nusb-lane=1\n",
                "line 6, key \"usb-lane\": the key is given twice, on lines 2 and 6"},
        BadFile{"ARepeatedModel", "[board]\nmodel=ZT-CARRIER-X\nMODEL=ZT-CARRIER-X\n",
                "line 3, key \"MODEL\": the key is given twice, on lines 2 and 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardSettings, WrittenFilesNameTheModelAndReadBackTheSameOptions)
{
    // wireless-slot1 and wireless-slot3 stay at their start value and must be written all the
    // same. The other six differ from it, so reading back on top of the start options succeeds
    // only if the text carries them.
    const TBoardOptions options = With({{"usb-lane", 1}, {"stack-type", 1}, {"slot1", 1}, {"slot2", 1},
                                        {"wireless-slot2", 0}, {"wireless-slot4", 0}});
    const std::string text = WriteBoardSettings(Board(), options);
    EXPECT_EQ(text, "[board]\nmodel=ZT-CARRIER-X\n\n[options]\nusb-lane=1\nstack-type=2\nslot1=msata\nslot2=msata\n"
                    "wireless-slot1=on\nwireless-slot2=off\nwireless-slot3=on\nwireless-slot4=off\n");
    EXPECT_EQ(ReadBoardSettings(text, StartOptions(), "x.ini"), options);
}

TEST(BoardSettings, AssignmentsTakeTheFileKeysAndWords)
{
    TBoardOptions options = StartOptions();
    SetBoardOptionAssignment(options, "stack-type=2");
    SetBoardOptionAssignment(options, "wireless-slot2=off");
    EXPECT_EQ(options, With({{"stack-type", 1}, {"wireless-slot2", 0}}));
    // The refused forms are a missing equals sign, an empty value, an empty key, an unknown key
    // and a word the option doesn't have.
    for (const char* bad : {"stack-type", "stack-type=", "=2", "speed=fast", "slot1=sata"})
        EXPECT_THROW(SetBoardOptionAssignment(options, bad), ESettingsError) << bad;
}

TEST(BoardSettings, AssignmentsTakeValuesInAnyLetterCaseAndTheLastOfAKeyCounts)
{
    TBoardOptions options = StartOptions();
    // slot1 is given twice and ends at mPCIe, its start value, so it isn't expected below. A
    // settings file with the same key twice is refused instead.
    for (const char* assignment : {"stack-type=2", "slot1=MSATA", "Wireless-Slot4=Off", "slot1=mPCIe", "usb-lane=1"})
        SetBoardOptionAssignment(options, assignment);
    EXPECT_EQ(options, With({{"stack-type", 1}, {"usb-lane", 1}, {"wireless-slot4", 0}}));
}

TEST(BoardSettings, ErrorsGiveTheirPlaceAndReasonApartForTheCommandLine)
{
    const RefusedFile cases[] = {
        {"[options]\nslot1=sata\n", "f.ini, line 2, key \"slot1\"", "\"sata\" is not mpcie or msata"},
        {"[options]\nfan=on\n", "f.ini, line 2, key \"fan\"", "unknown key"},
        {"[options\n", "f.ini, line 1", "not a settings file: a group header must read [name]"},
        {"[options]\nslot1=msata\n", "f.ini, line 2, key \"slot1\"", "an mSATA slot needs a Type 2 stack (stack-type=2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The message must be the two parts joined, so that place and reason can't drift from what
        // what() says.
        EXPECT_EQ(Refusal([&] { ReadBoardSettings(c.text, StartOptions(), "f.ini"); }, c.place, c.reason),
                  std::string("Settings file ") + c.place + ": " + c.reason + ".");
    }
}

TEST(BoardSettings, TheSavedFileTypeIsTheOneTheDialogsOffer)
{
    const std::string name = SettingsFileDefaultName;
    const std::string extension = SettingsFileExtension;
    EXPECT_EQ(name.substr(name.size() - extension.size()), extension);
    const std::string filters = SettingsFileFilters;
    // Both searches give the first match, so with a bracket present they agree only if the first
    // one holds this extension.
    EXPECT_EQ(filters.find("(*" + extension), filters.find('(')) << "the first filter proposes the file type";
}

// Every combination of the options: only an mSATA slot on a Type 1 stack is refused, for the reason
// the declaration gives.
TEST(BoardSettings, OnlyAnMSataSlotOnATypeOneStackIsNotSettled)
{
    const std::string reason = "an mSATA slot needs a Type 2 stack (stack-type=2)";
    for (int combination = 0; combination < 256; ++combination) {
        TBoardOptions options = StartOptions();
        for (std::size_t bit = 0; bit < options.Values.size(); ++bit)
            options.Values[bit] = (combination >> bit) & 1;
        const bool typeOne = options.Values[Board().FindOption("stack-type")] == 0;
        const bool mSata = options.Values[Board().FindOption("slot1")] == 1 || options.Values[Board().FindOption("slot2")] == 1;
        // An empty text means settled. The reason is expected for 96 of the 256 combinations: 128
        // have Type 1, and three in four of those have a slot on mSATA.
        EXPECT_EQ(UnsettledReason(Board(), options), typeOne && mSata ? reason : "") << combination;
    }
}

// Another board's keys, words, model and refusal are its declaration's.
TEST(BoardSettings, AnotherBoardReadsAndWritesItsOwnKeysAndWords)
{
    const TBoardOptions start = TBoardOptions::StartOf(SecondBoard());
    // Unlike the default board, this one has an option with more than two values: volts index 1 is
    // the word 12 and index 2 is 24.
    const TBoardOptions hot = With({{"volts", 2}, {"fan", 1}}, SecondBoard());
    const std::string text = WriteBoardSettings(SecondBoard(), hot);
    EXPECT_EQ(text, "[board]\nmodel=TEST-SUPPLY\n\n[options]\nvolts=24\nfan=on\n");
    EXPECT_EQ(::ReadBoardSettings(SecondBoard(), text, start, "s.ini"), hot);
    EXPECT_EQ(::ReadBoardSettings(SecondBoard(), "[options]\nVOLTS=12\n", start, "s.ini"), With({{"volts", 1}}, SecondBoard()));
    // The place is picked as with the default board: volts=24 alone is refused at volts, as the
    // fan is off at the start, but once the file gives fan=off, the error moves to that line.
    const RefusedFile cases[] = {
        {"[options]\nvolts=7\n", "s.ini, line 2, key \"volts\"", "\"7\" is not 5, 12 or 24"},
        {"[options]\nvolts=24\n", "s.ini, line 2, key \"volts\"", "24 V needs the fan (fan=on)"},
        {"[options]\nvolts=24\nfan=off\n", "s.ini, line 3, key \"fan\"", "24 V needs the fan (fan=on)"},
        {"[options]\nslot1=msata\n", "s.ini, line 2, key \"slot1\"", "unknown key"},
        {"[board]\nmodel=ZT-CARRIER-X\n", "s.ini, line 2, key \"model\"", "the file is for \"ZT-CARRIER-X\", not the TEST-SUPPLY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Refusal([&] { ::ReadBoardSettings(SecondBoard(), c.text, start, "s.ini"); }, c.place, c.reason);
    }
    // A file of the default board is refused by the second, and the other way round.
    EXPECT_THROW(ReadBoardSettings(text, StartOptions(), "s.ini"), ESettingsError);
}

// The summary of settings and --set values: the model's, after the same choices a user makes;
// unsettled or unusable ones are refused with their place.
TEST(BoardSettings, TheSummaryAppliesTheSettingsThenTheAssignmentsThroughTheRules)
{
    // Chooses by value index on a fresh model, in the order given, and the rules act at each
    // choice.
    const auto chosen = [](std::initializer_list<std::pair<const char*, int>> choices) {
        TBoardModel model(Board());
        for (const auto& [name, value] : choices)
            model.Choose(Board().FindOption(name), value);
        return model.SummaryText();
    };
    EXPECT_EQ(SettingsSummary(Board(), std::nullopt, {}), TBoardModel(Board()).SummaryText());
    EXPECT_EQ(SettingsSummary(Board(), TSettingsText{"a.ini", "[options]\nstack-type=2\nslot1=msata\n"}, {"usb-lane=1"}),
              chosen({{"stack-type", 1}, {"slot1", 1}, {"usb-lane", 1}}));
    // slot2=msata comes before the stack type that allows it and is accepted, so the options can't
    // be judged after each assignment alone. slot2 ends at mpcie again, which leaves Type 2 as the
    // one difference from the start.
    EXPECT_EQ(SettingsSummary(Board(), std::nullopt, {"slot2=msata", "stack-type=2", "slot2=mpcie"}),
              chosen({{"stack-type", 1}}));
    // The place depends on where the trouble is: the settings' name and line for an unknown word
    // in the text, the key alone for an unknown key in an assignment, and --set when the
    // assignments leave the options unsettled. In the second row the file is settled by itself,
    // and stack-type=1 undoes that afterwards.
    const struct {
        std::optional<TSettingsText> settings;
        std::vector<std::string> assignments;
        const char* place;
        const char* reason;
    } refused[] = {
        {std::nullopt, {"slot1=msata"}, "--set", "an mSATA slot needs a Type 2 stack (stack-type=2)"},
        {TSettingsText{"a.ini", "[options]\nstack-type=2\nslot1=msata\n"}, {"stack-type=1"}, "--set",
         "an mSATA slot needs a Type 2 stack (stack-type=2)"},
        {TSettingsText{"standard input", "[options]\nslot1=sata\n"}, {}, "standard input, line 2, key \"slot1\"",
         "\"sata\" is not mpcie or msata"},
        {std::nullopt, {"fan=on"}, "key \"fan\"", "unknown key"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.place);
        Refusal([&] { SettingsSummary(Board(), c.settings, c.assignments); }, c.place, c.reason);
    }
}

}
