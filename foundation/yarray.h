// Arrays of owned element pointers with 1-based indices.
#pragma once

#include "foundation/yalloc.h"

#include <cstdint>
#include <type_traits>

// An array of element pointers. Elements are made, copied and destroyed through
// the virtual element operations; a null slot is an empty slot.
class YStr;

class YArrayClass {
public:
    static constexpr std::int16_t kDefaultGrowStep = 10;

    YArrayClass() = default;
    YArrayClass(const YArrayClass&) = delete;
    YArrayClass& operator=(const YArrayClass&) = delete;
    // Releases the slot array only: a derived array deletes its elements first.
    virtual ~YArrayClass();

    // Destroys and frees one element.
    virtual void DeleteItem(void* element);
    // A default element, null when none could be made.
    virtual void* NewItem();
    // Assigns source to destination.
    virtual void CopyItem(void* destination, const void* source);
    virtual int Compare(const void* a, const void* b) const;

    int GetCapacity() const { return capacity_; }
    int GetCount() const { return used_; }
    std::int16_t GetGrowStep() const { return growStep_; }
    void SetGrowStep(std::int16_t step) { growStep_ = step; }
    // The slot array (capacity entries), null before the first allocation.
    void** GetSlots() const { return slots_; }

    // Slot i (1-based) up to the capacity; null outside or when empty.
    void* GetAt(int i) const;
    // Deletes every element and releases the slot array.
    void RemoveAll();
    // Adds n zeroed slots (the grow step when n < 0); false when nothing was added.
    bool Grow(int n);
    // Replaces everything by n empty slots; false (array unchanged) when they could not be made.
    bool Allocate(int n);
    // Appends a copy of value (a default element for null); false when the array is unchanged.
    bool Add(const void* value);
    // Appends a default element and returns it; null when the array is unchanged.
    void* AddNew();
    // Fills slot i (1-based, up to the capacity) with a copy of value; used is not changed.
    bool SetAt(int i, const void* value);
    // Deletes element i and closes the gap; false for an empty slot or an index outside.
    bool RemoveAt(int i);

private:
    // The element at the next append slot, made when the slot is empty.
    void* TakeAppendSlot();

    int capacity_ = 0;
    int used_ = 0;
    std::int16_t growStep_ = kDefaultGrowStep;
    void** slots_ = nullptr;
};

// YArray<T>: owns one heap T per slot.
template <class T> class YArray : public YArrayClass {
public:
    YArray() = default;
    ~YArray() override { RemoveAll(); }

    void DeleteItem(void* element) override { YAlloc_Delete(static_cast<T*>(element)); }
    void* NewItem() override { return YAlloc_New<T>(); }
    void CopyItem(void* destination, const void* source) override {
        T& to = *static_cast<T*>(destination);
        const T& from = *static_cast<const T*>(source);
        if constexpr (requires { to.Copy(from); })
            to.Copy(from);
        else if constexpr (requires { to.CopyFrom(from); })
            to.CopyFrom(from);
        else if constexpr (std::is_copy_assignable_v<T>)
            to = from;
    }

    using YArrayClass::Add;
    using YArrayClass::SetAt;
    T* GetAt(int i) const { return static_cast<T*>(YArrayClass::GetAt(i)); }
    bool Add(const T& value) { return YArrayClass::Add(&value); }
    T* AddNew() { return static_cast<T*>(YArrayClass::AddNew()); }
    bool SetAt(int i, const T& value) { return YArrayClass::SetAt(i, &value); }
};

// A position in a YArrayClass: the array, the element there (or none) and the 1-based index.
struct YArrayPos {
    YArrayClass* array = nullptr;
    void* element = nullptr;
    int index = 0;

    // Points at index i of array; the element is looked up against the capacity.
    void Set(YArrayClass* to, int i);
    // Makes the element when the slot is empty, then copies value into it when given.
    // Returns the element, null when the index lies outside the slots.
    void* Put(const void* value = nullptr);
    // A copy of the string element at the position (a YArray<YStr>), empty when there is none.
    YStr GetStr() const;
};
