// layer: app
// The colour table brought in line with the largest chart: 2000 x 2000
// stitches in 200 colours of the palette, one cell in eight bare. Renew: the
// table holds every colour and the indices are stale. Add: the table is empty,
// every colour is added from the palette as the run meets it.
#include "mywin_scene.h"

#include "app/ymywin.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

namespace {

constexpr int kColours = 200;
constexpr int kPixels = YStitch::kMaxStitches * YStitch::kCellPixels;

COLORREF Colour(int i) {
    return RGB(static_cast<BYTE>(i * 37 + 1), static_cast<BYTE>(i * 11 + i / 7),
               static_cast<BYTE>(200 - i / 2));
}

std::unique_ptr<YMyWin> MakeChart() {
    auto win = std::make_unique<YMyWin>();
    mywin_bench::FillPalette(win->palette, 20, 10, kColours, Colour);
    YStitch& view = win->stitch;
    view.CreateImage(kPixels, kPixels, 24);
    win->hasChart = true;
    std::mt19937 random(7);
    mywin_bench::StitchAtRandom(
        *view.GetEditImage(), kColours, Colour,
        [](int c) { return static_cast<std::uint32_t>(c % 7); }, random);
    view.MarkPlanesChanged();
    return win;
}

YMyWin& Chart() {
    static std::unique_ptr<YMyWin> win = MakeChart();
    return *win;
}

// As a new chart empties it: the rows with their count, the entries, the numbering.
void EmptyTable(YMyWin& win) {
    win.colorList.Clear();
    win.stitch.markTable.Clear();
    win.nextColorNumber = 1;
}

// Every index made wrong again, so that each run writes every stitched pixel.
void StaleIndices(YMyWin& win) {
    YDIB& a = *win.stitch.GetEditImage()->A();
    for (int y = 0; y < a.Height(); ++y) {
        std::uint8_t* row = a.RowBits(y);
        for (int x = 0; x < a.Width(); ++x)
            if (row[x]) row[x] = 250;
    }
}

void BM_SyncColorTable_Renew(benchmark::State& state) {
    YMyWin& win = Chart();
    EmptyTable(win);
    win.SyncColorTable();
    for (auto _ : state) {
        state.PauseTiming();
        StaleIndices(win);
        state.ResumeTiming();
        win.SyncColorTable();
    }
    state.counters["colours"] = win.colorList.Count();
}
BENCHMARK(BM_SyncColorTable_Renew)->Unit(benchmark::kMillisecond);

void BM_SyncColorTable_Add(benchmark::State& state) {
    YMyWin& win = Chart();
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTable(win);
        state.ResumeTiming();
        win.SyncColorTable();
    }
    state.counters["colours"] = win.colorList.Count();
}
BENCHMARK(BM_SyncColorTable_Add)->Unit(benchmark::kMillisecond);

} // namespace
