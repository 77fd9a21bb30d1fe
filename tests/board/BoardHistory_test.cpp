// The history of a user's actions on the board's own declaration, with no Qt: what a step is
// called, what taking it back and doing it again change and show, and long random runs checked
// against a timeline of states kept apart from the history.
#include "board/BoardCheck.h"
#include "board/BoardHistory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

// The initialiser runs on the first call and its result is kept until the program ends, so the
// tests share one declaration. A path that can't be opened leaves the text empty, and the loader
// is then given an empty string.
const TBoardDeclaration& Declared()
{
    static const TBoardDeclaration board = [] {
        std::ifstream file(BOARD_DECLARATION);
        std::stringstream text;
        text << file.rdbuf();
        return LoadBoardDeclaration(text.str(), "Board.rules");
    }();
    return board;
}

int Option(const std::string& name)
{
    return Declared().FindOption(name);
}

// Makes the choice inside history.Do, because calling model.Choose directly would bypass the
// history. The step's name is worked out before the model changes.
TBoardChange Choose(TBoardHistory& history, TBoardModel& model, const std::string& option, const std::string& value)
{
    const int index = Option(option);
    const int item = Declared().FindValue(index, value);
    return history.Do(TBoardHistory::ChoiceName(Declared(), index, item), [&] { return model.Choose(index, item); });
}

// What a window shows of the board, kept up to date from the steps alone, as the window does.
struct TShown {
    std::vector<int> Values;
    std::vector<std::string> Banks;
    std::vector<std::string> Sentences;

    // Values and banks are copied from the model, but the sentences start empty, so a TShown must
    // be made while the model says nothing. Otherwise ExpectShows would report a sentence that no
    // step had brought.
    explicit TShown(const TBoardModel& model) : Values(model.Values()), Sentences(model.Declaration().Banks.size())
    {
        for (std::size_t b = 0; b < model.Declaration().Banks.size(); ++b)
            Banks.push_back(model.BankValue(static_cast<int>(b)));
    }
    // Steps are applied in their order, so the last one for an index stands: a press that writes a
    // bank as 01 and then 00 leaves 00. A sentence step with empty text clears what the popup
    // said.
    void Show(const TBoardChange& change)
    {
        for (const TBoardStep& step : change.Steps) {
            switch (step.Kind) {
            case TBoardStep::bsOption: Values[step.Index] = step.Value; break;
            case TBoardStep::bsBank: Banks[step.Index] = step.Text; break;
            case TBoardStep::bsSentence: Sentences[step.Index] = step.Text; break;
            case TBoardStep::bsOpenPopup: break;
            }
        }
    }
    void ExpectShows(const TBoardModel& model, const std::string& when) const
    {
        EXPECT_EQ(Values, model.Values()) << when;
        for (std::size_t b = 0; b < Banks.size(); ++b) {
            EXPECT_EQ(Banks[b], model.BankValue(static_cast<int>(b))) << when << ", bank " << b;
            EXPECT_EQ(Sentences[b], model.Sentence(static_cast<int>(b))) << when << ", bank " << b;
        }
    }
};

TEST(BoardHistory, NamesEachStepAsTheUserMadeIt)
{
    // An option with the values on and off is named by its caption and the value alone, as in Slot
    // 3 off; the others put a colon between the two, as in Slot #1: mSATA.
    const struct {
        const char* Option;
        const char* Value;
        const char* Name;
    } cases[] = {
        {"slot1", "mSATA", "Slot #1: mSATA"},
        {"stack-type", "Type 2", "PCIe/104 Stack: Type 2"},
        {"wireless-slot3", "off", "Slot 3 off"},
        {"wireless-slot3", "on", "Slot 3 on"},
    };
    for (const auto& c : cases) {
        const int option = Option(c.Option);
        EXPECT_EQ(TBoardHistory::ChoiceName(Declared(), option, Declared().FindValue(option, c.Value)), c.Name);
    }
    EXPECT_EQ(TBoardHistory::PressName(Declared(), Declared().FindBank("USBStackTypeDips")), "Press on USB & CPU Type");
}

TEST(BoardHistory, UndoTakesBackAChoiceWithAllItsRulesChangedAndRedoDoesItAgain)
{
    TBoardModel model(Declared());
    TBoardHistory history(model);
    TShown shown(model);
    const TBoardModel::TState start = model.State();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.UndoName(), "");

    shown.Show(Choose(history, model, "slot1", "mSATA"));
    const TBoardModel::TState chosen = model.State();
    // If no rule had acted, undoing would only have to restore slot1 and the test would prove
    // little, hence ASSERT, which stops it.
    ASSERT_EQ(model.Value(Option("stack-type")), 1) << "the rule chose a Type 2 stack";
    ASSERT_FALSE(model.Sentence(Declared().FindBank("USBStackTypeDips")).empty());
    EXPECT_EQ(history.UndoName(), "Slot #1: mSATA");

    const TBoardChange undone = history.Undo();
    shown.Show(undone);
    EXPECT_TRUE(model.State() == start);
    shown.ExpectShows(model, "after undo");
    for (const TBoardStep& step : undone.Steps)
        EXPECT_NE(step.Kind, TBoardStep::bsOpenPopup) << "taking back opens no popup";
    // One Undo empties the history although two options had changed: the choice and what its rule
    // set are one step.
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoName(), "Slot #1: mSATA");

    shown.Show(history.Redo());
    EXPECT_TRUE(model.State() == chosen);
    shown.ExpectShows(model, "after redo");
    EXPECT_EQ(history.UndoName(), "Slot #1: mSATA");
    EXPECT_FALSE(history.CanRedo());
}

