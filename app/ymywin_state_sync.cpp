// The colour indices of the chart picture brought in line with the mark table:
// every stitched pixel gets the entry of its colour, colours the table lacks
// are added from the palette or, for older charts, replaced by the nearest
// colour of the colour map, and any other colour gets a row named "???"; a
// stitch whose colour finds no room keeps an index that no row takes.
// Unstitched pixels get index 0. A pixel of the fabric's colour with an index
// is a stitch on a palette fabric, and on a standard one when its thread has a
// row (a white thread on white).
#include "app/ymywin.h"

#include "chart/ycolorindex.h"
#include "chart/ylegacycolormap.h"
#include "imaging/yadib.h"

#include <cstring>
#include <vector>

namespace {

// No colour takes the last entry and it shows no mark: the index of a stitch
// whose colour has no row, which stays a stitch without naming another's row.
constexpr std::uint32_t kNoRowEntry = YStitch_MarkTable::kEntries;

// What the pixels of one colour become: the colour and its mark-table entry.
struct Outcome {
    COLORREF colour = 0;
    std::uint32_t entry = 0;
};

// Each colour is resolved once a run: the table only grows while the run
// lasts, so a colour's answer stays the same for all its pixels.
class Resolver {
public:
    Resolver(YMyWin& win, const YLegacyColorMap* map) : win_(win), map_(map) {}

    const Outcome& Of(COLORREF colour) {
        return memo_.Of(colour, [this](COLORREF c) { return Resolve(c); });
    }
    bool HasRow(COLORREF colour) const { return Entry(colour) != 0; }

private:
    std::uint32_t Entry(COLORREF colour) const {
        return static_cast<std::uint32_t>(win_.stitch.markTable.IndexOfColor(colour));
    }
    // The entry of the colour, adding it from the palette when the table lacks it.
    std::uint32_t EntryAdding(COLORREF colour) {
        if (const std::uint32_t entry = Entry(colour)) return entry;
        win_.AddColorIfMissing(colour, false, false);
        return Entry(colour);
    }
    // A colour neither the palette nor the map gives: a row of its own while the
    // table has room.
    std::uint32_t EntryOfStranger(COLORREF colour) {
        int entry = 0;
        if (!win_.FindColorRow(colour)) win_.AddColor(colour, StrangerName(), &entry, false, false);
        return entry > 0 ? static_cast<std::uint32_t>(entry) : kNoRowEntry;
    }
    static YStr StrangerName() {
        YStr name;
        name.AssignText("???");
        return name;
    }
    Outcome Resolve(COLORREF colour) {
        if (const std::uint32_t entry = EntryAdding(colour)) return {colour, entry};
        COLORREF nearest = colour;
        if (map_ && YLegacyColorMap_Nearest(colour, *map_, nearest))
            if (const std::uint32_t entry = EntryAdding(nearest)) return {nearest, entry};
        return {colour, EntryOfStranger(colour)};
    }

    YMyWin& win_;
    const YLegacyColorMap* map_;
    YColorMemo<Outcome> memo_;
};

bool IsPlane(const YDIB* plane, int bits, int width, int height) {
    return plane && plane->Bits() && plane->BitsPerPixel() == bits && plane->Width() == width &&
           plane->Height() == height;
}

// Switches the master log's recording off for a scope.
class LogPause {
public:
    explicit LogPause(bool& on) : on_(on), saved_(on) { on_ = false; }
    ~LogPause() { on_ = saved_; }
    LogPause(const LogPause&) = delete;
    LogPause& operator=(const LogPause&) = delete;

private:
    bool& on_;
    bool saved_;
};

// The fabric rule and the table's outcome, pixel by pixel along a row.
struct Pixels {
    COLORREF fabric;
    bool customFabric;

    // On a standard fabric an index without a row of the colour is a stray:
    // it never adds a row.
    bool IsFabric(COLORREF colour, std::uint8_t index, const Resolver& resolver) const {
        if (colour != fabric || index == 0) return colour == fabric;
        return !customFabric && !resolver.HasRow(colour);
    }
    void SyncRow(std::uint8_t* bgr, std::uint8_t* index, int width, Resolver& resolver) const {
        // The outcome of the last colour met stays at hand along runs of it.
        COLORREF last = YColorIndex::kNoKey;
        Outcome to;
        for (int x = 0; x < width; ++x, bgr += 3) {
            const COLORREF colour = RGB(bgr[2], bgr[1], bgr[0]);
            if (IsFabric(colour, index[x], resolver)) {
                index[x] = 0;
                continue;
            }
            if (colour != last) {
                to = resolver.Of(colour);
                last = colour;
            }
            index[x] = static_cast<std::uint8_t>(to.entry);
            if (to.colour == colour) continue;
            bgr[0] = GetBValue(to.colour);
            bgr[1] = GetGValue(to.colour);
            bgr[2] = GetRValue(to.colour);
        }
    }
};

} // namespace

void YMyWin::SyncColorTable(const YLegacyColorMap* map) {
    YADIB* planes = stitch.GetEditImage();
    if (planes && SyncColorTable(*planes, map)) stitch.MarkPlanesChanged();
}

bool YMyWin::SyncColorTable(YADIB& planes, const YLegacyColorMap* map) {
    YDIB* d = planes.D();
    const int width = d ? d->Width() : 0, height = d ? d->Height() : 0;
    if (!IsPlane(d, 24, width, height) || !IsPlane(planes.A(), 8, width, height)) return false;
    const LogPause pause(masterLogOn);
    const Pixels pixels{FabricColor(), stitch.chartInfo.cloth.fabricColorIndex >=
                                           YStitch_ClothInfo::kCustomFabric};
    Resolver resolver(*this, map);
    YDIB& a = *planes.A();
    // A row that reads as the one above read becomes what that one became.
    std::vector<std::uint8_t> above(static_cast<std::size_t>(width) * 4);
    std::uint8_t* aboveColours = above.data();
    std::uint8_t* aboveIndices = aboveColours + static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* bgr = d->RowBits(y);
        std::uint8_t* index = a.RowBits(y);
        const std::size_t colourBytes = static_cast<std::size_t>(width) * 3;
        if (y > 0 && std::memcmp(bgr, aboveColours, colourBytes) == 0 &&
            std::memcmp(index, aboveIndices, static_cast<std::size_t>(width)) == 0) {
            std::memcpy(bgr, d->RowBits(y - 1), colourBytes);
            std::memcpy(index, a.RowBits(y - 1), static_cast<std::size_t>(width));
            continue;
        }
        std::memcpy(aboveColours, bgr, colourBytes);
        std::memcpy(aboveIndices, index, static_cast<std::size_t>(width));
        pixels.SyncRow(bgr, index, width, resolver);
    }
    return true;
}
