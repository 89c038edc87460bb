/*
 * Pins down which pixels GDI lines, shapes, brushes, mapping modes and clip regions touch. Most
 * tests draw on a small canvas and compare it with rows of text, where '#' is black, '.' is white
 * and '?' is another colour, here red. The results depend on state kept in the DC, such as the
 * current position, the selected pen and brush, the modes and the origins, so the order of the
 * setup calls matters. Created pens and brushes that were selected are swapped out before they are
 * deleted.
 */
#include "tests/platform/gdi_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gditest::Canvas;
using Picture = std::vector<std::string>;

const COLORREF kDrawBlack = RGB(0, 0, 0);
const COLORREF kDrawWhite = RGB(255, 255, 255);

TEST(GdiLines, LineToLeavesOutTheEndPoint) {
    Canvas c(8, 3);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 5, 1);
    EXPECT_EQ(c.Picture(), (Picture{"........", "#####...", "........"}));
    POINT pos{};
    GetCurrentPositionEx(c.dc, &pos);
    // The position moves to the end point although that pixel is not drawn. The next line starts
    // there, so a joint is painted once, which matters for modes that combine with the
    // destination.
    EXPECT_EQ(pos.x, 5);
    LineTo(c.dc, 5, 1); // zero length: nothing
    EXPECT_EQ(c.Count(kDrawBlack), 5);
}

TEST(GdiLines, HorizontalLineWithBothEndsDrawsSix) {
    Canvas c(8, 1);
    MoveToEx(c.dc, 0, 0, nullptr);
    // The end point is left out, so covering columns 0 to 5 takes an end of 6.
    LineTo(c.dc, 5 + 1, 0);
    EXPECT_EQ(c.Count(kDrawBlack), 6);
}

TEST(GdiLines, FrameOfLinesSetsTheBorderPixels) {
    Canvas c(12, 6);
    const POINT frame[] = {{0, 0}, {9, 0}, {9, 4}, {0, 4}, {0, 0}};
    Polyline(c.dc, frame, 5);
    // Each segment leaves its last pixel to the next one, and the final segment ends on the corner
    // drawn first. That gives 9 + 4 + 9 + 4 = 26 pixels with none drawn twice.
    EXPECT_EQ(c.Count(kDrawBlack), 26);
    EXPECT_EQ(c.Picture(), (Picture{"##########..", "#........#..", "#........#..", "#........#..",
                                    "##########..", "............"}));
    Canvas one(3, 3);
    const POINT dot[] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
    Polyline(one.dc, dot, 5);
    EXPECT_EQ(one.Count(kDrawBlack), 0); // every segment is empty
}

TEST(GdiLines, DiagonalLinesRoundHalvesTowardTheStart) {
    Canvas c(6, 4);
    MoveToEx(c.dc, 0, 0, nullptr);
    // This line climbs half a pixel per column. At x 1 the exact y is 0.5, which becomes 0, and at
    // x 3 it is 1.5, which becomes 1.
    LineTo(c.dc, 4, 2);
    MoveToEx(c.dc, 5, 0, nullptr);
    LineTo(c.dc, 5, 3);
    EXPECT_EQ(c.Picture(), (Picture{"##...#", "..##.#", ".....#", "......"}));
    Canvas steep(4, 6);
    MoveToEx(steep.dc, 0, 0, nullptr);
    // For a steep line, y is stepped and x is rounded: 0, 0.4, 0.8, 1.2 and 1.6 give columns 0, 0,
    // 1, 1 and 2. The end at y 5 is left out.
    LineTo(steep.dc, 2, 5);
    EXPECT_EQ(steep.Picture(), (Picture{"#...", "#...", ".#..", ".#..", "..#.", "...."}));
}

