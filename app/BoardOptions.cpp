/*
 * Turns settings text and KEY=VALUE assignments into board options, and options back into text.
 * One key table serves reading and writing, so both use the same words; the wireless keys are
 * built from their slot number. A settings text is parsed, its entries are applied one by one to a
 * copy of the start options, and the combination is judged once at the end. Errors carry a place
 * and a reason separately, so that the reader of a file can add its name and the line to an error
 * raised for a key.
 */
#include "app/BoardOptions.h"

#include "framework/core/Files.h"
#include "framework/core/IniFile.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

constexpr const char* BoardModel = "ZT-CARRIER-X";
constexpr const char* OptionsGroup = "options";
constexpr const char* BoardGroup = "board";

// One key of the [options] group: its two words, for index 0 and 1, and where the index lives.
struct TOptionKey {
    std::string Key;
    std::array<const char*, 2> Words;
    // Gives a reference, so one entry serves both to set the index and to read it; it therefore
    // needs options that are not const.
    std::function<int&(TBoardOptions&)> Index;
};

const std::vector<TOptionKey>& IndexKeys()
{
    // A word's position is the number stored: stack-type=2 stores 1, and slot1=mpcie stores 0.
    static const std::vector<TOptionKey> keys = {
        {"usb-lane", {"0", "1"}, [](TBoardOptions& o) -> int& { return o.UsbLane; }},
        {"stack-type", {"1", "2"}, [](TBoardOptions& o) -> int& { return o.StackType; }},
        {"slot1", {"mpcie", "msata"}, [](TBoardOptions& o) -> int& { return o.SlotMode[0]; }},
        {"slot2", {"mpcie", "msata"}, [](TBoardOptions& o) -> int& { return o.SlotMode[1]; }},
    };
    return keys;
}

// Slots count from 0 in the code and from 1 in the file: slot 0 is wireless-slot1.
std::string WirelessKey(int slot)
{
    return "wireless-slot" + std::to_string(slot + 1);
}

// A name or value from a file, cut short so that a message stays readable.
std::string Quoted(const std::string& text)
{
    constexpr std::size_t Longest = 40;
    return "\"" + (text.size() > Longest ? text.substr(0, Longest) + "..." : text) + "\"";
}

// Changes only A to Z, whatever the locale; other bytes stay as they are.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool SameWord(const std::string& text, const std::string& word)
{
    return Lower(text) == Lower(word);
}

[[noreturn]] void KeyError(const std::string& key, const std::string& reason)
{
    const std::string place = "key " + Quoted(key);
    throw ESettingsError(place + ": " + reason, place, reason);
}

[[noreturn]] void BadValue(const std::string& key, const std::string& value, const char* first, const char* second)
{
    KeyError(key, Quoted(value) + " is not " + first + " or " + second);
}

// An error in a settings file: "Settings file NAME, line N[, key "K"]: REASON."
[[noreturn]] void FileError(const std::string& fileName, int line, const std::string& keyPlace, const std::string& reason)
{
    const std::string place = fileName + ", line " + std::to_string(line) + (keyPlace.empty() ? "" : ", " + keyPlace);
    throw ESettingsError("Settings file " + place + ": " + reason + ".", place, reason);
}

// Names the stack type's line when the file sets it, else the first slot it puts on mSATA.
[[noreturn]] void CombinationError(const std::vector<TIniEntry>& entries, const std::string& fileName)
{
    const TIniEntry* culprit = nullptr;
    for (const TIniEntry& entry : entries)
        if (SameWord(entry.Group, OptionsGroup) && SameWord(entry.Key, "stack-type"))
            culprit = &entry;
    for (const TIniEntry& entry : entries)
        if (!culprit && SameWord(entry.Group, OptionsGroup) && SameWord(entry.Value, "msata"))
            culprit = &entry;
    FileError(fileName, culprit ? culprit->Line : 1, "key " + Quoted(culprit ? culprit->Key : "stack-type"),
              "an mSATA slot needs a Type 2 stack (stack-type=2)");
}

// Refuses a key given a second time in the same group, naming both lines.
void CheckNotRepeated(std::map<std::pair<std::string, std::string>, int>& seen, const TIniEntry& entry,
                      const std::string& fileName)
{
    // The names are lowered first, so Slot1 and slot1 count as one key. When the key is already
    // there, emplace keeps the earlier line, which the message needs.
    const auto [first, added] = seen.emplace(std::make_pair(Lower(entry.Group), Lower(entry.Key)), entry.Line);
    if (!added)
        FileError(fileName, entry.Line, "key " + Quoted(entry.Key),
                  "the key is given twice, on lines " + std::to_string(first->second) + " and " +
                      std::to_string(entry.Line));
}

}

// Compares stored indexes, not the file's words: StackType 1 is stack-type=2. So stack-type=1 with
// slot2=msata is refused, while stack-type=2 goes with any slot modes.
bool TBoardOptions::Allowed() const
{
    return StackType == 1 || (SlotMode[0] == 0 && SlotMode[1] == 0);
}

