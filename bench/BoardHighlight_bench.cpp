#include "controls/BoardHighlight.h"

#include "controls/BoardImage.h"
#include "support/ControlsTestSeam.h"
#include "controls/PopupForm.h"
#include "controls/RadioPanel.h"
#include "framework/kernel/Application.h"
#include "framework/graphics/Canvas.h"
#include "framework/widgets/CheckBox.h"
#include "framework/kernel/Form.h"
#include "framework/widgets/RadioGroup.h"
#include "support/TestSeam.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRect>
#include <QWidget>
#include <QtGlobal>

#include <memory>

namespace {

// A surface with a picture in it, as the board image's off-screen paint would hold one.
QImage Background(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image;
}

// The per-pixel work of a highlight's first paint: three copies of the picture beneath a
// 33 x 33 highlight, each with its ring blended in.
void BuildThreeLooks33(benchmark::State& state)
{
    QImage surface = Background(33, 33);
    TCanvas canvas(&surface);
    TBoardHighlight highlight(nullptr);
    highlight.SetBounds(0, 0, 33, 33);
    for (auto _ : state) {
        ControlsTestSeam::BuildLooks(highlight, canvas);
        benchmark::DoNotOptimize(ControlsTestSeam::Look(highlight, hlGlow).ScanLine(16));
    }
}
BENCHMARK(BuildThreeLooks33);

// What a hover costs the highlight itself: the lit flag changes and its paint copies one look.
void HoverPaint33(benchmark::State& state)
{
    QImage surface = Background(64, 64);
    TCanvas canvas(&surface);
    TBoardHighlight highlight(nullptr);
    highlight.SetBounds(10, 10, 33, 33);
    highlight.PaintOn(canvas);
    for (auto _ : state) {
        ControlsTestSeam::SetLit(highlight, !ControlsTestSeam::Lit(highlight));
        highlight.PaintOn(canvas);
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(HoverPaint33);

// A host window with a 600 x 300 board image and a highlight whose panel holds a few controls.
class TBench {
public:
    TBench() : Host(std::make_unique<TForm>(nullptr)), Board(new TBoardImage(Host.get()))
    {
        Host->SetBounds(0, 0, 800, 600);
        Board->SetParent(Host.get());
        Board->SetBounds(88, 202, 600, 300);
        auto picture = std::make_unique<TBitmap>(600, 300);
        TPicture holder;
        holder.SetGraphic(std::move(picture));
        Board->SetPicture(holder);
    }

    TBoardHighlight* AddHighlight()
    {
        auto* panel = new TRadioPanel(Host.get());
        panel->SetParent(Host.get());
        panel->SetBounds(384, 8, 400, 136);
        panel->SetLines(TStrings({"Slot 1 takes an mSATA card.", "Slot 2 takes a Wi-Fi card."}));
        auto* radios = new TRadioGroup(Host.get());
        radios->SetParent(panel);
        radios->SetBounds(8, 8, 180, 60);
        radios->Items().Assign(std::vector<std::string>{"mPCIe", "mSATA"});
        auto* check = new TCheckBox(Host.get());
        check->SetParent(panel);
        check->SetBounds(8, 80, 180, 20);
        auto* highlight = new TBoardHighlight(Host.get());
        highlight->SetParent(Board);
        highlight->SetBounds(100, 100, 33, 33);
        highlight->SetTitle("&mPCIe / mSATA");
        highlight->SetRadioPanel(panel);
        return highlight;
    }

    std::unique_ptr<TForm> Host;
    TBoardImage* Board;
};

// A hover as the user sees it: the board repaints the highlight's rectangle, its picture
// first and the highlight's look over it, through Qt's paint of the board's widget.
void HoverRepaintOnBoard(benchmark::State& state)
{
    TBench bench;
    TBoardHighlight* highlight = bench.AddHighlight();
    highlight->SetCreatePopup(false);
    bench.Host->Show();
    Application->ProcessMessages();
    const QRect rect(highlight->Left(), highlight->Top(), highlight->Width(), highlight->Height());
    for (auto _ : state) {
        ControlsTestSeam::SetLit(*highlight, !ControlsTestSeam::Lit(*highlight));
        TestSeam::Widget(bench.Board)->repaint(rect);
    }
}
BENCHMARK(HoverRepaintOnBoard)->Unit(benchmark::kMicrosecond);

// The first hover of a highlight: the popup window is built, the panel moves into it, and it is shown.
void BuildPopupFirstTime(benchmark::State& state)
{
    TBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        TBoardHighlight* highlight = bench.AddHighlight();
        state.ResumeTiming();
        highlight->Perform(CM_MOUSEENTER);
        state.PauseTiming();
        delete highlight->RadioPanel();
        delete highlight;
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildPopupFirstTime)->Unit(benchmark::kMicrosecond);

// A later hover: the hidden popup is shown again.
void ShowPopupAgain(benchmark::State& state)
{
    TBench bench;
    TBoardHighlight* highlight = bench.AddHighlight();
    highlight->Perform(CM_MOUSEENTER);
    TestSeam::PretendCursorPos(TPoint{5000, 5000});
    for (auto _ : state) {
        state.PauseTiming();
        highlight->Perform(CM_MOUSELEAVE);
        Application->ProcessMessages();
        state.ResumeTiming();
        highlight->Perform(CM_MOUSEENTER);
    }
    TestSeam::PretendCursorPos(std::nullopt);
}
BENCHMARK(ShowPopupAgain)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
