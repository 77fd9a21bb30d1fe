/*
 * Checks TMemo, whose Lines and Qt text edit must hold the same text whichever side changes. Edits
 * to Lines have to appear in the widget joined by newlines, and typed text has to reach Lines
 * without being written back. Further tests cover properties, scroll bars and alignment. The last
 * ones check how text is cut into pieces for screen readers, first by calling TextSegmentAt
 * directly and then through the widget's accessible interface.
 */
#include "framework/widgets/Memo.h"
#include "framework/widgets/MemoAccessible.h"
#include "support/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class MemoTest : public ::testing::Test {
protected:
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(TestSeam::Widget(Memo.get())); }

    // Created with a null owner and never given a parent, so these tests need no form.
    std::unique_ptr<TMemo> Memo = std::make_unique<TMemo>(nullptr);
};

// Edit is applied to the memo's own Lines, and Shown is the widget's whole text afterwards.
struct MirrorCase {
    const char* Name;
    std::function<void(TStrings&)> Edit;
    const char* Shown;
};

void PrintTo(const MirrorCase& c, std::ostream* out)
{
    *out << c.Name;
}

class MemoMirror : public MemoTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MemoMirror, WidgetShowsTheLinesJoinedByNewlines)
{
    // The CR LF here must not survive into the widget, which shows a bare newline between the two
    // lines.
    Memo->Lines().SetText("one\r\ntwo");
    GetParam().Edit(Memo->Lines());
    EXPECT_EQ(Edit()->toPlainText().toStdString(), GetParam().Shown);
}

