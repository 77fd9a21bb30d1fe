#include "framework/kernel/WinControl.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/TestSeam.h"
#include "framework/qt/QtBridge.h"
#include "framework/qt/QtGeometry.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

bool ButtonOf(Qt::MouseButton qtButton, TMouseButton& button)
{
    switch (qtButton) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
    }
}

}

bool ForwardEvent(TWinControl* control, QWidget* widget, IBridge* bridge, QEvent* event)
{
    // An event whose handler failed counts as handled, so Qt does not act on it as well.
    bool handled = true;
    CallGuarded(control, [&] { handled = control->QtEvent(widget, bridge, event) || bridge->BaseEvent(event); });
    return handled;
}

TWinControl* ControlOfWidget(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto* bridge = dynamic_cast<IBridge*>(widget); bridge && bridge->Control())
            return bridge->Control();
    return nullptr;
}

QWidget* WidgetOf(const TWinControl& control)
{
    return control.Widget();
}

QWidget* ClientWidgetOf(const TWinControl& control)
{
    return control.ClientWidget();
}

QWidget* TestSeam::Widget(const TWinControl* control)
{
    return WidgetOf(*control);
}

QWidget* TestSeam::ClientWidget(const TWinControl* control)
{
    return ClientWidgetOf(*control);
}

TWinControl::TWinControl(TComponent* owner, QWidget* widget)
    : TControl(owner), FWidget(widget ? widget : new TBridge<QWidget>(this))
{
    FWidget->setMouseTracking(true);
    FWidget->hide();
    if (auto* bridge = dynamic_cast<IBridge*>(FWidget))
        bridge->Attach(this);
}

TWinControl::~TWinControl()
{
    MarkDestroying();
    DetachWidget();
    while (!FControls.empty())
        delete FControls.back();
    delete FWidget;
}

void TWinControl::DetachWidget()
{
    if (auto* bridge = dynamic_cast<IBridge*>(FWidget))
        bridge->Detach();
    FWidget->blockSignals(true);
}

int TWinControl::IndexOfControl(const TControl* control) const
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

void TWinControl::InsertControl(TControl* control)
{
    FControls.push_back(control);
    control->FParent = this;
    control->ApplyParentFont();
    if (control->FParentColor)
        control->SetParentColor(true);
    control->UpdateAnchorRules();
    if (!control->IsWindowed())
        InvalidateRect(control->BoundsRect());
    if (control->FAlign != alNone)
        AlignControls();
}

void TWinControl::RemoveControl(TControl* control)
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    FControls.erase(it);
    control->FParent = nullptr;
    if (FMouseTarget == control)
        FMouseTarget = nullptr;
    if (!control->IsWindowed())
        InvalidateRect(control->BoundsRect());
}

void TWinControl::SetParent(TWinControl* parent)
{
    TControl::SetParent(parent);
    FWidget->setParent(parent ? parent->ClientWidget() : nullptr);
    UpdateWidgetGeometry();
    FWidget->setVisible(Visible() && parent);
    if (parent)
        parent->RestackWidgets();
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    const int oldWidth = ClientWidth();
    const int oldHeight = ClientHeight();
    TControl::SetBounds(left, top, width, height);
    UpdateWidgetGeometry();
    if (ClientWidth() != oldWidth || ClientHeight() != oldHeight)
        ClientResized(oldWidth, oldHeight);
}

void TWinControl::UpdateWidgetGeometry()
{
    FWidget->setGeometry(Left(), Top(), Width(), Height());
}

void TWinControl::ClientResized(int, int)
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    for (TControl* child : std::vector<TControl*>(FControls))
        if (child->FAlign == alNone)
            ApplyAnchors(child, width, height);
    AlignControls();
    Invalidate();
}

void TWinControl::ApplyAnchors(TControl* child, int parentWidth, int parentHeight)
{
    const TRect basis = child->FAnchorRect;
    const TPoint basisSize = child->FAnchorParentSize;
    if (basisSize.X <= 0 || basisSize.Y <= 0) {
        child->UpdateAnchorRules();
        return;
    }
    const TAnchors anchors = child->FAnchors;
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
    if (FAligning)
        return;
    FAligning = true;
    TRect area = ClientRect();
    for (TControl* child : std::vector<TControl*>(FControls)) {
        if (child->FAlign == alNone || !child->Visible())
            continue;
        child->FKeepAnchorBasis = true;
        switch (child->FAlign) {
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
    for (TControl* child : std::vector<TControl*>(FControls))
        if (child->FAlign == alClient && child->Visible())
            child->SetBounds(area.Left, area.Top, area.Width(), area.Height());
    FAligning = false;
}

void TWinControl::SetVisible(bool visible)
{
    if (visible == Visible())
        return;
    TControl::SetVisible(visible);
    if (Parent())
        FWidget->setVisible(visible);
}

void TWinControl::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
    FWidget->setEnabled(enabled);
}

bool TWinControl::Showing() const
{
    return FWidget->isVisible();
}

void TWinControl::SetTabOrder(int order)
{
    FTabOrder = order;
    if (!Parent())
        return;
    std::vector<TWinControl*> siblings;
    for (TControl* control : Parent()->FControls)
        if (control->IsWindowed())
            siblings.push_back(static_cast<TWinControl*>(control));
    std::stable_sort(siblings.begin(), siblings.end(), [](TWinControl* a, TWinControl* b) {
        return static_cast<unsigned>(a->FTabOrder) < static_cast<unsigned>(b->FTabOrder);
    });
    for (size_t i = 1; i < siblings.size(); ++i)
        QWidget::setTabOrder(siblings[i - 1]->FWidget, siblings[i]->FWidget);
}

void TWinControl::SetFocus()
{
    FWidget->window()->activateWindow();
    FWidget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    return FWidget->hasFocus();
}

bool TWinControl::CanFocus() const
{
    return Showing() && Enabled();
}

void TWinControl::RestackWidgets()
{
    for (TControl* control : FControls)
        if (control->IsWindowed())
            static_cast<TWinControl*>(control)->FWidget->raise();
}

void TWinControl::Invalidate()
{
    ClientWidget()->update();
}

void TWinControl::Repaint()
{
    ClientWidget()->repaint();
}

void TWinControl::InvalidateRect(const TRect& rect)
{
    if (rect.Width() > 0 && rect.Height() > 0)
        ClientWidget()->update(rect.Left, rect.Top, rect.Width(), rect.Height());
}

TControl* TWinControl::GraphicControlAt(TPoint point) const
{
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* control = *it;
        if (!control->IsWindowed() && control->Visible() && control->BoundsRect().Contains(point))
            return control;
    }
    return nullptr;
}

