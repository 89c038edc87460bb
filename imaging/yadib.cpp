// Plane sets and the mask operations on single planes.
#include "imaging/yadib.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Owns up to three planes in fixed slots, with a bit mask of the planes wanted and a flag for
// their kind. Alloc makes bare plane objects; size and pixels come later from Create, Copy or
// CopyRect, so set operations test a slot for null and the pixel scans test for pixel memory too.
// Copying and pasting go slot by slot and skip a plane that only one set holds. The free functions
// build a 1-bit mask from a key colour or the half-cell edge rule, and the masked fills and copies
// then read it pixel by pixel.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Sorts both axes separately, so (5, 2) to (1, 7) becomes left 1, top 2, right 5, bottom 7; all
// four stay inclusive.
YRect Ordered(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

bool HasPixels(const YDIB* plane) {
    return plane && plane->Bits();
}

// Odd and even as signed remainders see them: a negative odd value is neither.
bool IsOdd(int v) {
    return v % 2 == 1;
}
bool IsEven(int v) {
    return v % 2 == 0;
}

// The corner flag of the half-drop edge rule for a rectangle starting at (a, b),
// a on the shifted axis' cross direction.
int CornerFlag(int along, int across) {
    const int half = across / 2;
    // For along 3, across 4 gives half 2 and the flag 1, while across 6 gives half 3 and the flag
    // 0. A negative odd along satisfies neither term, so its flag is 0 whatever across is.
    return (IsOdd(along) && IsEven(half)) || (IsEven(along) && IsOdd(half)) ? 1 : 0;
}

// Forces the cut-off half cells of the first and last line to transparent.
// Mode 1 works on rows, mode 2 on columns (the axes exchanged).
void ApplyEdgeRule(YDIB* mask, int mode, int parity, int x0, int y0, int x1, int y1) {
    const bool rowsCut = mode == 1;
    const int lines = rowsCut ? std::abs(y1 - y0) + 1 : std::abs(x1 - x0) + 1;
    const int f = (rowsCut ? CornerFlag(y0, x0) : CornerFlag(x0, y0)) ^ (parity & 1);
    const bool odd = lines % 2 == 1;
    const int across = rowsCut ? mask->Width() : mask->Height();
    for (int i = 0; i < across; ++i) {
        const int p = (i / 2) % 2;
        const bool first = p != f;
        const bool last = odd ? p == f : p != f;
        const auto force = [&](int line) {
            if (rowsCut)
                mask->SetPixel(i, line, 1);
            else
                mask->SetPixel(line, i, 1);
        };
        if (first) force(0);
        if (last) force(lines - 1);
    }
}

} // namespace

// A failed allocation leaves a null slot while its mask bit stays set, so callers test the plane
// pointer, not the mask. Mask 4 is stored as 5, because D is included in any case.
void YADIB::Alloc(int mask) {
    Free();
    mask_ = mask | kPlaneD;
    for (int i = 0; i < kPlaneCount; ++i)
        if (mask_ & (1 << i)) planes_[i] = new (std::nothrow) YDIB(section_ != 0);
}

void YADIB::AllocKeeping(int mask) {
    mask_ = mask | kPlaneD;
    for (int i = 0; i < kPlaneCount; ++i) {
        YDIB*& plane = planes_[i];
        const bool wanted = (mask_ & (1 << i)) != 0;
        // A plane of the wrong kind is deleted even when wanted; the null slot then lets the line
        // below make a new one. Planes that stay keep their old size as well as their pixels.
        if (plane && (!wanted || plane->IsSection() != (section_ != 0))) {
            delete plane;
            plane = nullptr;
        }
        if (wanted && !plane) plane = new (std::nothrow) YDIB(section_ != 0);
    }
}

