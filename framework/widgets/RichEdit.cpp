#include "framework/widgets/RichEdit.h"

#include "framework/kernel/QtBridge.h"
#include "framework/codecs/RtfReader.h"

#include <QByteArray>
#include <QTextDocument>
#include <QTextEdit>

TRichEdit::TRichEdit(TComponent* owner) : TCustomMemo(owner, new TBridge<QTextEdit>(this))
{
}

QTextEdit* TRichEdit::Edit() const
{
    return static_cast<QTextEdit*>(Widget());
}

QTextDocument* TRichEdit::Document() const
{
    return Edit()->document();
}

void TRichEdit::LoadRtf(const std::string& rtf)
{
    try {
        ReadRtf(QByteArray::fromStdString(rtf), *Document());
        // A new document is read from its beginning.
        auto* edit = static_cast<QTextEdit*>(Widget());
        edit->moveCursor(QTextCursor::Start);
        edit->ensureCursorVisible();
    } catch (const ERtfError&) {
        Document()->clear();
        throw;
    }
}

std::string TRichEdit::PlainText() const
{
    return Document()->toPlainText().toStdString();
}

void TRichEdit::ReadOnlyChanged()
{
    Edit()->setReadOnly(ReadOnly());
    // The keyboard can still read read-only text: the arrow keys move a cursor that screen readers follow.
    if (ReadOnly())
        Edit()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}
