// The editing view's rectangle undo: recording pairs of snapshots, stepping
// over them, and the whole-picture operations that record themselves.
#include "imaging/ydbase.h"

#include "imaging/yvaritem_yadib.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

void YDBase::SetEditLabel(const char* text) {
    if (Recording()) editLabel.AssignText(text);
}

void YDBase::NotifyEdit() {
    if (Recording()) Notify(kCodeEdit);
}

void YDBase::PushSnapshot(YVarItemList* list, const YADIB& source, const YRect& rect, bool region,
                          bool chain) {
    const YSize size = source.GetSize();
    const YRect r{std::max(std::min(rect.left, rect.right), 0),
                  std::max(std::min(rect.top, rect.bottom), 0),
                  std::min(std::max(rect.left, rect.right), size.width - 1),
                  std::min(std::max(rect.top, rect.bottom), size.height - 1)};
    const bool any = r.right >= r.left && r.bottom >= r.top;
    const bool whole =
        r.left == 0 && r.top == 0 && r.right == size.width - 1 && r.bottom == size.height - 1;
    // The link between the copy and an undo item ends with each new undo item; only
    // PushWholeBefore sets it again.
    if (list == &undoList) copyUndo_ = nullptr;
    // pairOpen_ tells PushRedoRect whether a before-state was stored. It becomes false when
    // nothing of the rectangle lies in the picture.
    if (any && whole)
        pairOpen_ = PushWholeSnapshot(list, source, r, region, chain);
    else
        pairOpen_ = any && YVarItem_YADIB::Push(list, source, r.left, r.top, r.right, r.bottom,
                                                region, chain, halfDropParity, GetLayerId());
}

bool YDBase::PushWholeSnapshot(YVarItemList* list, const YADIB& source, const YRect& r, bool region,
                               bool chain) {
    return list == &undoList ? PushWholeBefore(source, r, region, chain)
                             : PushWholeAfter(source, r, region, chain);
}

// The before-state shares the planes the edit image is known to hold. The
// copy is brought level with the planes first, so that the after-state can
// be kept as its difference from the copy.
bool YDBase::PushWholeBefore(const YADIB& source, const YRect& r, bool region, bool chain) {
    const bool fromEdit = &source == GetEditImage();
    const bool exact = fromEdit && LevelCopyBeforeStep();
    std::shared_ptr<const YPackedPlane> held[YADIB::kPlaneCount];
    // Planes already packed for an earlier snapshot are shared when they still describe the edit
    // image, which saves packing the whole picture again.
    const bool shared = HeldPlanes(source, held);
    const bool pushed =
        shared ? YVarItem_YADIB::PushShared(&undoList, heldMask_, held, r, region, chain,
                                            halfDropParity, GetLayerId())
               : YVarItem_YADIB::Push(&undoList, source, r.left, r.top, r.right, r.bottom, region,
                                      chain, halfDropParity, GetLayerId());
    if (!pushed) return false;
    // A write that was not marked may lie between the copy and a state just taken.
    const bool copyHolds = &source == &planeCopy ||
                           (fromEdit && CopyLevel() && (shared || exact || CopyEqualsPlanes()));
    // Names the undo item whose state planeCopy equals, or null when that is not certain.
    // PushWholeAfter may store a difference only while this link and the copy's version hold.
    copyUndo_ = copyHolds ? undoList.Current() : nullptr;
    copyUndoVersion_ = copyVersion_;
    if (fromEdit) HoldSnapshot(undoList.Current());
    return true;
}

// The after-state of a step whose before-state the copy holds is kept as the
// difference from it; the copy is then brought level with the planes.
bool YDBase::PushWholeAfter(const YADIB& source, const YRect& r, bool region, bool chain) {
    YADIB* edit = GetEditImage();
    const YVarItem* open = undoList.Current();
    // All the conditions guard one fact: the copy still equals the open before-state of this same
    // edit image. If one fails, the picture is packed in full.
    const bool difference = &source == edit && copyUndo_ && copyUndo_ == open &&
                            open->TypeId() == kVarItemADIB && copyUndoVersion_ == copyVersion_ &&
                            copySource_ == edit;
    const auto* before = difference ? static_cast<const YVarItem_YADIB*>(open) : nullptr;
    // The link serves one after-state at most, since the copy is brought to the new state below.
    copyUndo_ = nullptr;
    const bool pushed =
        before ? YVarItem_YADIB::PushDifference(&redoList, planeCopy, source, *before, region,
                                                chain, halfDropParity, GetLayerId())
               : YVarItem_YADIB::Push(&redoList, source, r.left, r.top, r.right, r.bottom, region,
                                      chain, halfDropParity, GetLayerId());
    if (!pushed || &source != edit) return pushed;
    const auto* item = static_cast<const YVarItem_YADIB*>(redoList.Current());
    if (before)
        LevelCopy(*item, *before);
    else
        RefreshUndoCopy();
    // The planes now equal this after-state, so the next whole-picture step can share it as its
    // before-state.
    HoldSnapshot(item);
    return true;
}

