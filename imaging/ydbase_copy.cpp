// The editing view's kept copy of the planes: the rectangles marked as changed
// since the last refresh, and the refresh that copies only those, in place.
#include "imaging/ydbase.h"

#include "imaging/yvaritem_yadib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Accepts the corners in either order; the result has left <= right and top <= bottom, with both
// edges belonging to the rectangle.
YRect Ordered(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

YRect Union(const YRect& a, const YRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Overlapping or side by side, so their union covers nothing more.
bool Touch(const YRect& a, const YRect& b) {
    // The edges are inclusive, so columns 0..9 and 10..19 touch (10 <= 9 + 1) while 0..9 and
    // 11..19 do not. The sum is done in 64 bits because high + 1 would overflow an int at its
    // maximum.
    const auto near = [](int low, int high) { return std::int64_t{low} <= std::int64_t{high} + 1; };
    return near(a.left, b.right) && near(b.left, a.right) && near(a.top, b.bottom) &&
           near(b.top, a.bottom);
}

bool SamePlaneLayout(const YDIB* a, const YDIB* b) {
    if (!a || !b) return a == b;
    // Two planes without pixels match whatever their other fields hold, as there is nothing to
    // copy between them.
    if (!a->Bits() || !b->Bits()) return !a->Bits() && !b->Bits();
    return a->BitsPerPixel() == b->BitsPerPixel() && a->Width() == b->Width() &&
           a->Height() == b->Height() && a->Stride() == b->Stride() &&
           a->ColorCount() == b->ColorCount();
}

// Same planes of the same depths, sizes and row layouts.
bool SameLayout(const YADIB& a, const YADIB& b) {
    if (a.Mask() != b.Mask()) return false;
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        if (!SamePlaneLayout(a.Plane(i), b.Plane(i))) return false;
    return true;
}

// Both tables must have the same number of entries: the length comes from the source alone.
void CopyTable(const YDIB& from, YDIB* to) {
    if (from.ColorCount() > 0)
        std::memcpy(to->ColorTable(), from.ColorTable(),
                    sizeof(RGBQUAD) * static_cast<std::size_t>(from.ColorCount()));
}

// Whole rows of bytes covering the columns; bytes shared with pixels beside
// the rectangle take the planes' values too, which the copy may always do.
void CopyPlaneRect(const YDIB& from, YDIB* to, const YRect& rect) {
    // Expects a non-empty rectangle inside both planes, as nothing is clipped here and end - first
    // is unsigned. With 1 bit per pixel, columns 3..9 give first = 0 and end = (10 + 7) / 8 = 2,
    // so bytes 0 and 1 are copied.
    const int bits = from.BitsPerPixel();
    const std::size_t first = static_cast<std::size_t>(rect.left) * bits / 8;
    const std::size_t end = (static_cast<std::size_t>(rect.right + 1) * bits + 7) / 8;
    for (int y = rect.top; y <= rect.bottom; ++y)
        std::memcpy(to->RowBits(y) + first, from.RowBits(y) + first, end - first);
}

} // namespace

// The flag for everything outranks the list, so the single rectangles can be dropped.
void YDBase::MarkPlanesChanged() {
    ReleaseHeld();
    copyStaleAll_ = true;
    copyStaleCount_ = 0;
}

void YDBase::MarkPlanesChanged(int x0, int y0, int x1, int y1) {
    ReleaseHeld();
    if (copyStaleAll_) return;
    YRect r = Ordered(x0, y0, x1, y1);
    // Absorbs each listed rectangle that touches the new one. The last entry fills the freed slot,
    // and the scan restarts because the grown rectangle may now reach entries already passed: with
    // 0..9 and 20..29 listed, adding 10..19 ends as one entry, 0..29. Each restart shortens the
    // list, so the loop ends.
    for (int i = 0; i < copyStaleCount_;) {
        if (!Touch(copyStale_[i], r)) {
            ++i;
            continue;
        }
        r = Union(r, copyStale_[i]);
        copyStale_[i] = copyStale_[--copyStaleCount_];
        i = 0;
    }
    // A full list collapses into one rectangle round everything. That copies more pixels than
    // needed but loses no mark and keeps the array within kStaleRects.
    if (copyStaleCount_ == kStaleRects) {
        for (int i = 0; i < copyStaleCount_; ++i)
            r = Union(r, copyStale_[i]);
        copyStaleCount_ = 0;
    }
    copyStale_[copyStaleCount_++] = r;
}

// Marks may reach beyond the picture, so they are clipped here. The target planes are used
// unchecked: RefreshUndoCopy gets here once SameLayout has held.
void YDBase::CopyStaleRect(const YADIB& edit, const YRect& rect) {
    const YSize size = edit.GetSize();
    const YRect r{std::max(rect.left, 0), std::max(rect.top, 0),
                  std::min(rect.right, size.width - 1), std::min(rect.bottom, size.height - 1)};
    if (r.right < r.left || r.bottom < r.top) return;
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YDIB* from = edit.Plane(i);
        YDIB* to = planeCopy.Plane(i);
        if (!from || !from->Bits()) continue;
        CopyPlaneRect(*from, to,
                      {r.left, r.top, std::min(r.right, from->Width() - 1),
                       std::min(r.bottom, from->Height() - 1)});
    }
}

