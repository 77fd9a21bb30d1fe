// The board highlight's entry in the main menu: listed at its first paint, checked while its
// popup is open, opening or closing the popup when chosen, and the popup's way to the
// neighbouring entries.
#include "controls/BoardHighlight.h"

#include "controls/HighlightHost.h"
#include "controls/HighlightMenu.h"
#include "controls/PopupForm.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Menus.h"

namespace {

// The name stem of entries whose title holds no letter or "_".
constexpr const char* FallbackStem = "Entry";

}

void TBoardHighlight::ListInMenu()
{
    // Marked first: the menu entries made below must never be made twice.
    if (FListedInMenu)
        return;
    FListedInMenu = true;
    THighlightHost* host = Host();
    FMenu.Set(host ? host->Menu() : nullptr);
    if (host)
        AddMenuEntries();
}

void TBoardHighlight::AddMenuEntries()
{
    TMainMenu* menu = FMenu.Get();
    if (!menu)
        return;
    TComponent& owner = menu->Owner() ? *menu->Owner() : *menu;
    TMenuItem* group = FindGroupEntry(*menu, FHighlightType);
    if (!group) {
        group = NewMenuEntry(owner, FreeComponentName(owner, GroupNamePrefix(FHighlightType)),
                             GroupCaption(FHighlightType));
        menu->Items()->Insert(GroupInsertIndex(*menu->Items(), FHighlightType), group);
    } else if (FindSubEntry(*group, FTitle)) {
        return;
    }
    if (FTitle.empty())
        return;
    const std::string stem = FNameStem.empty() ? FallbackStem : FNameStem;
    TMenuItem* entry = NewMenuEntry(owner, FreeComponentName(owner, stem), FTitle);
    entry->SetCheckable(true);
    entry->OnClick = [this](TObject* sender) { MenuEntryClick(sender); };
    FEntry.Set(entry);
    group->Add(entry);
}

void TBoardHighlight::CheckMenuEntry(bool checked)
{
    if (!FMenu.Get())
        return;
    if (TMenuItem* entry = FindHighlightEntry(*FMenu.Get(), FHighlightType, FTitle))
        entry->SetChecked(checked);
}

void TBoardHighlight::MenuEntryClick(TObject* sender)
{
    const TMenuItem* entry = LayerCast<TMenuItem>(sender);
    const bool closing = entry && entry->Checked();
    if (!closing) {
        OpenPinned();
        return;
    }
    if (FPopup) {
        FPopup->Close();
        return;
    }
    for (TBoardHighlight* linked : LinkedHighlights())
        if (linked->FPopup)
            linked->MenuEntryClick(sender);
}

void TBoardHighlight::Step(int delta)
{
    if (!FMenu.Get())
        return;
    const TMenuItem* entry = FindHighlightEntry(*FMenu.Get(), FHighlightType, FTitle);
    if (!entry)
        return;
    TMenuItem* target = NeighbourEntry(*entry, delta);
    if (FPopup)
        FPopup->Close();
    // The target's own handler, with this highlight as sender: it opens that popup pinned.
    if (target->OnClick)
        target->OnClick(this);
}
