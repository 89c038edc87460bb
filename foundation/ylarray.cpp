/*
 * Manages the capacity and growth of a block that a derived array makes, measures and frees; the
 * base versions of those operations supply no block.
 */
#include "foundation/ylarray.h"

#include <climits>

void* YLArrayClass::NewBlock(int) {
    return nullptr;
}

void YLArrayClass::FreeBlock(void*) {}

int YLArrayClass::GetCapacity() const {
    return capacity_;
}

std::size_t YLArrayClass::ByteSize() const {
    return 0;
}

void* YLArrayClass::DataIfValid(int i) const {
    if (!data_ || i < 1 || i > capacity_) return nullptr;
    return data_;
}

bool YLArrayClass::Allocate(int n) {
    void* fresh = n > 0 ? NewBlock(n) : nullptr;
    if (n > 0 && !fresh) return false;
    FreeBlock(data_);
    data_ = fresh;
    capacity_ = fresh ? n : 0;
    used_ = 0;
    return fresh != nullptr;
}

bool YLArrayClass::EnsureRoom() {
    if (growStep_ <= 0) return false;
    // With step 10, 15 used of 20 leaves 5 free, so the block grows to 30.
    if (capacity_ - used_ >= growStep_) return true;
    if (capacity_ > INT_MAX - growStep_) return false;
    void* grown = NewBlock(capacity_ + growStep_);
    if (!grown) return false;
    // Taken before the capacity grows, because a derived ByteSize is computed from it and must
    // cover the old block alone.
    const std::size_t bytes = ByteSize();
    if (data_ && bytes > 0) std::memcpy(grown, data_, bytes);
    FreeBlock(data_);
    data_ = grown;
    capacity_ += growStep_;
    return true;
}
