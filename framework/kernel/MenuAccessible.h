#pragma once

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

// One entry of a menu or a menu bar. Qt's bridge to screen readers knows no entry that can carry a
// check mark, so while its menu is open such an entry is shown as a check box, a second view of it:
// screen readers then say "checked" or "not checked". They keep the role of an object once they
// have read it, so each view keeps its own role: the entries of a closed menu stay menu items.
class TMenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    enum TView { evMenuItem, evCheckBox };
    TMenuEntryAccessible(QAction* action, TView view);
    ~TMenuEntryAccessible() override;
    TMenuEntryAccessible(const TMenuEntryAccessible&) = delete;
    TMenuEntryAccessible& operator=(const TMenuEntryAccessible&) = delete;

    // The menu or menu bar the action was added to; null while none shows it.
    static QWidget* OwnerOf(const QAction* action);
    // The view of the action that its menu holds now; null for an action no menu shows.
    static QAccessibleInterface* ShownView(QAction* action);
    QAction* Action() const { return FAction; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QWidget* Owner() const { return FAction ? OwnerOf(FAction) : nullptr; }
    bool ShowsAsCheckBox() const;
    QAccessibleInterface* CheckBoxView();

    QPointer<QAction> FAction;
    TView FView;
    // The check-box view of the same action, made when first shown; it goes with this one.
    QAccessible::Id FCheckBoxView = 0;
};

// Qt's accessibility factory for menus, menu bars and their entries; other objects get null.
QAccessibleInterface* MenuAccessibleFactory(const QString& className, QObject* object);
