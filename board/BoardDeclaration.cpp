/*
 * Turns the text of a board declaration, split into written items by ReadWrittenDeclaration, into
 * a TBoardDeclaration in which names have become indexes. TDeclarationResolver makes one pass in a
 * fixed order: the options, then the rules that refer to them, then a comparison of the rules in
 * pairs. The steps share FBoard, which grows as the pass goes on, so later steps lean on what
 * earlier ones have checked. The first mistake found ends the pass with an EBoardDeclaration. The
 * lookups at the end serve this pass too, and compare names exactly, letter case included.
 */
#include "board/BoardDeclaration.h"

#include "board/BoardText.h"
#include "board/DeclarationReader.h"
#include "framework/core/CharClass.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>

namespace {

// Checks a declaration as written as a whole, and looks up the names its rules and starts give.
class TDeclarationResolver {
public:
    // Keeps a reference to the written declaration, which must outlive the resolver; the source
    // name is copied.
    TDeclarationResolver(const TWrittenDeclaration& written, const std::string& source)
        : FWritten(written), FSource(source) {}

    // Good for one call per object: the steps append to FBoard, so a second call would add the
    // options again.
    TBoardDeclaration Resolve()
    {
        if (FWritten.Board.empty())
            Fail(1, "the declaration names no board (a \"board NAME\" line)");
        if (FWritten.Banks.empty())
            Fail(1, "the declaration has no bank");
        FBoard.Board = FWritten.Board;
        // The banks must be in place before the next two steps, which use them by index.
        FBoard.Banks = FWritten.Banks;
        ResolveOptions();
        ResolveRules();
        CheckRulesAgreeWithEachOther();
        return FBoard;
    }

private:
    // The message is passed without source, line or final period, which the exception's
    // constructor adds. As this does not return, callers go on to use an index right after testing
    // it for -1.
    [[noreturn]] void Fail(int line, const std::string& message) const
    {
        throw EBoardDeclaration(FSource, line, message);
    }

    // Copies the options first and checks them one by one, then checks them against the banks and
    // each other. The checks between options come last because they rely on each option being
    // sound by itself.
    void ResolveOptions()
    {
        for (const TWrittenOption& written : FWritten.Options)
            FBoard.Options.push_back(written.Option);
        for (std::size_t o = 0; o < FBoard.Options.size(); ++o) {
            TOptionDeclaration& option = FBoard.Options[o];
            // Comes before CheckSameSwitches, which takes the first value without asking whether
            // there is one.
            if (option.Kind == TOptionDeclaration::okRadio && option.Values.size() < 2)
                Fail(option.Line, "the radio group " + Quoted(option.Id) + " needs at least two items");
            for (const TOptionValue& value : option.Values)
                if (!value.Line)
                    Fail(option.Line, "the check box " + Quoted(option.Id) + " does not say which switches \"" +
                                          value.Caption + "\" sets");
            CheckSameSwitches(option);
            CheckWords(option);
            const std::string& start = FWritten.Options[o].Start;
            // Without a written start a check box begins at index 1, "on", and a radio group at
            // its first item. A written start is looked up by caption, and an unknown one gives
            // -1, caught below.
            option.Start = start.empty() ? (option.Kind == TOptionDeclaration::okCheck ? 1 : 0) : option.FindValue(start);
            if (option.Start < 0)
                Fail(option.Line, "the start value " + Quoted(start) + " is not a value of " + Quoted(option.Id));
        }
        // A control and a bank both name a component of the form, so one id cannot stand for both.
        for (const TBankDeclaration& bank : FBoard.Banks)
            for (const TOptionDeclaration& option : FBoard.Options)
                if (option.Control == bank.Id)
                    Fail(option.Line, "the control " + Quoted(bank.Id) + " is the bank declared on line " +
                                          std::to_string(bank.Line));
        CheckSwitchClaims();
    }

