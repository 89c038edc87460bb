// layer: imaging
// Repainting a 1920 x 1080 editing view of a 4000 x 4000 picture (D 24, A 8,
// B 8, cell 2, rulers and grid on) at several zooms, with and without a
// floating selection over half the view; and a copy of the frame's bytes to
// compare with.
#include "editview_desktop.h"
#include "imaging/ydbase.h"
#include "window/ydc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace editview_bench;

// Times full repaints of an editing view, next to a plain memory copy of a frame of the same size.
// One scene, with its desktop, view and picture, is built on first use and shared by the repaint
// benchmarks, so each run sets its own tool and zoom before painting. A floating run also lifts a
// selection first and switches back to the hand tool at the end, so that later runs do not inherit
// the range tool.
struct Scene {
    Scene() {
        view.SetCellSize(2);
        view.Create(kViewRect, &desktop.host, 77);
        view.Setup(2);
        view.SetExtraPlanes(8);
        view.SetPixelGrid(true);
        view.ResizeBackBuffer();
        view.CreateImage(kSide, kSide, 24);
        YADIB* set = view.GetEditImage();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Bands of 82 by 58 pixels, or 41 by 29 cells, in twelve colours. Pixel (100, 60)
                // gives 1 + 3 * 1 = 4, drawn as 0x102030 * 5 = 0x50A0F0; the largest factor, 12,
                // still fits in 24 bits.
                const int c = ((x / 82) + 3 * (y / 58)) % 12;
                set->D()->SetPixel24(x, y, 0x102030u * static_cast<COLORREF>(c + 1));
                set->A()->SetPixel(x, y, static_cast<std::uint32_t>(c));
            }
        view.ImageReplaced(true);
        yplat::headless::PumpMessages();
    }
    // Must stay declared before the view: members are built in this order and destroyed in
    // reverse, so the host window exists for the view's whole life.
    Desktop desktop;
    YDBase view;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Repaint(benchmark::State& state, double zx, double zy, bool floating) {
    Scene& s = TheScene();
    YDBase& v = s.view;
    v.SetTool(YDBase::kToolHand, 0);
    v.SetZoomXY(zx, zy);
    if (floating) {
        v.SetTool(YDBase::kToolRange, 0);
        // Read after the zoom is set, because the visible part of the picture depends on it.
        const YRect visible = v.GetVisibleImageRect();
        // Takes the left half of the visible area. The mask rounds right and bottom down to even
        // numbers, in step with the cell size of 2; a midpoint of 959 becomes 958.
        v.selection = {visible.left, visible.top, (visible.left + visible.right) / 2 & ~1,
                       visible.bottom & ~1};
        v.LiftSelection({});
        v.selectionState = 4;
        v.viewOptions |= YDBase::kViewFloatingShown;
    }
    // Created once before the loop, so getting the device context is not timed.
    YClientDC dc(&v);
    for (auto _ : state) {
        v.PaintAll(&dc);
        benchmark::ClobberMemory();
    }
    state.counters["zoom_x"] = zx;
    state.counters["zoom_y"] = zy;
    if (floating) v.SetTool(YDBase::kToolHand, 0);
}

void BM_Repaint(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0));
    Repaint(state, zoom, zoom, false);
}
BENCHMARK(BM_Repaint)
    ->ArgName("zoom")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(14)
    ->Unit(benchmark::kMillisecond);

void BM_RepaintUnequalZoom(benchmark::State& state) {
    Repaint(state, 4, 4.57, false);
}
BENCHMARK(BM_RepaintUnequalZoom)->Unit(benchmark::kMillisecond);

void BM_RepaintFloating(benchmark::State& state) {
    Repaint(state, static_cast<double>(state.range(0)), static_cast<double>(state.range(0)), true);
}
BENCHMARK(BM_RepaintFloating)->ArgName("zoom")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The yardstick: one copy of a 24-bit full-HD frame.
void BM_FrameMemcpy(benchmark::State& state) {
    // Starting with size_t keeps the whole product in that type: 1920 * 1080 * 3 = 6,220,800
    // bytes.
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
