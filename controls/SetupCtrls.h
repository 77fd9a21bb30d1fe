#pragma once

// The setup controls: switch banks, board image, radio panels, highlights with their popups,
// and the support component.
#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "controls/CalibGroup.h"
#include "controls/DipSwitch.h"
#include "controls/HelpForm.h"
#include "controls/PCIForm.h"
#include "controls/PopupForm.h"
#include "controls/RadioPanel.h"
#include "controls/SetupSupporter.h"
#include "controls/TechForm.h"

class TClassRegistry;

// Makes the setup controls known to form definitions.
void RegisterSetupControls(TClassRegistry& registry);
