#include "framework/widgets/Memo.h"
#include "framework/kernel/TestSeam.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QAbstractTextDocumentLayout>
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

    std::unique_ptr<TMemo> Memo = std::make_unique<TMemo>(nullptr);
};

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
    Memo->Lines().SetText("one\r\ntwo");
    GetParam().Edit(Memo->Lines());
    EXPECT_EQ(Edit()->toPlainText().toStdString(), GetParam().Shown);
}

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
    Edit()->moveCursor(QTextCursor::End);
    Edit()->insertPlainText("\nsecond");
    EXPECT_EQ(Memo->Lines().Lines(), (std::vector<std::string>{"first", "second"}));
    // The text was not pushed back, which would have put the cursor at the start.
    EXPECT_EQ(Edit()->textCursor().position(), Edit()->toPlainText().size());
}

TEST_F(MemoTest, PropertiesReachTheWidget)
{
    EXPECT_TRUE(Memo->WordWrap());
    EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    Memo->SetWordWrap(false);
    EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::NoWrap);
    Memo->SetReadOnly(true);
    EXPECT_TRUE(Edit()->isReadOnly());
    Memo->SetColor(clYellow);
    Memo->Font().SetColor(clBlue);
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
    auto lineLeft = [this] {
        const QTextBlock block = Edit()->document()->firstBlock();
        return block.layout()->lineAt(0).naturalTextRect().left();
    };
    TestSeam::Widget(Memo.get())->grab();
    const qreal left = lineLeft();
    Memo->SetAlignment(taRightJustify);
    TestSeam::Widget(Memo.get())->grab();
    EXPECT_GT(lineLeft(), left + 100);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
