// layer: imaging
// Undo snapshots of a whole 4000 x 4000 picture (D 24, A 8, B 8): packing and
// unpacking a chart-like, a random-cell and a blank picture, and keeping the
// picture after one colour's replacement as its difference from the picture
// before. The counters give the packed bytes and their share of the raw planes.
#include "imaging/yadib.h"
#include "imaging/yvaritem_yadib.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kSide = 4000;
constexpr COLORREF kColours[12] = {0xFFFFFF, 0x2040A0, 0x30C060, 0xE0E0E0, 0x8040C0, 0x10B0F0,
                                   0x404040, 0xC08080, 0x60A0E0, 0x905020, 0xF0F080, 0x0000C0};

std::uint32_t Noise(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352D;
    v ^= v >> 15;
    v *= 0x846CA68B;
    return v ^ (v >> 16);
}

// Kind 0 chart-like (areas of one thread with scattered other stitches),
// 1 a random thread per cell, 2 blank.
int CellColour(int kind, int cx, int cy) {
    if (kind == 2) return 0;
    const std::uint32_t n = Noise(static_cast<std::uint32_t>(cy * 4096 + cx));
    if (kind == 1) return static_cast<int>(n % 12);
    if (n % 23 == 0) return static_cast<int>(n % 12);
    return ((cx / 41) + 3 * (cy / 29)) % 12;
}

YADIB& Picture(int kind) {
    static YADIB pictures[3];
    YADIB& set = pictures[kind];
    if (set.D()) return set;
    set.Create(24, 8, 8, kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int c = CellColour(kind, x / 2, y / 2);
            set.D()->SetPixel24(x, y, kColours[c]);
            set.A()->SetPixel(x, y, static_cast<std::uint32_t>(c));
            set.B()->SetPixel(x, y, c ? 1 : 0);
        }
    return set;
}

constexpr double kRawBytes = 5.0 * kSide * kSide;

void BM_StoreSnapshot(benchmark::State& state) {
    const YADIB& set = Picture(static_cast<int>(state.range(0)));
    std::size_t packed = 0;
    for (auto _ : state) {
        YVarItem_YADIB item;
        if (!item.Store(set, 0, 0, kSide - 1, kSide - 1)) state.SkipWithError("store failed");
        packed = item.PackedBytes();
        benchmark::DoNotOptimize(packed);
    }
    state.counters["packed_MB"] = static_cast<double>(packed) / 1e6;
    state.counters["packed_share_pct"] = 100.0 * static_cast<double>(packed) / kRawBytes;
}
BENCHMARK(BM_StoreSnapshot)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ApplySnapshot(benchmark::State& state) {
    YADIB& set = Picture(static_cast<int>(state.range(0)));
    YVarItem_YADIB item;
    if (!item.Store(set, 0, 0, kSide - 1, kSide - 1)) state.SkipWithError("store failed");
    for (auto _ : state) {
        if (!item.UnpackInto(&set)) state.SkipWithError("unpack failed");
        benchmark::ClobberMemory();
    }
    state.counters["packed_MB"] = static_cast<double>(item.PackedBytes()) / 1e6;
}
BENCHMARK(BM_ApplySnapshot)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The picture with colour 1 replaced by colour 2 (in D only).
YADIB& Replaced(int kind) {
    static YADIB pictures[3];
    YADIB& set = pictures[kind];
    if (set.D()) return set;
    const YADIB& from = Picture(kind);
    set.Create(24, 8, 8, kSide, kSide);
    set.Copy(from);
    YADIB_ReplaceValue(&set, kColours[1], kColours[2], false);
    return set;
}

// The after-state against the before-state, as a whole-picture step keeps it.
void BM_StoreDifference(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const YADIB& before = Picture(kind);
    const YADIB& after = Replaced(kind);
    YVarItem_YADIB older;
    if (!older.Store(before, 0, 0, kSide - 1, kSide - 1)) state.SkipWithError("store failed");
    std::size_t added = 0;
    for (auto _ : state) {
        YVarItem_YADIB item;
        if (!item.StoreDifference(before, after, older)) state.SkipWithError("store failed");
        // The planes it does not share with the before-state.
        added = 0;
        for (int i = 0; i < YADIB::kPlaneCount; ++i)
            if (item.planes[i] && item.planes[i] != older.planes[i])
                added += item.planes[i]->Bytes();
        benchmark::DoNotOptimize(added);
    }
    state.counters["added_MB"] = static_cast<double>(added) / 1e6;
    state.counters["added_share_pct"] = 100.0 * static_cast<double>(added) / kRawBytes;
}
BENCHMARK(BM_StoreDifference)->ArgName("kind")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Undo and redo of that step in turn, each by the difference alone.
void BM_ApplyDifference(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    YADIB& set = Picture(kind);
    YVarItem_YADIB older, item;
    if (!older.Store(set, 0, 0, kSide - 1, kSide - 1) ||
        !item.StoreDifference(set, Replaced(kind), older))
        state.SkipWithError("store failed");
    bool after = false;
    for (auto _ : state) {
        const YVarItem_YADIB& to = after ? older : item;
        const YVarItem_YADIB& from = after ? item : older;
        if (!to.UnpackInto(&set, from.planes)) state.SkipWithError("unpack failed");
        after = !after;
        benchmark::ClobberMemory();
    }
    if (after && !older.UnpackInto(&set, item.planes)) state.SkipWithError("unpack failed");
}
BENCHMARK(BM_ApplyDifference)->ArgName("kind")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace
