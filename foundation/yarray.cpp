/*
 * Manages a growable array of owned element pointers, leaving creation, copying and deletion of
 * elements to virtual calls that do nothing in the base class. Appends go to the slot at used_,
 * while SetAt may fill any slot up to capacity_ without moving used_, so filled slots can lie
 * beyond the used count.
 */
#include "foundation/yarray.h"

#include <climits>
#include <cstring>

YArrayClass::~YArrayClass() {
    // The derived part is already gone here, so DeleteItem would reach the empty base version;
    // elements have to be deleted earlier.
    YArray_DeleteBuffer(slots_);
}

void YArrayClass::DeleteItem(void*) {}

void* YArrayClass::NewItem() {
    return nullptr;
}

void YArrayClass::CopyItem(void*, const void*) {}

int YArrayClass::Compare(const void*, const void*) const {
    return 0;
}

void* YArrayClass::GetAt(int i) const {
    if (!slots_ || i < 1 || i > capacity_) return nullptr;
    return slots_[i - 1];
}

void YArrayClass::RemoveAll() {
    // Runs to the capacity, since SetAt can leave elements beyond used_.
    for (int i = 0; slots_ && i < capacity_; ++i) {
        if (slots_[i]) DeleteItem(slots_[i]);
        slots_[i] = nullptr;
    }
    YArray_DeleteBuffer(slots_);
    slots_ = nullptr;
    capacity_ = 0;
    used_ = 0;
}

bool YArrayClass::Grow(int n) {
    if (n < 0) n = growStep_;
    if (n <= 0 || n > INT_MAX - capacity_) return false;
    auto** grown = static_cast<void**>(YAlloc_Blocks(capacity_ + n, sizeof(void*)));
    if (!grown) return false;
    if (slots_) std::memcpy(grown, slots_, capacity_ * sizeof(void*));
    YArray_DeleteBuffer(slots_);
    slots_ = grown;
    capacity_ += n;
    return true;
}

bool YArrayClass::Allocate(int n) {
    if (n < 0) return false;
    if (n == 0) {
        RemoveAll();
        return true;
    }
    auto** fresh = static_cast<void**>(YAlloc_Blocks(n, sizeof(void*)));
    if (!fresh) return false;
    // The old contents go only once the new block exists, so a failed allocation changes nothing.
    RemoveAll();
    slots_ = fresh;
    capacity_ = n;
    return true;
}

void* YArrayClass::TakeAppendSlot() {
    // An element that SetAt placed here is reused: with used_ 2 and slot 3 filled, the next append
    // returns that element with its contents.
    if (used_ < capacity_ && slots_[used_]) return slots_[used_];
    void* element = NewItem();
    if (!element) return nullptr;
    // The element is made before the array grows, so it has to be deleted again when growth fails.
    if (used_ >= capacity_ && !Grow(growStep_)) {
        DeleteItem(element);
        return nullptr;
    }
    slots_[used_] = element;
    return element;
}

bool YArrayClass::Add(const void* value) {
    void* element = TakeAppendSlot();
    if (!element) return false;
    ++used_;
    if (value) CopyItem(element, value);
    return true;
}

void* YArrayClass::AddNew() {
    void* element = TakeAppendSlot();
    if (element) ++used_;
    return element;
}

bool YArrayClass::SetAt(int i, const void* value) {
    if (!slots_ || i < 1 || i > capacity_) return false;
    if (!slots_[i - 1]) {
        slots_[i - 1] = NewItem();
        if (!slots_[i - 1]) return false;
    }
    if (value) CopyItem(slots_[i - 1], value);
    return true;
}

bool YArrayClass::RemoveAt(int i) {
    if (!GetAt(i)) return false;
    DeleteItem(slots_[i - 1]);
    // With capacity 5 and i 2, three pointers move down. The last slot is then cleared, or two
    // slots would own one element.
    std::memmove(slots_ + i - 1, slots_ + i, (capacity_ - i) * sizeof(void*));
    slots_[capacity_ - 1] = nullptr;
    if (i <= used_) --used_;
    return true;
}

void YArrayPos::Set(YArrayClass* to, int i) {
    array = to;
    index = i;
    element = to ? to->GetAt(i) : nullptr;
}

void* YArrayPos::Put(const void* value) {
    element = nullptr;
    if (array && array->SetAt(index, value)) element = array->GetAt(index);
    return element;
}
