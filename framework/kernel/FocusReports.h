#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QAccessibleEvent;
class QAccessibleInterface;

// Private to the kernel: what screen readers hear is held back here until an event is handled.

// Holds what screen readers are told of an event, where the keyboard went and what is announced,
// until the event is handled, and then tells it in order. Where the keyboard went to an option that
// the same event checked, and that event also opened another window (a choice that forced
// another), a screen reader would come to the keyboard's report only once the new window is active
// and drop it as coming from an inactive window: the option, the user's own choice, is then
// announced instead. All is told before any window becomes active, so that it comes ahead of what
// that window reports.
class TFocusReports : public QObject {
public:
    void Defer(QAccessibleInterface* target);
    void CheckChanged(QAccessibleInterface* option);
    void WindowShown();
    void Announce(QAccessible::Id origin, const QString& text);
    // Tells everything held now.
    void Flush();

private:
    void Schedule();

    QAccessible::Id FPending = 0;
    std::vector<QAccessible::Id> FChecked;
    std::vector<std::pair<QAccessible::Id, QString>> FAnnouncements;
    bool FWindowShown = false;
    bool FScheduled = false;
};

// Shows an announcement to screen readers as a notification under the control it comes from.
void ShowNotification(QAccessible::Id originId, const QString& text);
// Hands an event on to Qt's own handling, the bridge to screen readers.
void ForwardUpdate(QAccessibleEvent* event);
// Makes the layer's controls, graphic ones included, known to Qt's accessibility tree; the
// application keeps the focus reports it returns.
std::unique_ptr<TFocusReports> InstallAccessibility();
// What a screen reader says of a control the keyboard is on: its name and, where it can be
// checked, its state ("Type 1 selected radio button", "Slot 1 not checked check box").
QString FocusSpeech(QAccessibleInterface* face);