bool YADIB::Create(int dBits, int aBits, int bBits, int width, int height) {
    const int bits[kPlaneCount] = {dBits, aBits, bBits};
    int mask = 0;
    for (int i = 0; i < kPlaneCount; ++i)
        if (bits[i]) mask |= 1 << i;
    const int keep = mask | kPlaneD;
    Alloc(mask);
    bool ok = true;
    for (int i = 0; i < kPlaneCount; ++i) {
        // Depth 0 leaves a plane uncreated. D still has its object from Alloc then, but no pixels,
        // and that does not count as a failure.
        if (!bits[i]) continue;
        if (!planes_[i] || !planes_[i]->CreateScreen(bits[i], width, height)) {
            ok = false;
            continue;
        }
        planes_[i]->Fill(i == 0 ? kWhite : 0);
    }
    if (!ok) {
        Free();
        mask_ = keep;
    }
    return ok;
}

// Nulling the slots makes a second call harmless, which matters because Alloc, a failed Create and
// the destructor all come through here.
void YADIB::Free() {
    for (YDIB*& plane : planes_) {
        delete plane;
        plane = nullptr;
    }
}

// Only pointers change hands, so a plane pointer fetched earlier stays valid but now belongs to
// the other set.
void YADIB::Swap(YADIB& other) {
    std::swap(mask_, other.mask_);
    std::swap(planes_, other.planes_);
    std::swap(section_, other.section_);
}

YSize YADIB::GetSize() const {
    if (!D()) return {};
    return {D()->Width(), D()->Height()};
}

void YADIB::Fill(std::uint32_t d, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t values[kPlaneCount] = {d, a, b};
    for (int i = 0; i < kPlaneCount; ++i)
        if (planes_[i]) planes_[i]->Fill(values[i]);
}

void YADIB::Copy(const YADIB& source) {
    for (int i = 0; i < kPlaneCount; ++i)
        if (planes_[i] && source.planes_[i]) planes_[i]->CopyFrom(*source.planes_[i]);
    // No plane is created here, so mask and slots agree afterwards only if this set was allocated
    // with the source's mask beforehand.
    section_ = source.section_;
    mask_ = source.mask_;
}

void YADIB::PastePlanes(const YADIB& source) {
    for (int i = 0; i < kPlaneCount; ++i) {
        const YDIB* from = source.planes_[i];
        if (!planes_[i] || !from) continue;
        // The rectangle is inclusive, hence the minus one: a plane of 10 by 4 passes {0, 0, 9, 3}.
        from->CopyPixelsTo(planes_[i], 0, 0, {0, 0, from->Width() - 1, from->Height() - 1});
    }
}

void YADIB::CopyRect(YADIB* destination, int x0, int y0, int x1, int y1) const {
    // Alloc deletes the destination's planes first, so the destination must be a different set.
    // The new planes take their kind from the destination's own section flag.
    destination->Alloc(mask_);
    const YRect rect = Ordered(x0, y0, x1, y1);
    for (int i = 0; i < kPlaneCount; ++i)
        if (planes_[i] && destination->planes_[i])
            planes_[i]->ExtractTo(destination->planes_[i], rect);
}

void YADIB::PasteRect(const YADIB& source, int x, int y, int sx0, int sy0, int sx1, int sy1) {
    const YRect rect = Ordered(sx0, sy0, sx1, sy1);
    for (int i = 0; i < kPlaneCount; ++i)
        if (planes_[i] && source.planes_[i])
            source.planes_[i]->CopyPixelsTo(planes_[i], x, y, rect);
}

bool YADIB_ResetEmptyCells(YADIB* set, COLORREF colour) {
    YDIB* d = set->D();
    const YDIB* a = set->A();
    if (!HasPixels(d) || !HasPixels(a)) return false;
    // D and A may differ in size; only their common area is scanned.
    const int w = std::min(d->Width(), a->Width());
    const int h = std::min(d->Height(), a->Height());
    bool changed = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a->GetPixel(x, y) == 0 && d->GetPixel(x, y) != colour) {
                d->SetPixel(x, y, colour);
                changed = true;
            }
    return changed;
}

