// layer: imaging
// Flood fill of an open plane, a corridor maze and random walls, and a filled ellipse across a
// whole chart.
#include "imaging/yadib_draw.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

enum Kind { kOpen, kMaze, kNoise };

// A perfect maze of one-pixel corridors: the cells at even coordinates, each
// opened to the cell above or to its left at random (the top row and the left
// column run straight).
void CarveMaze(YDIB* plane, int side, std::mt19937* random) {
    plane->Fill(1);
    for (int y = 0; y < side; y += 2)
        for (int x = 0; x < side; x += 2) {
            plane->SetPixel(x, y, 0);
            const bool up = y > 0 && (x == 0 || ((*random)() & 1));
            if (up)
                plane->SetPixel(x, y - 1, 0);
            else if (x > 0)
                plane->SetPixel(x - 1, y, 0);
        }
}

// Open: one region. Maze: corridors. Noise: random walls over a quarter of the
// pixels, the fill taking the large region from a cleared corner.
bool Prepare(YDIB* plane, int side, Kind kind) {
    if (!plane->Allocate(8, side, side)) return false;
    plane->Fill(0);
    std::mt19937 random(7);
    if (kind == kMaze) CarveMaze(plane, side, &random);
    if (kind == kNoise) {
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
    const auto kind = static_cast<Kind>(state.range(1));
    YDIB plane;
    if (!Prepare(&plane, side, kind)) {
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
    ->ArgsProduct({{2000, 4000}, {kOpen, kMaze, kNoise}})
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
