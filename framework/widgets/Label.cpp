/*
 * Measures a caption with Qt's font metrics and draws it with a QPainter. Changes to text, font,
 * wrapping or accelerator display go through AdjustBounds, which refits the label when AutoSize is
 * on, and then repaint it; alignment, layout and transparency only repaint. Measuring and drawing
 * take their flags from DrawFlags, so both wrap and treat accelerator marks alike. While a form is
 * loading no fitting takes place; Loaded does it at the end.
 */
#include "framework/widgets/Label.h"

#include "framework/graphics/Canvas.h"
#include "framework/core/Strings.h"

#include <QSize>
#include <QString>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

// Wide and tall enough for any caption that is measured without wrapping.
constexpr int UnboundedExtent = 1 << 20;

// AutoSize sizes a label to its text except along the sides its alignment stretches:
// a label aligned to the top spans its parent's width and takes the text's height.
QSize KeepAlignedSides(QSize extent, TAlign align, int width, int height)
{
    // alClient meets both tests and so keeps its width and height as given.
    if (align == alTop || align == alBottom || align == alClient)
        extent.setWidth(width);
    if (align == alLeft || align == alRight || align == alClient)
        extent.setHeight(height);
    return extent;
}

}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetParentColor(true);
    // With AutoSize on, this takes the size of the empty caption.
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool autoSize)
{
    if (autoSize == FAutoSize)
        return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout)
{
    if (layout == FLayout)
        return;
    FLayout = layout;
    Invalidate();
}

void TLabel::SetWordWrap(bool wordWrap)
{
    if (wordWrap == FWordWrap)
        return;
    FWordWrap = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool show)
{
    if (show == FShowAccelChar)
        return;
    FShowAccelChar = show;
    AdjustBounds();
    Invalidate();
    AccessibleChanged();
}

void TLabel::Loaded()
{
    // The base call comes first, as AdjustBounds does nothing for as long as IsLoading() holds.
    TGraphicControl::Loaded();
    AdjustBounds();
}

std::string TLabel::AccessibleName() const
{
    const std::string text = JoinLines(SplitLines(Caption()), " ");
    return FShowAccelChar ? StripAccelChars(text) : text;
}

void TLabel::TextChanged()
{
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged()
{
    AdjustBounds();
    Invalidate();
}

QString TLabel::DrawnText() const
{
    return QString::fromStdString(JoinLines(SplitLines(Caption()), "\n"));
}

int TLabel::DrawFlags() const
{
    int flags = FAlignment == taRightJustify ? Qt::AlignRight : FAlignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= FLayout == tlBottom ? Qt::AlignBottom : FLayout == tlCenter ? Qt::AlignVCenter : Qt::AlignTop;
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

QSize TLabel::TextExtent(int width) const
{
    // An empty caption still takes the height of a line, as a single space does.
    const QString text = Caption().empty() ? QStringLiteral(" ") : DrawnText();
    // Only the width limits wrapping; the height stays unbounded so that extra lines are counted
    // in full.
    const QRect area(0, 0, FWordWrap ? width : UnboundedExtent, UnboundedExtent);
    // The alignment bits are dropped because only the size is wanted, not where the text would sit
    // in the huge area.
    return QFontMetrics(Font().ToQFont()).boundingRect(area, DrawFlags() & ~Qt::AlignVertical_Mask & ~Qt::AlignHorizontal_Mask, text).size();
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    // During loading the given size is taken as it is, so a definition's width is still there when
    // Loaded fits the text, which matters when it wraps.
    if (FAutoSize && !IsLoading()) {
        const QSize extent = KeepAlignedSides(TextExtent(width), Align(), width, height);
        width = extent.width();
        height = extent.height();
    }
    TGraphicControl::SetBounds(left, top, width, height);
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || IsLoading())
        return;
    const QSize extent = KeepAlignedSides(TextExtent(Width()), Align(), Width(), Height());
    // A right-justified label keeps its right edge where it was.
    const int left = FAlignment == taRightJustify ? Left() + Width() - extent.width() : Left();
    // Calls the base directly, because the override would measure the text again. For a
    // right-justified label at Left 100 and Width 50 whose text now needs 30, left becomes 100 +
    // 50 - 30 = 120, and the right edge stays at 150.
    TGraphicControl::SetBounds(left, Top(), extent.width(), extent.height());
}

void TLabel::Paint()
{
    TCanvas& canvas = Canvas();
    if (!FTransparent) {
        canvas.Brush.Color = Color();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(ClientRect());
    }
    canvas.Font.Assign(Font());
    QPainter& painter = canvas.Painter();
    painter.setFont(canvas.Font.ToQFont());
    painter.setPen(ToQColor(Enabled() ? canvas.Font.Color() : clGray));
    // Draws into the whole label, so alignment and layout show when AutoSize is off or an aligned
    // side is stretched.
    painter.drawText(QRect(0, 0, Width(), Height()), DrawFlags(), DrawnText());
}
