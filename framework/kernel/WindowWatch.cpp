#include "framework/kernel/WindowWatch.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/QtBridge.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

TWindowWatch::TWindowWatch(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

namespace {

bool PositionsUnknown()
{
    return Application && !Application->WindowPositionsKnown();
}

bool IsPopupOfMainWindow(const QWidget* window)
{
    return window && window->isWindow() && window->windowType() == Qt::ToolTip;
}

}

bool TWindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (KeysToActivePopup(watched, event))
        return true;
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        WindowPointerEvent(window, event);
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ActivateClicked(widget);
        break;
    case QEvent::Hide:
        PointerLeft(widget);
        PopupHidden(widget);
        break;
    case QEvent::WindowActivate:
        WindowActivated(widget);
        break;
    case QEvent::Show:
        if (widget->isWindow() && qobject_cast<QDialog*>(widget))
            DialogShown(widget);
        break;
    default:
        break;
    }
    return false;
}

void TWindowWatch::WindowPointerEvent(QWindow* window, QEvent* event)
{
    // The window system's own pointer events reach the window before Qt hands them to a widget
    // (moves only to widgets that track the mouse); their positions are the window's.
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        PointerAt(TopLevelOf(window), static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Enter:
        // Qt also makes up entries where a window hides, from a pointer position Wayland does not give.
        if (event->spontaneous())
            PointerAt(TopLevelOf(window), static_cast<QEnterEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        PointerLeft(TopLevelOf(window));
        break;
    default:
        break;
    }
}

QWidget* TWindowWatch::TopLevelOf(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

bool TWindowWatch::KeysToActivePopup(QObject* watched, QEvent* event)
{
    // The compositor sends keys to the main window; the popup the program gave the keyboard takes
    // them, even while the compositor's late focus changes reach the program.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !PositionsUnknown() || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    QWidget* popup = FKeyboardPopup && FKeyboardPopup->isVisible() ? FKeyboardPopup.data() : nullptr;
    if (!popup && IsPopupOfMainWindow(QApplication::activeWindow()))
        popup = QApplication::activeWindow();
    if (!popup || !popup->windowHandle() || popup->windowHandle() == window
        || popup->windowHandle()->transientParent() != window)
        return false;
    QCoreApplication::sendEvent(popup->windowHandle(), event);
    return true;
}

void TWindowWatch::GiveKeyboard(QWidget* popup)
{
    FKeyboardPopup = popup;
    QApplication::setActiveWindow(popup);
}

void TWindowWatch::ActivateClicked(QWidget* widget)
{
    // As a window manager activates a window on a click; the compositor does not when its keyboard
    // is already on the main window.
    QWidget* window = widget->window();
    if (!PositionsUnknown() || window->windowType() == Qt::Popup)
        return;
    FKeyboardPopup = IsPopupOfMainWindow(window) ? window : nullptr;
    if (window != QApplication::activeWindow())
        QApplication::setActiveWindow(window);
}

void TWindowWatch::WindowActivated(QWidget* window)
{
    // The compositor's keyboard returns to the main window (a window above it closed, or the user
    // came back from another program): a popup that held the keyboard holds it again.
    QWidget* popup = FKeyboardPopup.data();
    if (!PositionsUnknown() || !popup || window == popup || !popup->isVisible() || !popup->windowHandle()
        || !window->windowHandle() || popup->windowHandle()->transientParent() != window->windowHandle())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FKeyboardPopup && FKeyboardPopup->isVisible())
                QApplication::setActiveWindow(FKeyboardPopup.data());
        },
        Qt::QueuedConnection);
}

void TWindowWatch::PopupHidden(QWidget* window)
{
    if (window == FKeyboardPopup.data())
        FKeyboardPopup = nullptr;
    // A hidden popup gives the keyboard back to the window the compositor gave it to.
    if (!PositionsUnknown() || !IsPopupOfMainWindow(window) || window != QApplication::activeWindow())
        return;
    QWindow* focus = QGuiApplication::focusWindow();
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->windowHandle() && candidate->windowHandle() == focus && candidate->isVisible()) {
            QApplication::setActiveWindow(candidate);
            return;
        }
}

void TWindowWatch::PointerAt(QWidget* window, QPoint position)
{
    if (!window)
        return;
    FPointerWindow = window;
    FPosition = position;
}

void TWindowWatch::PointerLeft(QWidget* window)
{
    if (window && window == FPointerWindow.data())
        FPointerWindow = nullptr;
}

void TWindowWatch::DialogShown(QWidget* dialog)
{
    // The show event comes before the window system maps the window: flags and owner set here
    // are those it is mapped with.
    QWindow* handle = dialog->windowHandle();
    if (!handle)
        return;
    TForm* main = Application ? Application->MainForm() : nullptr;
    QWidget* mainWindow = main ? WidgetOf(*main) : nullptr;
    if (PositionsUnknown() && mainWindow && mainWindow != dialog && mainWindow->windowHandle())
        handle->setTransientParent(mainWindow->windowHandle());
    handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
}
