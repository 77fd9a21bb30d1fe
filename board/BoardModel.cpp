/*
 * Holds the current value of each option and the sentence shown at each bank, and works out what
 * follows from a choice or a press. Choose and Press start a TRun and call Set; Set changes one
 * option and calls Fire for the rules this triggers, and Fire calls Set again, so a chain of rules
 * runs depth first. The steps gather in the run's TBoardChange in the order they happen. A fault
 * stops the rest of the run but takes nothing back. State, Restore and Reset move between states
 * without running rules.
 */
#include "board/BoardModel.h"

#include <algorithm>

// The state of one choice or press while its steps are collected.
struct TBoardModel::TRun {
    TBoardChange Change;
    // It serves to catch a second change of the same option and to name who made the first.
    std::vector<int> ChangedBy; // per option: -2 unchanged, -1 by the choice itself, else the rule
};

// What the model looks up at every step, found once from the declaration: each bank's options,
// each option's switches and the rules that a value or a press makes act, in the declared order.
struct TBoardModel::TIndex {
    std::vector<std::vector<int>> BankOptions;          // per bank
    std::vector<std::vector<int>> Switches;             // per option, lowest number first
    std::vector<std::vector<std::vector<int>>> WhenRules; // per option and value: once per "when" it meets
    std::vector<std::vector<int>> PressRules;           // per bank

    explicit TIndex(const TBoardDeclaration& board);
};

