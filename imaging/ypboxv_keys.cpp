// Keys of the select-lines tool: cancelling, deleting, the clipboard, and
// moving the selected lines a vector-grid step at a time. Ctrl+Z and Ctrl+Y go
// on to the owner, whose undo log steps the lines with everything else.
#include "imaging/ypboxv.h"

#include "imaging/yshape_varitem.h"

// The clipboard keys are the view's in every tool, for lines and pictures
// alike, and go no further.
void YPBoxV::OnKeyDown(YKey key, bool* stop) {
    if (!IsEnabled()) return;
    const bool ctrlOnly = (key.modifiers & YKey::kAnyModifier) == YKey::kCtrl;
    const bool clipboardKey = ctrlOnly && (key.key == 'C' || key.key == 'X' || key.key == 'V');
    if (clipboardKey && (LineMode() || (viewOptions & kViewClipboard))) {
        EndKeyMove();
        CtrlKey(key.key);
        if (stop) *stop = true;
        return;
    }
    if (!LineMode() || tool != kToolRange) {
        YPBox::OnKeyDown(key, stop);
        return;
    }
    const bool arrow =
        key.key == VK_LEFT || key.key == VK_UP || key.key == VK_RIGHT || key.key == VK_DOWN;
    if (!arrow) EndKeyMove();
    switch (key.key) {
    case VK_ESCAPE:
        DeselectAll();
        CancelLineOperation(tool);
        lineFlags &= ~(kLineChanged | kLineDuplicatePending | kLineBand);
        break;
    case VK_DELETE:
        DeleteSelection();
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        MoveSelectionByKey(key.key);
        break;
    default:
        break;
    }
}

void YPBoxV::CtrlKey(std::uint32_t code) {
    switch (code) {
    case 'C':
        CopyLines(true);
        break;
    case 'X':
        CutLines(true);
        break;
    case 'V':
        PasteLines();
        break;
    default:
        break;
    }
}

// A run of presses on one selection is one recorded step: the first press
// records it, the later ones move its redo record along.
void YPBoxV::MoveSelectionByKey(std::uint32_t code) {
    const int sx = static_cast<int>(vectorUnit * gridStepX);
    const int sy = static_cast<int>(vectorUnit * gridStepY);
    int dx = 0, dy = 0;
    if (code == VK_LEFT) dx = -sx;
    if (code == VK_RIGHT) dx = sx;
    if (code == VK_UP) dy = -sy;
    if (code == VK_DOWN) dy = sy;
    const YPoint kept = MoveOnChart(dx, dy);
    dx = kept.x;
    dy = kept.y;
    const bool moves = selectedCount > 0 && (dx != 0 || dy != 0);
    const bool joins = moves && KeyMoveOpen();
    if (moves && !joins) PushShapeUndo();
    MoveSelected(dx, dy);
    UpdateSelectionFrame();
    Redraw();
    if (!moves) return;
    RefreshView(true);
    if (joins) {
        static_cast<YVarItem_YShapeSet*>(keyMoveRecord_)->shapes.CopyShapes(shapes, 1, true, true);
        RefreshShapeCopy();
        return;
    }
    const YVarItem* before = redoList.Current();
    PushShapeRedo(1, 0);
    RefreshShapeCopy();
    if (redoList.Current() == before) return;
    YVarItem* record = redoList.Current();
    SetEditLabel("Line Moved");
    NotifyEdit();
    // The owner ends any run at the steps it records; this one starts after.
    keyMoveRecord_ = record;
}

// The run's record is still the last step made, with nothing undone since.
bool YPBoxV::KeyMoveOpen() const {
    return keyMoveRecord_ && Recording() && redoList.Current() == keyMoveRecord_ &&
           redoList.cursor == redoList.GetCount() && undoList.cursor == undoList.GetCount();
}

void YPBoxV::EndKeyMove() {
    keyMoveRecord_ = nullptr;
}

bool YPBoxV::AnySelected() const {
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next)
        if (static_cast<const YShape*>(node->item)->selected == 1) return true;
    return false;
}

// One recorded step, labelled for the owner's log; nothing without a selected line.
void YPBoxV::DeleteSelection() {
    if (!AnySelected()) return;
    BeginShapeEdit(false);
    RemoveSelectedShapes();
    RefreshView(true);
    DeselectAll();
    EndShapeEdit();
    SetEditLabel("Line Deleted");
    NotifyEdit();
}
