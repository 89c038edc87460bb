// Handles are small ids in per-kind tables: the value carries a kind tag, a slot
// index and a generation, so a stale or foreign handle is detected, never dereferenced.
#pragma once

#include "platform/wintypes.h"

#include <memory>
#include <mutex>
#include <vector>

namespace yplat {

enum class HandleKind : unsigned {
    Kernel = 1,  // files, mutexes, threads, pipes, mappings
    Window = 2,
    DC = 3,
    GdiObject = 4, // pens, brushes, fonts, bitmaps, regions, palettes
    Icon = 5,      // icons and cursors
    Global = 6,    // GlobalAlloc blocks
    Hook = 7,
    Module = 8,
    Menu = 9,
    Misc = 10,
};

// Layout of a handle value: bits 0-19 slot + 1, bits 20-31 generation, bits 32-39 kind.
namespace handle_bits {
constexpr unsigned kSlotBits = 20;
constexpr unsigned kGenerationBits = 12;
constexpr ULONG_PTR kSlotMask = (ULONG_PTR{1} << kSlotBits) - 1;
constexpr ULONG_PTR kGenerationMask = (ULONG_PTR{1} << kGenerationBits) - 1;
} // namespace handle_bits

inline HandleKind KindOfHandle(const void* handle) {
    return static_cast<HandleKind>((reinterpret_cast<ULONG_PTR>(handle) >> 32) & 0xFF);
}

// A table of objects of one kind. Lookups of stale, foreign or null handles give null.
// Thread-safe; an object stays alive while a caller holds the shared pointer.
template <typename T> class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    template <typename H = void*> H Add(std::shared_ptr<T> object) {
        std::lock_guard lock(mutex_);
        size_t slot = 0;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= handle_bits::kSlotMask) return H{};
            slot = slots_.size();
            slots_.push_back({});
        }
        Slot& s = slots_[slot];
        s.generation = (s.generation + 1) & handle_bits::kGenerationMask;
        if (s.generation == 0) s.generation = 1;
        s.object = std::move(object);
        ++live_;
        return reinterpret_cast<H>(Encode(slot, s.generation));
    }

    std::shared_ptr<T> Get(const void* handle) const {
        std::lock_guard lock(mutex_);
        const Slot* s = Find(handle);
        return s ? s->object : nullptr;
    }

    // Removes the object; returns it so the caller can finish with it outside the lock.
    std::shared_ptr<T> Remove(const void* handle) {
        std::lock_guard lock(mutex_);
        Slot* s = const_cast<Slot*>(Find(handle));
        if (!s) return nullptr;
        std::shared_ptr<T> object = std::move(s->object);
        s->object.reset();
        free_.push_back(static_cast<size_t>(s - slots_.data()));
        --live_;
        return object;
    }

    bool Contains(const void* handle) const { return Get(handle) != nullptr; }
    size_t LiveCount() const {
        std::lock_guard lock(mutex_);
        return live_;
    }

    // Calls f(handle, object) for every live entry, in slot order, on a snapshot.
    template <typename F> void ForEach(F&& f) const {
        std::vector<std::pair<ULONG_PTR, std::shared_ptr<T>>> snapshot;
        {
            std::lock_guard lock(mutex_);
            for (size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].object) snapshot.emplace_back(Encode(i, slots_[i].generation), slots_[i].object);
        }
        for (auto& [value, object] : snapshot) f(reinterpret_cast<void*>(value), object);
    }

private:
    struct Slot {
        unsigned generation = 0;
        std::shared_ptr<T> object;
    };

    ULONG_PTR Encode(size_t slot, unsigned generation) const {
        return (static_cast<ULONG_PTR>(kind_) << 32) |
               (static_cast<ULONG_PTR>(generation) << handle_bits::kSlotBits) | (slot + 1);
    }

    const Slot* Find(const void* handle) const {
        const auto value = reinterpret_cast<ULONG_PTR>(handle);
        if (((value >> 32) & 0xFF) != static_cast<ULONG_PTR>(kind_) || (value >> 40) != 0) return nullptr;
        const size_t slotPlusOne = value & handle_bits::kSlotMask;
        const unsigned generation = (value >> handle_bits::kSlotBits) & handle_bits::kGenerationMask;
        if (slotPlusOne == 0 || slotPlusOne > slots_.size()) return nullptr;
        const Slot& s = slots_[slotPlusOne - 1];
        if (!s.object || s.generation != generation) return nullptr;
        return &s;
    }

    HandleKind kind_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<size_t> free_;
    size_t live_ = 0;
};

} // namespace yplat