TEST(GdiLines, PolylineToMovesTheCurrentPosition) {
    Canvas c(6, 3);
    MoveToEx(c.dc, 0, 0, nullptr);
    const POINT points[] = {{3, 0}, {3, 2}};
    // Unlike Polyline, this starts from the current position, so two points give two segments. The
    // last point, (3, 2), is not drawn but becomes the new position.
    PolylineTo(c.dc, points, 2);
    POINT pos{};
    GetCurrentPositionEx(c.dc, &pos);
    EXPECT_EQ(pos.y, 2);
    EXPECT_EQ(c.Picture(), (Picture{"####..", "...#..", "......"}));
}

TEST(GdiLines, DottedPenFillsGapsWithTheBackgroundWhenOpaque) {
    Canvas c(14, 2);
    HPEN pen = CreatePen(PS_DOT, 1, kDrawBlack);
    HGDIOBJ old = SelectObject(c.dc, pen);
    SetBkColor(c.dc, RGB(255, 0, 0));
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 14, 0);
    SetBkMode(c.dc, TRANSPARENT);
    // MoveToEx starts a new line and with it the dash pattern, 3 pixels on and 3 off. Both rows
    // therefore begin with a full dash.
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 14, 1);
    EXPECT_EQ(c.Picture(), (Picture{"###???###???##", "###...###...##"}));
    EXPECT_EQ(GetPixel(c.dc, 3, 0), RGB(255, 0, 0));
    // SelectObject returns the object it replaces, which is the pen here. One statement thus takes
    // it out of the DC and deletes it, the order GDI needs.
    DeleteObject(SelectObject(c.dc, old));
}

TEST(GdiLines, WidePenHasRoundCapsOnBothEnds) {
    Canvas c(10, 7);
    HPEN pen = CreatePen(PS_SOLID, 4, kDrawBlack);
    HGDIOBJ old = SelectObject(c.dc, pen);
    MoveToEx(c.dc, 2, 3, nullptr);
    LineTo(c.dc, 6, 3);
    // The middle rows are 8 wide: the line's length of 4 plus half the pen's width, 2, at each
    // end. The outer rows are 6 wide, which makes the caps round. Unlike a thin line, the end is
    // covered too.
    EXPECT_EQ(c.Picture(), (Picture{"..........", "..........", "..######..", ".########.",
                                    ".########.", "..######..", ".........."}));
    DeleteObject(SelectObject(c.dc, old));
}

TEST(GdiLines, FarAwayEndsAreClippedAndKeepTheDashPhase) {
    Canvas c(14, 2);
    MoveToEx(c.dc, -1000000000, 0, nullptr);
    // The line is two billion units long, yet just its 14 visible columns matter, and all of them
    // must be painted.
    LineTo(c.dc, 1000000000, 0);
    HPEN pen = CreatePen(PS_DOT, 1, kDrawBlack);
    HGDIOBJ old = SelectObject(c.dc, pen);
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, -1001, 1, nullptr);
    LineTo(c.dc, 14, 1);
    std::string dots;
    for (int x = 0; x < 14; ++x)
        dots += (x + 1001) % 6 < 3 ? '#' : '.';
    EXPECT_EQ(c.Picture(), (Picture{"##############", dots}));
    DeleteObject(SelectObject(c.dc, old));
}

TEST(GdiLines, DiagonalAcrossTheWholeIntRangeHitsTheDiagonalPixels) {
    Canvas c(6, 6);
    // The difference between the ends is 4294967294, too large for a 32-bit int, so slope
    // arithmetic in that type would overflow. The exact line still passes through (0, 0), (1, 1)
    // and so on.
    MoveToEx(c.dc, -2147483647, -2147483647, nullptr);
    LineTo(c.dc, 2147483647, 2147483647);
    EXPECT_EQ(c.Picture(), (Picture{"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"}));
}

// 0xF0 and 0xCC together contain all four pairs of pen and destination bits, so one result byte is
// the mode's complete truth table. For R2_XORPEN, 0xF0 ^ 0xCC = 0x3C.
struct Rop2Case {
    int mode;
    BYTE expected; // every channel; pen 0xF0, destination 0xCC
};

