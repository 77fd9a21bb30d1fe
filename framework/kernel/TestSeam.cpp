/*
 * Passes through to the bridge's widget lookups; control must not be null.
 */
#include "framework/kernel/TestSeam.h"

#include "framework/qt/QtBridge.h"

QWidget* TestSeam::Widget(const TWinControl* control)
{
    return WidgetOf(*control);
}

QWidget* TestSeam::ClientWidget(const TWinControl* control)
{
    return ClientWidgetOf(*control);
}
