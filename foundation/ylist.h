// Doubly linked lists with optional sorted insertion.
#pragma once

#include "foundation/yalloc.h"

#include <cstdint>
#include <type_traits>

class YListIter;

struct YListNode {
    void* item = nullptr;
    YListNode* next = nullptr;
    YListNode* prev = nullptr;
};

// A doubly linked list of item pointers. What happens to an item that leaves
// the list is decided by DeleteItem; the order of AddSorted by Compare.
class YListClass {
public:
    // Insertion orders of AddSorted (mode bits 0-2).
    enum : std::uint16_t { kAppend = 0, kAscending = 1, kDescending = 2, kOrderMask = 7 };

    YListClass() = default;
    YListClass(const YListClass&) = delete;
    YListClass& operator=(const YListClass&) = delete;

    virtual void DeleteItem(void* item);
    // Frees the nodes only: a derived list deletes its items first.
    virtual ~YListClass();
    // Negative, zero or positive as a sorts before, with or after b.
    virtual int Compare(const void* a, const void* b) const;

    int GetCount() const { return count_; }
    YListNode* GetHead() const { return head_; }
    YListNode* GetTail() const { return tail_; }
    std::uint16_t GetMode() const { return mode_; }
    void SetMode(std::uint16_t mode) { mode_ = mode; }

    // Each insertion returns the new node, null (list unchanged) when no node could be made.
    YListNode* AddTail(void* item);
    // Before node; a null node appends.
    YListNode* InsertBefore(void* item, YListNode* node);
    // Before the node at index i (i <= 1: at the front); i > count appends.
    YListNode* InsertAt(void* item, int i);
    // By the mode's order; a null item is refused unless allowNull. Equal items keep
    // their arrival order.
    YListNode* AddSorted(void* item, bool allowNull);
    // AddSorted for the typed lists, which may hold null.
    YListNode* InsertOrdered(void* item);

    // Node i (1-based) walked from the nearer end; null outside 1..count.
    YListNode* NodeAt(int i) const;
    // Node i, null for i <= 0 or i > count.
    YListNode* GetNode(int i) const;
    // The first node holding item, null when there is none.
    YListNode* FindNode(const void* item) const;

    // Unlinks and frees node, deleting its item when asked; false for a null node.
    bool RemoveNode(YListNode* node, bool deleteItem);
    // Unlinks and frees node, keeping its item.
    bool UnlinkNode(YListNode* node);
    // Relinks the first node holding item as the tail; null when not found.
    YListNode* MoveToTail(const void* item);
    // Deletes every item from the head and frees every node.
    void RemoveAll();

    // Puts iter on the head of this list.
    void IterBegin(YListIter& iter);

private:
    YListNode* LinkNew(void* item, YListNode* before);
    void Unlink(YListNode* node);

    int count_ = 0;
    YListNode* head_ = nullptr;
    YListNode* tail_ = nullptr;
    std::uint16_t mode_ = kAppend;
};

// YList<T>: owns its items, each a heap T from YAlloc_New (or new).
template <class T> class YList : public YListClass {
public:
    YList() = default;
    ~YList() override { RemoveAll(); }

    void DeleteItem(void* item) override { YAlloc_Delete(static_cast<T*>(item)); }

    // The item of node i, null outside 1..count.
    T* GetAt(int i) const {
        YListNode* node = GetNode(i);
        return node ? static_cast<T*>(node->item) : nullptr;
    }
    // Takes item over; on a null result the item stays the caller's.
    YListNode* AddTail(T* item) { return YListClass::AddTail(item); }
    YListNode* InsertOrdered(T* item) { return YListClass::InsertOrdered(item); }
    // Stores a copy of value by the mode's order; returns the stored copy or null.
    T* AddCopy(const T& value) {
        T* copy = YAlloc_New<T>(value);
        if (copy && !InsertOrdered(copy)) {
            YAlloc_Delete(copy);
            copy = nullptr;
        }
        return copy;
    }
};

// Pointers as unsigned numbers: -1, 0 or 1.
int YLList_ComparePointers(const void* a, const void* b);

// YLList<T*>: pointers the list does not own, ordered by address.
template <class T> class YLList : public YListClass {
    static_assert(std::is_pointer_v<T>, "YLList holds pointers");

public:
    int Compare(const void* a, const void* b) const override {
        return YLList_ComparePointers(a, b);
    }

    // The pointer of node i, null outside 1..count.
    T GetAt(int i) const {
        YListNode* node = GetNode(i);
        return node ? static_cast<T>(node->item) : nullptr;
    }
    YListNode* AddTail(T item) { return YListClass::AddTail(Untyped(item)); }
    YListNode* InsertOrdered(T item) { return YListClass::InsertOrdered(Untyped(item)); }

private:
    static void* Untyped(T item) { return const_cast<void*>(static_cast<const void*>(item)); }
};
