#include "framework/kernel/WinControlPrivate.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/QtBridge.h"

#include <QPaintEvent>

// The way in from Qt: the bridge hands each event of a widget to its control, which sends it on
// to the concern it belongs to.

bool ForwardEvent(TWinControl* control, QWidget* widget, IBridge* bridge, QEvent* event)
{
    // An event whose handler failed counts as handled, so Qt does not act on it as well.
    bool handled = true;
    if (event->type() == QEvent::Paint) {
        CallGuardedPainting([&] { handled = control->QtEvent(widget, bridge, event) || bridge->BaseEvent(event); });
        return handled;
    }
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

bool TWinControl::QtEvent(QWidget* source, IBridge* bridge, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (source == FPrivate->Widget)
            Shown();
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return !FPrivate->TabGraphics.empty() && source == ClientWidget() && FPrivate->GraphicFocusEvent(event);
    case QEvent::KeyPress:
        return !FPrivate->TabGraphics.empty() && source == ClientWidget() && FPrivate->GraphicKeyEvent(event);
    case QEvent::Paint:
        if (PaintsItself()) {
            FPrivate->PaintAll(source, static_cast<QPaintEvent*>(event)->region());
            return true;
        }
        bridge->BaseEvent(event);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        FPrivate->MouseEvent(source, event);
        if (PaintsItself())
            return true;
        return false;
    default:
        return false;
    }
}
