// Glyphs laid down from their cached coverage against the same glyphs drawn
// straight, byte for byte of a 32-bit canvas, over a background of varied
// colours so that blended edges show any difference: equal under GDI; under
// GDI+, where Cairo blends some fills in more than one step, at most one pixel
// in 500 differs, and by a few levels at most.
#include "drawfixture.h"
#include "markfixture.h"
#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using marktest::CodeName;

enum class Mode { Gdi, Smooth, Aliased, HalfOffset };

const char* ModeName(Mode m) {
    switch (m) {
    case Mode::Gdi:
        return "GDI";
    case Mode::Smooth:
        return "GDI+ antialiased";
    case Mode::Aliased:
        return "GDI+ aliased";
    case Mode::HalfOffset:
        return "GDI+ half-pixel offset";
    }
    return "";
}

constexpr COLORREF kCacheInk = RGB(30, 40, 150);

// A 32-bit canvas of `size` pixels with a patterned background, drawn on in the
// mode with a font that uses the cache or not.
class Board {
public:
    Board(int width, int height, Mode mode, bool cached) : width_(width), height_(height) {
        dc_.CreateCompatible(nullptr);
        bitmap_.CreateTopDown32(width, height, &bits_);
        dc_.Select(bitmap_);
        dc_.SetExtraObject(&bitmap_);
        for (int i = 0; i < width * height; ++i)
            bits_[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
        SetTextColor(dc_.Handle(), kCacheInk);
        if (mode != Mode::Gdi) {
            graphics_ = std::make_unique<YGraphics>(&dc_);
            GdipSetSmoothingMode(graphics_->Native(), mode == Mode::Aliased
                                                          ? Gdiplus::SmoothingModeNone
                                                          : Gdiplus::SmoothingModeAntiAlias);
            if (mode == Mode::HalfOffset)
                GdipSetPixelOffsetMode(graphics_->Native(), Gdiplus::PixelOffsetModeHalf);
        }
        font_ = std::make_unique<YMarkFont>(&dc_);
        font_->UseCache(cached);
    }
    ~Board() {
        font_.reset();
        graphics_.reset();
    }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    YMarkFont& Font() { return *font_; }
    YMemDC& DC() { return dc_; }
    std::string Bytes() {
        if (graphics_) GdipFlush(graphics_->Native(), Gdiplus::FlushIntentionFlush);
        GdiFlush();
        return std::string(reinterpret_cast<const char*>(bits_),
                           static_cast<size_t>(width_) * height_ * sizeof *bits_);
    }

private:
    int width_;
    int height_;
    YMemDC dc_;
    YBitmap bitmap_;
    std::uint32_t* bits_ = nullptr;
    std::unique_ptr<YGraphics> graphics_;
    std::unique_ptr<YMarkFont> font_;
};

struct Difference {
    int pixels = 0;  // pixels that differ
    int largest = 0; // the largest difference of a byte
};

Difference Compare(const std::string& a, const std::string& b) {
    Difference d;
    if (a.size() != b.size()) return {1, 256};
    for (size_t i = 0; i < a.size(); i += 4) {
        int most = 0;
        for (size_t k = i; k < i + 4; ++k)
            most = std::max(most, std::abs(static_cast<unsigned char>(a[k]) -
                                           static_cast<unsigned char>(b[k])));
        d.pixels += most > 0;
        d.largest = std::max(d.largest, most);
    }
    return d;
}

// Checks one canvas; returns how many of its pixels differ.
int ExpectAlike(Mode mode, const std::string& cached, const std::string& direct,
                const std::string& what) {
    const Difference d = Compare(cached, direct);
    EXPECT_LE(d.largest, mode == Mode::Gdi ? 0 : 8) << what;
    return d.pixels;
}

class MarkCache : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Mode> {};

INSTANTIATE_TEST_SUITE_P(Modes, MarkCache,
                         ::testing::Values(Mode::Gdi, Mode::Smooth, Mode::Aliased,
                                           Mode::HalfOffset),
                         [](const auto& info) {
                             switch (info.param) {
                             case Mode::Gdi:
                                 return "Gdi";
                             case Mode::Smooth:
                                 return "GdiplusSmooth";
                             case Mode::Aliased:
                                 return "GdiplusAliased";
                             case Mode::HalfOffset:
                                 return "GdiplusHalfOffset";
                             }
                             return "";
                         });

// Every glyph, one after the other along rows of cells from the canvas's
// corner (so later glyphs blend over earlier ones' neighbours and edge cells
// meet the canvas's edge), at each mark box from 1 to 48 pixels and at a few
// uneven and tall ones.
TEST_P(MarkCache, EveryGlyphEqualsDirectDrawingAtEveryMarkBox) {
    std::vector<marktest::CellSize> sizes;
    for (int n = 1; n <= 48; ++n)
        sizes.push_back({n, n});
    // Tall boxes too, as cells with a vertical count finer than the horizontal one give.
    for (const marktest::CellSize s :
         {marktest::CellSize{16, 8}, {8, 24}, {40, 17}, {3, 11}, {4, 160}, {12, 600}})
        sizes.push_back(s);
    long differing = 0, pixels = 0;
    for (const marktest::CellSize size : sizes) {
        const int columns = 13;
        const int rows = (YMarkFont::kGlyphCount + columns - 1) / columns;
        const int width = columns * size.width + 6, height = rows * size.height + 6;
        Board cached(width, height, GetParam(), true);
        Board direct(width, height, GetParam(), false);
        for (Board* board : {&cached, &direct}) {
            board->Font().SetSize(size.width, size.height);
            for (int i = 0; i < YMarkFont::kGlyphCount; ++i)
                board->Font().DrawGlyph(YMarkFont::kFirstCode + i, i % columns * size.width,
                                        i / columns * size.height);
        }
        differing +=
            ExpectAlike(GetParam(), cached.Bytes(), direct.Bytes(),
                        std::string(ModeName(GetParam())) + " " + std::to_string(size.width) + "x" +
                            std::to_string(size.height));
        pixels += static_cast<long>(width) * height;
    }
    EXPECT_LE(differing * 500, pixels) << ModeName(GetParam());
}

// A clip region that cuts through cells, a moved viewport origin, and the
// colour changing between sizes.
TEST_P(MarkCache, ClipOriginAndColourAreKept) {
    for (const int n : {6, 12, 20}) {
        const int width = 8 * n, height = 3 * n;
        Board cached(width, height, GetParam(), true);
        Board direct(width, height, GetParam(), false);
        for (Board* board : {&cached, &direct}) {
            HDC dc = board->DC().Handle();
            HRGN clip = CreateRectRgn(n / 2, n / 3, width - n / 2, height - n / 3);
            HRGN hole = CreateRectRgn(2 * n, 0, 3 * n - n / 4, height);
            CombineRgn(clip, clip, hole, RGN_DIFF);
            SelectClipRgn(dc, clip);
            DeleteObject(clip);
            DeleteObject(hole);
            SetViewportOrgEx(dc, 1, 2, nullptr);
            for (int i = 0; i < 14; ++i) {
                if (i == 7) SetTextColor(dc, RGB(250, 200, 10));
                board->Font().SetSize(n, n);
                board->Font().DrawGlyph(0x2027 + 5 * i, i % 7 * n, i / 7 * n);
            }
        }
        ExpectAlike(GetParam(), cached.Bytes(), direct.Bytes(),
                    std::string(ModeName(GetParam())) + " " + std::to_string(n));
    }
}

} // namespace