void YDIB_MakeKeyMask(YDIB* mask, const YDIB& picture, COLORREF key, int halfDropMode, int parity,
                      bool edge, int x0, int y0, int x1, int y1) {
    const bool indexed = picture.BitsPerPixel() <= 8 && picture.ColorCount() > 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            std::uint32_t v = picture.GetPixel(x, y);
            // Palette pictures are compared by colour, not by index. An index beyond the table
            // keeps its raw value.
            if (indexed && v < static_cast<std::uint32_t>(picture.ColorCount()))
                v = picture.PaletteColor(v);
            mask->SetPixel(x, y, v == key ? 1 : 0);
        }
    // The edge rule only sets ones, so it has to follow the key pass, which writes both values and
    // would undo it.
    if (edge && (halfDropMode == 1 || halfDropMode == 2))
        ApplyEdgeRule(mask, halfDropMode, parity, x0, y0, x1, y1);
}

void YDIB_MakeEdgeMask(YDIB* mask, int halfDropMode, int parity, int x0, int y0, int x1, int y1) {
    mask->Fill(0);
    if (halfDropMode == 1 || halfDropMode == 2)
        ApplyEdgeRule(mask, halfDropMode, parity, x0, y0, x1, y1);
}

// Leaves the picture 0 wherever the mask is transparent, the state YDIB_MaskedBlit needs so that
// its OR step adds nothing there.
void YDIB_ClearMasked(YDIB* picture, const YDIB& mask) {
    YDIB_FillMasked(picture, mask, 0);
}

void YDIB_FillMasked(YDIB* picture, const YDIB& mask, std::uint32_t value) {
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            if (mask.GetPixel(x, y) == 1) picture->SetPixel(x, y, value);
}

void YDIB_FillUnmasked(YDIB* picture, int x0, int y0, int x1, int y1, std::uint32_t value,
                       const YDIB* mask) {
    if (!mask) return;
    // The corners must be in order; reversed ones write nothing. With x0 = 10, picture column 12
    // reads mask column 2.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (mask->GetPixel(x - x0, y - y0) == 0) picture->SetPixel(x, y, value);
}

bool YDIB_CopyUnmasked(YDIB* destination, const YDIB& source, const YDIB& mask, int x0, int y0,
                       int x1, int y1, int sx, int sy) {
    // Only the distance between the corners counts: 2 and 5 give w = 3 and thus four columns,
    // written rightwards from x0.
    const int w = std::abs(x1 - x0);
    const int h = std::abs(y1 - y0);
    for (int i = 0; i <= h; ++i)
        for (int j = 0; j <= w; ++j)
            if (mask.GetPixel(j, i) == 0)
                destination->SetPixel(x0 + j, y0 + i, source.GetPixel(sx + j, sy + i));
    return true;
}

void YADIB_ReplaceValue(YADIB* set, COLORREF from, COLORREF to, bool emptyOnly) {
    YDIB* d = set ? set->D() : nullptr;
    const YDIB* a = set ? set->A() : nullptr;
    if (!HasPixels(d) || !HasPixels(a)) return;
    std::uint32_t value = to;
    if (d->BitsPerPixel() <= 8) {
        // A palette picture takes the index of the entry with the new colour.
        int index = -1;
        // The first matching entry wins when the palette holds the colour twice. Without a match
        // nothing is changed, since no index could show the new colour.
        for (int i = 0; i < d->ColorCount() && index < 0; ++i)
            if (d->PaletteColor(static_cast<std::uint32_t>(i)) == to) index = i;
        if (index < 0) return;
        value = static_cast<std::uint32_t>(index);
    }
    const int w = std::min(d->Width(), a->Width()), h = std::min(d->Height(), a->Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (d->GetColor(x, y) == from && (a->GetPixel(x, y) == 0) == emptyOnly)
                d->SetPixel(x, y, value);
}

bool YADIB_HasStitchedColor(const YADIB& set, COLORREF colour) {
    const YDIB* d = set.D();
    const YDIB* a = set.A();
    if (!HasPixels(d) || !HasPixels(a)) return false;
    const int w = std::min(d->Width(), a->Width()), h = std::min(d->Height(), a->Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a->GetPixel(x, y) != 0 && d->GetColor(x, y) == colour) return true;
    return false;
}
