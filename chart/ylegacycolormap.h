// The colour maps of charts older than format 0x10700: pictures of one size,
// the old map holding the colours an old chart used and the new map the
// current colour at the same pixel.
#pragma once

#include "chart/ycolorindex.h"
#include "foundation/ystr.h"
#include "imaging/ycoltable.h"
#include "window/ydib.h"

struct YLegacyColorMap {
    YLegacyColorMap() = default;
    YLegacyColorMap(const YLegacyColorMap&) = delete;
    YLegacyColorMap& operator=(const YLegacyColorMap&) = delete;

    // Not loaded, both maps and their indexes emptied.
    void Reset();
    // Indexes the two maps: each colour's first pixel of the old map (rows from
    // the top, left to right) with the new map's pixel there, and the new map's
    // colours. Loaded when both maps hold pixels and are of one size.
    bool Index();

    bool loaded = false;
    YDIB oldMap;
    YDIB newMap;
    int width = 0; // of the old map
    int height = 0;

    YColorIndex oldToNew;
    YColTableList newColors; // distinct, in the order of their first pixel
    mutable YColorIndex nearest;
};

// The entry names of the old and the new map of a palette code.
void YLegacyColorMap_EntryNames(int paletteCode, YStr& oldName, YStr& newName);
// Extracts the pair of the palette code from the data file and reads both
// maps (PNG); true when both read and the maps are loaded.
bool YLegacyColorMap_Load(YLegacyColorMap& maps, const YStr& dataPath, int paletteCode);

// The new colour at the old colour's first pixel; false when the maps are not
// loaded or do not hold the colour (out is then the colour itself).
bool YLegacyColorMap_Lookup(const YLegacyColorMap& maps, COLORREF colour, COLORREF& out);
// The new map's colour nearest the colour by RGB distance, the first of equally
// near ones; false (out the colour itself) without loaded maps.
bool YLegacyColorMap_Nearest(COLORREF colour, const YLegacyColorMap& maps, COLORREF& out);
