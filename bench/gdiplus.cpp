// layer: platform
#include "platform/gdiplus/gdiplus_target.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Gdiplus;

// GDI+ objects may exist only between startup and shutdown. Each benchmark declares this first, so
// its destructor runs last, after the pens, brushes and graphics are deleted.
struct Started {
    Started() {
        GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
    }
    ~Started() { GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

// The target only points into the caller's vector, which must outlive it and must not be resized
// while the target is in use.
yplat::DcTarget Target(std::vector<std::uint8_t>& memory, int width, int height, int bpp) {
    // Rows are rounded up to whole 32-bit words: at 24 bits, 1000 pixels take 3000 bytes, and 1001
    // would take 3004 rather than 3003.
    const int stride = ((width * bpp + 31) / 32) * 4;
    memory.assign(static_cast<size_t>(stride) * height, 0xFF);
    yplat::DcTarget target;
    target.pixels.top = memory.data();
    target.pixels.width = width;
    target.pixels.height = height;
    target.pixels.pitch = stride;
    target.pixels.bpp = bpp;
    return target;
}

// A paint job on a 1600 x 1000 window: bind, draw a button's frames and face, unbind.
void BM_BindAndDrawButton(benchmark::State& state) {
    Started started;
    std::vector<std::uint8_t> memory;
    // The argument is the depth in bits per pixel, 32 or 24.
    const yplat::DcTarget target = Target(memory, 1600, 1000, static_cast<int>(state.range(0)));
    GpPen* pen = nullptr;
    GpSolidFill* brush = nullptr;
    GdipCreatePen1(0xFF404040, 1, UnitWorld, &pen);
    GdipCreateSolidFill(0xFFE6E6E6, &brush);
    for (auto _ : state) {
        GpGraphics* g = nullptr;
        yplat::GdipCreateFromTarget(target, nullptr, &g);
        GdipSetSmoothingMode(g, SmoothingModeHighQuality);
        // A one-pixel outline of width 79 covers columns 100 to 179, its right edge included,
        // while a fill leaves its right edge out. So the second frame covers 101 to 178 and the
        // face 102 to 177, nested without gaps.
        GdipDrawRectangleI(g, pen, 100, 100, 79, 23);
        GdipDrawRectangleI(g, pen, 101, 101, 77, 21);
        GdipFillRectangleI(g, brush, 102, 102, 76, 20);
        GdipDeleteGraphics(g);
    }
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
}
BENCHMARK(BM_BindAndDrawButton)->Arg(32)->Arg(24);

// Grid lines of a printed chart page: aliased one-pixel lines across a 2000 x 2000 page.
void BM_HairlineGrid(benchmark::State& state) {
    Started started;
    std::vector<std::uint8_t> memory;
    const yplat::DcTarget target = Target(memory, 2000, 2000, 32);
    GpGraphics* g = nullptr;
    // Bound once outside the loop, so only the drawing is timed.
    yplat::GdipCreateFromTarget(target, nullptr, &g);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF828282, 1, UnitWorld, &pen);
    for (auto _ : state) {
        // 200 steps of two lines each, 400 lines a round.
        for (int i = 0; i < 2000; i += 10) {
            GdipDrawLineI(g, pen, 0, i, 1999, i);
            GdipDrawLineI(g, pen, i, 0, i, 1999);
        }
    }
    GdipDeletePen(pen);
    GdipDeleteGraphics(g);
}
BENCHMARK(BM_HairlineGrid)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A printed page preview: 10,000 chart cells filled one by one on a 24-bit picture.
void BM_PreviewCells(benchmark::State& state) {
    Started started;
    std::vector<std::uint8_t> memory;
    const yplat::DcTarget target = Target(memory, 1000, 1000, 24);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFF3C963C, &brush);
    for (auto _ : state) {
        GpGraphics* g = nullptr;
        yplat::GdipCreateFromTarget(target, nullptr, &g);
        GdipSetSmoothingMode(g, SmoothingModeNone);
        // Puts pixel edges on whole coordinates, so a 10-unit cell covers exactly 10 pixels and
        // neighbours neither overlap nor leave a gap.
        GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
        // The test skips every fifth cell of a row (x = 0, 5, 10 and so on in row 0), so 8,000 of
        // the 10,000 cells are filled.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if ((x * 7 + y * 3) % 5 != 0) GdipFillRectangleI(g, brush, x * 10, y * 10, 10, 10);
        GdipDeleteGraphics(g);
    }
    GdipDeleteBrush(brush);
}
BENCHMARK(BM_PreviewCells)->Unit(benchmark::kMillisecond);

} // namespace