    // Every value of an option sets the same switches, differently, so that the bank tells them apart.
    void CheckSameSwitches(const TOptionDeclaration& option) const
    {
        // Sets compare without regard to the order in which a value lists its switches.
        const auto switches = [](const TOptionValue& value) {
            std::set<int> set;
            for (const TSwitchSetting& setting : value.Switches)
                set.insert(setting.Switch);
            return set;
        };
        // Adds the ON or OFF of each switch: "1 on, 2 off" and "2 off, 1 on" give equal maps,
        // while "1 on, 2 on" gives another.
        const auto pattern = [](const TOptionValue& value) {
            std::map<int, bool> map;
            for (const TSwitchSetting& setting : value.Switches)
                map[setting.Switch] = setting.On;
            return map;
        };
        const TOptionValue& first = option.Values.front();
        // Comparing with the first value is enough for the switch numbers, since equality carries
        // over. The patterns need the inner loop over all earlier values: the third may repeat the
        // second and still differ from the first.
        for (std::size_t v = 1; v < option.Values.size(); ++v) {
            const TOptionValue& value = option.Values[v];
            if (switches(value) != switches(first))
                Fail(value.Line, "\"" + value.Caption + "\" sets other switches than \"" + first.Caption +
                                     "\" of the same option (line " + std::to_string(first.Line) + ")");
            for (std::size_t w = 0; w < v; ++w)
                if (pattern(option.Values[w]) == pattern(value))
                    Fail(value.Line, "\"" + value.Caption + "\" sets the switches as \"" + option.Values[w].Caption +
                                         "\" does (line " + std::to_string(option.Values[w].Line) +
                                         "): the bank cannot tell them apart");
        }
    }

    // A settings file must tell the values apart and read them whole: no two share a word (read in
    // any letter case), none holds a comment's mark, and none starts or ends with a blank, which the
    // reader trims.
    void CheckWords(const TOptionDeclaration& option) const
    {
        for (std::size_t v = 0; v < option.Values.size(); ++v) {
            // A settings file reads "; " and "# " after a value as a comment.
            const std::string& word = option.Values[v].Word;
            const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
            if (word.find_first_of(";#") != std::string::npos || (!word.empty() && (blank(word.front()) || blank(word.back()))))
                Fail(option.Values[v].Line, "the item " + Quoted(option.Values[v].Caption) +
                                                " needs a \"word\" for settings files: a word holds no ; or # and "
                                                "neither starts nor ends with a blank");
            // Looks back at earlier values only, so a pair is met once and the message points at
            // the later item.
            for (std::size_t w = 0; w < v; ++w)
                if (SameText(option.Values[w].Word, option.Values[v].Word))
                    Fail(option.Values[v].Line, "the items " + Quoted(option.Values[w].Caption) + " and " +
                                                    Quoted(option.Values[v].Caption) + " have the same word " +
                                                    Quoted(option.Values[v].Word) + " for settings files");
        }
    }

    // Refuses a switch claimed by two options of one bank, since setting one option would then
    // alter the other. The key holds the bank as well as the number: switch 1 of bank 0 and switch
    // 1 of bank 1 do not clash.
    void CheckSwitchClaims() const
    {
        std::map<std::pair<int, int>, const TOptionDeclaration*> claims;
        // The first value speaks for the whole option, because CheckSameSwitches has made sure
        // that the others set the same switches.
        for (const TOptionDeclaration& option : FBoard.Options)
            for (const TSwitchSetting& setting : option.Values.front().Switches) {
                const auto key = std::make_pair(option.Bank, setting.Switch);
                if (claims.count(key))
                    Fail(option.Line, "the options " + Quoted(claims[key]->Id) + " (line " +
                                          std::to_string(claims[key]->Line) + ") and " + Quoted(option.Id) +
                                          " both claim switch " + std::to_string(setting.Switch) + " of the bank " +
                                          Quoted(FBoard.Banks[option.Bank].Id));
                claims[key] = &option;
            }
    }

