// Sorting of pointer arrays with a caller-supplied comparison, without recursion.
#pragma once

#include <cstdint>

// Built on the stack by its caller: Init, set compare and the two results, Sort.
class YPtrSort {
public:
    using CompareFn = int (*)(void* a, void* b, YPtrSort* sorter, void* context);

    enum { kNoError = 0, kNoStacks = 1, kStackOverflow = 2 };
    enum : std::uint16_t { kDirAscending = 0x2, kDirDescending = 0x4 };
    static constexpr int kStackSize = 50;

    YPtrSort() = default;
    YPtrSort(const YPtrSort&) = delete;
    YPtrSort& operator=(const YPtrSort&) = delete;
    ~YPtrSort();

    // Allocates the two range stacks; false (stack size 0) when they could not be made.
    bool Init();
    // Sorts n pointers in place; false with error 2 when the range stack overflowed
    // (the array is then partly sorted), false without a comparison.
    bool Sort(void** array, int n);
    // The final pass of Sort.
    void InsertionSort(void** array, int n);

    CompareFn compare = nullptr;
    int inOrderResult = -1;  // compare result meaning a sorts before b
    int reversedResult = 1;  // compare result meaning a sorts after b
    void* context = nullptr; // passed to every compare
    int error = kNoError;
    std::uint16_t direction = 0; // kept for the caller

    int GetStackSize() const { return stackSize_; }

private:
    // Partitions array[lo..hi]; i and j end where the two scans met.
    void Partition(void** array, int lo, int hi, int& i, int& j);
    bool Push(int lo, int hi, int& depth);
    int Cmp(void* a, void* b) { return compare(a, b, this, context); }
    void Release();

    int stackSize_ = 0;
    int* lowStack_ = nullptr;
    int* highStack_ = nullptr;
};
