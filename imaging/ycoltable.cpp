// Colour lists: nearest colours, mapping, duplicates and collection.
#include "imaging/ycoltable.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Finds the entry of a colour list closest to a given colour by squared RGB distance, and maps,
// thins out and gathers such lists. The search exists as a plain scan and as YColTableNearest,
// which divides the colour cube into cells once and then compares only the entries that can win in
// a cell. Both settle a tie for the lowest index. A distance is at most 3 * 255 * 255 = 195075 and
// fits an int.
int Distance2(COLORREF a, COLORREF b) {
    const int dr = GetRValue(a) - GetRValue(b);
    const int dg = GetGValue(a) - GetGValue(b);
    const int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

constexpr COLORREF kWhite = 0xFFFFFF;

} // namespace

// An empty list gives index 0 and colour 0, so YColTable_MapToNearest with an empty reference sets
// every colour to 0.
int YColTable_FindNearest(COLORREF colour, const YColTableList& list, COLORREF* nearest) {
    int best = 0;
    int bestDistance = 0;
    const int n = list.GetCount();
    for (int i = 0; i < n; ++i) {
        const int d = Distance2(colour, list.ColourAt(i));
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (nearest) *nearest = n ? list.ColourAt(best) : 0;
    return best;
}

void YColTable_MapToNearest(YColTableList& list, const YColTableList& reference) {
    for (int i = 0; i < list.GetCount(); ++i) {
        COLORREF nearest = 0;
        YColTable_FindNearest(list.ColourAt(i), reference, &nearest);
        list.GetData()[i].colour = nearest;
    }
}

void YColTable_RemoveDuplicates(YColTableList& list) {
    std::unordered_set<COLORREF> seen;
    YColTableItem* items = list.GetData();
    // kept never passes i, so entries can move forward in place. The first of equal colours stays
    // and the order is kept: A B A C becomes A B C.
    int kept = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        if (seen.insert(items[i].colour).second) items[kept++] = items[i];
    list.SetCount(kept);
}

void YColTable_CollectFromImage(YColTableList& list, const YDIB& picture, const YDIB* mask) {
    list.Clear();
    list.AppendColour(kWhite);
    if (!picture.Bits()) return;
    for (int x = 0; x < picture.Width(); ++x)
        for (int y = 0; y < picture.Height(); ++y) {
            const COLORREF colour = picture.GetColor(x, y);
            if (colour == kWhite) continue;
            const std::uint32_t m = mask ? mask->GetPixel(x, y) : 0;
            // Mode 1 takes only pixels whose mask is 4; the other modes take all but those with 3.
            // Without a mask m is 0, so mode 1 adds nothing beyond the leading white.
            if (list.maskMode == 1 ? m != 4 : m == 3) continue;
            list.AppendColour(colour);
        }
}

YColTableNearest::YColTableNearest(const YColTableList& list) : list_(list) {
    cellStart_.reserve(kCells + 1);
    const int n = list.GetCount();
    constexpr int side = 256 >> kCellBits;
    for (int cell = 0; cell < kCells; ++cell) {
        cellStart_.push_back(static_cast<int>(candidates_.size()));
        int lo[3], hi[3];
        for (int c = 0; c < 3; ++c) {
            lo[c] = ((cell >> (kCellBits * c)) & ((1 << kCellBits) - 1)) * side;
            hi[c] = lo[c] + side - 1;
        }
        // The farthest any point of the cell lies from each colour, and the nearest.
        const auto bounds = [&](COLORREF colour, int* nearest, int* farthest) {
            const int v[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
            *nearest = *farthest = 0;
            for (int c = 0; c < 3; ++c) {
                // For a cell range of 32 to 63, a channel value of 70 gives below 7 and far 38,
                // and a value of 40 inside the range gives 0 and 23.
                const int below = std::max({lo[c] - v[c], v[c] - hi[c], 0});
                const int far = std::max(v[c] - lo[c], hi[c] - v[c]);
                *nearest += below * below;
                *farthest += far * far;
            }
        };
        int limit = INT32_MAX;
        for (int i = 0; i < n; ++i) {
            int nearest, farthest;
            bounds(list.ColourAt(i), &nearest, &farthest);
            // Some colour is within limit of every point in the cell, so one whose nearest
            // distance is greater can never win there. Equal ones stay, which preserves ties.
            limit = std::min(limit, farthest);
        }
        for (int i = 0; i < n; ++i) {
            int nearest, farthest;
            bounds(list.ColourAt(i), &nearest, &farthest);
            if (nearest <= limit) candidates_.push_back(i);
        }
    }
    // The closing entry lets Find read cellStart_[cell + 1] for the last cell too.
    cellStart_.push_back(static_cast<int>(candidates_.size()));
}

int YColTableNearest::Find(COLORREF colour, COLORREF* nearest) const {
    const int shift = 8 - kCellBits;
    // Red takes the lowest bits, then green, then blue, as the constructor decodes the cell
    // number.
    const int cell = (GetRValue(colour) >> shift) | ((GetGValue(colour) >> shift) << kCellBits) |
                     ((GetBValue(colour) >> shift) << (2 * kCellBits));
    int best = 0;
    int bestDistance = -1;
    for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const int i = candidates_[k];
        const int d = Distance2(colour, list_.ColourAt(i));
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (nearest) *nearest = bestDistance >= 0 ? list_.ColourAt(best) : 0;
    return best;
}
