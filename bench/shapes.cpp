// layer: imaging
// A chart's back stitches: a shape file of 100,000 lines saved and loaded, and the
// lines drawn over a 1000 x 800 view that shows 2,000 of them, plain and shaded.
#include "imaging/yshape.h"
#include "imaging/yshape_tempstream.h"
#include "platform/wingdiplus.h"
#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ygraphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 100000;
constexpr int kColumns = 500; // cells of 20 units: 500 x 200 of them
constexpr int kCell = 20;
constexpr int kViewW = 1000; // 50 x 40 cells: 2,000 lines in view
constexpr int kViewH = 800;

void Fill(YShapeSet& set) {
    for (int i = 0; i < kLines; ++i) {
        auto* s = new YShape;
        double frame[6];
        const double x = (i % kColumns) * kCell + 3.0, y = (i / kColumns) * kCell + 3.0;
        YShapeFrame_FromRect(x, y, x + 14.0, y + (i % 2 ? 14.0 : -0.0), frame);
        s->Reset(YShape::kLine, frame);
        s->colour = 0x2040A0u + static_cast<std::uint32_t>(i % 7) * 0x101010u;
        s->width = 2.0;
        set.Add(s);
    }
}

struct Folder {
    Folder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/shapesXXXXXX";
        if (mkdtemp(pattern.data())) dir = pattern;
        file.AssignText((dir / "lines.shp").string().c_str());
    }
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::filesystem::path dir;
    YStr file;
};

void BM_SaveLines(benchmark::State& state) {
    Folder folder;
    YShapeSet set;
    Fill(set);
    for (auto _ : state)
        benchmark::DoNotOptimize(YShapeSet_SaveFile(folder.file, set));
}
BENCHMARK(BM_SaveLines)->Unit(benchmark::kMillisecond);

// The undo record and the line clipboard write a set into memory ("cm").
void BM_WriteLinesToMemory(benchmark::State& state) {
    YShapeSet set;
    Fill(set);
    for (auto _ : state) {
        YTempStream stream;
        stream.Open("cm");
        benchmark::DoNotOptimize(set.Write(stream, 0, 0, false));
    }
}
BENCHMARK(BM_WriteLinesToMemory)->Unit(benchmark::kMillisecond);

void BM_LoadLines(benchmark::State& state) {
    Folder folder;
    {
        YShapeSet set;
        Fill(set);
        YShapeSet_SaveFile(folder.file, set);
    }
    for (auto _ : state) {
        YShapeSet set;
        YShapeSet_LoadFile(folder.file, set);
        if (set.Count() != kLines) state.SkipWithError("short load");
    }
}
BENCHMARK(BM_LoadLines)->Unit(benchmark::kMillisecond);

struct View {
    View() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YClientDC screen(nullptr);
        dc.CreateCompatible(&screen);
        bitmap.CreateCompatible(&screen, kViewW, kViewH);
        dc.Select(bitmap);
        dc.SetExtraObject(&bitmap);
        Fill(set);
        // Scrolled into the middle of the lines.
        params.originX = 4000;
        params.originY = 1600;
        params.clipRight = kViewW - 1;
        params.clipBottom = kViewH - 1;
    }
    ~View() {
        dc.DeselectAll(false);
        Gdiplus::GdiplusShutdown(token);
    }
    ULONG_PTR token = 0;
    YBitmap bitmap;
    YMemDC dc;
    YShapeSet set;
    YShape_DrawParams params;
};

// One repaint of the line layer with a bound graphics: first argument 0 plain, 1 shaded;
// second 1 antialiased (the binding's own mode), 0 aliased.
void BM_DrawLinesInView(benchmark::State& state) {
    View view;
    if (state.range(0)) view.params.flags = YShape_DrawParams::kShaded;
    for (auto _ : state) {
        YGraphics graphics(&view.dc);
        if (!state.range(1)) GdipSetSmoothingMode(graphics.Native(), Gdiplus::SmoothingModeNone);
        view.set.Draw(&view.dc, view.params);
        GdipFlush(graphics.Native(), Gdiplus::FlushIntentionSync);
    }
}
BENCHMARK(BM_DrawLinesInView)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
