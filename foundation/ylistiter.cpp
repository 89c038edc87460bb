/*
 * Walks a list with a cursor made of the current node, its item, a 1-based position and a step
 * count. Next and Prev set their end flag first and let Take clear it once a node is found, so a
 * step that finds nothing is already marked as ended. The cursor holds plain pointers, so its node
 * must stay in the list until the walk has left it.
 */
#include "foundation/ylistiter.h"

void YListIter::Take(YListNode* node) {
    node_ = node;
    // A null node leaves item_ as it was, so a caller that wants a null item clears it first.
    if (!node) return;
    item_ = node->item;
    flags_ &= ~kWalkBits;
}

void YListIter::Attach(YListClass* list) {
    list_ = list;
    flags_ = (flags_ & ~(kWrapMask | kWalkBits)) | kPastEnd;
    position_ = 0;
    steps_ = 0;
    item_ = nullptr;
    node_ = nullptr;
    if (list && list->GetHead()) {
        position_ = 1;
        steps_ = 1;
        Take(list->GetHead());
    }
}

void YListIter::AttachReverse(YListClass* list) {
    list_ = list;
    flags_ = (flags_ & ~kWalkBits) | kBeforeFirst;
    position_ = 0;
    steps_ = 0;
    item_ = nullptr;
    node_ = nullptr;
    if (list && list->GetTail()) {
        position_ = list->GetCount();
        steps_ = 1;
        Take(list->GetTail());
    }
}

void YListIter::Restart() {
    if (!list_ || !list_->GetHead()) return;
    position_ = 1;
    // Goes on counting through a wrap, because PassDone compares the steps with the list's count.
    ++steps_;
    Take(list_->GetHead());
}

void YListIter::ToLast() {
    if (!list_ || !list_->GetTail()) return;
    position_ = list_->GetCount();
    ++steps_;
    Take(list_->GetTail());
}

void* YListIter::Next() {
    // After running off the front, a forward step enters the list again at the head.
    if (flags_ & kBeforeFirst) {
        flags_ = (flags_ & ~(kBeforeFirst | kMoved)) | kPastEnd;
        item_ = nullptr;
        node_ = nullptr;
        position_ = 0;
        if (list_ && list_->GetHead()) {
            ++steps_;
            position_ = 1;
            Take(list_->GetHead());
        }
        return item_;
    }
    if (flags_ & kPastEnd) return item_;
    flags_ |= kPastEnd;
    item_ = nullptr;
    // With 3 items and wrap mode 1 set after ToIndex(2), steps_ runs 1, 2, 3 over nodes 2, 3, 1,
    // and the next call ends the pass.
    if (PassDone() || !node_) return item_;
    if (node_->next) {
        ++position_;
        ++steps_;
        Take(node_->next);
    } else if (GetWrapMode() != 0) {
        Restart();
    }
    return item_;
}

void* YListIter::Prev() {
    if (flags_ & kPastEnd) {
        flags_ = (flags_ & ~(kPastEnd | kMoved)) | kBeforeFirst;
        item_ = nullptr;
        node_ = nullptr;
        position_ = 0;
        if (list_ && list_->GetTail()) {
            ++steps_;
            position_ = list_->GetCount();
            Take(list_->GetTail());
        }
        return item_;
    }
    if (flags_ & kBeforeFirst) return item_;
    flags_ |= kBeforeFirst;
    item_ = nullptr;
    if (PassDone() || !node_) return item_;
    if (node_->prev) {
        --position_;
        ++steps_;
        Take(node_->prev);
    } else if (GetWrapMode() != 0) {
        ToLast();
    }
    return item_;
}

void* YListIter::ToIndex(int n) {
    // This clears the wrap mode, so a caller sets the mode after ToIndex; the head it took is
    // dropped again below.
    Attach(list_);
    flags_ |= kPastEnd;
    item_ = nullptr;
    node_ = nullptr;
    position_ = 0;
    steps_ = 0;
    YListNode* node = list_ && n > 0 ? list_->GetNode(n) : nullptr;
    if (node) {
        position_ = n;
        steps_ = 1;
        Take(node);
    }
    return item_;
}

void* YListIter::Back() {
    if (position_ == 0) {
        ToFirst();
        return item_;
    }
    Take(node_ ? node_->prev : nullptr);
    return item_;
}
