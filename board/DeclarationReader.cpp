/*
 * Turns the text of a board declaration into a TWrittenDeclaration, stopping at the first error
 * with its source and line. The text is first cut into statements, one per line, and these are
 * then applied in order. Order carries meaning: an option belongs to the last bank, a value line
 * to the open option and a rule line to the open rule, with FOption and FRule remembering what is
 * open. Limits and duplicates are checked before anything is added. Option names and values in
 * rules are kept as written and not looked up here, so a rule may name an option of a bank that
 * follows it.
 */
#include "board/DeclarationReader.h"

#include "board/BoardText.h"
#include "framework/core/CharClass.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>

namespace {

// What a declaration may hold: many times what a board of the family needs, and little enough that
// reading it and trying its rules (BoardCheck.h) stay well under a second however it is written.
constexpr int MostSwitches = 32;       // per bank
constexpr std::size_t MostBanks = 32;
constexpr std::size_t MostOptions = 64;
// Counts radio groups and check boxes together, for one bank.
constexpr std::size_t MostBankOptions = 16;
constexpr std::size_t MostItems = 64;  // per radio group
constexpr std::size_t MostRules = 32;
constexpr std::size_t MostRuleLines = 32; // "when", "if", "set", "say" and "refuse" lines of one rule

// Callers pass the text on to std::stoi, so the length limit keeps the number within int, and the
// digit test refuses the signs and leading blanks stoi would accept. The test for empty text is
// needed because all_of is true for it.
bool Digits(const std::string& text, std::size_t longest)
{
    return !text.empty() && text.size() <= longest && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// Quoted separates text from syntax: a bare press is a flag or a keyword and a bare = is the sign,
// while the same characters in quotes are plain text.
struct TToken {
    std::string Text;
    bool Quoted = false;
};

// One statement: its line and its tokens; "=" is a token of its own.
struct TStatement {
    int Line = 0;
    std::vector<TToken> Tokens;
};

// A reader serves one Read: the declaration and the names already seen are not cleared for a
// second.
class TDeclarationReader {
public:
    TDeclarationReader(const std::string& text, const std::string& source) : FText(text), FSource(source) {}

    TWrittenDeclaration Read()
    {
        for (const TStatement& statement : Statements())
            Apply(statement);
        return FDeclaration;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& message) const
    {
        throw EBoardDeclaration(FSource, line, message);
    }

    // Refuses the statement that would hold one more than `most`.
    void Limit(int line, std::size_t count, std::size_t most, const std::string& what) const
    {
        // count is what is held before the statement, so callers check first and add afterwards:
        // with most = 32, a count of 31 passes and 32 is refused.
        if (count >= most)
            Fail(line, "too many " + what + " (at most " + std::to_string(most) + ")");
    }

    std::vector<TStatement> Statements() const
    {
        std::vector<TStatement> statements;
        std::size_t start = 0;
        // Blank and comment lines are counted too, so that numbers in messages match the file. A
        // last line without a line break sets end to the size and start to one past it, which ends
        // the loop: for "a\nb" start runs 0, 2, 4.
        for (int line = 1; start <= FText.size(); ++line) {
            std::size_t end = FText.find('\n', start);
            if (end == std::string::npos)
                end = FText.size();
            TStatement statement{line, Tokens(FText.substr(start, end - start), line)};
            // Apply reads the first token unasked, so a statement without tokens must not get
            // through.
            if (!statement.Tokens.empty())
                statements.push_back(std::move(statement));
            start = end + 1;
        }
        return statements;
    }

    std::vector<TToken> Tokens(const std::string& text, int line) const
    {
        std::vector<TToken> tokens;
        std::size_t i = 0;
        // The carriage return counts as blank, so files with Windows line ends read the same.
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        // The whole line is checked first, so quoted texts and comments may not hold control
        // characters either. Without the cast, bytes from 0x80 up, as in UTF-8 text, would be
        // negative where char is signed and be taken for control characters.
        for (char c : text)
            if ((static_cast<unsigned char>(c) < 0x20 && !blank(c)) || c == 0x7F)
                Fail(line, "a control character stands in the line");
        while (i < text.size()) {
            const char c = text[i];
            if (blank(c)) {
                ++i;
            } else if (c == '#') {
                // A "#" inside quotes never gets here, as the quote branch takes the text whole;
                // right after a bare word it starts a comment even without a blank.
                break;
            } else if (c == '=') {
                tokens.push_back({"=", false});
                ++i;
            } else if (c == '"') {
                // There is no escape sign, so a quoted text cannot hold a double quote. An empty
                // pair of quotes gives an empty token that still counts as quoted.
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string::npos)
                    Fail(line, "a quoted text is not closed");
                tokens.push_back({text.substr(i + 1, close - i - 1), true});
                i = close + 1;
            } else {
                std::size_t end = i;
                // The word also ends at "=", so "1=ON" gives the same three tokens as "1 = ON".
                // The first character is none of the stopping ones, so each pass moves on.
                while (end < text.size() && !blank(text[end]) && text[end] != '=' && text[end] != '"' &&
                       text[end] != '#')
                    ++end;
                tokens.push_back({text.substr(i, end - i), false});
                i = end;
            }
        }
        return tokens;
    }

    void Apply(const TStatement& s)
    {
        // Keywords are compared exactly, so "Bank" is unknown.
        const std::string& keyword = s.Tokens[0].Text;
        if (s.Tokens[0].Quoted)
            Fail(s.Line, "a line starts with a keyword, not with the text " + Quoted(keyword));
        if (keyword == "board")
            ReadBoard(s);
        else if (keyword == "bank")
            ReadBank(s);
        else if (keyword == "radio" || keyword == "check")
            ReadOption(s);
        else if (keyword == "item" || keyword == "on" || keyword == "off")
            ReadValue(s);
        else if (keyword == "rule")
            ReadRule(s);
        else if (keyword == "when" || keyword == "if" || keyword == "set" || keyword == "say" || keyword == "refuse")
            ReadRulePart(s);
        else
            Fail(s.Line, "unknown keyword " + Quoted(keyword));
    }

    void ReadBoard(const TStatement& s)
    {
        if (s.Tokens.size() != 2 || s.Tokens[1].Text.empty())
            Fail(s.Line, "\"board\" takes the board's name");
        // An empty name stands for "not named yet", which is why the check above refuses an empty
        // one.
        if (!FDeclaration.Board.empty())
            Fail(s.Line, "the board is named twice");
        FDeclaration.Board = s.Tokens[1].Text;
    }

    // The attributes after a statement's name: "key value" pairs and flags.
    std::map<std::string, std::string> Attributes(const TStatement& s, const std::set<std::string>& keys,
                                                  const std::set<std::string>& flags, std::size_t from) const
    {
        std::map<std::string, std::string> found;
        for (std::size_t i = from; i < s.Tokens.size(); ++i) {
            const TToken& token = s.Tokens[i];
            // An attribute's name must be bare; a quoted text in its place is refused even if it
            // spells a known name.
            if (token.Quoted || (!keys.count(token.Text) && !flags.count(token.Text)))
                Fail(s.Line, "unknown attribute " + Quoted(token.Text) + " of \"" + s.Tokens[0].Text + "\"");
            if (found.count(token.Text))
                Fail(s.Line, "the attribute " + Quoted(token.Text) + " is given twice");
            if (flags.count(token.Text)) {
                // Only the presence of a flag counts; Has asks for the key and not for this empty
                // text.
                found[token.Text] = "";
                continue;
            }
            // Attributes are written without a sign, "popup X" and not "popup = X"; a "=" in
            // quotes is an ordinary value.
            if (i + 1 >= s.Tokens.size() || (s.Tokens[i + 1].Text == "=" && !s.Tokens[i + 1].Quoted))
                Fail(s.Line, "the attribute " + Quoted(token.Text) + " has no value");
            // Stepping over the value keeps it from being read as a name. In "bank main switches 8
            // press", i = 2 takes "8" and moves to 3, and the loop goes on with the flag at 4.
            found[token.Text] = s.Tokens[++i].Text;
        }
        return found;
    }

    std::string Name(const TStatement& s, const char* what) const
    {
        // Names must be bare because conditions refer to options by bare tokens. The name is token
        // 1, so attributes are read from token 2.
        if (s.Tokens.size() < 2 || s.Tokens[1].Quoted || s.Tokens[1].Text == "=")
            Fail(s.Line, std::string("\"") + s.Tokens[0].Text + "\" takes " + what + " first");
        return s.Tokens[1].Text;
    }

    static bool Has(const std::map<std::string, std::string>& attributes, const char* key)
    {
        return attributes.count(key) > 0;
    }

    void ReadBank(const TStatement& s)
    {
        TBankDeclaration bank;
        bank.Id = Name(s, "the switch bank's name");
        bank.Line = s.Line;
        if (FBankIds.count(bank.Id))
            Fail(s.Line, "the bank " + Quoted(bank.Id) + " is declared twice");
        Limit(s.Line, FDeclaration.Banks.size(), MostBanks, "banks");
        const auto attributes = Attributes(s, {"switches", "popup", "title"}, {"press"}, 2);
        for (const char* key : {"switches", "popup", "title"})
            if (!Has(attributes, key))
                Fail(s.Line, "the bank " + Quoted(bank.Id) + " has no \"" + key + "\"");
        const std::string& count = attributes.at("switches");
        // Digits comes first so that stoi sees one or two digits only; 0 and 33 to 99 then fall to
        // the range tests.
        if (!Digits(count, 2) || std::stoi(count) < 1 || std::stoi(count) > MostSwitches)
            Fail(s.Line, "the bank " + Quoted(bank.Id) + " must have 1 to 32 switches, not " + Quoted(count));
        bank.Switches = std::stoi(count);
        bank.Popup = attributes.at("popup");
        bank.Title = attributes.at("title");
        bank.Press = Has(attributes, "press");
        FBankIds.insert(bank.Id);
        FDeclaration.Banks.push_back(bank);
        FBankOptions = 0;
        // A new bank closes the open option and rule. Otherwise an "item" right after it would go
        // to an option of the bank before, and a bank after a rule could take no options.
        FOption = -1;
        FRule = -1;
    }

    void ReadOption(const TStatement& s)
    {
        // After a rule, options need a new "bank" line first.
        if (FDeclaration.Banks.empty() || FRule >= 0)
            Fail(s.Line, "\"" + s.Tokens[0].Text + "\" stands outside a bank");
        TOptionDeclaration option;
        option.Kind = s.Tokens[0].Text == "radio" ? TOptionDeclaration::okRadio : TOptionDeclaration::okCheck;
        option.Id = Name(s, "the option's name");
        option.Line = s.Line;
        option.Bank = static_cast<int>(FDeclaration.Banks.size()) - 1;
        if (FOptionIds.count(option.Id))
            Fail(s.Line, "the option " + Quoted(option.Id) + " is declared twice");
        Limit(s.Line, FDeclaration.Options.size(), MostOptions, "options");
        Limit(s.Line, FBankOptions, MostBankOptions, "options in the bank " + Quoted(FDeclaration.Banks.back().Id));
        const bool check = option.Kind == TOptionDeclaration::okCheck;
        // "group" is accepted for check boxes only; on a radio group it is reported as an unknown
        // attribute.
        const auto attributes = check ? Attributes(s, {"control", "caption", "group", "start"}, {}, 2)
                                      : Attributes(s, {"control", "caption", "start"}, {}, 2);
        for (const char* key : {"control", "caption"})
            if (!Has(attributes, key))
                Fail(s.Line, "the option " + Quoted(option.Id) + " has no \"" + key + "\"");
        option.Control = attributes.at("control");
        option.Caption = attributes.at("caption");
        option.Group = Has(attributes, "group") ? attributes.at("group") : "";
        // One control shows one option. FControls keeps the option's index, so the message can
        // name the other option and its line.
        if (const auto other = FControls.find(option.Control); other != FControls.end())
            Fail(s.Line, "the control " + Quoted(option.Control) + " already shows the option " +
                             Quoted(FDeclaration.Options[other->second].Option.Id) + " (line " +
                             std::to_string(FDeclaration.Options[other->second].Option.Line) + ")");
        if (check)
            option.Values = {TOptionValue{"off", {}, 0, "off"}, TOptionValue{"on", {}, 0, "on"}};
        // Taken before the push, the size is the index the new option will get.
        FOption = static_cast<int>(FDeclaration.Options.size());
        FOptionIds.insert(option.Id);
        FControls[option.Control] = FOption;
        // The start value stays text, since the items of a radio group are only declared on the
        // lines that follow. It is empty when none is given.
        FDeclaration.Options.push_back({option, Has(attributes, "start") ? attributes.at("start") : ""});
        ++FBankOptions;
    }

    void ReadValue(const TStatement& s)
    {
        const std::string& keyword = s.Tokens[0].Text;
        if (FOption < 0 || FRule >= 0)
            Fail(s.Line, "\"" + keyword + "\" stands outside an option");
        TOptionDeclaration& option = FDeclaration.Options[FOption].Option;
        const bool item = keyword == "item";
        // Refuses both mismatches at once: "item" under a check box, and "on" or "off" under a
        // radio group.
        if (item != (option.Kind == TOptionDeclaration::okRadio))
            Fail(s.Line, "\"" + keyword + "\" belongs to " + (item ? "a radio group" : "a check box") + ", and " +
                             Quoted(option.Id) + " is not one");
        std::size_t next = 1;
        TOptionValue* value = nullptr;
        if (item) {
            if (s.Tokens.size() < 2 || (s.Tokens[1].Text == "=" && !s.Tokens[1].Quoted))
                Fail(s.Line, "\"item\" takes the item's caption first");
            if (option.FindValue(s.Tokens[1].Text) >= 0)
                Fail(s.Line, "the item " + Quoted(s.Tokens[1].Text) + " is declared twice");
            Limit(s.Line, option.Values.size(), MostItems, "items in the radio group " + Quoted(option.Id));
            // The caption serves as the item's word too, unless the line gives another.
            option.Values.push_back({s.Tokens[1].Text, {}, s.Line, s.Tokens[1].Text});
            // The pointer holds until the end of the method because nothing more is added to
            // option.Values.
            value = &option.Values.back();
            next = 2;
            // "word" is recognised only directly after the caption. In: item "Fast" word fast 1 =
            // ON, the switches start at token 4; without the word they start at token 2.
            if (s.Tokens.size() > 2 && s.Tokens[2].Text == "word" && !s.Tokens[2].Quoted) {
                if (s.Tokens.size() < 4 || (s.Tokens[3].Text == "=" && !s.Tokens[3].Quoted))
                    Fail(s.Line, "the attribute \"word\" has no value");
                value->Word = s.Tokens[3].Text;
                CheckWord(value->Word, s.Line);
                next = 4;
            }
        } else {
            value = &option.Values[keyword == "on" ? 1 : 0];
            // Lines are numbered from 1, so any other number than 0 means the value was already
            // given.
            if (value->Line)
                Fail(s.Line, "\"" + keyword + "\" is given twice for " + Quoted(option.Id));
            value->Line = s.Line;
        }
        ReadSwitches(s, next, option, *value);
    }

    // A word stands alone in a settings file line or a "--set KEY=VALUE".
    void CheckWord(const std::string& word, int line) const
    {
        const auto fit = [](char c) {
            return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_' || c == '.' || c == '+' || c == '/';
        };
        // all_of is true for an empty word, so that is tested apart. Blanks, "=", "#" and quotes
        // are among the characters refused.
        if (word.empty() || !std::all_of(word.begin(), word.end(), fit))
            Fail(line, Quoted(word) + " is not a word for settings files (letters, digits and - _ . + /)");
    }

    // "N = ON" or "N = OFF", one or more.
    void ReadSwitches(const TStatement& s, std::size_t from, const TOptionDeclaration& option, TOptionValue& value)
    {
        const TBankDeclaration& bank = FDeclaration.Banks[option.Bank];
        if (from >= s.Tokens.size())
            Fail(s.Line, "the value sets no switch (write e.g. \"1 = ON\")");
        // Each setting takes three tokens: "1 = ON 2 = OFF" is read at from and from + 3, and a
        // setting cut short at the end is refused.
        for (std::size_t i = from; i < s.Tokens.size(); i += 3) {
            if (i + 2 >= s.Tokens.size() || s.Tokens[i + 1].Text != "=" || s.Tokens[i + 1].Quoted)
                Fail(s.Line, "a switch is set as \"N = ON\" or \"N = OFF\"");
            const std::string& number = s.Tokens[i].Text;
            const std::string& position = s.Tokens[i + 2].Text;
            // Nine digits at most fit an int, so stoi cannot overflow.
            if (!Digits(number, 9))
                Fail(s.Line, Quoted(number) + " is not a switch number");
            const int index = std::stoi(number);
            if (index < 1 || index > bank.Switches)
                Fail(s.Line, "switch " + number + " does not exist: the bank " + Quoted(bank.Id) + " has " +
                                 std::to_string(bank.Switches) + " switch" + (bank.Switches == 1 ? "" : "es"));
            if (position != "ON" && position != "OFF")
                Fail(s.Line, "a switch is ON or OFF, not " + Quoted(position));
            // Only this value's own settings are compared; the other values of the option normally
            // set the same switches.
            for (const TSwitchSetting& setting : value.Switches)
                if (setting.Switch == index)
                    Fail(s.Line, "switch " + number + " is set twice");
            // Only the switches named on the line are recorded, with their numbers still counted
            // from 1.
            value.Switches.push_back({index, position == "ON"});
        }
    }

    void ReadRule(const TStatement& s)
    {
        TWrittenRule rule;
        rule.Name = Name(s, "the rule's name");
        rule.Line = s.Line;
        if (s.Tokens.size() != 2)
            Fail(s.Line, "\"rule\" takes only the rule's name");
        // The insert both checks and records the name.
        if (!FRuleNames.insert(rule.Name).second)
            Fail(s.Line, "the rule " + Quoted(rule.Name) + " is declared twice");
        Limit(s.Line, FDeclaration.Rules.size(), MostRules, "rules");
        FDeclaration.Rules.push_back(rule);
        FRule = static_cast<int>(FDeclaration.Rules.size()) - 1;
        FRuleLines = 0;
        // Closes the option, so that at most one of FOption and FRule is set at any time.
        FOption = -1;
    }

    // "OPTION = VALUE" from token `from`; returns the index after it.
    std::size_t ReadCondition(const TStatement& s, std::size_t from, TWrittenCondition& condition) const
    {
        // The option must be bare, but its value may be quoted, as a caption with blanks has to
        // be.
        if (from + 2 >= s.Tokens.size() || s.Tokens[from].Quoted || s.Tokens[from + 1].Text != "=" ||
            s.Tokens[from + 1].Quoted)
            Fail(s.Line, "a condition is written \"OPTION = VALUE\"");
        // The line is kept with each condition, because its names are not checked here.
        condition = {s.Tokens[from].Text, s.Tokens[from + 2].Text, s.Line};
        return from + 3;
    }

    void ReadRulePart(const TStatement& s)
    {
        const std::string& keyword = s.Tokens[0].Text;
        if (FRule < 0)
            Fail(s.Line, "\"" + keyword + "\" stands outside a rule");
        TWrittenRule& rule = FDeclaration.Rules[FRule];
        // Passes the count before this line and then raises it, so 32 lines are taken and the next
        // is refused, whatever their keywords.
        Limit(s.Line, FRuleLines++, MostRuleLines, "lines in the rule " + Quoted(rule.Name));
        if (keyword == "refuse") {
            if (s.Tokens.size() != 2 || !s.Tokens[1].Quoted)
                Fail(s.Line, "\"refuse\" takes the reason in quotes");
            if (!rule.Refusal.empty())
                Fail(s.Line, "the rule gives its reason for refusing twice");
            rule.Refusal = s.Tokens[1].Text;
            return;
        }
        if (keyword == "say") {
            if (s.Tokens.size() < 2 || !s.Tokens.back().Quoted)
                Fail(s.Line, "\"say\" ends with the sentence in quotes");
            std::vector<TWrittenCondition> conditions;
            std::size_t i = 1;
            // Takes conditions until only the last token is left. For: say mode = fast "Text", i
            // goes from 1 to 4, the index of the sentence; with the sentence alone the loop does
            // not run.
            while (i + 1 < s.Tokens.size()) {
                TWrittenCondition condition;
                i = ReadCondition(s, i, condition);
                conditions.push_back(condition);
            }
            // Fails when the last condition has used up the sentence as its value, as in: say mode
            // = "Text", where i ends at 4 and the sentence is token 3.
            if (i != s.Tokens.size() - 1)
                Fail(s.Line, "a condition is written \"OPTION = VALUE\"");
            rule.Sentences.push_back({conditions, s.Tokens.back().Text, s.Line});
            return;
        }
        // The count of three tokens tells a press from a condition, so an option named press still
        // works: "when press = on" has four.
        if (keyword == "when" && s.Tokens.size() == 3 && s.Tokens[1].Text == "press" && !s.Tokens[1].Quoted) {
            if (!rule.PressBank.empty())
                Fail(s.Line, "a rule answers the press of one bank");
            rule.PressBank = s.Tokens[2].Text;
            rule.PressLine = s.Line;
            return;
        }
        TWrittenCondition condition;
        // A condition ends at index 4, so anything after it on the line is refused.
        if (ReadCondition(s, 1, condition) != s.Tokens.size())
            Fail(s.Line, "\"" + keyword + "\" takes one condition \"OPTION = VALUE\"");
        if (keyword == "when")
            rule.When.push_back(condition);
        else if (keyword == "if")
            rule.If.push_back(condition);
        else
            rule.Set.push_back(condition);
    }

    // A reference, not a copy: the text must outlive the reader. In ReadWrittenDeclaration the
    // reader lasts for one expression only.
    const std::string& FText;
    std::string FSource;
    TWrittenDeclaration FDeclaration;
    // Names already declared (controls with their option), so that each statement finds them at once.
    std::set<std::string> FBankIds, FOptionIds, FRuleNames;
    std::map<std::string, int> FControls;
    std::size_t FBankOptions = 0; // options of the last bank
    std::size_t FRuleLines = 0;   // lines of the last rule
    // Indexes into the declaration's Options and Rules of what the next lines add to; -1 when none
    // is open.
    int FOption = -1;
    int FRule = -1;
};

}

TWrittenDeclaration ReadWrittenDeclaration(const std::string& text, const std::string& source)
{
    return TDeclarationReader(text, source).Read();
}
