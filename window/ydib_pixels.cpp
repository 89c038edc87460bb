// DIB pixel access: get and set by position, colours, fill, and copies between images.
#include "window/ydc.h"
#include "window/ydib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Repeats the first `unit` bytes of dst over `total` bytes.
void Replicate(std::uint8_t* dst, std::size_t total, std::size_t unit) {
    // Each pass copies the part already filled, so the block doubles until the last, shorter copy.
    // With unit 3 and total 10, `done` goes 3, 6, 10, and the end may cut the pattern short.
    // `unit` must be above zero, or the loop would make no progress.
    std::size_t done = unit;
    while (done < total) {
        // Capping n at `done` keeps source and destination from overlapping, as memcpy requires.
        const std::size_t n = std::min(done, total - done);
        std::memcpy(dst + done, dst, n);
        done += n;
    }
}

// Fills `total` bytes with a pattern of 2, 3 or 4 bytes.
void FillPattern(std::uint8_t* dst, std::size_t total, const std::uint8_t* pattern,
                 std::size_t unit) {
    // A buffer shorter than one pattern is left untouched, since the first copy below writes a
    // whole unit.
    if (total < unit) return;
    std::memcpy(dst, pattern, unit);
    Replicate(dst, total, unit);
}

// The part of the inclusive range [from, to] whose offset from `from`, added to
// `at`, falls inside [0, limit). False when nothing does.
bool ClipSpan(int from, int to, int at, int limit, std::int64_t* first, std::int64_t* last) {
    // Solving 0 <= at + (v - from) < limit for v gives both bounds. With from 10, to 19, at -3 and
    // limit 5, the span is 13 to 17, which lands on 0 to 4. The 64-bit sums keep extreme
    // coordinates from overflowing, and a reversed range comes out empty.
    const std::int64_t lo = std::max<std::int64_t>(from, std::int64_t{from} - at);
    const std::int64_t hi = std::min<std::int64_t>(to, std::int64_t{from} - at + limit - 1);
    *first = lo;
    *last = hi;
    return lo <= hi;
}

} // namespace

bool YDIB::SetPixelChecked(int x, int y, std::uint32_t value) {
    // The result tells only whether there is pixel memory; it says nothing about whether x, y lay
    // inside the image.
    if (!bits_) return false;
    SetPixel(x, y, value);
    return true;
}

COLORREF YDIB::PaletteColor(std::uint32_t index) const {
    // An index without a table entry is handed back unchanged as the colour value.
    if (!colors_ || index >= static_cast<std::uint32_t>(colorCount_)) return index;
    const RGBQUAD& q = colors_[index];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

COLORREF YDIB::GetColor(int x, int y) const {
    const std::uint32_t value = GetPixel(x, y);
    // Above 8 bits the pixel value is returned as the colour itself, with no table lookup.
    return bitsPerPixel_ <= 8 ? PaletteColor(value) : value;
}

void YDIB::Fill(std::uint32_t value) {
    if (!bits_) return;
    const std::size_t image = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
    switch (bitsPerPixel_) {
    case 1:
        // For 1 bit, any nonzero value sets every bit, row padding included.
        std::memset(bits_, value ? 0xFF : 0, image);
        break;
    case 4:
        // Multiplying by 17 puts the same index into both halves of the byte: 0x0A becomes 0xAA,
        // two equal pixels.
        std::memset(bits_, static_cast<int>((value & 0x0F) * 17), image);
        break;
    case 8:
        std::memset(bits_, static_cast<int>(value & 0xFF), image);
        break;
    case 16: {
        // The low byte goes first, the order in which a 16-bit DIB pixel lies in memory.
        const std::uint8_t word[2] = {static_cast<std::uint8_t>(value),
                                      static_cast<std::uint8_t>(value >> 8)};
        FillPattern(bits_, image, word, 2);
        break;
    }
    case 24: {
        // Row padding stays as it is.
        const std::uint8_t bgr[3] = {GetBValue(value), GetGValue(value), GetRValue(value)};
        // Three-byte pixels need not fill the stride: 5 pixels take 15 bytes of a 16-byte row. One
        // run over the whole image would drift out of step, so the first row is built and then
        // copied to the others.
        const std::size_t span = 3 * static_cast<std::size_t>(width_);
        if (height_ <= 0) break;
        FillPattern(bits_, span, bgr, 3);
        for (int r = 1; r < height_; ++r)
            std::memcpy(bits_ + static_cast<std::size_t>(r) * stride_, bits_, span);
        break;
    }
    case 32: {
        const std::uint8_t bgr0[4] = {GetBValue(value), GetGValue(value), GetRValue(value), 0};
        FillPattern(bits_, image, bgr0, 4);
        break;
    }
    default:
        break;
    }
}

// Same depth, whole bytes per pixel, a different image and a source span inside
// this image: rows are copied as bytes.
bool YDIB::CopyRowsFast(YDIB* target, int x, int y, const YRect& src) const {
    // True means the copy is settled, even if nothing landed in the target; false sends
    // CopyPixelsTo to its pixel loop. The same image is refused because memcpy cannot handle
    // overlapping rows.
    if (target == this || target->bitsPerPixel_ != bitsPerPixel_ || bitsPerPixel_ < 8 ||
        !target->bits_)
        return false;
    std::int64_t c0, c1, r0, r1;
    if (!ClipSpan(src.left, src.right, x, target->width_, &c0, &c1) ||
        !ClipSpan(src.top, src.bottom, y, target->height_, &r0, &r1))
        return true;
    // Only the clipped part has to lie inside this image, so a source rectangle reaching beyond it
    // can still take the fast way.
    if (c0 < 0 || c1 >= width_ || r0 < 0 || r1 >= height_) return false;
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bitsPerPixel_ / 8);
    const std::size_t span = static_cast<std::size_t>(c1 - c0 + 1) * bytesPerPixel;
    // The target column keeps the offset from the unclipped left edge: x -3, src.left 10 and c0 13
    // give column 0.
    const int tx = static_cast<int>(x + (c0 - src.left));
    for (std::int64_t r = r0; r <= r1; ++r) {
        const int ty = static_cast<int>(y + (r - src.top));
        std::memcpy(target->Row(ty) + static_cast<std::size_t>(tx) * bytesPerPixel,
                    Row(static_cast<int>(r)) + static_cast<std::size_t>(c0) * bytesPerPixel, span);
    }
    return true;
}

