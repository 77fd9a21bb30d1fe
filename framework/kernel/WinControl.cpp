#include "framework/kernel/WinControl.h"

#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/TestSeam.h"
#include "framework/graphics/Bitmap.h"
#include "framework/qt/QtBridge.h"
#include "framework/qt/QtGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// The most pixels of a window's face painted off-screen at once; larger areas go in bands.
constexpr int PaintBandPixels = 1 << 18;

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

// The widget or, for a container, the last of its own widgets that follow it in the focus chain.
static QWidget* LastInFocusChain(QWidget* widget)
{
    QWidget* last = widget;
    for (QWidget* next = widget->nextInFocusChain(); next != widget && widget->isAncestorOf(next);
         next = next->nextInFocusChain())
        last = next;
    return last;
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
    if (!control->IsWindowed() && control->KeyboardReachable()) {
        FTabGraphics.push_back(control);
        ClientWidget()->setFocusPolicy(Qt::StrongFocus);
    }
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
    FTabGraphics.erase(std::remove(FTabGraphics.begin(), FTabGraphics.end(), control), FTabGraphics.end());
    if (FFocusedGraphic == control)
        FFocusedGraphic = nullptr;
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
    // A container's widgets follow it in the chain: the next control goes after the last of them.
    for (size_t i = 1; i < siblings.size(); ++i)
        QWidget::setTabOrder(LastInFocusChain(siblings[i - 1]->FWidget), siblings[i]->FWidget);
}

void TWinControl::SetFocus()
{
    FWidget->window()->activateWindow();
    PrepareFocus();
}

void TWinControl::PrepareFocus()
{
    QWidget* target = FocusTarget();
    // Someone working with the keyboard sees where it went, also in the window that opens now,
    // and so does someone whose key press (Enter, Esc, Space) leads here.
    const QWidget* before = QApplication::focusWidget();
    if ((before && before->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        || (Application && Application->KeyboardActionRunning()))
        target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    target->setFocus(Qt::OtherFocusReason);
}

QWidget* TWinControl::FocusTarget() const
{
    if (FWidget->focusPolicy() != Qt::NoFocus)
        return FWidget;
    // The first widget inside that Tab would reach; of an exclusive button group, the checked one.
    for (QWidget* next = FWidget->nextInFocusChain(); next && next != FWidget; next = next->nextInFocusChain()) {
        if (!FWidget->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()
            || !next->isVisibleTo(FWidget))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(next); button && button->group()
            && button->group()->exclusive() && button->group()->checkedButton())
            return button->group()->checkedButton();
        return next;
    }
    return FWidget;
}

void TWinControl::SetAccessibleName(const std::string& name)
{
    FWidget->setAccessibleName(QString::fromStdString(name));
}

bool TWinControl::Focused() const
{
    const QWidget* target = FocusTarget();
    return target->hasFocus() || (target != FWidget && FWidget->isAncestorOf(QApplication::focusWidget()));
}

TControl* TWinControl::ReachableGraphic(int from, int step) const
{
    for (int i = from; i >= 0 && i < static_cast<int>(FTabGraphics.size()); i += step)
        if (FTabGraphics[i]->Visible() && FTabGraphics[i]->Enabled())
            return FTabGraphics[i];
    return nullptr;
}

void TWinControl::SetFocusedGraphic(TControl* control)
{
    if (control == FFocusedGraphic)
        return;
    if (FFocusedGraphic)
        InvalidateRect(FFocusedGraphic->BoundsRect());
    FFocusedGraphic = control;
    if (control) {
        InvalidateRect(control->BoundsRect());
        NotifyAccessibleFocus(control);
    }
}

bool TWinControl::GraphicFocusEvent(QEvent* event)
{
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::FocusIn && reason == Qt::TabFocusReason)
        SetFocusedGraphic(ReachableGraphic(0, 1));
    else if (event->type() == QEvent::FocusIn && reason == Qt::BacktabFocusReason)
        SetFocusedGraphic(ReachableGraphic(static_cast<int>(FTabGraphics.size()) - 1, -1));
    else if (FFocusedGraphic) {
        // Coming back to the window keeps the control the keyboard was on; only the mark changes.
        InvalidateRect(FFocusedGraphic->BoundsRect());
        if (event->type() == QEvent::FocusIn)
            NotifyAccessibleFocus(FFocusedGraphic);
    }
    return false;
}

bool TWinControl::GraphicKeyEvent(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const auto at = std::find(FTabGraphics.begin(), FTabGraphics.end(), FFocusedGraphic);
    const int index = at == FTabGraphics.end() ? -1 : static_cast<int>(at - FTabGraphics.begin());
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        const int from = index < 0 ? (back ? static_cast<int>(FTabGraphics.size()) - 1 : 0) : index + (back ? -1 : 1);
        TControl* next = ReachableGraphic(from, back ? -1 : 1);
        // A window whose only Tab stop is this control goes round its controls, never resting
        // on the control itself with none of them marked.
        if (!next && OnlyTabStopOfWindow())
            next = ReachableGraphic(back ? static_cast<int>(FTabGraphics.size()) - 1 : 0, back ? -1 : 1);
        ClientWidget()->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        SetFocusedGraphic(next);
        // Past the last one, Tab goes on to the next widget of the window.
        return next != nullptr;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FFocusedGraphic)
            return false;
        // Space and Enter do what the control's default action does, as a click would.
        FFocusedGraphic->AccessiblePress();
        return true;
    default:
        return false;
    }
}

