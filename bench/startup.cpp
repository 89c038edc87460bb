// layer: app
// Start-up on the headless desktop: the application's InitInstance with the
// splash to the end of the main window's OnCreate, and the two data-file
// stages in it: the textures and thread palette 1.
#include "app/ymyapp.h"
#include "app/ymywin.h"
#include "chart/ydatafile.h"
#include "chart/ypalette.h"
#include "foundation/yapppaths.h"
#include "foundation/yservices.h"
#include "imaging/yimagefile.h"
#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "platform/winprocess.h"
#include "window/ywinapp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

YStr Text(const std::string& s) {
    YStr out;
    out.AssignText(s.c_str());
    return out;
}

// The headless desktop, a settings folder of its own and the generated data file.
struct Desktop {
    Desktop() {
        const std::filesystem::path config =
            std::filesystem::temp_directory_path() /
            ("tandrel-bench-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        yplat::headless::Reset();
        app.reset(static_cast<YMyApp*>(YMyApp_Make()));
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YAppPaths_Init(YStr());
        YSetUILanguage(kUILanguageEnglish);
        YMyWin::SetProgramFolder(Text(Y_PROGRAM_DIR "/"));
    }
    std::unique_ptr<YMyApp> app;
};

Desktop& TheDesktop() {
    static Desktop desktop;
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
    const YStr data = Text(Y_PROGRAM_DIR "/YRT5004.DAT");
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
    const YStr data = Text(Y_PROGRAM_DIR "/YRT5004.DAT");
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
