// BitBlt, StretchBlt, PatBlt, ScrollDC.
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_vector.h"

#include <algorithm>
#include <cstring>

namespace yplat {
namespace {

// Above 8 bits per pixel there is no colour table, so the pixel format alone decides. At 8 or
// fewer, both tables must exist, have the same length and match byte for byte; a missing table
// counts as different.
bool SameColors(const PixelView& a, const PixelView& b) {
    if (a.bpp > 8) return true;
    if (!a.colors || !b.colors || a.colors->size() != b.colors->size()) return false;
    return std::memcmp(a.colors->data(), b.colors->data(), a.colors->size() * sizeof(RGBQUAD)) == 0;
}

// The index is a truth table whose bit number is pattern * 4 + source * 2 + destination. The
// pattern matters only if the high and low nibbles differ: 0xF0 depends on it, 0xCC (C and C) does
// not.
bool UsesPattern(unsigned index) {
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}
// Compares the entries with the source bit set against those with it clear. For 0xCC this gives
// 0x33 against 0, so the source counts; for 0x5A both sides are 0x12, so it does not.
bool UsesSource(unsigned index) {
    return ((index >> 2) & 0x33) != (index & 0x33);
}
// The same test on neighbouring bits: 0x55 gives 0 against 0x55 and reads the destination, 0xCC
// gives 0x44 twice and does not.
bool UsesDestination(unsigned index) {
    return ((index >> 1) & 0x55) != (index & 0x55);
}

// Source bits in the destination's format, following the monochrome rules of the DCs.
class SourceConverter {
public:
    // Fixes the mode and both colours once, so that a pixel costs one switch. The PixelConverter
    // member keeps references to src.view and dst, so both must outlive this object.
    SourceConverter(const BlitSource& src, const PixelView& dst, const DCState& dstState)
        : convert_(src.view, dst) {
        if (src.monochrome && dst.bpp != 1) {
            mode_ = Mode::MonoToColor;
            fore_ = dst.FromColor(dstState.textColor & 0xFFFFFF);
            back_ = dst.FromColor(dstState.bkColor & 0xFFFFFF);
        } else if (src.view.bpp != 1 && dst.bpp == 1) {
            mode_ = Mode::ColorToMono;
            // Here back_ is a raw value in the source's format, because it is compared with
            // unconverted pixels; in MonoToColor it is in the destination's format.
            back_ = src.view.FromColor(src.bkColor & 0xFFFFFF);
        }
    }
    DWORD operator()(DWORD raw) const {
        switch (mode_) {
        case Mode::MonoToColor:
            return raw ? back_ : fore_;
        case Mode::ColorToMono:
            // Only an exact match with the source DC's background gives 1; a colour that differs
            // by a single step becomes 0.
            return raw == back_ ? 1 : 0;
        default:
            return convert_(raw);
        }
    }

private:
    enum class Mode { Plain, MonoToColor, ColorToMono };
    PixelConverter convert_;
    Mode mode_ = Mode::Plain;
    DWORD fore_ = 0;
    DWORD back_ = 0;
};

// Normalises a signed rectangle and notes the mirroring. A negative size runs from the corner
// pixel backwards: x, x - 1, ... x + width + 1.
void Normalize(BlitRect& r, bool& flipX, bool& flipY) {
    // With x = 10 and width = -3 the pixels are 10, 9 and 8, so x becomes 8 and width 3. The flags
    // are toggled, not set, so that a mirrored destination and a mirrored source cancel out.
    if (r.width < 0) r.x += r.width + 1, r.width = -r.width, flipX = !flipX;
    if (r.height < 0) r.y += r.height + 1, r.height = -r.height, flipY = !flipY;
}

// For destination offset i of n, the source offsets [first, last) of m (at least one).
void SourceRange(int i, int n, int m, bool flip, int* first, int* last) {
    // Needs n > 0; products are 64-bit so that large sizes don't overflow. Shrinking 5 to 2 gives
    // [0, 2) and [2, 5), leaving no source pixel out. Enlarging 2 to 4 gives offset 0 an empty
    // quotient range, which the max widens to [0, 1).
    const int u = flip ? n - 1 - i : i;
    *first = static_cast<int>(LONGLONG{u} * m / n);
    *last = std::max(*first + 1, static_cast<int>(LONGLONG{u + 1} * m / n));
}

// Samples one destination row of source values; valid[i] is 0 where the source is outside.
void SampleRow(const BlitSource& src, const SourceConverter& convert, const BlitRect& s, int dw,
               int j, int dh, bool flipX, bool flipY, int stretchMode, std::vector<DWORD>& out,
               std::vector<std::uint8_t>& valid) {
    // These two modes merge every source pixel that falls on a destination pixel, by AND or by OR.
    // In the other modes the ranges are cut down to their first row and column.
    const bool combine = stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK;
    int r0, r1;
    SourceRange(j, dh, s.height, flipY, &r0, &r1);
    if (!combine) r1 = r0 + 1;
    const PixelView& v = src.view;
    for (int i = 0; i < dw; ++i) {
        int c0, c1;
        SourceRange(i, dw, s.width, flipX, &c0, &c1);
        if (!combine) c1 = c0 + 1;
        bool any = false;
        DWORD acc = 0;
        for (int r = r0; r < r1; ++r) {
            const int sy = s.y + r;
            // Source positions outside the view are skipped, not read as black. If none is left,
            // the pixel is marked invalid and the caller leaves the destination as it was.
            if (sy < 0 || sy >= v.height) continue;
            const std::uint8_t* row = v.Row(sy);
            for (int c = c0; c < c1; ++c) {
                const int sx = s.x + c;
                if (sx < 0 || sx >= v.width) continue;
                const DWORD value = convert(v.ReadRawAt(row, sx));
                // The first value found seeds the accumulator, since an AND that began at 0 would
                // stay 0. Values are merged after conversion, so the bits combined are those of
                // the destination's format.
                acc = !any ? value : stretchMode == BLACKONWHITE ? (acc & value) : (acc | value);
                any = true;
            }
        }
        out[static_cast<size_t>(i)] = acc;
        valid[static_cast<size_t>(i)] = any;
    }
}

// A copy of a view's pixels, for blits whose source and destination share memory.
struct ViewCopy {
    // Rows are copied in view order, so the copy has a positive pitch even if the original's is
    // negative. The new view points into bytes and is usable only as long as this object lives.
    explicit ViewCopy(const PixelView& v) : view(v) {
        const size_t stride = static_cast<size_t>(v.pitch < 0 ? -v.pitch : v.pitch);
        bytes.resize(stride * v.height);
        for (int y = 0; y < v.height; ++y)
            std::memcpy(&bytes[y * stride], v.Row(y), stride);
        view.top = bytes.data();
        view.pitch = static_cast<std::ptrdiff_t>(stride);
    }
    std::vector<std::uint8_t> bytes;
    PixelView view;
};

// Plain copy to a 32-bit target. The caller must have checked that the operation is 0xCC, the
// sizes match, nothing is mirrored and the source has 24 or 32 bits per pixel.
bool FastCopy(DeviceContext& dc, const BlitRect& d, const BlitSource& src, const BlitRect& s) {
    const PixelView dst = dc.Target();
    const POINT o = dc.Origin();
    ForEachClipped(dc, RECT{d.x, d.y, d.x + d.width, d.y + d.height}, [&](const RECT& part) {
        // Clipped parts are in target pixels while d is relative to the DC's origin, so the origin
        // comes off first. With origin 100, d.x = 10, s.x = 0 and part.left = 115, the copy starts
        // at source column 5.
        const int sx0 = s.x + (part.left - o.x - d.x), sy0 = s.y + (part.top - o.y - d.y);
        for (int y = part.top; y < part.bottom; ++y) {
            const int sy = sy0 + (y - part.top);
            if (sy < 0 || sy >= src.view.height) continue;
            int x0 = part.left, x1 = part.right, sx = sx0;
            // A start left of the source drops those destination pixels: sx = -3 moves x0 right by
            // 3 and begins at column 0. The next line trims the right end in the same way.
            if (sx < 0) x0 -= sx, sx = 0;
            if (sx + (x1 - x0) > src.view.width) x1 = x0 + (src.view.width - sx);
            if (x1 <= x0) continue;
            if (src.view.bpp == 32) {
                std::memmove(dst.Row(y) + 4 * x0, src.view.Row(sy) + 4 * sx,
                             static_cast<size_t>(x1 - x0) * 4);
                continue;
            }
            // 24-bit blue, green, red to the 32-bit 0x00RRGGBB the general path writes.
            const std::uint8_t* in = src.view.Row(sy) + 3 * sx;
            std::uint8_t* out = dst.Row(y) + 4 * x0;
            // Four bytes read at a time while a next pixel follows.
            int n = x1 - x0;
            // Each read takes one byte of the following pixel, so the last pixel is left to the
            // byte copies below; reading four bytes there could run past the end of the row.
            for (; n > 1; --n, in += 3, out += 4) {
                std::uint32_t v;
                std::memcpy(&v, in, 4);
                // Clears the byte borrowed from the next pixel, which sits in the top bits on a
                // little-endian machine.
                v &= 0xFFFFFFu;
                std::memcpy(out, &v, 4);
            }
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0;
        }
    });
    return true;
}

// A source with no pattern or a solid one, unmirrored and sampled without combining: the
// source columns are mapped once, each source row is converted once, and the destination
// rows are written from it.
bool RowStretch(DeviceContext& dc, const BlitRect& d, const BlitSource& src, const BlitRect& s,
                unsigned index, const SourceConverter& convert, DWORD pattern) {
    const PixelView dst = dc.Target();
    const PixelView& v = src.view;
    const DWORD mask = dst.RawMask();
    const bool readsDestination = UsesDestination(index);
    std::vector<int> columns(static_cast<size_t>(d.width));
    for (int i = 0; i < d.width; ++i) {
        int c0, c1;
        SourceRange(i, d.width, s.width, false, &c0, &c1);
        const int sx = s.x + c0;
        // -1 marks columns outside the source; their destination pixels are neither converted nor
        // written.
        columns[static_cast<size_t>(i)] = sx >= 0 && sx < v.width ? sx : -1;
    }
    std::vector<DWORD> row(static_cast<size_t>(d.width));
    int sampled = -1;
    const POINT o = dc.Origin();
    ForEachClipped(dc, RECT{d.x, d.y, d.x + d.width, d.y + d.height}, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            int r0, r1;
            SourceRange(y - o.y - d.y, d.height, s.height, false, &r0, &r1);
            const int sy = s.y + r0;
            if (sy < 0 || sy >= v.height) continue;
            // When enlarging, neighbouring destination rows share a source row: 2 rows stretched
            // to 6 are converted twice, not six times.
            if (sy != sampled) {
                const std::uint8_t* in = v.Row(sy);
                // Converts the full width rather than the clipped part, because the cached row may
                // serve another clip part with different columns.
                for (size_t i = 0; i < columns.size(); ++i)
                    if (columns[i] >= 0) row[i] = convert(v.ReadRawAt(in, columns[i]));
                sampled = sy;
            }
            std::uint8_t* out = dst.Row(y);
            for (int x = part.left; x < part.right; ++x) {
                const size_t i = static_cast<size_t>(x - o.x - d.x);
                if (columns[i] < 0) continue;
                // The destination is read only if the operation depends on it; otherwise the 0
                // passed in has no effect on the result.
                const DWORD old = readsDestination ? dst.ReadRawAt(out, x) : 0;
                dst.WriteRawAt(out, x, ApplyRop3(index, pattern, row[i], old) & mask);
            }
        }
    });
    return true;
}

} // namespace

