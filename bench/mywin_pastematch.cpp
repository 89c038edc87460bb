// layer: app
// Paste colour matching of a pasted 2000 x 2000 picture of 10,000 distinct
// colours in random order onto a palette of 150 cells, the colour table empty
// at each run: every colour matched once (nearest palette colour), every pixel
// rewritten in one pass.
#include "mywin_scene.h"

#include "app/ymywin.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kCells = 150;
constexpr int kColours = 10000;
constexpr int kPixels = 2000;

// Palette colours spread over the cube: 6 x 5 x 5 steps.
COLORREF CellColour(int i) {
    return RGB(static_cast<BYTE>(20 + (i % 6) * 43), static_cast<BYTE>(15 + (i / 6 % 5) * 55),
               static_cast<BYTE>(10 + (i / 30) * 57));
}

// Pasted colours, none of them black, white or a palette colour.
COLORREF PastedColour(int i) {
    return RGB(static_cast<BYTE>(1 + i % 250), static_cast<BYTE>(3 + (i / 250) * 6),
               static_cast<BYTE>(7 + (i * 13) % 240));
}

struct Scene {
    std::unique_ptr<YMyWin> win = std::make_unique<YMyWin>();
    std::vector<std::uint8_t> pasted; // the D rows as pasted
};

Scene MakeScene() {
    Scene scene;
    YMyWin& win = *scene.win;
    mywin_bench::FillPalette(win.palette, 15, 10, kCells, CellColour);
    YStitch& view = win.stitch;
    view.CreateImage(40, 40, 24);
    win.hasChart = true;
    view.CreateFloating(kPixels, kPixels);
    YDIB& d = *view.GetFloatImage()->D();
    std::mt19937 random(11);
    for (int y = 0; y < kPixels; ++y)
        for (int x = 0; x < kPixels; ++x)
            d.SetPixel(x, y, PastedColour(static_cast<int>(random() % kColours)));
    const std::size_t row = static_cast<std::size_t>(kPixels) * 3;
    scene.pasted.resize(row * kPixels);
    for (int y = 0; y < kPixels; ++y)
        std::memcpy(&scene.pasted[row * static_cast<std::size_t>(y)], d.RowBits(y), row);
    view.pasteKind = 'D';
    return scene;
}

void Restore(Scene& scene) {
    YMyWin& win = *scene.win;
    win.colorList.Clear();
    win.stitch.markTable.Clear();
    win.nextColorNumber = 1;
    win.ResetUndoHistories();
    YDIB& d = *win.stitch.GetFloatImage()->D();
    const std::size_t row = static_cast<std::size_t>(kPixels) * 3;
    for (int y = 0; y < kPixels; ++y)
        std::memcpy(d.RowBits(y), &scene.pasted[row * static_cast<std::size_t>(y)], row);
}

void BM_MatchPastedColors(benchmark::State& state) {
    static Scene scene = MakeScene();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(scene);
        state.ResumeTiming();
        scene.win->MatchPastedColors();
    }
    state.counters["colours"] = scene.win->colorList.Count();
}
BENCHMARK(BM_MatchPastedColors)->Unit(benchmark::kMillisecond);

} // namespace
