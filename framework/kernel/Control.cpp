/*
 * Keeps the state that controls share, such as bounds, visibility, font, colour and caption, and
 * passes changes on to the parent, the virtual hooks and the accessibility tree. FParent is only
 * read here: SetParent and the destructor go through the parent's InsertControl and RemoveControl.
 * A control without a window has no surface of its own, so its changes show by invalidating its
 * rectangle in the parent, which then paints it through PaintOn.
 */
#include "framework/kernel/Control.h"

#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Application.h"
#include "framework/graphics/Canvas.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/WinControl.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LayerCast.h"
#include "framework/qt/QtGeometry.h"

#include <QWidget>
#include <algorithm>

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    // A change made through Font() makes the font the control's own, except while ApplyParentFont
    // copies the parent's font in; FontChanged runs in both cases.
    FFont.OnChange = [this] {
        if (!FApplyingParentFont)
            FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // Comes first so that AccessibleChanged stays silent during the steps below, which still need
    // FParent and a usable control.
    MarkDestroying();
    ReleaseAccessible(this);
    if (Application)
        Application->ControlDestroyed(this);
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* windowed = LayerCast<TWinControl>(parent))
        SetParent(windowed);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    if (parent == this)
        throw Exception("A control cannot be its own parent.");
    // Leaves the old parent before joining the new one, so the control is never in two child
    // lists; a null parent just detaches it.
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

TForm* TControl::ParentForm() const
{
    // Only the topmost ancestor is tested, so for a control in a form that itself has a parent,
    // the result is the outermost form, or nullptr if the root is no form.
    const TControl* control = this;
    while (control->FParent)
        control = control->FParent;
    return const_cast<TForm*>(LayerCast<TForm>(control));
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A limit of 0 means no limit. The maximum is applied last and wins a conflict: width 50 with
    // MinWidth 100 and MaxWidth 80 becomes 100, then 80.
    if (FConstraints.MinWidth > 0)
        width = std::max(width, FConstraints.MinWidth);
    if (FConstraints.MinHeight > 0)
        height = std::max(height, FConstraints.MinHeight);
    if (FConstraints.MaxWidth > 0)
        width = std::min(width, FConstraints.MaxWidth);
    if (FConstraints.MaxHeight > 0)
        height = std::min(height, FConstraints.MaxHeight);
    const bool moved = left != FLeft || top != FTop;
    const bool resized = width != FWidth || height != FHeight;
    // Also ends the round trip when AlignControls below leads back here with bounds that are
    // already set.
    if (!moved && !resized)
        return;
    const TRect oldBounds = BoundsRect();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // While FKeepAnchorBasis is set, the recorded basis stays, so bounds set in that time do not
    // become the new starting point for anchoring.
    if (!FKeepAnchorBasis)
        UpdateAnchorRules();
    // Without a window of its own, the control must have both places repainted: the old one to
    // uncover what lies beneath, the new one to show it.
    if (FParent && !IsWindowed()) {
        FParent->InvalidateRect(oldBounds);
        FParent->InvalidateRect(BoundsRect());
    }
    if (resized)
        Resize();
    if (FParent && FAlign != alNone)
        FParent->AlignControls();
}

void TControl::StoreBounds(int left, int top, int width, int height)
{
    // Unlike SetBounds, this applies no constraints, keeps the anchor basis and neither repaints
    // nor realigns; only the Resize hook runs.
    const bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (resized)
        Resize();
}

void TControl::UpdateAnchorRules()
{
    FAnchorRect = BoundsRect();
    FAnchorParentSize = FParent ? TPoint{FParent->ClientWidth(), FParent->ClientHeight()} : TPoint{};
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    // Each level adds its own offset until a window without a parent lets Qt map the point. With a
    // control at (10, 20) in a panel at (5, 5) on a form, (1, 2) becomes (11, 22), then (16, 27),
    // which the form maps to the screen.
    TPoint result{p.X + FLeft, p.Y + FTop};
    if (IsWindowed() && !FParent) {
        const auto* window = static_cast<const TWinControl*>(this);
        return FromQPoint(window->ClientWidget()->mapToGlobal(ToQPoint(p)));
    }
    return FParent ? FParent->ClientToScreen(result) : result;
}

void TControl::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    if (FParent) {
        // Calls the parent directly because TGraphicControl::Invalidate skips hidden controls, and
        // FVisible is already false when hiding.
        if (!IsWindowed())
            FParent->InvalidateRect(BoundsRect());
        if (FAlign != alNone)
            FParent->AlignControls();
    }
    AccessibleChanged();
}

