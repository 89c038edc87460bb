// Pictures on the clipboard: packed DIBs (CF_DIB, CF_DIBV5) checked before use,
// and the conversions behind the CF_DIB, CF_DIBV5 and CF_BITMAP formats the
// clipboard makes from each other.
#pragma once

#include "platform/gdi/gdi_bitmap.h"
#include "platform/winglobal.h"

#include <cstdint>
#include <vector>

namespace yplat {

// Largest picture the clipboard converts, in pixels.
constexpr std::uint64_t kMaxClipboardPixels = std::uint64_t{1} << 25;

// A packed DIB taken apart; `bits` are its scan lines in the block's order,
// each DibStride(width, bpp) bytes.
struct ClipDib {
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bpp = 0;
    DWORD compression = BI_RGB; // BI_RGB or BI_BITFIELDS
    DWORD masks[3] = {0, 0, 0}; // red, green, blue; BI_BITFIELDS only
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    std::vector<RGBQUAD> colors; // the block's colour table
    std::vector<BYTE> bits;
};

// Reads untrusted bytes: a BITMAPINFOHEADER, V4 or V5 header, one plane,
// 1/4/8/16/24/32 bits, BI_RGB or BI_BITFIELDS (16 and 32 bits, contiguous masks
// that do not overlap), a colour table no longer than the depth allows, and
// header, masks, table and pixels within `size`; at most kMaxClipboardPixels.
// False otherwise. With a null `dib` it only checks.
bool ReadPackedDib(const BYTE* data, size_t size, ClipDib* dib);
// The same for a global block.
bool ReadPackedDibBlock(HGLOBAL block, ClipDib* dib);
// A packed DIB with a BITMAPINFOHEADER, or a BITMAPV5HEADER (sRGB) when `v5`.
std::vector<BYTE> WritePackedDib(const ClipDib& dib, bool v5);

// The bitmap's pixels at its own depth and with its colour table, bottom-up.
bool DibFromBitmap(const BitmapObject& bitmap, ClipDib& dib);
// A new screen-compatible (32-bit) bitmap showing the DIB's colours; null when
// it cannot be made.
HBITMAP BitmapFromDib(const ClipDib& dib);

} // namespace yplat
