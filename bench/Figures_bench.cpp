// The in-process figures of `make bench`: the photograph's load, embedded (decoded when the program
// is built) and from a JPEG file (a board folder's), against a bare libjpeg decode of the same
// bytes, and, on the real main window, each highlight's looks, each bank's paint, each
// popup's first build and its showing again, with what each of them allocates.

#include "app/MainForm.h"
#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "support/ControlsTestSeam.h"
#include "controls/DipSwitch.h"
#include "controls/PopupForm.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/kernel/Application.h"
#include "support/TestSeam.h"
#include "support/AllocationCount.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace {

// The JPEG file the program's photograph is decoded from when it is built.
QByteArray PhotoBytes()
{
    QFile file(RESOURCES_FOLDER "/board.jpg");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The embedded photograph at both densities, as the main window's definition loads it.
void PhotoLoadEmbedded(benchmark::State& state)
{
    for (auto _ : state) {
        TPicture picture;
        picture.LoadFromResource("board.jpg");
        benchmark::DoNotOptimize(picture.Graphic());
    }
}
BENCHMARK(PhotoLoadEmbedded)->Unit(benchmark::kMicrosecond);

// A JPEG through the program's picture object, as the board image of a board folder gets its photograph.
void PhotoLoadPicture(benchmark::State& state)
{
    const QByteArray bytes = PhotoBytes();
    for (auto _ : state) {
        TPicture picture;
        picture.LoadJpegData({reinterpret_cast<const unsigned char*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())});
        benchmark::DoNotOptimize(picture.Graphic());
    }
}
BENCHMARK(PhotoLoadPicture)->Unit(benchmark::kMicrosecond);

// The reference: the fewest libjpeg calls that turn the same bytes into 32-bit pixels in memory.
void PhotoLoadLibjpeg(benchmark::State& state)
{
    const QByteArray bytes = PhotoBytes();
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        const std::size_t stride = info.output_width * 4;
        std::vector<unsigned char> pixels(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + info.output_scanline * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(PhotoLoadLibjpeg)->Unit(benchmark::kMicrosecond);

// The real main window, read from its form definition and shown (its first paint done).
class TShownMainForm {
public:
    TShownMainForm() : Form(std::make_unique<TMainForm>(Application))
    {
        TestSeam::SetMainForm(Form.get());
        Form->Show();
        Application->ProcessMessages();
    }
    ~TShownMainForm()
    {
        TestSeam::SetMainForm(nullptr);
        Form.reset();
        Application->ProcessMessages();
    }

    TBoardHighlight* Highlight(int index) const
    {
        TBoardHighlight* highlights[] = {Form->USBStackTypeHighlight, Form->ModeHighlight, Form->WirelessHighlight};
        return highlights[index];
    }
    TDipSwitch* Bank(int index) const
    {
        TDipSwitch* banks[] = {Form->USBStackTypeDips, Form->ModeDips, Form->WirelessDips};
        return banks[index];
    }

    std::unique_ptr<TMainForm> Form;
};

// One whole paint of the main window, maximised on a screen of the given size, into an image as
// Qt's backing store takes it: the form's face in bands, the board and every other windowed child.
void MainWindowPaint(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    TestSeam::PretendScreenSize(TPoint{width, height});
    {
        TShownMainForm main;
        QWidget* window = TestSeam::Widget(main.Form.get());
        window->resize(width, height);
        Application->ProcessMessages();
        QImage target(window->size(), QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state) {
            window->render(&target);
            benchmark::DoNotOptimize(target.constBits());
        }
    }
    TestSeam::PretendScreenSize(std::nullopt);
}
BENCHMARK(MainWindowPaint)->Args({1280, 1024})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Counts the heap blocks of the measured steps only.
class TStepAllocations {
public:
    void Start() { FBefore = AllocationsSoFar().Blocks; }
    void Stop() { FBlocks += AllocationsSoFar().Blocks - FBefore; }
    double PerStep(const benchmark::State& state) const
    {
        return static_cast<double>(FBlocks) / static_cast<double>(state.iterations());
    }

private:
    std::size_t FBefore = 0;
    std::size_t FBlocks = 0;
};

// The three looks of one highlight, built from the photograph beneath it; the first build is done
// before measuring, so the counter shows what building them again allocates.
void HighlightLooks(benchmark::State& state)
{
    TShownMainForm main;
    TBoardHighlight* highlight = main.Highlight(static_cast<int>(state.range(0)));
    QImage beneath(highlight->Width(), highlight->Height(), QImage::Format_RGB32);
    {
        QPainter painter(&beneath);
        painter.drawImage(QPoint(0, 0), TestSeam::Widget(main.Form->BoardImage)->grab().toImage(),
                          QRect(highlight->Left(), highlight->Top(), highlight->Width(), highlight->Height()));
    }
    TCanvas canvas(&beneath);
    ControlsTestSeam::BuildLooks(*highlight, canvas);
    TStepAllocations allocations;
    for (auto _ : state) {
        allocations.Start();
        ControlsTestSeam::BuildLooks(*highlight, canvas);
        allocations.Stop();
        benchmark::DoNotOptimize(ControlsTestSeam::Look(*highlight, hlGlow).ScanLine(0));
    }
    state.counters["allocations"] = allocations.PerStep(state);
}
BENCHMARK(HighlightLooks)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One paint of a bank onto its panel's off-screen picture, after its first paint.
void BankPaint(benchmark::State& state)
{
    TShownMainForm main;
    TDipSwitch* bank = main.Bank(static_cast<int>(state.range(0)));
    TWinControl* panel = bank->Parent();
    QImage surface(panel->ClientWidth(), panel->ClientHeight(), QImage::Format_RGB32);
    TCanvas canvas(&surface);
    bank->PaintOn(canvas);
    TStepAllocations allocations;
    for (auto _ : state) {
        allocations.Start();
        bank->PaintOn(canvas);
        allocations.Stop();
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = allocations.PerStep(state);
}
BENCHMARK(BankPaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The first time the pointer enters a highlight: its popup is built, takes the panel and shows.
void PopupFirstBuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto main = std::make_unique<TShownMainForm>();
        TBoardHighlight* highlight = main->Highlight(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        highlight->Perform(CM_MOUSEENTER);
        state.PauseTiming();
        main.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PopupFirstBuild)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMicrosecond);

// The pointer leaves and comes back: the popup built before is shown again, never built anew.
void PopupShowAgain(benchmark::State& state)
{
    TShownMainForm main;
    TBoardHighlight* highlight = main.Highlight(static_cast<int>(state.range(0)));
    highlight->Perform(CM_MOUSEENTER);
    const TPopupForm* built = highlight->Popup();
    TestSeam::PretendCursorPos(TPoint{5000, 5000});
    TStepAllocations allocations;
    int rebuilt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        highlight->Perform(CM_MOUSELEAVE);
        Application->ProcessMessages();
        state.ResumeTiming();
        allocations.Start();
        highlight->Perform(CM_MOUSEENTER);
        allocations.Stop();
        rebuilt += highlight->Popup() != built;
    }
    TestSeam::PretendCursorPos(std::nullopt);
    state.counters["allocations"] = allocations.PerStep(state);
    state.counters["rebuilt"] = rebuilt;
}
BENCHMARK(PopupShowAgain)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
