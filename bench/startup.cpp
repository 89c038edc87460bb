// layer: app
// Start-up on the headless desktop: the application's InitInstance with the
// splash to the end of the main window's OnCreate, and the two data-file
// stages in it: the textures and thread palette 1.
#include "mywin_desktop.h"

#include "chart/ydatafile.h"
#include "chart/ypalette.h"
#include "imaging/yimagefile.h"
#include "ytest_paths.h"

#include <benchmark/benchmark.h>

namespace {

using mywin_bench::Desktop;
using mywin_bench::Text;

Desktop& TheDesktop() {
    static Desktop desktop("startup");
    return desktop;
}

void CloseMainWindow() {
    if (YWin0* main = YWinApp_MainFrame()) YWinApp_DestroyWindow(main);
}

// InitInstance to the end of OnCreate: splash, window, every child and list.
void BM_StartUp(benchmark::State& state) {
    YMyApp& app = *TheDesktop().app;
    for (auto _ : state) {
        app.InitInstance();
        state.PauseTiming();
        CloseMainWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// "RIMG" out of the data file into a temporary file, then decoded.
void BM_Textures(benchmark::State& state) {
    TheDesktop();
    const YStr data = Text(ytest::DataFile().c_str());
    for (auto _ : state) {
        YDataEntryFile entry;
        entry.Extract(data, Text("RIMG"));
        YDIB textures(true);
        int status = 0;
        YImageFile_LoadDIB(kImageTypePng, &textures, entry.Path(), &status);
        benchmark::DoNotOptimize(textures.Width());
    }
}
BENCHMARK(BM_Textures)->Unit(benchmark::kMillisecond);

// Palette 1 into a palette window of the main window's set-up.
void BM_Palette1(benchmark::State& state) {
    TheDesktop();
    const YStr data = Text(ytest::DataFile().c_str());
    for (auto _ : state) {
        YStitchPal palette;
        palette.cellWidth = 60;
        palette.cellHeight = 20;
        palette.Setup(0, 0, 0);
        int code = 0;
        benchmark::DoNotOptimize(YPalette_LoadFromData(code, data, 1, &palette, nullptr));
    }
}
BENCHMARK(BM_Palette1)->Unit(benchmark::kMillisecond);

} // namespace
