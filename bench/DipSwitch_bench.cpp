#include "controls/DipSwitch.h"

#include "framework/kernel/Application.h"
#include "framework/graphics/Canvas.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>

// Every heap block of the process, Qt's included, passes through these, so that the benchmark can
// show what one paint allocates. They forward to the C library's own allocator (glibc).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

struct TAllocationCount {
    std::size_t Blocks = 0;
    std::size_t Bytes = 0;
    std::size_t Largest = 0;
};

// The one counter of the process; only the benchmark's own thread paints.
TAllocationCount Counted;

void Count(std::size_t size)
{
    ++Counted.Blocks;
    Counted.Bytes += size;
    Counted.Largest = std::max(Counted.Largest, size);
}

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

namespace {

// One paint of a 48 x 64 bank of four switches turned left, straight onto an off-screen surface
// as its parent's paint would do it. The counters say what each paint allocates: the two bitmaps
// keep their storage (no block the size of a bitmap, 48 * 64 * 4 bytes), so what remains is the
// text drawing of the "ON" label.
void PaintBank48x64Left(benchmark::State& state)
{
    TDipSwitch bank(nullptr);
    bank.SetBounds(0, 0, 48, 64);
    bank.SetOrientation(otLeft);
    bank.SetNumSwitches(4);
    bank.SetBinaryValueStr("1010");
    QImage surface(64, 80, QImage::Format_RGB32);
    TCanvas canvas(&surface);
    bank.PaintOn(canvas);

    const TAllocationCount before = Counted;
    Counted.Largest = 0;
    for (auto _ : state) {
        bank.PaintOn(canvas);
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
    const double paints = static_cast<double>(state.iterations());
    state.counters["blocks/paint"] = static_cast<double>(Counted.Blocks - before.Blocks) / paints;
    state.counters["bytes/paint"] = static_cast<double>(Counted.Bytes - before.Bytes) / paints;
    state.counters["largest block"] = static_cast<double>(Counted.Largest);
    state.counters["bitmap bytes"] = 48.0 * 64.0 * 4.0;
}
BENCHMARK(PaintBank48x64Left);

}

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
