// The editing view's area clipboard (one block of the view's private format:
// the name, 0, the key colour and the planes tagged 'D', 'A', 'B' as packed
// DIBs) and the clearing of a selection.
#include "imaging/ydbase.h"

#include "window/yclipboard.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kTags[YADIB::kPlaneCount] = {'D', 'A', 'B'};

void PutLE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetLE32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool HasPixels(const YDIB* plane) {
    return plane && plane->Bits();
}

} // namespace

void YDBase::SetClipboardFormat(const char* name) {
    clipboardName.AssignText(name);
    clipboardFormat = RegisterClipboardFormatA(name);
}

void YDBase::FillFloatingTransparent() {
    if (!image_ || !image_->mask) return;
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        if (YDIB* plane = image_->floating.Plane(i); HasPixels(plane))
            YDIB_FillMasked(plane, *image_->mask, background[i]);
}

void YDBase::ClearSelection(bool record) {
    if (Locked() || tool != kToolRange || FrameMode() == 0) return;
    const YRect r = GetSelectionRect();
    // Whatever a floating set left in the mask, the range's whole cells go.
    if (halfDropMode != 0) MaskCutCells(r);
    VacateSelection();
    CompositeLayers(r.left, r.top, r.right, r.bottom);
    if (record) {
        SetEditLabel("Selected Area Cleared");
        NotifyEdit();
    }
    FreeFloating();
    selectionState = 0;
    SetFrameMode(0);
    viewOptions &= ~kViewFloatingShown;
    behaviour &= ~kBehLifted;
    Redraw();
    LayersChanged();
    NotifySelectionState(false);
}

void YDBase::Copy(bool notify) {
    if (tool != kToolRange || (selectionState != 2 && selectionState != 4) || !image_) return;
    const YRect r = GetSelectionRect();
    if (selectionState == 2) LiftSelection({});
    const bool planes = image_->planeMask != 0;
    YADIB area(true);
    if (!area.Create(image_->dBits, planes ? image_->aBits : 0, planes ? image_->bBits : 0,
                     r.right - r.left + 1, r.bottom - r.top + 1))
        return;
    area.PastePlanes(image_->floating);
    if (image_->mask)
        for (int i = 0; i < YADIB::kPlaneCount; ++i)
            if (YDIB* plane = area.Plane(i); HasPixels(plane))
                YDIB_FillMasked(plane, *image_->mask, background[i]);
    const char* name = clipboardName.CStr();
    const std::size_t n = std::strlen(name);
    std::size_t bytes = n + 8;
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        if (HasPixels(area.Plane(i))) bytes += area.Plane(i)->PackedSize();
    YClipboard clipboard;
    if (!clipboardFormat || !clipboard.Open(this)) return;
    EmptyClipboard();
    auto* block = static_cast<std::uint8_t*>(clipboard.AllocData(bytes, clipboardFormat));
    if (!block) return;
    std::memset(block, 0, bytes);
    std::memcpy(block, name, n);
    PutLE32(block + n + 1, background[0]);
    std::uint8_t* cursor = block + n + 5;
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YDIB* plane = area.Plane(i);
        if (!HasPixels(plane)) continue;
        *cursor++ = kTags[i];
        plane->WritePacked(&cursor, bytes - static_cast<std::size_t>(cursor - block));
    }
    const bool placed = clipboard.SetData();
    clipboard.Close();
    if (placed && notify) Notify(kCodeCopied);
}

void YDBase::Cut(bool notify) {
    if (Locked() || tool != kToolRange) return;
    const int state = selectionState;
    if (state != 2 && state != 4) return;
    Copy(false);
    if (state == 2) {
        ClearSelection(false);
        SetEditLabel("CB Cut");
        NotifyEdit();
    }
    behaviour &= ~kBehLifted;
    if (notify) Notify(kCodeCopied);
}

// Reads the view's block into empty planes of the view's plane mask. Every read
// stays inside the block; a tag for a plane the view lacks is read past; an A or
// B plane of another size than D or another depth than the view's refuses the
// whole block.
bool YDBase::ReadClipboardPlanes(YADIB* planes, COLORREF* key) {
    YClipboard clipboard;
    if (!image_ || !clipboardFormat || !clipboard.Open(this)) return false;
    const auto* block = static_cast<const std::uint8_t*>(clipboard.GetData(clipboardFormat));
    const std::size_t size = clipboard.DataSize();
    const char* name = clipboardName.CStr();
    const std::size_t n = std::strlen(name);
    if (!block || size < n + 5 || std::memcmp(block, name, n) != 0 || block[n] != 0) return false;
    *key = GetLE32(block + n + 1);
    planes->Alloc(image_->planeMask);
    std::size_t at = n + 5;
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        if (at >= size || block[at] != kTags[i]) break;
        ++at;
        YDIB scratch;
        YDIB* plane = planes->Plane(i) ? planes->Plane(i) : &scratch;
        const std::uint8_t* cursor = block + at;
        if (!plane->ReadPacked(&cursor, size - at)) break;
        at = static_cast<std::size_t>(cursor - block);
    }
    clipboard.Close();
    const YDIB* d = planes->D();
    if (!HasPixels(d)) return false;
    const int depths[YADIB::kPlaneCount] = {0, image_->aBits, image_->bBits};
    for (int i = 1; i < YADIB::kPlaneCount; ++i) {
        const YDIB* plane = planes->Plane(i);
        if (!HasPixels(plane)) continue;
        if (plane->Width() != d->Width() || plane->Height() != d->Height() ||
            plane->BitsPerPixel() != depths[i])
            return false;
    }
    return true;
}

// The paste's top-left is the layout's place of the cell at the top-left of
// the visible area or of the cell under the menu point, inside the picture.
void YDBase::PlacePaste(const YSize& size) {
    const int c = CellSize();
    const YSize picture = GetImageSize();
    int x = 0, y = 0;
    GetScrollPos(&x, &y);
    YPoint cell{GridIndex(x), GridIndex(y)};
    if (paint & kPaintAtMenuPoint) {
        const YPoint p = ClientToImage(false, false, true, contextPoint.x, contextPoint.y);
        cell = CellIndex(p.x, p.y);
    }
    cell.x = std::max(0, std::min(cell.x, GridIndex(picture.width - c)));
    cell.y = std::max(0, std::min(cell.y, GridIndex(picture.height - c)));
    const YPoint at = CellPlace(cell.x, cell.y);
    selection = {at.x, at.y, at.x + size.width - c, at.y + size.height - c};
}

void YDBase::Paste() {
    if (Locked()) return;
    COLORREF key = background[0];
    YADIB planes(true);
    if (!ReadClipboardPlanes(&planes, &key)) return;
    CommitFloatingSelection(true);
    tool = kToolRange;
    const YSize size = planes.GetSize();
    LiftFloating(planes, key, false, 0, 0, size.width - 1, size.height - 1);
    selectionState = 4;
    paint |= kPaintDragged;
    SetFrameMode(1);
    viewOptions |= kViewFloatingShown;
    behaviour = static_cast<std::uint16_t>((behaviour & ~kBehTransformLift) | kBehLifted);
    PlacePaste(size);
    // The pasted area is written at its commit: the picture is changed.
    if (!(paint & kPaintAreaEditsOff)) RefreshView(true);
    pasteKind = 'D';
    Notify(kCodePasted);
    Redraw();
    NotifySelectionState(true);
    paint = static_cast<std::uint16_t>((paint | 0x0C) & ~(0x10 | kPaintAtMenuPoint));
}