void YDBase::HoldSnapshot(const YVarItem* item) {
    // The item must be a non-null YVarItem_YADIB, as nothing is tested here. Holding shared
    // pointers keeps the planes alive after the lists drop the item.
    const auto* snap = static_cast<const YVarItem_YADIB*>(item);
    std::copy(snap->planes, snap->planes + YADIB::kPlaneCount, heldPlanes_);
    heldMask_ = snap->mask;
    heldSource_ = GetEditImage();
}

void YDBase::ReleaseHeld() {
    heldSource_ = nullptr;
    for (auto& plane : heldPlanes_)
        plane.reset();
}

bool YDBase::HeldPlanes(const YADIB& source, std::shared_ptr<const YPackedPlane>* planes) {
    // Held planes count only for the image object they were taken from, while it is still the edit
    // image and has the same plane set.
    if (!heldSource_ || heldSource_ != &source || &source != GetEditImage() ||
        heldMask_ != source.Mask())
        return false;
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YDIB* plane = source.Plane(i);
        const YPackedPlane* held = heldPlanes_[i].get();
        if ((plane && plane->Bits()) != (held != nullptr)) return false;
        if (held && (held->bits != plane->BitsPerPixel() || held->width != plane->Width() ||
                     held->height != plane->Height()))
            return false;
        // A later plane can still fail the test, so callers use the array only when the result is
        // true.
        planes[i] = heldPlanes_[i];
    }
    return true;
}

std::size_t YDBase::UndoBytes() const {
    // Snapshots share planes, and difference planes lean on a base; each packed plane is counted
    // once, however many items reach it.
    std::vector<const YPackedPlane*> seen;
    std::size_t n = 0;
    for (const YVarItemList* list : {&undoList, &redoList})
        for (YListNode* node = list->GetHead(); node; node = node->next) {
            const auto* item = static_cast<const YVarItem*>(node->item);
            if (!item || item->TypeId() != kVarItemADIB) continue;
            for (const auto& p : static_cast<const YVarItem_YADIB*>(item)->planes)
                // A plane met before was counted with the bases it differs from.
                for (const YPackedPlane* q = p.get();
                     q && std::find(seen.begin(), seen.end(), q) == seen.end(); q = q->base.get()) {
                    seen.push_back(q);
                    n += q->Bytes();
                }
        }
    return n;
}

// Has to be called before the pixels change, with PushRedoRect after it for the same rectangle.
void YDBase::PushUndoRect(int x0, int y0, int x1, int y1, bool region) {
    YADIB* edit = GetEditImage();
    if (!Recording() || !(viewOptions & kViewLayers) || !edit) return;
    PushSnapshot(&undoList, *edit, {x0, y0, x1, y1}, region, (undoWord & kUndoChain) != 0);
    if (pairOpen_) Notify(kCodeUndoPushed);
}

void YDBase::PushRedoRect(int x0, int y0, int x1, int y1, bool region) {
    MarkPlanesChanged(x0, y0, x1, y1);
    YADIB* edit = GetEditImage();
    if (!Recording() || !(viewOptions & kViewLayers) || !edit) return;
    // Saved because PushSnapshot overwrites pairOpen_ with its own result.
    const bool paired = pairOpen_;
    if (paired)
        PushSnapshot(&redoList, *edit, {x0, y0, x1, y1}, region, (undoWord & kUndoChain) != 0);
    // The chain flag and the label belong to one step. A caller sets the label after this call, as
    // ClearImageCommand and CropToPixels do.
    undoWord &= ~kUndoChain;
    editLabel.Clear();
    if (!paired) return;
    if (!pairOpen_) {
        DropUnpairedUndo();
        return;
    }
    pairOpen_ = false;
    Notify(kCodeRedoPushed);
}

