#include "support/AllocationCount.h"

#include <algorithm>

// Every heap block of the process, Qt's included, passes through these, so that a benchmark can
// show what one step allocates. They forward to the C library's own allocator (glibc).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

// The one counter of the process; only the benchmark's own thread paints.
TAllocationCount Counted;

void Count(std::size_t size)
{
    ++Counted.Blocks;
    Counted.Bytes += size;
    Counted.Largest = std::max(Counted.Largest, size);
}

}

TAllocationCount& AllocationsSoFar()
{
    return Counted;
}

extern "C" void* malloc(std::size_t size)
{
    Count(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    Count(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    Count(size);
    return __libc_realloc(block, size);
}
