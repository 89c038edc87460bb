/*
 * Resolves brushes and colours to raw pixel values of a view's format and writes them into a DC's
 * target row by row. A fill starts as a Paint, goes through PaintRect or PaintSpans, where device
 * coordinates gain the DC's origin and are cut to the target clip, and ends in PaintTargetSpan,
 * which does no clipping of its own. Patterns are indexed by target pixel, so neighbouring fills
 * with the same origin line up. Coverage masks take a separate route that mixes colours instead of
 * applying a ROP2 mode.
 */
#include "platform/gdi/gdi_raster.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace yplat {
namespace {

// Rows of the 8 by 8 hatch patterns, most significant bit leftmost; 1 is the hatch colour.
const std::uint8_t kHatches[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                       // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}}; // HS_DIAGCROSS

// Returns a frame for the caller to fill: the pattern starts as zeros and `skip` stays empty. The
// origin is stored in target pixels because PaintTargetSpan looks patterns up by target column and
// row. With a DC origin of (100, 50) and a brush origin of (3, 0), pattern pixel (0, 0) sits on
// target pixel (103, 50), and column 102 wraps to pattern column 7 of an 8-wide pattern.
Paint PatternPaint(const DeviceContext& dc, int width, int height) {
    Paint paint;
    paint.none = false;
    paint.solid = false;
    paint.width = width;
    paint.height = height;
    paint.pattern.resize(static_cast<size_t>(width) * height);
    const POINT o = dc.Origin();
    paint.org = POINT{o.x + dc.State().brushOrg.x, o.y + dc.State().brushOrg.y};
    return paint;
}

} // namespace

Paint SolidPaint(const PixelView& view, COLORREF color) {
    Paint paint;
    paint.none = false;
    // The top byte of a COLORREF can hold palette flags, so only the 24 colour bits are converted.
    // `solid` keeps its default of true.
    paint.raw = view.FromColor(color & 0xFFFFFF);
    return paint;
}

// The DC's own colour is looked up at drawing time, so changing it affects the next drawing
// without selecting the pen again. BrushColor does the same for brushes.
COLORREF PenColor(const DeviceContext& dc, const PenObject& pen) {
    return pen.followsDcColor ? dc.State().dcPenColor : pen.color;
}

COLORREF BrushColor(const DeviceContext& dc, const BrushObject& brush) {
    return brush.followsDcColor ? dc.State().dcBrushColor : brush.color;
}

Paint BrushPaint(DeviceContext& dc, const BrushObject* brush, bool useBkMode) {
    return BrushPaintIn(dc, dc.Target(), brush, useBkMode);
}

// Tries null, hatch and pattern in that order; what is left, including a hatch index out of range
// or a pattern without a size, becomes a solid fill in the brush's colour.
Paint BrushPaintIn(const DeviceContext& dc, const PixelView& view, const BrushObject* brush,
                   bool useBkMode) {
    if (!brush || brush->style == BS_NULL) return Paint{};
    const DCState& s = dc.State();
    // The range test also keeps the index inside the six rows of kHatches.
    if (brush->style == BS_HATCHED && brush->hatch >= HS_HORIZONTAL &&
        brush->hatch <= HS_DIAGCROSS) {
        Paint paint = PatternPaint(dc, 8, 8);
        const DWORD fore = view.FromColor(BrushColor(dc, *brush) & 0xFFFFFF);
        const DWORD back = view.FromColor(s.bkColor & 0xFFFFFF);
        const bool transparent = useBkMode && s.bkMode == TRANSPARENT;
        // An empty `skip` means that no pixel is left out, so the table is only allocated for a
        // transparent background.
        if (transparent) paint.skip.assign(64, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Column 0 is the top bit. For HS_FDIAGONAL, row 1 is 0x40; at x = 1 it is shifted
                // right by 6 and gives 1, the hatch colour.
                const bool on = (kHatches[brush->hatch][y] >> (7 - x)) & 1;
                paint.pattern[static_cast<size_t>(y * 8 + x)] = on ? fore : back;
                if (transparent && !on) paint.skip[static_cast<size_t>(y * 8 + x)] = 1;
            }
        return paint;
    }
    if (brush->style == BS_PATTERN && brush->patternWidth > 0 && brush->patternHeight > 0) {
        Paint paint = PatternPaint(dc, brush->patternWidth, brush->patternHeight);
        const DWORD fore = view.FromColor(s.textColor & 0xFFFFFF);
        const DWORD back = view.FromColor(s.bkColor & 0xFFFFFF);
        // In a monochrome pattern a zero entry takes the text colour and a non-zero one the
        // background colour, both read from the DC now, not when the brush was made. The brush
        // must hold at least width times height entries.
        for (size_t i = 0; i < paint.pattern.size(); ++i)
            paint.pattern[i] = brush->patternMono ? (brush->pattern[i] ? back : fore)
                                                  : view.FromColor(brush->pattern[i]);
        return paint;
    }
    return SolidPaint(view, BrushColor(dc, *brush));
}

Paint CurrentBrushPaint(DeviceContext& dc, bool useBkMode) {
    return BrushPaint(dc, dc.State().brush.As<BrushObject>(), useBkMode);
}

// Sorting by row and then by start lets a single pass merge in place, since `out` never runs ahead
// of `i`. Spans that only touch are joined too, as x1 is exclusive: [2, 5) and [5, 9) become [2,
// 9). Without the merge, an XOR mode would paint shared pixels twice and undo itself.
void SpanList::Normalize() {
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    size_t out = 0;
    for (size_t i = 0; i < spans_.size(); ++i) {
        if (out > 0 && spans_[out - 1].y == spans_[i].y && spans_[i].x0 <= spans_[out - 1].x1) {
            // The larger end is kept because the next span may lie wholly inside the last: [0, 10)
            // followed by [2, 4) must stay [0, 10).
            spans_[out - 1].x1 = std::max(spans_[out - 1].x1, spans_[i].x1);
            continue;
        }
        spans_[out++] = spans_[i];
    }
    spans_.resize(out);
}

namespace {

// Blue, green and red bytes of n pixels: four pixels (three words) at a time.
void FillRow24(std::uint8_t* p, int n, DWORD raw) {
    const auto b = static_cast<std::uint8_t>(raw), g = static_cast<std::uint8_t>(raw >> 8),
               r = static_cast<std::uint8_t>(raw >> 16);
    const std::uint8_t four[12] = {b, g, r, b, g, r, b, g, r, b, g, r};
    // Ten pixels take two 12-byte copies here and leave two for the loop below, so exactly 30
    // bytes are written.
    for (; n >= 4; n -= 4, p += 12)
        std::memcpy(p, four, sizeof four);
    for (; n > 0; --n, p += 3)
        p[0] = b, p[1] = g, p[2] = r;
}

} // namespace

// The row and columns must already lie inside the target; nothing here checks them. Solid fills at
// 24 and 32 bits have shortcuts, and the loop at the end handles the remaining formats, modes and
// patterns.
void PaintTargetSpan(const PixelView& view, int y, int x0, int x1, const Paint& paint, int rop2) {
    if (paint.none || x1 <= x0) return;
    std::uint8_t* row = view.Row(y);
    const DWORD mask = view.RawMask();
    if (paint.solid && view.bpp == 24 && rop2 == R2_COPYPEN) {
        FillRow24(row + 3 * static_cast<std::ptrdiff_t>(x0), x1 - x0, paint.raw);
        return;
    }
    if (paint.solid && view.bpp == 32) {
        auto* p = reinterpret_cast<std::uint32_t*>(row) + x0;
        const int n = x1 - x0;
        if (rop2 == R2_COPYPEN) {
            // wchar_t is 32 bits here; the C library's wide fill is its vectorised memset.
            static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
            std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(paint.raw),
                         static_cast<size_t>(n));
            return;
        }
        // The result is masked as well as the old value, because an inverting mode such as R2_NOT
        // would otherwise set bits outside the pixel's value.
        for (int i = 0; i < n; ++i)
            p[i] = ApplyRop2(rop2, paint.raw, p[i] & mask) & mask;
        return;
    }
    for (int x = x0; x < x1; ++x) {
        if (paint.Skips(x, y)) continue;
        const DWORD pen = paint.At(x, y);
        // A plain copy does not depend on the old pixel, so the read is left out.
        const DWORD value = rop2 == R2_COPYPEN ? pen : ApplyRop2(rop2, pen, view.ReadRawAt(row, x));
        view.WriteRawAt(row, x, value & mask);
    }
}

