// The overlay laid down from its caches gives the pixels of the overlay drawn
// cell by cell, at every zoom, in both modes, on every fabric and half-drop
// layout, for whole and partial repaints.
#include "ystitch_overlay_fixture.h"

#include "controls/yscrollbar.h"

#include <gtest/gtest.h>

#include <string>

namespace overlaytest {
namespace {

constexpr int kViewW = 300;
constexpr int kViewH = 220;

std::string Name(const Look& l) {
    char text[128];
    std::snprintf(text, sizeof text, "zoom %gx%g %s%s%s half-drop %d/%d", l.zx, l.zy,
                  l.real ? "real" : "marks", l.beads ? " beads" : "", l.aida ? " aida" : "",
                  l.halfDrop, l.parity);
    return text;
}

std::vector<Look> Looks() {
    std::vector<Look> looks;
    for (int z = 2; z <= 14; ++z)
        for (bool real : {false, true})
            looks.push_back({.zx = double(z), .zy = double(z), .real = real});
    for (bool real : {false, true}) {
        looks.push_back({.zx = 4, .zy = 5.6, .real = real});
        looks.push_back({.zx = 3, .zy = 3, .real = real, .aida = true});
        looks.push_back({.zx = 8, .zy = 8, .real = real, .beads = true});
        for (int mode : {1, 2})
            for (int parity : {0, 1})
                looks.push_back(
                    {.zx = 6, .zy = 6, .real = real, .halfDrop = mode, .parity = parity});
    }
    return looks;
}

class OverlayReferenceTest : public OverlayTest {};

TEST_F(OverlayReferenceTest, CachedOverlayEqualsTheCellByCellDrawing) {
    YStitch* fast = MakeChart(kViewW, kViewH, 30, 24);
    ReferenceStitch* slow = MakeChart<ReferenceStitch>(kViewW, kViewH, 30, 24);
    FillScene(fast, 7);
    FillScene(slow, 7);
    for (const Look& look : Looks()) {
        Show(fast, look);
        Show(slow, look);
        const std::vector<COLORREF> want = Pixels(slow);
        const std::vector<COLORREF> got = Pixels(fast);
        EXPECT_EQ(FirstDifference(got, want, fast->GetInnerRect().right + 1), "") << Name(look);
    }
}

// A scrolled half-drop chart: the shifted columns or rows reach a cell above or
// left of the painted area, before the first pixel the paint knows the place of.
TEST_F(OverlayReferenceTest, ScrolledHalfDropChartsEqualTheCellByCellDrawing) {
    YStitch* fast = MakeChart(kViewW, kViewH, 30, 24);
    ReferenceStitch* slow = MakeChart<ReferenceStitch>(kViewW, kViewH, 30, 24);
    FillScene(fast, 13);
    FillScene(slow, 13);
    for (int mode : {1, 2})
        for (int parity : {0, 1})
            for (bool real : {false, true}) {
                const Look look{.zx = 8, .zy = 8, .real = real, .halfDrop = mode, .parity = parity};
                Show(fast, look);
                Show(slow, look);
                ASSERT_TRUE(fast->HBar() && fast->VBar()) << "the chart does not scroll";
                for (int position : {1, 3}) {
                    for (YStitch* v : {fast, static_cast<YStitch*>(slow)}) {
                        v->HBar()->SetPos(mode == 2 ? position : 2, false);
                        v->VBar()->SetPos(mode == 1 ? position : 2, false);
                    }
                    EXPECT_EQ(
                        FirstDifference(Pixels(fast), Pixels(slow), fast->GetInnerRect().right + 1),
                        "")
                        << Name(look) << " scrolled to " << position;
                }
            }
}

// The overlay of a repaint rectangle that starts on an odd pixel, as a scroll
// by one pixel would give it: the cells that reach in from before its first
// column or row are placed as the cell-by-cell drawing places them.
TEST_F(OverlayReferenceTest, OddRepaintRectanglesOfHalfDropChartsEqualTheCellByCellDrawing) {
    YStitch* fast = MakeChart(kViewW, kViewH, 30, 24);
    ReferenceStitch* slow = MakeChart<ReferenceStitch>(kViewW, kViewH, 30, 24);
    FillScene(fast, 17);
    FillScene(slow, 17);
    const auto overlay = [this](YStitch* v, const YRect& r) {
        Pixels(v); // the scroll position the overlay reads
        YDIB& back = v->BackBuffer();
        back.Fill(0x808080);
        const YRect buffer{0, 0, 6 * (r.right - r.left + 1) - 1, 6 * (r.bottom - r.top + 1) - 1};
        {
            YClientDC screen(nullptr);
            YMemDC mem(&screen);
            mem.Select(&back);
            v->DrawOverlay(&mem, buffer, r);
            mem.DeselectAll(false);
        }
        // The reference's drawing calls are not kept to the buffer rectangle.
        std::vector<COLORREF> inside;
        for (int y = 0; y <= buffer.bottom; ++y)
            for (int x = 0; x <= buffer.right; ++x)
                inside.push_back(back.GetColor(x, y));
        return inside;
    };
    for (int mode : {1, 2})
        for (int parity : {0, 1})
            for (bool real : {false, true}) {
                const Look look{.zx = 6, .zy = 6, .real = real, .halfDrop = mode, .parity = parity};
                Show(fast, look);
                Show(slow, look);
                for (const YRect& r : {YRect{3, 5, 12, 11}, YRect{5, 3, 9, 14}, YRect{7, 7, 8, 8}})
                    EXPECT_EQ(FirstDifference(overlay(fast, r), overlay(slow, r),
                                              6 * (r.right - r.left + 1)),
                              "")
                        << Name(look) << " rect " << r.left << "," << r.top << "," << r.right << ","
                        << r.bottom;
            }
}

// Painting an odd rectangle over a whole paint leaves every pixel as it was,
// and equals the cell-by-cell drawing of the same rectangle.
TEST_F(OverlayReferenceTest, PartialRepaintsEqualWholeOnes) {
    YStitch* fast = MakeChart(kViewW, kViewH, 30, 24);
    ReferenceStitch* slow = MakeChart<ReferenceStitch>(kViewW, kViewH, 30, 24);
    FillScene(fast, 11);
    FillScene(slow, 11);
    const YRect rects[] = {
        {3, 5, 8, 6}, {1, 1, 1, 1}, {7, 2, 20, 13}, {0, 9, 31, 10}, {13, 0, 13, 30}};
    for (const Look& look :
         {Look{.zx = 5.6, .zy = 5.6, .real = true}, Look{.zx = 2, .zy = 2, .real = true},
          Look{.zx = 7, .zy = 7}, Look{.zx = 4, .zy = 5.6}, Look{.zx = 3, .zy = 3, .real = true},
          Look{.zx = 6, .zy = 6, .real = true, .halfDrop = 1},
          Look{.zx = 6, .zy = 6, .halfDrop = 2, .parity = 1}}) {
        Show(fast, look);
        Show(slow, look);
        for (const YRect& r : rects) {
            const auto over = [&](YStitch* v) {
                return PixelsOf(*Render(v, [&](YDC* dc) {
                    v->PaintAll(dc);
                    v->PaintRect(dc, r.left, r.top, r.right, r.bottom, true);
                }));
            };
            const std::vector<COLORREF> whole = Pixels(fast);
            const int width = fast->GetInnerRect().right + 1;
            EXPECT_EQ(FirstDifference(over(fast), whole, width), "")
                << Name(look) << " rect " << r.left << "," << r.top << "," << r.right << ","
                << r.bottom;
            EXPECT_EQ(FirstDifference(over(fast), over(slow), width), "")
                << Name(look) << " rect " << r.left << "," << r.top << "," << r.right << ","
                << r.bottom;
        }
    }
}

} // namespace
} // namespace overlaytest

