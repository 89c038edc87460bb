// A table from colours to colours for many look-ups in a row: open addressing
// over a power-of-two array that stays small enough for the first cache.
#pragma once

#include "platform/wintypes.h"

#include <cstdint>
#include <vector>

class YColorIndex {
public:
    // The one key that cannot be stored (no picture pixel has it).
    static constexpr COLORREF kNoKey = 0xFFFFFFFF;

    void Clear();
    // Stores the value unless the key already has one; whether it was stored.
    bool AddFirst(COLORREF key, COLORREF value);
    // Stores or replaces the key's value.
    void Set(COLORREF key, COLORREF value);
    // The key's value; false when it has none.
    bool Find(COLORREF key, COLORREF& value) const {
        if (slots_.empty() || key == kNoKey) return false;
        for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.key == key) {
                value = s.value;
                return true;
            }
            if (s.key == kNoKey) return false;
        }
    }
    int Count() const { return count_; }

private:
    struct Slot {
        COLORREF key = kNoKey;
        COLORREF value = 0;
    };
    std::size_t Home(COLORREF key) const {
        return static_cast<std::size_t>((key * 0x9E3779B1u) >> shift_) & mask_;
    }
    // The key's slot, or the empty slot where it belongs.
    Slot& SlotOf(COLORREF key);
    void Grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 32;
    int count_ = 0;
};

// Each colour's answer worked out once: resolve(colour) runs the first time a
// colour is met; a run of one colour costs one compare.
template <class T> class YColorMemo {
public:
    template <class Resolve> const T& Of(COLORREF colour, Resolve&& resolve) {
        if (colour == last_) return values_[lastSlot_];
        COLORREF slot = 0;
        if (!slots_.Find(colour, slot)) {
            slot = static_cast<COLORREF>(values_.size());
            values_.push_back(resolve(colour));
            slots_.Set(colour, slot);
        }
        last_ = colour;
        lastSlot_ = slot;
        return values_[slot];
    }

private:
    YColorIndex slots_; // colour to its place in values_
    std::vector<T> values_;
    COLORREF last_ = YColorIndex::kNoKey;
    COLORREF lastSlot_ = 0;
};
