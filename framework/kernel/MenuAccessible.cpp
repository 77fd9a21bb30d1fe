#include "framework/kernel/MenuAccessible.h"

#include "framework/core/Strings.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {

QAction* ActiveActionOf(const QWidget* owner)
{
    if (auto* menu = qobject_cast<const QMenu*>(owner))
        return menu->activeAction();
    if (auto* bar = qobject_cast<const QMenuBar*>(owner))
        return bar->activeAction();
    return nullptr;
}

QRect ActionGeometryIn(const QWidget* owner, QAction* action)
{
    if (auto* menu = qobject_cast<const QMenu*>(owner))
        return menu->actionGeometry(action);
    if (auto* bar = qobject_cast<const QMenuBar*>(owner))
        return bar->actionGeometry(action);
    return {};
}

QAction* ActionAt(const QWidget* owner, QPoint at)
{
    if (auto* menu = qobject_cast<const QMenu*>(owner))
        return menu->actionAt(at);
    if (auto* bar = qobject_cast<const QMenuBar*>(owner))
        return bar->actionAt(at);
    return nullptr;
}

bool IsMenuOrBar(const QObject* object)
{
    return qobject_cast<const QMenu*>(object) || qobject_cast<const QMenuBar*>(object);
}

}

TMenuAccessible::TMenuAccessible(QWidget* menu, QAccessible::Role role) : QAccessibleWidget(menu, role)
{
}

int TMenuAccessible::childCount() const
{
    return static_cast<int>(widget()->actions().size());
}

QAccessibleInterface* TMenuAccessible::child(int index) const
{
    const QList<QAction*> actions = widget()->actions();
    return index >= 0 && index < actions.size() ? QAccessible::queryAccessibleInterface(actions[index]) : nullptr;
}

int TMenuAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    auto* action = child ? qobject_cast<QAction*>(child->object()) : nullptr;
    return action ? static_cast<int>(widget()->actions().indexOf(action)) : -1;
}

QAccessibleInterface* TMenuAccessible::childAt(int x, int y) const
{
    QAction* action = ActionAt(widget(), widget()->mapFromGlobal(QPoint(x, y)));
    return action && !action->isSeparator() ? QAccessible::queryAccessibleInterface(action) : nullptr;
}

QAccessibleInterface* TMenuAccessible::parent() const
{
    // A menu hangs under the entry that opens it, in the bar or the menu that holds that entry.
    if (auto* menu = qobject_cast<QMenu*>(widget()); menu && TMenuEntryAccessible::OwnerOf(menu->menuAction()))
        return QAccessible::queryAccessibleInterface(menu->menuAction());
    return QAccessibleWidget::parent();
}

QString TMenuAccessible::text(QAccessible::Text kind) const
{
    const QString own = QAccessibleWidget::text(kind);
    return own.isEmpty() && kind == QAccessible::Name ? widget()->windowTitle() : own;
}

TMenuEntryAccessible::TMenuEntryAccessible(QAction* action) : QAccessibleObject(action), FAction(action)
{
}

QWidget* TMenuEntryAccessible::OwnerOf(const QAction* action)
{
    for (QObject* object : action->associatedObjects())
        if (IsMenuOrBar(object))
            return static_cast<QWidget*>(object);
    return nullptr;
}

bool TMenuEntryAccessible::isValid() const
{
    return Owner() != nullptr;
}

QWindow* TMenuEntryAccessible::window() const
{
    QWidget* owner = Owner();
    if (!owner)
        return nullptr;
    if (QWindow* own = owner->windowHandle())
        return own;
    QWidget* native = owner->nativeParentWidget();
    return native ? native->windowHandle() : nullptr;
}

QAccessibleInterface* TMenuEntryAccessible::parent() const
{
    QWidget* owner = Owner();
    return owner ? QAccessible::queryAccessibleInterface(owner) : nullptr;
}

int TMenuEntryAccessible::childCount() const
{
    return Action() && Action()->menu() ? 1 : 0;
}

QAccessibleInterface* TMenuEntryAccessible::child(int index) const
{
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(Action()->menu()) : nullptr;
}

int TMenuEntryAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && childCount() == 1 && child->object() == Action()->menu() ? 0 : -1;
}

QString TMenuEntryAccessible::text(QAccessible::Text kind) const
{
    if (!Action())
        return {};
    switch (kind) {
    case QAccessible::Name:
        return QString::fromStdString(StripAccelChars(Action()->text().toStdString()));
    case QAccessible::Accelerator: {
        const QKeySequence keys = Action()->shortcut().isEmpty() ? QKeySequence::mnemonic(Action()->text())
                                                                 : Action()->shortcut();
        return keys.toString(QKeySequence::NativeText);
    }
    default:
        return {};
    }
}

QRect TMenuEntryAccessible::rect() const
{
    QWidget* owner = Owner();
    if (!owner)
        return {};
    return ActionGeometryIn(owner, Action()).translated(owner->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role TMenuEntryAccessible::role() const
{
    if (!Action())
        return QAccessible::MenuItem;
    if (Action()->isSeparator())
        return QAccessible::Separator;
    return Action()->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State TMenuEntryAccessible::state() const
{
    QAccessible::State state;
    QWidget* owner = Owner();
    QAction* action = Action();
    if (!owner || !action)
        return state;
    state.invisible = !owner->isVisible() || !action->isVisible();
    state.focused = ActiveActionOf(owner) == action;
    state.disabled = action->isSeparator() || !action->isEnabled();
    state.checkable = action->isCheckable();
    state.checked = action->isChecked();
    return state;
}

void* TMenuEntryAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList TMenuEntryAccessible::actionNames() const
{
    if (!Action() || Action()->isSeparator())
        return {};
    return {Action()->menu() ? showMenuAction() : pressAction()};
}

void TMenuEntryAccessible::doAction(const QString& actionName)
{
    QAction* action = Action();
    QWidget* owner = Owner();
    if (!action || !owner || !action->isEnabled() || !actionNames().contains(actionName))
        return;
    if (actionName == pressAction()) {
        action->trigger();
        return;
    }
    // Showing a menu that is open closes it, as a click on its entry would.
    if (QMenu* menu = action->menu(); menu->isVisible())
        menu->hide();
    else if (auto* ownerMenu = qobject_cast<QMenu*>(owner))
        ownerMenu->setActiveAction(action);
    else if (auto* bar = qobject_cast<QMenuBar*>(owner))
        bar->setActiveAction(action);
}

QAccessibleInterface* MenuAccessibleFactory(const QString&, QObject* object)
{
    if (auto* menu = qobject_cast<QMenu*>(object))
        return new TMenuAccessible(menu, QAccessible::PopupMenu);
    if (auto* bar = qobject_cast<QMenuBar*>(object))
        return new TMenuAccessible(bar, QAccessible::MenuBar);
    // An action that no menu shows yet gets its interface once one does: Qt keeps no empty answer.
    if (auto* action = qobject_cast<QAction*>(object); action && TMenuEntryAccessible::OwnerOf(action))
        return new TMenuEntryAccessible(action);
    return nullptr;
}
