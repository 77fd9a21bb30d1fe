#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <optional>

class QEvent;
class QKeyEvent;

// Offers every key to the screen readers before the program gets it, as the accessibility bus
// asks of each program: a screen reader may take a key for one of its own commands. Qt's bridge
// does this too, but gives the screen reader a tenth of a second to answer and reports on standard
// error each answer that comes later; a screen reader on a busy machine often needs longer. Here
// each key waits for its answer as long as a busy screen reader needs (up to a limit), and the
// keys reach the program in the order they were pressed.
class TScreenReaderKeys : public QObject {
public:
    // Takes a key from the window system while a screen reader listens; true when it was taken
    // (it comes back later, unless the screen reader keeps it).
    bool Hold(QObject* receiver, QEvent* event);

private:
    struct THeldKey {
        unsigned Serial;
        QPointer<QObject> Receiver;
        std::unique_ptr<QKeyEvent> Key;
        bool Answered = false;
        bool Kept = false;
    };

    bool Connected();
    void Answer(unsigned serial, bool kept);
    void DeliverAnswered();

    std::optional<QDBusConnection> FBus;
    bool FBusFailed = false;
    std::deque<THeldKey> FHeld;
    unsigned FNextSerial = 0;
};
