#include "framework/kernel/ScreenReaderKeys.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QKeyEvent>
#include <QString>

namespace {

// How long a key waits for the screen readers' answer before it goes to the program anyway.
constexpr int AnswerLimitMs = 1500;

// The key names screen readers know keys by where the key has no text of its own.
struct TKeyName {
    Qt::Key Key;
    const char* Name;
    const char* KeypadName;
};
constexpr TKeyName KeyNames[] = {
    {Qt::Key_Tab, "Tab", "Tab"},
    {Qt::Key_Backtab, "Backtab", "Backtab"},
    {Qt::Key_Control, "Control_L", "Control_L"},
    {Qt::Key_Left, "Left", "KP_Left"},
    {Qt::Key_Right, "Right", "KP_Right"},
    {Qt::Key_Up, "Up", "KP_Up"},
    {Qt::Key_Down, "Down", "KP_Down"},
    {Qt::Key_Enter, "Return", "Return"},
    {Qt::Key_Return, "Return", "Return"},
    {Qt::Key_Backspace, "BackSpace", "BackSpace"},
    {Qt::Key_Delete, "Delete", "Delete"},
    {Qt::Key_PageUp, "Page_Up", "KP_Page_Up"},
    {Qt::Key_PageDown, "Page_Down", "KP_Page_Down"},
    {Qt::Key_Home, "Home", "KP_Home"},
    {Qt::Key_End, "End", "KP_End"},
    {Qt::Key_Escape, "Escape", "Escape"},
    {Qt::Key_Space, "space", "space"},
    {Qt::Key_CapsLock, "Caps_Lock", "Caps_Lock"},
    {Qt::Key_NumLock, "Num_Lock", "Num_Lock"},
    {Qt::Key_Insert, "Insert", "Insert"},
};

QString KeyText(const QKeyEvent& key)
{
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    if (key.key() == Qt::Key_Clear && keypad)
        return QStringLiteral("KP_Begin");
    for (const TKeyName& name : KeyNames)
        if (key.key() == name.Key)
            return QString::fromLatin1(keypad ? name.KeypadName : name.Name);
    return key.text();
}

// The bus's modifier bits: Shift 0, Shift Lock 1, Control 2, Alt 3, Meta 4 (the key itself aside).
int KeyModifiers(const QKeyEvent& key)
{
    constexpr unsigned NativeLockMask = 1u << 1;
    int bits = 0;
    const Qt::KeyboardModifiers held = key.modifiers();
    if ((held & Qt::ShiftModifier) && key.key() != Qt::Key_Shift)
        bits |= 1 << 0;
    if (key.nativeModifiers() & NativeLockMask)
        bits |= 1 << 1;
    if ((held & Qt::ControlModifier) && key.key() != Qt::Key_Control)
        bits |= 1 << 2;
    if ((held & Qt::AltModifier) && key.key() != Qt::Key_Alt)
        bits |= 1 << 3;
    if ((held & Qt::MetaModifier) && key.key() != Qt::Key_Meta)
        bits |= 1 << 4;
    return bits;
}

// The bus's device event: kind (0 pressed, 1 released), key symbol, key code, modifiers, time,
// text and whether it is text.
QDBusArgument DeviceEvent(const QKeyEvent& key)
{
    const QString text = KeyText(key);
    QDBusArgument event;
    event.beginStructure();
    event << static_cast<unsigned>(key.type() == QEvent::KeyPress ? 0 : 1) << static_cast<int>(key.nativeVirtualKey())
          << static_cast<int>(key.nativeScanCode()) << KeyModifiers(key) << static_cast<int>(key.timestamp()) << text
          << !text.isEmpty();
    event.endStructure();
    return event;
}

std::unique_ptr<QKeyEvent> CopyOf(const QKeyEvent& key)
{
    return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                       key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                                       key.count());
}

QString AccessibilityBusAddress()
{
    const QString given = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (!given.isEmpty())
        return given;
    const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask);
    return address.isValid() ? address.value() : QString();
}

}

bool TScreenReaderKeys::Hold(QObject* receiver, QEvent* event)
{
    if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        || !QAccessible::isActive() || !Connected())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    QDBusMessage offer = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    offer << QVariant::fromValue(DeviceEvent(key));
    const unsigned serial = FNextSerial++;
    FHeld.push_back({serial, receiver, CopyOf(key)});
    auto* watcher = new QDBusPendingCallWatcher(FBus->asyncCall(offer, AnswerLimitMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<bool> reply = *done;
        // No answer in time, or an error: the key goes to the program, as it would without a
        // screen reader.
        Answer(serial, reply.isValid() && reply.value());
        done->deleteLater();
    });
    return true;
}

bool TScreenReaderKeys::Connected()
{
    if (FBus)
        return FBus->isConnected();
    if (FBusFailed)
        return false;
    const QString address = AccessibilityBusAddress();
    if (!address.isEmpty())
        FBus = QDBusConnection::connectToBus(address, QStringLiteral("settings-screen-reader-keys"));
    FBusFailed = !FBus || !FBus->isConnected();
    return !FBusFailed;
}

void TScreenReaderKeys::Answer(unsigned serial, bool kept)
{
    for (THeldKey& held : FHeld)
        if (held.Serial == serial) {
            held.Answered = true;
            held.Kept = kept;
        }
    DeliverAnswered();
}

void TScreenReaderKeys::DeliverAnswered()
{
    // A key answered early still waits for the keys pressed before it.
    while (!FHeld.empty() && FHeld.front().Answered) {
        THeldKey held = std::move(FHeld.front());
        FHeld.pop_front();
        if (!held.Kept && held.Receiver)
            QCoreApplication::postEvent(held.Receiver, held.Key.release());
    }
}
