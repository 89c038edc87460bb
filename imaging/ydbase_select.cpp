// The editing view's selection rectangles, the floating set (lift, mask, drop,
// vacate, commit) and the tool change.
#include "imaging/ydbase.h"

#include <algorithm>
#include <new>

namespace {

// All zeros stands for no rectangle given: LiftSelection then falls back on the current selection.
bool IsZero(const YRect& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// The padded side of a floating set for a selection side of n pixels.
int Padded(int n, int c) {
    // The result is at least two pixels more than n + c - 1. With c = 16, n = 16 gives 33 and n =
    // 17 gives 65.
    return 32 * ((n + c - 1) / 32) + 33;
}

} // namespace

YRect YDBase::ClampRect(const YRect& rect, int mode) {
    const YSize size = GetImageSize();
    const int c = CellSize();
    // Mode 1 limits to the corner pixel of the last cell, mode 0 to the last pixel: a width of 64
    // with 16-pixel cells gives 48 or 63.
    const int maxX = mode == 1 ? size.width - c : size.width - 1;
    const int maxY = mode == 1 ? size.height - c : size.height - 1;
    if (rect.right < 0 || rect.bottom < 0 || rect.left > maxX || rect.top > maxY) return {};
    return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, maxX),
            std::min(rect.bottom, maxY)};
}

YRect YDBase::SelectionCells() const {
    const int c = CellSize();
    // The selection holds the top-left pixels of its two corner cells, in either order. With
    // 16-pixel cells {48, 32, 16, 32} becomes {16, 32, 63, 47}, last pixels included.
    return {std::min(selection.left, selection.right), std::min(selection.top, selection.bottom),
            std::max(selection.left, selection.right) + c - 1,
            std::max(selection.top, selection.bottom) + c - 1};
}

YRect YDBase::GetSelectionRect() {
    return ClampRect(SelectionCells(), 0);
}

void YDBase::CreateFloating(int width, int height) {
    FreeFloating();
    YDBase_Image* record = EnsureRecord();
    const int c = CellSize();
    const int w = Padded(width, c), h = Padded(height, c);
    const bool planes = record->planeMask != 0;
    record->floating.Create(record->dBits, planes ? record->aBits : 0, planes ? record->bBits : 0,
                            w, h);
    // A mask that cannot be made stays null, and code that uses the set has to test for it:
    // DropFloating then copies every pixel.
    record->mask = new (std::nothrow) YDIB(true);
    if (record->mask && !record->mask->CreateScreen(1, w, h)) {
        delete record->mask;
        record->mask = nullptr;
    }
    if (record->mask) record->mask->Fill(0);
}

void YDBase::FreeFloating() {
    if (!image_) return;
    image_->floating.Free();
    delete image_->mask;
    image_->mask = nullptr;
}

// CreateFloating frees the current floating set before source is read, so source must never be
// that set. The pixels land at (0, 0) and the padding around them stays outside the copy.
void YDBase::LiftFloating(const YADIB& source, COLORREF key, bool edge, int x0, int y0, int x1,
                          int y1) {
    const int w = std::abs(x1 - x0) + 1, h = std::abs(y1 - y0) + 1;
    CreateFloating(w, h);
    image_->floating.PasteRect(source, 0, 0, x0, y0, x1, y1);
    MaskFloatingByKey(key, edge, {x0, y0, x1, y1});
}

// The key is looked for in the D plane alone, but the masked pixels are then cleared in every
// plane present, so A and B values go with their colour. Without kBehTransparent the set stays a
// full rectangle.
void YDBase::MaskFloatingByKey(COLORREF key, bool edge, const YRect& r) {
    YDIB* d = image_ ? image_->floating.D() : nullptr;
    if (!image_ || !image_->mask || !(behaviour & kBehTransparent) || !d) return;
    YDIB_MakeKeyMask(image_->mask, *d, key, halfDropMode, halfDropParity, edge, r.left, r.top,
                     r.right, r.bottom);
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        if (YDIB* plane = image_->floating.Plane(i)) YDIB_ClearMasked(plane, *image_->mask);
}

void YDBase::LiftSelection(const YRect& rect) {
    YADIB* edit = GetEditImage();
    if (!edit) return;
    const YRect r = IsZero(rect) ? GetSelectionRect() : rect;
    LiftFloating(*edit, background[0], true, r.left, r.top, r.right, r.bottom);
}

