/*
 * Holds the bevel and border settings from which the panel paints itself. Each setter asks for a
 * repaint only when its value really changes, so setting the same value again costs nothing.
 */
#pragma once

#include "framework/kernel/WinControl.h"

// A container with bevels and an optional caption.
class TCustomPanel : public TCustomControl {
    LAYER_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* owner);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut cut) { if (cut != FBevelInner) { FBevelInner = cut; Invalidate(); } }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut cut) { if (cut != FBevelOuter) { FBevelOuter = cut; Invalidate(); } }
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width) { if (width != FBevelWidth) { FBevelWidth = width; Invalidate(); } }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int width) { if (width != FBorderWidth) { FBorderWidth = width; Invalidate(); } }

protected:
    void Paint() override;

private:
    // Draws along the edges of rect and hands it back smaller by FBevelWidth on each side; with
    // bvNone it stays as it was.
    void DrawBevel(TRect& rect, TBevelCut cut);

    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    // The gap left on each side between the outer and the inner bevel.
    int FBorderWidth = 0;
};

// A plain panel as a form definition places it.
class TPanel : public TCustomPanel {
    LAYER_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
};
