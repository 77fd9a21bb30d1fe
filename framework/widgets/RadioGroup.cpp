#include "framework/widgets/RadioGroup.h"

#include "framework/kernel/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/qt/QtGeometry.h"

#include <QColor>
#include <QFont>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

TRadioGroup::TRadioGroup(TComponent* owner) : TCustomGroupBox(owner), FGroup(new QButtonGroup(Widget()))
{
    FGroup->setExclusive(true);
    QObject::connect(FGroup, &QButtonGroup::idClicked, Widget(), [this](int index) { ButtonClicked(index); });
    FItems.OnChange = [this] { ItemsChanged(); };
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= FItems.Count())
        throw Exception("Item index " + std::to_string(index) + " is out of range: the group has "
                        + std::to_string(FItems.Count()) + " items.");
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    PushItemIndex();
    // Only a selection is a click: clearing it runs nothing.
    if (FItemIndex >= 0 && !IsLoading())
        Click();
}

void TRadioGroup::SetColumns(int columns)
{
    if (columns < 1)
        throw Exception("A radio group needs at least one column, not " + std::to_string(columns) + ".");
    if (columns == FColumns)
        return;
    FColumns = columns;
    ArrangeButtons();
}

void TRadioGroup::ButtonClicked(int index)
{
    // A click on the selected item changes nothing, and Qt keeps that button checked.
    CallGuarded(this, [this, index] { SetItemIndex(index); });
}

void TRadioGroup::ItemsChanged()
{
    const int count = FItems.Count();
    while (static_cast<int>(FButtons.size()) > count) {
        delete FButtons.back();
        FButtons.pop_back();
    }
    while (static_cast<int>(FButtons.size()) < count) {
        auto* button = new QRadioButton(GroupBox());
        FGroup->addButton(button, static_cast<int>(FButtons.size()));
        button->show();
        FButtons.push_back(button);
    }
    for (int i = 0; i < count; ++i)
        FButtons[i]->setText(QString::fromStdString(FItems[i]));
    FItemIndex = std::min(FItemIndex, count - 1);
    PushItemIndex();
    ArrangeButtons();
}

void TRadioGroup::PushItemIndex()
{
    // An exclusive group refuses to uncheck its last checked button, so it is lifted meanwhile.
    const QSignalBlocker blocker(FGroup);
    FGroup->setExclusive(false);
    for (int i = 0; i < static_cast<int>(FButtons.size()); ++i)
        FButtons[i]->setChecked(i == FItemIndex);
    FGroup->setExclusive(true);
    FollowCheckWithKeyboard();
}

void TRadioGroup::FollowCheckWithKeyboard()
{
    // As in a native radio group, Tab enters the group on its checked item (the first without
    // one), and the keyboard moves along with the check however it was changed, also in a window
    // that is not active now: there the item is what the keyboard finds on coming back.
    if (FButtons.empty())
        return;
    QRadioButton* entry = FButtons[std::max(FItemIndex, 0)];
    bool groupHadKeyboard = false;
    for (QRadioButton* button : FButtons) {
        groupHadKeyboard = groupHadKeyboard || button->window()->focusWidget() == button;
        button->setFocusPolicy(button == entry ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // Tab's reason: when an arrow key moved the check, Qt marks the focus as its own arrow
    // navigation would have; otherwise the reason changes nothing for a radio button.
    if (groupHadKeyboard && entry->window()->focusWidget() != entry)
        entry->setFocus(Qt::TabFocusReason);
}

void TRadioGroup::ArrangeButtons()
{
    // Buttons fill the group's contents area, inside the frame and below the caption, column by
    // column; the sides keep a native group box's layout margins, and so do top and bottom as far
    // as the height allows.
    const int count = static_cast<int>(FButtons.size());
    if (count == 0)
        return;
    const QRect area = ToQRect(ContentsRect());
    QStyle* style = GroupBox()->style();
    const int side = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, GroupBox());
    const int perColumn = (count + FColumns - 1) / FColumns;
    const int rowsHint = perColumn * FButtons.front()->sizeHint().height();
    const int margin = std::clamp((area.height() - rowsHint) / 2, 0,
                                  style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, GroupBox()));
    const int columnWidth = std::max(0, (area.width() - side) / FColumns);
    const int rowHeight = std::max(0, area.height() - 2 * margin) / perColumn;
    const int top = area.top() + margin + (std::max(0, area.height() - 2 * margin) % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        FButtons[i]->setGeometry(area.left() + side + i / perColumn * columnWidth, top + i % perColumn * rowHeight,
                                 std::max(0, columnWidth - (i / perColumn == FColumns - 1 ? side : 0)), rowHeight);
}

void TRadioGroup::ClientResized(int oldWidth, int oldHeight)
{
    TCustomGroupBox::ClientResized(oldWidth, oldHeight);
    ArrangeButtons();
}

void TRadioGroup::FontChanged()
{
    TCustomGroupBox::FontChanged();
    ArrangeButtons();
}

void TRadioGroup::TextChanged()
{
    TCustomGroupBox::TextChanged();
    ArrangeButtons();
}
