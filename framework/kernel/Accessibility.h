#pragma once

#include <QObject>
#include <QAccessible>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAccessibleInterface;
class TControl;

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

// Tells assistive technology that a control's name, description or state changed.
void NotifyAccessibleChange(const TControl* control);
// Tells assistive technology that the keyboard is now on a graphic control.
void NotifyAccessibleFocus(const TControl* control);
// Asks screen readers to say the text politely, when they are done with what they say now;
// the control is where it comes from.
void AnnounceAccessible(const TControl* control, const std::string& text);
// Forgets what the accessibility tree knew of a control that is being destroyed.
void ReleaseAccessible(const TControl* control);
// Makes the layer's controls, graphic ones included, known to Qt's accessibility tree; the
// application keeps the focus reports it returns.
std::unique_ptr<TFocusReports> InstallAccessibility();
// What a screen reader says of a control the keyboard is on: its name and, where it can be
// checked, its state ("Type 1 selected radio button", "Slot 1 not checked check box").
QString FocusSpeech(QAccessibleInterface* face);
