#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>

class QAction;
class QString;
class QWidget;

// A menu or a menu bar as screen readers see it: its entries, in the order shown, are its children,
// whatever their role. A menu's parent is the entry that opens it.
class TMenuAccessible : public QAccessibleWidget {
public:
    TMenuAccessible(QWidget* menu, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text kind) const override;
};

// One entry of a menu or a menu bar. An entry that can carry a check mark is a check box, so that
// screen readers say "checked" or "not checked" of it, as the accessibility bus knows no checkable
// menu entry; other entries are menu items and separators.
class TMenuEntryAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TMenuEntryAccessible(QAction* action);
    // The menu or menu bar the action was added to; null while none shows it.
    static QWidget* OwnerOf(const QAction* action);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAction* Action() const { return FAction; }
    QWidget* Owner() const { return FAction ? OwnerOf(FAction) : nullptr; }

    QPointer<QAction> FAction;
};

// Qt's accessibility factory for menus, menu bars and their entries; other objects get null.
QAccessibleInterface* MenuAccessibleFactory(const QString& className, QObject* object);
