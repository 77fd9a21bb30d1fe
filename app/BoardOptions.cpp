#include "app/BoardOptions.h"

#include "framework/core/IniFile.h"

#include <algorithm>
#include <functional>

namespace {

constexpr const char* BoardModel = "ZT-CARRIER-X";
constexpr const char* OptionsGroup = "options";
constexpr const char* BoardGroup = "board";

// One key of the [options] group: its two words, for index 0 and 1, and where the index lives.
struct TOptionKey {
    std::string Key;
    std::array<const char*, 2> Words;
    std::function<int&(TBoardOptions&)> Index;
};

const std::vector<TOptionKey>& IndexKeys()
{
    static const std::vector<TOptionKey> keys = {
        {"usb-lane", {"0", "1"}, [](TBoardOptions& o) -> int& { return o.UsbLane; }},
        {"stack-type", {"1", "2"}, [](TBoardOptions& o) -> int& { return o.StackType; }},
        {"slot1", {"mpcie", "msata"}, [](TBoardOptions& o) -> int& { return o.SlotMode[0]; }},
        {"slot2", {"mpcie", "msata"}, [](TBoardOptions& o) -> int& { return o.SlotMode[1]; }},
    };
    return keys;
}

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

[[noreturn]] void BadValue(const std::string& key, const std::string& value, const char* first, const char* second)
{
    throw ESettingsError("key " + Quoted(key) + ": " + Quoted(value) + " is not " + first + " or " + second);
}

// Names the stack type's line when the file sets it, else the first slot it puts on mSATA.
std::string CombinationError(const std::vector<TIniEntry>& entries, const std::string& where)
{
    const TIniEntry* culprit = nullptr;
    for (const TIniEntry& entry : entries)
        if (entry.Group == OptionsGroup && entry.Key == "stack-type")
            culprit = &entry;
    for (const TIniEntry& entry : entries)
        if (!culprit && entry.Group == OptionsGroup && entry.Value == "msata")
            culprit = &entry;
    const std::string line = culprit ? std::to_string(culprit->Line) : "1";
    const std::string key = culprit ? culprit->Key : "stack-type";
    return where + line + ", key " + Quoted(key) + ": an mSATA slot needs a Type 2 stack (stack-type=2).";
}

}

bool TBoardOptions::Allowed() const
{
    return StackType == 1 || (SlotMode[0] == 0 && SlotMode[1] == 0);
}

void SetBoardOption(TBoardOptions& options, const std::string& key, const std::string& value)
{
    for (const TOptionKey& option : IndexKeys()) {
        if (option.Key != key)
            continue;
        for (int index = 0; index < 2; ++index)
            if (value == option.Words[index]) {
                option.Index(options) = index;
                return;
            }
        BadValue(key, value, option.Words[0], option.Words[1]);
    }
    for (int slot = 0; slot < 4; ++slot) {
        if (WirelessKey(slot) != key)
            continue;
        if (value != "on" && value != "off")
            BadValue(key, value, "on", "off");
        options.Wireless[slot] = value == "on";
        return;
    }
    throw ESettingsError("key " + Quoted(key) + ": unknown key");
}

void SetBoardOptionAssignment(TBoardOptions& options, const std::string& assignment)
{
    const auto equals = assignment.find('=');
    if (equals == std::string::npos)
        throw ESettingsError(Quoted(assignment) + " is not of the form KEY=VALUE");
    SetBoardOption(options, assignment.substr(0, equals), assignment.substr(equals + 1));
}

TBoardOptions ReadBoardSettings(const std::string& text, const TBoardOptions& start, const std::string& fileName)
{
    const std::string where = "Settings file " + fileName + ", line ";
    TIniDocument document;
    try {
        document = ParseIni(text);
    } catch (const EIniSyntax& error) {
        throw ESettingsError(where + std::to_string(error.Line()) + ": not a settings file: " + error.what() + ".");
    }
    const std::vector<TIniEntry>& entries = document.Entries;
    TBoardOptions options = start;
    for (const TIniEntry& entry : entries) {
        const std::string at = where + std::to_string(entry.Line) + ", ";
        if (entry.Group == BoardGroup) {
            if (entry.Key != "model")
                throw ESettingsError(at + "key " + Quoted(entry.Key) + ": unknown key in [board].");
            if (entry.Value != BoardModel)
                throw ESettingsError(at + "key \"model\": the file is for " + Quoted(entry.Value) + ", not the " +
                                     BoardModel + ".");
            continue;
        }
        if (entry.Group != OptionsGroup)
            throw ESettingsError(at + "key " + Quoted(entry.Key) + ": not a settings file: the key stands " +
                                 (entry.Group.empty() ? "before any group" : "in [" + entry.Group + "]") +
                                 ", not in [options].");
        try {
            SetBoardOption(options, entry.Key, entry.Value);
        } catch (const ESettingsError& error) {
            throw ESettingsError(at + error.what() + ".");
        }
    }
    const auto& groups = document.Groups;
    if (std::find(groups.begin(), groups.end(), OptionsGroup) == groups.end() &&
        std::find(groups.begin(), groups.end(), BoardGroup) == groups.end())
        throw ESettingsError(where + "1: not a settings file: it has no [options] group.");
    if (!options.Allowed())
        throw ESettingsError(CombinationError(entries, where));
    return options;
}

std::string WriteBoardSettings(const TBoardOptions& options)
{
    std::vector<std::pair<std::string, std::string>> keys;
    TBoardOptions copy = options;
    for (const TOptionKey& option : IndexKeys())
        keys.emplace_back(option.Key, option.Words[option.Index(copy) ? 1 : 0]);
    for (int slot = 0; slot < 4; ++slot)
        keys.emplace_back(WirelessKey(slot), options.Wireless[slot] ? "on" : "off");
    return FormatIni({{BoardGroup, {{"model", BoardModel}}}, {OptionsGroup, keys}});
}
