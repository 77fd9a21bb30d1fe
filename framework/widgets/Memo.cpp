/*
 * Wraps a scrolling Qt text widget as a memo control and keeps its look and text in step with the
 * model. TCustomMemo handles scroll bars, colours and the read-only flag, while TMemo adds the
 * list of lines. Text flows both ways: LinesChanged writes the list to the widget,
 * WidgetTextChanged writes the user's edits to the list, and each direction is guarded so that it
 * does not set off the other.
 */
#include "framework/widgets/Memo.h"

#include "framework/kernel/QtBridge.h"
#include "framework/widgets/MemoAccessible.h"

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QTextDocument>

TCustomMemo::TCustomMemo(TComponent* owner, QAbstractScrollArea* widget) : TWinControl(owner, widget)
{
    InstallMemoAccessibility();
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    ApplyScrollBars();
}

void TCustomMemo::SetReadOnly(bool readOnly)
{
    if (readOnly == FReadOnly)
        return;
    FReadOnly = readOnly;
    ReadOnlyChanged();
}

void TCustomMemo::SetScrollBars(TScrollStyle scrollBars)
{
    if (scrollBars == FScrollBars)
        return;
    FScrollBars = scrollBars;
    ApplyScrollBars();
}

void TCustomMemo::ApplyScrollBars()
{
    auto* area = static_cast<QAbstractScrollArea*>(Widget());
    const bool horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
    area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::FontChanged()
{
    TWinControl::FontChanged();
    ApplyPalette();
}

void TCustomMemo::ColorChanged()
{
    ApplyPalette();
}

void TCustomMemo::ApplyPalette()
{
    // Starts from the widget's current palette so that the other colour roles stay as they are.
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    palette.setColor(QPalette::Text, ToQColor(Font().Color()));
    Widget()->setPalette(palette);
}

TMemo::TMemo(TComponent* owner) : TCustomMemo(owner, new TBridge<QPlainTextEdit>(this))
{
    QObject::connect(Edit(), &QPlainTextEdit::textChanged, Widget(), [this] { WidgetTextChanged(); });
    FLines.OnChange = [this] { LinesChanged(); };
}

QPlainTextEdit* TMemo::Edit() const
{
    return static_cast<QPlainTextEdit*>(Widget());
}

void TMemo::SetWordWrap(bool wordWrap)
{
    if (wordWrap == FWordWrap)
        return;
    FWordWrap = wordWrap;
    Edit()->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    // Changes a copy of the document's current option, so its other settings, such as the wrap
    // mode, are kept.
    QTextOption option = Edit()->document()->defaultTextOption();
    option.setAlignment(alignment == taRightJustify ? Qt::AlignRight : alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    Edit()->document()->setDefaultTextOption(option);
}

void TMemo::ReadOnlyChanged()
{
    // Must come before the flags below: setReadOnly sets the interaction flags itself and would
    // overwrite them. When read-only is turned off, it also brings back the editing flags.
    Edit()->setReadOnly(ReadOnly());
    // The keyboard can still read a read-only memo: its cursor moves and shows where the focus is.
    if (ReadOnly())
        Edit()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::LinesChanged()
{
    if (FTakingWidgetText)
        return;
    // Without this, setPlainText would emit textChanged, and WidgetTextChanged would write the
    // same text back into the list.
    const QSignalBlocker blocker(Edit());
    Edit()->setPlainText(QString::fromStdString(JoinLines(FLines.Lines(), "\n")));
}

void TMemo::WidgetTextChanged()
{
    // The user's edit goes into the list without being pushed back, which would move the cursor.
    FTakingWidgetText = true;
    // SetText runs OnChange, and LinesChanged returns at once because the flag is set.
    FLines.SetText(Edit()->toPlainText().toStdString());
    FTakingWidgetText = false;
}