// The undo item of a pair whose redo item failed goes too, so both lists stay in step.
void YDBase::DropUnpairedUndo() {
    copyUndo_ = nullptr;
    if (YListNode* tail = undoList.GetTail()) {
        delete static_cast<YVarItem*>(tail->item);
        undoList.UnlinkNode(tail);
        undoList.cursor = std::min(undoList.cursor, undoList.GetCount());
    }
    // If the undo list gave up its oldest item to make room, the redo list is now one longer; its
    // oldest goes too, so equal positions again mean the same step.
    while (redoList.GetCount() > undoList.GetCount())
        redoList.TrimOldest();
    redoList.cursor = undoList.cursor;
}

void YDBase::PushUndoAll(bool region) {
    // With a picture of 0 by 0 the rectangle becomes {0, 0, -1, -1}, which PushSnapshot clips to
    // nothing, so no item is stored.
    const YSize size = GetImageSize();
    PushUndoRect(0, 0, size.width - 1, size.height - 1, region);
}

void YDBase::PushRedoAll(bool region) {
    const YSize size = GetImageSize();
    PushRedoRect(0, 0, size.width - 1, size.height - 1, region);
}

void YDBase::PushUndoRectFromCopy(int x0, int y0, int x1, int y1) {
    if (!image_ || !Recording()) return;
    // Takes the before-state from planeCopy, so it can be recorded after the planes were written,
    // as long as the copy has not been refreshed since.
    PushSnapshot(&undoList, planeCopy, {x0, y0, x1, y1}, true, (undoWord & kUndoChain) != 0);
    if (pairOpen_) Notify(kCodeUndoPushed);
}

void YDBase::PushUndoAllFromCopy() {
    const YSize size = GetImageSize();
    PushUndoRectFromCopy(0, 0, size.width - 1, size.height - 1);
}

void YDBase::BeginImageChange(bool chain) {
    undoWord = chain ? (undoWord | kUndoChain) : (undoWord & ~kUndoChain);
    PushUndoAll(true);
}

void YDBase::EndImageChange() {
    PushRedoAll(true);
}

void YDBase::ResetUndo() {
    undoWord = static_cast<std::uint16_t>((undoWord | kUndoRecording) & ~kUndoChain);
    ResetUndoLists();
    MarkPlanesChanged();
    RefreshUndoCopy();
}

void YDBase::ResetUndoLists() {
    undoWord |= kUndoRecording;
    ReleaseHeld();
    // Points at an item of undoList, so it is dropped before the list is emptied.
    copyUndo_ = nullptr;
    undoList.Clear();
    redoList.Clear();
    undoList.limit = redoList.limit = kUndoDepth;
    pairOpen_ = false;
}

bool YDBase::StepOnce(bool redo) {
    if (!redo) {
        // The cursor counts the steps in effect and items are numbered from 1: at cursor 3 Undo
        // applies undo item 3 and moves to 2, and Redo then applies redo item 3.
        const int at = undoList.cursor;
        if (at < 1 || at > undoList.GetCount()) return false;
        ApplyUndoItem(undoList.GetAt(at));
        undoList.cursor = std::max(at - 1, 0);
        redoList.cursor = std::max(redoList.cursor - 1, 0);
        if (undoList.cursor < 1) Notify(kCodeUndoEmpty);
        Notify(kCodeRedoPushed);
        // A chained item asks for the step after it as well. If step 1 is chained and step 2 is
        // not, undoing 2 sees the flag on 1 and goes on; redoing 1 sees it on itself and goes on
        // to 2.
        const YVarItem* next = undoList.Current();
        return next && next->IsChained();
    }
    const int at = redoList.cursor;
    if (at < 0 || at >= redoList.GetCount()) return false;
    redoList.cursor = at + 1;
    undoList.cursor = std::min(undoList.cursor + 1, undoList.GetCount());
    ApplyUndoItem(redoList.Current());
    if (redoList.cursor >= redoList.GetCount()) Notify(kCodeRedoEmpty);
    Notify(kCodeUndoPushed);
    const YVarItem* item = redoList.Current();
    return item && item->IsChained();
}

bool YDBase::StepUndo(bool redo) {
    if (!Recording()) return false;
    YVarItemList& list = redo ? redoList : undoList;
    const int before = list.cursor;
    while (StepOnce(redo)) {
    }
    // StepOnce also returns false after a successful last step, so the cursor tells whether
    // anything moved.
    return list.cursor != before;
}

