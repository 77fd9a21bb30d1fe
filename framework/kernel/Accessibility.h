#pragma once

class TControl;

// Tells assistive technology that a control's name, description or state changed.
void NotifyAccessibleChange(const TControl* control);
// Forgets what the accessibility tree knew of a control that is being destroyed.
void ReleaseAccessible(const TControl* control);
// Makes the layer's controls, graphic ones included, known to Qt's accessibility tree.
void InstallAccessibility();
