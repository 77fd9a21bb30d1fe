#pragma once

class TControl;

// Tells assistive technology that a control's name, description or state changed.
void NotifyAccessibleChange(const TControl* control);
// Makes the layer's controls, graphic ones included, known to Qt's accessibility tree.
void InstallAccessibility();
