// Pixel rows of one plane by depth, for the raster primitives: the value a
// plane stores for a given value, span fills of one row and per-depth pixel
// access that keeps the depth switch out of inner loops.
#pragma once

#include "window/ydib.h"

#include <cstdint>
#include <cstring>

namespace yadibrows {

// What reading the pixel back gives after writing the value.
inline std::uint32_t StoredValue(int bitsPerPixel, std::uint32_t value) {
    switch (bitsPerPixel) {
    case 1:
        return value != 0 ? 1u : 0u;
    case 4:
        return value & 0x0Fu;
    case 8:
        return value & 0xFFu;
    case 16:
        return value & 0xFFFFu;
    default:
        return value & 0xFFFFFFu;
    }
}

struct Pixel1 {
    static std::uint32_t Load(const std::uint8_t* row, int x) {
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    }
    static void Store(std::uint8_t* row, int x, std::uint32_t v) {
        const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = v ? static_cast<std::uint8_t>(row[x >> 3] | mask)
                        : static_cast<std::uint8_t>(row[x >> 3] & ~mask);
    }
};

struct Pixel4 {
    static std::uint32_t Load(const std::uint8_t* row, int x) {
        return (x & 1) ? row[x >> 1] & 0x0Fu : static_cast<std::uint32_t>(row[x >> 1] >> 4);
    }
    static void Store(std::uint8_t* row, int x, std::uint32_t v) {
        std::uint8_t& b = row[x >> 1];
        const auto nibble = static_cast<std::uint8_t>(v & 0x0F);
        b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | nibble)
                    : static_cast<std::uint8_t>((b & 0x0F) | (nibble << 4));
    }
};

struct Pixel8 {
    static std::uint32_t Load(const std::uint8_t* row, int x) { return row[x]; }
    static void Store(std::uint8_t* row, int x, std::uint32_t v) {
        row[x] = static_cast<std::uint8_t>(v);
    }
};

struct Pixel16 {
    static std::uint32_t Load(const std::uint8_t* row, int x) {
        return row[2 * x] | (static_cast<std::uint32_t>(row[2 * x + 1]) << 8);
    }
    static void Store(std::uint8_t* row, int x, std::uint32_t v) {
        row[2 * x] = static_cast<std::uint8_t>(v);
        row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
    }
};

// 24 and 32 bits hold a COLORREF as blue, green, red (and a zero byte).
struct Pixel24 {
    static std::uint32_t Load(const std::uint8_t* row, int x) {
        const std::uint8_t* p = row + 3 * x;
        return p[2] | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[0]) << 16);
    }
    static void Store(std::uint8_t* row, int x, std::uint32_t v) {
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>(v >> 16);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v);
    }
};

struct Pixel32 {
    static std::uint32_t Load(const std::uint8_t* row, int x) {
        const std::uint8_t* p = row + 4 * x;
        return p[2] | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[0]) << 16);
    }
    static void Store(std::uint8_t* row, int x, std::uint32_t v) {
        std::uint8_t* p = row + 4 * x;
        p[0] = static_cast<std::uint8_t>(v >> 16);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v);
        p[3] = 0;
    }
};

// Calls f with a value of the pixel type of the plane's depth; false for an
// unknown depth.
template <class F> bool WithPixelType(int bitsPerPixel, F&& f) {
    switch (bitsPerPixel) {
    case 1:
        f(Pixel1{});
        return true;
    case 4:
        f(Pixel4{});
        return true;
    case 8:
        f(Pixel8{});
        return true;
    case 16:
        f(Pixel16{});
        return true;
    case 24:
        f(Pixel24{});
        return true;
    case 32:
        f(Pixel32{});
        return true;
    default:
        return false;
    }
}

// Pixels x0 to x1 (inclusive, inside the row) of one row take the value.
void FillRow(std::uint8_t* row, int bitsPerPixel, int x0, int x1, std::uint32_t value);

} // namespace yadibrows