// Changes the options only once both key and value are accepted, so a throw leaves them as they
// were. The combination is not judged here: a caller setting several keys has to ask Allowed after
// the last one.
void SetBoardOption(TBoardOptions& options, const std::string& key, const std::string& value)
{
    for (const TOptionKey& option : IndexKeys()) {
        if (!SameWord(key, option.Key))
            continue;
        for (int index = 0; index < 2; ++index)
            if (SameWord(value, option.Words[index])) {
                option.Index(options) = index;
                return;
            }
        BadValue(key, value, option.Words[0], option.Words[1]);
    }
    for (int slot = 0; slot < 4; ++slot) {
        if (!SameWord(key, WirelessKey(slot)))
            continue;
        if (!SameWord(value, "on") && !SameWord(value, "off"))
            BadValue(key, value, "on", "off");
        options.Wireless[slot] = SameWord(value, "on");
        return;
    }
    KeyError(key, "unknown key");
}

void SetBoardOptionAssignment(TBoardOptions& options, const std::string& assignment)
{
    // Splits at the first equals sign and trims nothing: slot1=msata=x gives the value msata=x,
    // which is then refused.
    const auto equals = assignment.find('=');
    if (equals == std::string::npos)
        throw ESettingsError(Quoted(assignment) + " is not of the form KEY=VALUE", assignment, "not of the form KEY=VALUE");
    SetBoardOption(options, assignment.substr(0, equals), assignment.substr(equals + 1));
}

TBoardOptions ReadBoardSettings(const std::string& text, const TBoardOptions& start, const std::string& fileName)
{
    TIniDocument document;
    try {
        document = ParseIni(text);
    } catch (const EIniSyntax& error) {
        FileError(fileName, error.Line(), "", std::string("not a settings file: ") + error.what());
    }
    const std::vector<TIniEntry>& entries = document.Entries;
    // Keys the file leaves out keep their start value, and an error part way leaves the caller's
    // options untouched.
    TBoardOptions options = start;
    std::map<std::pair<std::string, std::string>, int> seen;
    for (const TIniEntry& entry : entries) {
        const std::string keyPlace = "key " + Quoted(entry.Key);
        // Comes before the group and value are looked at, so a repeat is reported even where the
        // second value is bad.
        CheckNotRepeated(seen, entry, fileName);
        // The model is only compared, never stored; a file without a [board] group is read all the
        // same.
        if (SameWord(entry.Group, BoardGroup)) {
            if (!SameWord(entry.Key, "model"))
                FileError(fileName, entry.Line, keyPlace, "unknown key in [board]");
            if (!SameWord(entry.Value, BoardModel))
                FileError(fileName, entry.Line, keyPlace,
                          "the file is for " + Quoted(entry.Value) + ", not the " + BoardModel);
            continue;
        }
        if (!SameWord(entry.Group, OptionsGroup))
            FileError(fileName, entry.Line, keyPlace,
                      "not a settings file: the key stands " +
                          (entry.Group.empty() ? "before any group" : "in [" + entry.Group + "]") + ", not in [options]");
        try {
            SetBoardOption(options, entry.Key, entry.Value);
        } catch (const ESettingsError& error) {
            FileError(fileName, entry.Line, error.Place(), error.Reason());
        }
    }
    const auto& groups = document.Groups;
    const auto isSettingsGroup = [](const std::string& group) {
        return SameWord(group, OptionsGroup) || SameWord(group, BoardGroup);
    };
    // The loop sees only entries, so an empty text or one with bare foreign groups would pass it;
    // either known group is enough here.
    if (std::none_of(groups.begin(), groups.end(), isSettingsGroup))
        FileError(fileName, 1, "", "not a settings file: it has no [options] group");
    // Judged after the last entry, so slot1=msata may stand above stack-type=2.
    if (!options.Allowed())
        CombinationError(entries, fileName);
    return options;
}

TBoardOptions ReadBoardSettingsFile(const std::string& path, const TBoardOptions& start)
{
    std::string text;
    try {
        text = ReadFileContent(path);
    } catch (const Exception& error) {
        const std::string reason = std::string("the file cannot be read: ") + error.what();
        throw ESettingsError("Settings file " + path + " cannot be read: " + error.what() + ".", path, reason);
    }
    // Stands outside the try, so that a fault in the content is not reported as a file that cannot
    // be read.
    return ReadBoardSettings(text, start, path);
}

std::string WriteBoardSettings(const TBoardOptions& options)
{
    std::vector<std::pair<std::string, std::string>> keys;
    // Index needs options it could change, so the const argument is copied, though nothing is
    // written to the copy.
    TBoardOptions copy = options;
    for (const TOptionKey& option : IndexKeys())
        keys.emplace_back(option.Key, option.Words[option.Index(copy) ? 1 : 0]);
    for (int slot = 0; slot < 4; ++slot)
        keys.emplace_back(WirelessKey(slot), options.Wireless[slot] ? "on" : "off");
    return FormatIni({{BoardGroup, {{"model", BoardModel}}}, {OptionsGroup, keys}});
}
