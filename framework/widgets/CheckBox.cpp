/*
 * A check box whose state lives in the control, with a QCheckBox showing it. A click on the widget
 * or an accessible press goes through Toggle to SetState, which stores the state, writes it to the
 * widget and only then reports the change. Setting the state already held does nothing, so no
 * click is reported for it.
 */
#include "framework/widgets/CheckBox.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/QtBridge.h"

#include <QColor>
#include <QFont>
#include <QCheckBox>

namespace {

QCheckBox* Box(QWidget* widget)
{
    return static_cast<QCheckBox*>(widget);
}

}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new TBridge<QCheckBox>(this))
{
    // Qt has already toggled its own state when `clicked` arrives; the model decides.
    QObject::connect(Box(Widget()), &QCheckBox::clicked, Widget(), [this] { CallGuarded(this, [this] { Toggle(); }); });
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetState(TCheckBoxState state)
{
    if (state == FState)
        return;
    FState = state;
    PushState();
    AccessibleChanged();
    if (!IsLoading())
        Click();
}

void TCheckBox::Toggle()
{
    SetState(FState == cbChecked ? cbUnchecked : cbChecked);
}

void TCheckBox::PushState()
{
    QCheckBox* box = Box(Widget());
    // Keeps the widget from signalling a change that the control itself has made.
    const QSignalBlocker blocker(box);
    box->setTristate(FState == cbGrayed);
    box->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

unsigned TCheckBox::AccessibleState() const
{
    return TWinControl::AccessibleState() | asCheckable | asFocusable | (Checked() ? asChecked : 0);
}

void TCheckBox::TextChanged()
{
    Box(Widget())->setText(QString::fromStdString(Caption()));
}
