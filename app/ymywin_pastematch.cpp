// Pasted pictures' and lines' colours brought onto the chart's threads: each
// distinct colour is resolved once (the mark table, then the palette, then the
// nearest palette colour; with a full table the nearest of its colours) and
// its pixels or lines rewritten in the same pass.
#include "app/ymywin.h"

#include "chart/ycolorindex.h"
#include "imaging/yadib.h"
#include "imaging/yshape.h"

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// What the pixels of one colour become; entry 0 leaves the index alone.
struct Match {
    COLORREF colour = 0;
    std::uint32_t entry = 0;
};

// The palette's colours in grid order, down each column.
std::vector<COLORREF> GridColours(YPalWin& palette) {
    std::vector<COLORREF> colours;
    const YSize size = palette.GetImageSize();
    if (!palette.GetEditImage()) return colours;
    colours.reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    for (int x = 0; x < size.width; ++x)
        for (int y = 0; y < size.height; ++y)
            colours.push_back(palette.GetPixelColor(x, y));
    return colours;
}

int Distance2(COLORREF a, COLORREF b) {
    const int r = GetRValue(a) - GetRValue(b);
    const int g = GetGValue(a) - GetGValue(b);
    const int bl = GetBValue(a) - GetBValue(b);
    return r * r + g * g + bl * bl;
}

// The first grid colour of the least distance; only a smaller one replaces it.
bool Nearest(const std::vector<COLORREF>& grid, COLORREF colour, COLORREF& nearest) {
    int best = -1;
    for (const COLORREF c : grid) {
        const int d = Distance2(colour, c);
        if (best >= 0 && d >= best) continue;
        best = d;
        nearest = c;
    }
    return best >= 0;
}

class Matcher {
public:
    explicit Matcher(YMyWin& win) : win_(win) {}

    const Match& Of(COLORREF colour) {
        return memo_.Of(colour, [this](COLORREF c) { return Resolve(c); });
    }

private:
    std::uint32_t Entry(COLORREF colour) const {
        return static_cast<std::uint32_t>(win_.stitch.markTable.IndexOfColor(colour));
    }
    Match Resolve(COLORREF colour) {
        if (const std::uint32_t entry = Entry(colour)) return {colour, entry};
        // Chained: the colours join the paste's own undo step.
        if (!full_ && (win_.AddColorIfMissing(colour, false, true) || Entry(colour)))
            return {colour, Entry(colour)};
        if (!gridRead_) {
            grid_ = GridColours(win_.palette);
            gridRead_ = true;
        }
        COLORREF nearest = colour;
        const bool onGrid = std::find(grid_.begin(), grid_.end(), colour) != grid_.end();
        if (!onGrid && Nearest(grid_, colour, nearest)) {
            if (!full_) win_.AddColorIfMissing(nearest, false, true);
            if (const std::uint32_t entry = Entry(nearest)) return {nearest, entry};
        }
        if (!full_ && win_.stitch.markTable.HasRoom()) return {colour, 0};
        // A full table: the nearest of its colours.
        full_ = true;
        return NearestInTable(colour);
    }
    Match NearestInTable(COLORREF colour) {
        if (tableColours_.empty())
            for (int n = 1; n <= YStitch_MarkTable::kMarkedEntries; ++n) {
                const YStitch_MarkTable_Item* e = win_.stitch.markTable.Entry(n);
                if (e && e->InUse()) tableColours_.push_back(static_cast<COLORREF>(e->color));
            }
        COLORREF nearest = colour;
        if (!Nearest(tableColours_, colour, nearest)) return {colour, 0};
        return {nearest, Entry(nearest)};
    }

    YMyWin& win_;
    YColorMemo<Match> memo_;
    std::vector<COLORREF> grid_;
    bool gridRead_ = false;
    // Once the table is full it no longer grows: its colours are read once.
    bool full_ = false;
    std::vector<COLORREF> tableColours_;
};

} // namespace

void YMyWin::MatchPastedColors() {
    YADIB* floating = stitch.GetFloatImage();
    YDIB* d = floating ? floating->D() : nullptr;
    if (!d || !d->Bits() || d->BitsPerPixel() != 24) return;
    const int width = d->Width(), height = d->Height();
    YDIB* a = floating->A();
    const bool indexed =
        a && a->Bits() && a->BitsPerPixel() == 8 && a->Width() == width && a->Height() == height;
    const COLORREF fabric = FabricColor();
    Matcher matcher(*this);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* bgr = d->RowBits(y);
        std::uint8_t* index = indexed ? a->RowBits(y) : nullptr;
        for (int x = 0; x < width; ++x, bgr += 3) {
            const COLORREF colour = RGB(bgr[2], bgr[1], bgr[0]);
            if (colour == fabric || colour == kBlack || colour == kWhite) continue;
            const Match& to = matcher.Of(colour);
            if (index && to.entry) index[x] = static_cast<std::uint8_t>(to.entry);
            if (to.colour == colour) continue;
            bgr[0] = GetBValue(to.colour);
            bgr[1] = GetGValue(to.colour);
            bgr[2] = GetRValue(to.colour);
        }
    }
    stitch.Redraw();
}

// Line colours are threads whatever they are: black and white lines too.
void YMyWin::MatchPastedLineColors() {
    Matcher matcher(*this);
    for (YListNode* node = stitch.GetShapeSet()->shapes.GetHead(); node; node = node->next) {
        auto* line = static_cast<YShape*>(node->item);
        if (line->selected != 1) continue;
        const Match& to = matcher.Of(static_cast<COLORREF>(line->colour));
        if (to.colour != line->colour) line->SetLineColour(to.colour);
    }
    stitch.Redraw();
}
