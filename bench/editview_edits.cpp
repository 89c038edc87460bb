// layer: imaging
// Tool edits on a 4000 x 4000 chart-like picture (D 24, A 8, B 8, cell 2) in a
// 1920 x 1080 line-layer view, each from the press to the release through the
// view's pointer events, with its undo record and the refresh of the kept
// copy; the first edit after a whole-picture colour replacement; and a copy
// of the picture's bytes to compare with.
#include "editview_desktop.h"
#include "imaging/ypboxv.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace editview_bench;

constexpr int kCell = 2;
constexpr COLORREF kColours[12] = {0xFFFFFF, 0x2040A0, 0x30C060, 0xE0E0E0, 0x8040C0, 0x10B0F0,
                                   0x404040, 0xC08080, 0x60A0E0, 0x905020, 0xF0F080, 0x0000C0};
// The flood fill's region: a square of cells of its own colour.
constexpr YRect kRegion{1500, 400, 1699, 599};
constexpr COLORREF kRegionColour = 0x123456;

std::uint32_t Noise(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352D;
    v ^= v >> 15;
    v *= 0x846CA68B;
    return v ^ (v >> 16);
}

// Areas of one thread with scattered other stitches.
int CellColour(int cx, int cy) {
    const std::uint32_t n = Noise(static_cast<std::uint32_t>(cy * 4096 + cx));
    if (n % 23 == 0) return static_cast<int>(n % 12);
    return ((cx / 41) + 3 * (cy / 29)) % 12;
}

struct Scene {
    Scene() {
        view.SetCellSize(kCell);
        view.Create(kViewRect, &desktop.host, 77);
        view.Setup(2);
        view.SetExtraPlanes(8);
        view.ResizeBackBuffer();
        view.CreateImage(kSide, kSide, 24);
        YADIB* set = view.GetEditImage();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool region = x >= kRegion.left && x <= kRegion.right && y >= kRegion.top &&
                                    y <= kRegion.bottom;
                const int c = region ? 12 : CellColour(x / kCell, y / kCell);
                set->D()->SetPixel24(x, y, region ? kRegionColour : kColours[c]);
                set->A()->SetPixel(x, y, static_cast<std::uint32_t>(c));
                set->B()->SetPixel(x, y, region ? 2 : (c ? 1 : 0));
            }
        view.ImageReplaced(true);
        view.SetZoom(1);
        view.LayoutView();
        yplat::headless::PumpMessages();
    }
    Desktop desktop;
    YPBoxV view;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

YMouseEvent Event(int x, int y, int button, std::uint16_t held) {
    YMouseEvent e;
    e.x = x;
    e.y = y;
    e.buttons = held;
    e.SetEventButton(button);
    return e;
}

// Client points of picture pixels at zoom 1, scrolled to the top-left.
int Cx(YDBase& v, int x) {
    return v.origin.x + x;
}
int Cy(YDBase& v, int y) {
    return v.origin.y + y;
}

void Press(YDBase& v, int x, int y) {
    v.OnMouseMove(Event(Cx(v, x), Cy(v, y), YMouseEvent::kNone, 0));
    v.OnButtonDown(Event(Cx(v, x), Cy(v, y), YMouseEvent::kEventLeft, YMouseEvent::kLeft));
}
void Move(YDBase& v, int x, int y) {
    v.OnMouseMove(Event(Cx(v, x), Cy(v, y), YMouseEvent::kNone, YMouseEvent::kLeft));
}
void Release(YDBase& v, int x, int y) {
    v.OnButtonUp(Event(Cx(v, x), Cy(v, y), YMouseEvent::kEventLeft, 0));
}

// Foreground values that differ from every cell and from the last edit's.
void NextColour(YDBase& v, int step) {
    v.foreground[0] = 0x010101u * static_cast<COLORREF>(20 + step % 2);
    v.foreground[1] = static_cast<std::uint32_t>(20 + step % 2);
    v.foreground[2] = static_cast<std::uint32_t>(20 + step % 2);
}

