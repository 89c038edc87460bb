// The pixel memory that windows draw into: 32-bit pixels, B G R A in memory order
// (byte-compatible with a Cairo ARGB32 image surface), rows top-down.
#pragma once

#include "platform/cleared_memory.h"
#include "platform/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace yplat {

class Surface {
public:
    // A cleared surface; null when the size is negative or too large. Pages never
    // drawn on cost nothing (the desktop's surface, a reference for screen DCs,
    // is rarely drawn on).
    static std::shared_ptr<Surface> Create(int width, int height) {
        if (width < 0 || height < 0 || width > 32767 || height > 32767) return nullptr;
        auto pixels = AllocateCleared<std::uint32_t>(static_cast<size_t>(width) * height);
        if (!pixels) return nullptr;
        auto surface = std::shared_ptr<Surface>(new Surface);
        surface->width_ = width;
        surface->height_ = height;
        surface->pixels_ = std::move(pixels);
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
    ClearedArray<std::uint32_t> pixels_;
};

} // namespace yplat
