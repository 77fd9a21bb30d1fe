/*
 * Keeps a control's widget, the bounds of its children and their stacking in step. A change of the
 * client size runs ClientResized, which moves the unaligned children by their anchors and then
 * lets AlignControls share out the client area among the aligned ones. Alignment and stacking both
 * follow the order of the Controls list, so RaiseControl, which moves a child to its end, also
 * changes its turn at the next alignment.
 */
#include "framework/kernel/WinControlPrivate.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

// Layout: the widget's geometry, anchors and alignment of the children, and their stacking.

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Taken before the bounds change, to compare with afterwards: a mere move leaves the children
    // alone.
    const int oldWidth = ClientWidth();
    const int oldHeight = ClientHeight();
    TControl::SetBounds(left, top, width, height);
    UpdateWidgetGeometry();
    if (ClientWidth() != oldWidth || ClientHeight() != oldHeight)
        ClientResized(oldWidth, oldHeight);
}

void TWinControl::UpdateWidgetGeometry()
{
    FPrivate->Widget->setGeometry(Left(), Top(), Width(), Height());
}

void TWinControl::ClientResized(int, int)
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    for (TControl* child : std::vector<TControl*>(FPrivate->Controls))
        if (child->FAlign == alNone)
            ApplyAnchors(child, width, height);
    AlignControls();
    Invalidate();
}

void TWinControl::ApplyAnchors(TControl* child, int parentWidth, int parentHeight)
{
    const TRect basis = child->FAnchorRect;
    const TPoint basisSize = child->FAnchorParentSize;
    // Without a positive parent size there is nothing to scale from, and place would divide by
    // zero; the child stays put and its rules are taken anew.
    if (basisSize.X <= 0 || basisSize.Y <= 0) {
        child->UpdateAnchorRules();
        return;
    }
    const TAnchors anchors = child->FAnchors;
    // For start 10, length 20 and a parent growing from 100 to 200: both sides give length 120,
    // the far side alone start 110, the near side alone no change. With neither, the centre keeps
    // its proportion, 20 becoming 40, so start is 30.
    auto place = [](bool nearSide, bool farSide, int start, int length, int oldSize, int newSize, int& outStart,
                    int& outLength) {
        outStart = start;
        outLength = length;
        if (nearSide && farSide)
            outLength = length + newSize - oldSize;
        else if (farSide)
            outStart = start + newSize - oldSize;
        else if (!nearSide)
            outStart = static_cast<int>(std::lround((start + length / 2.0) * newSize / oldSize - length / 2.0));
    };
    int left, width, top, height;
    place(anchors & akLeft, anchors & akRight, basis.Left, basis.Width(), basisSize.X, parentWidth, left, width);
    place(anchors & akTop, anchors & akBottom, basis.Top, basis.Height(), basisSize.Y, parentHeight, top, height);
    child->FKeepAnchorBasis = true;
    child->SetBounds(left, top, width, height);
    child->FKeepAnchorBasis = false;
}

void TWinControl::AlignControls()
{
    // A call that arrives while the children are being placed returns at once; the pass under way
    // goes on.
    if (FPrivate->Aligning)
        return;
    FPrivate->Aligning = true;
    TRect area = ClientRect();
    for (TControl* child : std::vector<TControl*>(FPrivate->Controls)) {
        if (child->FAlign == alNone || !child->Visible())
            continue;
        child->FKeepAnchorBasis = true;
        switch (child->FAlign) {
        // Each child takes a strip off what the earlier ones left. In a client of 200 by 100, a
        // top child 20 high and then a left one 50 wide leave 150 by 80 at (50, 20).
        case alTop:
            child->SetBounds(area.Left, area.Top, area.Width(), child->Height());
            area.Top += child->Height();
            break;
        case alBottom:
            child->SetBounds(area.Left, area.Bottom - child->Height(), area.Width(), child->Height());
            area.Bottom -= child->Height();
            break;
        case alLeft:
            child->SetBounds(area.Left, area.Top, child->Width(), area.Height());
            area.Left += child->Width();
            break;
        case alRight:
            child->SetBounds(area.Right - child->Width(), area.Top, child->Width(), area.Height());
            area.Right -= child->Width();
            break;
        default:
            break;
        }
        child->FKeepAnchorBasis = false;
    }
    // Only now is the remaining area final, wherever the alClient child stands in the list;
    // several of them get the same rectangle.
    for (TControl* child : std::vector<TControl*>(FPrivate->Controls))
        if (child->FAlign == alClient && child->Visible())
            child->SetBounds(area.Left, area.Top, area.Width(), area.Height());
    FPrivate->Aligning = false;
}

void TWinControl::RaiseControl(TControl* control)
{
    auto& controls = FPrivate->Controls;
    const auto at = std::find(controls.begin(), controls.end(), control);
    if (at == controls.end())
        return;
    controls.erase(at);
    controls.push_back(control);
    RestackWidgets();
}

void TWinControl::RestackWidgets()
{
    // Each raise puts a widget above those raised before it, so the last in the list ends on top.
    for (TControl* control : FPrivate->Controls)
        if (control->IsWindowed())
            static_cast<TWinControl*>(control)->FPrivate->Widget->raise();
}
