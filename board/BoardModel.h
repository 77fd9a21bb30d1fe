#pragma once

#include "board/BoardDeclaration.h"

#include <memory>
#include <string>
#include <vector>

// One thing that changes for the user, in the order it happens.
struct TBoardStep {
    enum TKind {
        bsOption,   // Index: the option, Value: its new value
        bsBank,     // Index: the bank, Text: its new value string ("1" = ON, switch 1 first)
        bsOpenPopup,// Index: the bank whose popup a rule opens
        bsSentence  // Index: the bank whose popup says Text ("" clears what it said)
    };
    TKind Kind = bsOption;
    int Index = 0;
    int Value = 0;
    std::string Text;
    int Rule = -1; // the rule that made the step; -1 for the choice or press itself

    friend bool operator==(const TBoardStep&, const TBoardStep&) = default;
};

// What one choice or press changed and why.
struct TBoardChange {
    std::vector<TBoardStep> Steps;
    // Set only when the declaration's rules contradict each other or a rule has no sentence for the
    // state it met; LoadBoardDeclaration refuses such a declaration, so a loaded board never sets it.
    std::string Fault;
};

// The board's options, the switch banks they encode and the rules between them; no GUI. A choice
// goes in through Choose or Press and comes back as the steps it caused.
class TBoardModel {
public:
    explicit TBoardModel(TBoardDeclaration declaration);

    const TBoardDeclaration& Declaration() const { return *FDeclaration; }
    // An option's value: a radio item's index, or 0 (off) and 1 (on) for a check box.
    int Value(int option) const { return FValues.at(option); }
    const std::vector<int>& Values() const { return FValues; }
    // One character per switch, "1" for ON, switch 1 first.
    std::string BankValue(int bank) const;
    // What the bank's popup says about the last rule that changed its options; empty when nothing
    // it said is true any more.
    const std::string& Sentence(int bank) const { return FSentences.at(bank).Text; }

    // The user gives the option a value; out-of-range values change nothing.
    TBoardChange Choose(int option, int value);
    // A press on the bank sets each option it encodes to the item whose index its switches read as
    // a binary number (switch with the lowest number first), then runs the rules of the press.
    TBoardChange Press(int bank);
    // Starts over from the given values (one per option, each in range), saying nothing.
    void Reset(const std::vector<int>& values);

    struct TState;
    // Everything a choice can change: the options' values and what each popup says.
    TState State() const;
    // Returns to a state taken before from this model, with the steps that show the difference:
    // the options and banks that differ and the sentences that change, in the declaration's order.
    // No popup opens: returning is no rule's doing.
    TBoardChange Restore(const TState& state);

    // One line per bank, in the declaration's order: "Title: switch 1 OFF, switch 2 ON; Caption:
    // Item; Group: Box on, Box off".
    std::vector<std::string> SummaryLines() const;
    std::string SummaryText() const;

private:
    struct TSentence {
        std::string Text;
        std::vector<bool> Describes; // per option: a change to it makes the sentence untrue
        friend bool operator==(const TSentence&, const TSentence&) = default;
    };
    struct TRun;
    struct TIndex;

    void Set(int option, int value, int rule, TRun& run);
    void Fire(int rule, int trigger, TRun& run);
    void ClearSentencesAbout(int option, TRun& run);
    const TRuleSentence* SentenceFor(const TRuleDeclaration& rule, const std::vector<int>& values) const;

    std::shared_ptr<const TBoardDeclaration> FDeclaration;
    std::shared_ptr<const TIndex> FIndex;
    std::vector<int> FValues;
    std::vector<TSentence> FSentences;

public:
    struct TState {
        std::vector<int> Values;
        std::vector<TSentence> Sentences;
        bool operator==(const TState& other) const;
    };
};
