#pragma once

#include "framework/graphics/Canvas.h"
#include "framework/kernel/Control.h"

#include <QImage>
#include <vector>

class QWidget;
class QEvent;
class IBridge;

// A control with a window of its own (a Qt widget) that can hold other controls.
// Unless it is a standard Qt widget, it paints into an off-screen picture: first itself,
// then its graphic children in child order, and shows the picture in one copy.
class TWinControl : public TControl {
    LAYER_CLASS(TWinControl, TControl)
public:
    // Takes a bridge widget made for this control; by default a plain painted widget.
    explicit TWinControl(TComponent* owner, QWidget* widget = nullptr);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(index); }
    int IndexOfControl(const TControl* control) const;

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    bool Showing() const override;

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool stop) { FTabStop = stop; }
    virtual void SetFocus();
    bool Focused() const;
    bool CanFocus() const;

    void Invalidate() override;
    void Repaint() override;
    // Repaints the given part of the client area at the next paint cycle.
    void InvalidateRect(const TRect& rect);
    // The off-screen canvas of the paint in progress; nullptr outside a paint.
    TCanvas* PaintCanvas() const { return FPaintCanvas; }

    // The topmost visible graphic child at a client point; nullptr if none.
    TControl* GraphicControlAt(TPoint point) const;
    void AlignControls();

    // Events from the bridge widget; true when handled and Qt must do nothing more.
    virtual bool QtEvent(QWidget* source, IBridge* bridge, QEvent* event);

    TAccessibleRole AccessibleRole() const override { return arClient; }
    // False for standard Qt widgets, which paint themselves.
    virtual bool PaintsItself() const { return true; }

protected:
    QWidget* Widget() const { return FWidget; }
    // Where child controls' widgets live; the client area.
    virtual QWidget* ClientWidget() const { return FWidget; }
    friend QWidget* WidgetOf(const TWinControl& control);
    friend QWidget* ClientWidgetOf(const TWinControl& control);

    // Draws the control's own face; by default a fill with its colour.
    virtual void PaintWindow(TCanvas& canvas);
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

private:
    void PaintAll(QWidget* target, const QRect& dirty);
    void PaintGraphicChildren(TCanvas& canvas, const QRect& dirty);
    void MouseEvent(QWidget* source, QEvent* event);
    void ApplyAnchors(TControl* child, int parentWidth, int parentHeight);
    void RestackWidgets();

    QWidget* FWidget = nullptr;
    std::vector<TControl*> FControls;
    QImage FPaintImage;
    TCanvas* FPaintCanvas = nullptr;
    TControl* FMouseTarget = nullptr;
    int FTabOrder = -1;
    bool FTabStop = false;
    bool FAligning = false;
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
