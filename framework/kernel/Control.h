#pragma once

#include "framework/core/Component.h"
#include "framework/graphics/Graphics.h"

#include <memory>
#include <string>

class TCanvas;
class TWinControl;
class TForm;

struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

// Roles a control can take in the accessibility tree.
enum TAccessibleRole { arClient, arWindow, arGraphic, arImage, arStaticText, arPushButton, arCheckBox,
                       arRadioButton, arGrouping, arText, arStatusBar, arMenuBar };

enum TAccessibleState { asCheckable = 1, asChecked = 2, asFocusable = 4, asInvisible = 8, asDisabled = 16,
                        asFocused = 32, asReadOnly = 64 };

// Any visible element: position and size in its parent, visibility, font, colour, alignment,
// mouse events, and the message dispatch that the layer and the controls speak.
class TControl : public TComponent {
    LAYER_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;
    virtual bool IsWindowed() const { return false; }
    // The form that contains the control, or nullptr.
    TForm* ParentForm() const;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
    void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
    void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
    void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    TPoint ClientToScreen(TPoint p) const;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    // Makes the control visible; a window also comes to the front.
    void Show();
    void Hide() { SetVisible(false); }
    // Visible together with every parent up to a shown window.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors);
    const TSizeConstraints& Constraints() const { return FConstraints; }
    virtual void SetConstraints(const TSizeConstraints& constraints);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool parent) { FParentShowHint = parent; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Sends a message to the control at once and returns its result.
    std::intptr_t Perform(unsigned msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    virtual void WndProc(TMessage& message);

    // Asks for a repaint at the next paint cycle.
    virtual void Invalidate();
    // Repaints at once.
    virtual void Repaint();
    // Moves the control to the end of its parent's list, in front of its siblings.
    virtual void BringToFront();

    virtual void Click();
    virtual void DblClick();
    // Mouse input as the layer delivers it, in client coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // A graphic control that the keyboard can reach: its parent takes the focus for it, after the
    // parent's child windows; Tab steps through such controls in the order they were placed,
    // Space and Enter press them.
    virtual bool KeyboardReachable() const { return false; }
    // Whether a click on such a control takes the keyboard to it; one that a click does not act
    // on leaves the keyboard where it was.
    virtual bool ClickTakesKeyboard() const { return true; }
    // Whether the keyboard is on this graphic control now (its parent has the focus).
    bool HasKeyboardFocus() const;

    virtual TAccessibleRole AccessibleRole() const { return arClient; }
    virtual std::string AccessibleName() const { return FCaption; }
    virtual std::string AccessibleDescription() const { return {}; }
    virtual unsigned AccessibleState() const;
    // What the accessibility layer's default action does.
    virtual void AccessiblePress() { Click(); }
    // The id under which the accessibility tree knows a graphic control; 0 until it asks.
    unsigned AccessibleId() const { return FAccessibleId; }
    void SetAccessibleId(unsigned id) const { FAccessibleId = id; }

protected:
    virtual void EnabledChanged() {}
    virtual void FontChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    virtual void TextChanged() { Invalidate(); }
    virtual void Resize();
    // Takes bounds that the window system has already applied, without pushing them back.
    void StoreBounds(int left, int top, int width, int height);
    // Tells the accessibility tree that name, description or state changed.
    void AccessibleChanged() const;
    // Records the bounds that anchors work from, relative to the parent's current client size.
    void UpdateAnchorRules();
    friend class TWinControl;

private:
    void ApplyParentFont();

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TAlign FAlign = alNone;
    TAnchors FAnchors = DefaultAnchors;
    TSizeConstraints FConstraints;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    bool FParentFont = true;
    bool FApplyingParentFont = false;
    bool FKeepAnchorBasis = false;
    mutable unsigned FAccessibleId = 0;
    std::string FCaption;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    // Anchor basis: the bounds and the parent's client size when the bounds were last set.
    TRect FAnchorRect;
    TPoint FAnchorParentSize;
};

// A control without a window: its parent paints it onto the parent's off-screen picture,
// after the parent itself and in child order, clipped to the control's bounds.
class TGraphicControl : public TControl {
    LAYER_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;
    // The parent's picture at the control's position; valid while the control paints.
    TCanvas& Canvas() { return *FCanvas; }
    // Called by the parent with its off-screen canvas.
    void PaintOn(TCanvas& parentCanvas);
    // Whether the control reads the pixels beneath it while it paints: such a control is painted in
    // one piece, one that only draws may be painted a band at a time.
    virtual bool ReadsBeneath() const { return true; }

    void Invalidate() override;
    void Repaint() override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> FCanvas;
};
