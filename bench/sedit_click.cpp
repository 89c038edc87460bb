// layer: controls
// A click on a 100,000-character row of a multi-line text editor: the pointer
// mapped to a row and column and the caret placed there, scrolled far into the
// row; and mapping a point past the row's end, which walks the whole row.
#include "sedit_scene.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRowLength = 100000;

struct Scene : sedit_bench::EditorScene {
    Scene() {
        row = edit.lines.RowAt(1);
        row->AssignText(sedit_bench::Words(kRowLength, true).c_str());
        edit.lines.Append()->AssignText("second row");
        edit.ResetView();
        edit.LayoutScrollBars();
        yplat::headless::PumpMessages();
    }
    YSEditLineData* row = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ClickFarIntoALongRow(benchmark::State& state) {
    Scene& s = TheScene();
    s.edit.scrollX = -32000;
    const int y = s.edit.topMargin + s.edit.rowHeight / 2;
    int x = 400;
    for (auto _ : state) {
        s.edit.MoveCaretToPoint(x, y);
        benchmark::DoNotOptimize(s.edit.caretColumn);
        x = x == 400 ? 401 : 400;
    }
    state.counters["column"] = s.edit.caretColumn;
}
BENCHMARK(BM_ClickFarIntoALongRow)->Unit(benchmark::kMicrosecond);

void BM_PointPastTheEndOfALongRow(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.edit.PixelToColumn(s.row, 10000000));
}
BENCHMARK(BM_PointPastTheEndOfALongRow)->Unit(benchmark::kMicrosecond);

} // namespace
