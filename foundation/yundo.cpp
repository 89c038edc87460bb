/*
 * Moves a cursor through a history of snapshots for undo and redo, and keeps a separate log of tag
 * texts. YUndo hands the record it lands on to the virtual Restore, whose base version does
 * nothing, as does Record. The tag log only moves its cursor, and its caller then fetches the
 * text.
 */
#include "foundation/yundo.h"

#include "foundation/yalloc.h"

void YUndo::Restore(YVarItem*) {}

void YUndo::Record() {}

void YUndo::AfterRestore() {}

void YUndo::Reset() {
    enabled = true;
    history.limit = YVarItemList::kDefaultLimit;
    history.mode = YVarItemList::kWithBase;
    history.Clear();
    // The emptied history needs the present state as its base, or the first undo would have
    // nothing to land on.
    Record();
}

bool YUndo::Step(bool redo) {
    return redo ? Redo() : Undo();
}

bool YUndo::Redo() {
    bool restored = false;
    while (history.CanRedo()) {
        ++history.cursor;
        YVarItem* record = history.Current();
        Restore(record);
        restored = true;
        if (!record || !record->IsChained()) break;
    }
    return restored;
}

bool YUndo::Undo() {
    bool restored = false;
    while (history.CanUndo()) {
        --history.cursor;
        YVarItem* record = history.Current();
        Restore(record);
        restored = true;
        // A chained record is restored but not stopped at. With record 2 chained, undo from 3
        // restores 2 and then 1, and redo from 1 restores 2 and then 3.
        if (!record || !record->IsChained()) break;
    }
    return restored;
}

bool YUndoTagLog::PushTag(const YStr& text, bool chained) {
    YVarItem_YStr* record = YAlloc_New<YVarItem_YStr>(text, chained);
    if (!record) return false;
    if (!history.Push(record)) {
        // The history owns a record only once Push accepts it.
        delete record;
        return false;
    }
    return true;
}

bool YUndoTagLog::Reset() {
    history.limit = YVarItemList::kDefaultLimit;
    history.mode = YVarItemList::kWithBase;
    history.Clear();
    return true;
}

bool YUndoTagLog::StepBack() {
    if (history.cursor <= 0) return false;
    --history.cursor;
    return true;
}

bool YUndoTagLog::StepForward() {
    if (history.cursor >= history.GetCount()) return false;
    ++history.cursor;
    return true;
}

YVarItem_YStr* YUndoTagLog::GetCurrentRecord() const {
    YVarItem* record = history.Current();
    // The type is checked before the cast because the log can hold other kinds of record.
    if (!record || record->TypeId() != kVarItemStr) return nullptr;
    return static_cast<YVarItem_YStr*>(record);
}

bool YUndoTagLog::GetCurrentTag() {
    const YVarItem_YStr* record = GetCurrentRecord();
    if (!record) {
        currentTag.Clear();
        return false;
    }
    record->text.CopyTo(currentTag);
    return true;
}

bool YUndoTagLog::IsCurrentChained() const {
    const YVarItem_YStr* record = GetCurrentRecord();
    return record && record->IsChained();
}
