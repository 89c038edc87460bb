/*
 * Keeps a doubly linked list of untyped item pointers, with a count and pointers to both ends. New
 * nodes are linked in by LinkNew and nodes leave through Unlink; MoveToTail combines Unlink with
 * its own relinking, so these hold the rules for head_, tail_ and count_. Sort order and item
 * disposal come from the virtual Compare and DeleteItem, neutral here until a derived list
 * overrides them.
 */
#include "foundation/ylist.h"

#include "foundation/ylist_steps.h"
#include "foundation/ylistiter.h"

#include <cstdint>

void YListClass::DeleteItem(void*) {}

YListClass::~YListClass() {
    // Virtual calls no longer reach a derived class at this point, so the empty DeleteItem above
    // runs; a list that owns its items has to call RemoveAll in its own destructor.
    RemoveAll();
}

int YListClass::Compare(const void*, const void*) const {
    return 0;
}

YListNode* YListClass::LinkNew(void* item, YListNode* before) {
    YListNode* node = YAlloc_New<YListNode>();
    if (!node) return nullptr;
    node->item = item;
    node->next = before;
    node->prev = before ? before->prev : tail_;
    if (node->prev)
        node->prev->next = node;
    else
        head_ = node;
    if (before)
        before->prev = node;
    else
        tail_ = node;
    ++count_;
    return node;
}

void YListClass::Unlink(YListNode* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        head_ = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        tail_ = node->prev;
    // MoveToTail relies on next being null afterwards, and item stays untouched because RemoveNode
    // still reads it.
    node->next = node->prev = nullptr;
    --count_;
}

YListNode* YListClass::AddTail(void* item) {
    return LinkNew(item, nullptr);
}

YListNode* YListClass::InsertBefore(void* item, YListNode* node) {
    return LinkNew(item, node);
}

// With 3 nodes, i = 3 puts the item before the last node and i = 4 appends it.
YListNode* YListClass::InsertAt(void* item, int i) {
    if (i > count_) return AddTail(item);
    return LinkNew(item, i <= 1 ? head_ : NodeAt(i));
}

YListNode* YListClass::AddSorted(void* item, bool allowNull) {
    if (!item && !allowNull) return nullptr;
    const int order = mode_ & kOrderMask;
    if (order == kAppend) return AddTail(item);
    YListNode* node = head_;
    for (int k = 0; node && k < count_; ++k, node = node->next) {
        // Only a strict difference stops the walk: 3 added to 1, 3, 5 in ascending order passes
        // the equal 3 and lands before 5.
        const int c = Compare(item, node->item);
        if ((order == kAscending && c < 0) || (order == kDescending && c > 0))
            return InsertBefore(item, node);
    }
    return AddTail(item);
}

YListNode* YListClass::InsertOrdered(void* item) {
    return AddSorted(item, true);
}

namespace {

thread_local std::uint64_t t_walkSteps = 0;

} // namespace

YListNode* YListClass::NodeAt(int i) const {
    // With 10 nodes, index 7 takes three steps back from the tail and index 3 takes two steps on
    // from the head.
    if (i >= count_ / 2) {
        YListNode* node = tail_;
        int k = count_;
        for (; node && k > i; --k)
            node = node->prev;
        t_walkSteps += static_cast<std::uint64_t>(count_ - k);
        return i <= count_ ? node : nullptr;
    }
    YListNode* node = head_;
    int k = 1;
    for (; node && k < i; ++k)
        node = node->next;
    t_walkSteps += static_cast<std::uint64_t>(k - 1);
    return i >= 1 ? node : nullptr;
}

std::uint64_t YList_WalkSteps() {
    return t_walkSteps;
}

YListNode* YListClass::GetNode(int i) const {
    if (i <= 0 || i > count_) return nullptr;
    return NodeAt(i);
}

YListNode* YListClass::FindNode(const void* item) const {
    YListNode* node = head_;
    for (int k = 0; node && k < count_; ++k, node = node->next)
        if (node->item == item) return node;
    return nullptr;
}

bool YListClass::RemoveNode(YListNode* node, bool deleteItem) {
    if (!node) return false;
    Unlink(node);
    if (deleteItem) DeleteItem(node->item);
    YAlloc_Delete(node);
    return true;
}

bool YListClass::UnlinkNode(YListNode* node) {
    return RemoveNode(node, false);
}

YListNode* YListClass::MoveToTail(const void* item) {
    YListNode* node = FindNode(item);
    if (!node || node == tail_) return node;
    Unlink(node);
    node->prev = tail_;
    tail_->next = node;
    tail_ = node;
    // Makes up for the decrement in Unlink.
    ++count_;
    return node;
}

void YListClass::RemoveAll() {
    while (head_)
        RemoveNode(head_, true);
}

void YListClass::IterBegin(YListIter& iter) {
    iter.Attach(this);
}

int YLList_ComparePointers(const void* a, const void* b) {
    // Compared as integers because < on pointers into unrelated objects has no specified result.
    const auto x = reinterpret_cast<std::uintptr_t>(a);
    const auto y = reinterpret_cast<std::uintptr_t>(b);
    return x == y ? 0 : (x < y ? -1 : 1);
}