class GdiRop2 : public ::testing::TestWithParam<Rop2Case> {};

TEST_P(GdiRop2, CombinesPenAndDestinationBits) {
    Canvas c(2, 1);
    c.Clear(RGB(0xCC, 0xCC, 0xCC));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xF0, 0xF0, 0xF0));
    HGDIOBJ old = SelectObject(c.dc, pen);
    SetROP2(c.dc, GetParam().mode);
    MoveToEx(c.dc, 0, 0, nullptr);
    // The line covers pixel 0 alone, so pixel 1 keeps the background and shows that nothing beyond
    // the line changed.
    LineTo(c.dc, 1, 0);
    const BYTE e = GetParam().expected;
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(e, e, e));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(0xCC, 0xCC, 0xCC));
    DeleteObject(SelectObject(c.dc, old));
}

// Two input bits allow 16 different functions, and each has its mode here, in order of the result
// byte. R2_MASKNOTPEN, for example, is ~0xF0 & 0xCC = 0x0C.
INSTANTIATE_TEST_SUITE_P(AllModes, GdiRop2,
                         ::testing::Values(Rop2Case{R2_BLACK, 0x00}, Rop2Case{R2_NOTMERGEPEN, 0x03},
                                           Rop2Case{R2_MASKNOTPEN, 0x0C},
                                           Rop2Case{R2_NOTCOPYPEN, 0x0F},
                                           Rop2Case{R2_MASKPENNOT, 0x30}, Rop2Case{R2_NOT, 0x33},
                                           Rop2Case{R2_XORPEN, 0x3C}, Rop2Case{R2_NOTMASKPEN, 0x3F},
                                           Rop2Case{R2_MASKPEN, 0xC0}, Rop2Case{R2_NOTXORPEN, 0xC3},
                                           Rop2Case{R2_NOP, 0xCC}, Rop2Case{R2_MERGENOTPEN, 0xCF},
                                           Rop2Case{R2_COPYPEN, 0xF0},
                                           Rop2Case{R2_MERGEPENNOT, 0xF3},
                                           Rop2Case{R2_MERGEPEN, 0xFC}, Rop2Case{R2_WHITE, 0xFF}));

// A fill as the drawing layer makes it: a pen of the brush colour and the brush.
void FillInclusive(HDC dc, COLORREF color, int l, int t, int r, int b) {
    // With the pen in the brush's colour, outline and interior merge into one block. Whether r and
    // b are covered depends on the DC's graphics mode, which the caller sets.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, l, t, r, b);
    DeleteObject(SelectObject(dc, oldPen));
    DeleteObject(SelectObject(dc, oldBrush));
}

TEST(GdiShapes, AdvancedModeRectangleIncludesRightAndBottom) {
    Canvas c(8, 8);
    SetGraphicsMode(c.dc, GM_ADVANCED);
    FillInclusive(c.dc, kDrawBlack, 2, 2, 5, 5);
    // In advanced mode columns and rows 2 to 5 are covered, 4 by 4 = 16 pixels. Compatible mode
    // stops at 4, which gives the 3 by 3 = 9 below.
    EXPECT_EQ(c.Count(kDrawBlack), 16);
    EXPECT_EQ(GetPixel(c.dc, 5, 5), kDrawBlack);
    SetGraphicsMode(c.dc, GM_COMPATIBLE);
    c.Clear(kDrawWhite);
    FillInclusive(c.dc, kDrawBlack, 2, 2, 5, 5);
    EXPECT_EQ(c.Count(kDrawBlack), 9);
}

