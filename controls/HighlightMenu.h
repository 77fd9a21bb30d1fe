#pragma once

#include "controls/HighlightType.h"

#include <string>

class TComponent;
class TMainMenu;
class TMenuItem;

// The menu structure that highlights build and search: one top-level group entry per kind
// ("&Settings", "&Calibration", "&Options", in this order before "&Help"), holding one entry
// per highlight captioned with its title.

// The caption of the kind's group entry.
const std::string& GroupCaption(THighlightType kind);
// The component-name prefix of the kind's group entry.
const std::string& GroupNamePrefix(THighlightType kind);
// Prefix followed by the smallest n >= 1 for which the owner has no component of that name,
// names compared without regard to case.
std::string FreeComponentName(const TComponent& owner, const std::string& prefix);
// Where a new group entry of the kind goes among the top-level entries: before the first one
// whose group must follow it, or at the end.
int GroupInsertIndex(const TMenuItem& topLevel, THighlightType kind);
// The first top-level entry captioned with the kind's group caption; nullptr if none.
TMenuItem* FindGroupEntry(const TMainMenu& menu, THighlightType kind);
// The first sub-entry of the group entry captioned with the title; nullptr if none.
TMenuItem* FindSubEntry(const TMenuItem& group, const std::string& title);
// The highlight's entry: the first sub-entry captioned with the title under any top-level entry
// captioned with the kind's group caption; nullptr if none.
TMenuItem* FindHighlightEntry(const TMainMenu& menu, THighlightType kind, const std::string& title);
// The sub-entry delta places away from the entry within its group, wrapping at both ends.
TMenuItem* NeighbourEntry(const TMenuItem& entry, int delta);
// A new entry owned by the owner, with a name and a caption.
TMenuItem* NewMenuEntry(TComponent& owner, const std::string& name, const std::string& caption);
