#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;

// Where keys are offered to screen readers before the program gets them: the accessibility
// registry on its bus, or a stand-in in tests.
class TKeyListeners {
public:
    virtual ~TKeyListeners() = default;
    // Whether keys are to be offered now.
    virtual bool Listening() const = 0;
    // Offers a key; the answer (whether a screen reader took the key) comes once, later, or never.
    virtual void Offer(const QKeyEvent& key, std::function<void(bool taken)> answer) = 0;
};

// Offers every key from the window system to the screen readers before the program gets it, as
// the accessibility bus asks of each program: a screen reader may take a key for a command of its
// own. Qt's bridge does this too, but waits a tenth of a second for the answer, reports each later
// answer on standard error and then lets the key through even when the screen reader takes it; a
// screen reader on a busy machine often needs longer. Here a key waits up to a bound, keys reach
// the program in the order they were pressed, shortcuts included, and the program never waits
// longer than the bound for a key however the registry behaves.
class TScreenReaderKeys : public QObject {
public:
    static constexpr std::chrono::milliseconds DefaultAnswerLimit{1500};

    explicit TScreenReaderKeys(std::unique_ptr<TKeyListeners> listeners,
                               std::chrono::milliseconds answerLimit = DefaultAnswerLimit);
    ~TScreenReaderKeys() override;

    // Sees every event before Qt's event filters do; true when it took the event (a key comes
    // back later, unless a screen reader takes it).
    bool Filter(QObject* receiver, QEvent* event);
    // Keys taken and not yet handed on.
    int HeldCount() const { return static_cast<int>(FHeld.size()); }

private:
    using TClock = std::chrono::steady_clock;
    struct THeldKey {
        unsigned Serial;
        QPointer<QObject> Receiver;
        std::unique_ptr<QKeyEvent> Key;
        TClock::time_point Arrival;
        TClock::time_point Deadline;
        bool Answered = false;
        bool Taken = false;
    };

    bool Hold(QObject* receiver, const QKeyEvent& key);
    void Answer(unsigned serial, bool taken);
    void TimeUp();
    void DeliverAnswered();
    void WatchFront();

    std::unique_ptr<TKeyListeners> FListeners;
    std::chrono::milliseconds FAnswerLimit;
    std::deque<THeldKey> FHeld;
    unsigned FNextSerial = 0;
    // False once a key's answer did not come in time, until an answer comes again: meanwhile keys
    // are still offered but go to the program at once.
    bool FListenersAnswer = true;
    QTimer FDeadline;
};

// The accessibility registry on the accessibility bus, listening whenever Qt's bridge would offer
// keys: while accessibility is active and some assistive technology listens for events.
std::unique_ptr<TKeyListeners> AccessibilityRegistry();
