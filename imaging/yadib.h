// Plane sets: a colour plane D and up to two value planes A and B of one size,
// read and written together, and the 1-bit mask operations of floating
// selections. A mask pixel of 1 is transparent, 0 belongs to the content.
#pragma once

#include "foundation/ygeom.h"
#include "window/ydib.h"

#include <cstdint>

class YDC;

class YADIB {
public:
    static constexpr int kPlaneD = 1;
    static constexpr int kPlaneA = 2;
    static constexpr int kPlaneB = 4;
    static constexpr int kPlaneCount = 3;

    explicit YADIB(bool section = false) : section_(section ? 1 : 0) {}
    ~YADIB() { Free(); }
    YADIB(const YADIB&) = delete;
    YADIB& operator=(const YADIB&) = delete;

    // Deletes the planes, stores the mask (bit 0 always on) and makes an empty
    // plane object for each bit of it.
    void Alloc(int mask);
    // The same, but planes of the mask already there, of the set's kind, stay
    // with their pixels, for a decode to write over in place.
    void AllocKeeping(int mask);
    // Planes of the given depths (0: absent; D always gets an object), D white,
    // A and B zero. False, with every plane deleted, when one fails.
    bool Create(int dBits, int aBits, int bBits, int width, int height);
    // Deletes the planes; the mask and the section flag stay.
    void Free();
    YSize GetSize() const;
    void Fill(std::uint32_t d, std::uint32_t a, std::uint32_t b);
    // Each plane present in both takes the source's size, depth, table and pixels;
    // then the mask and section flag follow the source.
    void Copy(const YADIB& source);
    // Each plane present in both: the whole source at (0, 0), pixel by pixel.
    void PastePlanes(const YADIB& source);
    // The destination becomes the inclusive rectangle of this set (corners in any order).
    void CopyRect(YADIB* destination, int x0, int y0, int x1, int y1) const;
    // The inclusive source rectangle into this set at (x, y), plane by plane.
    void PasteRect(const YADIB& source, int x, int y, int sx0, int sy0, int sx1, int sy1);
    // Exchanges planes, mask and section flag with the other set.
    void Swap(YADIB& other);

    // Plane by index 0 (D), 1 (A), 2 (B).
    YDIB* Plane(int index) const { return planes_[index]; }
    YDIB* D() const { return planes_[0]; }
    YDIB* A() const { return planes_[1]; }
    YDIB* B() const { return planes_[2]; }
    int Mask() const { return mask_; }
    void SetMask(int mask) { mask_ = mask; }
    int SectionFlag() const { return section_; }
    void SetSectionFlag(int section) { section_ = section; }

private:
    int mask_ = 0;
    YDIB* planes_[kPlaneCount] = {};
    int section_ = 0;
};

// Every D pixel whose A value is 0 becomes the colour (needs D and A); true
// when one was another value.
bool YADIB_ResetEmptyCells(YADIB* set, COLORREF colour);

// Over the whole picture, D pixels of the colour (palette entry for palette
// pictures) become the new colour: with the flag only where A is 0, without it
// only where A is not 0 (needs D and A).
void YADIB_ReplaceValue(YADIB* set, COLORREF from, COLORREF to, bool emptyOnly);
// Whether a D pixel of the colour has an A value other than 0 (needs D and A).
bool YADIB_HasStitchedColor(const YADIB& set, COLORREF colour);

// The mask over the picture's size: 1 where the colour equals the key. With the
// edge flag in half-drop mode 1 or 2 the half cells that the rectangle cuts off
// at its edges become transparent too.
void YDIB_MakeKeyMask(YDIB* mask, const YDIB& picture, COLORREF key, int halfDropMode, int parity,
                      bool edge, int x0, int y0, int x1, int y1);
// The mask 0 everywhere but the half cells that the rectangle cuts off at its
// edges in half-drop mode 1 or 2, which become 1; the mask holds the rectangle's
// size or more, its top-left pixel for (x0, y0).
void YDIB_MakeEdgeMask(YDIB* mask, int halfDropMode, int parity, int x0, int y0, int x1, int y1);
// Pixels under mask 1 become 0 / the value.
void YDIB_ClearMasked(YDIB* picture, const YDIB& mask);
void YDIB_FillMasked(YDIB* picture, const YDIB& mask, std::uint32_t value);
// Over the rectangle: pixels whose mask pixel (relative to x0, y0) is 0 take the
// value; nothing without a mask.
void YDIB_FillUnmasked(YDIB* picture, int x0, int y0, int x1, int y1, std::uint32_t value,
                       const YDIB* mask);
// Where the mask pixel (j, i) is 0, destination (x0 + j, y0 + i) becomes source
// (sx + j, sy + i).
bool YDIB_CopyUnmasked(YDIB* destination, const YDIB& source, const YDIB& mask, int x0, int y0,
                       int x1, int y1, int sx, int sy);
// The image through the mask: the mask with SRCAND, then the image with SRCPAINT.
// Needs both as DIB sections; the image must be 0 where the mask is 1.
void YDIB_MaskedBlit(YDC* target, YDIB* mask, const YRect& dst, YDIB* image, const YRect& src);
