// layer: app
// The colour table on the largest chart: 2000 x 2000 stitches in 200 colours
// with 10,000 back stitches. The recount, and the colour edits with their undo
// records, their Undo and their Redo; the bytes each edit adds to the view's
// undo lists.
#include "mywin_scene.h"

#include "app/ymywin.h"
#include "imaging/yshape.h"
#include "imaging/yshape_varitem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kColours = 200;
constexpr int kBackStitches = 10000;
constexpr int kPixels = YStitch::kMaxStitches * YStitch::kCellPixels;

COLORREF Colour(int i) {
    return RGB(static_cast<BYTE>(i * 37 + 1), static_cast<BYTE>(i * 11 + i / 7),
               static_cast<BYTE>(200 - i / 2));
}

YStr Name(int i) {
    YStr name;
    name.AssignText(std::to_string(100 + i).c_str());
    return name;
}

// Every cell stitched in a random colour of the table, one in eight left bare.
std::unique_ptr<YMyWin> MakeChart() {
    auto win = std::make_unique<YMyWin>();
    YStitch& view = win->stitch;
    view.CreateImage(kPixels, kPixels, 24);
    win->hasChart = true;
    for (int i = 0; i < kColours; ++i)
        win->AddColor(Colour(i), Name(i), nullptr, true, false);
    std::mt19937 random(7);
    mywin_bench::StitchAtRandom(
        *view.GetEditImage(), kColours, Colour,
        [](int c) { return static_cast<std::uint32_t>(c + 1); }, random);
    for (int i = 0; i < kBackStitches; ++i) {
        auto* shape = new YShape;
        const double frame[6] = {static_cast<double>(random() % 3990), 5.0, 4.0, 0.0, 0.0, 2.0};
        shape->Reset(YShape::kLine, frame);
        shape->applicationKind = i % 50 == 0 ? 9 : 1 + i % 3;
        shape->colour = Colour(static_cast<int>(random() % kColours));
        view.GetShapeSet()->Add(shape);
    }
    view.MarkPlanesChanged();
    win->ResetUndoHistories();
    return win;
}

YMyWin& Chart() {
    static std::unique_ptr<YMyWin> win = MakeChart();
    return *win;
}

// A colour no cell holds.
constexpr COLORREF kFresh = RGB(3, 250, 5);

enum class Edit { kReplace, kCombine, kDelete };

// One edit of row 1 (or of colour 1): replaced by a fresh colour, combined into
// colour 2, deleted.
void RunEdit(YMyWin& win, Edit edit) {
    const COLORREF first = win.colorList.GetItem(1)->color;
    win.colorList.SetCurSel(1, 0, false);
    switch (edit) {
    case Edit::kReplace: {
        YStr name;
        name.AssignText("fresh");
        win.ReplaceColor(first == kFresh ? Colour(0) : kFresh, name);
        break;
    }
    case Edit::kCombine:
        win.CombineColors(win.colorList.GetItem(2)->color);
        break;
    case Edit::kDelete:
        win.DeleteColor(first);
        break;
    }
}

// Shapes held by the line records of the view's lists.
double LineRecordShapes(const YStitch& view) {
    double n = 0;
    for (const YVarItemList* list : {&view.undoList, &view.redoList})
        for (YListNode* node = list->GetHead(); node; node = node->next) {
            const auto* item = static_cast<const YVarItem*>(node->item);
            if (item->TypeId() == kVarItemShapeSet)
                n += static_cast<const YVarItem_YShapeSet*>(item)->shapes.Count();
        }
    return n;
}

// Picture snapshot bytes (packed), the shapes copied into line records and the
// colour-list snapshot's rows that one edit adds.
void Report(benchmark::State& state, const YMyWin& win, std::size_t before) {
    constexpr double kMB = 1024.0 * 1024.0;
    state.counters["picture_MB"] = static_cast<double>(win.stitch.UndoBytes() - before) / kMB;
    const double shapes = LineRecordShapes(win.stitch);
    state.counters["line_shapes"] = shapes;
    state.counters["line_MB"] = shapes * static_cast<double>(sizeof(YShape)) / kMB;
    state.counters["list_KB"] =
        win.colorList.Count() * static_cast<double>(sizeof(YLBItem_Col)) / 1024.0;
}

void BM_RecountStitches(benchmark::State& state) {
    YMyWin& win = Chart();
    for (auto _ : state) {
        win.RecountStitches();
        benchmark::ClobberMemory();
    }
    state.counters["stitches"] = win.stitch.stitchTotal;
}
BENCHMARK(BM_RecountStitches)->Unit(benchmark::kMillisecond);

// The edit with its records; Undo outside the timing brings the chart back. The
// bytes are those one edit adds to the view's lists after a reset.
void BM_Edit(benchmark::State& state, Edit edit) {
    YMyWin& win = Chart();
    win.ResetUndoHistories();
    const std::size_t before = win.stitch.UndoBytes();
    RunEdit(win, edit);
    Report(state, win, before);
    win.Undo();
    for (auto _ : state) {
        RunEdit(win, edit);
        state.PauseTiming();
        win.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_Edit, Replace, Edit::kReplace)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Edit, Combine, Edit::kCombine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Edit, Delete, Edit::kDelete)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& state, Edit edit) {
    YMyWin& win = Chart();
    for (auto _ : state) {
        state.PauseTiming();
        RunEdit(win, edit);
        state.ResumeTiming();
        win.Undo();
    }
}
BENCHMARK_CAPTURE(BM_Undo, Replace, Edit::kReplace)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Undo, Combine, Edit::kCombine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Undo, Delete, Edit::kDelete)->Unit(benchmark::kMillisecond);

void BM_Redo(benchmark::State& state, Edit edit) {
    YMyWin& win = Chart();
    RunEdit(win, edit);
    win.Undo();
    for (auto _ : state) {
        win.Redo();
        state.PauseTiming();
        win.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_Redo, Replace, Edit::kReplace)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redo, Combine, Edit::kCombine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redo, Delete, Edit::kDelete)->Unit(benchmark::kMillisecond);

} // namespace
