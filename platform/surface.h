// The pixel memory that windows draw into: 32-bit pixels, B G R A in memory order
// (byte-compatible with a Cairo ARGB32 image surface), rows top-down.
#pragma once

#include "platform/wintypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace yplat {

class Surface {
public:
    // A cleared surface; null when the size is negative or too large. The memory
    // comes cleared from the system, so pages never drawn on cost nothing (the
    // desktop's surface, a reference for screen DCs, is rarely drawn on).
    static std::shared_ptr<Surface> Create(int width, int height) {
        if (width < 0 || height < 0 || width > 32767 || height > 32767) return nullptr;
        const size_t count = std::max<size_t>(static_cast<size_t>(width) * height, 1);
        auto* pixels = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
        if (!pixels) return nullptr;
        auto surface = std::shared_ptr<Surface>(new Surface);
        surface->width_ = width;
        surface->height_ = height;
        surface->pixels_.reset(pixels);
        return surface;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }
    std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(pixels_.get()); }
    std::uint32_t* Row(int y) { return pixels_.get() + static_cast<size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const { return pixels_.get() + static_cast<size_t>(y) * width_; }

private:
    Surface() = default;
    int width_ = 0;
    int height_ = 0;
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint32_t[], Free> pixels_;
};

} // namespace yplat
