// A walk over a YListClass, forward or backward, optionally wrapping around.
#pragma once

#include "foundation/ylist.h"

#include <cstdint>

class YListIter {
public:
    enum : std::uint16_t {
        kWrapMask = 0x03,    // 0 no wrap, 1 wrap for one pass, 2 or 3 wrap without end
        kPastEnd = 0x04,     // a forward step found no next item, or the list was empty
        kBeforeFirst = 0x08, // a backward step found no previous item
        kMoved = 0x10,       // cleared by every move
        kWalkBits = 0x1C,    // the end and move bits
    };

    YListIter() = default;

    // On the head: position 1, steps 1; the wrap mode is cleared.
    void Attach(YListClass* list);
    void Begin(YListClass* list) { Attach(list); }
    // On the tail: position count, steps 1; the wrap mode is kept.
    void AttachReverse(YListClass* list);
    void ToFirst() { Attach(list_); }
    // To the head or the tail, counting one more step (the forward and backward wrap).
    void Restart();
    void ToLast();

    // Each move returns the new current item; null when the walk is at either end.
    void* Next();
    void* Prev();
    // To node n (1-based) with steps 1; past the end when there is none.
    void* ToIndex(int n);
    // To the previous node keeping position and steps; with position 0 as ToFirst.
    void* Back();

    int GetWrapMode() const { return flags_ & kWrapMask; }
    void SetWrapMode(int mode) { flags_ = (flags_ & ~kWrapMask) | (mode & kWrapMask); }
    std::uint16_t GetFlags() const { return flags_; }
    void SetFlags(std::uint16_t flags) { flags_ = flags; }
    bool IsPastEnd() const { return flags_ & kPastEnd; }
    bool IsBeforeFirst() const { return flags_ & kBeforeFirst; }
    YListClass* GetList() const { return list_; }
    int GetPosition() const { return position_; }
    int GetSteps() const { return steps_; }
    YListNode* GetNode() const { return node_; }
    void* GetItem() const { return item_; }

private:
    // Takes node as the current one (null: none, leaving the end flags as they are).
    void Take(YListNode* node);
    int Count() const { return list_ ? list_->GetCount() : 0; }
    bool PassDone() const { return GetWrapMode() == 1 && steps_ >= Count(); }

    YListClass* list_ = nullptr;
    std::uint16_t flags_ = kPastEnd;
    int position_ = 0;
    int steps_ = 0;
    YListNode* node_ = nullptr;
    void* item_ = nullptr;
};