// Bits pass unchanged when depth, 565 flag and colours all agree. Otherwise an indexed source gets
// a table of every possible raw value, 16 entries at 4 bits per pixel. Only references to the
// views are kept, so they must outlive the converter.
PixelConverter::PixelConverter(const PixelView& from, const PixelView& to) : from_(from), to_(to) {
    identity_ = from.bpp == to.bpp && from.rgb565 == to.rgb565 && SameColors(from, to);
    if (!identity_ && from.bpp <= 8 && from.colors) {
        table_.resize(size_t{1} << from.bpp);
        for (size_t i = 0; i < table_.size(); ++i)
            table_[i] = to.FromColor(from.ToColor(static_cast<DWORD>(i)));
    }
}

DWORD PixelConverter::operator()(DWORD raw) const {
    if (identity_) return raw;
    // A raw value beyond the table gives 0 instead of reading past its end.
    if (!table_.empty()) return raw < table_.size() ? table_[raw] : 0;
    return to_.FromColor(from_.ToColor(raw));
}

// Tries the cheapest route that fits: a rectangle fill, a straight copy, a row stretch, then the
// per-pixel loop. The destination is in device coordinates and the source in view pixels. Having
// nothing to draw counts as success.
bool BlitToDevice(DeviceContext& dc, BlitRect d, const BlitSource* src, BlitRect s, DWORD rop) {
    const unsigned index = (rop >> 16) & 0xFF;
    const bool useSource = UsesSource(index);
    if (useSource && !src) return false;
    // The sink gets the rectangles still signed and the whole rop code, so this must come before
    // normalising and before the test for a pixel target.
    if (VectorSink* vector = dc.Vector()) return vector->Blit(dc, d, src, s, rop);
    const PixelView dst = dc.Target();
    if (!dst.Valid()) return true;
    bool flipX = false, flipY = false;
    Normalize(d, flipX, flipY);
    if (useSource) Normalize(s, flipX, flipY);
    if (d.width == 0 || d.height == 0 || (useSource && (s.width == 0 || s.height == 0)))
        return true;
    const DCState& state = dc.State();
    Paint pattern;
    if (UsesPattern(index)) {
        pattern = CurrentBrushPaint(dc, false);
        if (pattern.none) return true;
    }
    const DWORD mask = dst.RawMask();
    if (!useSource) {
        // Pattern and destination only.
        Paint paint = pattern;
        // Operations that amount to a two-operand fill go to PaintRect. 0x00 and 0xFF copy a
        // constant, and 0x55 inverts by XOR with all bits of the format. rop2 stays 0, which is no
        // valid R2 code, for the others.
        int rop2 = 0;
        if (index == 0xF0) rop2 = R2_COPYPEN;
        if (index == 0x5A) rop2 = R2_XORPEN;
        if (index == 0x00 || index == 0xFF || index == 0x55) {
            paint.none = false;
            paint.solid = true;
            paint.raw = index == 0x00 ? 0 : mask;
            rop2 = index == 0x55 ? R2_XORPEN : R2_COPYPEN;
        }
        if (rop2) {
            PaintRect(dc, RECT{d.x, d.y, d.x + d.width, d.y + d.height}, paint, rop2);
            return true;
        }
    }
    std::unique_ptr<ViewCopy> copy;
    BlitSource source = src ? *src : BlitSource{};
    // With shared pixels, rows already written would be read again as source: moving an image down
    // one row would repeat its first row. The copy has to stay in scope until the function
    // returns, as source.view points into it.
    if (useSource && source.view.top == dst.top) {
        copy = std::make_unique<ViewCopy>(source.view);
        source.view = copy->view;
    }
    const bool sameSize = !useSource || (s.width == d.width && s.height == d.height);
    if (useSource && index == 0xCC && sameSize && !flipX && !flipY && dst.bpp == 32 &&
        (source.view.bpp == 32 || source.view.bpp == 24))
        return FastCopy(dc, d, source, s);
    const SourceConverter convert(source, dst, state);
    const bool combine = state.stretchMode == BLACKONWHITE || state.stretchMode == WHITEONBLACK;
    // Combining modes may come this way when neither side shrinks, because each destination pixel
    // then maps to exactly one source pixel and there is nothing to merge.
    if (useSource && (pattern.none || pattern.solid) && !flipX && !flipY &&
        (!combine || (s.width <= d.width && s.height <= d.height)))
        return RowStretch(dc, d, source, s, index, convert, pattern.raw);
    std::vector<DWORD> row(static_cast<size_t>(d.width));
    // Starts as all 1 because a pattern-only operation never calls SampleRow and must still write
    // every pixel; its source values stay 0.
    std::vector<std::uint8_t> valid(static_cast<size_t>(d.width), 1);
    const POINT o = dc.Origin();
    int sampledRow = -1;
    ForEachClipped(dc, RECT{d.x, d.y, d.x + d.width, d.y + d.height}, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            const int j = y - o.y - d.y;
            // Clip parts can lie side by side on one row, so a row that was just sampled is kept.
            // The whole width is sampled, whatever the part covers.
            if (useSource && j != sampledRow) {
                SampleRow(source, convert, s, d.width, j, d.height, flipX, flipY, state.stretchMode,
                          row, valid);
                sampledRow = j;
            }
            std::uint8_t* out = dst.Row(y);
            for (int x = part.left; x < part.right; ++x) {
                const size_t i = static_cast<size_t>(x - o.x - d.x);
                if (!valid[i]) continue;
                const DWORD p = pattern.none ? 0 : pattern.At(x, y);
                const DWORD value = ApplyRop3(index, p, row[i], dst.ReadRawAt(out, x)) & mask;
                dst.WriteRawAt(out, x, value);
            }
        }
    });
    return true;
}

} // namespace yplat

