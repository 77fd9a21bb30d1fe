#pragma once

#include <string>

class TControl;

// What the layer tells assistive technology of its controls. The tree Qt's accessibility bridge
// reads, and what is held back until an event is handled, are the layer's own (FocusReports.h).

// Tells assistive technology that a control's name, description or state changed.
void NotifyAccessibleChange(const TControl* control);
// Tells assistive technology that the keyboard is now on a graphic control.
void NotifyAccessibleFocus(const TControl* control);
// Asks screen readers to say the text politely, when they are done with what they say now;
// the control is where it comes from.
void AnnounceAccessible(const TControl* control, const std::string& text);
// Forgets what the accessibility tree knew of a control that is being destroyed.
void ReleaseAccessible(const TControl* control);