TEST(GdiShapes, RectangleOutlineInPenInteriorInBrush) {
    Canvas c(7, 5);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, brush);
    // Right and bottom are left out in the default mode, so the shape covers columns 1 to 5 and
    // rows 0 to 3, and the pen takes the outermost pixels of that area.
    Rectangle(c.dc, 1, 0, 6, 4);
    EXPECT_EQ(c.Picture(), (Picture{".#####.", ".#???#.", ".#???#.", ".#####.", "......."}));
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    c.Clear(kDrawWhite);
    Rectangle(c.dc, 1, 0, 6, 4); // without a pen the fill is one smaller
    EXPECT_EQ(c.Picture(), (Picture{".????..", ".????..", ".????..", ".......", "......."}));
    DeleteObject(SelectObject(c.dc, old));
}

TEST(GdiShapes, WidePenIsCentredOnTheOutlineUnlessInsideFrame) {
    Canvas c(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 3, kDrawBlack);
    HGDIOBJ old = SelectObject(c.dc, pen);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    // The outline runs along pixels 2 to 7, and a pen of width 3 adds one pixel on each side of
    // it. It covers 1 to 3 and 6 to 8, leaving a hole at 4 and 5.
    Rectangle(c.dc, 2, 2, 8, 8);
    EXPECT_EQ(c.Picture(),
              (Picture{"..........", ".########.", ".########.", ".########.", ".###..###.",
                       ".###..###.", ".########.", ".########.", ".########.", ".........."}));
    c.Clear(kDrawWhite);
    // Selecting the new pen hands back the 3-wide one, which is deleted at once. The inside-frame
    // pen stays within the box: its 2 pixels cover 2 to 3 and 6 to 7.
    DeleteObject(SelectObject(c.dc, CreatePen(PS_INSIDEFRAME, 2, kDrawBlack)));
    Rectangle(c.dc, 2, 2, 8, 8);
    EXPECT_EQ(c.Picture(),
              (Picture{"..........", "..........", "..######..", "..######..", "..##..##..",
                       "..##..##..", "..######..", "..######..", "..........", ".........."}));
    DeleteObject(SelectObject(c.dc, old));
    EXPECT_FALSE(Ellipse(c.dc, -(1 << 30), 0, 1 << 30, 10)); // wider than an int: refused
}

TEST(GdiShapes, EllipseIsSymmetricInsideItsBox) {
    Canvas c(12, 10);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Advanced mode includes the right and bottom edges, so the box is 10 by 8 pixels, columns 1
    // to 10 and rows 1 to 8. Row widths 4, 8, 10, 10 mirror from top to bottom.
    SetGraphicsMode(c.dc, GM_ADVANCED);
    Ellipse(c.dc, 1, 1, 10, 8);
    const Picture p = c.Picture();
    EXPECT_EQ(p, (Picture{"............", "....####....", "..########..", ".##########.",
                          ".##########.", ".##########.", ".##########.", "..########..",
                          "....####....", "............"}));
}

TEST(GdiShapes, EllipseOutlineAndNullBrush) {
    Canvas c(9, 7);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    // In the default mode a box of (0, 0, 9, 7) fills the canvas exactly. The null brush leaves
    // the interior white, so a gap in the outline would be visible.
    Ellipse(c.dc, 0, 0, 9, 7);
    EXPECT_EQ(c.Picture(), (Picture{"..#####..", ".#.....#.", "#.......#", "#.......#", "#.......#",
                                    ".#.....#.", "..#####.."}));
}

TEST(GdiShapes, RoundRectCorners) {
    Canvas c(10, 6);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Corner ellipses of 4 by 4 are so small that rounding removes a single pixel at each corner.
    RoundRect(c.dc, 0, 0, 10, 6, 4, 4);
    EXPECT_EQ(c.Picture(), (Picture{".########.", "##########", "##########", "##########",
                                    "##########", ".########."}));
}

