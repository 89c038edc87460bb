// layer: imaging
// Tool edits on a 4000 x 4000 chart-like picture (D 24, A 8, B 8, cell 2) in a
// 1920 x 1080 line-layer view, each from the press to the release through the
// view's pointer events, with its undo record and the refresh of the kept
// copy; the first edit after a whole-picture colour replacement; the
// replacement's own records; and a copy of the picture's bytes to compare with.
#include "editview_chart.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace editview_bench;

Scene& TheScene() {
    static Scene scene;
    return scene;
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

// The records of a whole-picture colour replacement (the replacement itself
// untimed): the before-state, right after another such step or after a
// pencil dot, and the after-state, with the kept copy brought level.
void BM_ReplacementRecords(benchmark::State& state) {
    YPBoxV& v = TheScene().view;
    const bool afterDot = state.range(0) != 0;
    v.SetRulerMode(0);
    v.ResizeBackBuffer();
    v.SetTool(YPBox::kToolPencil, 0);
    v.SetZoom(1);
    v.LayoutView();
    v.ResetUndo();
    int step = 0;
    for (auto _ : state) {
        if (afterDot) {
            state.PauseTiming();
            NextColour(v, step);
            const int x = 100 + 2 * (step % 400);
            Press(v, x, 300);
            Release(v, x, 300);
            state.ResumeTiming();
        }
        v.BeginImageChange(false);
        state.PauseTiming();
        YADIB_ReplaceValue(v.GetEditImage(), kColours[1 + step % 2], kColours[2 - step % 2], false);
        v.MarkPlanesChanged();
        state.ResumeTiming();
        v.EndImageChange();
        ++step;
    }
    state.counters["undo_MB"] = static_cast<double>(v.UndoBytes()) / 1e6;
    state.counters["undo_items"] = v.undoList.GetCount();
    v.ResetUndo();
}
BENCHMARK(BM_ReplacementRecords)
    ->ArgName("after_dot")
    ->Arg(0)
    ->Arg(1)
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
