#pragma once

#include "board/BoardHistory.h"

#include <functional>

class TForm;
class TMainMenu;
class TMenuItem;

// The Edit menu of a board's window: Undo and Redo of the board's history, each entry naming the
// step it would take ("Undo Slot #1: mSATA") and disabled while there is none. What a step
// changes goes to show; screen readers hear what was taken back or done again.
class THistoryMenu {
public:
    using TShowChange = std::function<void(const TBoardChange&)>;

    // Inserts the menu into the form's menu bar at index.
    THistoryMenu(TForm& form, TMainMenu& menu, int index, TBoardHistory& history, TShowChange show);

    // Runs one user action as one step of the history, shows what it changed and names the step
    // in the menu.
    void Do(const std::string& name, const std::function<TBoardChange()>& action);
    // Names the steps again, after the history changed.
    void Update();
    void Undo();
    void Redo();

    TMenuItem* EditMenu() const { return FEdit; }
    TMenuItem* UndoEntry() const { return FUndo; }
    TMenuItem* RedoEntry() const { return FRedo; }

private:
    TForm& FForm;
    TBoardHistory& FHistory;
    TShowChange FShow;
    TMenuItem* FEdit = nullptr;
    TMenuItem* FUndo = nullptr;
    TMenuItem* FRedo = nullptr;
};