// Rulers and status strip (mode 2) or none (0), from the benchmark's argument.
void Prepare(benchmark::State& state, YPBoxV& v, int tool) {
    v.SetRulerMode(static_cast<int>(state.range(0)));
    v.ResizeBackBuffer();
    v.SetTool(tool, 0);
    v.SetZoom(1);
    v.LayoutView();
    v.ResetUndo();
}

void Finish(benchmark::State& state, YPBoxV& v) {
    state.counters["undo_items"] = v.undoList.GetCount();
    state.counters["rulers"] = static_cast<double>(state.range(0));
    v.ResetUndo();
}

void BM_PencilDot(benchmark::State& state) {
    YPBoxV& v = TheScene().view;
    Prepare(state, v, YPBox::kToolPencil);
    int step = 0;
    for (auto _ : state) {
        NextColour(v, step);
        const int x = 100 + 2 * (step++ % 400);
        Press(v, x, 300);
        Release(v, x, 300);
    }
    Finish(state, v);
}
BENCHMARK(BM_PencilDot)->ArgName("rulers")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BoxFill100(benchmark::State& state) {
    YPBoxV& v = TheScene().view;
    Prepare(state, v, YPBox::kToolBoxFill);
    int step = 0;
    for (auto _ : state) {
        NextColour(v, step);
        const int x = 200 + 2 * (step++ % 300);
        Press(v, x, 200);
        Move(v, x + 50, 250);
        Move(v, x + 98, 298);
        Release(v, x + 98, 298);
    }
    Finish(state, v);
}
BENCHMARK(BM_BoxFill100)->ArgName("rulers")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BrushStroke50(benchmark::State& state) {
    YPBoxV& v = TheScene().view;
    Prepare(state, v, YPBox::kToolBrush);
    v.brush = YPBox::FootprintOfSize(0, 3);
    int step = 0;
    for (auto _ : state) {
        NextColour(v, step);
        const int y = 100 + 2 * (step++ % 400);
        Press(v, 300, y);
        for (int i = 1; i <= 50; ++i)
            Move(v, 300 + 8 * i, y + 2 * (i % 5));
        Release(v, 700, y);
    }
    Finish(state, v);
}
BENCHMARK(BM_BrushStroke50)->ArgName("rulers")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FloodFill200(benchmark::State& state) {
    YPBoxV& v = TheScene().view;
    Prepare(state, v, YPBox::kToolFill);
    int step = 0;
    for (auto _ : state) {
        NextColour(v, step++);
        Press(v, kRegion.left + 50, kRegion.top + 50);
        Release(v, kRegion.left + 50, kRegion.top + 50);
    }
    Finish(state, v);
}
BENCHMARK(BM_FloodFill200)->ArgName("rulers")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// A whole-picture step (untimed), then a pencil dot, whose press brings the
// whole copy level with the planes.
void BM_DotAfterColourReplacement(benchmark::State& state) {
    YPBoxV& v = TheScene().view;
    Prepare(state, v, YPBox::kToolPencil);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.BeginImageChange(false);
        YADIB_ReplaceValue(v.GetEditImage(), kColours[1 + step % 2], kColours[2 - step % 2], false);
        v.EndImageChange();
        NextColour(v, step);
        state.ResumeTiming();
        const int x = 100 + 2 * (step++ % 400);
        Press(v, x, 300);
        Release(v, x, 300);
    }
    Finish(state, v);
}
BENCHMARK(BM_DotAfterColourReplacement)
    ->ArgName("rulers")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_PictureMemcpy(benchmark::State& state) {
    const YADIB& set = *TheScene().view.GetEditImage();
    std::vector<std::uint8_t> target;
    std::size_t bytes = 0;
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        bytes += static_cast<std::size_t>(set.Plane(i)->Stride()) * set.Plane(i)->Height();
    target.resize(bytes);
    for (auto _ : state) {
        std::uint8_t* to = target.data();
        for (int i = 0; i < YADIB::kPlaneCount; ++i) {
            const YDIB* p = set.Plane(i);
            const std::size_t n = static_cast<std::size_t>(p->Stride()) * p->Height();
            std::memcpy(to, p->Bits(), n);
            to += n;
        }
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PictureMemcpy)->Unit(benchmark::kMillisecond);

} // namespace
