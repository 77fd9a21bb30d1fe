/*
 * Gathers what one event gives a screen reader to say and tells it in a single pass on a later
 * turn of the event loop. Focus moves, checked options and announcements are stored and arm one
 * zero-delay timer; Flush takes the whole batch, resets the state and sends the keyboard's place
 * first, then the announcements in the order they came. Accessible ids are stored instead of
 * interface pointers, so an interface deleted in between is found missing and skipped.
 */
#include "framework/kernel/FocusReports.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace {

// A short-lived notification carrying one announcement, placed under the control it is about.
class TNotificationAccessible : public QAccessibleInterface {
public:
    TNotificationAccessible(QAccessibleInterface* origin, QString text)
        : FOriginId(QAccessible::uniqueId(origin)), FText(std::move(text)) {}

    bool isValid() const override { return Origin() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Origin() ? Origin()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return Origin(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? FText : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return Origin() ? Origin()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    // Looked up afresh at each call: once the origin's interface is gone this gives null, and the
    // notification turns invalid instead of following a dangling pointer.
    QAccessibleInterface* Origin() const { return QAccessible::accessibleInterface(FOriginId); }

    QAccessible::Id FOriginId;
    QString FText;
};

// Each announcement is a notification of its own that appears under the control it is about:
// screen readers speak a notification when it shows and read its text when they come to it, so a
// later announcement must not change an earlier one's text. It goes once they have read it.
constexpr int NotificationLifeMs = 30000;

}

void ShowNotification(QAccessible::Id originId, const QString& text)
{
    QAccessibleInterface* origin = QAccessible::accessibleInterface(originId);
    if (!origin || !origin->isValid() || !QAccessible::isActive())
        return;
    auto* notification = new TNotificationAccessible(origin, text);
    // Registering hands the interface to Qt's cache, which deletes it through its id. The timer
    // keeps only that id and checks it first, as the interface may have gone before the time is
    // up.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(notification);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QTimer::singleShot(NotificationLifeMs, qApp, [id] {
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    });
}

void TFocusReports::Defer(QAccessibleInterface* target)
{
    if (!target)
        return;
    // A later move within the same event replaces an earlier one: only where the keyboard ends up
    // is worth saying.
    FPending = QAccessible::uniqueId(target);
    Schedule();
}

void TFocusReports::CheckChanged(QAccessibleInterface* option)
{
    // The option is used without a null check, unlike the target in Defer, so the caller must pass
    // a live interface.
    const QAccessible::Role role = option->role();
    if (role != QAccessible::RadioButton && role != QAccessible::CheckBox)
        return;
    FChecked.push_back(QAccessible::uniqueId(option));
    Schedule();
}

void TFocusReports::WindowShown()
{
    // Counts only while a report is already waiting. A flag left by a window shown on its own
    // would turn a later, unrelated focus move into an announcement.
    if (FScheduled)
        FWindowShown = true;
}

void TFocusReports::Schedule()
{
    if (FScheduled)
        return;
    // One timer serves the whole batch; Flush clears the flag, so the next report arms a new one.
    FScheduled = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
}

void TFocusReports::Announce(QAccessible::Id origin, const QString& text)
{
    FAnnouncements.emplace_back(origin, text);
    Schedule();
}

void TFocusReports::Flush()
{
    const QAccessible::Id id = FPending;
    // With option 7 both focused and checked and a window shown in the same batch, this is true
    // and the option is announced; without the window an ordinary focus event goes out.
    const bool chosen = FWindowShown && std::find(FChecked.begin(), FChecked.end(), id) != FChecked.end();
    const auto announcements = std::move(FAnnouncements);
    FAnnouncements.clear();
    // All state is reset before anything is sent, so a report made during the sending starts a new
    // batch. It is also reset when accessibility is inactive, so old reports don't pile up until a
    // reader starts.
    FPending = 0;
    FChecked.clear();
    FWindowShown = false;
    FScheduled = false;
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* target = id ? QAccessible::accessibleInterface(id) : nullptr;
    if (target && target->isValid() && chosen) {
        ShowNotification(id, FocusSpeech(target));
    } else if (target && target->isValid()) {
        QAccessibleEvent focus(target, QAccessible::Focus);
        ForwardUpdate(&focus);
    }
    for (const auto& [origin, text] : announcements)
        ShowNotification(origin, text);
}

QString FocusSpeech(QAccessibleInterface* face)
{
    const QAccessible::State state = face->state();
    const QString name = face->text(QAccessible::Name);
    switch (face->role()) {
    case QAccessible::RadioButton: return name + (state.checked ? " selected" : " not selected") + " radio button";
    case QAccessible::CheckBox: return name + " check box" + (state.checked ? " checked" : " not checked");
    // A checkable control of another role, say one named "Grid", gives "Grid checked"; one that
    // can't be checked gives its name alone.
    default: return state.checkable ? name + (state.checked ? " checked" : " not checked") : name;
    }
}
