#include "framework/kernel/WinControlPrivate.h"

#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <algorithm>

// Focus and keys: tab order, where the keyboard goes, and the graphic children it can reach.

// The widget or, for a container, the last of its own widgets that follow it in the focus chain.
static QWidget* LastInFocusChain(QWidget* widget)
{
    QWidget* last = widget;
    for (QWidget* next = widget->nextInFocusChain(); next != widget && widget->isAncestorOf(next);
         next = next->nextInFocusChain())
        last = next;
    return last;
}

int TWinControl::TabOrder() const
{
    return FPrivate->TabOrder;
}

bool TWinControl::TabStop() const
{
    return FPrivate->TabStop;
}

void TWinControl::SetTabStop(bool stop)
{
    FPrivate->TabStop = stop;
}

void TWinControl::SetTabOrder(int order)
{
    FPrivate->TabOrder = order;
    if (!Parent())
        return;
    std::vector<TWinControl*> siblings;
    for (TControl* control : Parent()->FPrivate->Controls)
        if (control->IsWindowed())
            siblings.push_back(static_cast<TWinControl*>(control));
    std::stable_sort(siblings.begin(), siblings.end(), [](TWinControl* a, TWinControl* b) {
        return static_cast<unsigned>(a->FPrivate->TabOrder) < static_cast<unsigned>(b->FPrivate->TabOrder);
    });
    // A container's widgets follow it in the chain: the next control goes after the last of them.
    for (size_t i = 1; i < siblings.size(); ++i)
        QWidget::setTabOrder(LastInFocusChain(siblings[i - 1]->FPrivate->Widget), siblings[i]->FPrivate->Widget);
    for (TWinControl* sibling : siblings)
        sibling->FPrivate->PlaceGraphicStop();
    PlaceGraphicStops(Parent());
}

void TWinControl::PlaceGraphicStops(TWinControl* control)
{
    for (; control; control = control->Parent())
        control->FPrivate->PlaceGraphicStop();
}

void TWinControl::TPrivate::TakeKeyboardForGraphics()
{
    const bool byClick = std::any_of(TabGraphics.begin(), TabGraphics.end(),
                                     [](const TControl* control) { return control->ClickTakesKeyboard(); });
    Owner.ClientWidget()->setFocusPolicy(TabGraphics.empty() ? Qt::NoFocus : byClick ? Qt::StrongFocus : Qt::TabFocus);
    PlaceGraphicStop();
}

void TWinControl::TPrivate::PlaceGraphicStop()
{
    // The widget that takes the keyboard for the graphic children comes after the widgets inside
    // it, so that Tab reaches the child windows first (the options before the bank that shows them).
    if (TabGraphics.empty())
        return;
    QWidget* holder = Owner.ClientWidget();
    // The chain is a ring that the window begins: the last of the widgets inside, counted from
    // there, whichever side of the holder they lie on now.
    QWidget* window = holder->window();
    QWidget* last = nullptr;
    QWidget* next = window;
    do {
        if (next != holder && holder->isAncestorOf(next) && next->focusPolicy() != Qt::NoFocus)
            last = next;
        next = next->nextInFocusChain();
    } while (next && next != window);
    if (last)
        QWidget::setTabOrder(last, holder);
}

void TWinControl::SetFocus()
{
    FPrivate->Widget->window()->activateWindow();
    PrepareFocus();
}

