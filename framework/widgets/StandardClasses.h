#pragma once

class TClassRegistry;

// Registers the standard controls (label, check box, radio group, group box, memo, rich text, status bar).
void RegisterStandardControls(TClassRegistry& registry);
