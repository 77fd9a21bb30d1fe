#pragma once

#include "controls/HighlightLooks.h"
#include "framework/core/Types.h"

#include <string>
#include <vector>

class TBitmap;
class TBoardHighlight;
class TBoardImage;
class TCanvas;
class TPopupForm;
class TRadioPanel;

// The setup controls' test seam: inner state that tests and benchmarks inspect or set to reach a
// case directly. Program code never calls it; each class it reaches into names it as a friend, and
// its members are defined here, with the tests.
struct ControlsTestSeam {
    static const std::string& DisplayTitle(const TBoardHighlight& highlight);
    static const std::string& NameStem(const TBoardHighlight& highlight);
    // The highlight's kind colour and ring opacities as it holds them.
    static const TKindLook& Kind(const TBoardHighlight& highlight);
    static const TBitmap& Look(const TBoardHighlight& highlight, THighlightLook look);
    static bool LooksBuilt(const TBoardHighlight& highlight);
    // Captures the looks from what the canvas shows at its origin, as the first paint does.
    static void BuildLooks(TBoardHighlight& highlight, TCanvas& source);
    static bool Lit(const TBoardHighlight& highlight);
    static bool Active(const TBoardHighlight& highlight);
    static bool Pinned(const TBoardHighlight& highlight);
    static void SetLit(TBoardHighlight& highlight, bool lit);
    static void SetActive(TBoardHighlight& highlight, bool active);
    static std::vector<TBoardHighlight*> LinkedHighlights(const TBoardHighlight& highlight);
    static void CheckMenuEntry(TBoardHighlight& highlight, bool checked);

    // Whether the first paint has recorded the design position.
    static bool PositionRecorded(const TBoardImage& board);
    // Whether the picture covers the whole board image, so that no background is filled.
    static bool Opaque(const TBoardImage& board);
    // Where the picture is drawn, in the board image's own coordinates.
    static TRect DestRect(const TBoardImage& board);

    static bool CloseOnLeave(const TPopupForm& popup);
    static bool AwaitingPointer(const TPopupForm& popup);

    static bool InPopup(const TRadioPanel& panel);
};
