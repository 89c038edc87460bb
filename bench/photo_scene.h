// layer: window
// The photo-like picture of the import benchmarks: smooth light and colour
// fields with fine noise, as in a photograph.
#pragma once

#include "window/ydib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

inline void PaintPhoto(YDIB& p, int width, int height) {
    p.Allocate(24, width, height);
    std::uint32_t seed = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const double fx = x / 600.0, fy = y / 450.0;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const auto channel = [&](double v) {
                return static_cast<BYTE>(std::clamp(static_cast<int>(v) + noise, 0, 255));
            };
            p.SetPixel24(x, y,
                         RGB(channel(128 + 100 * std::sin(fx + 0.3 * fy)),
                             channel(120 + 90 * std::cos(fy * 1.3 - fx * 0.4)),
                             channel(110 + 80 * std::sin(fx * 0.7 + fy * 0.9 + 1))));
        }
}
