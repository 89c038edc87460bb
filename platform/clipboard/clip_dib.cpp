/*
 * Takes packed DIB blocks apart into a ClipDib, writes a ClipDib back out as a block, and converts
 * between a ClipDib and a bitmap object. Incoming bytes pass through ReadPackedDib, which finishes
 * its size and format checks before it writes to the ClipDib. BitmapFromDib then turns each pixel
 * into 0x00RRGGBB with masks chosen once for the picture. In the other direction DibFromBitmap
 * fills a ClipDib that WritePackedDib can lay out as header, masks, colour table and scan lines.
 * Reading and both bitmap conversions take the scan line length from Stride, so they agree on
 * where a row begins.
 */
#include "platform/clipboard/clip_dib.h"

#include <bit>
#include <climits>
#include <cstring>

namespace yplat {
namespace {

constexpr size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr size_t kMaskBytes = 3 * sizeof(DWORD);
constexpr DWORD kMaxExtraColors = 256;

// BITMAPINFOHEADER, its two extensions with masks, V4 and V5.
bool KnownHeaderSize(DWORD size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool KnownDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// True when the set bits form one unbroken run. With the run moved down to bit 0, adding one
// carries through all of it: 0x07E0 becomes 0x3F, and 0x3F & 0x40 is 0, while 0x0500 becomes 5,
// and 5 & 6 leaves 4. Zero must go first, since its 32 trailing zeros would make an undefined
// shift.
bool Contiguous(DWORD mask) {
    if (mask == 0) return false;
    const DWORD shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

bool UsableMasks(const DWORD masks[3], int bpp) {
    const DWORD limit = bpp == 16 ? 0xFFFF : 0xFFFFFFFF;
    for (int i = 0; i < 3; ++i)
        if (!Contiguous(masks[i]) || masks[i] > limit) return false;
    return (masks[0] & masks[1]) == 0 && (masks[0] & masks[2]) == 0 && (masks[1] & masks[2]) == 0;
}

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives 4
// words, so 16 bytes. The 64-bit width keeps the product from overflowing.
std::uint64_t Stride(std::uint64_t width, int bpp) {
    return (width * static_cast<unsigned>(bpp) + 31) / 32 * 4;
}

// The masks a pixel of 16 or 32 bits is read with.
void MasksOf(const ClipDib& dib, DWORD masks[3]) {
    if (dib.compression == BI_BITFIELDS) {
        std::memcpy(masks, dib.masks, kMaskBytes);
    } else if (dib.bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
}

// One channel widened or narrowed to 8 bits by repeating its bits.
DWORD Channel(DWORD value, DWORD mask) {
    const int width = std::popcount(mask);
    const DWORD v = (value & mask) >> std::countr_zero(mask);
    // A wider channel keeps its top 8 bits, so 0x3FF of a 10-bit mask gives 0xFF.
    if (width >= 8) return v >> (width - 8);
    // Repeating the bits maps full to 255 and zero to 0. The 5-bit value 10101 becomes 1010110101
    // after two rounds, and dropping the 2 surplus bits leaves 10101101. The mask must not be 0,
    // as a width of 0 would never end the loop.
    DWORD wide = 0;
    int filled = 0;
    for (; filled < 8; filled += width)
        wide = (wide << width) | v;
    return wide >> (filled - 8);
}

// 0x00RRGGBB of pixel x of a scan line.
DWORD PixelRgb(const ClipDib& dib, const DWORD masks[3], const BYTE* row, int x) {
    switch (dib.bpp) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / dib.bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 falls in byte 1 with a
        // shift of 0, its low half.
        const int shift = (perByte - 1 - x % perByte) * dib.bpp;
        const size_t index = (row[x / perByte] >> shift) & ((1u << dib.bpp) - 1);
        // A table may be shorter than the depth allows, so an index past its end gives black
        // instead of reading beyond the vector.
        if (index >= dib.colors.size()) return 0;
        const RGBQUAD& q = dib.colors[index];
        return (DWORD{q.rgbRed} << 16) | (DWORD{q.rgbGreen} << 8) | q.rgbBlue;
    }
    case 24: {
        const BYTE* p = row + 3 * static_cast<size_t>(x);
        // The bytes lie blue, green, red, so the first one becomes the lowest byte of the result.
        return p[0] | (DWORD{p[1]} << 8) | (DWORD{p[2]} << 16);
    }
    default: {
        DWORD value = 0;
        // Copies 2 or 4 bytes into a zeroed value, so a 16-bit pixel leaves the upper half 0 and
        // the row needs no alignment.
        std::memcpy(&value, row + static_cast<size_t>(x) * (dib.bpp / 8), dib.bpp / 8);
        return (Channel(value, masks[0]) << 16) | (Channel(value, masks[1]) << 8) |
               Channel(value, masks[2]);
    }
    }
}

} // namespace

bool ReadPackedDib(const BYTE* data, size_t size, ClipDib* dib) {
    if (!data || size < kInfoHeaderSize) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    if (!KnownHeaderSize(h.biSize) || h.biSize > size) return false;
    // A negative height means top-down rows. INT32_MIN is refused because its positive counterpart
    // does not fit the int that holds the height.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1 ||
        !KnownDepth(h.biBitCount))
        return false;
    const int bpp = h.biBitCount;
    const std::uint64_t width = static_cast<std::uint64_t>(h.biWidth);
    const std::uint64_t height =
        static_cast<std::uint64_t>(h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight);
    // Both sides are below 2^31, so the product fits 64 bits. As a row takes at most 4 bytes a
    // pixel with its padding, this limit also holds the pixel data to 2^27 bytes.
    if (width * height > kMaxClipboardPixels) return false;
    size_t offset = h.biSize;
    DWORD masks[3] = {0, 0, 0};
    if (h.biCompression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32) return false;
        // After a BITMAPINFOHEADER the masks follow it; later headers hold them.
        const size_t at = h.biSize == kInfoHeaderSize ? offset : kInfoHeaderSize;
        if (h.biSize == kInfoHeaderSize) {
            if (size - offset < kMaskBytes) return false;
            offset += kMaskBytes;
        }
        // The shortest of the longer headers, 52 bytes, ends just where these 12 bytes do, so the
        // earlier test of biSize against size already covers the read.
        std::memcpy(masks, data + at, kMaskBytes);
        if (!UsableMasks(masks, bpp)) return false;
    } else if (h.biCompression != BI_RGB) {
        return false;
    }
    const DWORD fullTable = bpp <= 8 ? DWORD{1} << bpp : 0;
    // Above 8 bits a table is not needed to read the pixels, but up to 256 entries may still stand
    // before them and have to be stepped over.
    if (h.biClrUsed > (bpp <= 8 ? fullTable : kMaxExtraColors)) return false;
    // A count of 0 at 8 bits or fewer means the full table: 16 entries, or 64 bytes, at 4 bits.
    const size_t colorCount = (bpp <= 8 && h.biClrUsed == 0) ? fullTable : h.biClrUsed;
    // Each step has kept offset within size, so this subtraction cannot wrap. The test has to come
    // before offset moves past the table, or the one for the pixels could wrap.
    if ((size - offset) / sizeof(RGBQUAD) < colorCount) return false;
    const size_t colorsAt = offset;
    offset += colorCount * sizeof(RGBQUAD);
    const std::uint64_t imageBytes = Stride(width, bpp) * height;
    if (size - offset < imageBytes) return false;
    // The checks end here, so a refused block leaves the caller's ClipDib as it was.
    if (!dib) return true;
    dib->width = h.biWidth;
    dib->height = static_cast<int>(height);
    dib->topDown = h.biHeight < 0;
    dib->bpp = bpp;
    dib->compression = h.biCompression;
    std::memcpy(dib->masks, masks, kMaskBytes);
    dib->xPelsPerMeter = h.biXPelsPerMeter;
    dib->yPelsPerMeter = h.biYPelsPerMeter;
    dib->colors.resize(colorCount);
    if (colorCount) std::memcpy(dib->colors.data(), data + colorsAt, colorCount * sizeof(RGBQUAD));
    dib->bits.assign(data + offset, data + offset + imageBytes);
    return true;
}

