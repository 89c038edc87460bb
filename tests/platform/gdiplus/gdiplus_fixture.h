// Small pixel buffers and a started GDI+ for the GDI+ tests.
#pragma once

#include "platform/gdiplus/gdiplus_target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gdiplus_test {

using namespace Gdiplus;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// A top-down 32-bit buffer filled with white.
struct Pixels32 {
    Pixels32(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * h, kWhite) {}
    std::uint32_t At(int x, int y) const {
        // The mask drops the top byte, so a pixel compares equal to kBlack or kWhite whatever a
        // drawing left in its unused eight bits.
        return data[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
    }
    void Set(int x, int y, std::uint32_t v) { data[static_cast<size_t>(y) * width + x] = v; }
    // The view points into data and owns nothing, so the buffer must stay alive and keep its size
    // while a graphics draws through it. The positive pitch makes row 0 the first in memory.
    yplat::PixelView Target() {
        yplat::PixelView t;
        t.top = reinterpret_cast<BYTE*>(data.data());
        t.width = width;
        t.height = height;
        t.pitch = width * 4;
        t.bpp = 32;
        return t;
    }
    // One character per pixel: '.' for white, '#' for black, '+' for anything else.
    std::string Picture() const {
        std::string s;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = At(x, y);
                s += v == kWhite ? '.' : v == kBlack ? '#' : '+';
            }
            s += '\n';
        }
        return s;
    }
    int CountNot(std::uint32_t background) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y) != background;
        return n;
    }
    int width;
    int height;
    std::vector<std::uint32_t> data;
};

// Starts GDI+ before each test and shuts it down afterwards. Graphics, Pen and Brush record what
// they create in the vectors, and TearDown deletes it from there, so tests use the returned
// pointers without owning them.
class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    }
    // GDI+ shuts down last because the deletions are GDI+ calls themselves. A test that deletes an
    // object on its own must also take it out of its vector, or it is deleted a second time here.
    void TearDown() override {
        for (GpGraphics* g : graphics_)
            GdipDeleteGraphics(g);
        for (GpPen* p : pens_)
            GdipDeletePen(p);
        for (GpSolidFill* b : brushes_)
            GdipDeleteBrush(b);
        GdiplusShutdown(token_);
    }

    // The dc is the handle GdipGetDC later lends out. Origin and clip keep their defaults; a test
    // that needs them fills a DcTarget itself.
    GpGraphics* Graphics(const yplat::PixelView& target, HDC dc = nullptr) {
        yplat::DcTarget t;
        t.pixels = target;
        GpGraphics* g = nullptr;
        EXPECT_EQ(yplat::GdipCreateFromTarget(t, dc, &g), Ok);
        if (g) graphics_.push_back(g);
        return g;
    }
    GpGraphics* Graphics(Pixels32& pixels, HDC dc = nullptr) {
        return Graphics(pixels.Target(), dc);
    }

    GpPen* Pen(ARGB color = 0xFF000000, REAL width = 1) {
        GpPen* p = nullptr;
        EXPECT_EQ(GdipCreatePen1(color, width, UnitWorld, &p), Ok);
        pens_.push_back(p);
        return p;
    }
    // The vector keeps the derived pointer, while callers get the base type that the fill calls
    // take.
    GpBrush* Brush(ARGB color = 0xFF000000) {
        GpSolidFill* b = nullptr;
        EXPECT_EQ(GdipCreateSolidFill(color, &b), Ok);
        brushes_.push_back(b);
        return b;
    }

    ULONG_PTR token_ = 0;
    std::vector<GpGraphics*> graphics_;
    std::vector<GpPen*> pens_;
    std::vector<GpSolidFill*> brushes_;
};

} // namespace gdiplus_test
