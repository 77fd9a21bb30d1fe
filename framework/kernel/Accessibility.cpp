#include "framework/kernel/Accessibility.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/FocusReports.h"
#include "framework/kernel/Control.h"
#include "framework/kernel/MenuAccessible.h"
#include "framework/kernel/QtBridge.h"
#include "framework/kernel/WinControl.h"
#include "framework/qt/QtGeometry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

QAccessible::Role QtRole(TAccessibleRole role)
{
    switch (role) {
    case arWindow: return QAccessible::Window;
    case arGraphic: return QAccessible::Graphic;
    case arImage: return QAccessible::Graphic;
    case arStaticText: return QAccessible::StaticText;
    case arPushButton: return QAccessible::Button;
    case arCheckBox: return QAccessible::CheckBox;
    case arRadioButton: return QAccessible::RadioButton;
    case arGrouping: return QAccessible::Grouping;
    case arText: return QAccessible::EditableText;
    case arStatusBar: return QAccessible::StatusBar;
    case arMenuBar: return QAccessible::MenuBar;
    case arClient:
    default: return QAccessible::Client;
    }
}

QAccessible::State QtState(const TControl& control)
{
    QAccessible::State state;
    const unsigned flags = control.AccessibleState();
    state.invisible = (flags & asInvisible) != 0;
    state.disabled = (flags & asDisabled) != 0;
    state.checkable = (flags & asCheckable) != 0;
    state.checked = (flags & asChecked) != 0;
    state.focusable = (flags & asFocusable) != 0;
    state.focused = (flags & asFocused) != 0;
    state.readOnly = (flags & asReadOnly) != 0;
    return state;
}

QString QtText(const TControl& control, QAccessible::Text kind)
{
    switch (kind) {
    case QAccessible::Name: return QString::fromStdString(control.AccessibleName());
    case QAccessible::Description: return QString::fromStdString(control.AccessibleDescription());
    default: return {};
    }
}

std::vector<TControl*> GraphicChildren(const TWinControl& parent)
{
    std::vector<TControl*> children;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (!parent.Controls(i)->IsWindowed())
            children.push_back(parent.Controls(i));
    return children;
}

QAccessibleInterface* InterfaceOf(const TControl* control);
bool ShowsGraphicsBeside(const TWinControl& control);

// Where a graphic control stands in the tree: under its parent, or beside an image that it is
// drawn on, under the image's parent.
const TWinControl* AccessibleParentOf(const TControl& control)
{
    const TWinControl* parent = control.Parent();
    return parent && ShowsGraphicsBeside(*parent) ? parent->Parent() : parent;
}

// A graphic control has no widget: this interface stands for it, placed by its parent.
class TGraphicAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TGraphicAccessible(TControl* control) : FControl(control) {}

    bool isValid() const override { return FControl && FControl->Parent(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return FControl->Parent() ? ClientWidgetOf(*FControl->Parent())->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return InterfaceOf(AccessibleParentOf(*FControl)); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override { return QtText(*FControl, kind); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const TPoint origin = FControl->ClientToScreen({0, 0});
        return ToQRect(Bounds(origin.X, origin.Y, FControl->Width(), FControl->Height()));
    }
    QAccessible::Role role() const override { return QtRole(FControl->AccessibleRole()); }
    QAccessible::State state() const override { return QtState(*FControl); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface && FControl->AccessibleRole() == arPushButton
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !FControl)
            return;
        CallGuarded(FControl, [this] { FControl->AccessiblePress(); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TControl* FControl;
};

// A painted windowed control: its own name and role, its child widgets, and its graphic children.
class TWinControlAccessible : public QAccessibleWidget {
public:
    TWinControlAccessible(QWidget* widget, TWinControl* control)
        : QAccessibleWidget(widget, QtRole(control->AccessibleRole())), FControl(control) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto children = Children();
        if (index < 0 || static_cast<size_t>(index) >= children.size())
            return nullptr;
        const TChild& at = children[static_cast<size_t>(index)];
        return at.Widget ? QAccessible::queryAccessibleInterface(at.Widget) : InterfaceOf(at.Graphic);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        const auto children = Children();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].Widget ? child->object() == children[i].Widget : InterfaceOf(children[i].Graphic) == child)
                return static_cast<int>(i);
        return -1;
    }
    // Child windows lie above the graphic children, and what is drawn on an image above the
    // image; of graphic children, the one painted last is on top.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto children = Children();
        const TChild* found = nullptr;
        for (const TChild& entry : children) {
            const bool below = entry.Graphic && !entry.Beside && found && (found->Widget || found->Beside);
            if (!below && Contains(entry, x, y))
                found = &entry;
        }
        if (!found)
            return nullptr;
        return found->Widget ? QAccessible::queryAccessibleInterface(found->Widget) : InterfaceOf(found->Graphic);
    }
    QString text(QAccessible::Text kind) const override
    {
        const QString own = QtText(*FControl, kind);
        return own.isEmpty() ? QAccessibleWidget::text(kind) : own;
    }
    QAccessible::Role role() const override { return QtRole(FControl->AccessibleRole()); }
    QAccessible::State state() const override
    {
        // Where a graphic control has the keyboard, it is the focused one, not this window.
        QAccessible::State state = QAccessibleWidget::state();
        if (FocusedGraphic())
            state.focused = false;
        return state;
    }
    QAccessibleInterface* focusChild() const override
    {
        QAccessibleInterface* graphic = FocusedGraphic();
        if (graphic && !ShowsGraphicsBeside(*FControl))
            return graphic;
        // The keyboard on a control drawn on an image among the children is on that control.
        QAccessibleInterface* focus = QAccessibleWidget::focusChild();
        auto* image = dynamic_cast<TWinControlAccessible*>(focus);
        if (image && image != this && ShowsGraphicsBeside(*image->FControl))
            if (QAccessibleInterface* drawn = image->FocusedGraphic())
                return drawn;
        return focus;
    }
    QAccessibleInterface* FocusedGraphic() const
    {
        for (TControl* graphic : GraphicChildren(*FControl))
            if (graphic->HasKeyboardFocus())
                return InterfaceOf(graphic);
        return nullptr;
    }

