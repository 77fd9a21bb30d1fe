#pragma once

#include <cstddef>

// What the process has allocated on the heap so far, Qt's own blocks included.
struct TAllocationCount {
    std::size_t Blocks = 0;
    std::size_t Bytes = 0;
    std::size_t Largest = 0;
};

// The running totals; the benchmarks read them before and after the work they measure.
TAllocationCount& AllocationsSoFar();
