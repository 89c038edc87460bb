/*
 * Translates old chart colours through two pictures matched pixel by pixel. Loading picks the
 * entry names by palette code, reads both pictures and indexes them once; the look-ups then use
 * only the indexes. A failed load ends in Reset, so the maps are either complete or empty.
 */
#include "chart/ylegacycolormap.h"

#include "chart/ydatafile.h"
#include "imaging/yimagefile.h"

namespace {

struct MapPair {
    int paletteCode;
    const char* oldName;
    const char* newName;
};

// Codes 20 and 21 name one entry for both maps, so each colour found there maps to itself.
constexpr MapPair kPairs[] = {{2, "C21", "C21B"}, {20, "C31", "C31"}, {21, "C41", "C41"}};
constexpr MapPair kOtherCodes = {0, "C11", "C11B"};

bool ReadMap(YDIB& map, const YStr& dataPath, const YStr& name) {
    YDataEntryFile entry;
    int status = 0;
    return entry.Extract(dataPath, name) == kYDataExtracted &&
           YImageFile_LoadDIB(kImageTypePng, &map, entry.Path(), &status);
}

} // namespace

void YLegacyColorMap::Reset() {
    loaded = false;
    oldMap.Release();
    newMap.Release();
    width = height = 0;
    oldToNew.Clear();
    newColors.Clear();
    nearest.Clear();
}

bool YLegacyColorMap::Index() {
    loaded = false;
    oldToNew.Clear();
    newColors.Clear();
    nearest.Clear();
    width = oldMap.Width();
    height = oldMap.Height();
    if (!oldMap.Bits() || !newMap.Bits() || width <= 0 || height <= 0 || newMap.Width() != width ||
        newMap.Height() != height)
        return false;
    // seen is used as a set, its value 0 unused. It keeps newColors free of repeats when many
    // pixels share one new colour, and AddFirst on oldToNew lets the first pixel win where an old
    // colour occurs again.
    YColorIndex seen;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF to = newMap.GetColor(x, y);
            oldToNew.AddFirst(oldMap.GetColor(x, y), to);
            if (seen.AddFirst(to, 0)) newColors.AppendColour(to);
        }
    loaded = true;
    return true;
}

void YLegacyColorMap_EntryNames(int paletteCode, YStr& oldName, YStr& newName) {
    const MapPair* pair = &kOtherCodes;
    for (const MapPair& p : kPairs)
        if (p.paletteCode == paletteCode) pair = &p;
    oldName.AssignText(pair->oldName);
    newName.AssignText(pair->newName);
}

bool YLegacyColorMap_Load(YLegacyColorMap& maps, const YStr& dataPath, int paletteCode) {
    maps.Reset();
    YStr oldName, newName;
    YLegacyColorMap_EntryNames(paletteCode, oldName, newName);
    if (!ReadMap(maps.oldMap, dataPath, oldName) || !ReadMap(maps.newMap, dataPath, newName)) {
        maps.Reset();
        return false;
    }
    if (!maps.Index()) maps.Reset();
    return maps.loaded;
}

bool YLegacyColorMap_Lookup(const YLegacyColorMap& maps, COLORREF colour, COLORREF& out) {
    if (maps.loaded && maps.oldToNew.Find(colour, out)) return true;
    out = colour;
    return false;
}

bool YLegacyColorMap_Nearest(COLORREF colour, const YLegacyColorMap& maps, COLORREF& out) {
    // Set first, so that both the unloaded case and a miss in the cache start from the colour
    // itself.
    out = colour;
    if (!maps.loaded) return false;
    if (maps.nearest.Find(colour, out)) return true;
    YColTable_FindNearest(colour, maps.newColors, &out);
    // Each colour is searched for once and then answered from nearest. That cache is written even
    // through const maps, so threads sharing one object would need a lock.
    maps.nearest.Set(colour, out);
    return true;
}