private:
    // A child in the tree: a child window, or a graphic control, of this control's own or drawn
    // on an image among its child windows (Beside).
    struct TChild {
        QWidget* Widget = nullptr;
        TControl* Graphic = nullptr;
        bool Beside = false;
    };

    // The child windows, each image followed by the graphic controls drawn on it, then the
    // graphic children, unless this control is an image that shows them beside it. Child windows
    // that are hidden on purpose (a radio panel waiting for its popup) are left out, so that a
    // screen reader never finds their controls under this window.
    std::vector<TChild> Children() const
    {
        std::vector<TChild> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow() || child->isHidden())
                continue;
            children.push_back({child, nullptr, false});
            auto* bridge = dynamic_cast<IBridge*>(child);
            if (TWinControl* control = bridge ? bridge->Control() : nullptr; control && ShowsGraphicsBeside(*control))
                for (TControl* graphic : GraphicChildren(*control))
                    children.push_back({nullptr, graphic, true});
        }
        if (!ShowsGraphicsBeside(*FControl))
            for (TControl* graphic : GraphicChildren(*FControl))
                children.push_back({nullptr, graphic, false});
        return children;
    }

    static bool Contains(const TChild& entry, int x, int y)
    {
        if (entry.Widget)
            return entry.Widget->isVisible() && QRect(entry.Widget->mapToGlobal(QPoint(0, 0)), entry.Widget->size()).contains(x, y);
        return entry.Graphic->Visible() && InterfaceOf(entry.Graphic)->rect().contains(x, y);
    }

    TWinControl* FControl;
};

// An image is a leaf for screen readers: the graphic controls drawn on it (the rings on the
// board photograph) stand beside it, under its parent, so that a screen reader does not name the
// image as the place of the one that has the keyboard. Only a parent of ours lists them there.
bool ShowsGraphicsBeside(const TWinControl& control)
{
    return control.AccessibleRole() == arImage && control.Parent()
           && dynamic_cast<TWinControlAccessible*>(InterfaceOf(control.Parent())) != nullptr;
}

// A window that opens for the user: not a menu, tooltip or other popup that comes and goes.
bool IsOpeningWindow(QAccessibleEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(event->object());
    return event->type() == QAccessible::ObjectShow && widget && widget->isWindow()
           && !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip);
}

