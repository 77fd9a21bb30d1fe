// A stand-in for the card driver: every entry does nothing, except GetNumCards, which answers
// STUB_NUM_CARDS so that each test chooses the number of cards. Built with STUB_INCOMPLETE it
// lacks RelOutPortDWord.

#include <cstdint>
#include <cstdlib>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))
#define STUB_ENTRY(name) \
    STUB_EXPORT std::int32_t name() { return 0; }

STUB_EXPORT std::int32_t GetNumCards()
{
    const char* value = std::getenv("STUB_NUM_CARDS");
    return value ? static_cast<std::int32_t>(std::strtol(value, nullptr, 10)) : 0;
}

STUB_ENTRY(QueryCardInfo)
STUB_ENTRY(QueryBARBase)
STUB_ENTRY(WaitForIRQ)
STUB_ENTRY(COSWaitForIRQ)
STUB_ENTRY(WDGHandleIRQ)
STUB_ENTRY(AbortRequest)
STUB_ENTRY(CloseCard)
STUB_ENTRY(WDGInit)
STUB_ENTRY(WDGSetTimeout)
STUB_ENTRY(WDGSetResetDuration)
STUB_ENTRY(WDGPet)
STUB_ENTRY(WDGReadTemp)
STUB_ENTRY(WDGReadStatus)
STUB_ENTRY(WDGStart)
STUB_ENTRY(WDGStop)
STUB_ENTRY(EmergencyReboot)
STUB_ENTRY(InPortB)
STUB_ENTRY(OutPortB)
STUB_ENTRY(InPort)
STUB_ENTRY(OutPort)
STUB_ENTRY(InPortL)
STUB_ENTRY(OutPortL)
STUB_ENTRY(InPortDWord)
STUB_ENTRY(OutPortDWord)
STUB_ENTRY(RelInPortB)
STUB_ENTRY(RelOutPortB)
STUB_ENTRY(RelInPort)
STUB_ENTRY(RelOutPort)
STUB_ENTRY(RelInPortL)
STUB_ENTRY(RelOutPortL)
STUB_ENTRY(RelInPortDWord)
#ifndef STUB_INCOMPLETE
STUB_ENTRY(RelOutPortDWord)
#endif