void YDBase::DropFloating(bool record) {
    YADIB* edit = GetEditImage();
    // A selection of the top-left cell is all zeros too: the state tells it from none.
    const bool selected = selectionState != 0 || !IsZero(selection);
    if (selected && !(paint & kPaintAreaEditsOff) && edit && edit->D() && image_) {
        // The rectangle is left unclamped so that pixel (0, 0) of the floating set still falls on
        // the selection's own corner when that hangs over the left or top edge.
        const YRect r = SelectionCells();
        if (record) PushUndoRect(r.left, r.top, r.right, r.bottom, true);
        const bool masked = (behaviour & kBehTransparent) && image_->mask;
        for (int i = 0; i < YADIB::kPlaneCount; ++i) {
            YDIB* to = edit->Plane(i);
            const YDIB* from = image_->floating.Plane(i);
            if (!to || !from) continue;
            if (masked)
                YDIB_CopyUnmasked(to, *from, *image_->mask, r.left, r.top, r.right, r.bottom, 0, 0);
            else
                from->CopyPixelsTo(to, r.left, r.top, {0, 0, r.right - r.left, r.bottom - r.top});
        }
        // PushRedoRect marks the planes too, but it does not run when record is false.
        MarkPlanesChanged(r.left, r.top, r.right, r.bottom);
        if (record) {
            PushRedoRect(r.left, r.top, r.right, r.bottom, true);
            RefreshView(true);
        }
    }
    behaviour &= ~kBehLifted;
}

void YDBase::ClearArea(int x0, int y0, int x1, int y1) {
    YADIB* edit = GetEditImage();
    if (!edit || !edit->D()) return;
    PushUndoRect(x0, y0, x1, y1, true);
    // In half-drop mode the mask decides which pixels of the rectangle are cleared, so it has to
    // be prepared for this same rectangle beforehand, as MaskCutCells does.
    const YDIB* mask = image_ ? image_->mask : nullptr;
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        YDIB* plane = edit->Plane(i);
        if (!plane) continue;
        const std::uint32_t value = i == 0 ? background[0] : 0;
        if (halfDropMode == 0) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    plane->SetPixel(x, y, value);
        } else {
            YDIB_FillUnmasked(plane, x0, y0, x1, y1, value, mask);
        }
    }
    MarkPlanesChanged(x0, y0, x1, y1);
    PushRedoRect(x0, y0, x1, y1, true);
    RefreshView(true);
}

void YDBase::MaskCutCells(const YRect& r) {
    YDBase_Image* record = EnsureRecord();
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    // A reference, so deleting and replacing the mask changes the record itself. An old mask is
    // kept when it is at least as large as the cut.
    YDIB*& mask = record->mask;
    if (mask && (mask->Width() < w || mask->Height() < h)) {
        delete mask;
        mask = nullptr;
    }
    if (!mask) {
        mask = new (std::nothrow) YDIB(true);
        if (mask && !mask->CreateScreen(1, w, h)) {
            delete mask;
            mask = nullptr;
        }
    }
    if (mask)
        YDIB_MakeEdgeMask(mask, halfDropMode, halfDropParity, r.left, r.top, r.right, r.bottom);
}

void YDBase::VacateSelection() {
    const YRect r = GetSelectionRect();
    ClearArea(r.left, r.top, r.right, r.bottom);
}

void YDBase::CommitFloatingSelection(bool notify) {
    if (behaviour & kBehLifted) {
        DropFloating(true);
        const YRect r = GetSelectionRect();
        CompositeLayers(r.left, r.top, r.right, r.bottom);
        RecordAreaEdit();
    }
    // RecordAreaEdit reads the transform label, so it is dropped only after the step has its name.
    transformLabel = nullptr;
    selectionState = 0;
    SetFrameMode(0);
    // Taken before the selection is reset, as the repaint needs the place the frame stood at.
    const YRect shown = SelectionCells();
    RepaintRect(shown.left, shown.top, shown.right, shown.bottom);
    selection = {};
    paint &= ~kPaintDragged;
    if (notify) NotifySelectionState(false);
}

void YDBase::RecordAreaEdit() {
    static const char* const kLabels[] = {"Area Copyed", "Area Moved", "CB Pasted"};
    const int kind = paint & kPaintAreaKindMask;
    const bool area = kind == 4 || kind == 8 || kind == 12;
    // A flipped or turned fresh selection is a step of its own.
    if (!area && !transformLabel) return;
    // Kinds 4, 8 and 12 pick labels 0, 1 and 2. This has to follow DropFloating, because
    // PushRedoRect clears the edit label.
    SetEditLabel(area ? kLabels[kind / 4 - 1] : transformLabel);
    NotifyEdit();
}

void YDBase::NotifySelectionState(bool present) {
    Notify(present ? kCodeSelection : kCodeNoSelection, true);
}

void YDBase::EndToolOperation(int endedTool) {
    if (endedTool == kToolRange) CommitFloatingSelection(true);
}

void YDBase::SetTool(int newTool, int newShown) {
    shownTool = newShown ? newShown : newTool;
    previousTool = tool;
    // The old tool ends while selection and selectionState still stand, as DropFloating takes its
    // target from them.
    if (newTool != tool) EndToolOperation(tool);
    tool = newTool;
    selectionState = 0;
    behaviour &= ~(kBehTransformLift | kBehGreenFrame);
    SetFrameMode(0);
    selection = {};
    viewOptions &= ~kViewRoundPos;
    if (tool == kToolCell) {
        paint |= kPaintDragged;
        viewOptions &= ~kViewHandScrolls;
        SetFrameMode(1);
        behaviour &= ~kBehRightHand;
    }
    if (tool == 510) viewOptions |= kViewRoundPos;
    toolAtPress = tool;
    Notify(kCodeToolSet);
}