// Qt reports the keyboard on a painted window as on the window itself; where a graphic control
// of it has the keyboard, the report names that control instead. Reports of the keyboard wait
// in the application's focus reports until the event that moved it is handled.
void ReportUpdate(QAccessibleEvent* event)
{
    // Qt calls the handler even while no screen reader listens; the interface is not asked for
    // then, as Qt itself does not ask, since a widget under construction would get a wrong one.
    if (!QAccessible::isActive())
        return;
    TFocusReports* reports = Application ? Application->FocusReports() : nullptr;
    if (reports && IsOpeningWindow(event))
        reports->WindowShown();
    if (reports && event->type() == QAccessible::StateChanged
        && static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked && event->accessibleInterface())
        reports->CheckChanged(event->accessibleInterface());
    if (event->type() != QAccessible::Focus) {
        ForwardUpdate(event);
        return;
    }
    QAccessibleInterface* face = event->accessibleInterface();
    auto* painted = dynamic_cast<TWinControlAccessible*>(face);
    QAccessibleInterface* graphic = painted ? painted->FocusedGraphic() : nullptr;
    if (reports) {
        reports->Defer(graphic ? graphic : face);
    } else if (graphic) {
        QAccessibleEvent focus(graphic, QAccessible::Focus);
        ForwardUpdate(&focus);
    } else {
        ForwardUpdate(event);
    }
}

QAccessibleInterface* InterfaceOf(const TControl* control)
{
    if (!control)
        return nullptr;
    if (control->IsWindowed())
        return QAccessible::queryAccessibleInterface(ClientWidgetOf(*static_cast<const TWinControl*>(control)));
    // Qt's registry owns the interface; the control keeps its id until it is destroyed.
    if (control->AccessibleId())
        return QAccessible::accessibleInterface(control->AccessibleId());
    auto* face = new TGraphicAccessible(const_cast<TControl*>(control));
    control->SetAccessibleId(QAccessible::registerAccessibleInterface(face));
    return face;
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* bridge = dynamic_cast<IBridge*>(widget);
    if (!bridge || !bridge->Control())
        return nullptr;
    TWinControl* control = bridge->Control();
    // Standard widgets keep Qt's own interfaces; painted ones and window clients get ours.
    if (widget != ClientWidgetOf(*control) || !control->PaintsItself())
        return nullptr;
    return new TWinControlAccessible(widget, control);
}

}

void NotifyAccessibleChange(const TControl* control)
{
    if (!QAccessible::isActive() || !control)
        return;
    QAccessibleInterface* face = InterfaceOf(control);
    if (!face)
        return;
    for (auto kind : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
        QAccessibleEvent event(face, kind);
        QAccessible::updateAccessibility(&event);
    }
    QAccessible::State changed;
    changed.checked = true;
    changed.invisible = true;
    changed.disabled = true;
    QAccessibleStateChangeEvent stateEvent(face, changed);
    QAccessible::updateAccessibility(&stateEvent);
}

void NotifyAccessibleFocus(const TControl* control)
{
    if (!QAccessible::isActive() || !control)
        return;
    if (QAccessibleInterface* face = InterfaceOf(control)) {
        QAccessibleEvent event(face, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        QAccessible::State changed;
        changed.focused = true;
        QAccessibleStateChangeEvent stateEvent(face, changed);
        QAccessible::updateAccessibility(&stateEvent);
    }
}

void AnnounceAccessible(const TControl* control, const std::string& text)
{
    if (!control)
        return;
    if (Application && Application->AnnouncementListener())
        Application->AnnouncementListener()(control, text);
    if (!QAccessible::isActive() || text.empty())
        return;
    QAccessibleInterface* origin = InterfaceOf(control);
    if (!origin)
        return;
    // Polite: the notification goes out once the event being handled is done, after what that
    // event itself tells (the option the keyboard moved to), and before any window it opens.
    const QAccessible::Id originId = QAccessible::uniqueId(origin);
    if (TFocusReports* reports = Application ? Application->FocusReports() : nullptr)
        reports->Announce(originId, QString::fromStdString(text));
    else
        QTimer::singleShot(0, qApp, [originId, text = QString::fromStdString(text)] { ShowNotification(originId, text); });
}

void ReleaseAccessible(const TControl* control)
{
    if (!control->AccessibleId())
        return;
    const QAccessible::Id id = control->AccessibleId();
    control->SetAccessibleId(0);
    QAccessible::deleteAccessibleInterface(id);
}

std::unique_ptr<TFocusReports> InstallAccessibility()
{
    QAccessible::installFactory(Factory);
    QAccessible::installFactory(MenuAccessibleFactory);
    QAccessible::installUpdateHandler(ReportUpdate);
    return std::make_unique<TFocusReports>();
}

// Hands an event on to Qt's own handling, the bridge to screen readers.
void ForwardUpdate(QAccessibleEvent* event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(ReportUpdate);
}
