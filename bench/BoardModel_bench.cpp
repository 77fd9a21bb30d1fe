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

// The largest declaration the limits let through and the check can try (board/README.md): 32 banks
// that all take a press, two radio groups of 64 items (4096 combinations) whose switches read back
// as other items, and 32 rules of 32 lines that act on most items and keep the other group as it is.
std::string LargestDeclaration()
{
    const auto radio = [](const std::string& id) {
        std::string text = "  radio " + id + " control " + id + "Radios caption \"" + id + "\"\n";
        for (int i = 0; i < 64; ++i) {
            text += "    item i" + std::to_string(i);
            for (int s = 0; s < 6; ++s)
                text += " " + std::to_string(s + 1) + ((i >> (5 - s)) & 1 ? " = OFF" : " = ON");
            text += "\n";
        }
        return text;
    };
    const auto bank = [](int b) {
        return "bank B" + std::to_string(b) + " switches 32 popup R" + std::to_string(b) + " title \"B\" press\n";
    };
    std::string text = "board LARGEST\n" + bank(0) + radio("a") + bank(1) + radio("b");
    for (int b = 2; b < 32; ++b)
        text += bank(b);
    for (int r = 0; r < 32; ++r) {
        const std::string keep = "b = i" + std::to_string(r);
        text += "rule R" + std::to_string(r) + "\n";
        for (int i = 0; i < 29; ++i)
            text += "  when a = i" + std::to_string(i) + "\n";
        text += "  if " + keep + "\n  set " + keep + "\n  say \"Kept.\"\n";
    }
    return text;
}

// What a start with the largest board folder the limits allow pays for its check, once.
void LoadAndCheckTheLargestBoard(benchmark::State& state)
{
    const std::string text = LargestDeclaration();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadBoardDeclaration(text, "Largest.rules"));
}
BENCHMARK(LoadAndCheckTheLargestBoard)->Unit(benchmark::kMillisecond);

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
