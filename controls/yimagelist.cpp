/*
 * Keeps a fixed number of slots, each owning one bitmap strip, and draws single masked pictures
 * out of them.
 */
#include "controls/yimagelist.h"

#include "foundation/yalloc.h"
#include "window/ydc.h"

YImageList::YImageList(int count) {
    if (count <= 0) return;
    // count_ stays 0 if the allocation fails, so every slot number is then refused.
    strips_ = static_cast<YImageStrip**>(YAlloc_Blocks(count, sizeof(YImageStrip*)));
    if (strips_) count_ = count;
}

YImageList::~YImageList() {
    Clear();
}

YImageStrip* YImageList::Strip(int slot) const {
    if (slot < 1 || slot > count_) return nullptr;
    return strips_[slot - 1];
}

// Takes ownership even on failure. A null strip empties the slot and returns false.
bool YImageList::SetStrip(int slot, YImageStrip* strip) {
    if (slot < 1 || slot > count_) {
        YAlloc_Delete(strip);
        return false;
    }
    YAlloc_Delete(strips_[slot - 1]);
    strips_[slot - 1] = strip;
    return strip != nullptr;
}

bool YImageList::LoadBitmap(int slot, const char* name, int cellWidth, int cellHeight) {
    if (slot < 1 || slot > count_) return false;
    YImageStrip* strip = YAlloc_New<YImageStrip>(cellWidth, cellHeight);
    if (!strip) return false;
    if (!strip->bitmap.Load(name)) {
        YAlloc_Delete(strip);
        return false;
    }
    return SetStrip(slot, strip);
}

void YImageList::DrawCell(int slot, int column, int row, YDC* dc, int x, int y) const {
    YImageStrip* strip = Strip(slot);
    if (!strip) return;
    const int c = column > 0 ? column - 1 : 0;
    const int r = row > 0 ? row - 1 : 0;
    const int sx = strip->border + c * strip->cellWidth;
    const int sy = strip->border + r * strip->cellHeight;
    // With 18-wide cells and border 1, column 3 gives image x 37 to 52 and mask 55 to 70, so the
    // next picture is at column 5.
    const YRect image{sx, sy, sx + strip->cellWidth - 3, sy + strip->cellHeight - 3};
    const YRect mask{image.left + strip->cellWidth, image.top, image.right + strip->cellWidth,
                     image.bottom};
    YDC::DrawBitmapMasked(&strip->bitmap, dc, x, y, image, mask);
}

// Slots are not made again afterwards: count_ stays 0 and the destructor's call finds no more
// strips to delete.
void YImageList::Clear() {
    for (int i = 0; i < count_; ++i)
        YAlloc_Delete(strips_[i]);
    YArray_DeleteBuffer(strips_);
    strips_ = nullptr;
    count_ = 0;
}
