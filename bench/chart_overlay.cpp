// layer: chart
// The whole paint of a 1920 x 1080 chart view over a 2000 x 2000 chart of 200
// colours with 10 % partial stitches (a cell in ten holds one or two stitched
// quarters of kinds 1 to 4), grid on, no lines: without overlay, with
// marks and in the real view, at every zoom; the first frame after the caches
// are dropped; and a copy of the frame's bytes to compare with.
#include "chart/ystitch.h"
#include "chart_scene.h"
#include "editview_desktop.h"
#include "window/ydc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace editview_bench;

constexpr int kColours = 200;

// A texture picture of the program's layout with grain in every square.
void MakeTextures(YDIB* t) {
    t->Allocate(8, 164, 112);
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 164; ++x)
            t->SetPixel(x, y,
                        static_cast<std::uint32_t>((x * 37 + y * 91) % 251 + (x % 7 == 0 ? 0 : 4)));
}

struct Scene {
    Scene() {
        view.Create(kViewRect, &desktop.host, 77);
        view.Setup(2);
        view.SetPixelGrid(true);
        view.ResizeBackBuffer();
        view.CreateImage(kSide, kSide, 24);
        MakeTextures(&view.textures);
        const std::vector<COLORREF> colours = AddChartColours(view.markTable, kColours);
        YADIB* set = view.GetEditImage();
        ChartDice roll;
        for (int y = 0; y < kSide; y += 2)
            for (int x = 0; x < kSide; x += 2) {
                // Patches of a colour, as a chart from a picture.
                const int n = ((x / 24) * 7 + (y / 18) * 13 + roll(3)) % kColours;
                // One cell in ten a partial stitch: one or two quarters of kinds 1 to 4.
                const bool partial = roll(10) == 0;
                const int first = roll(4), second = roll(2) ? roll(4) : first;
                for (int q = 0; q < 4; ++q) {
                    const int px = x + (q & 1), py = y + (q >> 1);
                    const bool stitched = !partial || q == first || q == second;
                    set->D()->SetPixel24(px, py,
                                         stitched ? colours[static_cast<std::size_t>(n)]
                                                  : view.background[0]);
                    set->A()->SetPixel(px, py, stitched ? static_cast<std::uint32_t>(n + 1) : 0);
                    set->B()->SetPixel(
                        px, py, partial && stitched ? static_cast<std::uint32_t>(1 + roll(4)) : 0);
                }
            }
        view.ImageReplaced(true);
        yplat::headless::PumpMessages();
    }
    Desktop desktop;
    YStitch view;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Mode 0 no overlay, 1 marks, 2 the real view.
void Show(YStitch& v, double zx, double zy, int mode) {
    v.viewFlags = mode == 1 ? YStitch::kShowMarks : mode == 2 ? YStitch::kRealView : 0;
    v.realViewLevel = static_cast<int>(zx);
    v.SetZoomXY(zx, zy);
}

void Paint(benchmark::State& state, double zx, double zy, int mode) {
    YStitch& v = TheScene().view;
    Show(v, zx, zy, mode);
    YClientDC dc(&v);
    v.PaintAll(&dc);
    for (auto _ : state) {
        v.PaintAll(&dc);
        benchmark::ClobberMemory();
    }
    state.counters["cache_kb"] = static_cast<double>(v.overlayCache.MemoryBytes()) / 1024;
}

// The first frame after a zoom or fabric change: every cache of the overlay made again.
void FirstFrame(benchmark::State& state, double zx, double zy, int mode) {
    YStitch& v = TheScene().view;
    Show(v, zx, zy, mode);
    YClientDC dc(&v);
    for (auto _ : state) {
        v.overlayCache.Clear();
        v.background[0] ^= 0x010101;
        v.PaintAll(&dc);
        benchmark::ClobberMemory();
    }
    state.counters["cache_kb"] = static_cast<double>(v.overlayCache.MemoryBytes()) / 1024;
}

void BM_Paint(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(1));
    Paint(state, zoom, zoom, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Paint)
    ->ArgNames({"mode", "zoom"})
    ->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(1, 14, 1)})
    ->Unit(benchmark::kMillisecond);

void BM_PaintUnequalZoom(benchmark::State& state) {
    Paint(state, 4, 5.6, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_PaintUnequalZoom)->ArgName("mode")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_FirstFrame(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(1));
    FirstFrame(state, zoom, zoom, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FirstFrame)
    ->ArgNames({"mode", "zoom"})
    ->ArgsProduct({{1, 2}, {3, 8, 14}})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);

void BM_FirstFrameUnequalZoom(benchmark::State& state) {
    FirstFrame(state, 4, 5.6, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FirstFrameUnequalZoom)
    ->ArgName("mode")
    ->DenseRange(1, 2)
    ->Unit(benchmark::kMillisecond);

// The tallest cells, 28 x 5,600 pixels (zoom 14, the vertical count 200 times
// the horizontal one): stamps and glyphs drawn on canvases of their reach.
void BM_FirstFrameTallCells(benchmark::State& state) {
    FirstFrame(state, 14, 14 * 200, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FirstFrameTallCells)->ArgName("mode")->DenseRange(1, 2)->Unit(benchmark::kMillisecond);

// The yardstick: one copy of a 24-bit full-HD frame.
void BM_FrameMemcpy(benchmark::State& state) {
    const std::size_t bytes = std::size_t{kViewW} * kViewH * 3;
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

} // namespace
