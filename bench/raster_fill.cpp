// layer: imaging
// Flood fill of an open and a maze-like plane, and a filled ellipse across a
// whole chart.
#include "imaging/yadib_draw.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

// Open: one region. Maze: random walls over a quarter of the pixels, the fill
// taking the largest region from a cleared corner.
bool Prepare(YDIB* plane, int side, bool maze) {
    if (!plane->Allocate(8, side, side)) return false;
    plane->Fill(0);
    if (maze) {
        std::mt19937 random(7);
        std::bernoulli_distribution wall(0.25);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (wall(random)) plane->SetPixel(x, y, 1);
        plane->SetPixel(0, 0, 0);
    }
    return true;
}

void BM_FloodFill(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool maze = state.range(1) != 0;
    YDIB plane;
    if (!Prepare(&plane, side, maze)) {
        state.SkipWithError("allocation failed");
        return;
    }
    // Fill back and forth between two values so that every pass covers the region.
    std::uint32_t value = 2;
    for (auto _ : state) {
        YRect r;
        YADIB_FloodFill(&plane, value, &r, 0, 0);
        value = value == 2 ? 0 : 2;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FloodFill)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_FillEllipse(benchmark::State& state) {
    constexpr int kSide = 2000;
    YDIB plane;
    if (!plane.Allocate(static_cast<int>(state.range(0)), kSide, kSide)) {
        state.SkipWithError("allocation failed");
        return;
    }
    for (auto _ : state) {
        YADIB_FillEllipse(&plane, 1, 1, 0, 0, kSide - 1, kSide - 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillEllipse)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
