// layer: foundation
#include "foundation/yarray.h"
#include "foundation/ylist.h"
#include "foundation/yptrsort.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times sorting pointers, appending to an array that starts empty, and fetching a node close to
// the tail of a 10,000-node list. The sort orders pointers by the ints they point to, so the keys
// themselves stay in place.
int ByValue(void* a, void* b, YPtrSort*, void*) {
    const int x = *static_cast<int*>(a);
    const int y = *static_cast<int*>(b);
    // Two comparisons instead of a subtraction, which could overflow on keys from the whole int
    // range; 3 against 5 gives 0 - 1 = -1.
    return (x > y) - (x < y);
}

void BM_PtrSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> keys(n);
    std::mt19937 random(1);
    for (int& key : keys)
        key = static_cast<int>(random());
    std::vector<void*> array(n);
    for (auto _ : state) {
        // Puts the pointers back in key order, so no round starts from an already sorted array.
        // The refill is part of the measured time.
        for (int k = 0; k < n; ++k)
            array[k] = &keys[k];
        YPtrSort sorter;
        sorter.Init();
        sorter.compare = ByValue;
        benchmark::DoNotOptimize(sorter.Sort(array.data(), n));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PtrSort)->Arg(1000)->Arg(100000);

void BM_ArrayAdd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        YArray<int> array;
        for (int k = 0; k < n; ++k)
            array.Add(k);
        benchmark::DoNotOptimize(array.GetAt(n));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAdd)->Arg(1000)->Arg(10000);

void BM_ListNodeNearTail(benchmark::State& state) {
    YLList<int*> list;
    int value = 0;
    for (int k = 0; k < 10000; ++k)
        list.AddTail(&value);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.GetNode(list.GetCount() - 5));
}
BENCHMARK(BM_ListNodeNearTail);

} // namespace