void TWinControl::PrepareFocus()
{
    QWidget* target = FPrivate->FocusTarget();
    // Someone working with the keyboard sees where it went, also in the window that opens now,
    // and so does someone whose key press (Enter, Esc, Space) leads here.
    const QWidget* before = QApplication::focusWidget();
    if ((before && before->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        || (Application && Application->KeyboardActionRunning()))
        target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    target->setFocus(Qt::OtherFocusReason);
}

QWidget* TWinControl::TPrivate::FocusTarget() const
{
    // A control that takes the keyboard only for its graphic children gives it to its first
    // child window, where it has one.
    if (Widget->focusPolicy() != Qt::NoFocus && TabGraphics.empty())
        return Widget;
    // The first widget inside that Tab would reach; of an exclusive button group, the checked one.
    for (QWidget* next = Widget->nextInFocusChain(); next && next != Widget; next = next->nextInFocusChain()) {
        if (!Widget->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()
            || !next->isVisibleTo(Widget))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(next); button && button->group()
            && button->group()->exclusive() && button->group()->checkedButton())
            return button->group()->checkedButton();
        return next;
    }
    return Widget;
}

bool TWinControl::Focused() const
{
    const QWidget* target = FPrivate->FocusTarget();
    return target->hasFocus()
        || (target != FPrivate->Widget && FPrivate->Widget->isAncestorOf(QApplication::focusWidget()));
}

TControl* TWinControl::FocusedGraphic() const
{
    return FPrivate->FocusedGraphic;
}

TControl* TWinControl::TPrivate::ReachableGraphic(int from, int step) const
{
    for (int i = from; i >= 0 && i < static_cast<int>(TabGraphics.size()); i += step)
        if (TabGraphics[i]->Visible() && TabGraphics[i]->Enabled())
            return TabGraphics[i];
    return nullptr;
}

void TWinControl::TPrivate::SetFocusedGraphic(TControl* control)
{
    if (control == FocusedGraphic)
        return;
    if (FocusedGraphic)
        Owner.InvalidateRect(FocusedGraphic->BoundsRect());
    FocusedGraphic = control;
    if (control) {
        Owner.InvalidateRect(control->BoundsRect());
        NotifyAccessibleFocus(control);
    }
}

bool TWinControl::TPrivate::GraphicFocusEvent(QEvent* event)
{
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::FocusIn && reason == Qt::TabFocusReason)
        SetFocusedGraphic(ReachableGraphic(0, 1));
    else if (event->type() == QEvent::FocusIn && reason == Qt::BacktabFocusReason)
        SetFocusedGraphic(ReachableGraphic(static_cast<int>(TabGraphics.size()) - 1, -1));
    else if (FocusedGraphic) {
        // Coming back to the window keeps the control the keyboard was on; only the mark changes.
        Owner.InvalidateRect(FocusedGraphic->BoundsRect());
        if (event->type() == QEvent::FocusIn)
            NotifyAccessibleFocus(FocusedGraphic);
    }
    return false;
}

bool TWinControl::TPrivate::GraphicKeyEvent(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const auto at = std::find(TabGraphics.begin(), TabGraphics.end(), FocusedGraphic);
    const int index = at == TabGraphics.end() ? -1 : static_cast<int>(at - TabGraphics.begin());
    const int last = static_cast<int>(TabGraphics.size()) - 1;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        const int from = index < 0 ? (back ? last : 0) : index + (back ? -1 : 1);
        TControl* next = ReachableGraphic(from, back ? -1 : 1);
        // A window whose only Tab stop is this control goes round its controls, never resting
        // on the control itself with none of them marked.
        if (!next && OnlyTabStopOfWindow())
            next = ReachableGraphic(back ? last : 0, back ? -1 : 1);
        Owner.ClientWidget()->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        SetFocusedGraphic(next);
        // Past the last one, Tab goes on to the next widget of the window.
        return next != nullptr;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FocusedGraphic)
            return false;
        // Space and Enter do what the control's default action does, as a click would.
        FocusedGraphic->AccessiblePress();
        return true;
    default:
        return false;
    }
}

bool TWinControl::TPrivate::OnlyTabStopOfWindow() const
{
    QWidget* own = Owner.ClientWidget();
    for (QWidget* other = own->nextInFocusChain(); other && other != own; other = other->nextInFocusChain())
        if (other->window() == own->window() && other->isVisible() && other->isEnabled()
            && (other->focusPolicy() & Qt::TabFocus))
            return false;
    return true;
}
