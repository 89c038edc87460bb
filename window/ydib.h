// Device-independent bitmaps: 1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up,
// rows padded to 4 bytes. The pixels live either in one heap block with the
// header and colour table (packed) or in a DIB section that GDI owns and that a
// memory device context can select. Pixel rows are addressed from the top.
#pragma once

#include "foundation/ygeom.h"
#include "platform/wingdi.h"
#include "window/ygdiobj.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

class YDC;
struct YScreenPalette;

constexpr int kErrDibSection = 0x2003;

// Sizes of a DIB of one depth and size, computed without overflow.
struct YDIBLayout {
    int bitsPerPixel = 0;
    int colorCount = 0;         // 2, 16 or 256 for 1, 4 and 8 bits, else 0
    int stride = 0;             // bytes per row
    std::size_t imageSize = 0;  // stride x height
    std::size_t headerSize = 0; // header and colour table
};

// False for a negative size, a depth that is not a DIB depth, or an image
// larger than YDIB::kMaxImageBytes.
bool YDIB_Layout(int bitsPerPixel, int width, int height, YDIBLayout* out);

// The default colour table of a new DIB of 1, 4 or 8 bits (colorCount entries).
// The 256-colour table maps one to one onto the system palette of the screen.
void YDIB_DefaultTable(int bitsPerPixel, RGBQUAD* table);
// The 256-colour table of a screen with reserved colours: its first and last
// reserved / 2 system entries around the system palette's grey ramp. False
// (table untouched) when the screen reserves none or its entries are missing.
bool YDIB_PaletteTable(const YScreenPalette& screen, RGBQUAD* table);

class YDIB : public YGDIOBJ {
public:
    static constexpr std::uint16_t kFlagMono = 0x1;
    static constexpr std::uint16_t kFlagSection = 0x2;
    static constexpr std::uint16_t kFlagClear = 0x4;
    // A grey picture (8-bit grey images); kept apart from the 1-bit flag.
    static constexpr std::uint16_t kFlagGrey = 0x8;
    static constexpr std::size_t kHeaderBytes = 40;
    static constexpr std::size_t kMaxImageBytes = std::size_t{1} << 30;

    explicit YDIB(bool section = false);
    ~YDIB() override;

    // Virtual operation 1: the section handle, then the storage.
    void Release() override;

    // Header, default colour table and, when packed, zeroed pixels. Depths other
    // than 1, 4, 8, 16, 24 and 32 become 24. False (and empty) when the size is
    // negative or too large, or memory runs out.
    bool Allocate(int bitsPerPixel, int width, int height);
    // Allocate, then the section on the device context in section mode. 0 by 0 is refused.
    bool Create(YDC* dc, int bitsPerPixel, int width, int height);
    bool CreateScreen(int bitsPerPixel, int width, int height);
    // A DIB section from the stored header and colour table; logs 0x2003 on failure.
    bool CreateSection(YDC* dc);
    void FreeStorage();
    // A copy of the other's depth, size, colour table and pixels, in its mode.
    bool CopyFrom(const YDIB& other);

    // Pixel access by (x, y) from the top-left. Writes outside are ignored,
    // reads are clamped into the image.
    void SetPixel(int x, int y, std::uint32_t value);
    bool SetPixelChecked(int x, int y, std::uint32_t value);
    std::uint32_t GetPixel(int x, int y) const;
    // The pixel as a COLORREF (indices through the colour table; 16 bits raw).
    COLORREF GetColor(int x, int y) const;
    // The colour table entry, or the index itself when it has none.
    COLORREF PaletteColor(std::uint32_t index) const;

