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

constexpr int kOtherSide = 2000; // pixels of the other chart

// Start-up's main window, the chart document and one of another size written once.
struct Desktop : mywin_bench::Desktop {
    Desktop() : mywin_bench::Desktop("doc") {
        win = StartUp();
        int code = 0;
        std::uint32_t error = 0;
        YChartDocData other;
        chartdoc_bench::MakeChart(other, kOtherSide);
        YChartDoc_Write(PathOf("other.qxe"), other, code, error);
        chartdoc_bench::MakeChart(chart);
        YChartDoc_Write(PathOf("chart.qxe"), chart, code, error);
    }
    // Open as the command runs it, up to the chart painted on the screen.
    bool Open(const char* name) {
        const bool opened = win->LoadChart(PathOf(name));
        yplat::headless::PumpMessages();
        return opened;
    }
    YMyWin* win = nullptr;
    YChartDocData chart;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// The codec alone: the document into a new record.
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
BENCHMARK(BM_CodecRead)->Apply(chartdoc_bench::Rounds);

// Open through the main window, the codec's read and everything the window
// takes, over the chart itself (opened before each round, untimed): the
// planes and the kept copy of the same size are written over in place.
void BM_OpenChart(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.Open("chart.qxe");
    for (auto _ : state)
        if (!desktop.Open("chart.qxe")) state.SkipWithError("not opened");
}
BENCHMARK(BM_OpenChart)->Apply(chartdoc_bench::Rounds);

// The same over a chart of another size, as the first open after start-up
// is: the planes and the kept copy are made anew.
void BM_OpenChartOverOther(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.Open("other.qxe");
    for (auto _ : state)
        if (!desktop.Open("chart.qxe")) state.SkipWithError("not opened");
}
BENCHMARK(BM_OpenChartOverOther)->Apply(chartdoc_bench::Rounds);

// Two steps of the open on the chart opened: the colour indices against the
// table, and the refresh (zoom, list sort, recount, document state, undo bases).
void BM_OpenStep_SyncColorTable(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(desktop.PathOf("chart.qxe"));
    for (auto _ : state)
        desktop.win->SyncColorTable();
}
BENCHMARK(BM_OpenStep_SyncColorTable)->Apply(chartdoc_bench::Rounds);

void BM_OpenStep_RefreshAfterLoad(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    desktop.win->LoadChart(desktop.PathOf("chart.qxe"));
    for (auto _ : state)
        desktop.win->RefreshAfterLoad(true, true, false);
}
BENCHMARK(BM_OpenStep_RefreshAfterLoad)->Apply(chartdoc_bench::Rounds);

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