    // Turns the names in one condition into indexes. The value is matched by its caption, not by
    // its word for settings files.
    TOptionCondition Resolve(const TWrittenCondition& written) const
    {
        const int option = FBoard.FindOption(written.Option);
        if (option < 0)
            Fail(written.Line, "the rule names the unknown option " + Quoted(written.Option));
        const int value = FBoard.FindValue(option, written.Value);
        if (value < 0)
            Fail(written.Line, Quoted(written.Value) + " is not a value of the option " + Quoted(written.Option));
        return {option, value};
    }

    // Resolves a list of conditions that must hold, or be set, together. An option may appear
    // once, even if the second mention gives the same value. When lines is given, it receives one
    // line per condition, at the same index as the condition.
    std::vector<TOptionCondition> Resolved(const std::vector<TWrittenCondition>& written, std::vector<int>* lines) const
    {
        std::vector<TOptionCondition> conditions;
        for (const TWrittenCondition& condition : written) {
            const TOptionCondition resolved = Resolve(condition);
            for (const TOptionCondition& other : conditions)
                if (other.Option == resolved.Option)
                    Fail(condition.Line, "the option " + Quoted(condition.Option) + " is named twice here");
            conditions.push_back(resolved);
            if (lines)
                lines->push_back(condition.Line);
        }
        return conditions;
    }

    // Needs FBoard.Options complete, since conditions are stored as indexes into it. The rules
    // keep their declared order, which is also the order in which the model runs them.
    void ResolveRules()
    {
        for (const TWrittenRule& written : FWritten.Rules) {
            TRuleDeclaration& rule = FBoard.Rules.emplace_back();
            rule.Name = written.Name;
            rule.Refusal = written.Refusal;
            rule.Line = written.Line;
            const std::string name = "the rule " + Quoted(rule.Name);
            // The two sides are equal when both kinds of trigger are missing or both are given;
            // exactly one is wanted.
            if (written.When.empty() == written.PressBank.empty())
                Fail(rule.Line, name + " needs either \"when OPTION = VALUE\" lines or one \"when press BANK\"");
            // A rule that passes has at least one setting, so the bank check below and
            // TBoardModel::Fire can take Set.front() without a test.
            if (written.Set.empty())
                Fail(rule.Line, name + " sets nothing (a \"set OPTION = VALUE\" line)");
            if (written.Sentences.empty())
                Fail(rule.Line, name + " says nothing (a \"say\" line)");
            if (!written.PressBank.empty()) {
                rule.WhenLines.push_back(written.PressLine);
                rule.PressBank = FBoard.FindBank(written.PressBank);
                if (rule.PressBank < 0)
                    Fail(written.PressLine, name + " names the unknown bank " + Quoted(written.PressBank));
                if (!FBoard.Banks[rule.PressBank].Press)
                    Fail(written.PressLine, "the bank " + Quoted(written.PressBank) + " takes no press");
            }
            // Resolved one at a time, not through Resolved: the lines are alternatives, each a
            // trigger by itself, so one option may be named with several values.
            for (const TWrittenCondition& when : written.When) {
                rule.When.push_back(Resolve(when));
                rule.WhenLines.push_back(when.Line);
            }
            rule.If = Resolved(written.If, nullptr);
            rule.Set = Resolved(written.Set, &rule.SetLines);
            // The first setting fixes the bank whose popup the rule opens; the others must be on
            // the same one.
            const int bank = FBoard.Options[rule.Set.front().Option].Bank;
            for (std::size_t i = 0; i < rule.Set.size(); ++i)
                if (FBoard.Options[rule.Set[i].Option].Bank != bank)
                    Fail(rule.SetLines[i], name + " sets options of two banks; it opens one popup");
            for (const TWrittenSentence& sentence : written.Sentences)
                rule.Sentences.push_back({Resolved(sentence.Conditions, nullptr), sentence.Text, sentence.Line});
        }
    }

    // False when the two lists ask one option for different values. Lists with no option in
    // common, or an empty list, can hold together: "a = x" and "b = y" can, "a = x" and "a = z"
    // cannot.
    static bool CanHoldTogether(const std::vector<TOptionCondition>& a, const std::vector<TOptionCondition>& b)
    {
        for (const TOptionCondition& x : a)
            for (const TOptionCondition& y : b)
                if (x.Option == y.Option && x.Value != y.Value)
                    return false;
        return true;
    }

