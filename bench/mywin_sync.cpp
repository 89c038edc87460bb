// layer: app
// The colour table brought in line with the largest chart: 2000 x 2000
// stitches in 200 colours of the palette, one cell in eight bare. Renew: the
// table holds every colour and the indices are stale. Add: the table is empty,
// every colour is added from the palette as the run meets it.
#include "app/ymywin.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kColours = 200;
constexpr int kPixels = YStitch::kMaxStitches * YStitch::kCellPixels;

COLORREF Colour(int i) {
    return RGB(static_cast<BYTE>(i * 37 + 1), static_cast<BYTE>(i * 11 + i / 7),
               static_cast<BYTE>(200 - i / 2));
}

// A palette of 20 x 10 cells, cell i holding colour i named "100" + i.
void FillPalette(YStitchPal& palette) {
    palette.Setup(0, 20, 10);
    palette.AllocTextTables(kColours);
    YADIB& planes = *palette.GetEditImage();
    for (int i = 0; i < kColours; ++i) {
        const int x = i / 10, y = i % 10;
        planes.D()->SetPixel(x, y, Colour(i));
        const std::string name = std::to_string(100 + i);
        palette.Table(YPalWin::kTableNames)
            ->GetAt(palette.CellIndex(x, y))
            ->AssignText(name.c_str());
    }
    palette.MarkPlanesChanged();
}

std::unique_ptr<YMyWin> MakeChart() {
    auto win = std::make_unique<YMyWin>();
    FillPalette(win->palette);
    YStitch& view = win->stitch;
    view.CreateImage(kPixels, kPixels, 24);
    win->hasChart = true;
    YADIB& planes = *view.GetEditImage();
    std::mt19937 random(7);
    for (int y = 0; y < kPixels; y += 2)
        for (int x = 0; x < kPixels; x += 2) {
            const int c = static_cast<int>(random() % kColours);
            if (random() % 8 == 0) continue;
            for (int q = 0; q < 4; ++q) {
                planes.D()->SetPixel(x + q % 2, y + q / 2, Colour(c));
                planes.A()->SetPixel(x + q % 2, y + q / 2, static_cast<std::uint32_t>(c % 7));
            }
        }
    view.MarkPlanesChanged();
    return win;
}

YMyWin& Chart() {
    static std::unique_ptr<YMyWin> win = MakeChart();
    return *win;
}

void EmptyTable(YMyWin& win) {
    win.colorList.DeleteAllItems();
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