namespace {

// The separator goes in once the text is no longer empty, so it does not lead.
std::string JoinedBy(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// The switches an option sets, lowest number first.
std::vector<int> SwitchesOf(const TOptionDeclaration& option)
{
    // The first value is enough, as the declaration's checks make all values of an option set the
    // same switches. Sorting frees Press from the order in which they were written.
    std::vector<int> switches;
    for (const TSwitchSetting& setting : option.Values.front().Switches)
        switches.push_back(setting.Switch);
    std::sort(switches.begin(), switches.end());
    return switches;
}

}

// The lists per bank are sized up front, so a bank without options or press rules has an empty
// list and not a missing one.
TBoardModel::TIndex::TIndex(const TBoardDeclaration& board)
    : BankOptions(board.Banks.size()), PressRules(board.Banks.size())
{
    for (std::size_t o = 0; o < board.Options.size(); ++o) {
        const TOptionDeclaration& option = board.Options[o];
        BankOptions.at(option.Bank).push_back(static_cast<int>(o));
        Switches.push_back(SwitchesOf(option));
        WhenRules.emplace_back(option.Values.size());
    }
    for (std::size_t r = 0; r < board.Rules.size(); ++r) {
        const TRuleDeclaration& rule = board.Rules[r];
        for (const TOptionCondition& when : rule.When)
            WhenRules.at(when.Option).at(when.Value).push_back(static_cast<int>(r));
        if (rule.PressBank >= 0)
            PressRules.at(rule.PressBank).push_back(static_cast<int>(r));
    }
}

// The index is built from *FDeclaration, so FDeclaration must be initialised first, which depends
// on the order of the members in the class. The start values are taken as declared, without
// running rules.
TBoardModel::TBoardModel(TBoardDeclaration declaration)
    : FDeclaration(std::make_shared<const TBoardDeclaration>(std::move(declaration))),
      FIndex(std::make_shared<const TIndex>(*FDeclaration))
{
    for (const TOptionDeclaration& option : FDeclaration->Options)
        FValues.push_back(option.Start);
    FSentences.assign(FDeclaration->Banks.size(), {"", std::vector<bool>(FValues.size(), false)});
}

// One character per switch, switch 1 first. With four switches, an option that sets 1 and 3 ON
// gives "1010"; switches that no option sets stay '0'.
std::string TBoardModel::BankValue(int bank) const
{
    std::string value(FDeclaration->Banks.at(bank).Switches, '0');
    for (int o : FIndex->BankOptions[bank])
        for (const TSwitchSetting& setting : FDeclaration->Options[o].Values[FValues[o]].Switches)
            value[setting.Switch - 1] = setting.On ? '1' : '0';
    return value;
}

// An index out of range gives an empty change and leaves the model alone. The same holds for
// choosing the value the option already has, as Set then returns at once.
TBoardChange TBoardModel::Choose(int option, int value)
{
    TRun run{{}, std::vector<int>(FValues.size(), -2)};
    if (option < 0 || option >= static_cast<int>(FValues.size()) || value < 0 ||
        value >= static_cast<int>(FDeclaration->Options[option].Values.size()))
        return run.Change;
    Set(option, value, -1, run);
    return run.Change;
}

// Reads the bank's switches back into its options, then runs the bank's press rules. A bank that
// takes no press gives an empty change.
TBoardChange TBoardModel::Press(int bank)
{
    TRun run{{}, std::vector<int>(FValues.size(), -2)};
    if (bank < 0 || bank >= static_cast<int>(FDeclaration->Banks.size()) || !FDeclaration->Banks[bank].Press)
        return run.Change;
    // The bank is read once, before any of its options changes.
    const std::string read = BankValue(bank);
    // Collected before anything is set, because Set can run rules that change this bank.
    std::vector<std::pair<int, int>> readBack;
    for (int o : FIndex->BankOptions[bank]) {
        unsigned long index = 0;
        // Builds a binary number with the lowest switch as its highest bit: an option on switches
        // 2 and 5 that read ON and OFF gives 2, the third value.
        for (int number : FIndex->Switches[o])
            index = index * 2 + (read[number - 1] == '1' ? 1 : 0);
        // A number beyond the option's values leaves the option as it is: three values on two
        // switches give no meaning to 3.
        if (index < FDeclaration->Options[o].Values.size())
            readBack.emplace_back(o, static_cast<int>(index));
    }
    for (const auto& [option, value] : readBack)
        Set(option, value, -1, run);
    // The press rules come last, so their conditions see the values just read back.
    for (int rule : FIndex->PressRules[bank])
        Fire(rule, -1, run);
    return run.Change;
}

// Takes one value index per option, without checking them, and reports no steps.
void TBoardModel::Reset(const std::vector<int>& values)
{
    FValues = values;
    // What a sentence describes counts only while it says something; Fire gives it anew.
    for (TSentence& sentence : FSentences)
        sentence.Text.clear();
}

bool TBoardModel::TState::operator==(const TState& other) const
{
    if (Values != other.Values || Sentences.size() != other.Sentences.size())
        return false;
    // What a silent sentence describes is never read again: only what is said counts.
    for (std::size_t b = 0; b < Sentences.size(); ++b)
        if (Sentences[b].Text != other.Sentences[b].Text ||
            (!Sentences[b].Text.empty() && Sentences[b].Describes != other.Sentences[b].Describes))
            return false;
    return true;
}

TBoardModel::TState TBoardModel::State() const
{
    return {FValues, FSentences};
}

// Reports the difference between the present and the given state: options first, then banks, then
// sentences. The steps carry -1 as their rule and no popup is opened.
TBoardChange TBoardModel::Restore(const TState& state)
{
    TBoardChange change;
    // BankValue reads FValues, so the old bank values must be taken before FValues is replaced.
    std::vector<std::string> banksBefore;
    for (std::size_t b = 0; b < FDeclaration->Banks.size(); ++b)
        banksBefore.push_back(BankValue(static_cast<int>(b)));
    for (std::size_t o = 0; o < FValues.size(); ++o)
        if (FValues[o] != state.Values.at(o))
            change.Steps.push_back({TBoardStep::bsOption, static_cast<int>(o), state.Values[o], "", -1});
    FValues = state.Values;
    for (std::size_t b = 0; b < FDeclaration->Banks.size(); ++b)
        if (const std::string now = BankValue(static_cast<int>(b)); now != banksBefore[b])
            change.Steps.push_back({TBoardStep::bsBank, static_cast<int>(b), 0, now, -1});
    for (std::size_t b = 0; b < FSentences.size(); ++b)
        if (FSentences[b].Text != state.Sentences.at(b).Text)
            change.Steps.push_back({TBoardStep::bsSentence, static_cast<int>(b), 0, state.Sentences[b].Text, -1});
    FSentences = state.Sentences;
    return change;
}

// The early return for a value already held ends chains of rules that agree. Those that do not are
// ended by the check on ChangedBy, so a run changes at most as many values as there are options.
void TBoardModel::Set(int option, int value, int rule, TRun& run)
{
    if (FValues[option] == value || !run.Change.Fault.empty())
        return;
    const TBoardDeclaration& board = *FDeclaration;
    // An option changes at most once per choice; a second change means rules undo each other.
    if (run.ChangedBy[option] != -2) {
        const auto name = [&board](int r) {
            return r < 0 ? std::string("the choice itself")
                         : "the rule \"" + board.Rules[r].Name + "\" (line " + std::to_string(board.Rules[r].Line) + ")";
        };
        // At least one of the two is a rule, since a choice or press sets an option at most once
        // by itself. When the choice undoes a rule, the line is that of the rule.
        const int line = rule >= 0 ? board.Rules[rule].Line : board.Rules[run.ChangedBy[option]].Line;
        run.Change.Fault = "line " + std::to_string(line) + ": " + name(rule) + " sets " +
                           board.Describe({option, value}) + ", undoing " + name(run.ChangedBy[option]) +
                           ": the rules contradict each other";
        return;
    }
    // Must come before ClearSentencesAbout, which reads it to say who caused the clearing.
    run.ChangedBy[option] = rule;
    const int bank = board.Options[option].Bank;
    const std::string before = BankValue(bank);
    FValues[option] = value;
    run.Change.Steps.push_back({TBoardStep::bsOption, option, value, "", rule});
    ClearSentencesAbout(option, run);
    const std::string after = BankValue(bank);
    if (after != before)
        run.Change.Steps.push_back({TBoardStep::bsBank, bank, 0, after, rule});
    // The option keeps this value for the rest of the run, as a second change is a fault, so each
    // of these rules still has its trigger when its turn comes.
    for (int r : FIndex->WhenRules[option][value])
        Fire(r, option, run);
}

// The trigger is the option whose change set the rule off, or -1 for a press.
void TBoardModel::Fire(int rule, int trigger, TRun& run)
{
    const TRuleDeclaration& declared = FDeclaration->Rules[rule];
    for (const TOptionCondition& condition : declared.If)
        if (FValues[condition.Option] != condition.Value)
            return;
    // The sentence is chosen by the state the rule found, not the one it leaves: a rule that turns
    // a box off can have a sentence for when that box was on.
    const std::vector<int> met = FValues;
    bool changed = false;
    for (const TOptionCondition& set : declared.Set)
        if (FValues[set.Option] != set.Value) {
            changed = true;
            Set(set.Option, set.Value, rule, run);
        }
    // A rule whose settings were all in place already opens no popup and says nothing.
    if (!changed || !run.Change.Fault.empty())
        return;
    const int bank = FDeclaration->Options[declared.Set.front().Option].Bank;
    run.Change.Steps.push_back({TBoardStep::bsOpenPopup, bank, 0, "", rule});
    const TRuleSentence* sentence = SentenceFor(declared, met);
    if (!sentence) {
        std::string state;
        for (std::size_t o = 0; o < met.size(); ++o)
            state += (state.empty() ? "" : ", ") + FDeclaration->Describe({static_cast<int>(o), met[o]});
        // Source and final period are left out here; LoadBoardDeclaration puts them around the
        // fault.
        run.Change.Fault = "line " + std::to_string(declared.Line) + ": the rule \"" + declared.Name +
                           "\" has no sentence to say when " + state;
        return;
    }
    // Written after the settings are made, because each of them clears the sentence of this same
    // bank. It replaces what the bank said before.
    TSentence& said = FSentences[bank];
    said = {sentence->Text, std::vector<bool>(FValues.size(), false)};
    if (trigger >= 0)
        said.Describes[trigger] = true;
    // Marks the options the sentence depends on, so that a later change to one of them, even on
    // another bank, takes it away.
    for (const auto* conditions : {&declared.If, &declared.Set, &sentence->Conditions})
        for (const TOptionCondition& condition : *conditions)
            said.Describes[condition.Option] = true;
    run.Change.Steps.push_back({TBoardStep::bsSentence, bank, 0, said.Text, rule});
}

// A sentence goes when an option of its own bank changes or an option it speaks of does.
void TBoardModel::ClearSentencesAbout(int option, TRun& run)
{
    for (std::size_t b = 0; b < FSentences.size(); ++b) {
        TSentence& sentence = FSentences[b];
        if (sentence.Text.empty())
            continue;
        if (FDeclaration->Options[option].Bank != static_cast<int>(b) && !sentence.Describes[option])
            continue;
        // Describes can stay as it is, since it is not read while the text is empty.
        sentence.Text.clear();
        run.Change.Steps.push_back({TBoardStep::bsSentence, static_cast<int>(b), 0, "", run.ChangedBy[option]});
    }
}

// The first match wins, and a sentence without conditions matches any state. Such a sentence works
// as a fallback at the end of the list, but hides those after it. The pointer leads into the rule
// itself.
const TRuleSentence* TBoardModel::SentenceFor(const TRuleDeclaration& rule, const std::vector<int>& values) const
{
    for (const TRuleSentence& sentence : rule.Sentences) {
        bool holds = true;
        for (const TOptionCondition& condition : sentence.Conditions)
            holds = holds && values[condition.Option] == condition.Value;
        if (holds)
            return &sentence;
    }
    return nullptr;
}

// Gives one line per bank, such as "Title: switch 1 ON, switch 2 OFF; Slot: mSATA; Ports: A on, B
// off".
std::vector<std::string> TBoardModel::SummaryLines() const
{
    const TBoardDeclaration& board = *FDeclaration;
    std::vector<std::string> lines;
    for (std::size_t b = 0; b < board.Banks.size(); ++b) {
        const std::string value = BankValue(static_cast<int>(b));
        std::vector<std::string> switches;
        for (std::size_t s = 0; s < value.size(); ++s)
            switches.push_back("switch " + std::to_string(s + 1) + (value[s] == '1' ? " ON" : " OFF"));
        std::vector<std::string> parts{JoinedBy(switches, ", ")};
        // Started anew for each bank, so a group name used on two banks appears in both lines.
        std::vector<std::string> groupsDone;
        for (std::size_t o = 0; o < board.Options.size(); ++o) {
            const TOptionDeclaration& option = board.Options[o];
            if (option.Bank != static_cast<int>(b))
                continue;
            const std::string& caption = option.Values[FValues[o]].Caption;
            if (option.Kind == TOptionDeclaration::okRadio) {
                parts.push_back(option.Caption + ": " + caption);
            } else if (option.Group.empty()) {
                parts.push_back(option.Caption + " " + caption);
            } else if (std::find(groupsDone.begin(), groupsDone.end(), option.Group) == groupsDone.end()) {
                groupsDone.push_back(option.Group);
                // The first box of a group brings in the rest, even if other options stand between
                // them in the declaration. Starting at o is enough, as an earlier member would
                // have listed the group already.
                std::vector<std::string> boxes;
                for (std::size_t k = o; k < board.Options.size(); ++k)
                    if (board.Options[k].Bank == static_cast<int>(b) && board.Options[k].Group == option.Group &&
                        board.Options[k].Kind == TOptionDeclaration::okCheck)
                        boxes.push_back(board.Options[k].Caption + " " + board.Options[k].Values[FValues[k]].Caption);
                parts.push_back(option.Group + ": " + JoinedBy(boxes, ", "));
            }
        }
        lines.push_back(board.Banks[b].Title + ": " + JoinedBy(parts, "; "));
    }
    return lines;
}

std::string TBoardModel::SummaryText() const
{
    std::string text;
    for (const std::string& line : SummaryLines())
        text += line + "\n";
    return text;
}
