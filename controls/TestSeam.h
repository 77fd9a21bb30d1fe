#pragma once

#include "controls/HighlightLooks.h"

#include <vector>

class TBitmap;
class TBoardHighlight;
class TCanvas;
class TBoardImage;
class TPopupForm;
class TRadioPanel;

// The setup controls' part of the test seam: inner state that tests and benchmarks inspect or set
// to reach a case directly. Program code has no business with it.
namespace TestSeam {

// The highlight's kind colour and ring opacities as it holds them.
const TKindLook& Kind(const TBoardHighlight& highlight);
const TBitmap& Look(const TBoardHighlight& highlight, THighlightLook look);
bool LooksBuilt(const TBoardHighlight& highlight);
// Captures the looks from what the canvas shows at its origin, as the first paint does.
void BuildLooks(TBoardHighlight& highlight, TCanvas& source);
bool Pinned(const TBoardHighlight& highlight);
void SetLit(TBoardHighlight& highlight, bool lit);
void SetActive(TBoardHighlight& highlight, bool active);
std::vector<TBoardHighlight*> LinkedHighlights(const TBoardHighlight& highlight);
void CheckMenuEntry(TBoardHighlight& highlight, bool checked);

bool CloseOnLeave(const TPopupForm& popup);
bool AwaitingPointer(const TPopupForm& popup);

}
