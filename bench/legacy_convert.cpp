// layer: app
// Converting the largest older chart (2000 x 2000 stitches) through colour maps
// of 500 colours.
#include "app/ymywin.h"
#include "chart/ylegacycolormap.h"
#include "imaging/yshape.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int kColours = 500;
constexpr int kMapWidth = 64;
// Rounded up to whole rows: 563 / 64 gives 8 rows, 512 pixels for 500 colours.
constexpr int kMapHeight = (kColours + kMapWidth - 1) / kMapWidth;
constexpr int kPixels = YStitch::kMaxStitches * YStitch::kCellPixels;

// Red and green wrap at 256, while blue falls from 255 to 6 without wrapping. Only neighbours such
// as 0 and 1 share a blue value, and their reds differ by 37, so all 500 colours are distinct.
COLORREF Colour(int i) {
    return RGB(static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 11 + i / 7),
               static_cast<BYTE>(255 - i / 2));
}

// Old colour i becomes colour i + 1, so that a converted chart converts again.
void MakeMaps(YLegacyColorMap& maps) {
    maps.oldMap.Allocate(24, kMapWidth, kMapHeight);
    maps.newMap.Allocate(24, kMapWidth, kMapHeight);
    for (int i = 0; i < kMapWidth * kMapHeight; ++i) {
        // The 12 spare pixels repeat colour 499, so they agree with its real entry in both maps.
        const int c = i < kColours ? i : kColours - 1;
        maps.oldMap.SetPixel(i % kMapWidth, i / kMapWidth, Colour(c));
        // The last colour wraps to colour 0, so every result is again a colour the old map holds.
        maps.newMap.SetPixel(i % kMapWidth, i / kMapWidth, Colour((c + 1) % kColours));
    }
    maps.Index();
}

// Every cell stitched in a random colour; one cell in sixteen with a bare quarter.
void MakeChart(YStitch& view) {
    view.CreateImage(kPixels, kPixels, 24);
    YADIB& planes = *view.GetEditImage();
    // A fixed seed gives the same chart in every run.
    std::mt19937 random(5);
    for (int y = 0; y < kPixels; y += 2)
        for (int x = 0; x < kPixels; x += 2) {
            const int c = static_cast<int>(random() % kColours);
            const bool partial = random() % 16 == 0;
            // q walks the 2 x 2 cell row by row, so q = 3, the quarter that may stay bare, is the
            // lower right.
            for (int q = 0; q < 4; ++q) {
                const bool bare = partial && q == 3;
                planes.D()->SetPixel(x + q % 2, y + q / 2, bare ? 0xFFFFFF : Colour(c));
                // Stitched quarters get 1 to 227 (c = 499 gives 46), which keeps 0 for the bare
                // ones.
                planes.A()->SetPixel(x + q % 2, y + q / 2, bare ? 0 : c % 227 + 1);
            }
        }
    for (int i = 0; i < 1000; ++i) {
        auto* shape = new YShape;
        // One shape in ten, 100 in all, gets kind 9.
        shape->applicationKind = i % 10 == 0 ? 9 : 1;
        shape->colour = Colour(i % kColours);
        view.GetShapeSet()->Add(shape);
    }
}

void BM_ConvertLegacyColors(benchmark::State& state) {
    YLegacyColorMap maps;
    MakeMaps(maps);
    YStitch view;
    MakeChart(view);
    // Each round converts the result of the one before, so no chart has to be rebuilt inside the
    // timing: after three rounds colour 499 has become colour 2.
    for (auto _ : state) {
        const bool all = YMyWin::ConvertLegacyColors(view, maps);
        if (!all) state.SkipWithError("a colour was not found");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels * kPixels);
}
BENCHMARK(BM_ConvertLegacyColors)->Unit(benchmark::kMillisecond);

} // namespace