TEST(GdiShapes, PolygonFillModes) {
    // Two overlapping squares wound the same way: ALTERNATE leaves the overlap empty.
    const POINT points[] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0},
                            {3, 0}, {9, 0}, {9, 4}, {3, 4}, {3, 0}};
    // All ten points form one polygon, and the joins between the squares run along y 0, so they
    // enclose nothing. In columns 3 to 5 a ray crosses two edges, which is even and so empty for
    // ALTERNATE, but the winding number is 2, which WINDING fills.
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(11, 6);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, points, 10);
        const std::string row = mode == ALTERNATE ? "###...###.." : "#########..";
        EXPECT_EQ(c.Picture(), (Picture{row, row, row, row, "...........", "..........."}));
    }
}

TEST(GdiShapes, PolygonWithPenCoversItsVertices) {
    Canvas c(7, 6);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    const POINT triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    // Polygon closes the figure itself. The pen also paints the edge pixels that a bare fill
    // leaves out, so row 0 reaches x 4 and the rows shrink from 5 pixels to 1.
    Polygon(c.dc, triangle, 3);
    EXPECT_EQ(c.Picture(),
              (Picture{"#####..", "####...", "###....", "##.....", "#......", "......."}));
}

TEST(GdiShapes, FillRectFrameRectAndHatch) {
    Canvas c(10, 10);
    HBRUSH black = CreateSolidBrush(kDrawBlack);
    RECT r{1, 1, 4, 3};
    EXPECT_EQ(FillRect(c.dc, &r, black), 1);
    RECT f{5, 0, 9, 4};
    // FrameRect draws its one-pixel border inside the rectangle, here columns 5 to 8 and rows 0 to
    // 3. It uses the brush, not the selected pen.
    FrameRect(c.dc, &f, black);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kDrawBlack);
    RECT h{0, 5, 10, 10};
    // The hatch repeats every 8 pixels from the DC's origin, not from the rectangle's corner.
    // Although the rectangle starts at y 5, the horizontal line falls on y 8 and the vertical ones
    // on x 0 and 8.
    FillRect(c.dc, &h, hatch);
    EXPECT_EQ(c.Picture(),
              (Picture{".....####.", ".###.#..#.", ".###.#..#.", ".....####.", "..........",
                       "#.......#.", "#.......#.", "#.......#.", "##########", "#.......#."}));
    DeleteObject(black);
    DeleteObject(hatch);
}

TEST(GdiShapes, HatchBackgroundFollowsBkModeInShapes) {
    Canvas c(6, 4);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kDrawBlack);
    HGDIOBJ old = SelectObject(c.dc, hatch);
    SetBkColor(c.dc, RGB(255, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    Rectangle(c.dc, 0, 0, 7, 3); // without a pen: rows 0 and 1
    SetBkMode(c.dc, OPAQUE);
    // Without a pen the fill loses one more column and row, so a right edge of 7 is needed to
    // reach column 5. The opaque mode now paints the hatch gaps in the background colour, red.
    Rectangle(c.dc, 0, 2, 7, 5);
    EXPECT_EQ(c.Picture(), (Picture{"#.....", "#.....", "#?????", "#?????"}));
    DeleteObject(SelectObject(c.dc, old));
}

TEST(GdiShapes, InvertRectAndFocusRectUndoThemselves) {
    Canvas c(6, 5);
    RECT r{1, 1, 5, 4};
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.Picture(), (Picture{"......", ".####.", ".####.", ".####.", "......"}));
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.Count(kDrawWhite), 30);
    DrawFocusRect(c.dc, &r); // black text, white background: every other pixel inverted
    // The border pixels whose x + y is even are inverted, such as (1, 1), (3, 1) and (4, 2). Since
    // this is an inversion, the same call again restores them.
    EXPECT_EQ(c.Picture(), (Picture{"......", ".#.#..", "....#.", ".#.#..", "......"}));
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(c.Count(kDrawWhite), 30);
}

