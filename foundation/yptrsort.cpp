/*
 * Sorts pointers by quicksort with an explicit stack of pending ranges, then finishes with one
 * insertion pass. Sort partitions until a range is small, keeps the larger side on the two
 * parallel stacks and goes on with the smaller. Init must succeed first for arrays of more than
 * eleven elements, since without stacks the first partition ends in the overflow error.
 */
#include "foundation/yptrsort.h"

#include "foundation/yalloc.h"

#include <utility>

namespace {

// Ranges of at most this many elements plus one are left to the insertion pass.
constexpr int kSmallRange = 10;

} // namespace

YPtrSort::~YPtrSort() {
    Release();
}

void YPtrSort::Release() {
    YArray_DeleteBuffer(lowStack_);
    YArray_DeleteBuffer(highStack_);
    lowStack_ = highStack_ = nullptr;
    stackSize_ = 0;
}

bool YPtrSort::Init() {
    Release();
    lowStack_ = static_cast<int*>(YAlloc_Blocks(kStackSize, sizeof(int)));
    highStack_ = static_cast<int*>(YAlloc_Blocks(kStackSize, sizeof(int)));
    if (!lowStack_ || !highStack_) {
        Release();
        return false;
    }
    stackSize_ = kStackSize;
    return true;
}

void YPtrSort::Partition(void** array, int lo, int hi, int& i, int& j) {
    void* pivot = array[(lo + hi) / 2];
    i = lo;
    j = hi;
    for (;;) {
        // Both scans stop at elements equal to the pivot, which spreads duplicates over the two
        // sides. The bounds hold even if the comparison is inconsistent.
        while (i < hi && Cmp(pivot, array[i]) == reversedResult)
            ++i;
        while (j > lo && Cmp(pivot, array[j]) == inOrderResult)
            --j;
        if (i >= j) break;
        std::swap(array[i], array[j]);
        ++i;
        --j;
    }
    // Only an inconsistent comparison lets the scans cross by more than one;
    // keeping the two sides disjoint keeps every range smaller than its parent.
    if (i > j + 1) j = i - 1;
}

bool YPtrSort::Push(int lo, int hi, int& depth) {
    if (depth >= stackSize_) return false;
    lowStack_[depth] = lo;
    highStack_[depth] = hi;
    ++depth;
    return true;
}

bool YPtrSort::Sort(void** array, int n) {
    if (!array || n <= 1) return true;
    if (!compare) return false;
    int lo = 0;
    int hi = n - 1;
    int depth = 0;
    for (;;) {
        while (hi - lo > kSmallRange) {
            int i = 0;
            int j = 0;
            Partition(array, lo, hi, i, j);
            bool pushed = true;
            // Going on with the smaller side at least halves the range each time, so the stack
            // depth grows only with the logarithm of n.
            if (i - lo > hi - j) {
                if (i - lo > kSmallRange) pushed = Push(lo, i - 1, depth);
                lo = j + 1;
            } else {
                if (hi - j > kSmallRange) pushed = Push(j + 1, hi, depth);
                hi = i - 1;
            }
            if (!pushed || depth >= stackSize_) {
                error = kStackOverflow;
                return false;
            }
        }
        if (depth == 0) break;
        --depth;
        lo = lowStack_[depth];
        hi = highStack_[depth];
    }
    // Small ranges are still unsorted inside, but each element is already near its place, so this
    // pass moves it only a short way.
    InsertionSort(array, n);
    return true;
}

void YPtrSort::InsertionSort(void** array, int n) {
    if (!array || !compare) return;
    for (int k = 1; k < n; ++k) {
        void* x = array[k];
        int j = k - 1;
        // Equal elements are shifted as well, so the order of equals is not kept.
        for (; j >= 0 && Cmp(array[j], x) != inOrderResult; --j)
            array[j + 1] = array[j];
        array[j + 1] = x;
    }
}
