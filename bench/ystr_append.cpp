// layer: foundation
#include "foundation/ystr.h"
#include "foundation/ystrpos.h"

#include <benchmark/benchmark.h>

namespace {

// Building a text character by character, switching charsets every few characters.
void BM_AppendChars(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        YStr s;
        for (int i = 0; i < n; ++i) {
            // Every eight characters are five letters and then three of code 0x8341, so 1000
            // characters hold 125 such groups and change charset 249 times: once inside each group
            // and once between neighbours.
            if (i % 8 < 5)
                s.AddChar('a' + i % 26, ' ');
            else
                s.AddChar(0x8341, '5');
        }
        benchmark::DoNotOptimize(s.Data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendChars)->Arg(1000)->Arg(100000);

// The text is built once, before the timed loop, so the figure covers only attaching the position
// and stepping it to the end.
void BM_WalkChars(benchmark::State& state) {
    YStr s;
    for (int i = 0; i < 100000; ++i) {
        if (i % 8 < 5)
            s.AddChar('a' + i % 26, ' ');
        else
            s.AddChar(0x8341, '5');
    }
    for (auto _ : state) {
        YStrPos p;
        p.AttachConst(s);
        std::uint32_t sum = 0;
        for (; !p.AtEnd(); p.Next())
            sum += p.Code();
        // Using the sum keeps the compiler from dropping the walk.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s.Count());
}
BENCHMARK(BM_WalkChars);

} // namespace
