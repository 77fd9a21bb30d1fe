#include "board/BoardCheck.h"

#include "board/BoardModel.h"

#include <deque>
#include <set>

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

}

TBoardDeclaration LoadBoardDeclaration(const std::string& text, const std::string& source)
{
    TBoardDeclaration board = ReadBoardDeclaration(text, source);
    CheckStateCount(board, source);
    TBoardModel model(board);
    std::set<std::vector<int>> seen{model.Values()};
    std::deque<std::vector<int>> waiting{model.Values()};
    const auto tryFrom = [&](const std::vector<int>& state, auto act) {
        model.Reset(state);
        const TBoardChange change = act(model);
        if (!change.Fault.empty())
            throw EBoardDeclaration(source + ", " + change.Fault + ".");
        if (seen.insert(model.Values()).second)
            waiting.push_back(model.Values());
    };
    while (!waiting.empty()) {
        const std::vector<int> state = waiting.front();
        waiting.pop_front();
        for (std::size_t o = 0; o < board.Options.size(); ++o)
            for (std::size_t v = 0; v < board.Options[o].Values.size(); ++v)
                tryFrom(state, [o, v](TBoardModel& m) { return m.Choose(static_cast<int>(o), static_cast<int>(v)); });
        for (std::size_t b = 0; b < board.Banks.size(); ++b)
            tryFrom(state, [b](TBoardModel& m) { return m.Press(static_cast<int>(b)); });
    }
    return board;
}
