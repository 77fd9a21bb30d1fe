#include "board/BoardCheck.h"
#include "board/BoardModel.h"
#include "framework/core/Resources.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

std::string Declaration()
{
    return ReadEmbeddedResource("Board.rules").value_or("");
}

// What every start pays for the embedded board, checked in full when the program was built:
// reading its declaration.
void ReadTheBoard(benchmark::State& state)
{
    const std::string text = Declaration();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBoardDeclaration(text, "Board.rules"));
}
BENCHMARK(ReadTheBoard)->Unit(benchmark::kMicrosecond);

// What the build, and a start with the same board from a folder, pays: reading the declaration and
// trying every choice and press from every reachable state (256 option sets for this board).
void LoadAndCheckTheBoard(benchmark::State& state)
{
    const std::string text = Declaration();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadBoardDeclaration(text, "Board.rules"));
}
BENCHMARK(LoadAndCheckTheBoard)->Unit(benchmark::kMicrosecond);

// One click that makes a rule act: slot 1 to mSATA selects Type 2, and back.
void ChooseWithARule(benchmark::State& state)
{
    TBoardModel model(LoadBoardDeclaration(Declaration(), "Board.rules"));
    const int slot1 = model.Declaration().FindOption("slot1");
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.Choose(slot1, 1));
        benchmark::DoNotOptimize(model.Choose(slot1, 0));
    }
}
BENCHMARK(ChooseWithARule);

}

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