bool YDIB::CopyPixelsTo(YDIB* target, int x, int y, const YRect& src) const {
    if (!target) return false;
    if (CopyRowsFast(target, x, y, src)) return true;
    // Only positions that land inside the target change anything.
    std::int64_t c0, c1, r0, r1;
    if (!ClipSpan(src.left, src.right, x, target->width_, &c0, &c1) ||
        !ClipSpan(src.top, src.bottom, y, target->height_, &r0, &r1))
        return true;
    // Indices become colours only when the depths differ. Between equal depths the index is copied
    // as it is, so the target's own table decides how it looks.
    const bool toColour = target->bitsPerPixel_ != bitsPerPixel_ && bitsPerPixel_ <= 8;
    for (std::int64_t r = r0; r <= r1; ++r) {
        const int ty = static_cast<int>(y + (r - src.top));
        for (std::int64_t c = c0; c <= c1; ++c) {
            std::uint32_t value = GetPixel(static_cast<int>(c), static_cast<int>(r));
            if (toColour) value = PaletteColor(value);
            target->SetPixel(static_cast<int>(x + (c - src.left)), ty, value);
        }
    }
    return true;
}

bool YDIB::ExtractTo(YDIB* target, const YRect& src) const {
    // Extracting into the same image is refused because the target is released below, before the
    // pixels are read.
    if (!target || target == this || !bits_) return false;
    const YRect r{std::min(src.left, src.right), std::min(src.top, src.bottom),
                  std::max(src.left, src.right), std::max(src.top, src.bottom)};
    const std::int64_t w = std::int64_t{r.right} - r.left + 1;
    const std::int64_t h = std::int64_t{r.bottom} - r.top + 1;
    // From here on the target's old image is gone, even if a later step fails.
    target->Release();
    if (w > INT32_MAX || h > INT32_MAX ||
        !target->Allocate(bitsPerPixel_, static_cast<int>(w), static_cast<int>(h)))
        return false;
    if (colorCount_) std::memcpy(target->colors_, colors_, sizeof(RGBQUAD) * colorCount_);
    if (target->IsSection()) {
        YClientDC screen(nullptr);
        if (!target->CreateSection(&screen)) {
            target->FreeStorage();
            return false;
        }
    }
    // The depths match, so CopyRowsFast does the work for 8 bits and more when the area lies
    // inside this image.
    return CopyPixelsTo(target, 0, 0, r);
}