    // Unchecked accessors for callers that keep to the image.
    bool GetBit(int x, int y) const { return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void SetBit(int x, int y, bool on) {
        std::uint8_t& b = Row(y)[x >> 3];
        const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        b = on ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
    }
    COLORREF GetRGB24(int x, int y) const {
        const std::uint8_t* p = Row(y) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
    void SetPixel24(int x, int y, COLORREF colour) {
        std::uint8_t* p = Row(y) + 3 * x;
        p[0] = GetBValue(colour);
        p[1] = GetGValue(colour);
        p[2] = GetRValue(colour);
    }

    // Every pixel takes the value (1 bit: all set for non-zero; 24 and 32: a COLORREF).
    void Fill(std::uint32_t value);
    // Copies the inclusive source rectangle to (x, y) of the target pixel by pixel;
    // indices become colours when the depths differ.
    bool CopyPixelsTo(YDIB* target, int x, int y, const YRect& src) const;
    // The target becomes a new image of this depth and colour table holding the rectangle.
    bool ExtractTo(YDIB* target, const YRect& src) const;

    // Draws the inclusive source rectangle at (x, y), or stretched into dst.
    bool Draw(YDC* target, int x, int y, const YRect& src);
    bool DrawAt(YDC* target, int x, int y);
    bool StretchDraw(YDC* target, const YRect& dst, const YRect& src);

    // The packed form (header, colour table, pixels bottom row first).
    std::size_t PackedSize() const;
    // Writes the packed form at the cursor when room holds it, advances the cursor
    // and returns the bytes written; 0 without storage or room.
    std::size_t WritePacked(std::uint8_t** cursor, std::size_t room) const;
    // Reads a packed DIB of `length` bytes at the cursor and advances it past what
    // was read. Refuses short, oversized or unsupported blocks without reading past them.
    bool ReadPacked(const std::uint8_t** cursor, std::size_t length);

    // Fields.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    int ColorCount() const { return colorCount_; }
    int Stride() const { return stride_; }
    std::size_t StorageSize() const { return storageSize_; }
    std::uint16_t DIBFlags() const { return dibFlags_; }
    bool IsSection() const { return (dibFlags_ & kFlagSection) != 0; }
    bool IsGrey() const { return (dibFlags_ & (kFlagMono | kFlagGrey)) != 0; }
    void SetGrey(bool grey);
    void SetClearOnCreate(bool clear);
    void GetImageSize(int* stride, std::size_t* bytes) const;
    std::uint8_t* Bits() const { return bits_; }
    RGBQUAD* ColorTable() const { return colors_; }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(storage_); }
    // Row y from the top, or null outside the image.
    std::uint8_t* RowBits(int y) const { return bits_ && y >= 0 && y < height_ ? Row(y) : nullptr; }

private:
    std::uint8_t* Row(int y) const {
        return bits_ + static_cast<std::ptrdiff_t>(height_ - y - 1) * stride_;
    }
    void StorePixel(int x, int y, std::uint32_t value);
    std::uint32_t LoadPixel(int x, int y) const;
    bool CopyRowsFast(YDIB* target, int x, int y, const YRect& src) const;
    bool DrawSection(YDC* target, const YRect& dst, const YRect& src, bool stretch);
    bool ReadPackedBody(const BITMAPINFOHEADER& h, const std::uint8_t* block, std::size_t length,
                        std::size_t* used);
    void ResetFields();

    std::uint8_t* storage_ = nullptr;
    std::uint8_t* bits_ = nullptr;
    RGBQUAD* colors_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::size_t storageSize_ = 0;
    int bitsPerPixel_ = 0;
    int colorCount_ = 0;
    int stride_ = 0;
    std::uint16_t dibFlags_ = 0;
};

// Pixel access is inline so that loops over an image keep the depth switch out
// of their inner step.
inline void YDIB::StorePixel(int x, int y, std::uint32_t value) {
    std::uint8_t* row = Row(y);
    switch (bitsPerPixel_) {
    case 1:
        SetBit(x, y, value != 0);
        break;
    case 4: {
        std::uint8_t& b = row[x >> 1];
        const auto nibble = static_cast<std::uint8_t>(value & 0x0F);
        b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | nibble)
                    : static_cast<std::uint8_t>((b & 0x0F) | (nibble << 4));
        break;
    }
    case 8:
        row[x] = static_cast<std::uint8_t>(value);
        break;
    case 16:
        row[2 * x] = static_cast<std::uint8_t>(value);
        row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        break;
    case 24:
        SetPixel24(x, y, value);
        break;
    case 32: {
        std::uint8_t* p = row + 4 * x;
        p[0] = GetBValue(value);
        p[1] = GetGValue(value);
        p[2] = GetRValue(value);
        p[3] = 0;
        break;
    }
    default:
        break;
    }
}

inline std::uint32_t YDIB::LoadPixel(int x, int y) const {
    const std::uint8_t* row = Row(y);
    switch (bitsPerPixel_) {
    case 1:
        return GetBit(x, y) ? 1 : 0;
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8:
        return row[x];
    case 16:
        return row[2 * x] | (static_cast<std::uint32_t>(row[2 * x + 1]) << 8);
    case 24:
        return GetRGB24(x, y);
    case 32: {
        const std::uint8_t* p = row + 4 * x;
        return RGB(p[2], p[1], p[0]);
    }
    default:
        return 0;
    }
}

inline void YDIB::SetPixel(int x, int y, std::uint32_t value) {
    if (!bits_ || static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
        return;
    StorePixel(x, y, value);
}

inline std::uint32_t YDIB::GetPixel(int x, int y) const {
    if (!bits_ || width_ <= 0 || height_ <= 0) return 0;
    return LoadPixel(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}
