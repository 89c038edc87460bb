/*
 * Stores colour pairs by linear probing: AddFirst and Set both go through SlotOf, which grows the
 * table when needed and returns the key's slot or the first empty one. Growing moves the slots, so
 * a Slot reference must not be kept across calls.
 */
#include "chart/ycolorindex.h"

void YColorIndex::Clear() {
    slots_.clear();
    mask_ = 0;
    shift_ = 32;
    count_ = 0;
}

YColorIndex::Slot& YColorIndex::SlotOf(COLORREF key) {
    // At most half the slots are filled, so a probe always meets an empty one and ends. With 64
    // slots, the 33rd key (66 > 64) doubles the table.
    if (static_cast<std::size_t>(count_ + 1) * 2 > slots_.size()) Grow();
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.key == key || s.key == kNoKey) return s;
    }
}

bool YColorIndex::AddFirst(COLORREF key, COLORREF value) {
    if (key == kNoKey) return false;
    Slot& s = SlotOf(key);
    if (s.key == key) return false;
    s = {key, value};
    ++count_;
    return true;
}

void YColorIndex::Set(COLORREF key, COLORREF value) {
    if (key == kNoKey) return;
    Slot& s = SlotOf(key);
    if (s.key != key) ++count_;
    s = {key, value};
}

void YColorIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const std::size_t size = old.empty() ? 64 : old.size() * 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    int bits = 0;
    while ((std::size_t{1} << bits) < size)
        ++bits;
    // Home keeps the product's top bits: 64 slots take 6 bits, a shift of 26.
    shift_ = 32 - bits;
    for (const Slot& s : old) {
        if (s.key == kNoKey) continue;
        std::size_t i = Home(s.key);
        while (slots_[i].key != kNoKey)
            i = (i + 1) & mask_;
        slots_[i] = s;
    }
}
