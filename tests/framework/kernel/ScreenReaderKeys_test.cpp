/*
 * Exercises a key filter that holds window-system keys while screen readers are asked about them,
 * then hands the untaken ones to their windows in arrival order. A test sends keys in through the
 * fixture, answers them by the index of their offer, and compares what the window recorded. The
 * fake listeners belong to the filter object, so the fixture's pointer to them is good only while
 * that object lives. Where a time limit is to run out, the test must turn an event loop, or the
 * limit has no chance to act.
 */
#include "framework/kernel/ScreenReaderKeys.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Marks an event as coming from the window system, as Qt's own test library does.
class QSpontaneKeyEvent {
public:
    // QEvent opens setSpontaneous only to its friends, and Qt names a class of exactly this name
    // among them. Renaming this class or moving it into the unnamed namespace below would stop it
    // compiling.
    static void SetSpontaneous(QEvent* event) { event->setSpontaneous(); }
};

namespace {

using namespace std::chrono_literals;

// Stands in for the accessibility registry: records each offer and lets the test answer it.
class TFakeListeners : public TKeyListeners {
public:
    // Copies the type and key instead of pointing at the event, which is a local of Arrive and
    // gone by the time a test answers.
    struct TOffer {
        QEvent::Type Type;
        int Key;
        std::function<void(bool)> Answer;
    };

    // Tests switch On off in the middle of a run to play the last screen reader leaving.
    bool Listening() const override { return On; }
    void Offer(const QKeyEvent& key, std::function<void(bool taken)> answer) override
    {
        // The answer is stored and not called, so an offer stays open until the test calls it.
        // Indexes count offers, not keys: a key that arrives while On is false gets none.
        Offers.push_back({key.type(), key.key(), std::move(answer)});
    }

    bool On = true;
    std::vector<TOffer> Offers;
};

// Compares type and key code only. Modifiers, text and auto-repeat have to be checked on the
// copies in the window's Events.
struct TReceivedKey {
    QEvent::Type Type;
    int Key;
    bool operator==(const TReceivedKey& other) const { return Type == other.Type && Key == other.Key; }
};

// Lets a failed comparison print readable keys; the key itself appears as its number.
std::ostream& operator<<(std::ostream& out, const TReceivedKey& key)
{
    return out << (key.Type == QEvent::KeyPress ? "press " : "release ") << key.Key;
}

// A window that records the keys handed to it.
class TKeyWindow : public QWindow {
public:
    std::vector<TReceivedKey> Keys;
    // Owns clones, because the delivered event belongs to its sender and need not outlive the
    // call.
    std::vector<std::unique_ptr<QKeyEvent>> Events;
    std::function<void(const QKeyEvent&)> OnKey;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QWindow::event(event);
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Recorded before OnKey runs, so an event loop started inside OnKey already sees this key
        // in the list.
        Keys.push_back({key.type(), key.key()});
        Events.emplace_back(key.clone());
        EXPECT_FALSE(event->spontaneous()) << "a key handed on must not look as if it came from the window system";
        if (OnKey)
            OnKey(key);
        return true;
    }
};

struct TKeysFixture {
    // The default limit is far longer than the tests that answer by hand need, so it does not
    // release keys behind their back. Tests of the limit itself pass 50 or 150 ms.
    explicit TKeysFixture(std::chrono::milliseconds limit = 2000ms)
    {
        auto fake = std::make_unique<TFakeListeners>();
        // The plain pointer has to be taken before the move, which leaves fake empty.
        Listeners = fake.get();
        Keys = std::make_unique<TScreenReaderKeys>(std::move(fake), limit);
    }

    // A key as it comes from the window system; true when the key path took it. A key it does not
    // take goes on to the window, as Qt's delivery would.
    bool Arrive(QWindow& window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, modifiers, text, autoRepeat);
        QSpontaneKeyEvent::SetSpontaneous(&event);
        // Called directly, as Qt would call an installed event filter: true stops the delivery,
        // false lets it go on.
        if (Keys->Filter(&window, &event))
            return true;
        // The key is only noted here and not sent to the window. So window.Keys holds just what
        // the filter itself handed on, and Passed just what it let through.
        Passed.push_back({type, key});
        return false;
    }

    // An index that was never offered makes at() throw, which fails the test instead of reading
    // past the end.
    void Answer(size_t offer, bool taken) { Listeners->Offers.at(offer).Answer(taken); }

    TFakeListeners* Listeners;
    std::unique_ptr<TScreenReaderKeys> Keys;
    std::vector<TReceivedKey> Passed;
};