TEST(GdiShapes, ViewportAndWindowOriginsMoveDrawing) {
    Canvas c(6, 4);
    SetViewportOrgEx(c.dc, 2, 1, nullptr);
    SetPixel(c.dc, 0, 0, kDrawBlack);
    SetWindowOrgEx(c.dc, 1, 0, nullptr);
    // Device position is logical minus window origin plus viewport origin: x is 1 - 1 + 2 = 2 and
    // y is 2 - 0 + 1 = 3.
    SetPixel(c.dc, 1, 2, kDrawBlack);
    EXPECT_EQ(c.Picture(), (Picture{"......", "..#...", "......", "..#..."}));
}

TEST(GdiShapes, AnisotropicScaling) {
    Canvas c(8, 6);
    // The mode must come first, because the extent calls have no effect in the default MM_TEXT
    // mode.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 1, 1, nullptr);
    SetViewportExtEx(c.dc, 2, 3, nullptr);
    HBRUSH black = CreateSolidBrush(kDrawBlack);
    RECT r{1, 0, 3, 2};
    // One logical unit is 2 pixels wide and 3 high, so the rectangle covers device columns 2 to 5
    // and rows 0 to 5.
    FillRect(c.dc, &r, black);
    EXPECT_EQ(c.Picture(),
              (Picture{"..####..", "..####..", "..####..", "..####..", "..####..", "..####.."}));
    POINT p{3, 2};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 6);
    DPtoLP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 3);
    DeleteObject(black);
}

TEST(GdiShapes, MetricMapModeFlipsY) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_LOMETRIC);
    // A unit is 0.1 mm here, so 254 units are 25.4 mm, or 96 pixels at 96 dots per inch. Logical y
    // grows upwards, so -254 becomes +96.
    POINT p{254, -254}; // one inch right and down
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 96);
    SetMapMode(dc, MM_HIMETRIC);
    // MM_HIMETRIC units are ten times finer, 0.01 mm, so an inch takes 2540 of them.
    POINT q{2540, 0};
    LPtoDP(dc, &q, 1);
    EXPECT_EQ(q.x, 96);
    DeleteDC(dc);
}

TEST(GdiClip, ClipRectanglesAndRegions) {
    Canvas c(8, 4);
    HBRUSH black = CreateSolidBrush(kDrawBlack);
    RECT all{0, 0, 8, 4};
    EXPECT_EQ(IntersectClipRect(c.dc, 1, 0, 7, 4), SIMPLEREGION);
    // Cutting a hole out of the single clip rectangle leaves an area that one rectangle cannot
    // describe, hence COMPLEXREGION. The clip box still spans the outer bounds, 1 to 7.
    EXPECT_EQ(ExcludeClipRect(c.dc, 3, 1, 5, 3), COMPLEXREGION);
    FillRect(c.dc, &all, black);
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 7);
    // A null region removes the clipping, so later drawing reaches the whole canvas again.
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.Picture(), (Picture{".######.", ".##..##.", ".##..##.", ".######."}));

    HRGN region = CreateRectRgn(0, 0, 2, 2);
    HRGN other = CreateRectRgn(6, 2, 8, 4);
    // The destination may also be one of the sources, so region itself grows to hold both separate
    // squares.
    EXPECT_EQ(CombineRgn(region, region, other, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(region, 7, 3));
    EXPECT_FALSE(PtInRegion(region, 3, 3));
    OffsetRgn(region, 0, 0);
    GetRgnBox(region, &box);
    EXPECT_EQ(box.right, 8);
    c.Clear(kDrawWhite);
    SetViewportOrgEx(c.dc, 1, 0, nullptr); // clip regions are in device units
    SelectClipRgn(c.dc, region);
    DeleteObject(region); // the DC keeps its own copy
    // The viewport origin shifts the fill to start at column 1, but the region stays at device
    // columns 0 and 1. Their overlap in the top rows is column 1 alone.
    FillRect(c.dc, &all, black);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.Picture(), (Picture{".#......", ".#......", "......##", "......##"}));
    DeleteObject(other);
    DeleteObject(black);
}

} // namespace
