/*
 * Reads and writes single pixels in the supported bitmap formats and converts between their raw
 * values and COLORREF. The read and write switches must agree on the bit layout of each depth, and
 * the two colour conversions must agree on what a raw value means. Depths without a case of their
 * own are handled as 32 bits. Coordinates are not checked here, so callers must stay within the
 * row.
 */
#include "platform/gdi/gdi_pixels.h"

#include <cstring>

namespace yplat {

DWORD PixelView::RawMask() const {
    switch (bpp) {
    case 1:
        return 0x1;
    case 4:
        return 0xF;
    case 8:
        return 0xFF;
    case 16:
        return 0xFFFF;
    default:
        return 0xFFFFFF;
    }
}

DWORD PixelView::ReadRawAt(const std::uint8_t* row, int x) const {
    switch (bpp) {
    case 1:
        // The leftmost pixel is the highest bit. For x = 10 this is byte 1, shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        // Even pixels sit in the high half of the byte, odd ones in the low half.
        return (x & 1) ? (row[x >> 1] & 0xF) : (row[x >> 1] >> 4);
    case 8:
        return row[x];
    case 16: {
        std::uint16_t v;
        // memcpy avoids an unaligned read, as `row` is only a byte pointer.
        std::memcpy(&v, row + 2 * x, 2);
        return v;
    }
    case 24: {
        const std::uint8_t* p = row + 3 * x;
        // Bytes lie in memory as blue, green, red, which gives 0x00RRGGBB.
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    default: {
        DWORD v;
        std::memcpy(&v, row + 4 * x, 4);
        return v & 0xFFFFFF;
    }
    }
}

void PixelView::WriteRawAt(std::uint8_t* row, int x, DWORD raw) const {
    switch (bpp) {
    case 1: {
        // The other seven pixels in the byte must survive, so only this bit is set or cleared.
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        if (raw & 1)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<std::uint8_t>(~bit);
        return;
    }
    case 4: {
        std::uint8_t& b = row[x >> 1];
        if (x & 1)
            b = static_cast<std::uint8_t>((b & 0xF0) | (raw & 0xF));
        else
            b = static_cast<std::uint8_t>((b & 0x0F) | ((raw & 0xF) << 4));
        return;
    }
    case 8:
        row[x] = static_cast<std::uint8_t>(raw);
        return;
    case 16: {
        const std::uint16_t v = static_cast<std::uint16_t>(raw);
        std::memcpy(row + 2 * x, &v, 2);
        return;
    }
    case 24: {
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>(raw);
        p[1] = static_cast<std::uint8_t>(raw >> 8);
        p[2] = static_cast<std::uint8_t>(raw >> 16);
        return;
    }
    default: {
        // The unused top byte is written as zero, whatever it held before.
        const DWORD v = raw & 0xFFFFFF;
        std::memcpy(row + 4 * x, &v, 4);
        return;
    }
    }
}

namespace {

BYTE Expand5(DWORD v) {
    // Repeating the top bits in the low ones spans the full range: 31 becomes 248 | 7 = 255, where
    // a plain shift would stop at 248.
    return static_cast<BYTE>((v << 3) | (v >> 2));
}
BYTE Expand6(DWORD v) {
    return static_cast<BYTE>((v << 2) | (v >> 4));
}

} // namespace

COLORREF PixelView::ToColor(DWORD raw) const {
    switch (bpp) {
    case 1:
    case 4:
    case 8: {
        if (!colors || raw >= colors->size()) return 0;
        const RGBQUAD& q = (*colors)[raw];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    case 16:
        if (rgb565)
            return RGB(Expand5((raw >> 11) & 0x1F), Expand6((raw >> 5) & 0x3F),
                       Expand5(raw & 0x1F));
        return RGB(Expand5((raw >> 10) & 0x1F), Expand5((raw >> 5) & 0x1F), Expand5(raw & 0x1F));
    default:
        return Rgb32ToColor(raw & 0xFFFFFF);
    }
}

DWORD PixelView::FromColor(COLORREF color) const {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    switch (bpp) {
    case 1:
    case 4:
    case 8: {
        if (!colors || colors->empty()) return 0;
        DWORD best = 0;
        int bestDistance = 1 << 30;
        for (size_t i = 0; i < colors->size(); ++i) {
            const RGBQUAD& q = (*colors)[i];
            const int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
            const int distance = dr * dr + dg * dg + db * db;
            // Ties keep the lower index. With a black and white table, grey 128 is 49152 from
            // black and 48387 from white, so white wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<DWORD>(i);
                if (distance == 0) break;
            }
        }
        return best;
    }
    case 16:
        // Low bits are cut off, not rounded: RGB(255, 128, 0) gives 31, 32 and 0, packed as
        // 0xFC00.
        if (rgb565) return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    default:
        return ColorToRgb32(color & 0xFFFFFF);
    }
}

} // namespace yplat