void YDBase::ApplyUndoItem(YVarItem* item) {
    if (!item || item->TypeId() != kVarItemADIB) return;
    const auto* snap = static_cast<const YVarItem_YADIB*>(item);
    // When ApplyWhole gives up, even halfway through unpacking, the general path below unpacks
    // everything afresh.
    if (snap->region && ApplyWhole(*snap)) return;
    YADIB planes;
    if (!snap->Unpack(&planes)) return;
    if (paint & kPaintResetEmpty) YADIB_ResetEmptyCells(&planes, background[0]);
    SelectLayer(snap->layerId, 1);
    halfDropParity = snap->parity;
    YADIB* edit = GetEditImage();
    if (!edit) return;
    // A region snapshot is pasted at its place; any other replaces the whole image with its size,
    // which is how a crop is undone.
    if (snap->region) {
        const YSize size = planes.GetSize();
        edit->PasteRect(planes, snap->x0, snap->y0, 0, 0, size.width - 1, size.height - 1);
        MarkPlanesChanged(snap->x0, snap->y0, snap->x0 + size.width - 1,
                          snap->y0 + size.height - 1);
    } else {
        MarkPlanesChanged();
        const int section = edit->SectionFlag();
        edit->Copy(planes);
        edit->SetSectionFlag(section);
        const YSize size = edit->GetSize();
        AllocLineMarks(size.width, size.height);
        SetScrollFromPicture();
    }
    LayersChanged();
}

// A snapshot of the whole edit image unpacks straight into it, by its
// difference from the snapshot the planes hold where it has one.
bool YDBase::ApplyWhole(const YVarItem_YADIB& snap) {
    YADIB* edit = GetEditImage();
    const YSize size = edit ? edit->GetSize() : YSize{};
    // Only a snapshot that matches the current size qualifies; others go back to ApplyUndoItem
    // before anything has changed.
    if (snap.x0 != 0 || snap.y0 != 0 || snap.x1 != size.width - 1 || snap.y1 != size.height - 1)
        return false;
    SelectLayer(snap.layerId, 1);
    halfDropParity = snap.parity;
    edit = GetEditImage();
    if (!edit) return false;
    std::shared_ptr<const YPackedPlane> held[YADIB::kPlaneCount];
    // Asked before MarkPlanesChanged, and kept in local shared pointers, so the planes stay usable
    // for the difference whatever the marking does to the held set.
    const bool holds = HeldPlanes(*edit, held);
    // A failed unpack may have written some planes.
    MarkPlanesChanged();
    if (!snap.UnpackInto(edit, holds ? held : nullptr)) return false;
    HoldSnapshot(&snap);
    // The planes then no longer hold the snapshot when an empty cell took the colour.
    if ((paint & kPaintResetEmpty) && YADIB_ResetEmptyCells(edit, background[0]))
        MarkPlanesChanged();
    LayersChanged();
    return true;
}

bool YDBase::Undo() {
    if (!Recording()) return true;
    // A floating selection is committed first and so becomes the step that is undone.
    EndToolOperation(tool);
    if (StepUndo(false)) {
        RefreshUndoCopy();
        Redraw();
    }
    return true;
}

bool YDBase::Redo() {
    if (!Recording()) return true;
    EndToolOperation(tool);
    if (StepUndo(true)) {
        RefreshUndoCopy();
        Redraw();
    }
    return true;
}

// ---- Picture operations ----------------------------------------------------------------------

void YDBase::FillPlanes(std::uint32_t d, std::uint32_t a, std::uint32_t b) {
    if (YADIB* edit = GetEditImage()) edit->Fill(d, a, b);
    MarkPlanesChanged();
}

void YDBase::ClearPlanes() {
    FillPlanes(background[0], 0, 0);
}

void YDBase::FillRecorded(std::uint32_t d, std::uint32_t a, std::uint32_t b, bool redraw) {
    PushUndoAll(true);
    FillPlanes(d, a, b);
    PushRedoAll(true);
    RefreshUndoCopy();
    LayersChanged();
    if (redraw) Redraw();
    RefreshView(true);
}

bool YDBase::ClearImageCommand(std::uint32_t d, bool redraw) {
    if (Locked()) return false;
    FillRecorded(d, 0, 0, redraw);
    SetEditLabel("Img Cleared");
    NotifyEdit();
    return true;
}

void YDBase::ClearImage(bool redraw) {
    ClearImageCommand(background[0], redraw);
}

