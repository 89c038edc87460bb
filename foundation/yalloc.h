// Non-throwing heap allocation shared by the containers.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// A zero-filled block of bytes; null when bytes is 0 or the heap is exhausted.
void* YAlloc_Block(std::size_t bytes);
// A zero-filled block of count elements of size bytes each; null on overflow.
void* YAlloc_Blocks(std::size_t count, std::size_t size);
// The one plain release of blocks from YAlloc_Block (null is ignored).
void YArray_DeleteBuffer(void* block);

// Fault injection: after n more successful allocations the next one fails (once).
// A negative n disarms.
void YAlloc_FailAfter(int n);
// Counts one allocation against the armed fault; true when this one must fail.
bool YAlloc_Refuse();
// Whether a fault is armed and has not fired yet.
bool YAlloc_FaultPending();

// A T built with args; null when the heap is exhausted.
template <class T, class... Args> T* YAlloc_New(Args&&... args) {
    if (YAlloc_Refuse()) return nullptr;
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

// Destroys and frees a T from YAlloc_New (null is ignored).
template <class T> void YAlloc_Delete(T* object) {
    delete object;
}
