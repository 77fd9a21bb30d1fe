#include "framework/kernel/ScreenReaderKeys.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QString>
#include <QWindow>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(KeysLog, "settings.screenreaderkeys", QtWarningMsg)

const QString RegistryService = QStringLiteral("org.a11y.atspi.Registry");
const QString RegistryPath = QStringLiteral("/org/a11y/atspi/registry");

// The names the accessibility bus knows keys by where a key has no text of its own; the second
// name is the key's on the keypad.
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

// The bus's modifier bits: Shift 0, Shift Lock 1, Control 2, Alt 3, Meta 4; a modifier key itself
// does not count as held. Shift Lock is the window system's own lock bit, the same under X and
// Wayland's keymaps.
int KeyModifiers(const QKeyEvent& key)
{
    constexpr unsigned NativeLockBit = 1u << 1;
    const Qt::KeyboardModifiers held = key.modifiers();
    int bits = 0;
    if ((held & Qt::ShiftModifier) && key.key() != Qt::Key_Shift)
        bits |= 1 << 0;
    if (key.nativeModifiers() & NativeLockBit)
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

}

// The registry on the accessibility bus. Its address is asked of the session bus, without waiting;
// keys are offered once it is known, while accessibility is active and the registry has listeners
// for events (Qt's bridge offers keys on the same condition).
class TAccessibilityRegistry : public QObject, public TKeyListeners, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    TAccessibilityRegistry()
    {
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive())
            FindBus();
    }

    ~TAccessibilityRegistry() override
    {
        QAccessible::removeActivationObserver(this);
        if (FBus)
            QDBusConnection::disconnectFromBus(FBus->name());
    }

    bool Listening() const override { return FListeners > 0 && FBus && FBus->isConnected() && QAccessible::isActive(); }

    void Offer(const QKeyEvent& key, std::function<void(bool taken)> answer) override
    {
        QDBusMessage offer = QDBusMessage::createMethodCall(
            RegistryService, QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
            QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
        offer << QVariant::fromValue(DeviceEvent(key));
        // The holder bounds the wait itself; the bus's own limit only frees the call.
        Await(FBus->asyncCall(offer, 10000), [answer = std::move(answer)](const QDBusMessage& reply) {
            const bool taken = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                && reply.arguments().constFirst().toBool();
            if (reply.type() == QDBusMessage::ErrorMessage)
                qCDebug(KeysLog) << "no answer for a key:" << reply.errorName();
            answer(taken);
        });
    }

    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            FindBus();
    }

private slots:
    // Any registration means a listener; a withdrawal is checked against the whole list.
    void ListenerRegistered(const QString&, const QString&)
    {
        FListeners = std::max(FListeners, 1);
        CountListeners();
    }
    void ListenerDeregistered(const QString&, const QString&) { CountListeners(); }

private:
    void FindBus()
    {
        if (FSearching)
            return;
        FSearching = true;
        const QString given = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
        if (!given.isEmpty()) {
            Connect(given);
            return;
        }
        const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                                QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        Await(QDBusConnection::sessionBus().asyncCall(ask), [this](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                Connect(reply.arguments().constFirst().toString());
            else
                qCDebug(KeysLog) << "no accessibility bus:" << reply.errorName();
        });
    }

    void Connect(const QString& address)
    {
        if (address.isEmpty())
            return;
        FBus = QDBusConnection::connectToBus(address, QStringLiteral("settings-screen-reader-keys"));
        if (!FBus->isConnected()) {
            qCDebug(KeysLog) << "accessibility bus not reachable:" << FBus->lastError().message();
            return;
        }
        FBus->connect(RegistryService, RegistryPath, RegistryService, QStringLiteral("EventListenerRegistered"), this,
                      SLOT(ListenerRegistered(QString, QString)));
        FBus->connect(RegistryService, RegistryPath, RegistryService, QStringLiteral("EventListenerDeregistered"), this,
                      SLOT(ListenerDeregistered(QString, QString)));
        CountListeners();
    }

    void CountListeners()
    {
        const QDBusMessage ask =
            QDBusMessage::createMethodCall(RegistryService, RegistryPath, RegistryService, QStringLiteral("GetRegisteredEvents"));
        const unsigned query = ++FLastQuery;
        Await(FBus->asyncCall(ask), [this, query](const QDBusMessage& reply) {
            // Only the latest count stands; an earlier answer may come after it.
            if (query != FLastQuery || reply.type() != QDBusMessage::ReplyMessage || reply.signature() != "a(ss)")
                return;
            FListeners = ListCount(reply.arguments().constFirst());
            qCDebug(KeysLog) << "event listeners on the registry:" << FListeners;
        });
    }

    // The registry's list of (bus name, event) pairs.
    static int ListCount(const QVariant& list)
    {
        const QDBusArgument items = list.value<QDBusArgument>();
        int count = 0;
        items.beginArray();
        while (!items.atEnd()) {
            QString bus, event;
            items.beginStructure();
            items >> bus >> event;
            items.endStructure();
            ++count;
        }
        items.endArray();
        return count;
    }

    void Await(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> done)
    {
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            done(finished->reply());
        });
    }

    std::optional<QDBusConnection> FBus;
    bool FSearching = false;
    int FListeners = 0;
    unsigned FLastQuery = 0;
};

