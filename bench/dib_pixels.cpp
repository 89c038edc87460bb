// layer: window
// Pixel access and fill on a 2000 x 2000 image, the largest chart.
#include "window/ydib.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Times whole-image passes of single-pixel writes, single-pixel reads, fills and copies. Each
// benchmark allocates its images before the timed loop, and its argument is the bit depth, so the
// same work can be compared across pixel formats.
constexpr int kSide = 2000;

void Prepare(YDIB* dib, benchmark::State& state) {
    // SkipWithError does not leave the calling function; it makes the timed loop run no
    // iterations.
    if (!dib->Allocate(static_cast<int>(state.range(0)), kSide, kSide))
        state.SkipWithError("allocation failed");
}

void BM_SetPixel(benchmark::State& state) {
    YDIB dib;
    Prepare(&dib, state);
    // Grows by one each pass, so a pixel gets a different value from the one it was given the pass
    // before.
    std::uint32_t value = 0;
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                dib.SetPixel(x, y, value + static_cast<std::uint32_t>(x));
        ++value;
        benchmark::DoNotOptimize(dib.Bits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SetPixel)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond);

void BM_GetPixel(benchmark::State& state) {
    YDIB dib;
    Prepare(&dib, state);
    dib.Fill(0x123456);
    for (auto _ : state) {
        // The sum may wrap, which is harmless for unsigned; it exists so that the reads have a
        // used result and cannot be optimised away.
        std::uint32_t sum = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                sum += dib.GetPixel(x, y);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_GetPixel)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond);

void BM_Fill(benchmark::State& state) {
    YDIB dib;
    Prepare(&dib, state);
    std::uint32_t value = 0x102030;
    for (auto _ : state) {
        dib.Fill(value++);
        benchmark::ClobberMemory();
    }
    // Counts whole strides, so any row padding is included. The cast makes the product 64 bits
    // wide.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dib.Stride()) * kSide);
}
BENCHMARK(BM_Fill)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Unit(
    benchmark::kMicrosecond);

void BM_CopyPixels(benchmark::State& state) {
    YDIB source;
    YDIB target;
    Prepare(&source, state);
    // The target is 24 bits deep in every run; the argument sets only the source depth.
    if (!target.Allocate(24, kSide, kSide)) state.SkipWithError("allocation failed");
    source.Fill(0x405060);
    // Right and bottom are inclusive, so 0 to 1999 covers all 2000 pixels.
    const YRect all{0, 0, kSide - 1, kSide - 1};
    for (auto _ : state) {
        source.CopyPixelsTo(&target, 0, 0, all);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
// 24 to 24 bits copies rows; 32 to 24 bits goes pixel by pixel.
BENCHMARK(BM_CopyPixels)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace
