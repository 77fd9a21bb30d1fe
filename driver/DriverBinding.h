#pragma once

#include "framework/core/Library.h"

#include <array>
#include <cstdint>

constexpr int DriverEntryCount = 33;
// The driver's entries by name, in binding order.
extern const char* const DriverEntryNames[DriverEntryCount];

using TGetNumCards = std::int32_t (*)();

// The maker's card driver "BRDDRV.dll", bound by name at run time when present.
class TDriverBinding {
public:
    // Loads the driver and looks up every entry; does nothing once all entries are bound,
    // and tries again on each call until then.
    void BindDriver();
    bool DriverAvailable() const { return FAvailable; }
    // The entry bound to slot index, nullptr when empty.
    void* Entry(int index) const;
    // Asks the driver how many cards are installed; the driver must be available.
    std::int32_t GetNumCards() const;

private:
    TLibrary FLibrary;
    std::array<void*, DriverEntryCount> FEntries{};
    bool FAvailable = false;
};