bool TWinControl::OnlyTabStopOfWindow() const
{
    QWidget* own = ClientWidget();
    for (QWidget* other = own->nextInFocusChain(); other && other != own; other = other->nextInFocusChain())
        if (other->window() == own->window() && other->isVisible() && other->isEnabled()
            && (other->focusPolicy() & Qt::TabFocus))
            return false;
    return true;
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

QRect TWinControl::GraphicChildrenCover(QRect area, const QRect& client) const
{
    // A graphic child reads the pixels beneath it while it paints: the area grows until it holds
    // every child it touches, as far as the child lies in the window.
    for (bool grown = true; grown;) {
        grown = false;
        for (TControl* control : FControls) {
            if (control->IsWindowed() || !control->Visible())
                continue;
            const QRect inside = ToQRect(control->BoundsRect()) & client;
            if (inside.intersects(area) && !area.contains(inside)) {
                area |= inside;
                grown = true;
            }
        }
    }
    return area;
}

QImage& TWinControl::PaintPicture(const QSize& size, qreal scale)
{
    // The picture holds device pixels, so that on a high-density screen everything drawn on it
    // stays sharp; drawing code works in logical pixels all the same.
    const QSize device(qCeil(size.width() * scale), qCeil(size.height() * scale));
    const std::size_t pixels = static_cast<std::size_t>(device.width()) * static_cast<std::size_t>(device.height());
    if (FPaintPixels.size() < pixels)
        FPaintPixels.resize(pixels);
    // A view of exactly the area's size over the kept pixels: drawing and reading stop at its edges.
    if (FPaintImage.size() != device || FPaintImage.devicePixelRatio() != scale
        || FPaintImage.constBits() != reinterpret_cast<const uchar*>(FPaintPixels.data())) {
        FPaintImage = QImage(reinterpret_cast<uchar*>(FPaintPixels.data()), device.width(), device.height(),
                             device.width() * 4, QImage::Format_RGB32);
        FPaintImage.setDevicePixelRatio(scale);
    }
    return FPaintImage;
}

void TWinControl::PaintArea(const QRect& area, qreal scale)
{
    TCanvas canvas(&PaintPicture(area.size(), scale));
    PaintOn(canvas, area);
}

void TWinControl::PaintOn(TCanvas& canvas, const QRect& area)
{
    canvas.Font.Assign(Font());
    canvas.SetOrigin({-area.left(), -area.top()});
    canvas.SetClipRect(FromQRect(area));
    FPaintCanvas = &canvas;
    try {
        PaintWindow(canvas);
        canvas.ResetClip();
        canvas.SetOrigin({-area.left(), -area.top()});
        PaintGraphicChildren(canvas, area);
    } catch (...) {
        FPaintCanvas = nullptr;
        throw;
    }
    FPaintCanvas = nullptr;
}

void TWinControl::PaintAll(QWidget* target, const QRegion& dirty)
{
    QPainter painter(target);
    const qreal scale = target->devicePixelRatioF();
    for (const QRect& rect : dirty)
        PaintRect(painter, target->rect(), rect & target->rect(), scale);
}

void TWinControl::PaintRect(QPainter& painter, const QRect& client, const QRect& shown, qreal scale)
{
    if (shown.isEmpty())
        return;
    // The off-screen picture holds one band of the dirty area at a time (and the graphic children
    // that band touches), so a large window costs a band's memory rather than its whole area; the
    // band is counted in device pixels, so a high-density screen costs no more.
    const int bandHeight = std::max(1, static_cast<int>(PaintBandPixels / (shown.width() * scale * scale)));
    for (int top = shown.top(); top <= shown.bottom();) {
        const QRect band(shown.left(), top, shown.width(), std::min(bandHeight, shown.bottom() + 1 - top));
        const QRect area = GraphicChildrenCover(band, client);
        PaintArea(area, scale);
        const QRect copied = area & shown;
        const QRect source = copied.translated(-area.topLeft());
        painter.drawImage(QRectF(copied), FPaintImage,
                          QRectF(source.x() * scale, source.y() * scale, source.width() * scale, source.height() * scale));
        top = area.bottom() + 1;
    }
}

void TWinControl::PaintTo(TBitmap& bitmap, double scale)
{
    bitmap.SetSize(ClientWidth(), ClientHeight(), scale);
    if (bitmap.Empty())
        return;
    TCanvas& canvas = bitmap.Canvas();
    PaintOn(canvas, QRect(0, 0, ClientWidth(), ClientHeight()));
    canvas.ResetClip();
    canvas.SetOrigin({0, 0});
}

void TWinControl::PaintGraphicChildren(TCanvas& canvas, const QRect& area)
{
    for (TControl* control : std::vector<TControl*>(FControls)) {
        if (control->IsWindowed() || !control->Visible())
            continue;
        if (!area.intersects(ToQRect(control->BoundsRect())))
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
    case QEvent::Show:
        if (source == FWidget)
            Shown();
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return !FTabGraphics.empty() && source == ClientWidget() && GraphicFocusEvent(event);
    case QEvent::KeyPress:
        return !FTabGraphics.empty() && source == ClientWidget() && GraphicKeyEvent(event);
    case QEvent::Paint:
        if (PaintsItself()) {
            PaintAll(source, static_cast<QPaintEvent*>(event)->region());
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
