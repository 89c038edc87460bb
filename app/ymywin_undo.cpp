// The master undo log: one tag per store an action touched, chained so that
// Undo and Redo step the chart view, the colour list and the mark table together.
#include "app/ymywin.h"

#include "controls/ymenu.h"
#include "window/yclipboard.h"

#include <cstring>
#include <optional>

namespace {

constexpr int kMaxRedoRecords = 51;

enum class Store { kNone, kView, kColorList, kMarkTable };

Store StoreOf(const YVarItem_YStr& record) {
    const char* text = record.text.CStr();
    if (!text) return Store::kNone;
    if (std::strncmp(text, "IMG", 3) == 0) return Store::kView;
    if (std::strncmp(text, "CLT", 3) == 0) return Store::kColorList;
    if (std::strncmp(text, "MKT", 3) == 0) return Store::kMarkTable;
    return Store::kNone;
}

// One tag's store stepped back or forward; true when something was restored.
bool StepStore(YMyWin& win, const YVarItem_YStr& record, bool redo) {
    switch (StoreOf(record)) {
    case Store::kView:
        return redo ? win.stitch.Redo() : win.stitch.Undo();
    case Store::kColorList: {
        YUndo_YListBox_Col& store = win.colorList.Undo();
        const bool restored = store.Step(redo);
        store.AfterRestore();
        return restored;
    }
    case Store::kMarkTable:
        return win.stitch.markUndo.Step(redo);
    case Store::kNone:
        break;
    }
    return false;
}

// Whether the group of records ending at the cursor needs a view step that the
// view no longer holds (its list is shorter in steps than the log).
bool ViewStepLost(const YUndoTagLog& log, const YVarItemList& viewUndo) {
    if (viewUndo.CanUndo()) return false;
    for (int i = log.history.cursor; i >= 1; --i) {
        const YVarItem* record = log.history.GetAt(i);
        if (i < log.history.cursor && !(record && record->IsChained())) break;
        if (record && record->TypeId() == kVarItemStr &&
            StoreOf(*static_cast<const YVarItem_YStr*>(record)) == Store::kView)
            return true;
    }
    return false;
}

std::optional<COLORREF> CurrentRowColour(const YListBox_Col& list) {
    const YLBItem_Col* row = list.GetCurrentItem();
    if (!row) return std::nullopt;
    return row->color;
}

// Restored lists carry the numbers and counts of their time and come back in
// the order the list shows; the counts are those of the chart as the step left
// it. The current row stays on its colour while the list has it.
void AfterUndoStep(YMyWin& win, bool restored, std::optional<COLORREF> kept) {
    if (restored) win.RenumberColors();
    win.RecountStitches();
    if (restored) {
        if (kept) win.SelectColorRow(*kept);
        win.MarkChartChanged();
        win.stitch.Redraw();
    }
    win.masterLogOn = true;
    win.UpdateUndoMenu();
}

} // namespace

void YMyWin::PushTag(const char* text, bool chained) {
    YStr tag;
    tag.AssignText(text);
    RecordTag(tag, chained);
}

// What the log records is a change of what Save writes, and a step of its own:
// the chart view's arrow run ends there.
void YMyWin::RecordTag(const YStr& tag, bool chained) {
    if (!masterLogOn) return;
    masterLog.PushTag(tag, chained);
    stitch.EndKeyMove();
    MarkChartChanged();
}

void YMyWin::MarkChartChanged() {
    stitch.RefreshView(true);
}

void YMyWin::UpdateUndoMenu() {
    YStr label;
    label.AssignText("Undo");
    if (masterLog.GetCurrentTag()) {
        label.SetText(" - ", true);
        label.AppendStr(masterLog.currentTag);
    }
    const YVarItemList& history = masterLog.history;
    const bool canUndo = history.cursor > 0;
    const bool canRedo = history.cursor < history.GetCount();
    YMenu& menu = MenuBar();
    menu.SetItemState(YMenu::kStateLabel, kCmdUndo, 0, &label);
    menu.SetItemState(YMenu::kStateEnable, kCmdUndo, canUndo);
    menu.SetItemState(YMenu::kStateEnable, kCmdRedo, canRedo);
    mainToolBar.SetButtonState(canUndo, YToolBar::kTypeEnabled, kCmdUndo);
    mainToolBar.SetButtonState(canRedo, YToolBar::kTypeEnabled, kCmdRedo);
}

void YMyWin::WriteBackFloating() {
    if (stitch.behaviour & YDBase::kBehLifted) stitch.CommitFloatingSelection(true);
}

void YMyWin::Undo() {
    WriteBackFloating();
    stitch.EndKeyMove();
    const std::optional<COLORREF> kept = CurrentRowColour(colorList);
    masterLogOn = false;
    bool restored = false;
    // Older records than the view can follow are dropped whole, not half undone.
    if (ViewStepLost(masterLog, stitch.undoList))
        while (masterLog.history.cursor > 0)
            masterLog.history.TrimOldest();
    while (const YVarItem_YStr* record = masterLog.GetCurrentRecord()) {
        restored |= StepStore(*this, *record, false);
        masterLog.StepBack();
        if (!masterLog.IsCurrentChained()) break;
    }
    AfterUndoStep(*this, restored, kept);
}

void YMyWin::Redo() {
    WriteBackFloating();
    stitch.EndKeyMove();
    const std::optional<COLORREF> kept = CurrentRowColour(colorList);
    masterLogOn = false;
    bool restored = false;
    for (int n = 0; n < kMaxRedoRecords && masterLog.StepForward(); ++n) {
        const YVarItem_YStr* record = masterLog.GetCurrentRecord();
        if (!record) {
            masterLog.StepBack();
            break;
        }
        restored |= StepStore(*this, *record, true);
        if (!record->IsChained()) break;
    }
    AfterUndoStep(*this, restored, kept);
}

void YMyWin::UpdatePasteState() {
    const bool on = !readOnly && !lockedEditing && stitch.clipboardFormat != 0 &&
                    YClipboard_HasFormat(stitch.clipboardFormat);
    MenuBar().SetItemState(YMenu::kStateEnable, kCmdPaste, on);
    mainToolBar.SetButtonState(on, YToolBar::kTypeEnabled, kCmdPaste);
    UpdateUndoMenu();
}

void YMyWin::OnStitchNotify(std::uint16_t code) {
    const bool editable = hasChart && !readOnly && !lockedEditing;
    // A stitch is only ever placed in a colour of the table.
    if (code == YDBase::kCodeLeftPress && editable) OnChartPress();
    if (code != YDBase::kCodeEdit || !masterLogOn) return;
    YStr tag;
    tag.AssignText("IMG:");
    tag.AppendStr(stitch.editLabel);
    RecordTag(tag, false);
    UpdateUndoMenu();
}

void YMyWin::ResetUndoHistories() {
    masterLog.Reset();
    stitch.ResetUndo();
    colorList.Undo().Reset();
    stitch.markUndo.Reset();
    UpdateUndoMenu();
}