TScreenReaderKeys::TScreenReaderKeys(std::unique_ptr<TKeyListeners> listeners, std::chrono::milliseconds answerLimit)
    : FListeners(std::move(listeners)), FAnswerLimit(answerLimit)
{
    FDeadline.setSingleShot(true);
    connect(&FDeadline, &QTimer::timeout, this, [this] { TimeUp(); });
}

TScreenReaderKeys::~TScreenReaderKeys() = default;

bool TScreenReaderKeys::Filter(QObject* receiver, QEvent* event)
{
    // Keys from the window system reach a window first; what is handed on later is not spontaneous.
    if (!event->spontaneous() || !receiver->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Qt tries shortcuts as a key arrives, before the key is delivered. While earlier keys are
        // held, a shortcut would overtake them: the window claims the key instead, so it is held
        // like any other, and Qt tries it as a shortcut when it is handed on.
        if (FHeld.empty())
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return Hold(receiver, *static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool TScreenReaderKeys::Hold(QObject* receiver, const QKeyEvent& key)
{
    const bool listening = FListeners->Listening();
    if (!listening && FHeld.empty())
        return false;
    // While screen readers listen, no key from the window system goes on as it came: Qt's bridge
    // would take it on its own short wait.
    const unsigned serial = FNextSerial++;
    const TClock::time_point now = TClock::now();
    FHeld.push_back({serial, receiver, std::unique_ptr<QKeyEvent>(key.clone()), now, now + FAnswerLimit});
    if (listening && FListenersAnswer) {
        FListeners->Offer(key, [this, serial](bool taken) {
            FListenersAnswer = true;
            Answer(serial, taken);
        });
    } else {
        // Nobody listens any more, or the last answer did not come in time: the key waits only
        // for the keys before it; screen readers that listen still hear of it.
        if (listening)
            FListeners->Offer(key, [this](bool) { FListenersAnswer = true; });
        Answer(serial, false);
    }
    WatchFront();
    return true;
}

void TScreenReaderKeys::Answer(unsigned serial, bool taken)
{
    for (THeldKey& held : FHeld)
        if (held.Serial == serial) {
            held.Answered = true;
            held.Taken = taken;
            qCDebug(KeysLog) << "key" << serial << (taken ? "taken by a screen reader" : "handed on") << "after"
                             << std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - held.Arrival).count()
                             << "ms";
            DeliverAnswered();
            return;
        }
    // A key whose time ran out has gone to the program already.
}

void TScreenReaderKeys::TimeUp()
{
    const TClock::time_point now = TClock::now();
    for (THeldKey& held : FHeld)
        if (!held.Answered && held.Deadline <= now) {
            qCDebug(KeysLog) << "key" << held.Serial << "unanswered in time: handed on";
            held.Answered = true;
            FListenersAnswer = false;
        }
    DeliverAnswered();
}

void TScreenReaderKeys::DeliverAnswered()
{
    // A key answered early still waits for the keys pressed before it. Each key leaves the queue
    // before it is handed on: what it does may run an event loop (a dialog) that hands on later
    // keys meanwhile.
    while (!FHeld.empty() && FHeld.front().Answered) {
        THeldKey held = std::move(FHeld.front());
        FHeld.pop_front();
        // A window gone meanwhile: the key goes where the keyboard is now.
        QObject* receiver = held.Receiver ? held.Receiver.data() : QGuiApplication::focusWindow();
        if (!held.Taken && receiver)
            QCoreApplication::sendEvent(receiver, held.Key.get());
    }
    WatchFront();
}

void TScreenReaderKeys::WatchFront()
{
    // Keys are held in the order they came, so the first one's time runs out first.
    if (FHeld.empty()) {
        FDeadline.stop();
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FHeld.front().Deadline - TClock::now());
    FDeadline.start(std::max(left, std::chrono::milliseconds(0)));
}

std::unique_ptr<TKeyListeners> AccessibilityRegistry()
{
    return std::make_unique<TAccessibilityRegistry>();
}

#include "ScreenReaderKeys.moc"
