/*
 * Wraps a QPushButton as a windowed control. Mouse clicks arrive through Qt's clicked signal and
 * reach Click() under CallGuarded, while QtEvent catches Enter and the release of Space and runs
 * them through RunKeyboardAction.
 */
#include "framework/kernel/Button.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/QtBridge.h"

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPushButton>

TButton::TButton(TComponent* owner) : TWinControl(owner, new TBridge<QPushButton>(this))
{
    auto* button = static_cast<QPushButton*>(Widget());
    // Qt makes buttons in a QDialog auto-default, so a focused one would take over as the default
    // button; with this off, only SetDefault decides.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { CallGuarded(this, [this] { Click(); }); });
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool isDefault)
{
    FDefault = isDefault;
    static_cast<QPushButton*>(Widget())->setDefault(isDefault);
}

void TButton::TextChanged()
{
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(Caption()));
}

bool TButton::QtEvent(QWidget* source, IBridge* bridge, QEvent* event)
{
    // Enter on a focused button presses that button, as Space does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true ends the handling here, so Qt does not see the key as well.
            RunKeyboardAction([this] { Click(); });
            return true;
        }
    }
    // Qt presses a button on Space's release.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
        && !TWinControl::QtEvent(source, bridge, event)) {
        RunKeyboardAction([&] { bridge->BaseEvent(event); });
        return true;
    }
    return TWinControl::QtEvent(source, bridge, event);
}
