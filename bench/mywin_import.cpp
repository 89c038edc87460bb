// layer: app
// File > Import on the main window made as start-up makes it: a generated
// photo-like 4000 x 3000 JPEG into a 2000 x 1500 chart with 32 and with 214
// colours, the import dialog answered as soon as it shows. Each step is timed
// from the import's progress points: load (to the dialog), the new chart and
// the resize, the colour division, the colour picking, the mapping to thread
// colours, the replacement, the colour table, the chart's planes with the
// table sync and the refresh, and the recount.
#include "app/ydlg_newimage.h"
#include "app/ymyapp.h"
#include "app/ymywin.h"
#include "foundation/yapppaths.h"
#include "foundation/yservices.h"
#include "imaging/yimagefile.h"
#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "platform/winprocess.h"
#include "window/ywinapp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

YStr Text(const std::string& s) {
    YStr out;
    out.AssignText(s.c_str());
    return out;
}

// Smooth light and colour fields with fine noise, as in a photograph.
void Photo(YDIB& p) {
    p.Allocate(24, kWidth, kHeight);
    std::uint32_t seed = 1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const double fx = x / 600.0, fy = y / 450.0;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const auto channel = [&](double v) {
                return static_cast<BYTE>(std::clamp(static_cast<int>(v) + noise, 0, 255));
            };
            p.SetPixel24(x, y,
                         RGB(channel(128 + 100 * std::sin(fx + 0.3 * fy)),
                             channel(120 + 90 * std::cos(fy * 1.3 - fx * 0.4)),
                             channel(110 + 80 * std::sin(fx * 0.7 + fy * 0.9 + 1))));
        }
}

// The headless desktop, a settings folder of its own, the main window and the picture.
struct Desktop {
    Desktop() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("tandrel-import-bench-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        yplat::headless::Reset();
        app.reset(static_cast<YMyApp*>(YMyApp_Make()));
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YAppPaths_Init(YStr());
        YSetUILanguage(kUILanguageEnglish);
        YMyWin::SetProgramFolder(Text(Y_PROGRAM_DIR "/"));
        app->InitInstance();
        win = dynamic_cast<YMyWin*>(YWinApp_MainFrame());
        YDIB photo;
        Photo(photo);
        path = Text((folder / "photo.jpg").string());
        int status = 0;
        YImageFile_SaveDIB(kImageTypeJpeg, &photo, path, &status);
    }
    std::unique_ptr<YMyApp> app;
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
