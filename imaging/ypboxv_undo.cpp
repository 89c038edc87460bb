// The line layer's undo: shape-set records in the view's two undo lists beside
// the picture snapshots, the kept copy, the owner's edit bracket, stepping over
// both kinds of record, and the picture operations that carry the lines along.
#include "imaging/ypboxv.h"

#include "foundation/ygeom.h"
#include "imaging/yshape_varitem.h"

#include <algorithm>
#include <cstdlib>

void YPBoxV::RefreshShapeCopy() {
    if (Recording()) keptCopy.CopyShapes(shapes, 1, true, true);
}

void YPBoxV::PushShapeUndo() {
    PushShapeUndoOf(shapes);
}

void YPBoxV::PushShapeUndoFromCopy() {
    PushShapeUndoOf(keptCopy);
}

void YPBoxV::PushShapeUndoOf(const YShapeSet& source) {
    if (!Recording()) return;
    DropOpenShapeUndo();
    if (!YVarItem_YShapeSet::Push(&undoList, source, 0, (undoWord & kUndoChain) != 0,
                                  GetShapeLayerId()))
        return;
    openShapeUndo = undoList.Current();
    Notify(kCodeUndoPushed);
}

void YPBoxV::PushShapeRedo(int start, int mode) {
    if (!Recording()) return;
    keptCopy.CopyShapes(shapes, start, true, true);
    const bool chain = (undoWord & kUndoChain) != 0;
    undoWord &= ~kUndoChain;
    editLabel.Clear();
    if (!openShapeUndo) return;
    if (!YVarItem_YShapeSet::Push(&redoList, keptCopy, mode, chain, GetShapeLayerId())) {
        DropOpenShapeUndo();
        return;
    }
    openShapeUndo = nullptr;
}

// An undo record whose redo record never came (a gesture that changed nothing)
// leaves the lists; the redo list is cut back to match, so both stay in step.
// Every new record and every step ends an arrow-key run.
void YPBoxV::DropOpenShapeUndo() {
    EndKeyMove();
    YVarItem* open = openShapeUndo;
    openShapeUndo = nullptr;
    YListNode* tail = undoList.GetTail();
    if (!open || !tail || tail->item != open || undoList.cursor != undoList.GetCount()) return;
    delete open;
    undoList.UnlinkNode(tail);
    undoList.cursor = undoList.GetCount();
    while (redoList.GetCount() > redoList.cursor) {
        YListNode* last = redoList.GetTail();
        delete static_cast<YVarItem*>(last->item);
        redoList.UnlinkNode(last);
    }
    while (redoList.GetCount() > undoList.GetCount())
        redoList.TrimOldest();
    redoList.cursor = undoList.cursor;
}

void YPBoxV::PushUndoRect(int x0, int y0, int x1, int y1, bool region) {
    DropOpenShapeUndo();
    YPBox::PushUndoRect(x0, y0, x1, y1, region);
}

void YPBoxV::PushUndoRectFromCopy(int x0, int y0, int x1, int y1) {
    DropOpenShapeUndo();
    YPBox::PushUndoRectFromCopy(x0, y0, x1, y1);
}

bool YPBoxV::ApplyShapeItem(YVarItem* item) {
    if (!item || item->TypeId() != kVarItemShapeSet) return false;
    const auto* record = static_cast<const YVarItem_YShapeSet*>(item);
    SelectShapeLayer(record->context2, 1);
    // Ids only grow, so no id that a record still holds is handed out again.
    const std::int32_t next = shapes.nextId;
    if (record->context1 == 1) {
        keptCopy.CopyShapes(record->shapes, 1, true, true);
        shapes.CopyShapes(keptCopy, 1, false, true);
    } else {
        shapes.CopyShapes(record->shapes, 1, true, true);
    }
    shapes.nextId = std::max(shapes.nextId, next);
    return true;
}

// One record of either kind, in the stepping of the picture undo.
bool YPBoxV::StepShapeOnce(bool redo) {
    const auto apply = [this](YVarItem* item) {
        if (!ApplyShapeItem(item)) ApplyUndoItem(item);
    };
    if (!redo) {
        const int at = undoList.cursor;
        if (at < 1 || at > undoList.GetCount()) return false;
        apply(undoList.GetAt(at));
        undoList.cursor = std::max(at - 1, 0);
        redoList.cursor = std::max(redoList.cursor - 1, 0);
        if (undoList.cursor < 1) Notify(kCodeUndoEmpty);
        Notify(kCodeRedoPushed);
        return true;
    }
    const int at = redoList.cursor;
    if (at < 0 || at >= redoList.GetCount()) return false;
    redoList.cursor = at + 1;
    undoList.cursor = std::min(undoList.cursor + 1, undoList.GetCount());
    apply(redoList.Current());
    if (redoList.cursor >= redoList.GetCount()) Notify(kCodeRedoEmpty);
    Notify(kCodeUndoPushed);
    return true;
}

