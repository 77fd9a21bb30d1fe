#pragma once

#include "controls/HighlightLooks.h"

#include "framework/core/Types.h"

#include <cstdint>
#include <string>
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

const std::string& DisplayTitle(const TBoardHighlight& highlight);
const std::string& NameStem(const TBoardHighlight& highlight);
// The highlight's kind colour and ring opacities as it holds them.
const TKindLook& Kind(const TBoardHighlight& highlight);
const TBitmap& Look(const TBoardHighlight& highlight, THighlightLook look);
bool LooksBuilt(const TBoardHighlight& highlight);
// Captures the looks from what the canvas shows at its origin, as the first paint does.
void BuildLooks(TBoardHighlight& highlight, TCanvas& source);
bool Lit(const TBoardHighlight& highlight);
bool Active(const TBoardHighlight& highlight);
bool Pinned(const TBoardHighlight& highlight);
void SetLit(TBoardHighlight& highlight, bool lit);
void SetActive(TBoardHighlight& highlight, bool active);
std::vector<TBoardHighlight*> LinkedHighlights(const TBoardHighlight& highlight);
void CheckMenuEntry(TBoardHighlight& highlight, bool checked);

// Whether the first paint has recorded the design position.
bool PositionRecorded(const TBoardImage& board);
// Whether the picture covers the whole board image, so that no background is filled.
bool Opaque(const TBoardImage& board);
// Where the picture is drawn, in the board image's own coordinates.
TRect DestRect(const TBoardImage& board);
// The picture's palette handle; 0 without a graphic.
std::uintptr_t Palette(const TBoardImage& board);

bool CloseOnLeave(const TPopupForm& popup);
bool AwaitingPointer(const TPopupForm& popup);

bool InPopup(const TRadioPanel& panel);
bool DesignHidden(const TRadioPanel& panel);

}