const TReceivedKey PressA{QEvent::KeyPress, Qt::Key_A};
const TReceivedKey ReleaseA{QEvent::KeyRelease, Qt::Key_A};
const TReceivedKey PressB{QEvent::KeyPress, Qt::Key_B};
const TReceivedKey ReleaseB{QEvent::KeyRelease, Qt::Key_B};

void RunLoopFor(std::chrono::milliseconds time)
{
    // The filter's time limit can only act while events are processed, so waiting means running a
    // loop, not sleeping.
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(ScreenReaderKeys, KeysReachTheProgramInTheOrderTheyCameWhateverTheOrderOfTheAnswers)
{
    const std::vector<std::vector<size_t>> answerOrders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
    for (const auto& order : answerOrders) {
        TKeysFixture fixture;
        TKeyWindow window;
        EXPECT_TRUE(fixture.Arrive(window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        EXPECT_TRUE(fixture.Arrive(window, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
        EXPECT_TRUE(fixture.Arrive(window, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
        EXPECT_TRUE(fixture.Arrive(window, QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b"));
        ASSERT_EQ(fixture.Listeners->Offers.size(), 4u);
        for (size_t step = 0; step < order.size(); ++step) {
            fixture.Answer(order[step], false);
            // Delivered so far: every key up to the first one still unanswered.
            size_t answeredPrefix = 0;
            // Looks for 0, 1, 2 and so on among the answers given so far and stops at the first
            // one missing. For the order 1, 3, 0, 2 the expected counts are 0, 0, 2 and 4: answers
            // 1 and 3 release nothing, answer 0 releases keys 0 and 1, and answer 2 releases the
            // rest.
            while (answeredPrefix < 4
                   && std::find(order.begin(), order.begin() + step + 1, answeredPrefix) != order.begin() + step + 1)
                ++answeredPrefix;
            EXPECT_EQ(window.Keys.size(), answeredPrefix) << "after answer " << step;
        }
        EXPECT_EQ(window.Keys, (std::vector<TReceivedKey>{PressA, ReleaseA, PressB, ReleaseB}));
        EXPECT_TRUE(fixture.Passed.empty());
        EXPECT_EQ(fixture.Keys->HeldCount(), 0);
    }
}

TEST(ScreenReaderKeys, AKeyHandedOnIsTheKeyThatCame)
{
    TKeysFixture fixture;
    TKeyWindow window;
    // Sets modifiers, text and auto-repeat together, so a key rebuilt from its code alone would
    // fail the checks below.
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "S", true);
    fixture.Answer(0, false);
    ASSERT_EQ(window.Events.size(), 1u);
    const QKeyEvent& key = *window.Events[0];
    EXPECT_EQ(key.key(), Qt::Key_S);
    EXPECT_EQ(key.modifiers(), Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(key.text(), "S");
    EXPECT_TRUE(key.isAutoRepeat());
    EXPECT_EQ(fixture.Listeners->Offers[0].Type, QEvent::KeyPress);
    EXPECT_EQ(fixture.Listeners->Offers[0].Key, Qt::Key_S);
}

TEST(ScreenReaderKeys, AKeyAScreenReaderTakesNeverReachesTheProgram)
{
    TKeysFixture fixture;
    TKeyWindow window;
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_A);
    fixture.Arrive(window, QEvent::KeyRelease, Qt::Key_A);
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_B);
    fixture.Answer(1, true);
    // The press of B is now free to go but stays behind offer 0. Once that is answered, both A
    // events are dropped and B comes out alone.
    fixture.Answer(2, false);
    EXPECT_TRUE(window.Keys.empty()) << "the first key is still unanswered";
    fixture.Answer(0, true);
    EXPECT_EQ(window.Keys, (std::vector<TReceivedKey>{PressB}));
    EXPECT_EQ(fixture.Keys->HeldCount(), 0);
}

TEST(ScreenReaderKeys, AnUnansweredKeyArrivesOnceAfterTheBound)
{
    TKeysFixture fixture(150ms);
    TKeyWindow window;
    QElapsedTimer clock;
    clock.start();
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_A);
    fixture.Arrive(window, QEvent::KeyRelease, Qt::Key_A);
    // The release is answered but queued behind the unanswered press, so the press reaching its
    // limit must let both go.
    fixture.Answer(1, false);
    // The 5000 ms bound turns a key that never comes into a failed check instead of a test that
    // hangs.
    while (window.Keys.size() < 2 && clock.elapsed() < 5000)
        RunLoopFor(10ms);
    // Leaves 10 ms below the limit of 150 for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 140) << "the key waited for its answer";
    EXPECT_LT(clock.elapsed(), 5000) << "the key reached the program after the bound";
    EXPECT_EQ(window.Keys, (std::vector<TReceivedKey>{PressA, ReleaseA}));

    // Its answer comes late and changes nothing: the key arrived once.
    fixture.Answer(0, true);
    EXPECT_EQ(window.Keys.size(), 2u);
}

TEST(ScreenReaderKeys, AfterAKeyWentUnansweredKeysGoOnAtOnceUntilAnAnswerComes)
{
    TKeysFixture fixture(50ms);
    TKeyWindow window;
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_A);
    QElapsedTimer clock;
    clock.start();
    while (window.Keys.empty() && clock.elapsed() < 5000)
        RunLoopFor(10ms);
    ASSERT_EQ(window.Keys, (std::vector<TReceivedKey>{PressA}));

    // The filter still takes the key, so Arrive returns true, but hands it on within the call. No
    // loop turns before the next check.
    EXPECT_TRUE(fixture.Arrive(window, QEvent::KeyRelease, Qt::Key_A));
    EXPECT_EQ(window.Keys, (std::vector<TReceivedKey>{PressA, ReleaseA})) << "handed on at once";
    EXPECT_EQ(fixture.Listeners->Offers.size(), 2u) << "and still offered";

    // An answer, even a late one, shows the screen readers answer again: keys wait for them.
    fixture.Answer(1, false);
    // Offer 0 was never answered, yet the answer to offer 1 is enough to make keys wait again.
    // Offer 1's key had already been delivered, so the window still holds two keys.
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_B);
    EXPECT_EQ(window.Keys.size(), 2u);
    fixture.Answer(2, false);
    EXPECT_EQ(window.Keys, (std::vector<TReceivedKey>{PressA, ReleaseA, PressB}));
}

TEST(ScreenReaderKeys, AKeyForAWindowGoneMeanwhileNeitherCrashesNorHoldsUpTheKeysAfterIt)
{
    TKeysFixture fixture;
    TKeyWindow other;
    auto gone = std::make_unique<TKeyWindow>();
    fixture.Arrive(*gone, QEvent::KeyPress, Qt::Key_Escape);
    fixture.Arrive(other, QEvent::KeyPress, Qt::Key_A);
    gone.reset();
    // The key for the living window is ready first but waits behind the one whose window is gone.
    // Answering offer 0 then has to drop that key and move on to the next.
    fixture.Answer(1, false);
    fixture.Answer(0, false);
    EXPECT_EQ(other.Keys, (std::vector<TReceivedKey>{PressA}));
    EXPECT_EQ(fixture.Keys->HeldCount(), 0);
}

TEST(ScreenReaderKeys, WithoutListenersKeysGoOnUntouched)
{
    TKeysFixture fixture;
    fixture.Listeners->On = false;
    TKeyWindow window;
    EXPECT_FALSE(fixture.Arrive(window, QEvent::KeyPress, Qt::Key_A));
    EXPECT_FALSE(fixture.Arrive(window, QEvent::KeyRelease, Qt::Key_A));
    EXPECT_TRUE(fixture.Listeners->Offers.empty());
    EXPECT_EQ(fixture.Passed, (std::vector<TReceivedKey>{PressA, ReleaseA}));
}

TEST(ScreenReaderKeys, WhenListenersLeaveAKeyStillWaitsForTheKeysBeforeIt)
{
    TKeysFixture fixture;
    TKeyWindow window;
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_A);
    fixture.Listeners->On = false;
    // Letting the release pass here would put it ahead of its own press, which is still held.
    EXPECT_TRUE(fixture.Arrive(window, QEvent::KeyRelease, Qt::Key_A));
    EXPECT_EQ(fixture.Listeners->Offers.size(), 1u) << "nobody to offer it to";
    EXPECT_TRUE(window.Keys.empty());
    // One answer releases two keys, since the second was never offered and waited only for its
    // place.
    fixture.Answer(0, false);
    EXPECT_EQ(window.Keys, (std::vector<TReceivedKey>{PressA, ReleaseA}));
    EXPECT_FALSE(fixture.Arrive(window, QEvent::KeyPress, Qt::Key_B)) << "with nothing held, keys go on as they came";
}

TEST(ScreenReaderKeys, AShortcutWaitsForTheKeysHeldBeforeIt)
{
    TKeysFixture fixture;
    TKeyWindow window;
    // Qt sends a ShortcutOverride before it looks for a matching shortcut. If it is accepted, Qt
    // skips the shortcut and delivers an ordinary key press.
    QKeyEvent alone(QEvent::ShortcutOverride, Qt::Key_S, Qt::AltModifier);
    QSpontaneKeyEvent::SetSpontaneous(&alone);
    EXPECT_FALSE(fixture.Keys->Filter(&window, &alone)) << "nothing held: Qt tries the shortcut at once";
    EXPECT_FALSE(alone.isAccepted());

    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent behind(QEvent::ShortcutOverride, Qt::Key_S, Qt::AltModifier);
    QSpontaneKeyEvent::SetSpontaneous(&behind);
    EXPECT_TRUE(fixture.Keys->Filter(&window, &behind));
    EXPECT_TRUE(behind.isAccepted()) << "claimed, so the key press comes as a key and is held";
    EXPECT_TRUE(fixture.Arrive(window, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier));
    // The claimed override made no offer of its own, so Alt is offer 0 and S is offer 1.
    fixture.Answer(1, false);
    EXPECT_TRUE(window.Keys.empty());
    fixture.Answer(0, false);
    EXPECT_EQ(window.Keys, (std::vector<TReceivedKey>{{QEvent::KeyPress, Qt::Key_Alt}, {QEvent::KeyPress, Qt::Key_S}}));
}

TEST(ScreenReaderKeys, OnlyKeysFromTheWindowSystemToAWindowAreTaken)
{
    TKeysFixture fixture;
    TKeyWindow window;
    QObject plain;
    // Left without the spontaneous mark, like the keys the filter delivers itself. Taking those
    // again would send a key round in circles.
    QKeyEvent handedOn(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(fixture.Keys->Filter(&window, &handedOn)) << "a key handed on is not taken again";
    QKeyEvent toAnObject(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QSpontaneKeyEvent::SetSpontaneous(&toAnObject);
    EXPECT_FALSE(fixture.Keys->Filter(&plain, &toAnObject)) << "the window took it before it came to a widget";
    QEvent other(QEvent::FocusIn);
    QSpontaneKeyEvent::SetSpontaneous(&other);
    EXPECT_FALSE(fixture.Keys->Filter(&window, &other));
    EXPECT_TRUE(fixture.Listeners->Offers.empty());
}

TEST(ScreenReaderKeys, KeysAnsweredWhileAKeyRunsADialogReachTheDialog)
{
    TKeysFixture fixture;
    TKeyWindow window;
    TKeyWindow dialog;
    bool dialogGotItsKey = false;
    window.OnKey = [&](const QKeyEvent& key) {
        // Keeps the handler from opening a second dialog for some other key.
        if (key.key() != Qt::Key_O)
            return;
        // The key opens a dialog with an event loop of its own; the next key is typed into it.
        fixture.Arrive(dialog, QEvent::KeyPress, Qt::Key_Escape);
        // Runs from dialogLoop while the outer Answer(0) is still on the stack. The filter must
        // therefore deliver from inside its own delivery; waiting for the outer call to return
        // would leave the dialog without its key.
        QTimer::singleShot(20ms, [&] { fixture.Answer(1, false); });
        QEventLoop dialogLoop;
        // Refers to the local dialogLoop, so the dialog must get no key after this handler
        // returns.
        dialog.OnKey = [&](const QKeyEvent&) {
            dialogGotItsKey = true;
            dialogLoop.quit();
        };
        QTimer::singleShot(3000ms, &dialogLoop, &QEventLoop::quit);
        dialogLoop.exec();
    };
    fixture.Arrive(window, QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    // Returns only after the dialog's loop has ended, so the results can be checked straight away.
    fixture.Answer(0, false);
    EXPECT_TRUE(dialogGotItsKey);
    EXPECT_EQ(fixture.Keys->HeldCount(), 0);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
