/*
 * Gives screen readers the text, selection and caret of memo controls, for both QPlainTextEdit and
 * QTextEdit widgets. Qt asks MemoFactory for an interface to an object, and the factory answers
 * only for text widgets that belong to a TCustomMemo. The resulting TMemoAccessible holds no copy
 * of the text: its queries read the widget's document and cursor afresh, and offsets passed in are
 * clamped to the text. The before, at and after queries rest on TextSegmentAt, which finds the
 * segment around an offset.
 */
#include "framework/widgets/MemoAccessible.h"

#include "framework/core/LayerCast.h"
#include "framework/kernel/QtBridge.h"
#include "framework/widgets/Memo.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

// Returns a half-open range, the end being one past the last character. An offset outside the text
// is pulled to the nearest end.
std::pair<int, int> TextSegmentAt(const QString& text, int offset, QAccessible::TextBoundaryType kind)
{
    const int size = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, size);
    switch (kind) {
    case QAccessible::CharBoundary:
        return {offset, std::min(offset + 1, size)};
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        // A line feed belongs to the line it ends. With "ab", a line feed and "cd", offset 1 gives
        // {0, 3} and offset 4 gives {3, 5}. Offset 0 is handled apart because lastIndexOf takes -1
        // as the last character and would search the whole text.
        const int start = offset == 0 ? 0 : static_cast<int>(text.lastIndexOf(u'\n', offset - 1)) + 1;
        const int end = static_cast<int>(text.indexOf(u'\n', offset));
        return {start, end < 0 ? size : end + 1};
    }
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        QTextBoundaryFinder finder(kind == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                      : QTextBoundaryFinder::Sentence,
                                   text);
        finder.setPosition(offset);
        int start = offset;
        // Inside a segment, or at the very end of the text, the start moves back to the previous
        // boundary. For words in "ab cd", offset 5 gives {3, 5} and not an empty range; offset 2
        // is already a boundary and gives the space, {2, 3}.
        if (!finder.isAtBoundary() || offset == size)
            start = std::max(0, static_cast<int>(finder.toPreviousBoundary()));
        finder.setPosition(offset == size ? start : offset);
        const int end = static_cast<int>(finder.toNextBoundary());
        return {start, end < 0 ? size : end};
    }
    case QAccessible::NoBoundary:
    default:
        return {0, size};
    }
}

