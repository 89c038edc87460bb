// Colour lists of the image filters: {colour, value} items and the matching,
// mapping, duplicate removal and collection operations on them.
#pragma once

#include "foundation/ylarray.h"
#include "platform/wintypes.h"
#include "window/ydib.h"

#include <vector>

struct YColTableItem {
    COLORREF colour = 0; // 0x00BBGGRR
    float value = 0;     // 0 in every item the filters make
};

// A YLArray of items with the mask mode that YColTable_CollectFromImage reads.
class YColTableList : public YLArray<YColTableItem> {
public:
    int maskMode = 0;

    COLORREF ColourAt(int index) const { return GetData()[index].colour; } // 0-based
    bool AppendColour(COLORREF colour) { return Append(YColTableItem{colour, 0}); }
    void Clear() { SetCount(0); }
};

// Index (0-based) of the nearest colour by squared RGB distance, the first of
// equally near ones; 0 (and colour 0) for an empty list.
int YColTable_FindNearest(COLORREF colour, const YColTableList& list, COLORREF* nearest);
// Each colour of the list becomes its nearest colour of the reference list.
void YColTable_MapToNearest(YColTableList& list, const YColTableList& reference);
// Keeps the first item of every colour, in order.
void YColTable_RemoveDuplicates(YColTableList& list);
// White, then every pixel's colour column by column except white and the
// pixels the mask excludes (mask mode 1: only mask value 4; else all but 3).
void YColTable_CollectFromImage(YColTableList& list, const YDIB& picture, const YDIB* mask);

// Nearest-colour lookups against one list for many colours: each cell of the
// colour cube keeps only the list colours that can be nearest inside it.
class YColTableNearest {
public:
    explicit YColTableNearest(const YColTableList& list);
    // The same answer as YColTable_FindNearest.
    int Find(COLORREF colour, COLORREF* nearest) const;

private:
    static constexpr int kCellBits = 5;
    static constexpr int kCells = 1 << (3 * kCellBits);
    const YColTableList& list_;
    std::vector<int> cellStart_; // kCells + 1 offsets into candidates_
    std::vector<int> candidates_;
};