// Spans are painted as given, so a list with overlaps needs Normalize first when the mode depends
// on the old pixel.
void PaintSpans(DeviceContext& dc, const SpanList& spans, const Paint& paint, int rop2) {
    if (paint.none || spans.Empty()) return;
    const PixelView view = dc.Target();
    if (!view.Valid()) return;
    const POINT o = dc.Origin();
    const std::vector<RECT>& clip = dc.TargetClip().Rects();
    for (const Span& s : spans.Spans()) {
        const int y = s.y + o.y;
        const int x0 = s.x0 + o.x, x1 = s.x1 + o.x;
        // The search needs clip rectangles ordered from top to bottom. For row 12 and the clip
        // {0,0,50,10}, {0,10,20,30}, {40,10,60,30} it starts at the second one; a span from 10 to
        // 50 is then painted as 10 to 20 and 40 to 50.
        auto it = std::lower_bound(clip.begin(), clip.end(), y,
                                   [](const RECT& r, int v) { return r.bottom <= v; });
        for (; it != clip.end() && it->top <= y; ++it) {
            if (it->bottom <= y) continue;
            const int a = std::max<int>(x0, it->left), b = std::min<int>(x1, it->right);
            if (a < b) PaintTargetSpan(view, y, a, b, paint, rop2);
        }
    }
}

