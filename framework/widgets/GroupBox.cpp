/*
 * Draws a group box's frame and caption through the Qt style onto the control's canvas. Painting
 * and ContentsRect build the same style option, so the area reported for items matches the frame
 * drawn. The caption travels through the widget: TextChanged stores it as the title, and the style
 * option reads it from there.
 */
#include "framework/widgets/GroupBox.h"

#include "framework/kernel/QtBridge.h"
#include "framework/qt/QtGeometry.h"
#include "framework/core/Strings.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionGroupBox>

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TWinControl(owner, new TBridge<QGroupBox>(this))
{
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
}

QGroupBox* TCustomGroupBox::GroupBox() const
{
    return static_cast<QGroupBox*>(Widget());
}

std::string TCustomGroupBox::AccessibleName() const
{
    return StripAccelChars(Caption());
}

namespace {

// The style's picture of the group box: frame and caption, as Qt would draw it.
QStyleOptionGroupBox StyleOption(QGroupBox* box, TColor textColor)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.textColor = ToQColor(textColor);
    option.subControls = QStyle::SC_GroupBoxFrame;
    // Without a caption the label part is left out, so the style is asked for the frame alone.
    if (!option.text.isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    return option;
}

}

TRect TCustomGroupBox::ContentsRect() const
{
    const QStyleOptionGroupBox option = StyleOption(GroupBox(), Font().Color());
    return FromQRect(
        GroupBox()->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, GroupBox()));
}

void TCustomGroupBox::PaintWindow(TCanvas& canvas)
{
    // The base paints first, so that the frame and caption land on top of what it draws.
    TWinControl::PaintWindow(canvas);
    QGroupBox* box = GroupBox();
    const QStyleOptionGroupBox option = StyleOption(box, Font().Color());
    QPainter& painter = canvas.Painter();
    // The style option takes its font metrics from the widget, so the painter needs the same font
    // for the caption to fit the space measured.
    painter.setFont(box->font());
    box->style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, box);
}

void TCustomGroupBox::TextChanged()
{
    GroupBox()->setTitle(QString::fromStdString(Caption()));
    Invalidate();
}
