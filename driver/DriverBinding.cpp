/*
 * Loads the card driver at run time and keeps its entry addresses in a table that runs parallel to
 * the list of names. The binding counts as available only when every name was found. GetNumCards
 * refuses to call through the table before that, while Entry checks just the index and may return
 * an empty slot.
 */
#include "driver/DriverBinding.h"

#include "framework/core/Exceptions.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* DriverName = "BRDDRV.dll";
// Must stay the position of "GetNumCards" in DriverEntryNames, since the call goes through this
// slot.
constexpr int GetNumCardsIndex = 0;

}

const char* const DriverEntryNames[DriverEntryCount] = {
    "GetNumCards", "QueryCardInfo", "QueryBARBase", "WaitForIRQ", "COSWaitForIRQ", "WDGHandleIRQ",
    "AbortRequest", "CloseCard", "WDGInit", "WDGSetTimeout", "WDGSetResetDuration", "WDGPet",
    "WDGReadTemp", "WDGReadStatus", "WDGStart", "WDGStop", "EmergencyReboot", "InPortB",
    "OutPortB", "InPort", "OutPort", "InPortL", "OutPortL", "InPortDWord",
    "OutPortDWord", "RelInPortB", "RelOutPortB", "RelInPort", "RelOutPort", "RelInPortL",
    "RelOutPortL", "RelInPortDWord", "RelOutPortDWord",
};

void TDriverBinding::BindDriver()
{
    if (FAvailable || !FLibrary.Load(DriverName))
        return;
    for (int index = 0; index < DriverEntryCount; ++index)
        FEntries[index] = FLibrary.Symbol(DriverEntryNames[index]);
    // One missing name keeps the driver unavailable, though the addresses that were found stay in
    // their slots.
    FAvailable = std::all_of(FEntries.begin(), FEntries.end(), [](void* entry) { return entry != nullptr; });
}

void* TDriverBinding::Entry(int index) const
{
    if (index < 0 || index >= DriverEntryCount)
        throw Exception("Driver entry " + std::to_string(index) + " does not exist (0 to "
                        + std::to_string(DriverEntryCount - 1) + ").");
    return FEntries[index];
}

std::int32_t TDriverBinding::GetNumCards() const
{
    if (!FAvailable)
        throw Exception(std::string("The card driver ") + DriverName + " is not loaded.");
    return reinterpret_cast<TGetNumCards>(FEntries[GetNumCardsIndex])();
}
