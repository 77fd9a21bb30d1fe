/*
 * Paints a panel from the outside in: background, outer bevel, border gap, inner bevel, then the
 * caption centred in what is left. DrawBevel shrinks the rectangle it is given, and Paint passes
 * the same one on, so each step begins inside the one before.
 */
#include "framework/kernel/Panel.h"

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    canvas.Brush.Color = Color();
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(rect);
    DrawBevel(rect, FBevelOuter);
    rect = {rect.Left + FBorderWidth, rect.Top + FBorderWidth, rect.Right - FBorderWidth, rect.Bottom - FBorderWidth};
    DrawBevel(rect, FBevelInner);
    if (!Caption().empty()) {
        canvas.Brush.Style = bsClear;
        canvas.Font.Assign(Font());
        const int x = (rect.Left + rect.Right - canvas.TextWidth(Caption())) / 2;
        const int y = (rect.Top + rect.Bottom - canvas.TextHeight(Caption())) / 2;
        canvas.TextOut(x, y, Caption());
    }
}

void TCustomPanel::DrawBevel(TRect& rect, TBevelCut cut)
{
    if (cut == bvNone)
        return;
    TCanvas& canvas = Canvas();
    const TColor light = cut == bvRaised ? clWhite : clGray;
    const TColor dark = cut == bvRaised ? clGray : clWhite;
    // Each pass draws one ring and moves in by one; bvSpace draws nothing but still takes the
    // room. With a width of 1, the rectangle 0, 0, 185, 41 becomes 1, 1, 184, 40.
    for (int i = 0; i < FBevelWidth; ++i) {
        if (cut != bvSpace) {
            canvas.Pen.Color = light;
            canvas.MoveTo(rect.Left, rect.Bottom - 1);
            canvas.LineTo(rect.Left, rect.Top);
            canvas.LineTo(rect.Right - 1, rect.Top);
            canvas.Pen.Color = dark;
            canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
            canvas.LineTo(rect.Left, rect.Bottom - 1);
        }
        rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    }
}
