// A gallery picture of the program's images: the tool-bar pictures of both
// strips at 1x and 3x, the icons in every size and the cursor library's
// cursors with their hot spots, each on a light and a dark band.
#include "stripcells.h"
#include "window/yresdll.h"

#include "tests/window/pngwrite.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace stripcells;

// The two bands are greys, whose three bytes are equal, so the red-lowest byte order of COLORREF
// does not matter here. The checks at the end of the test compare with these same values.
constexpr COLORREF kBands[] = {0xF0F0F0, 0x2D2D2D};
constexpr COLORREF kHotSpot = 0xFF00FF;
constexpr int kWidth = 1200;

const char* const kCursorNames[] = {
    "IDC_HAND_OPEN",      "IDC_HAND_GRASP",
    "IDC_HAND_POINT",     "IDC_RANGE_SEL",
    "IDC_PICKPIXEL",      "IDC_PENCIL",
    "IDC_BRUSH",          "IDC_ERASER",
    "IDC_FILL",           "IDC_PENCIL_LINE",
    "IDC_PENCIL_FRAME",   "IDC_PENCIL_BOXFILL",
    "IDC_PENCIL_ELLIPSE", "IDC_PENCIL_ELLIPSEFILL",
    "IDC_PENCIL_V_LINE",  "IDC_PENCIL_V_FRAME",
    "IDC_ARROW_R",
};

// The picture grows downwards one band at a time while its width stays kWidth. Drawing needs its
// rows to lie in a band added before, because nothing clips at the bottom or at the left.
struct Canvas {
    int height = 0;
    std::vector<COLORREF> pixels;

