/*
 * Presents menus, menu bars and their entries to screen readers as a tree: a menu or bar holds
 * entries, and an entry that opens a submenu holds that menu as its one child.
 * MenuAccessibleFactory builds the interfaces when Qt asks for them. A checkable entry also has a
 * second view with the check box role, made on demand, which ShownView gives out in place of the
 * menu item while the entry's owner is visible. Geometry, focus and state are read from the live
 * widget and action at each call, so a changed menu needs no update here.
 */
#include "framework/kernel/MenuAccessible.h"

#include "framework/core/Strings.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {

// QMenu and QMenuBar have no common base that offers these calls, so this helper and the two after
// it try each type in turn and give an empty answer for other widgets.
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
    // Separators and hidden actions count too. child() and indexOfChild() work on the same list,
    // and must go on doing so, or an index would lead to the wrong entry.
    return static_cast<int>(widget()->actions().size());
}

QAccessibleInterface* TMenuAccessible::child(int index) const
{
    const QList<QAction*> actions = widget()->actions();
    return index >= 0 && index < actions.size() ? TMenuEntryAccessible::ShownView(actions[index]) : nullptr;
}

int TMenuAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Either view of an entry has the entry's place.
    auto* entry = dynamic_cast<const TMenuEntryAccessible*>(child);
    // The cast has to come first: a check box view has no object, so it can be matched only as an
    // entry. No child, or one that stands for no action, gives -1.
    QAction* action = entry ? entry->Action() : child ? qobject_cast<QAction*>(child->object()) : nullptr;
    return action ? static_cast<int>(widget()->actions().indexOf(action)) : -1;
}

QAccessibleInterface* TMenuAccessible::childAt(int x, int y) const
{
    QAction* action = ActionAt(widget(), widget()->mapFromGlobal(QPoint(x, y)));
    // A separator under the pointer counts as nothing, although child() does return it by index.
    return action && !action->isSeparator() ? TMenuEntryAccessible::ShownView(action) : nullptr;
}

QAccessibleInterface* TMenuAccessible::parent() const
{
    // A menu hangs under the entry that opens it, in the bar or the menu that holds that entry.
    if (auto* menu = qobject_cast<QMenu*>(widget()); menu && TMenuEntryAccessible::OwnerOf(menu->menuAction()))
        return TMenuEntryAccessible::ShownView(menu->menuAction());
    // Reached by menu bars and by menus whose own action sits in no menu or bar, such as a context
    // menu.
    return QAccessibleWidget::parent();
}

QString TMenuAccessible::text(QAccessible::Text kind) const
{
    const QString own = QAccessibleWidget::text(kind);
    return own.isEmpty() && kind == QAccessible::Name ? widget()->windowTitle() : own;
}

TMenuEntryAccessible::TMenuEntryAccessible(QAction* action, TView view) : FAction(action), FView(view)
{
}

TMenuEntryAccessible::~TMenuEntryAccessible()
{
    // The menu-item view takes its check box view with it. A check box view returns itself from
    // CheckBoxView() and so never makes another.
    if (FCheckBoxView)
        QAccessible::deleteAccessibleInterface(FCheckBoxView);
}

QWidget* TMenuEntryAccessible::OwnerOf(const QAction* action)
{
    // An action may sit in several widgets, for example a toolbar as well as a menu. The first
    // menu or bar among them is the owner and the others are passed over.
    for (QObject* object : action->associatedObjects())
        if (IsMenuOrBar(object))
            return static_cast<QWidget*>(object);
    return nullptr;
}

QAccessibleInterface* TMenuEntryAccessible::ShownView(QAction* action)
{
    // Qt finds the menu-item view here, as that is the one made for the action. The check box view
    // is reached only through it.
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(action);
    auto* entry = dynamic_cast<TMenuEntryAccessible*>(own);
    return entry && entry->ShowsAsCheckBox() ? entry->CheckBoxView() : own;
}

bool TMenuEntryAccessible::ShowsAsCheckBox() const
{
    QWidget* owner = Owner();
    // The owner is tested first because FAction is then used without a check, as in state() and
    // doAction(); Owner() must therefore be null once the action is gone. Separators and entries
    // with a submenu stay menu items even when checkable.
    return owner && owner->isVisible() && FAction->isCheckable() && !FAction->isSeparator() && !FAction->menu();
}

QAccessibleInterface* TMenuEntryAccessible::CheckBoxView()
{
    if (FView == evCheckBox)
        return this;
    // Found by id, so that a view Qt has already deleted is made anew instead of being used
    // through a stale pointer.
    if (QAccessibleInterface* view = FCheckBoxView ? QAccessible::accessibleInterface(FCheckBoxView) : nullptr)
        return view;
    auto* view = new TMenuEntryAccessible(FAction, evCheckBox);
    FCheckBoxView = QAccessible::registerAccessibleInterface(view);
    return view;
}

