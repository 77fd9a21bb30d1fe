/*
 * Reaches into highlights, board images, popups and radio panels for tests by plain forwarding,
 * and stores nothing itself. Most functions return a field as it stands, without building or
 * refreshing it. The setters call the control's own method instead of writing the field, so
 * whatever else that method does happens too. A returned reference points at the object's own
 * field: it shows later changes and must not outlive the object.
 */
#include "support/ControlsTestSeam.h"

#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "controls/PopupForm.h"
#include "controls/RadioPanel.h"

const std::string& ControlsTestSeam::DisplayTitle(const TBoardHighlight& highlight)
{
    return highlight.FDisplayTitle;
}

const std::string& ControlsTestSeam::NameStem(const TBoardHighlight& highlight)
{
    return highlight.FNameStem;
}

const TKindLook& ControlsTestSeam::Kind(const TBoardHighlight& highlight)
{
    return highlight.FKind;
}

// Hands out the stored bitmap without building it, so BuildLooks or a paint has to come first.
const TBitmap& ControlsTestSeam::Look(const TBoardHighlight& highlight, THighlightLook look)
{
    return highlight.FLooks[look];
}

bool ControlsTestSeam::LooksBuilt(const TBoardHighlight& highlight)
{
    return highlight.FLooksBuilt;
}

void ControlsTestSeam::BuildLooks(TBoardHighlight& highlight, TCanvas& source)
{
    highlight.BuildLooks(source);
}

bool ControlsTestSeam::Lit(const TBoardHighlight& highlight)
{
    return highlight.FLit;
}

bool ControlsTestSeam::Active(const TBoardHighlight& highlight)
{
    return highlight.FActive;
}

bool ControlsTestSeam::Pinned(const TBoardHighlight& highlight)
{
    return highlight.FPinned;
}

void ControlsTestSeam::SetLit(TBoardHighlight& highlight, bool lit)
{
    highlight.SetLit(lit);
}

void ControlsTestSeam::SetActive(TBoardHighlight& highlight, bool active)
{
    highlight.SetActive(active);
}

// The vector is the caller's, but its pointers lead to the live highlights and dangle once those
// are deleted.
std::vector<TBoardHighlight*> ControlsTestSeam::LinkedHighlights(const TBoardHighlight& highlight)
{
    return highlight.LinkedHighlights();
}

void ControlsTestSeam::CheckMenuEntry(TBoardHighlight& highlight, bool checked)
{
    highlight.CheckMenuEntry(checked);
}

bool ControlsTestSeam::PositionRecorded(const TBoardImage& board)
{
    return board.FPositionRecorded;
}

bool ControlsTestSeam::Opaque(const TBoardImage& board)
{
    return board.FOpaque;
}

// Calls the board image's own calculation; the result is a snapshot that does not follow later
// moves.
TRect ControlsTestSeam::DestRect(const TBoardImage& board)
{
    return board.DestRect();
}

bool ControlsTestSeam::CloseOnLeave(const TPopupForm& popup)
{
    return popup.FCloseOnLeave;
}

bool ControlsTestSeam::AwaitingPointer(const TPopupForm& popup)
{
    return popup.FAwaitingPointer;
}

bool ControlsTestSeam::InPopup(const TRadioPanel& panel)
{
    return panel.FInPopup;
}