// The planes swapped in have no known relation to the edited ones, so the next refresh must not
// rely on earlier marks.
void YDBase::SwapUndoCopy(YADIB& planes) {
    planeCopy.Swap(planes);
    copyStaleAll_ = true;
    copyStaleCount_ = 0;
}

// Picks the cheapest sufficient way: new planes when the source or layout differs, whole pixel
// buffers when everything is stale, otherwise the marked rectangles. When it returns early, the
// marks stay pending.
void YDBase::RefreshUndoCopy() {
    YADIB* edit = GetEditImage();
    if (!(viewOptions & kViewLayers) || !edit) return;
    if (copySource_ != edit || !SameLayout(planeCopy, *edit)) {
        planeCopy.Alloc(edit->Mask());
        planeCopy.Copy(*edit);
    } else if (copyStaleAll_) {
        for (int i = 0; i < YADIB::kPlaneCount; ++i) {
            const YDIB* from = edit->Plane(i);
            if (!from || !from->Bits()) continue;
            std::memcpy(planeCopy.Plane(i)->Bits(), from->Bits(),
                        static_cast<std::size_t>(from->Stride()) * from->Height());
        }
    } else {
        for (int i = 0; i < copyStaleCount_; ++i)
            CopyStaleRect(*edit, copyStale_[i]);
    }
    // Marks describe pixels and say nothing of colour tables, so the tables are copied on every
    // refresh.
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        if (edit->Plane(i) && edit->Plane(i)->Bits())
            CopyTable(*edit->Plane(i), planeCopy.Plane(i));
    copySource_ = edit;
    copyStaleAll_ = false;
    copyStaleCount_ = 0;
    ++copyVersion_;
}

bool YDBase::CopyLevel() {
    YADIB* edit = GetEditImage();
    return edit && copySource_ == edit && UndoCopyCurrent() && SameLayout(planeCopy, *edit);
}

bool YDBase::LevelCopyBeforeStep() {
    if (CopyLevel()) return false;
    YADIB* edit = GetEditImage();
    // Must be worked out before the refresh, which clears the flag and sets the source. The result
    // is false both when the copy was already level and when marked rectangles were enough.
    const bool whole = copyStaleAll_ || copySource_ != edit || !SameLayout(planeCopy, *edit);
    RefreshUndoCopy();
    return whole;
}

// Needs an edited image and a copy of the same layout, since both buffers are read to the source's
// length. Whole strides are compared, including any padding at the row ends.
bool YDBase::CopyEqualsPlanes() {
    const YADIB* edit = GetEditImage();
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YDIB* from = edit->Plane(i);
        const YDIB* to = planeCopy.Plane(i);
        if (!from || !from->Bits()) continue;
        const std::size_t tableBytes =
            sizeof(RGBQUAD) * static_cast<std::size_t>(from->ColorCount());
        if (std::memcmp(to->Bits(), from->Bits(),
                        static_cast<std::size_t>(from->Stride()) * from->Height()) != 0 ||
            (tableBytes > 0 && std::memcmp(to->ColorTable(), from->ColorTable(), tableBytes) != 0))
            return false;
    }
    return true;
}

// The copy held the content of `older`; a plane the item shares with it is
// the same in both already.
void YDBase::LevelCopy(const YVarItem_YADIB& item, const YVarItem_YADIB& older) {
    // Comparing the two items' planes says what to copy only if the copy belongs to this image and
    // has its layout; otherwise a normal refresh does the work.
    YADIB* edit = GetEditImage();
    if (!edit || copySource_ != edit || !SameLayout(planeCopy, *edit)) {
        RefreshUndoCopy();
        return;
    }
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YDIB* from = edit->Plane(i);
        if (!from || !from->Bits()) continue;
        if (item.planes[i] != older.planes[i])
            std::memcpy(planeCopy.Plane(i)->Bits(), from->Bits(),
                        static_cast<std::size_t>(from->Stride()) * from->Height());
        CopyTable(*from, planeCopy.Plane(i));
    }
    copyStaleAll_ = false;
    copyStaleCount_ = 0;
    ++copyVersion_;
}

// The new planes do not hold the picture yet; marking everything as changed makes the next refresh
// fill them. Without a picture the copy stays freed.
void YDBase::RecreateUndoCopy() {
    planeCopy.Free();
    ++copyVersion_;
    MarkPlanesChanged();
    const YSize size = GetImageSize();
    if (!image_ || size.width <= 0 || size.height <= 0) return;
    planeCopy.Create(image_->dBits, image_->aBits, image_->bBits, size.width, size.height);
}
