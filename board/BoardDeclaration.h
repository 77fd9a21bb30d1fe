#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A board declaration that cannot be used; the message names the source and the line.
class EBoardDeclaration : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // "SOURCE, line N: MESSAGE."
    EBoardDeclaration(const std::string& source, int line, const std::string& message);
};

// One switch of a bank set by an option's value: the switch (1 = first) and whether it is ON.
struct TSwitchSetting {
    int Switch = 1;
    bool On = false;
};

// One value an option can take: a radio item or a check box's "off" (0) and "on" (1).
struct TOptionValue {
    std::string Caption;
    std::vector<TSwitchSetting> Switches;
    int Line = 0;
    std::string Word; // the value in a settings file: "word WORD", else the caption
};

// A radio group or a check box, encoded on some switches of one bank.
struct TOptionDeclaration {
    enum TKind { okRadio, okCheck };
    TKind Kind = okRadio;
    std::string Id;      // the name a settings file and the rules use
    std::string Control; // the form definition's component that shows it
    std::string Caption;
    std::string Group;   // check boxes only: the titled box that holds them, or empty
    int Bank = 0;        // index into TBoardDeclaration::Banks
    int Start = 0;       // index into Values
    std::vector<TOptionValue> Values;
    int Line = 0;

    // The index of the value with the caption; -1 when there is none.
    int FindValue(const std::string& caption) const;
};

// A switch bank: its switches and the popup that shows it.
struct TBankDeclaration {
    std::string Id; // the form definition's switch bank
    std::string Popup; // the form definition's highlight whose popup shows the bank
    std::string Title;
    int Switches = 0;
    bool Press = false; // a press on the bank reads it back into its options
    int Line = 0;
};

// An option and one of its values, as a rule names them.
struct TOptionCondition {
    int Option = 0;
    int Value = 0;
};

// What a rule says: the first sentence whose conditions hold when the rule acts.
struct TRuleSentence {
    std::vector<TOptionCondition> Conditions;
    std::string Text;
    int Line = 0;
};

// A rule runs when an option takes a value (When) or when its bank is pressed (PressBank), if its
// conditions (If) hold; it sets options (Set, all on one bank) and, when that changed anything,
// opens that bank's popup and says why there.
struct TRuleDeclaration {
    std::string Name;
    std::vector<TOptionCondition> When;
    int PressBank = -1;
    std::vector<TOptionCondition> If;
    std::vector<TOptionCondition> Set;
    std::vector<TRuleSentence> Sentences;
    // Why a settings file whose values this rule would change is refused; may be empty.
    std::string Refusal;
    int Line = 0;
    std::vector<int> WhenLines;
    std::vector<int> SetLines;
};

// A board's banks, options, encodings and rules, as its declaration file gives them.
struct TBoardDeclaration {
    std::string Board;
    std::vector<TBankDeclaration> Banks;
    std::vector<TOptionDeclaration> Options;
    std::vector<TRuleDeclaration> Rules;

    // Indexes, or -1 when there is none of that name.
    int FindBank(const std::string& id) const;
    int FindOption(const std::string& id) const;
    int FindValue(int option, const std::string& caption) const;
    // "slot1 = mSATA", for messages.
    std::string Describe(const TOptionCondition& condition) const;
};

// Reads a declaration (DeclarationReader.h: its syntax, its names, its size: at most 32 banks, 64
// options, 16 in a bank, 64 items in a radio group, 32 rules of 32 lines; board/README.md), then
// checks it as a whole: the values of each option, how the options claim the switches, the names
// the rules and starts give, and rules that set one option two ways.
// Throws EBoardDeclaration naming the source and the line. The rules' interplay is checked by
// LoadBoardDeclaration (BoardCheck.h).
TBoardDeclaration ReadBoardDeclaration(const std::string& text, const std::string& source);
