#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;
class QWindow;

// Watches what the application's windows receive, for what the window system does not say
// directly: which window the pointer is in and where (from the windows' own pointer events, as
// Wayland gives no screen position), and dialogs being shown, which are made to belong to the
// main window and to lie above all of the program's windows, stay-on-top popups included.
// Where the compositor gives a popup of the main window no keyboard (Wayland), the program hands
// it over: keys go to the popup the program made active, and a click activates the window clicked.
class TWindowWatch : public QObject {
public:
    explicit TWindowWatch(QObject* parent = nullptr);

    // The top-level window the pointer is in, or none once it has left every window.
    QWidget* PointerWindow() const { return FPointerWindow.data(); }
    // The pointer's position in that window's coordinates.
    QPoint PointerPosition() const { return FPosition; }
    // Makes a popup of the main window the program's active window, holding the keyboard until
    // another window of the program is clicked or the popup hides.
    void GiveKeyboard(QWidget* popup);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeysToActivePopup(QObject* watched, QEvent* event);
    void ActivateClicked(QWidget* widget);
    void PopupHidden(QWidget* window);
    void WindowActivated(QWidget* window);
    void WindowPointerEvent(QWindow* window, QEvent* event);
    static QWidget* TopLevelOf(const QWindow* window);
    void PointerAt(QWidget* window, QPoint position);
    void PointerLeft(QWidget* window);
    static void DialogShown(QWidget* dialog);

    QPointer<QWidget> FPointerWindow;
    QPointer<QWidget> FKeyboardPopup;
    QPoint FPosition;
};
