/*
 * Defines both accessibility functions with empty bodies, so calling them changes nothing.
 */
#include "framework/Accessibility.h"

void NotifyAccessibleChange(const TControl*)
{
}

void InstallAccessibility()
{
}
