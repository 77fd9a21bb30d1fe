/*
 * Puts an Edit menu with Undo and Redo into the main menu and keeps both items in step with a
 * board history. A named action goes through Do, which hands it to the history, passes the
 * returned change to the show callback and then refreshes the items. Undo and Redo take the same
 * path and then announce the step by name.
 */
#include "app/HistoryMenu.h"

#include "app/MenuText.h"
#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"

namespace {

TMenuItem* NewEntry(TForm& form, TMenuItem& parent, const std::string& name, const std::string& caption,
                    const std::string& shortCut)
{
    auto* entry = new TMenuItem(&form);
    entry->SetName(name);
    entry->SetCaption(caption);
    entry->SetShortCut(shortCut);
    parent.Add(entry);
    return entry;
}

}

THistoryMenu::THistoryMenu(TForm& form, TMainMenu& menu, int index, TBoardHistory& history, TShowChange show)
    : FForm(form), FHistory(history), FShow(std::move(show))
{
    FEdit = new TMenuItem(&form);
    FEdit->SetName("Edit1");
    FEdit->SetCaption("&Edit");
    menu.Items()->Insert(index, FEdit);
    FUndo = NewEntry(form, *FEdit, "Undo1", "&Undo", "Ctrl+Z");
    FRedo = NewEntry(form, *FEdit, "Redo1", "&Redo", "Ctrl+Shift+Z; Ctrl+Y");
    // Both handlers capture this object, so it must stay alive and in place as long as the items
    // can be clicked.
    FUndo->OnClick = [this](TObject*) { Undo(); };
    FRedo->OnClick = [this](TObject*) { Redo(); };
    Update();
}

void THistoryMenu::Do(const std::string& name, const std::function<TBoardChange()>& action)
{
    FShow(FHistory.Do(name, action));
    Update();
}

void THistoryMenu::Update()
{
    FUndo->SetCaption(FHistory.CanUndo() ? "&Undo " + MenuText(FHistory.UndoName()) : "&Undo");
    FUndo->SetEnabled(FHistory.CanUndo());
    FRedo->SetCaption(FHistory.CanRedo() ? "&Redo " + MenuText(FHistory.RedoName()) : "&Redo");
    FRedo->SetEnabled(FHistory.CanRedo());
}

void THistoryMenu::Undo()
{
    if (!FHistory.CanUndo())
        return;
    // Taken before the history moves, because UndoName afterwards no longer stands for this step.
    const std::string name = FHistory.UndoName();
    FShow(FHistory.Undo());
    Update();
    AnnounceAccessible(&FForm, "Undone: " + name);
}

void THistoryMenu::Redo()
{
    if (!FHistory.CanRedo())
        return;
    const std::string name = FHistory.RedoName();
    FShow(FHistory.Redo());
    Update();
    AnnounceAccessible(&FForm, "Redone: " + name);
}
