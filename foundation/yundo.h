// Undo managers over a history of snapshot records, and the tag log.
#pragma once

#include "foundation/ystr.h"
#include "foundation/yvaritem.h"

// Record i is the state after step i: undo moves the cursor back and restores
// the record it lands on, redo moves it on and restores that one.
class YUndo {
public:
    YUndo() = default;
    YUndo(const YUndo&) = delete;
    YUndo& operator=(const YUndo&) = delete;
    virtual ~YUndo() = default;

    // Brings the owner's state to the record (null in mode 0: the initial state).
    virtual void Restore(YVarItem* record);
    // Takes a snapshot of the owner's current state and pushes it.
    virtual void Record();
    // Hook for the owner after restores.
    virtual void AfterRestore();

    // Enables the history, empties it and records the base snapshot (mode 1).
    void Reset();
    // One undo or redo step, passing chained records; true when a record was restored.
    bool Step(bool redo);

    bool enabled = false;
    YVarItemList history;

private:
    bool Redo();
    bool Undo();
};

// The main window's log of tag texts; records of other kinds may sit in it too.
class YUndoTagLog {
public:
    bool PushTag(const YStr& text, bool chained);
    bool Reset();
    bool StepBack();
    bool StepForward();
    // The tag record at the cursor, null when there is none.
    YVarItem_YStr* GetCurrentRecord() const;
    // The current tag becomes the text at the cursor (emptied when there is none).
    bool GetCurrentTag();
    bool IsCurrentChained() const;

    YVarItemList history;
    YStr currentTag;
};