bool TMenuEntryAccessible::isValid() const
{
    return Owner() != nullptr;
}

QObject* TMenuEntryAccessible::object() const
{
    // The action stands for its menu-item view alone: Qt finds one interface per object.
    return FView == evMenuItem ? FAction.data() : nullptr;
}

QWindow* TMenuEntryAccessible::window() const
{
    QWidget* owner = Owner();
    if (!owner)
        return nullptr;
    if (QWindow* own = owner->windowHandle())
        return own;
    // A bar inside a form usually has no native window of its own, so the nearest native parent's
    // window answers for it.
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
    return FAction && FAction->menu() ? 1 : 0;
}

QAccessibleInterface* TMenuEntryAccessible::child(int index) const
{
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(FAction->menu()) : nullptr;
}

int TMenuEntryAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && childCount() == 1 && child->object() == FAction->menu() ? 0 : -1;
}

QAccessibleInterface* TMenuEntryAccessible::childAt(int x, int y) const
{
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
}

QString TMenuEntryAccessible::text(QAccessible::Text kind) const
{
    if (!FAction)
        return {};
    switch (kind) {
    case QAccessible::Name:
        return QString::fromStdString(StripAccelChars(FAction->text().toStdString()));
    case QAccessible::Accelerator: {
        // A shortcut wins over the underlined letter: "&Open" with Ctrl+O gives Ctrl+O, and
        // without a shortcut Alt+O.
        const QKeySequence keys = FAction->shortcut().isEmpty() ? QKeySequence::mnemonic(FAction->text())
                                                                : FAction->shortcut();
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
    // Qt gives the entry's place within its owner, while accessibility works in screen
    // coordinates: an entry at (10, 0) in a bar at (100, 50) ends up at (110, 50).
    return ActionGeometryIn(owner, FAction).translated(owner->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role TMenuEntryAccessible::role() const
{
    if (FView == evCheckBox)
        return QAccessible::CheckBox;
    return FAction && FAction->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State TMenuEntryAccessible::state() const
{
    QAccessible::State state;
    QWidget* owner = Owner();
    if (!owner)
        return state;
    state.invisible = !owner->isVisible() || !FAction->isVisible();
    // Keyboard focus rests on widgets, not on actions, so the highlighted entry is the one
    // reported as focused.
    state.focused = ActiveActionOf(owner) == FAction;
    state.disabled = FAction->isSeparator() || !FAction->isEnabled();
    state.checkable = FAction->isCheckable();
    state.checked = FAction->isChecked();
    return state;
}

void* TMenuEntryAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast picks the action base before the type is lost in void*; a bare this could point at
    // another base of the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList TMenuEntryAccessible::actionNames() const
{
    if (!FAction || FAction->isSeparator())
        return {};
    return {FAction->menu() ? showMenuAction() : pressAction()};
}

void TMenuEntryAccessible::doAction(const QString& actionName)
{
    QWidget* owner = Owner();
    // Only a name offered at this moment passes. Beyond the press case below it can therefore only
    // be the show-menu action, which is offered just when the entry has a menu, so menu() isn't
    // null there.
    if (!owner || !FAction->isEnabled() || !actionNames().contains(actionName))
        return;
    if (actionName == pressAction()) {
        // Returns straight after triggering, as the handlers that run may delete the action.
        FAction->trigger();
        return;
    }
    // Showing a menu that is open closes it, as a click on its entry would.
    if (QMenu* menu = FAction->menu(); menu->isVisible())
        menu->hide();
    else if (auto* ownerMenu = qobject_cast<QMenu*>(owner))
        ownerMenu->setActiveAction(FAction);
    else if (auto* bar = qobject_cast<QMenuBar*>(owner))
        bar->setActiveAction(FAction);
}

// Qt takes ownership of the interface returned. Null means the object isn't handled here and
// leaves it to Qt's other factories.
QAccessibleInterface* MenuAccessibleFactory(const QString&, QObject* object)
{
    if (auto* menu = qobject_cast<QMenu*>(object))
        return new TMenuAccessible(menu, QAccessible::PopupMenu);
    if (auto* bar = qobject_cast<QMenuBar*>(object))
        return new TMenuAccessible(bar, QAccessible::MenuBar);
    // An action that no menu shows yet gets its interface once one does: Qt keeps no empty answer.
    if (auto* action = qobject_cast<QAction*>(object); action && TMenuEntryAccessible::OwnerOf(action))
        return new TMenuEntryAccessible(action, TMenuEntryAccessible::evMenuItem);
    return nullptr;
}