    // Tells whether a single change or press can start both rules.
    static bool ShareATrigger(const TRuleDeclaration& a, const TRuleDeclaration& b)
    {
        // PressBank is -1 for a rule with "when" lines, so a press rule on bank 2 matches another
        // on bank 2, but neither one on bank 0 nor a "when" rule.
        if (a.PressBank >= 0 || b.PressBank >= 0)
            return a.PressBank == b.PressBank;
        for (const TOptionCondition& x : a.When)
            for (const TOptionCondition& y : b.When)
                if (x.Option == y.Option && x.Value == y.Value)
                    return true;
        return false;
    }

    // Two rules that answer the same change in the same state must not set an option two ways.
    void CheckRulesAgreeWithEachOther() const
    {
        // Starting b after a visits each pair once and makes second the later rule, whose line the
        // message gives. Rules that clash only through a chain of other rules pass here; they show
        // when the model runs.
        for (std::size_t a = 0; a < FBoard.Rules.size(); ++a)
            for (std::size_t b = a + 1; b < FBoard.Rules.size(); ++b) {
                const TRuleDeclaration& first = FBoard.Rules[a];
                const TRuleDeclaration& second = FBoard.Rules[b];
                if (!ShareATrigger(first, second) || !CanHoldTogether(first.If, second.If))
                    continue;
                for (std::size_t i = 0; i < first.Set.size(); ++i)
                    for (std::size_t j = 0; j < second.Set.size(); ++j)
                        if (first.Set[i].Option == second.Set[j].Option && first.Set[i].Value != second.Set[j].Value)
                            Fail(second.SetLines[j], "the rules " + Quoted(first.Name) + " and " + Quoted(second.Name) +
                                                         " contradict each other: one sets " +
                                                         FBoard.Describe(first.Set[i]) + " (line " +
                                                         std::to_string(first.SetLines[i]) + "), the other " +
                                                         FBoard.Describe(second.Set[j]));
            }
    }

    const TWrittenDeclaration& FWritten;
    std::string FSource;
    TBoardDeclaration FBoard;
};

}

// Adds the final period, so messages are passed without one.
EBoardDeclaration::EBoardDeclaration(const std::string& source, int line, const std::string& message)
    : std::runtime_error(source + ", line " + std::to_string(line) + ": " + message + ".")
{
}

int TBoardDeclaration::FindBank(const std::string& id) const
{
    for (std::size_t i = 0; i < Banks.size(); ++i)
        if (Banks[i].Id == id)
            return static_cast<int>(i);
    return -1;
}

int TBoardDeclaration::FindOption(const std::string& id) const
{
    for (std::size_t i = 0; i < Options.size(); ++i)
        if (Options[i].Id == id)
            return static_cast<int>(i);
    return -1;
}

// Gives the first match, or -1, which callers must test before using it as an index.
int TOptionDeclaration::FindValue(const std::string& caption) const
{
    for (std::size_t i = 0; i < Values.size(); ++i)
        if (Values[i].Caption == caption)
            return static_cast<int>(i);
    return -1;
}

// The option must be a valid index: at() throws std::out_of_range for -1 or one past the end.
int TBoardDeclaration::FindValue(int option, const std::string& caption) const
{
    return Options.at(option).FindValue(caption);
}

// Both indexes must be valid, or at() throws std::out_of_range.
std::string TBoardDeclaration::Describe(const TOptionCondition& condition) const
{
    const TOptionDeclaration& option = Options.at(condition.Option);
    return option.Id + " = " + option.Values.at(condition.Value).Caption;
}

// The temporary written declaration lives until the end of this full expression, so the resolver's
// reference to it holds while Resolve runs, and the result is a copy.
TBoardDeclaration ReadBoardDeclaration(const std::string& text, const std::string& source)
{
    return TDeclarationResolver(ReadWrittenDeclaration(text, source), source).Resolve();
}
