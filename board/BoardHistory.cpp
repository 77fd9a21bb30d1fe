/*
 * Keeps two stacks of whole model states, before and after each action, so that undoing and
 * redoing restore a state and run no rules.
 */
#include "board/BoardHistory.h"

// The action must work on the model given to this history, as the step is found by comparing its
// states. If it throws, nothing is recorded.
TBoardChange TBoardHistory::Do(const std::string& name, const std::function<TBoardChange()>& action)
{
    TBoardModel::TState before = FModel.State();
    TBoardChange change = action();
    TBoardModel::TState after = FModel.State();
    if (after == before)
        return change;
    FDone.push_back({name, std::move(before), std::move(after)});
    FUndone.clear();
    return change;
}

TBoardChange TBoardHistory::Undo()
{
    if (FDone.empty())
        return {};
    // The entry moves to the other stack first, so Restore reads it from there.
    FUndone.push_back(std::move(FDone.back()));
    FDone.pop_back();
    return FModel.Restore(FUndone.back().Before);
}

TBoardChange TBoardHistory::Redo()
{
    if (FUndone.empty())
        return {};
    FDone.push_back(std::move(FUndone.back()));
    FUndone.pop_back();
    return FModel.Restore(FDone.back().After);
}

std::string TBoardHistory::ChoiceName(const TBoardDeclaration& board, int option, int value)
{
    const TOptionDeclaration& declared = board.Options.at(option);
    if (declared.Kind == TOptionDeclaration::okCheck)
        return declared.Caption + (value ? " on" : " off");
    return declared.Caption + ": " + declared.Values.at(value).Caption;
}

std::string TBoardHistory::PressName(const TBoardDeclaration& board, int bank)
{
    return "Press on " + board.Banks.at(bank).Title;
}