// The pixels and colours are copied while the block is locked, so the ClipDib keeps no pointer
// into it after the unlock.
bool ReadPackedDibBlock(HGLOBAL block, ClipDib* dib) {
    const SIZE_T size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (!data) return false;
    const bool ok = ReadPackedDib(static_cast<const BYTE*>(data), size, dib);
    GlobalUnlock(block);
    return ok;
}

std::vector<BYTE> WritePackedDib(const ClipDib& dib, bool v5) {
    BITMAPV5HEADER h{};
    // A V5 header begins with the fields of a BITMAPINFOHEADER, so one struct serves both forms
    // and only its first bV5Size bytes are written.
    h.bV5Size = v5 ? sizeof(BITMAPV5HEADER) : kInfoHeaderSize;
    h.bV5Width = dib.width;
    h.bV5Height = dib.topDown ? -dib.height : dib.height;
    h.bV5Planes = 1;
    h.bV5BitCount = static_cast<WORD>(dib.bpp);
    h.bV5Compression = dib.compression;
    h.bV5SizeImage = static_cast<DWORD>(dib.bits.size());
    h.bV5XPelsPerMeter = dib.xPelsPerMeter;
    h.bV5YPelsPerMeter = dib.yPelsPerMeter;
    const bool fullTable = dib.bpp <= 8 && dib.colors.size() == (size_t{1} << dib.bpp);
    h.bV5ClrUsed = fullTable ? 0 : static_cast<DWORD>(dib.colors.size());
    // The short header has no room for masks, so they follow it, where ReadPackedDib looks for
    // them; the V5 header carries them in its own fields.
    const bool masksAfter = !v5 && dib.compression == BI_BITFIELDS;
    if (v5) {
        if (dib.compression == BI_BITFIELDS) {
            h.bV5RedMask = dib.masks[0];
            h.bV5GreenMask = dib.masks[1];
            h.bV5BlueMask = dib.masks[2];
        }
        h.bV5CSType = LCS_sRGB;
        h.bV5Intent = LCS_GM_IMAGES;
    }
    const size_t tableBytes = dib.colors.size() * sizeof(RGBQUAD);
    std::vector<BYTE> out(h.bV5Size + (masksAfter ? kMaskBytes : 0) + tableBytes + dib.bits.size());
    BYTE* at = out.data();
    std::memcpy(at, &h, h.bV5Size);
    at += h.bV5Size;
    if (masksAfter) {
        std::memcpy(at, dib.masks, kMaskBytes);
        at += kMaskBytes;
    }
    if (tableBytes) std::memcpy(at, dib.colors.data(), tableBytes);
    at += tableBytes;
    if (!dib.bits.empty()) std::memcpy(at, dib.bits.data(), dib.bits.size());
    return out;
}

