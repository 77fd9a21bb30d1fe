#pragma once

#include "framework/graphics/Canvas.h"
#include "framework/kernel/Control.h"

#include <memory>
#include <string>

class QWidget;
class QEvent;
class IBridge;
class TBitmap;

// A control with a window of its own (a Qt widget) that can hold other controls.
// Unless it is a standard Qt widget, it paints into an off-screen picture: first itself,
// then its graphic children in child order, and shows the picture in one copy per band.
// Its work lies in one source file per concern: WinControl.cpp (children, state and the events
// from Qt), WinControlPos.cpp (layout), WinControlKbd.cpp (focus and keys), WinControlDraw.cpp
// (painting) and WinControlMouse.cpp (mouse); its private state is in WinControlPrivate.h.
class TWinControl : public TControl {
    LAYER_CLASS(TWinControl, TControl)
public:
    // Takes a bridge widget made for this control; by default a plain painted widget.
    explicit TWinControl(TComponent* owner, QWidget* widget = nullptr);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }
    int ControlCount() const;
    TControl* Controls(int index) const;
    int IndexOfControl(const TControl* control) const;

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    bool Showing() const override;

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const;
    void SetTabStop(bool stop);
    // Puts the keyboard on the control and activates its window; a container that takes no
    // focus itself passes it to its first focusable control in tab order.
    virtual void SetFocus();
    // Makes the control the one that gets the keyboard when its window is next active,
    // without activating the window.
    void PrepareFocus();
    // The control has the keyboard; for a container that takes no focus itself, one of its controls has.
    bool Focused() const;

    void Invalidate() override;
    void Repaint() override;
    // Repaints the given part of the client area at the next paint cycle.
    void InvalidateRect(const TRect& rect);
    // The off-screen canvas of the paint in progress; nullptr outside a paint.
    TCanvas* PaintCanvas() const;

    // Paints the control's face and its graphic children, as the screen shows them, into a
    // bitmap of the client size at the given device pixels per pixel; windowed children are left out.
    void PaintTo(TBitmap& bitmap, double scale = 1.0);

    // The topmost visible graphic child at a client point; nullptr if none.
    TControl* GraphicControlAt(TPoint point) const;
    void AlignControls();

    // Events from the bridge widget; true when handled and Qt must do nothing more.
    virtual bool QtEvent(QWidget* source, IBridge* bridge, QEvent* event);

    TAccessibleRole AccessibleRole() const override { return arClient; }
    // The name that screen readers give the control's window when nothing else names it.
    void SetAccessibleName(const std::string& name);
    // False for standard Qt widgets, which paint themselves.
    virtual bool PaintsItself() const { return true; }

protected:
    QWidget* Widget() const;
    // Where child controls' widgets live; the client area.
    virtual QWidget* ClientWidget() const;
    friend QWidget* WidgetOf(const TWinControl& control);
    friend QWidget* ClientWidgetOf(const TWinControl& control);

    // Draws the control's own face; by default a fill with its colour.
    virtual void PaintWindow(TCanvas& canvas);
    // The control has just become visible on the screen with its window.
    virtual void Shown() {}
    // Pushes the model's bounds to the widget.
    virtual void UpdateWidgetGeometry();
    virtual void ClientResized(int oldWidth, int oldHeight);
    // Hands the font to the widget where Qt draws the text, then to children that take their parent's.
    void FontChanged() override;
    // Whether Qt draws text in the widget's font; controls the layer paints draw with the canvas font.
    virtual bool WidgetShowsFont() const { return !PaintsItself(); }
    void ColorChanged() override;
    void EnabledChanged() override {}
    void DetachWidget();
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // Moves a child to the front of its siblings (the end of the list).
    void RaiseControl(TControl* control);
    // The graphic child the keyboard is on when the control has the focus; nullptr if none.
    TControl* FocusedGraphic() const;

private:
    struct TPrivate;
    void ApplyAnchors(TControl* child, int parentWidth, int parentHeight);
    void RestackWidgets();
    // Places the graphic children's stop of the control and of each control around it.
    static void PlaceGraphicStops(TWinControl* control);

    std::unique_ptr<TPrivate> FPrivate;
};

// A windowed control that draws itself on a canvas in Paint.
class TCustomControl : public TWinControl {
    LAYER_CLASS(TCustomControl, TWinControl)
public:
    using TWinControl::TWinControl;
    // The picture being painted; valid during Paint.
    TCanvas& Canvas();

protected:
    void PaintWindow(TCanvas& canvas) override;
    virtual void Paint() {}

private:
    TCanvas FIdleCanvas;
};
