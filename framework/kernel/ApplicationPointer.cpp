/*
 * Finds the control under the pointer and tells controls when it enters or leaves them.
 * TrackPointer compares what ControlUnderPointer finds with FMouseControl, kept from the step
 * before, and sends messages only on a difference. The lookup asks the screen where window
 * positions are known, else the window and position held by FWindowWatch; both ways end in
 * ControlAt.
 */
#include "framework/kernel/Application.h"

#include "framework/core/LayerCast.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/WinControl.h"
#include "framework/kernel/WindowWatch.h"
#include "framework/kernel/QtBridge.h"
#include "framework/qt/QtGeometry.h"

#include <QApplication>

namespace {

// The control at a point of a widget, a graphic control when one lies there on a client area.
TControl* ControlAt(QWidget* widget, QPoint position)
{
    TWinControl* control = ControlOfWidget(widget);
    if (!control)
        return nullptr;
    if (widget == ClientWidgetOf(*control))
        if (TControl* graphic = control->GraphicControlAt(FromQPoint(position)))
            return graphic;
    return control;
}

TControl* ControlAtScreen(TPoint position)
{
    const QPoint global = ToQPoint(position);
    QWidget* widget = QApplication::widgetAt(global);
    return widget ? ControlAt(widget, widget->mapFromGlobal(global)) : nullptr;
}

}

bool TApplication::WindowPositionsKnown() const
{
    return FScreen->Desktop().WindowPositionsKnown();
}

TForm* TApplication::PointerForm() const
{
    QWidget* window = FWindowWatch->PointerWindow();
    return window ? LayerCast<TForm>(ControlOfWidget(window)) : nullptr;
}

void TApplication::GiveKeyboard(TForm* form)
{
    FWindowWatch->GiveKeyboard(WidgetOf(*form));
}

TControl* TApplication::ControlUnderPointer() const
{
    if (WindowPositionsKnown())
        return ControlAtScreen(GetCursorPos());
    const TWindowWatch* watch = FWindowWatch.get();
    QWidget* window = watch->PointerWindow();
    if (!window)
        return nullptr;
    QWidget* widget = window->childAt(watch->PointerPosition());
    // childAt gives null where no child widget lies, so the window itself is what the pointer is
    // on.
    if (!widget)
        widget = window;
    return ControlAt(widget, widget->mapFrom(window, watch->PointerPosition()));
}

void TApplication::TrackPointer()
{
    TControl* control = ControlUnderPointer();
    if (control == FMouseControl)
        return;
    TControl* previous = FMouseControl;
    // Stored before the leave message goes out, so that ControlDestroyed can clear it if the
    // handler destroys the new control.
    FMouseControl = control;
    if (previous)
        previous->Perform(CM_MOUSELEAVE);
    // The leave handler may have cleared or changed FMouseControl; control may then be a dangling
    // pointer, so it is compared before it is used.
    if (control && FMouseControl == control)
        control->Perform(CM_MOUSEENTER);
}

void TApplication::ControlDestroyed(TControl* control)
{
    // Keeps the next TrackPointer from sending a leave message to a destroyed control.
    if (FMouseControl == control)
        FMouseControl = nullptr;
}
