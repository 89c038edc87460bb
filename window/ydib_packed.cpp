// The packed DIB form of the clipboard: BITMAPINFOHEADER, colour table and
// pixel rows, bottom row first.
#include "window/ydc.h"
#include "window/ydib.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kMaskBytes = 3 * sizeof(DWORD);
constexpr std::size_t kMaxHeaderBytes = 1024;
constexpr std::size_t kMaxOptionalColours = 256;

// Bit-field masks that describe the plain BI_RGB layout of 16 and 32 bits.
bool PlainMasks(int bitsPerPixel, const std::uint8_t* masks) {
    DWORD m[3];
    std::memcpy(m, masks, sizeof m);
    if (bitsPerPixel == 32) return m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF;
    if (bitsPerPixel == 16) return m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F;
    return false;
}

// Bytes between the header and the colour table: the masks of a BI_BITFIELDS
// block with a plain 40-byte header. False for layouts that are not read.
bool MaskGap(const BITMAPINFOHEADER& h, const std::uint8_t* block, std::size_t length,
             std::size_t* gap) {
    *gap = 0;
    if (h.biCompression == BI_RGB) return true;
    if (h.biCompression != BI_BITFIELDS) return false;
    // Longer headers carry the masks inside them, right after the first 40 bytes.
    const std::size_t at = YDIB::kHeaderBytes;
    if (h.biSize == YDIB::kHeaderBytes) {
        if (length < at + kMaskBytes) return false;
        *gap = kMaskBytes;
    } else if (h.biSize < at + kMaskBytes) {
        return false;
    }
    return PlainMasks(h.biBitCount, block + at);
}

// Colour-table entries the block holds: up to the depth's count for indexed
// depths, an optional table otherwise. False for a count the depth cannot have.
bool TableEntries(const BITMAPINFOHEADER& h, int colourCount, std::size_t* entries) {
    if (colourCount) {
        if (h.biClrUsed > static_cast<DWORD>(colourCount)) return false;
        *entries = h.biClrUsed ? h.biClrUsed : static_cast<std::size_t>(colourCount);
        return true;
    }
    if (h.biClrUsed > kMaxOptionalColours) return false;
    *entries = h.biClrUsed;
    return true;
}

} // namespace

std::size_t YDIB::PackedSize() const {
    if (!storage_ || !bits_) return 0;
    return kHeaderBytes + sizeof(RGBQUAD) * static_cast<std::size_t>(colorCount_) +
           static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
}

std::size_t YDIB::WritePacked(std::uint8_t** cursor, std::size_t room) const {
    const std::size_t size = PackedSize();
    if (!cursor || !*cursor || size == 0 || room < size) return 0;
    const std::size_t head = kHeaderBytes + sizeof(RGBQUAD) * static_cast<std::size_t>(colorCount_);
    std::memcpy(*cursor, storage_, head);
    std::memcpy(*cursor + head, bits_, size - head);
    *cursor += size;
    return size;
}

bool YDIB::ReadPacked(const std::uint8_t** cursor, std::size_t length) {
    Release();
    if (!cursor || !*cursor || length < kHeaderBytes) return false;
    const std::uint8_t* block = *cursor;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    if (h.biSize < kHeaderBytes || h.biSize > kMaxHeaderBytes || h.biSize > length) return false;
    std::size_t used = 0;
    if (!ReadPackedBody(h, block, length, &used)) {
        Release();
        return false;
    }
    *cursor += used;
    return true;
}

bool YDIB::ReadPackedBody(const BITMAPINFOHEADER& h, const std::uint8_t* block, std::size_t length,
                          std::size_t* used) {
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    const bool topDown = h.biHeight < 0;
    const int height = topDown ? -h.biHeight : h.biHeight;
    YDIBLayout layout;
    std::size_t gap = 0;
    std::size_t entries = 0;
    if (!YDIB_Layout(h.biBitCount, h.biWidth, height, &layout) ||
        !MaskGap(h, block, length, &gap) || !TableEntries(h, layout.colorCount, &entries))
        return false;
    const std::size_t table = h.biSize + gap;
    const std::size_t pixels = table + sizeof(RGBQUAD) * entries;
    if (pixels > length || length - pixels < layout.imageSize) return false;

    if (!Allocate(h.biBitCount, h.biWidth, height)) return false;
    if (colorCount_) std::memcpy(colors_, block + table, sizeof(RGBQUAD) * entries);
    if (IsSection()) {
        YClientDC screen(nullptr);
        if (!CreateSection(&screen)) return false;
    }
    const std::uint8_t* rows = block + pixels;
    if (!topDown) {
        std::memcpy(bits_, rows, layout.imageSize);
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(Row(y), rows + static_cast<std::size_t>(y) * stride_,
                        static_cast<std::size_t>(stride_));
    }
    *used = pixels + layout.imageSize;
    return true;
}