void TControl::Show()
{
    SetVisible(true);
    if (IsWindowed() && !FParent)
        BringToFront();
}

bool TControl::Showing() const
{
    // A control without a parent does not count as showing here; the recursion needs an override
    // further up to answer true.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    EnabledChanged();
    Invalidate();
    AccessibleChanged();
}

void TControl::SetAlign(TAlign align)
{
    if (align == FAlign)
        return;
    FAlign = align;
    if (FParent)
        FParent->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors)
{
    FAnchors = anchors;
    // Takes the present bounds and parent size as the new basis, so the changed anchors do not act
    // on resizes from before.
    UpdateAnchorRules();
}

void TControl::SetConstraints(const TSizeConstraints& constraints)
{
    FConstraints = constraints;
    // Setting the present bounds again makes SetBounds clamp them to the new limits.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetColor(TColor color)
{
    // Cleared before the comparison: choosing the colour the control already has still detaches it
    // from its parent's.
    FParentColor = false;
    if (color == FColor)
        return;
    FColor = color;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor)
{
    FParentColor = parentColor;
    if (parentColor && FParent && FParent->FColor != FColor) {
        FColor = FParent->FColor;
        ColorChanged();
    }
}

void TControl::SetParentFont(bool parentFont)
{
    FParentFont = parentFont;
    if (parentFont)
        ApplyParentFont();
}

void TControl::ApplyParentFont()
{
    if (!FParentFont || !FParent || FParent->FFont == FFont)
        return;
    // Tells the OnChange handler that this change comes from the parent; without it, the copy
    // would clear FParentFont and end the inheritance.
    FApplyingParentFont = true;
    FFont.Assign(FParent->FFont);
    FApplyingParentFont = false;
}

void TControl::SetCaption(const std::string& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    TextChanged();
    AccessibleChanged();
}

std::intptr_t TControl::Perform(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message)
{
    // Entry and exit travel up the parent chain, naming the control they started at.
    if ((message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) && FParent)
        FParent->Perform(message.Msg, 0, message.LParam ? message.LParam : reinterpret_cast<std::intptr_t>(this));
}

void TControl::Invalidate()
{
}

void TControl::Repaint()
{
    Invalidate();
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    TWinControl* parent = FParent;
    parent->RaiseControl(this);
    // The new stacking order of a control without a window shows only once the parent repaints
    // that area.
    if (!IsWindowed())
        parent->InvalidateRect(BoundsRect());
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

unsigned TControl::AccessibleState() const
{
    // The flags are separate bits that add up: a hidden, disabled control gives 8 + 16 = 24.
    unsigned state = 0;
    if (!Showing())
        state |= asInvisible;
    if (!FEnabled)
        state |= asDisabled;
    if (KeyboardReachable())
        state |= asFocusable;
    if (HasKeyboardFocus())
        state |= asFocused;
    return state;
}

bool TControl::HasKeyboardFocus() const
{
    // Qt's focus sits on the parent's widget, so being the parent's chosen graphic is not enough:
    // that widget must hold the focus too.
    return FParent && FParent->FocusedGraphic() == this && FParent->ClientWidget()->hasFocus();
}

void TControl::AccessibleChanged() const
{
    if (!IsDestroying())
        NotifyAccessibleChange(this);
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TCanvas>())
{
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::PaintOn(TCanvas& parentCanvas)
{
    // The canvas borrows the parent's picture for this call. The origin is shifted by the
    // control's position, so Paint draws from (0, 0): a parent origin of (10, 5) and a control at
    // (20, 30) give (30, 35).
    FCanvas->SetTarget(parentCanvas.Target());
    FCanvas->SetOrigin({parentCanvas.Origin().X + Left(), parentCanvas.Origin().Y + Top()});
    FCanvas->SetClipRect({0, 0, Width(), Height()});
    FCanvas->Font.Assign(Font());
    try {
        Paint();
    } catch (...) {
        // The borrowed target is dropped on failure too, so the canvas keeps no pointer to a
        // picture that may be gone later.
        FCanvas->SetTarget(nullptr);
        throw;
    }
    FCanvas->SetTarget(nullptr);
}

void TGraphicControl::Invalidate()
{
    if (Parent() && Visible())
        Parent()->InvalidateRect(BoundsRect());
}

void TGraphicControl::Repaint()
{
    // Marks the area first, so that the parent's immediate repaint includes it.
    Invalidate();
    if (Parent())
        Parent()->Repaint();
}
