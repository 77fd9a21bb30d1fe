/*
 * Keeps the list of child controls in step with the Qt widget tree and passes visibility,
 * enabling, font and colour on. InsertControl and RemoveControl edit the list together with what
 * depends on it: the graphic children's keyboard stops, the mouse target and the focused graphic.
 * SetParent lets the base class change the parent first, then moves the widget into the new
 * parent's client widget.
 */
#include "framework/kernel/WinControlPrivate.h"

#include "framework/kernel/QtBridge.h"

#include <QWidget>
#include <algorithm>

// A windowed control's widget, its children and the state it hands down to them.

TWinControl::TWinControl(TComponent* owner, QWidget* widget)
    : TControl(owner),
      FPrivate(std::make_unique<TPrivate>(*this, widget ? widget : new TBridge<QWidget>(this)))
{
    FPrivate->Widget->setMouseTracking(true);
    // Hidden until SetParent shows it: a visible widget without a parent would be a window of its
    // own.
    FPrivate->Widget->hide();
    if (auto* bridge = dynamic_cast<IBridge*>(FPrivate->Widget))
        bridge->Attach(this);
}

TWinControl::~TWinControl()
{
    MarkDestroying();
    DetachWidget();
    // The loop ends only because a child's destructor takes the child out of Controls. The widget
    // goes last: Qt deletes child widgets with their parent, and windowed children delete their
    // own.
    while (!FPrivate->Controls.empty())
        delete FPrivate->Controls.back();
    delete FPrivate->Widget;
}

void TWinControl::DetachWidget()
{
    if (auto* bridge = dynamic_cast<IBridge*>(FPrivate->Widget))
        bridge->Detach();
    FPrivate->Widget->blockSignals(true);
}

QWidget* TWinControl::Widget() const
{
    return FPrivate->Widget;
}

QWidget* TWinControl::ClientWidget() const
{
    return FPrivate->Widget;
}

int TWinControl::ControlCount() const
{
    return static_cast<int>(FPrivate->Controls.size());
}

TControl* TWinControl::Controls(int index) const
{
    // An index out of range throws std::out_of_range; a negative one turns into a huge unsigned
    // number and throws too.
    return FPrivate->Controls.at(index);
}

int TWinControl::IndexOfControl(const TControl* control) const
{
    const auto& controls = FPrivate->Controls;
    auto it = std::find(controls.begin(), controls.end(), control);
    return it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
}

void TWinControl::InsertControl(TControl* control)
{
    FPrivate->Controls.push_back(control);
    control->FParent = this;
    control->ApplyParentFont();
    if (control->FParentColor)
        control->SetParentColor(true);
    control->UpdateAnchorRules();
    // A graphic child has no widget to repaint, so the parent's area under it is marked instead.
    if (!control->IsWindowed())
        InvalidateRect(control->BoundsRect());
    if (!control->IsWindowed() && control->KeyboardReachable()) {
        FPrivate->TabGraphics.push_back(control);
        FPrivate->TakeKeyboardForGraphics();
    }
    if (control->FAlign != alNone)
        AlignControls();
}

void TWinControl::RemoveControl(TControl* control)
{
    auto& controls = FPrivate->Controls;
    auto it = std::find(controls.begin(), controls.end(), control);
    if (it == controls.end())
        return;
    controls.erase(it);
    control->FParent = nullptr;
    // The child may be on its way to deletion, so the other pointers to it are dropped along with
    // its place in the list.
    if (FPrivate->MouseTarget == control)
        FPrivate->MouseTarget = nullptr;
    auto& tabGraphics = FPrivate->TabGraphics;
    if (const auto at = std::find(tabGraphics.begin(), tabGraphics.end(), control); at != tabGraphics.end()) {
        tabGraphics.erase(at);
        if (!IsDestroying())
            FPrivate->TakeKeyboardForGraphics();
    }
    if (FPrivate->FocusedGraphic == control)
        FPrivate->FocusedGraphic = nullptr;
    if (!control->IsWindowed())
        InvalidateRect(control->BoundsRect());
}

void TWinControl::SetParent(TWinControl* parent)
{
    TControl::SetParent(parent);
    FPrivate->Widget->setParent(parent ? parent->ClientWidget() : nullptr);
    UpdateWidgetGeometry();
    // Qt hides a widget when its parent changes, so visibility is set again here, even if the
    // control's own flag never changed.
    FPrivate->Widget->setVisible(Visible() && parent);
    if (parent)
        parent->RestackWidgets();
    // Qt puts a widget that changes window ahead of the widgets inside it in the focus chain.
    PlaceGraphicStops(this);
}

void TWinControl::SetVisible(bool visible)
{
    if (visible == Visible())
        return;
    TControl::SetVisible(visible);
    // Without a parent only the flag is kept; SetParent applies it to the widget later.
    if (Parent())
        FPrivate->Widget->setVisible(visible);
}

void TWinControl::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
    FPrivate->Widget->setEnabled(enabled);
}

bool TWinControl::Showing() const
{
    return FPrivate->Widget->isVisible();
}

void TWinControl::SetAccessibleName(const std::string& name)
{
    FPrivate->Widget->setAccessibleName(QString::fromStdString(name));
}

void TWinControl::FontChanged()
{
    if (WidgetShowsFont())
        Widget()->setFont(Font().ToQFont());
    for (TControl* child : FPrivate->Controls)
        child->ApplyParentFont();
    TControl::FontChanged();
}

void TWinControl::ColorChanged()
{
    for (TControl* child : FPrivate->Controls)
        if (child->FParentColor)
            child->SetParentColor(true);
    TControl::ColorChanged();
}
