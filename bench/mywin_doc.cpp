// layer: app
// Open and Save of a full 2000 x 2000 stitch chart through the main window made
// as start-up makes it (headless, one core), beside the document codec's own
// read and write of the same document; and the main window's steps of an open
// that can be run alone: the colour-table sync and the refresh after a load.
#include "chartdoc_scene.h"
#include "mywin_desktop.h"

#include "chart/ychartdoc.h"

#include <benchmark/benchmark.h>

namespace {

// Start-up's main window and the chart document written once.
struct Desktop : mywin_bench::Desktop {
    Desktop() : mywin_bench::Desktop("doc") {
        win = StartUp();
        chartdoc_bench::MakeChart(chart);
        int code = 0;
        std::uint32_t error = 0;
        YChartDoc_Write(PathOf("chart.qxe"), chart, code, error);
    }
    YMyWin* win = nullptr;
    YChartDocData chart;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// The codec alone: the document into a record.
void BM_CodecRead(benchmark::State& state) {
    const YStr path = TheDesktop().PathOf("chart.qxe");
    for (auto _ : state) {
        YChartDocData back;
        YStr errors;
        int code = 0;
        if (YChartDoc_Read(path, back, errors, code) != YChartDocRead::kRead)
            state.SkipWithError("not read");
    }
}
BENCHMARK(BM_CodecRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// Open through the main window: the codec's read and everything the window takes.
void BM_OpenChart(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    const YStr path = desktop.PathOf("chart.qxe");
    for (auto _ : state)
        if (!desktop.win->LoadChart(path)) state.SkipWithError("not opened");
}
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two steps of the open on the chart opened: the colour indices against the
// table, and the refresh (zoom, list sort, recount, document state, undo bases).
void BM_OpenStep_SyncColorTable(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(desktop.PathOf("chart.qxe"));
    for (auto _ : state)
        desktop.win->SyncColorTable();
}
BENCHMARK(BM_OpenStep_SyncColorTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenStep_RefreshAfterLoad(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(desktop.PathOf("chart.qxe"));
    for (auto _ : state)
        desktop.win->RefreshAfterLoad(true, true, false);
}
BENCHMARK(BM_OpenStep_RefreshAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The codec alone: the record into a new document beside the old.
void BM_CodecWrite(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    const YStr path = desktop.PathOf("codec.qxe");
    for (auto _ : state) {
        int code = 0;
        std::uint32_t error = 0;
        if (!YChartDoc_Write(path, desktop.chart, code, error)) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_CodecWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save through the main window: recount, sort, the comment's file, the record
// filled (the planes lent), the codec's write and the window's after-save.
void BM_SaveChart(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(desktop.PathOf("chart.qxe"));
    desktop.win->chartPath = desktop.PathOf("saved.qxe");
    for (auto _ : state)
        if (!desktop.win->SaveChart()) state.SkipWithError("not saved");
}
BENCHMARK(BM_SaveChart)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