TEST(BoardHistory, ChoicesThatChangeNothingAreNotKeptAndANewStepEndsWhatWasUndone)
{
    TBoardModel model(Declared());
    TBoardHistory history(model);
    Choose(history, model, "usb-lane", "USB #0");
    EXPECT_FALSE(history.CanUndo()) << "USB #0 was chosen already";
    Choose(history, model, "usb-lane", "USB #1");
    Choose(history, model, "wireless-slot2", "off");
    history.Undo();
    EXPECT_EQ(history.RedoName(), "Slot 2 off");
    // The new choice replaces the undone Slot 2 off, and its rule also sets the stack type. One
    // Undo must therefore take back both before USB Lane comes up as the next name.
    Choose(history, model, "slot2", "mSATA");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoName(), "Slot #2: mSATA");
    EXPECT_FALSE(history.Undo().Steps.empty());
    EXPECT_EQ(history.UndoName(), "USB Lane: USB #1");
    EXPECT_FALSE(history.Redo().Steps.empty());
    history.Redo();
    EXPECT_EQ(history.UndoName(), "Slot #2: mSATA") << "nothing more to redo";
}

TEST(BoardHistory, AWholeFileIsOneStep)
{
    TBoardModel model(Declared());
    TBoardHistory history(model);
    const TBoardModel::TState start = model.State();
    // Three choices run in one call, and their steps are joined in the order made, so that the
    // history sees a single change under a single name.
    history.Do("Open mine.ztsettings", [&] {
        TBoardChange all;
        // Type 2 comes before mSATA, so the rule that selects Type 2 has nothing to do and no
        // sentence is left. That lets the TShown below start with empty sentences.
        for (const auto& [option, value] : {std::pair{"stack-type", "Type 2"}, {"slot2", "mSATA"}, {"usb-lane", "USB #1"}}) {
            const int index = Option(option);
            const TBoardChange change = model.Choose(index, Declared().FindValue(index, value));
            all.Steps.insert(all.Steps.end(), change.Steps.begin(), change.Steps.end());
        }
        return all;
    });
    EXPECT_EQ(history.UndoName(), "Open mine.ztsettings");
    TShown shown(model);
    shown.Show(history.Undo());
    EXPECT_TRUE(model.State() == start);
    shown.ExpectShows(model, "after undoing the file");
}

// Random choices, presses, files, undos and redos; after each, the model is where an independent
// timeline of states says it must be, and a window following the steps alone shows exactly it.
TEST(BoardHistory, LongRandomUseFollowsTheTimelineAndTheStepsShowEveryState)
{
    // A fixed seed gives the same acts each time with the same standard library, so the run and
    // act in a failure message can be found again.
    std::mt19937 random(20261218);
    const TBoardDeclaration& board = Declared();
    for (int run = 0; run < 50; ++run) {
        TBoardModel model(board);
        TBoardHistory history(model);
        TShown shown(model);
        // timeline[now] is the expected state; the entries before it can be reached by undoing and
        // those after it by redoing.
        std::vector<TBoardModel::TState> timeline{model.State()};
        std::size_t now = 0;
        for (int act = 0; act < 60; ++act) {
            // Of the ten equally likely kinds, 0 to 3 choose, 4 to 6 undo, 7 and 8 redo, and 9
            // presses a bank.
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind <= 3 || kind == 9) {
                const TBoardModel::TState before = model.State();
                TBoardChange change;
                if (kind <= 3) {
                    const int option = std::uniform_int_distribution<int>(0, static_cast<int>(board.Options.size()) - 1)(random);
                    const int value = std::uniform_int_distribution<int>(
                        0, static_cast<int>(board.Options[option].Values.size()) - 1)(random);
                    change = history.Do(TBoardHistory::ChoiceName(board, option, value),
                                        [&] { return model.Choose(option, value); });
                } else {
                    const int bank = std::uniform_int_distribution<int>(0, static_cast<int>(board.Banks.size()) - 1)(random);
                    change = history.Do(TBoardHistory::PressName(board, bank), [&] { return model.Press(bank); });
                }
                shown.Show(change);
                // A step is expected in the history only if the state changed. A new state first
                // drops what was undone: with five states and now at 2, the resize keeps three,
                // the push makes four and now becomes 3.
                if (!(model.State() == before)) {
                    timeline.resize(now + 1);
                    timeline.push_back(model.State());
                    ++now;
                }
            } else if (kind <= 6) {
                shown.Show(history.Undo());
                // Undo at the start must change nothing, so now stays at 0; the redo below
                // likewise stops at the last state.
                now -= now > 0 ? 1 : 0;
            } else {
                shown.Show(history.Redo());
                now += now + 1 < timeline.size() ? 1 : 0;
            }
            ASSERT_TRUE(model.State() == timeline[now]) << "run " << run << ", act " << act;
            shown.ExpectShows(model, "run " + std::to_string(run) + ", act " + std::to_string(act));
            ASSERT_EQ(history.CanUndo(), now > 0);
            ASSERT_EQ(history.CanRedo(), now + 1 < timeline.size());
        }
        // A run can hold up to 60 steps, so reaching the start needs a history that keeps that
        // many.
        while (history.CanUndo())
            shown.Show(history.Undo());
        EXPECT_TRUE(model.State() == timeline.front()) << "undoing all returns to the start";
        while (history.CanRedo())
            shown.Show(history.Redo());
        // The acts may end with steps still undone, so the redos go on past where the acts
        // stopped, up to the timeline's last state.
        EXPECT_TRUE(model.State() == timeline.back()) << "redoing all replays every step";
        shown.ExpectShows(model, "after redoing all");
    }
}

}