    // Adds a band of the colour and returns its top.
    int Band(int rows, COLORREF colour) {
        const int top = height;
        height += rows;
        // The resize gives the colour to the new rows only. With a fixed width the older pixels
        // keep their index, so bands drawn earlier stay as they are.
        pixels.resize(static_cast<size_t>(height) * kWidth, colour);
        return top;
    }
    // The index is not checked, and the reference holds only until the next Band, which may move
    // the vector's storage.
    COLORREF& At(int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
    void Put(const Picture& picture, int left, int top, int scale) {
        // Each source pixel becomes a square of scale by scale: at scale 3 the target columns 0 to
        // 2 all read source column 0. Columns past the right edge are left out.
        for (int y = 0; y < picture.height * scale; ++y)
            for (int x = 0; x < picture.width * scale && left + x < kWidth; ++x)
                At(left + x, top + y) = picture.At(x / scale, y / scale);
    }
    // Premultiplied B G R A pixels over what is there.
    void Blend(const yplat::IconImage& image, int left, int top, int scale) {
        for (int y = 0; y < image.height * scale; ++y)
            for (int x = 0; x < image.width * scale && left + x < kWidth; ++x) {
                const std::uint32_t p =
                    image.pixels[static_cast<size_t>(y / scale) * image.width + x / scale];
                COLORREF& c = At(left + x, top + y);
                // This is the share of the target that stays: alpha 255 keeps nothing of it, and
                // alpha 0 keeps it whole.
                const unsigned keep = 255 - (p >> 24);
                auto mix = [&](unsigned source, unsigned target) {
                    // The source is already multiplied by its alpha, so it is added as it is. The
                    // 127 rounds to nearest: target 240 with keep 127 gives 30607 / 255 = 120.
                    return (source + (target * keep + 127) / 255) & 0xFF;
                };
                // Red sits in bits 16 to 23 of an icon pixel but in the lowest byte of a COLORREF,
                // so each channel is taken out and paired by name.
                c = RGB(mix((p >> 16) & 0xFF, GetRValue(c)), mix((p >> 8) & 0xFF, GetGValue(c)),
                        mix(p & 0xFF, GetBValue(c)));
            }
    }
    // A square frame around the hot-spot pixel of a cursor drawn at the scale.
    void MarkHotSpot(POINT at, int left, int top, int scale) {
        // The frame lies one pixel outside the enlarged hot spot: at scale 2, offset 5 covers
        // pixels 10 and 11, and the frame runs from 9 to 12. A hot spot at 0 puts it one pixel
        // left of and above the cursor, so the caller must leave a margin.
        const int x0 = left + at.x * scale - 1, y0 = top + at.y * scale - 1;
        for (int i = 0; i < scale + 2; ++i) {
            At(x0 + i, y0) = At(x0 + i, y0 + scale + 1) = kHotSpot;
            At(x0, y0 + i) = At(x0 + scale + 1, y0 + i) = kHotSpot;
        }
    }
};

TEST_F(ImageStripsTest, GalleryOfTheStripsIconsAndCursors) {
    Canvas canvas;
    const std::vector<Cell>& cells = ToolImages();
    for (COLORREF band : kBands) {
        const int top = canvas.Band(2 * 26, band);
        for (size_t i = 0; i < cells.size(); ++i)
            canvas.Put(Drawn(cells[i], band), 4 + static_cast<int>(i) * 28, top + 14, 1);
    }
    for (COLORREF band : kBands) {
        // The band has room for three rows of twelve pictures. A 37th would start a fourth row,
        // below the band's end.
        const int top = canvas.Band(3 * 78 + 8, band);
        for (size_t i = 0; i < cells.size(); ++i)
            canvas.Put(Drawn(cells[i], band), 4 + static_cast<int>(i % 12) * 80,
                       top + 4 + static_cast<int>(i / 12) * 78, 3);
    }
    std::vector<int> iconTops;
    for (COLORREF band : kBands) {
        const int top = canvas.Band(256 + 16, band);
        iconTops.push_back(top);
        int left = 8;
        for (int id : {20001, 20002})
            for (int size : {16, 32, 48, 256}) {
                HANDLE icon =
                    LoadImageW(YWin0_Instance(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0);
                ASSERT_NE(icon, nullptr);
                // Icons of every size stand on one base line, 8 pixels above the band's end. The
                // blend is done before the handle is destroyed.
                canvas.Blend(*yplat::IconImageOf(static_cast<HICON>(icon)), left,
                             top + 8 + 256 - size, 1);
                DestroyIcon(static_cast<HICON>(icon));
                left += size + 12;
            }
    }
    ASSERT_TRUE(YResDll_Load());
    for (COLORREF band : kBands) {
        const int top = canvas.Band(2 * 32 + 12, band);
        int left = 8;
        for (const char* name : kCursorNames) {
            const HCURSOR cursor = YResDll_Cursor(name);
            const auto image = yplat::IconImageOf(cursor);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->systemId, 0) << name << " is the library's own";
            canvas.Blend(*image, left, top + 6, 2);
            canvas.MarkHotSpot(image->hotspot, left, top + 6, 2);
            // Seventeen cursors at steps of 70 end at x 1192, inside the width of 1200. One more
            // would not fit, and MarkHotSpot does not clip.
            left += 2 * 32 + 6;
        }
    }
    // The right end of each band is bare; the large icons' middles are the red heart.
    constexpr int kBigIconMiddle = 8 + 16 + 32 + 48 + 3 * 12 + 128;
    // The large icon starts at 140, after the three smaller ones and their gaps, so its middle is
    // 268. The second program icon's is 400 further on, at 668.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(canvas.At(kWidth - 1, iconTops[i]), kBands[i]);
        for (int middle : {kBigIconMiddle, kBigIconMiddle + 256 + 12 + 16 + 32 + 48 + 3 * 12}) {
            const COLORREF c = canvas.At(middle, iconTops[i] + 8 + 128);
            EXPECT_GT(GetRValue(c), GetGValue(c) + 80) << std::hex << c << " at " << middle;
        }
    }
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/program_images.png", kWidth,
                                  canvas.height, canvas.pixels));
}

} // namespace
