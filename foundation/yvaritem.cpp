/*
 * Keeps a linear undo history in which the cursor counts the records up to the current state:
 * pushing discards the records after it, and trimming drops whole groups from the head and moves
 * the cursor back by as many.
 */
#include "foundation/yvaritem.h"

void YLList<YVarItem*>::DestroyNode(YListNode* node) {
    delete static_cast<YVarItem*>(node->item);
    UnlinkNode(node);
}

bool YLList<YVarItem*>::Push(YVarItem* record) {
    if (!record) return false;
    if (cursor < 0) cursor = 0;
    while (GetCount() > cursor)
        DestroyNode(GetTail());
    if (!AddTail(record)) return false;
    ++cursor;
    if (GetCount() > limit) TrimOldest();
    return true;
}

void YLList<YVarItem*>::Clear() {
    while (GetHead())
        DestroyNode(GetHead());
    cursor = 0;
}

void YLList<YVarItem*>::TrimOldest() {
    while (YListNode* node = GetHead()) {
        const YVarItem* record = static_cast<YVarItem*>(node->item);
        const bool chained = record && record->IsChained();
        DestroyNode(node);
        // The cursor follows each removed record: at cursor 26 with limit 25, dropping one
        // unchained head gives 25.
        if (cursor > 0) --cursor;
        if (!chained) break;
    }
}

bool YLList<YVarItem*>::CanRedo() const {
    if (mode == kStepsOnly) return cursor >= 0 && cursor < GetCount();
    if (mode == kWithBase) return cursor >= 1 && cursor < GetCount();
    return false;
}

bool YLList<YVarItem*>::CanUndo() const {
    if (mode == kStepsOnly) return cursor > 0 && cursor <= GetCount();
    if (mode == kWithBase) return cursor > 1 && cursor <= GetCount();
    return false;
}
