/*
 * Passes one registry to five control classes in turn, each of which registers its own properties
 * and events.
 */
#include "controls/SetupCtrls.h"

#include "framework/forms/ClassRegistry.h"

void RegisterSetupControls(TClassRegistry& registry)
{
    TBoardImage::RegisterClass(registry);
    TDipSwitch::RegisterClass(registry);
    TRadioPanel::RegisterClass(registry);
    TBoardHighlight::RegisterClass(registry);
    TSetupSupporter::RegisterClass(registry);
}