// Unchanged pins down the starting text that the other rows build on. Insert shows that an empty
// line is kept, as two newlines in a row.
INSTANTIATE_TEST_SUITE_P(Edits, MemoMirror, ::testing::Values(
    MirrorCase{"Unchanged", [](TStrings&) {}, "one\ntwo"},
    MirrorCase{"Add", [](TStrings& s) { s.Add("three"); }, "one\ntwo\nthree"},
    MirrorCase{"Put", [](TStrings& s) { s.Put(0, "ONE"); }, "ONE\ntwo"},
    MirrorCase{"Insert", [](TStrings& s) { s.Insert(1, ""); }, "one\n\ntwo"},
    MirrorCase{"Delete", [](TStrings& s) { s.Delete(0); }, "two"},
    MirrorCase{"Clear", [](TStrings& s) { s.Clear(); }, ""},
    MirrorCase{"Assign", [](TStrings& s) { s.Assign(std::vector<std::string>{"x", "y", "z"}); }, "x\ny\nz"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MemoTest, TypedTextGoesIntoTheLines)
{
    Memo->Lines().Add("first");
    // insertPlainText works at the cursor, so the cursor must be at the end for the new line to
    // follow "first".
    Edit()->moveCursor(QTextCursor::End);
    Edit()->insertPlainText("\nsecond");
    EXPECT_EQ(Memo->Lines().Lines(), (std::vector<std::string>{"first", "second"}));
    // The text was not pushed back, which would have put the cursor at the start.
    EXPECT_EQ(Edit()->textCursor().position(), Edit()->toPlainText().size());
}

TEST_F(MemoTest, PropertiesReachTheWidget)
{
    // Word wrap is on without being set, so this line checks the default.
    EXPECT_TRUE(Memo->WordWrap());
    EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    Memo->SetWordWrap(false);
    EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::NoWrap);
    Memo->SetReadOnly(true);
    EXPECT_TRUE(Edit()->isReadOnly());
    Memo->SetColor(clYellow);
    Memo->Font().SetColor(clBlue);
    // Base is the palette entry for a text edit's background, so the memo's colour must land there
    // and not in the Window entry.
    EXPECT_EQ(Edit()->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(Edit()->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(Memo->AccessibleRole(), arText);
}

struct ScrollCase {
    TScrollStyle Style;
    Qt::ScrollBarPolicy Horizontal;
    Qt::ScrollBarPolicy Vertical;
};

void PrintTo(const ScrollCase& c, std::ostream* out)
{
    *out << "style " << c.Style;
}

class MemoScrollBars : public MemoTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(MemoScrollBars, ShowExactlyTheChosenBars)
{
    // Starting with both bars on means that ssNone and the single-bar styles have to switch
    // something off, not just leave it off.
    Memo->SetScrollBars(ssBoth);
    Memo->SetScrollBars(GetParam().Style);
    EXPECT_EQ(Edit()->horizontalScrollBarPolicy(), GetParam().Horizontal);
    EXPECT_EQ(Edit()->verticalScrollBarPolicy(), GetParam().Vertical);
}

INSTANTIATE_TEST_SUITE_P(Styles, MemoScrollBars, ::testing::Values(
    ScrollCase{ssNone, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
    ScrollCase{ssHorizontal, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff},
    ScrollCase{ssVertical, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn},
    ScrollCase{ssBoth, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn}));

TEST_F(MemoTest, RightAlignmentMovesTheTextToTheRightEdge)
{
    Memo->SetBounds(0, 0, 300, 100);
    Memo->Lines().Add("short");
    // Reads the left end of the first line from the text layout, so no pixels need to be compared.
    auto lineLeft = [this] {
        const QTextBlock block = Edit()->document()->firstBlock();
        return block.layout()->lineAt(0).naturalTextRect().left();
    };
    // Grabbing paints the widget, so the text is laid out before its position is read. The same is
    // needed again after the alignment changes.
    TestSeam::Widget(Memo.get())->grab();
    const qreal left = lineLeft();
    Memo->SetAlignment(taRightJustify);
    TestSeam::Widget(Memo.get())->grab();
    // The word takes up a small part of the 300 pixels, so moving it to the right edge shifts it
    // by well over 100.
    EXPECT_GT(lineLeft(), left + 100);
}

struct SegmentCase {
    int Offset;
    QAccessible::TextBoundaryType Kind;
    const char* Piece;
};

TEST(MemoText, APieceOfTextIsAParagraphSentenceWordOrCharacterAndNeverStraysOutside)
{
    // The text has 74 characters: the first paragraph with its newline takes 0 to 61 and the
    // second 62 to 73. Offset 62 therefore already belongs to the second, and 74 is the end and
    // gives an empty piece. The second sentence starts at 31, so offset 40 falls inside it. A
    // negative offset counts as the start, and one far past the end gives an empty piece.
    const QString text = "The USB switch selects a lane. It is used by PCIe/104 stacks.\nSecond line\n";
    const std::vector<SegmentCase> cases{
        {5, QAccessible::LineBoundary, "The USB switch selects a lane. It is used by PCIe/104 stacks.\n"},
        {50, QAccessible::ParagraphBoundary, "The USB switch selects a lane. It is used by PCIe/104 stacks.\n"},
        {62, QAccessible::LineBoundary, "Second line\n"},
        {74, QAccessible::LineBoundary, ""},
        {1196, QAccessible::LineBoundary, ""},
        {-5, QAccessible::LineBoundary, "The USB switch selects a lane. It is used by PCIe/104 stacks.\n"},
        {40, QAccessible::SentenceBoundary, "It is used by PCIe/104 stacks.\n"},
        {5, QAccessible::WordBoundary, "USB"},
        {4, QAccessible::CharBoundary, "U"},
        {1196, QAccessible::CharBoundary, ""},
        {3, QAccessible::NoBoundary, "The USB switch selects a lane. It is used by PCIe/104 stacks.\nSecond line\n"},
    };
    for (const SegmentCase& c : cases) {
        const auto [start, end] = TextSegmentAt(text, c.Offset, c.Kind);
        // The range is checked before it is used, because mid() quietly clips a range that goes
        // outside the text and would hide the error.
        ASSERT_LE(0, start);
        ASSERT_LE(start, end);
        ASSERT_LE(end, text.size());
        EXPECT_EQ(text.mid(start, end - start).toStdString(), c.Piece) << "offset " << c.Offset << ", kind " << c.Kind;
    }
}

TEST_F(MemoTest, ItsTextInterfaceReadsWholeParagraphsOfANarrowMemoAndTakesAnyOffset)
{
    Memo->SetReadOnly(true);
    // At 60 pixels the first paragraph wraps into several rows on screen, which must not affect
    // the pieces returned below.
    Memo->SetBounds(0, 0, 60, 200);
    Memo->Lines().SetText("These DIP switches convert slots 1 and/or 2 for use by mSATA devices.\nSecond");
    Memo->SetAccessibleName("Description");
    // Qt keeps the interface for the widget, so the test does not delete it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Edit());
    ASSERT_NE(face, nullptr);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Description");
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_TRUE(face->state().multiLine);
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(30, QAccessible::LineBoundary, &start, &end).toStdString(),
              "These DIP switches convert slots 1 and/or 2 for use by mSATA devices.\n")
        << "a wrapped paragraph is one line for a screen reader";
    // Before and after are counted from the paragraph that holds the offset. Offset 3 is in the
    // first one, so "Second" follows and nothing precedes it.
    EXPECT_EQ(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end).toStdString(), "Second");
    EXPECT_EQ(text->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end).toStdString(), "");
    // The first paragraph has 69 characters, the newline makes 70 and "Second" adds 6. "Second"
    // therefore starts at 70, the offset used in the last check.
    EXPECT_EQ(text->characterCount(), 76);
    text->setCursorPosition(1196);
    EXPECT_EQ(text->cursorPosition(), 76) << "an offset past the text goes to its end, with no warning";
    EXPECT_EQ(text->text(70, 1196).toStdString(), "Second");
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
