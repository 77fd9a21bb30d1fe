/*
 * Turns a Qt mouse event of a control's widget into calls on the control itself or on one of its
 * graphic children. A press picks the target by position and keeps it in MouseTarget, so the moves
 * and releases that follow reach the same control even outside its bounds, until no button is
 * down.
 */
#include "framework/kernel/WinControlPrivate.h"

#include "framework/qt/QtGeometry.h"

#include <QMouseEvent>
#include <QWidget>

// Mouse: which control a press, move or release belongs to, in its own coordinates, and the click.

namespace {

// Qt's buttons are those still down after the event: a press includes its own button, a release no
// longer does.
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

TControl* TWinControl::GraphicControlAt(TPoint point) const
{
    // Searched from the end, since RestackWidgets and RaiseControl treat the last child as the
    // topmost.
    const auto& controls = FPrivate->Controls;
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        TControl* control = *it;
        if (!control->IsWindowed() && control->Visible() && control->BoundsRect().Contains(point))
            return control;
    }
    return nullptr;
}

void TWinControl::TPrivate::MouseEvent(QWidget* source, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const TPoint point = FromQPoint(mouse->position().toPoint());
    TShiftState shift = ShiftOf(mouse->modifiers(), mouse->buttons());
    TControl* target = MouseTarget;
    if (!target || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        TControl* graphic = source == Owner.ClientWidget() ? Owner.GraphicControlAt(point) : nullptr;
        // A disabled graphic child leaves the event to the owner; a child beneath it is not tried.
        target = graphic && graphic->Enabled() ? graphic : &Owner;
    }
    const bool own = target == &Owner;
    // A child at Left 30, Top 10 gets the point (35, 12) as (5, 2).
    const TPoint at{point.X - (own ? 0 : target->Left()), point.Y - (own ? 0 : target->Top())};
    TMouseButton button = mbLeft;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        shift |= ssDouble;
        target->DblClick();
        [[fallthrough]];
    case QEvent::MouseButtonPress:
        if (!ButtonOf(mouse->button(), button))
            return;
        MouseTarget = target;
        target->MouseDown(button, shift, at.X, at.Y);
        return;
    case QEvent::MouseMove:
        target->MouseMove(shift, at.X, at.Y);
        return;
    case QEvent::MouseButtonRelease: {
        if (!ButtonOf(mouse->button(), button))
            return;
        MouseTarget = mouse->buttons() ? MouseTarget : nullptr;
        target->MouseUp(button, shift, at.X, at.Y);
        // Both rectangles are in the owner's client coordinates, hence the untranslated point. A
        // press that is dragged off its target and released there makes no click.
        const bool inside = own ? Owner.ClientRect().Contains(point) : target->BoundsRect().Contains(point);
        const bool alive = own || Owner.IndexOfControl(target) >= 0;
        if (button == mbLeft && inside && alive && Owner.PaintsItself())
            target->Click();
        return;
    }
    default:
        return;
    }
}
