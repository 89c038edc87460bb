// Undo records and the history list that owns them.
#pragma once

#include "foundation/ylist.h"
#include "foundation/ystr.h"

#include <cstdint>

// Type ids of the undo records.
constexpr int kVarItemBase = 0; // the base and the mark-table snapshot
constexpr int kVarItemStr = 1;  // a tag text
constexpr int kVarItemADIB = 3;
constexpr int kVarItemShapeSet = 4;
constexpr int kVarItemListBoxColList = 5;
constexpr int kVarItemSEdit = 6;

// An undo record. A chained record is an intermediate state of a group that
// continues with the next record: undo and redo do not stop on it.
class YVarItem {
public:
    YVarItem() = default;
    explicit YVarItem(bool chained) : chained(chained ? 1 : 0) {}
    YVarItem(const YVarItem&) = delete;
    YVarItem& operator=(const YVarItem&) = delete;
    virtual ~YVarItem() = default;
    virtual int TypeId() const { return kVarItemBase; }

    bool IsChained() const { return chained != 0; }
    void SetChained(bool on) { chained = on ? 1 : 0; }

    std::uint8_t chained = 0;
};

// A tag text record.
class YVarItem_YStr : public YVarItem {
public:
    YVarItem_YStr() = default;
    YVarItem_YStr(const YStr& text, bool chained) : YVarItem(chained), text(text) {}
    int TypeId() const override { return kVarItemStr; }

    YStr text;
};

// The history list: record pointers with a depth limit and a 1-based cursor.
// The history owns its records: every record that leaves it is destroyed.
template <> class YLList<YVarItem*> : public YListClass {
public:
    // Mode 0: only steps, cursor 0 is the initial state. Mode 1: record 1 is the
    // base snapshot and the cursor never goes below 1.
    enum : std::uint16_t { kStepsOnly = 0, kWithBase = 1 };
    static constexpr int kDefaultLimit = 25;

    YLList() = default;
    ~YLList() override { Clear(); }

    int Compare(const void* a, const void* b) const override {
        return YLList_ComparePointers(a, b);
    }

    // The record of node i, null outside 1..count.
    YVarItem* GetAt(int i) const {
        YListNode* node = GetNode(i);
        return node ? static_cast<YVarItem*>(node->item) : nullptr;
    }
    YVarItem* Current() const { return GetAt(cursor); }

    // Takes the record over: drops the redo tail, appends, moves the cursor on and
    // trims the oldest group beyond the limit. False (nothing changed, the record
    // still the caller's) for a null record or when no node could be made.
    bool Push(YVarItem* record);
    // Destroys every record; cursor 0; limit and mode kept.
    void Clear();
    // Destroys the oldest group: records from the head through the first unchained one.
    void TrimOldest();
    bool CanRedo() const;
    bool CanUndo() const;

    int limit = kDefaultLimit;
    int cursor = 0;
    std::uint16_t mode = kStepsOnly;

private:
    void DestroyNode(YListNode* node);
};

using YVarItemList = YLList<YVarItem*>;
