// What the chart view paints over its flat colour blocks: thread and fabric
// textures (the real view), partial stitches and the marks of full crosses;
// and the unit-square point templates of the specialty stitches.
//
// The overlay lays down pictures it made once: tinted textures per cell size,
// fabric variant and colour, partial-stitch stamps per kind, quarter, cell size
// and colour, and mark coverage per mark and box size. They are drawn with the
// same calls a cell-by-cell drawing makes, so both give the same pixels.
#pragma once

#include "foundation/ygeom.h"
#include "imaging/yshape.h"
#include "platform/wingdi.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class YDC;
class YDIB;

// The scaled, tinted copy of a texture square: every pixel of the target
// rectangle inside the target picture (and inside the clip when one is given)
// reads the source rectangle at the real ratio of the two sizes. With the
// thread flag, thread texture values 6 to 254 take the thread colour; every
// other pixel takes the fabric texture in the fabric colour.
void YStitch_BlitTexture(YDIB* target, COLORREF thread, COLORREF fabric, const YDIB* texture,
                         int threadOffset, int fabricOffset, bool threadFlag, const YRect& dst,
                         const YRect& src, const YRect* clip = nullptr);
// A texture value in a colour: e = v + 30 below 226, else 255; each channel e x c / 256.
COLORREF YStitch_Tint(int value, COLORREF colour);

// The texture square of a real-view level (2 and up; 9 and up share the
// largest) in band 0 linen, 1 beads or 2 Aida: its first fabric variant. An
// empty rectangle below level 2.
YRect YStitch_TextureRect(int level, int band);

// Mode 1 draws a shaded thread line; any other mode a plain line with the DC's pen.
void YStitch_DrawLine(YDC* dc, COLORREF colour, int mode, int x1, int y1, int x2, int y2);
// Mode 1: two shaded lines, (x1, y1)-(x2 + 1, y2 + 1) and (x2, y1)-(x1 - 1, y2 + 1);
// any other mode the two plain diagonals.
void YStitch_DrawCross(YDC* dc, COLORREF colour, int mode, int x1, int y1, int x2, int y2);

// The template of specialty-stitch kind 1 to 8 and its variant (emptied first;
// left empty for a variant the kind has not); other kinds leave the points alone.
void YStitch_StitchShapePoints(YShapePoints& points, int kind, int variant);

// The caches of one view's overlay.
class YStitch_OverlayCache {
public:
    YStitch_OverlayCache();
    ~YStitch_OverlayCache();
    YStitch_OverlayCache(const YStitch_OverlayCache&) = delete;
    YStitch_OverlayCache& operator=(const YStitch_OverlayCache&) = delete;

    // Bytes held by the textures, stamps and mark coverage.
    std::size_t MemoryBytes() const;
    // Drops everything; the next paint rebuilds what it needs. Textures are made
    // again by themselves when the texture picture is replaced, its square or the
    // fabric colour changes; a picture whose pixels change in place needs a Clear.
    void Clear();

    struct Data;
    Data& Get() { return *data_; }

private:
    std::unique_ptr<Data> data_;
};
