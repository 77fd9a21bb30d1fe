// Private to the layer: the kernel's bridge between Qt widgets and its windowed controls, which
// the widgets room builds on too. Nothing outside framework/ includes it.
#pragma once

#include <QEvent>
#include <QWidget>

class TWinControl;

// What the layer needs of every widget that stands for one of its windowed controls.
class IBridge {
public:
    virtual ~IBridge() = default;
    virtual TWinControl* Control() const = 0;
    // Links the widget to its control once the control is constructed far enough for events.
    virtual void Attach(TWinControl* control) = 0;
    // Cuts the link, so that a half-destroyed control never receives an event.
    virtual void Detach() = 0;
    // The Qt class's own handling of an event.
    virtual bool BaseEvent(QEvent* event) = 0;
};

// Hands every Qt event of the layer's one control to it; the control decides what Qt does.
bool ForwardEvent(TWinControl* control, QWidget* widget, IBridge* bridge, QEvent* event);

// The one forwarding widget: any Qt widget class made to serve a windowed control.
template <class QBase>
class TBridge : public QBase, public IBridge {
public:
    // The control is named for readability at the call site; it is linked later through Attach.
    template <class... Args>
    explicit TBridge(TWinControl*, Args&&... args) : QBase(std::forward<Args>(args)...)
    {
        this->setMouseTracking(true);
    }
    TWinControl* Control() const override { return FControl; }
    void Attach(TWinControl* control) override { FControl = control; }
    void Detach() override { FControl = nullptr; }
    bool BaseEvent(QEvent* event) override { return QBase::event(event); }

protected:
    bool event(QEvent* event) override
    {
        return FControl ? ForwardEvent(FControl, this, this, event) : QBase::event(event);
    }

private:
    TWinControl* FControl = nullptr;
};

// The layer's own way to the widgets behind a control; outside the layer only the test seam has it.
QWidget* WidgetOf(const TWinControl& control);
QWidget* ClientWidgetOf(const TWinControl& control);

// The control that a widget or one of its ancestors stands for; nullptr if none.
TWinControl* ControlOfWidget(QWidget* widget);
