#include "controls/DipSwitch.h"

#include "framework/kernel/Application.h"
#include "framework/graphics/Canvas.h"
#include "support/AllocationCount.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QtGlobal>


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

    TAllocationCount& counted = AllocationsSoFar();
    const TAllocationCount before = counted;
    counted.Largest = 0;
    for (auto _ : state) {
        bank.PaintOn(canvas);
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
    const double paints = static_cast<double>(state.iterations());
    state.counters["blocks/paint"] = static_cast<double>(counted.Blocks - before.Blocks) / paints;
    state.counters["bytes/paint"] = static_cast<double>(counted.Bytes - before.Bytes) / paints;
    state.counters["largest block"] = static_cast<double>(counted.Largest);
    state.counters["bitmap bytes"] = 48.0 * 64.0 * 4.0;
}
BENCHMARK(PaintBank48x64Left);

}

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