// ForEachClipped adds the origin and ignores empty or reversed rectangles, so the lambda gets
// non-empty parts in target pixels.
void PaintRect(DeviceContext& dc, const RECT& rect, const Paint& paint, int rop2) {
    if (paint.none) return;
    const PixelView view = dc.Target();
    if (!view.Valid()) return;
    ForEachClipped(dc, rect, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y)
            PaintTargetSpan(view, y, r.left, r.right, paint, rop2);
    });
}

RECT DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    POINT a = dc.ToDevice(POINT{left, top});
    POINT b = dc.ToDevice(POINT{right, bottom});
    const DCState& s = dc.State();
    // Whether to swap is decided by the signs of the extents, not by comparing the corners. With a
    // vertical window extent of 100, a viewport extent of -100 and zero origins, logical 0 to 10
    // maps to 0 to -10 and is returned as -10 to 0.
    if ((s.viewportExt.cx < 0) != (s.windowExt.cx < 0)) std::swap(a.x, b.x);
    if ((s.viewportExt.cy < 0) != (s.windowExt.cy < 0)) std::swap(a.y, b.y);
    return RECT{a.x, a.y, b.x, b.y};
}

// Copies the colour whatever ROP2 mode the DC has.
void FillDeviceRect(DeviceContext& dc, const RECT& rect, COLORREF color) {
    PaintRect(dc, rect, SolidPaint(dc.Target(), color), R2_COPYPEN);
}

