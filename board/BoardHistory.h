#pragma once

#include "board/BoardModel.h"

#include <functional>
#include <string>
#include <vector>

// The user's actions on a board, each kept with everything its rules changed in answer, so that
// it can be taken back and done again: a choice, a press on a bank, a settings file, a reset.
class TBoardHistory {
public:
    explicit TBoardHistory(TBoardModel& model) : FModel(model) {}

    // Runs one user action on the model as one step named name and returns what it changed. An
    // action that changes nothing is not kept; one that does makes what was undone final.
    TBoardChange Do(const std::string& name, const std::function<TBoardChange()>& action);

    bool CanUndo() const { return !FDone.empty(); }
    bool CanRedo() const { return !FUndone.empty(); }
    // The name of the step Undo or Redo would take; empty when there is none.
    std::string UndoName() const { return FDone.empty() ? "" : FDone.back().Name; }
    std::string RedoName() const { return FUndone.empty() ? "" : FUndone.back().Name; }
    // Returns the model to the state before the last step (after the last undone one) and gives
    // the steps that show it; nothing changes when there is no such step.
    TBoardChange Undo();
    TBoardChange Redo();

    // How a choice is named: "Slot #1: mSATA" for a radio group, "Slot 1 off" for a check box.
    static std::string ChoiceName(const TBoardDeclaration& board, int option, int value);
    // How a press on a bank is named: "Press on USB & CPU Type".
    static std::string PressName(const TBoardDeclaration& board, int bank);

private:
    struct TEntry {
        std::string Name;
        TBoardModel::TState Before;
        TBoardModel::TState After;
    };

    TBoardModel& FModel;
    std::vector<TEntry> FDone;
    std::vector<TEntry> FUndone;
};
