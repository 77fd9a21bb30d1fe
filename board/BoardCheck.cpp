#include "board/BoardCheck.h"

#include "board/BoardModel.h"

#include <deque>
#include <utility>
#include <vector>

namespace {

// Enough for every board of the family many times over; the check stays well under a millisecond
// per hundred states.
constexpr long MostStates = 4096;

void CheckStateCount(const TBoardDeclaration& board, const std::string& source)
{
    long states = 1;
    for (const TOptionDeclaration& option : board.Options) {
        states *= static_cast<long>(option.Values.size());
        if (states > MostStates)
            throw EBoardDeclaration(source + ", line " + std::to_string(option.Line) +
                                    ": too many combinations of options to check (at most " +
                                    std::to_string(MostStates) + ")");
    }
}

// The states met so far, one flag per combination of values: at most MostStates of them.
class TStateSet {
public:
    explicit TStateSet(const TBoardDeclaration& board)
    {
        long count = 1;
        for (const TOptionDeclaration& option : board.Options) {
            FRadix.push_back(static_cast<long>(option.Values.size()));
            count *= FRadix.back();
        }
        FSeen.assign(static_cast<std::size_t>(count), false);
    }

    // True when the state is new.
    bool Insert(const std::vector<int>& values)
    {
        long code = 0;
        for (std::size_t o = 0; o < values.size(); ++o)
            code = code * FRadix[o] + values[o];
        if (FSeen[static_cast<std::size_t>(code)])
            return false;
        FSeen[static_cast<std::size_t>(code)] = true;
        return true;
    }

private:
    std::vector<long> FRadix;
    std::vector<bool> FSeen;
};

}

TBoardDeclaration LoadBoardDeclaration(const std::string& text, const std::string& source)
{
    TBoardDeclaration board = ReadBoardDeclaration(text, source);
    CheckStateCount(board, source);
    // Every act to try, found once: each value of each option, and a press on each bank that takes one.
    std::vector<std::pair<int, int>> choices;
    for (std::size_t o = 0; o < board.Options.size(); ++o)
        for (std::size_t v = 0; v < board.Options[o].Values.size(); ++v)
            choices.emplace_back(static_cast<int>(o), static_cast<int>(v));
    std::vector<int> presses;
    for (std::size_t b = 0; b < board.Banks.size(); ++b)
        if (board.Banks[b].Press)
            presses.push_back(static_cast<int>(b));
    TBoardModel model(board);
    TStateSet seen(board);
    seen.Insert(model.Values());
    std::deque<std::vector<int>> waiting{model.Values()};
    const auto tryFrom = [&](const std::vector<int>& state, const TBoardChange& change) {
        if (!change.Fault.empty())
            throw EBoardDeclaration(source + ", " + change.Fault + ".");
        // A change without steps left the values and the sentences as they were.
        if (change.Steps.empty())
            return;
        if (seen.Insert(model.Values()))
            waiting.push_back(model.Values());
        model.Reset(state);
    };
    while (!waiting.empty()) {
        const std::vector<int> state = waiting.front();
        waiting.pop_front();
        model.Reset(state);
        for (const auto& [option, value] : choices)
            tryFrom(state, model.Choose(option, value));
        for (int bank : presses)
            tryFrom(state, model.Press(bank));
    }
    return board;
}
