// Arrays of values in one contiguous block, 1-based.
#pragma once

#include "foundation/yalloc.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// One block of capacity elements. The block is made and released through the
// virtual block operations.
class YLArrayClass {
public:
    static constexpr std::int16_t kDefaultGrowStep = 10;

    YLArrayClass() = default;
    YLArrayClass(const YLArrayClass&) = delete;
    YLArrayClass& operator=(const YLArrayClass&) = delete;
    // Does not release the block: a derived array does that first.
    virtual ~YLArrayClass() = default;

    // A block of n default elements, null when it could not be made.
    virtual void* NewBlock(int n);
    virtual void FreeBlock(void* block);
    virtual int GetCapacity() const;
    // Bytes of the whole block (capacity times the element size).
    virtual std::size_t ByteSize() const;

    int GetCount() const { return used_; }
    std::int16_t GetGrowStep() const { return growStep_; }
    void SetGrowStep(std::int16_t step) { growStep_ = step; }

    // The block when it exists and 1 <= i <= capacity (element i is then block[i-1]).
    void* DataIfValid(int i) const;
    // Replaces the block by a fresh one of n elements (none for n <= 0); true when one was
    // obtained. When it cannot be made the array is unchanged.
    bool Allocate(int n);
    // Makes sure at least a grow step of elements beyond the used ones is free.
    bool EnsureRoom();

protected:
    int capacity_ = 0;
    void* data_ = nullptr;
    int used_ = 0;
    std::int16_t growStep_ = kDefaultGrowStep;
};

// YLArray<T>: values of a trivially copyable T, moved with plain byte copies.
template <class T> class YLArray : public YLArrayClass {
    static_assert(std::is_trivially_copyable_v<T>, "YLArray moves its elements as bytes");
    static_assert(alignof(T) <= alignof(std::max_align_t));

public:
    YLArray() = default;
    ~YLArray() override { Allocate(0); }

    void* NewBlock(int n) override {
        if (n <= 0) return nullptr;
        void* block = YAlloc_Blocks(static_cast<std::size_t>(n), sizeof(T));
        if (!block) return nullptr;
        T* elements = static_cast<T*>(block);
        for (int k = 0; k < n; ++k)
            new (elements + k) T();
        return block;
    }
    void FreeBlock(void* block) override { YArray_DeleteBuffer(block); }
    std::size_t ByteSize() const override {
        return static_cast<std::size_t>(capacity_) * sizeof(T);
    }

    T* GetData() const { return static_cast<T*>(data_); }
    // Element i (1-based, up to the capacity), null outside.
    T* GetAt(int i) const {
        T* data = static_cast<T*>(DataIfValid(i));
        return data ? data + (i - 1) : nullptr;
    }
    bool SetAt(int i, const T& value) {
        T* element = GetAt(i);
        if (element) *element = value;
        return element != nullptr;
    }
    // Stores value as a new last element; false (array unchanged) when there is no room.
    bool Append(const T& value) {
        if (used_ >= capacity_ && !EnsureRoom()) return false;
        GetData()[used_++] = value;
        return true;
    }
    // Stores value as element i (1 <= i <= count + 1), moving the later ones up.
    bool InsertAt(int i, const T& value) {
        if (i < 1 || i > used_ + 1) return false;
        if (used_ >= capacity_ && !EnsureRoom()) return false;
        T* data = GetData();
        std::memmove(data + i, data + i - 1, (used_ - i + 1) * sizeof(T));
        data[i - 1] = value;
        ++used_;
        return true;
    }
    // Sets the number of used elements (0 to the capacity).
    bool SetCount(int n) {
        if (n < 0 || n > capacity_) return false;
        used_ = n;
        return true;
    }
    // Copies the other array's count and elements; false (array unchanged) when out of memory.
    bool Assign(const YLArray& other) {
        if (&other == this) return true;
        void* block = nullptr;
        if (other.capacity_ > 0) {
            block = NewBlock(other.capacity_);
            if (!block) return false;
            std::memcpy(block, other.data_, other.ByteSize());
        }
        FreeBlock(data_);
        data_ = block;
        capacity_ = other.capacity_;
        used_ = other.used_;
        return true;
    }
};

// A pair of ints, the element of YPairArray.
struct YIntPair {
    int first = 0;
    int second = 0;
};

// A YLArray of int pairs.
class YPairArray : public YLArray<YIntPair> {
public:
    // Appends {value, 0}; false when no element could be reached.
    bool Append(int value) { return YLArray::Append(YIntPair{value, 0}); }
};