namespace {

BYTE Mix(int src, int dst, int coverage) {
    // Adding 127 rounds to nearest. Source 200 over 100 at coverage 128 is (25600 + 12700 + 127) /
    // 255 = 150; coverage 0 gives back the target exactly and 255 the source.
    return static_cast<BYTE>((src * coverage + dst * (255 - coverage) + 127) / 255);
}

// One row of a 32-bit target: the same mix as through the generic pixel access, with the
// raw values' spare byte cleared as they are written.
void BlendRow32(std::uint32_t* row, int x0, int x1, const std::uint8_t* coverage, DWORD solid) {
    const int r = static_cast<int>((solid >> 16) & 0xFF), g = static_cast<int>((solid >> 8) & 0xFF),
              b = static_cast<int>(solid & 0xFF);
    // `coverage` is indexed by target column, not from the start of the mask row.
    for (int x = x0; x < x1; ++x) {
        const int c = coverage[x];
        if (c == 0) continue;
        if (c == 255) {
            row[x] = solid;
            continue;
        }
        const std::uint32_t d = row[x];
        row[x] = (static_cast<std::uint32_t>(Mix(r, static_cast<int>((d >> 16) & 0xFF), c)) << 16) |
                 (static_cast<std::uint32_t>(Mix(g, static_cast<int>((d >> 8) & 0xFF), c)) << 8) |
                 Mix(b, static_cast<int>(d & 0xFF), c);
    }
}

} // namespace

// The mask has one byte per pixel, from 0 (leave alone) to 255 (replace), with rows `stride` bytes
// apart; x and y place its top left corner in device coordinates.
void BlendCoverageMask(DeviceContext& dc, int x, int y, const std::uint8_t* mask, int width,
                       int height, std::ptrdiff_t stride, COLORREF color) {
    const PixelView view = dc.Target();
    if (!view.Valid() || !mask || width <= 0 || height <= 0) return;
    const POINT o = dc.Origin();
    const bool indexed = view.bpp <= 8;
    const DWORD solid = view.FromColor(color & 0xFFFFFF);
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    ForEachClipped(dc, RECT{x, y, x + width, y + height}, [&](const RECT& part) {
        for (int ty = part.top; ty < part.bottom; ++ty) {
            // Takes the origin and position off again to find the mask row: with an origin of 50
            // and y = 10, target row 63 reads mask row 3.
            const std::uint8_t* m = mask + (ty - o.y - y) * stride;
            std::uint8_t* row = view.Row(ty);
            if (view.bpp == 32) {
                // The shifted pointer makes coverage[tx] the same byte as m[tx - o.x - x] in the
                // loop below.
                BlendRow32(reinterpret_cast<std::uint32_t*>(row), part.left, part.right,
                           m - o.x - x, solid);
                continue;
            }
            for (int tx = part.left; tx < part.right; ++tx) {
                const int c = m[tx - o.x - x];
                if (c == 0) continue;
                // Targets of 8 bits or fewer are not mixed but cut at half coverage: 127 leaves
                // the pixel and 128 writes the full colour.
                if (indexed || c == 255) {
                    if (c >= 128) view.WriteRawAt(row, tx, solid);
                    continue;
                }
                // Mixing is done on COLORREF channels and converted back, so it does not depend on
                // how the format packs its bits.
                const COLORREF d = view.ToColor(view.ReadRawAt(row, tx));
                view.WriteRawAt(row, tx,
                                view.FromColor(RGB(Mix(r, GetRValue(d), c), Mix(g, GetGValue(d), c),
                                                   Mix(b, GetBValue(d), c))));
            }
        }
    });
}

// Writes to `out` only once the DC and its target have proved valid. The clip is in target pixels,
// so a caller adds `origin` to device coordinates before comparing them with it.
bool GetDCPixels(HDC hdc, DCPixels* out) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !out) return false;
    const PixelView view = dc->Target();
    if (!view.Valid()) return false;
    out->top = view.top;
    out->pitch = view.pitch;
    out->width = view.width;
    out->height = view.height;
    out->bpp = view.bpp;
    out->origin = dc->Origin();
    out->clip = dc->TargetClip();
    return true;
}

} // namespace yplat
