/*
 * Finds, places and names the menu entries that stand for highlights. A fixed table gives each
 * kind its group caption, its name prefix and the captions it must precede. Entries are looked up
 * by comparing captions exactly, ampersands included. NewMenuEntry only creates an entry;
 * inserting it into a menu is a separate step.
 */
#include "controls/HighlightMenu.h"

#include "framework/core/Exceptions.h"
#include "framework/kernel/Menus.h"

#include <algorithm>
#include <vector>

namespace {

struct TGroup {
    std::string Caption;
    std::string NamePrefix;
    // Captions of the top-level entries that this group stands before.
    std::vector<std::string> Followers;
};

const TGroup& GroupOf(THighlightType kind)
{
    static const TGroup Groups[] = {
        {"&Options", "Options", {"&Help"}},
        {"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}},
        {"&Calibration", "Calibration", {"&Options", "&Help"}},
    };
    // Checked before indexing, since the table's rows follow the enum values 0 to 2.
    if (kind > htCalibration)
        throw Exception("Unknown highlight kind " + std::to_string(kind) + ".");
    return Groups[kind];
}

}

const std::string& GroupCaption(THighlightType kind)
{
    return GroupOf(kind).Caption;
}

const std::string& GroupNamePrefix(THighlightType kind)
{
    return GroupOf(kind).NamePrefix;
}

// Gaps are filled: with Options1 and Options3 taken, the result is Options2. Nothing reserves the
// name, so a second call before it is used returns the same one.
std::string FreeComponentName(const TComponent& owner, const std::string& prefix)
{
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        if (!owner.FindComponent(name))
            return name;
    }
}

// Among "&File", "&Options" and "&Help" a settings group gets index 1; an empty menu gives 0.
int GroupInsertIndex(const TMenuItem& topLevel, THighlightType kind)
{
    const std::vector<std::string>& followers = GroupOf(kind).Followers;
    for (int i = 0; i < topLevel.Count(); ++i)
        if (std::find(followers.begin(), followers.end(), topLevel.Items(i)->Caption()) != followers.end())
            return i;
    return topLevel.Count();
}

TMenuItem* FindGroupEntry(const TMainMenu& menu, THighlightType kind)
{
    const TMenuItem& topLevel = *menu.Items();
    for (int i = 0; i < topLevel.Count(); ++i)
        if (topLevel.Items(i)->Caption() == GroupCaption(kind))
            return topLevel.Items(i);
    return nullptr;
}

TMenuItem* FindSubEntry(const TMenuItem& group, const std::string& title)
{
    for (int i = 0; i < group.Count(); ++i)
        if (group.Items(i)->Caption() == title)
            return group.Items(i);
    return nullptr;
}

TMenuItem* FindHighlightEntry(const TMainMenu& menu, THighlightType kind, const std::string& title)
{
    const TMenuItem& topLevel = *menu.Items();
    // A group without the title does not end the search, so a later group with the same caption is
    // still tried.
    for (int i = 0; i < topLevel.Count(); ++i)
        if (topLevel.Items(i)->Caption() == GroupCaption(kind))
            if (TMenuItem* entry = FindSubEntry(*topLevel.Items(i), title))
                return entry;
    return nullptr;
}

TMenuItem* NeighbourEntry(const TMenuItem& entry, int delta)
{
    const TMenuItem* group = entry.Parent();
    if (!group)
        return nullptr;
    const int count = group->Count();
    const int index = group->IndexOf(&entry);
    // In C++ the remainder of a negative number can be negative, hence the added count: in a group
    // of 3, index 0 with delta -1 gives -1, then 2.
    return group->Items(((index + delta) % count + count) % count);
}

TMenuItem* NewMenuEntry(TComponent& owner, const std::string& name, const std::string& caption)
{
    auto* entry = new TMenuItem(&owner);
    entry->SetName(name);
    entry->SetCaption(caption);
    return entry;
}