void TWinControl::PaintWindow(TCanvas& canvas)
{
    canvas.Brush.Color = Color();
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(ClientRect());
}

void TWinControl::FontChanged()
{
    if (WidgetShowsFont())
        Widget()->setFont(Font().ToQFont());
    for (TControl* child : FControls)
        child->ApplyParentFont();
    TControl::FontChanged();
}

void TWinControl::ColorChanged()
{
    for (TControl* child : FControls)
        if (child->FParentColor)
            child->SetParentColor(true);
    TControl::ColorChanged();
}

void TWinControl::PaintAll(QWidget* target, const QRect& dirty)
{
    const QSize size = target->size();
    if (size.isEmpty())
        return;
    if (FPaintImage.size() != size)
        FPaintImage = QImage(size, QImage::Format_RGB32);
    TCanvas canvas(&FPaintImage);
    canvas.Font.Assign(Font());
    // Only the part that needs it is drawn again; the rest of the picture is still valid.
    canvas.SetClipRect(FromQRect(dirty));
    FPaintCanvas = &canvas;
    try {
        PaintWindow(canvas);
        canvas.ResetClip();
        canvas.SetOrigin({0, 0});
        PaintGraphicChildren(canvas, dirty);
    } catch (...) {
        FPaintCanvas = nullptr;
        canvas.Release();
        throw;
    }
    FPaintCanvas = nullptr;
    canvas.Release();
    QPainter painter(target);
    painter.drawImage(dirty, FPaintImage, dirty);
}

void TWinControl::PaintGraphicChildren(TCanvas& canvas, const QRect& dirty)
{
    for (TControl* control : std::vector<TControl*>(FControls)) {
        if (control->IsWindowed() || !control->Visible())
            continue;
        if (!dirty.intersects(ToQRect(control->BoundsRect())))
            continue;
        static_cast<TGraphicControl*>(control)->PaintOn(canvas);
    }
}

void TWinControl::MouseEvent(QWidget* source, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const TPoint point = FromQPoint(mouse->position().toPoint());
    TShiftState shift = ShiftOf(mouse->modifiers(), mouse->buttons());
    TControl* target = FMouseTarget;
    if (!target || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        TControl* graphic = source == ClientWidget() ? GraphicControlAt(point) : nullptr;
        target = graphic && graphic->Enabled() ? graphic : this;
    }
    const TPoint at{point.X - (target == this ? 0 : target->Left()), point.Y - (target == this ? 0 : target->Top())};
    TMouseButton button = mbLeft;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        shift |= ssDouble;
        target->DblClick();
        [[fallthrough]];
    case QEvent::MouseButtonPress:
        if (!ButtonOf(mouse->button(), button))
            return;
        FMouseTarget = target;
        target->MouseDown(button, shift, at.X, at.Y);
        return;
    case QEvent::MouseMove:
        target->MouseMove(shift, at.X, at.Y);
        return;
    case QEvent::MouseButtonRelease: {
        if (!ButtonOf(mouse->button(), button))
            return;
        FMouseTarget = mouse->buttons() ? FMouseTarget : nullptr;
        target->MouseUp(button, shift, at.X, at.Y);
        const bool inside = target == this ? ClientRect().Contains(point) : target->BoundsRect().Contains(point);
        const bool alive = target == this || IndexOfControl(target) >= 0;
        if (button == mbLeft && inside && alive && PaintsItself())
            target->Click();
        return;
    }
    default:
        return;
    }
}

bool TWinControl::QtEvent(QWidget* source, IBridge* bridge, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (PaintsItself()) {
            PaintAll(source, static_cast<QPaintEvent*>(event)->rect());
            return true;
        }
        bridge->BaseEvent(event);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        MouseEvent(source, event);
        if (PaintsItself())
            return true;
        return false;
    default:
        return false;
    }
}

TCanvas& TCustomControl::Canvas()
{
    return PaintCanvas() ? *PaintCanvas() : FIdleCanvas;
}

void TCustomControl::PaintWindow(TCanvas& canvas)
{
    // The background in the control's colour first, as the window system erases it.
    TWinControl::PaintWindow(canvas);
    Paint();
}
