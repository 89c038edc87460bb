// layer: app
// File > Import on the main window made as start-up makes it: a generated
// photo-like 4000 x 3000 JPEG into a 2000 x 1500 chart with 32 and with 214
// colours, the import dialog answered as soon as it shows. Each step is timed
// from the import's progress points: load (to the dialog), the new chart and
// the resize, the colour division, the colour picking, the mapping to thread
// colours, the replacement, the colour table, the chart's planes with the
// table sync and the refresh, and the recount.
#include "mywin_desktop.h"
#include "photo_scene.h"

#include "app/ydlg_newimage.h"
#include "imaging/yimagefile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

using mywin_bench::Text;

// Start-up's main window and the picture.
struct Desktop : mywin_bench::Desktop {
    Desktop() : mywin_bench::Desktop("import") {
        win = StartUp();
        YDIB photo;
        PaintPhoto(photo, kWidth, kHeight);
        path = PathOf("photo.jpg");
        int status = 0;
        YImageFile_SaveDIB(kImageTypeJpeg, &photo, path, &status);
    }
    YMyWin* win = nullptr;
    YStr path;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// The import dialog's answer: a 2000-stitch-wide chart of the colour count.
struct Answer {
    int colours = 32;
    Clock::time_point shown;
    bool answered = false;
};
Answer answer;

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR, DWORD) {
    auto* d = dynamic_cast<YDlg_NewImage*>(YWin0::FromHandle(GetForegroundWindow()));
    if (!d || answer.answered) return;
    answer.shown = Clock::now();
    answer.answered = true;
    YFormLayout& f = d->Form();
    f.SetWidgetText(YDlg_NewImage::kIdWidth, Text("2000"));
    d->SyncImportSize(YDlg_NewImage::kIdWidth);
    d->UpdateSizeTexts(YDlg_NewImage::kIdWidth);
    f.SetWidgetText(YDlg_NewImage::kIdColors, Text(std::to_string(answer.colours)));
    for (int i = 1; i <= d->ButtonCount(); ++i)
        if (d->BarButton(i)->Id() == YDlgBase::kIdOk)
            YWin0_PostCommand(d, 1, d->BarButton(i), YDlgBase::kIdOk);
}

// The step that ends at each progress point.
const std::map<int, const char*> kSteps = {
    {10, "newchart_resize"}, {20, "divide"}, {30, "pick"},        {40, "map"},
    {50, "replace"},         {70, "table"},  {80, "planes_sync"}, {100, "recount"},
};

void BM_Import(benchmark::State& state) {
    Desktop& desk = TheDesktop();
    YMyWin& win = *desk.win;
    answer.colours = static_cast<int>(state.range(0));
    std::map<std::string, double> totals;
    Clock::time_point last;
    win.onImportProgress = [&](int percent) {
        const Clock::time_point now = Clock::now();
        if (percent == 0) {
            last = now;
            return;
        }
        if (percent == 10) {
            totals["load"] +=
                std::chrono::duration<double, std::milli>(answer.shown - last).count();
            last = answer.shown;
        }
        totals[kSteps.at(percent)] += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    };
    const UINT_PTR timer = SetTimer(nullptr, 1, 1, AnswerDialog);
    for (auto _ : state) {
        answer.answered = false;
        win.ImportImage(desk.path);
    }
    KillTimer(nullptr, timer);
    win.onImportProgress = nullptr;
    for (const auto& [name, ms] : totals)
        state.counters[name + "_ms"] = ms / static_cast<double>(state.iterations());
    state.counters["rows"] = win.colorList.Count();
    if (win.stitch.chartInfo.width != 2000) state.SkipWithError("the chart is not 2000 wide");
}
BENCHMARK(BM_Import)->Arg(32)->Arg(214)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