bool YDBase::NewImage(int width, int height, int dBits) {
    if (Locked()) return false;
    // Passing kToolRange instead of the current tool makes the commit run in every case.
    EndToolOperation(kToolRange);
    const bool made = CreateImage(width, height, dBits);
    ImageReplaced(true);
    return made;
}

void YDBase::ImageReplaced(bool resetScroll) {
    RefreshView(false);
    LayersChanged();
    const YSize size = GetImageSize();
    AllocLineMarks(size.width, size.height);
    if (resetScroll) ResetScrollRange();
    LayoutView();
    ResetUndo();
}

void YDBase::CropToSelection(int x0, int y0, int x1, int y1, bool resetScroll) {
    // The last test is reached only with y0 at 0, so it means y1 != 0: any nonzero argument
    // selects a crop to cells, all zeros one to the selection.
    if (x0 != 0 || y0 != 0 || x1 != 0 || y0 != y1) {
        CropToCells({x0, y0, x1, y1}, resetScroll);
        return;
    }
    if (selectionState == 0) return;
    const YRect r = GetSelectionRect();
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return;
    CropToPixels(r, resetScroll);
}

void YDBase::CropToCells(const YRect& cells, bool resetScroll) {
    const int c = CellSize();
    // Cells are inclusive: {1, 0, 2, 1} with 16-pixel cells gives pixels {16, 0, 47, 31}.
    CropToPixels({cells.left * c, cells.top * c, cells.right * c + c - 1, cells.bottom * c + c - 1},
                 resetScroll);
}

void YDBase::CropToPixels(const YRect& r, bool resetScroll) {
    const int shown = GetShownTool();
    // The rectangle is taken first, then a floating selection is written back.
    EndToolOperation(tool);
    SetTool(kToolRange, 0);
    ResizeCanvas(r.left, r.top, r.right, r.bottom, -r.left, -r.top);
    const YSize size = GetImageSize();
    AllocLineMarks(size.width, size.height);
    if (resetScroll) ResetScrollRange();
    LayoutView();
    RefreshView(true);
    SetEditLabel("Crop");
    NotifyEdit();
    SetTool(shown, 0);
}

void YDBase::ResizeCanvas(int x0, int y0, int x1, int y1, int, int) {
    YADIB* edit = GetEditImage();
    if (!image_ || !edit) return;
    const int c = CellSize();
    const int width = std::abs(x1 - x0) + 1, height = std::abs(y1 - y0) + 1;
    const YSize old = edit->GetSize();
    // Stored as a non-region snapshot, so that undo brings back the old size as well as the
    // pixels.
    PushUndoAll(false);
    const YRect kept{std::max(x0, 0), std::max(y0, 0), std::min(x1, old.width - 1),
                     std::min(y1, old.height - 1)};
    const int ox = x0 < 0 ? -x0 : 0, oy = y0 < 0 ? -y0 : 0;
    const bool anyKept = kept.right >= kept.left && kept.bottom >= kept.top;
    if (anyKept) {
        selection = kept;
        // The floating set carries the kept pixels over CreateImage, which replaces the planes.
        LiftSelection(kept);
    }
    if (halfDropMode == 1 || halfDropMode == 2) {
        const int along = halfDropMode == 1 ? y0 : x0;
        const int across = halfDropMode == 1 ? x0 : y0;
        // Moving the origin by an odd amount along swaps the half-drop phase, and so does an odd
        // pair across; both together cancel. In mode 1, y0 = 1 flips with x0 = 0 but not with x0 =
        // 2.
        const bool flip = (along % 2 != 0) != ((across / 2) % 2 != 0);
        halfDropParity ^= flip ? 1 : 0;
    }
    CreateImage(width, height, image_->dBits);
    // The mark bands follow the new size; the old ones would be read past their end.
    AllocLineMarks(width, height);
    if (anyKept) {
        // Corner cells again: kept columns 0 to 63, ox = 32 and 16-pixel cells give right = 80,
        // which SelectionCells widens to 32 to 95.
        selection = {ox, oy, ox + kept.right - kept.left + 1 - c,
                     oy + kept.bottom - kept.top + 1 - c};
        const std::int16_t state = selectionState;
        // Forces DropFloating to write even when the selection is all zeros; it records nothing,
        // since the whole picture is recorded here.
        selectionState = 4;
        DropFloating(false);
        selectionState = state;
    }
    PushRedoAll(false);
    RefreshUndoCopy();
}