using namespace yplat;

namespace {

// A DIB section is left out even at one bit per pixel, since it is drawn with its own colour table
// and not with the text and background colours.
bool IsMonoDdb(const DeviceContext& dc) {
    if (dc.Kind() != DCKind::Memory) return false;
    const auto* bitmap = dc.State().bitmap.As<BitmapObject>();
    return bitmap && bitmap->IsMono() && !bitmap->IsSection();
}

// A logical rectangle of a DC as a signed device rectangle.
BlitRect DeviceBlitRect(const DeviceContext& dc, int x, int y, int width, int height) {
    // Both corners are converted and subtracted, so the size takes the sign of the mapping. In
    // MM_LOENGLISH at 96 pixels per inch, y = 0 with height 100 gives a device height of -96,
    // which the blit treats as mirrored.
    const POINT a = dc.ToDevice(POINT{x, y});
    const POINT b = dc.ToDevice(POINT{x + width, y + height});
    return BlitRect{a.x, a.y, b.x - a.x, b.y - a.y};
}

BOOL Stretch(HDC hdest, int x, int y, int width, int height, HDC hsrc, int xSrc, int ySrc,
             int srcWidth, int srcHeight, DWORD rop) {
    std::shared_ptr<DeviceContext> dst = LookupDC(hdest);
    if (!dst) return FALSE;
    const BlitRect d = DeviceBlitRect(*dst, x, y, width, height);
    const unsigned index = (rop >> 16) & 0xFF;
    // Without a source operand hsrc is not looked up, so it may be null.
    if (!UsesSource(index)) return BlitToDevice(*dst, d, nullptr, BlitRect{}, rop) ? TRUE : FALSE;
    std::shared_ptr<DeviceContext> src = LookupDC(hsrc);
    if (!src) return FALSE;
    BlitSource source{src->Target(), src->State().bkColor, IsMonoDdb(*src)};
    if (!source.view.Valid()) return FALSE;
    BlitRect s = DeviceBlitRect(*src, xSrc, ySrc, srcWidth, srcHeight);
    // The source rectangle must be in pixels of the view, so the DC's origin is added here. The
    // destination stays relative to its origin, which BlitToDevice accounts for while clipping.
    s.x += src->Origin().x;
    s.y += src->Origin().y;
    return BlitToDevice(*dst, d, &source, s, rop) ? TRUE : FALSE;
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    const unsigned index = (rop >> 16) & 0xFF;
    // Refused up front, because the call below has no source DC to offer.
    if (UsesSource(index)) return FALSE;
    return Stretch(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    // Equal logical sizes can still stretch if the two DCs have different mappings.
    return Stretch(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
    return Stretch(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}