namespace overlaytest {
namespace {

// A chart whose colour plane has 32 bits: the planes are read pixel by pixel
// and the 32-bit back buffer written through its pixel access.
TEST_F(OverlayReferenceTest, ThirtyTwoBitPicturesPaintAlike) {
    const auto make = [&](auto* v) {
        EXPECT_TRUE(v->CreateImage(60, 48, 32));
        v->ResizeBackBuffer();
        v->GetEditImage()->Fill(kFabric, 0, 0);
        v->ImageReplaced(true);
        FillScene(v, 5);
    };
    YStitch* fast = MakeChart(kViewW, kViewH, 30, 24);
    ReferenceStitch* slow = MakeChart<ReferenceStitch>(kViewW, kViewH, 30, 24);
    make(fast);
    make(slow);
    ASSERT_EQ(fast->BackBuffer().BitsPerPixel(), 32);
    for (const Look& look : {Look{.zx = 4, .zy = 4}, Look{.zx = 5, .zy = 5, .real = true},
                             Look{.zx = 6, .zy = 6, .real = true, .halfDrop = 1}}) {
        Show(fast, look);
        Show(slow, look);
        EXPECT_EQ(FirstDifference(Pixels(fast), Pixels(slow), fast->GetInnerRect().right + 1), "")
            << Name(look);
    }
}

} // namespace
} // namespace overlaytest

namespace overlaytest {
namespace {

// A picture of an odd width and height ends in cells cut by its edges: they
// take the fabric, in whole and partial repaints alike.
TEST_F(OverlayReferenceTest, OddPictureSizesPaintAlike) {
    const auto make = [&](auto* v) {
        EXPECT_TRUE(v->CreateImage(61, 47, 24));
        v->ResizeBackBuffer();
        v->GetEditImage()->Fill(kFabric, 0, 0);
        v->ImageReplaced(true);
        FillScene(v, 3);
        // The last column and row hold stitches too.
        for (int y = 0; y < 47; y += 3)
            PutQuarter(v, 60, y, 1 + y % 10, y % 5);
        for (int x = 0; x < 61; x += 3)
            PutQuarter(v, x, 46, 1 + x % 10, x % 5);
    };
    YStitch* fast = MakeChart(kViewW, kViewH, 30, 24);
    ReferenceStitch* slow = MakeChart<ReferenceStitch>(kViewW, kViewH, 30, 24);
    make(fast);
    make(slow);
    const int width = fast->GetInnerRect().right + 1;
    for (const Look& look : {Look{.zx = 2, .zy = 2, .real = true},
                             Look{.zx = 3, .zy = 3, .real = true}, Look{.zx = 4, .zy = 4}}) {
        Show(fast, look);
        Show(slow, look);
        EXPECT_EQ(FirstDifference(Pixels(fast), Pixels(slow), width), "") << Name(look);
        const YRect r{55, 41, 60, 46};
        const auto over = [&](YStitch* v) {
            return PixelsOf(*Render(v, [&](YDC* dc) {
                v->PaintAll(dc);
                v->PaintRect(dc, r.left, r.top, r.right, r.bottom, true);
            }));
        };
        EXPECT_EQ(FirstDifference(over(fast), over(slow), width), "") << Name(look);
    }
}

} // namespace
} // namespace overlaytest