bool DibFromBitmap(const BitmapObject& bitmap, ClipDib& dib) {
    const PixelView& view = bitmap.View();
    if (!view.Valid()) return false;
    dib = ClipDib{};
    dib.width = view.width;
    dib.height = view.height;
    dib.bpp = view.bpp;
    // Other 16-bit bitmaps stay BI_RGB, which MasksOf reads as 5-5-5.
    if (view.bpp == 16 && view.rgb565) {
        dib.compression = BI_BITFIELDS;
        dib.masks[0] = 0xF800, dib.masks[1] = 0x07E0, dib.masks[2] = 0x001F;
    }
    if (view.bpp <= 8 && view.colors) {
        dib.colors = *view.colors;
        // Padding with black gives each possible index an entry, and lets WritePackedDib record
        // the table as full.
        dib.colors.resize(size_t{1} << view.bpp, RGBQUAD{0, 0, 0, 0});
    }
    const size_t stride = static_cast<size_t>(Stride(static_cast<unsigned>(view.width), view.bpp));
    const size_t rowBytes = (static_cast<size_t>(view.width) * view.bpp + 7) / 8;
    dib.bits.assign(stride * static_cast<size_t>(view.height), 0);
    // Scan 0 takes the view's bottom row, matching topDown = false. Only the bytes that hold
    // pixels are copied; the padding up to the stride stays 0 from the assign.
    for (int scan = 0; scan < view.height; ++scan)
        std::memcpy(dib.bits.data() + static_cast<size_t>(scan) * stride,
                    view.Row(view.height - 1 - scan), rowBytes);
    return true;
}

HBITMAP BitmapFromDib(const ClipDib& dib) {
    if (dib.width <= 0 || dib.height <= 0 || !KnownDepth(dib.bpp)) return nullptr;
    const size_t stride = static_cast<size_t>(Stride(static_cast<unsigned>(dib.width), dib.bpp));
    // Dividing avoids a product that might overflow, and makes sure that the last row read below
    // lies within bits.
    if (dib.bits.size() / stride < static_cast<size_t>(dib.height)) return nullptr;
    auto bitmap = BitmapObject::CreateDdb(dib.width, dib.height, 32);
    if (!bitmap) return nullptr;
    DWORD masks[3];
    MasksOf(dib, masks);
    const PixelView& view = bitmap->View();
    for (int y = 0; y < dib.height; ++y) {
        // y counts from the top. In a bottom-up picture of 3 rows, y = 0 reads scan 2.
        const int scan = dib.topDown ? y : dib.height - 1 - y;
        const BYTE* row = dib.bits.data() + static_cast<size_t>(scan) * stride;
        for (int x = 0; x < dib.width; ++x)
            view.WriteRaw(x, y, PixelRgb(dib, masks, row, x));
    }
    return static_cast<HBITMAP>(AddGdiObject(bitmap));
}

} // namespace yplat
