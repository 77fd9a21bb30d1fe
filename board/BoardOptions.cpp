/*
 * Turns settings text and KEY=VALUE assignments into option values for one declared board, and
 * writes such values back as settings text. A value is stored as an index into its option's list
 * of values, so it means something only together with the declaration it was read against. File
 * lines and assignments both end in SetBoardOption, whose error carries a place and a reason that
 * ReadBoardSettings wraps again with the file name and line. Rules are judged only once the last
 * key has been taken in, so the order of the keys does not matter. SettingsSummary joins both
 * inputs and runs the result through a TBoardModel.
 */
#include "board/BoardOptions.h"

#include "board/BoardText.h"
#include "board/IniFile.h"
#include "framework/core/CharClass.h"

#include <algorithm>
#include <map>

namespace {

constexpr const char* OptionsGroup = "options";
constexpr const char* BoardGroup = "board";

// Place and reason travel beside the message so that ReadBoardSettings can put the file and line
// in front of them without taking the text apart.
[[noreturn]] void KeyError(const std::string& key, const std::string& reason)
{
    const std::string place = "key " + Quoted(key);
    throw ESettingsError(place + ": " + reason, place, reason);
}

// "a or b", "a, b or c"; a check box's "on or off".
std::string Alternatives(const TOptionDeclaration& option)
{
    std::vector<std::string> words;
    for (const TOptionValue& value : option.Values)
        words.push_back(value.Word);
    // A check box keeps "off" at index 0 and "on" at index 1; the words are turned round only for
    // the message.
    if (option.Kind == TOptionDeclaration::okCheck)
        std::reverse(words.begin(), words.end());
    std::string text;
    // The test for the first word comes before the test for the last, so a single word gets no
    // separator although it is both.
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

// An error in a settings file: "Settings file NAME, line N[, key "K"]: REASON."
[[noreturn]] void FileError(const std::string& fileName, int line, const std::string& keyPlace, const std::string& reason)
{
    // The reason is stored without the full stop that the message adds, so reasons must be passed
    // in without one. An empty keyPlace leaves the key out, for errors about the file as a whole.
    const std::string place = fileName + ", line " + std::to_string(line) + (keyPlace.empty() ? "" : ", " + keyPlace);
    throw ESettingsError("Settings file " + place + ": " + reason + ".", place, reason);
}

// Names the line of the option the unsettling rule sets when the file gives it, else the first
// line giving an option that made the rule act.
[[noreturn]] void UnsettledError(const TBoardDeclaration& board, const TBoardOptions& options,
                                 const std::vector<TIniEntry>& entries, const std::string& fileName)
{
    // The options must be unsettled here: RuleUnsettling's result is used as an index at once, and
    // -1 names no rule.
    const TRuleDeclaration& rule = board.Rules.at(RuleUnsettling(board, options.Values));
    // Finds the first file entry that gives the condition's option, and with valueToo only if it
    // also gives the condition's value. The pointer returned leads into entries.
    const auto given = [&](const TOptionCondition& condition, bool valueToo) -> const TIniEntry* {
        const TOptionDeclaration& option = board.Options[condition.Option];
        for (const TIniEntry& entry : entries)
            if (SameText(entry.Group, OptionsGroup) && SameText(entry.Key, option.Id) &&
                (!valueToo || SameText(entry.Value, option.Values[condition.Value].Word)))
                return &entry;
        return nullptr;
    };
    const TIniEntry* culprit = nullptr;
    // A set option the file leaves out yields nothing, and the search goes on with the next one
    // that differs.
    for (const TOptionCondition& set : rule.Set)
        if (!culprit && options.Values[set.Option] != set.Value)
            culprit = given(set, false);
    // The entries form the outer loop, so the earliest line in the file wins, not the first "when"
    // of the rule. Comparing addresses works because given() returns a pointer into this same
    // vector.
    for (const TIniEntry& entry : entries)
        for (const TOptionCondition& when : rule.When)
            if (!culprit && options.Values[when.Option] == when.Value && given(when, true) == &entry)
                culprit = &entry;
    const std::string key = culprit ? culprit->Key : board.Options[rule.Set.front().Option].Id;
    FileError(fileName, culprit ? culprit->Line : 1, "key " + Quoted(key), UnsettledReason(board, options));
}

// Refuses a key given a second time in the same group, naming both lines.
void CheckNotRepeated(std::map<std::pair<std::string, std::string>, int>& seen, const TIniEntry& entry,
                      const std::string& fileName)
{
    // Lowering makes "Mode" and "mode" the same key, while the group in the pair lets one key
    // stand in both groups. When the key is already there, emplace changes nothing, so first still
    // holds the earlier line.
    const auto [first, added] = seen.emplace(std::make_pair(AsciiLowered(entry.Group), AsciiLowered(entry.Key)), entry.Line);
    if (!added)
        FileError(fileName, entry.Line, "key " + Quoted(entry.Key),
                  "the key is given twice, on lines " + std::to_string(first->second) + " and " +
                      std::to_string(entry.Line));
}

}

TBoardOptions TBoardOptions::StartOf(const TBoardDeclaration& board)
{
    TBoardOptions options;
    for (const TOptionDeclaration& option : board.Options)
        options.Values.push_back(option.Start);
    return options;
}

// The only write comes just before the return, so options are unchanged when this throws. They
// must already hold one value per option of the board.
void SetBoardOption(const TBoardDeclaration& board, TBoardOptions& options, const std::string& key,
                    const std::string& value)
{
    for (std::size_t o = 0; o < board.Options.size(); ++o) {
        const TOptionDeclaration& option = board.Options[o];
        if (!SameText(key, option.Id))
            continue;
        for (std::size_t v = 0; v < option.Values.size(); ++v)
            if (SameText(value, option.Values[v].Word)) {
                options.Values.at(o) = static_cast<int>(v);
                return;
            }
        KeyError(key, Quoted(value) + " is not " + Alternatives(option));
    }
    KeyError(key, "unknown key");
}

int RuleUnsettling(const TBoardDeclaration& board, const std::vector<int>& values)
{
    const auto holds = [&values](const TOptionCondition& condition) { return values.at(condition.Option) == condition.Value; };
    for (std::size_t r = 0; r < board.Rules.size(); ++r) {
        const TRuleDeclaration& rule = board.Rules[r];
        // With no "when" conditions any_of is false, so a rule that answers only a press is passed
        // over; with no "if" conditions all_of is true. Example: a rule with when option 0 = 1 and
        // set option 1 = 1 is returned for the values {1, 0}, but not for {1, 1} or {0, 0}.
        if (std::any_of(rule.When.begin(), rule.When.end(), holds) && std::all_of(rule.If.begin(), rule.If.end(), holds) &&
            !std::all_of(rule.Set.begin(), rule.Set.end(), holds))
            return static_cast<int>(r);
    }
    return -1;
}

std::string UnsettledReason(const TBoardDeclaration& board, const TBoardOptions& options)
{
    const int unsettling = RuleUnsettling(board, options.Values);
    if (unsettling < 0)
        return "";
    const TRuleDeclaration& rule = board.Rules[unsettling];
    // The declaration's own wording goes first; the text built below serves rules that give none.
    if (!rule.Refusal.empty())
        return rule.Refusal;
    for (const TOptionCondition& set : rule.Set)
        if (options.Values[set.Option] != set.Value)
            return "the rule " + rule.Name + " would set " + board.Describe(set);
    return "the rule " + rule.Name + " would change the options";
}

void SetBoardOptionAssignment(const TBoardDeclaration& board, TBoardOptions& options, const std::string& assignment)
{
    // Only the first "=" divides, so "a=b=c" gives the key "a" and the value "b=c".
    const auto equals = assignment.find('=');
    if (equals == std::string::npos)
        throw ESettingsError(Quoted(assignment) + " is not of the form KEY=VALUE", assignment, "not of the form KEY=VALUE");
    SetBoardOption(board, options, assignment.substr(0, equals), assignment.substr(equals + 1));
}

TBoardOptions ReadBoardSettings(const TBoardDeclaration& board, const std::string& text, const TBoardOptions& start,
                                const std::string& fileName)
{
    TIniDocument document;
    try {
        document = ParseIni(text);
    } catch (const EIniSyntax& error) {
        FileError(fileName, error.Line(), "", std::string("not a settings file: ") + error.what());
    }
    const std::vector<TIniEntry>& entries = document.Entries;
    // Keys the file leaves out keep the value they have in start.
    TBoardOptions options = start;
    std::map<std::pair<std::string, std::string>, int> seen;
    for (const TIniEntry& entry : entries) {
        const std::string keyPlace = "key " + Quoted(entry.Key);
        CheckNotRepeated(seen, entry, fileName);
        // The model line is only compared with the board's name and changes no option; a file
        // without it is accepted.
        if (SameText(entry.Group, BoardGroup)) {
            if (!SameText(entry.Key, "model"))
                FileError(fileName, entry.Line, keyPlace, "unknown key in [board]");
            if (!SameText(entry.Value, board.Board))
                FileError(fileName, entry.Line, keyPlace,
                          "the file is for " + Quoted(entry.Value) + ", not the " + board.Board);
            continue;
        }
        if (!SameText(entry.Group, OptionsGroup))
            FileError(fileName, entry.Line, keyPlace,
                      "not a settings file: the key stands " +
                          (entry.Group.empty() ? "before any group" : "in [" + entry.Group + "]") + ", not in [options]");
        try {
            SetBoardOption(board, options, entry.Key, entry.Value);
        } catch (const ESettingsError& error) {
            // The place from SetBoardOption is already of the form key "K", so it fits behind the
            // line number as it is.
            FileError(fileName, entry.Line, error.Place(), error.Reason());
        }
    }
    const auto& groups = document.Groups;
    const auto isSettingsGroup = [](const std::string& group) {
        return SameText(group, OptionsGroup) || SameText(group, BoardGroup);
    };
    // Entries outside the two groups have been refused above, so this catches a text with no
    // entries at all, such as an empty one. Either group is enough to pass.
    if (std::none_of(groups.begin(), groups.end(), isSettingsGroup))
        FileError(fileName, 1, "", "not a settings file: it has no [options] group");
    // This must wait for the last key: options tied by a rule may be unsettled after the first of
    // their lines and settled after the second.
    if (RuleUnsettling(board, options.Values) >= 0)
        UnsettledError(board, options, entries, fileName);
    return options;
}

std::string WriteBoardSettings(const TBoardDeclaration& board, const TBoardOptions& options)
{
    std::vector<std::pair<std::string, std::string>> keys;
    // Every option is written, even one at its start value, so reading the file back does not
    // depend on the start values of that time.
    for (std::size_t o = 0; o < board.Options.size(); ++o)
        keys.emplace_back(board.Options[o].Id, board.Options[o].Values.at(options.Values.at(o)).Word);
    return FormatIni({{BoardGroup, {{"model", board.Board}}}, {OptionsGroup, keys}});
}

TBoardOptions BoardOptionsOf(const TBoardModel& model)
{
    return TBoardOptions{model.Values()};
}

void ApplyBoardOptions(TBoardModel& model, const TBoardOptions& options,
                       const std::function<void(const TBoardChange&)>& show)
{
    // A rule run by one choice may change options still to come; their own turn then chooses the
    // given value again.
    for (std::size_t option = 0; option < options.Values.size(); ++option)
        show(model.Choose(static_cast<int>(option), options.Values[option]));
}

std::string SettingsSummary(const TBoardDeclaration& board, const std::optional<TSettingsText>& settings,
                            const std::vector<std::string>& assignments)
{
    TBoardModel model(board);
    const auto showNothing = [](const TBoardChange&) {};
    TBoardOptions options = BoardOptionsOf(model);
    if (settings) {
        ApplyBoardOptions(model, ReadBoardSettings(board, settings->Text, options, settings->Name), showNothing);
        // The options are taken back from the model, so the assignments build on what the rules
        // left.
        options = BoardOptionsOf(model);
    }
    // Assignments go into options and not yet into the model, so two that belong together may pass
    // through an unsettled state between them.
    for (const std::string& assignment : assignments)
        SetBoardOptionAssignment(board, options, assignment);
    if (const std::string reason = UnsettledReason(board, options); !reason.empty())
        throw ESettingsError("", "--set", reason);
    ApplyBoardOptions(model, options, showNothing);
    return model.SummaryText();
}
