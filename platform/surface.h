// The pixel memory that windows draw into: 32-bit pixels, B G R A in memory order
// (byte-compatible with a Cairo ARGB32 image surface), rows top-down.
#pragma once

#include "platform/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace yplat {

class Surface {
public:
    // A cleared surface; null when the size is negative or too large.
    static std::shared_ptr<Surface> Create(int width, int height) {
        if (width < 0 || height < 0 || width > 32767 || height > 32767) return nullptr;
        auto surface = std::shared_ptr<Surface>(new Surface);
        surface->width_ = width;
        surface->height_ = height;
        surface->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        return surface;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }
    std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

private:
    Surface() = default;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace yplat
