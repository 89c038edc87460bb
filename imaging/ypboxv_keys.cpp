// Keys of the select-lines tool: cancelling, deleting, the clipboard, undo and
// redo, and moving the selected lines a vector-grid step at a time.
#include "imaging/ypboxv.h"

void YPBoxV::OnKeyDown(YKey key, bool* stop) {
    if (!IsEnabled()) return;
    if (!LineMode() || tool != kToolRange) {
        YPBox::OnKeyDown(key, stop);
        return;
    }
    const bool ctrlOnly = (key.modifiers & YKey::kAnyModifier) == YKey::kCtrl;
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
        if (ctrlOnly) CtrlKey(key.key);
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
    case 'Z':
        Undo();
        break;
    case 'Y':
        Redo();
        break;
    default:
        break;
    }
}

// No undo record is made; the kept copy follows, so the next recorded step
// undoes only itself, and the picture is marked modified.
void YPBoxV::MoveSelectionByKey(std::uint32_t code) {
    const int sx = static_cast<int>(vectorUnit * gridStepX);
    const int sy = static_cast<int>(vectorUnit * gridStepY);
    int dx = 0, dy = 0;
    if (code == VK_LEFT) dx = -sx;
    if (code == VK_RIGHT) dx = sx;
    if (code == VK_UP) dy = -sy;
    if (code == VK_DOWN) dy = sy;
    MoveSelected(dx, dy);
    UpdateSelectionFrame();
    Redraw();
    if (selectedCount == 0 || (dx == 0 && dy == 0)) return;
    RefreshShapeCopy();
    RefreshView(true);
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
