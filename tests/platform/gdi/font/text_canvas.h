// A BGRA pixel buffer that text can be drawn into, for the text tests.
#pragma once

#include "platform/gdi/font/textdraw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace yplat_test {

// Pixels are 0xAARRGGBB values in one vector, row after row with the top row first. FillRect and
// BlendMask clip to the buffer, so a caller may pass areas that hang over an edge; At does not
// clip.
class BufferCanvas : public yplat::TextCanvas {
public:
    BufferCanvas(int width, int height, std::uint32_t fill = 0xFFFFFFFF)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

    void FillRect(const RECT& rect, COLORREF colour) override {
        for (LONG y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, height_); ++y)
            for (LONG x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, width_); ++x)
                At(x, y) = Pixel(colour);
    }

    // Mixes colour into the buffer by one coverage byte per pixel, and counts the call in blends
    // even if nothing lands inside.
    void BlendMask(int x, int y, int width, int height, const std::uint8_t* coverage, int stride,
                   COLORREF colour) override {
        ++blends;
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                const int px = x + i, py = y + j;
                const int c = coverage[static_cast<ptrdiff_t>(j) * stride + i];
                // The coverage byte is read before this test, so the mask must hold all of width
                // by height, clipped parts too.
                if (px < 0 || py < 0 || px >= width_ || py >= height_ || c == 0) continue;
                std::uint32_t& d = At(px, py);
                const std::uint32_t s = Pixel(colour);
                std::uint32_t out = 0xFF000000;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                    // Adding 127 rounds to nearest: black over white at coverage 128 gives (255 *
                    // 127 + 127) / 255 = 127, and coverage 255 gives exactly the source channel.
                    out |= static_cast<std::uint32_t>((sc * c + dc * (255 - c) + 127) / 255)
                           << shift;
                }
                d = out;
            }
        }
    }

    // COLORREF keeps red in its low byte, so red and blue trade places: RGB(255, 0, 0), which is
    // 0x000000FF, becomes 0xFFFF0000.
    static std::uint32_t Pixel(COLORREF c) {
        return 0xFF000000 | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
               (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }

    std::uint32_t& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    std::uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Darkness (255 - green) summed over the buffer, and the box of pixels that differ from white.
    long Ink() const {
        long sum = 0;
        for (std::uint32_t p : pixels_)
            sum += 255 - ((p >> 8) & 0xFF);
        return sum;
    }
    RECT InkBox() const {
        // The box starts inside out so that the first differing pixel sets all four edges. An
        // all-white buffer returns it unchanged, with left at the width and right at 0; right and
        // bottom are exclusive.
        RECT box{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if ((pixels_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF) != 0xFFFFFF) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

    int blends = 0;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace yplat_test