namespace {

// A memo's or rich-text view's text for screen readers, offsets being the document's positions.
class TMemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMemoAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The explicit cast matters: the result is a void pointer, so it must already point at the
        // text interface part of the object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        state.readOnly = ReadOnly();
        state.editable = !ReadOnly();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? PlainText() : QAccessibleWidget::text(kind);
    }

    void selection(int, int* start, int* end) const override
    {
        const QTextCursor cursor = Cursor();
        *start = cursor.selectionStart();
        *end = cursor.selectionEnd();
    }
    int selectionCount() const override { return Cursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override
    {
        QTextCursor cursor = Cursor();
        cursor.clearSelection();
        SetCursor(cursor);
    }
    void setSelection(int, int start, int end) override
    {
        QTextCursor cursor = Cursor();
        // The first position sets the anchor and the second the caret, so the caret lands on end
        // even when end lies before start.
        cursor.setPosition(Clamped(start));
        cursor.setPosition(Clamped(end), QTextCursor::KeepAnchor);
        SetCursor(cursor);
    }
    int cursorPosition() const override { return Cursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = Cursor();
        cursor.setPosition(Clamped(position));
        SetCursor(cursor);
    }
    QString text(int start, int end) const override
    {
        start = Clamped(start);
        // A negative end means up to the end of the text, and an end before start gives an empty
        // string.
        end = std::max(start, end < 0 ? characterCount() : Clamped(end));
        return PlainText().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(PlainText().size()); }
    QRect characterRect(int offset) const override
    {
        // A separate cursor on the document, so that asking for a rectangle does not move the
        // user's caret.
        QTextCursor cursor(Document());
        cursor.setPosition(Clamped(offset));
        QRect rect = CursorRect(cursor);
        const QString character = PlainText().mid(cursor.position(), 1);
        // At the end of the text there is no character to measure; the minimum of 1 keeps the
        // rectangle from being empty.
        rect.setWidth(std::max(1, QFontMetrics(widget()->font()).horizontalAdvance(character)));
        return QRect(Area()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Area()->viewport()->mapFromGlobal(point);
        // Checked first because cursorForPosition would give a nearby position even for a point
        // outside the viewport.
        if (!Area()->viewport()->rect().contains(local))
            return -1;
        return CursorAt(local).position();
    }
    void scrollToSubstring(int start, int end) override { setSelection(0, start, end); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        (void)offset;
        // No formatting is reported: the whole text counts as one run without attributes.
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override
    {
        return Piece(TextSegmentAt(PlainText(), offset, kind), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override
    {
        const auto here = TextSegmentAt(PlainText(), offset, kind);
        if (here.first == 0)
            return Piece({0, 0}, start, end);
        // The character just before this segment lies in the previous one. For words in "ab cd",
        // offset 4 is in {3, 5}, so position 2 is looked up and gives {2, 3}.
        return Piece(TextSegmentAt(PlainText(), here.first - 1, kind), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const override
    {
        const auto here = TextSegmentAt(PlainText(), offset, kind);
        if (here.second >= characterCount())
            return Piece({characterCount(), characterCount()}, start, end);
        return Piece(TextSegmentAt(PlainText(), here.second, kind), start, end);
    }

private:
    QString Piece(std::pair<int, int> segment, int* start, int* end) const
    {
        *start = segment.first;
        *end = segment.second;
        return PlainText().mid(segment.first, segment.second - segment.first);
    }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    QAbstractScrollArea* Area() const { return static_cast<QAbstractScrollArea*>(widget()); }
    QPlainTextEdit* Plain() const { return qobject_cast<QPlainTextEdit*>(widget()); }
    QTextEdit* Rich() const { return qobject_cast<QTextEdit*>(widget()); }
    // One of the two casts succeeds, as MemoFactory builds this interface only for these two
    // widget types.
    QTextDocument* Document() const { return Plain() ? Plain()->document() : Rich()->document(); }
    QString PlainText() const { return Document()->toPlainText(); }
    bool ReadOnly() const { return Plain() ? Plain()->isReadOnly() : Rich()->isReadOnly(); }
    QTextCursor Cursor() const { return Plain() ? Plain()->textCursor() : Rich()->textCursor(); }
    void SetCursor(const QTextCursor& cursor)
    {
        if (Plain())
            Plain()->setTextCursor(cursor);
        else
            Rich()->setTextCursor(cursor);
    }
    QRect CursorRect(const QTextCursor& cursor) const
    {
        return Plain() ? Plain()->cursorRect(cursor) : Rich()->cursorRect(cursor);
    }
    QTextCursor CursorAt(const QPoint& point) const
    {
        return Plain() ? Plain()->cursorForPosition(point) : Rich()->cursorForPosition(point);
    }
};

QAccessibleInterface* MemoFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!qobject_cast<QPlainTextEdit*>(object) && !qobject_cast<QTextEdit*>(object))
        return nullptr;
    // Finds the control behind the widget; a text widget without a bridge gives null here and is
    // left to Qt's own handling.
    auto* bridge = dynamic_cast<IBridge*>(widget);
    if (!bridge || !LayerCast<TCustomMemo>(bridge->Control()))
        return nullptr;
    return new TMemoAccessible(widget);
}

}

void InstallMemoAccessibility()
{
    // The static is initialised on the first call only, so later calls do not install the factory
    // again; the comma expression just supplies a value to store.
    static const bool installed = (QAccessible::installFactory(MemoFactory), true);
    (void)installed;
}
