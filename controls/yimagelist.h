// Image strips: bitmaps of equal cells in which a picture takes two
// neighbouring cells of a row, the image and its mask, drawn transparently.
#pragma once

#include "window/ybitmap.h"

#include <cstdint>

class YDC;

struct YImageStrip {
    YImageStrip(int width, int height) : cellWidth(width), cellHeight(height) {}

    int cellWidth;
    int cellHeight;
    YBitmap bitmap;
    // The frame around each cell's picture.
    std::uint16_t border = 1;
};

class YImageList {
public:
    // count empty strip slots.
    explicit YImageList(int count);
    ~YImageList();
    YImageList(const YImageList&) = delete;
    YImageList& operator=(const YImageList&) = delete;

    // Loads a bitmap resource into slot 1..count as a strip of the cell size;
    // true when it was stored.
    bool LoadBitmap(int slot, const char* name, int cellWidth, int cellHeight);
    // Stores a strip in slot 1..count (replacing the one there) and owns it;
    // false (strip deleted) for a slot outside.
    bool SetStrip(int slot, YImageStrip* strip);
    // Draws the picture at (column, row) (1-based; 0 means 1) of the strip in
    // the slot with its top-left at (x, y); nothing for an empty slot.
    void DrawCell(int slot, int column, int row, YDC* dc, int x, int y) const;
    // Deletes every strip and frees the slots.
    void Clear();

    int Count() const { return count_; }
    // The strip in the slot, null when empty or outside.
    YImageStrip* Strip(int slot) const;

private:
    int count_ = 0;
    YImageStrip** strips_ = nullptr;
};
