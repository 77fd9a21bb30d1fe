#include "app/MainForm.h"
#include "controls/BoardImage.h"
#include "framework/kernel/Application.h"
#include "support/TestSeam.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QWidget>

// Start-up as the user waits for it: the main window read from its form definition (with the
// photograph decoded), shown, and painted once with its highlights.

namespace {

void CreateMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto* form = new TMainForm(Application);
        benchmark::DoNotOptimize(form);
        delete form;
    }
}
BENCHMARK(CreateMainWindow)->Unit(benchmark::kMillisecond);

void CreateShowAndPaintMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto* form = new TMainForm(Application);
        TestSeam::SetMainForm(form);
        form->Show();
        Application->ProcessMessages();
        benchmark::DoNotOptimize(TestSeam::Widget(form->BoardImage)->grab());
        TestSeam::SetMainForm(nullptr);
        delete form;
    }
}
BENCHMARK(CreateShowAndPaintMainWindow)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
