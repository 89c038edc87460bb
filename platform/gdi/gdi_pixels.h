// A view of pixel memory in one of the Windows bitmap formats (1, 4, 8, 16, 24, 32 bits per
// pixel; rows top-down or bottom-up), with raw pixel access and colour conversion. A "raw"
// value is the pixel's bits: a colour-table index, a 16-bit 5-5-5 or 5-6-5 word, or 0x00RRGGBB.
#pragma once

#include "platform/wingdi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace yplat {

struct PixelView {
    std::uint8_t* top = nullptr; // first byte of the top row
    std::ptrdiff_t pitch = 0;    // bytes from a row to the one below it (negative: bottom-up)
    int width = 0;
    int height = 0;
    int bpp = 32;
    bool rgb565 = false;                          // 16 bits: 5-6-5 instead of 5-5-5
    const std::vector<RGBQUAD>* colors = nullptr; // colour table of 1, 4 and 8 bits

    bool Valid() const { return top != nullptr && width > 0 && height > 0; }
    std::uint8_t* Row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * pitch; }
    // All bits a raw value of this format can have.
    DWORD RawMask() const;
    DWORD ReadRaw(int x, int y) const { return ReadRawAt(Row(y), x); }
    void WriteRaw(int x, int y, DWORD raw) const { WriteRawAt(Row(y), x, raw); }
    DWORD ReadRawAt(const std::uint8_t* row, int x) const;
    void WriteRawAt(std::uint8_t* row, int x, DWORD raw) const;

    // The colour a raw value shows (index -> colour table; 0 for an index past the table).
    COLORREF ToColor(DWORD raw) const;
    // The raw value that shows a colour best (the nearest table entry for indexed formats).
    DWORD FromColor(COLORREF color) const;
};

// Bytes per row of a DIB: padded to 4 bytes.
inline int DibStride(int width, int bpp) {
    return ((width * bpp + 31) / 32) * 4;
}

// 0x00RRGGBB from a COLORREF (0x00BBGGRR), and back.
inline DWORD ColorToRgb32(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF Rgb32ToColor(DWORD v) {
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

// Applies a binary raster operation (R2_*) to pen and destination bits.
inline DWORD ApplyRop2(int rop2, DWORD pen, DWORD dst) {
    const unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
    DWORD result = 0;
    if (table & 1) result |= ~pen & ~dst;
    if (table & 2) result |= ~pen & dst;
    if (table & 4) result |= pen & ~dst;
    if (table & 8) result |= pen & dst;
    return result;
}

// Applies a ternary raster operation (the index byte of a ROP3 code) to pattern, source and
// destination bits.
inline DWORD ApplyRop3(unsigned index, DWORD p, DWORD s, DWORD d) {
    // The operations of copies, masks and monochrome stencils directly.
    switch (index) {
    case 0xCC:
        return s;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x44:
        return s & ~d;
    case 0xB8:
        return (s & d) | (~s & p);
    case 0xE2:
        return (s & p) | (~s & d);
    default:
        break;
    }
    DWORD result = 0;
    for (unsigned minterm = 0; minterm < 8; ++minterm) {
        if (!(index & (1u << minterm))) continue;
        result |= ((minterm & 4) ? p : ~p) & ((minterm & 2) ? s : ~s) & ((minterm & 1) ? d : ~d);
    }
    return result;
}

} // namespace yplat