bool YPBoxV::StepShapeUndo(bool redo) {
    if (!Recording()) return false;
    DropOpenShapeUndo();
    bool applied = false;
    while (StepShapeOnce(redo)) {
        applied = true;
        const YVarItem* next = redo ? redoList.Current() : undoList.Current();
        if (!next || !next->IsChained()) break;
    }
    RefreshShapeCopy();
    RefreshUndoCopy();
    return applied;
}

void YPBoxV::BeginShapeEdit(bool chain) {
    if (!Recording()) return;
    undoWord = chain ? (undoWord | kUndoChain) : (undoWord & ~kUndoChain);
    PushShapeUndo();
}

void YPBoxV::EndShapeEdit() {
    RefreshView(true);
    PushShapeRedo(1, 0);
    RefreshShapeCopy();
}

bool YPBoxV::Undo() {
    return StepLines(false);
}

bool YPBoxV::Redo() {
    return StepLines(true);
}

bool YPBoxV::StepLines(bool redo) {
    if (!Recording()) return true;
    EndToolOperation(tool);
    if (StepShapeUndo(redo)) {
        CommitFloatingSelection(true);
        DeselectAll();
        UpdateSelectionFrame();
        HoldTemplate();
        Redraw();
    }
    return true;
}

// ---- Picture operations that carry the lines ------------------------------------------------

void YPBoxV::FillRecorded(std::uint32_t d, std::uint32_t a, std::uint32_t b, bool redraw) {
    // The line step joins the picture step only when that one will be recorded.
    BeginShapeEdit(GetEditImage() && (viewOptions & kViewLayers));
    ClearShapes();
    EndShapeEdit();
    YPBox::FillRecorded(d, a, b, redraw);
}

void YPBoxV::ResetUndo() {
    openShapeUndo = nullptr;
    EndKeyMove();
    YPBox::ResetUndo();
    RefreshShapeCopy();
}

namespace {

// Cuts every line where it leaves (0, 0)-(width, height), in vector units, and
// removes those with no stretch inside; a line along an edge stays.
void CutLinesToPicture(YPBoxV& view, double width, double height) {
    const YDRect area{0.0, 0.0, width, height};
    YListNode* node = view.shapes.shapes.GetHead();
    while (node) {
        YListNode* next = node->next;
        auto* s = static_cast<YShape*>(node->item);
        if (!YShapeFrame_CutToArea(s->frame, area)) {
            if (view.current == s) view.current = nullptr;
            if (view.linkStart == s) view.linkStart = nullptr;
            if (view.linkEnd == s) view.linkEnd = nullptr;
            view.shapes.shapes.RemoveNode(node, true);
        }
        node = next;
    }
}

} // namespace

// The new picture would empty the set (CreateImage): the lines wait aside meanwhile.
// Lines are cut at the new picture's edges, and those left wholly outside go, in
// the same step.
void YPBoxV::ResizeCanvas(int x0, int y0, int x1, int y1, int dx, int dy) {
    if (!GetEditImage()) return;
    const double v = vectorUnit != 0.0 ? vectorUnit : 1.0;
    const double u = unitScale > 0.0 ? unitScale : 1.0;
    if (Recording() && (viewOptions & kViewLayers)) undoWord |= kUndoChain;
    PushShapeUndo();
    shapes.Offset(dx / v / u, dy / v / u, false);
    CutLinesToPicture(*this, (std::abs(x1 - x0) + 1) / v / u, (std::abs(y1 - y0) + 1) / v / u);
    PushShapeRedo(1, 0);
    RefreshShapeCopy();
    YShapeSet aside;
    MoveShapes(shapes, aside);
    const std::int32_t next = shapes.nextId;
    YPBox::ResizeCanvas(x0, y0, x1, y1, dx, dy);
    MoveShapes(aside, shapes);
    shapes.nextId = std::max(shapes.nextId, next);
}

void YPBoxV::MoveShapes(YShapeSet& from, YShapeSet& to) {
    while (YListNode* node = from.shapes.GetHead()) {
        if (!to.shapes.AddTail(static_cast<YShape*>(node->item))) break;
        from.shapes.UnlinkNode(node);
    }
    to.RaiseNextId();
}
