// Coverage runs laid down on a graphics (wincoverage.h), blended as Cairo blends an opaque
// colour through the coverage of a fill: each byte is s * a + d * (255 - a), both products
// rounded to 8 bits.
#include "platform/gdiplus/gdiplus_canvas.h"
#include "platform/wincoverage.h"

#include <algorithm>
#include <cmath>

using yplat::gdip::UsableGraphics;

namespace {

// Two bytes at once (bits 0-7 and 16-23) times alpha / 255, each rounded.
std::uint32_t MultiplyPair(std::uint32_t pair, std::uint32_t alpha) {
    const std::uint32_t t = pair * alpha + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The colour's share of a blend at one coverage, added to each destination pixel's share;
// neither exceeds its part of 255, so the sums need no saturation.
struct Blender {
    Blender(std::uint32_t source, std::uint32_t alpha)
        : low(MultiplyPair(source & 0x00FF00FFu, alpha)),
          high(MultiplyPair((source >> 8) & 0x00FF00FFu, alpha)), rest(255 - alpha) {}
    std::uint32_t operator()(std::uint32_t dest) const {
        return (low + MultiplyPair(dest & 0x00FF00FFu, rest)) |
               ((high + MultiplyPair((dest >> 8) & 0x00FF00FFu, rest)) << 8);
    }
    std::uint32_t low, high, rest;
};

// The integer device offset of a world transform that only moves by whole pixels.
bool WholeShift(const GpGraphics& g, POINT* shift) {
    const cairo_matrix_t& w = g.world;
    if (w.xx != 1 || w.yy != 1 || w.xy != 0 || w.yx != 0) return false;
    if (yplat::gdip::PageFactorX(g) != 1 || yplat::gdip::PageFactorY(g) != 1) return false;
    if (std::floor(w.x0) != w.x0 || std::floor(w.y0) != w.y0 || std::fabs(w.x0) > 1e6 ||
        std::fabs(w.y0) > 1e6)
        return false;
    *shift = POINT{g.origin.x + static_cast<LONG>(w.x0), g.origin.y + static_cast<LONG>(w.y0)};
    return true;
}

// Cairo rounds coverage differently on clipped drawing, so clips are left to it. The DC's
// clip is one rectangle over the whole canvas on an unclipped DC.
bool Unclipped(const GpGraphics& g) {
    if (g.hasClip) return false;
    if (!g.hasDcClip) return true;
    const std::vector<RECT>& rects = g.dcClip.Rects();
    return rects.size() == 1 && rects[0].left <= 0 && rects[0].top <= 0 &&
           rects[0].right >= g.canvas->Width() && rects[0].bottom >= g.canvas->Height();
}

void LayRun(std::uint8_t* row, int x0, int x1, std::uint32_t pixel, std::uint32_t alpha) {
    auto* p = reinterpret_cast<std::uint32_t*>(row);
    if (alpha == 255) {
        std::fill(p + x0, p + x1, pixel);
        return;
    }
    const Blender blend(pixel, alpha);
    for (int x = x0; x < x1; ++x)
        p[x] = blend(p[x]);
}

} // namespace

GpStatus YCoverage_FillGraphics(GpGraphics* graphics, int x, int y, int width, int height,
                                BOOL clipped, const YCoverageRun* runs, int count,
                                Gdiplus::ARGB color) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    cairo_surface_t* surface = g->canvas->Pixels();
    POINT shift;
    if (!surface || (color >> 24) != 0xFF || !Unclipped(*g) || !WholeShift(*g, &shift))
        return Gdiplus::NotImplemented;
    if (!runs || count <= 0 || width <= 0 || height <= 0) return Gdiplus::Ok;
    const int tx = x + shift.x, ty = y + shift.y;
    const int canvasWidth = g->canvas->Width(), canvasHeight = g->canvas->Height();
    // A box clip as large as the canvas is no clip to Cairo, which then rasterises otherwise.
    const bool inside = tx >= 0 && ty >= 0 && tx + width <= canvasWidth &&
                        ty + height <= canvasHeight &&
                        (!clipped || width < canvasWidth || height < canvasHeight);
    if (!inside) return Gdiplus::NotImplemented;
    g->canvas->Touch(RECT{tx, ty, tx + width, ty + height});
    cairo_surface_flush(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (const YCoverageRun* run = runs; run != runs + count; ++run)
        LayRun(data + static_cast<std::ptrdiff_t>(ty + run->dy) * stride, tx + run->dx0,
               tx + run->dx1, color, run->alpha);
    cairo_surface_mark_dirty_rectangle(surface, tx, ty, width, height);
    return Gdiplus::Ok;
}
