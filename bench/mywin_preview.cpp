// layer: app
// Preview/Print of the largest chart: 2000 x 2000 stitches in 16 colours on
// the main window of the headless desktop, from the command to the preview's
// first page painted; the finished picture's size is reported.
#include "app/ymywin.h"
#include "foundation/yapppaths.h"
#include "foundation/yservices.h"
#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "platform/winprocess.h"
#include "window/yform.h"
#include "window/ywinapp.h"
#include "ytest_paths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Sets up one main window with a fully stitched chart on first use and keeps it in a static, so
// the set-up stays off the clock and each pass previews the same chart. A pass sends the preview
// command and pumps the headless message queue while timed. With the clock stopped it then checks
// that a preview and a finished picture exist, notes the size and presses Back, ready for the next
// pass.
constexpr int kColours = 16;
constexpr int kPixels = YStitch::kMaxStitches * YStitch::kCellPixels;

YStr Text(const std::string& s) {
    YStr out;
    out.AssignText(s.c_str());
    return out;
}

// Indices 0 to 15 keep each channel within a byte: 15 gives red 225, green 60, blue 145.
COLORREF Colour(int i) {
    return RGB(static_cast<BYTE>(i * 15), static_cast<BYTE>(255 - i * 13),
               static_cast<BYTE>(i * 7 + 40));
}

// The main window as start-up makes it, holding the chart.
YMyWin* MakeWindow() {
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() /
        ("tandrel-bench-preview-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(config);
    // Has to precede YAppPaths_Init, so that whatever reads the variable from there on gets this
    // process's own folder instead of the user's.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    yplat::headless::Reset();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    YAppPaths_Init(YStr());
    YSetUILanguage(kUILanguageEnglish);
    YMyWin::SetProgramFolder(Text((ytest::ProgramDir().string() + "/").c_str()));
    YForm<YMyWin> form; // a modeless main window outlives its holder
    if (!form.Create(nullptr, 0)) return nullptr;
    YMyWin* win = form.Get();
    win->Show();
    YStitch& view = win->stitch;
    view.CreateImage(kPixels, kPixels, 24);
    view.ImageReplaced(true);
    for (int i = 0; i < kColours; ++i)
        win->AddColor(Colour(i), Text(std::to_string(100 + i)), nullptr, false, false);
    YADIB& planes = *view.GetEditImage();
    for (int y = 0; y < kPixels; ++y)
        for (int x = 0; x < kPixels; ++x) {
            // Halving gives each 2 x 2 block one colour. Steps of 7 across and 3 down, modulo 16,
            // keep neighbours in a row or column different: the top row starts 0, 7, 14, 5.
            const int c = (x / 2 * 7 + y / 2 * 3) % kColours;
            planes.D()->SetPixel(x, y, Colour(c));
            planes.A()->SetPixel(x, y, static_cast<std::uint32_t>(c + 1));
        }
    view.MarkPlanesChanged();
    win->RefreshAfterLoad(false, true, false);
    yplat::headless::PumpMessages();
    return win;
}

void BM_PreviewLargestChart(benchmark::State& state) {
    static YMyWin* win = MakeWindow();
    if (!win) {
        state.SkipWithError("no main window");
        return;
    }
    double megapixels = 0;
    for (auto _ : state) {
        win->DoCommand(YMyWin::kCmdPreview);
        yplat::headless::PumpMessages();
        state.PauseTiming();
        YPreviewQXE* preview = win->previewHolder.Get();
        if (!preview || !win->stitch.finishedImage) {
            // SkipWithError only marks the run as failed; the return is what leaves the loop.
            state.SkipWithError("no preview");
            return;
        }
        const YDIB& picture = *win->stitch.finishedImage;
        // The cast comes before the product, which in int would overflow for a picture of 50,000 x
        // 50,000.
        megapixels = static_cast<double>(picture.Width()) * picture.Height() / 1e6;
        preview->BackButton().Notify(YButton::kCodeClicked);
        yplat::headless::PumpMessages();
        state.ResumeTiming();
    }
    state.counters["picture_MP"] = megapixels;
}
BENCHMARK(BM_PreviewLargestChart)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
