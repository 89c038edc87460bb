/*
 * Draws single glyphs on small surfaces and compares the resulting pixels with expected pictures
 * written as text. A surface is made for one back end, a glyph function draws through its device
 * context, and the result is read back as a character map, as the extent of the marked pixels or
 * as their number. The filled arrows, triangles, ticks and line glyphs are checked under GDI,
 * while the stepped arrows and the cell fill run under both GDI and GDI+ against the same
 * expectations. Ink and fill have separate characters, so a shape drawn with the wrong one of the
 * two fails as well.
 */
#include "drawfixture.h"
#include "window/ydraw.h"
#include "window/yglyph.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using drawtest::Backend;
using drawtest::kFill;
using drawtest::kInk;
using drawtest::Surface;
using Rows = std::vector<std::string>;

// Ink lines 'o', brush fills '#'.
Rows Drawn(Surface& s) {
    return s.Map({{kInk, 'o'}, {kFill, '#'}});
}

// One arrow with its expected picture. The edges of rect are inclusive, so {0, 0, 8, 8} needs 9
// rows of 9 characters. The size of want also sets the size of the surface, so the two have to be
// changed together.
struct ArrowCase {
    const char* name;
    int flags;
    YRect rect;
    Rows want;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the first row as the measure, so a picture needs at least one row and all its rows must be
// equally long.
int WidthOf(const Rows& rows) {
    return static_cast<int>(rows.front().size());
}

int HeightOf(const Rows& rows) {
    return static_cast<int>(rows.size());
}

// Filled arrows under GDI: the polygon and its border pen in the brush colour;
// bars, base lines and frames in the caller's pen.
const ArrowCase kFilledArrows[] = {
    {"LeftOddSizeTipOnTheMiddleRow",
     kGlyphLeft,
     {0, 0, 8, 8},
     {"........#", "......###", "....#####", "..#######", "#########", ".########", "...######",
      ".....####", ".......##"}},
    {"LeftEvenSizeTipOneRowLower",
     kGlyphLeft,
     {0, 0, 7, 7},
     {".......#", ".....###", "....####", "...#####", ".#######", "########", "..######",
      "......##"}},
    {"Right",
     kGlyphRight,
     {0, 0, 8, 8},
     {"#........", "###......", "#####....", "#######..", "#########", "########.", "######...",
      "####.....", "##......."}},
    {"UpWiderThanHigh",
     kGlyphUp,
     {0, 0, 10, 5},
     {".....#.....", "....###....", "...#####...", "..#######..", ".#########.", "###########"}},
    {"DownWiderThanHigh",
     kGlyphDown,
     {0, 0, 10, 5},
     {"###########", ".#########.", "..#######..", "...#####...", "....###....", ".....#....."}},
    {"BarOnTheTipSide",
     kGlyphLeft | kArrowBar,
     {0, 0, 8, 8},
     {"o.......#", "o.....###", "o...#####", "o.#######", "o########", "o########", "o..######",
      "o....####", "o......##"}},
    {"DoubleArrowTwoTriangles",
     kGlyphLeft | kArrowDouble,
     {0, 0, 8, 8},
     {"....#...#", "...##..##", "..###.###", ".########", "#########", ".########", "..###.###",
      "...##..##", "....#...#"}},
    {"DoubleDown",
     kGlyphDown | kArrowDouble,
     {0, 0, 8, 8},
     {"#########", ".#######.", "..#####..", "...###...", "#########", ".#######.", "..#####..",
      "...###...", "....#...."}},
    {"NarrowCentredAlongTheAxis",
     kGlyphLeft | kArrowNarrow,
     {0, 0, 8, 8},
     {"......#..", ".....##..", "....###..", "...####..", "..#####..", "...####..", "....###..",
      ".....##..", "......#.."}},
    {"NarrowUp",
     kGlyphUp | kArrowNarrow,
     {0, 0, 8, 8},
     {".........", ".........", "....#....", "...###...", "..#####..", ".#######.", "#########",
      ".........", "........."}},
    {"BaseLineAcrossTheFrame",
     kGlyphLeft | kArrowBaseLine,
     {0, 0, 12, 12},
     {"ooooooooooooo", "o.........o.o", "o.........o.o", "o.......##o.o", "o.....####o.o",
      "o...######o.o", "o.########o.o", "o..#######o.o", "o....#####o.o", "o......###o.o",
      "o........#o.o", "o.........o.o", "ooooooooooooo"}},
    {"NoDirectionOnlyTheFrame",
     5 | kArrowFramed,
     {0, 0, 8, 8},
     {"ooooooooo", "o.......o", "o.......o", "o.......o", "o.......o", "o.......o", "o.......o",
      "o.......o", "ooooooooo"}},
};

// The first two cases pin down the rounding of the tip. With 9 rows the tip is on the middle row,
// 9 / 2 = 4, but with 8 rows it is on row 8 / 2 + 1 = 5, one below the upper half's neighbour.
// Changing that rounding shifts the whole outline and breaks the even-sized cases.
class FilledArrow : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(FilledArrow, DrawsItsPixels) {
    const ArrowCase& c = GetParam();
    // The surface is exactly as large as the picture, so the comparison also covers the pixels
    // that must stay blank.
    Surface s(WidthOf(c.want), HeightOf(c.want), Backend::Gdi);
    YDC_DrawArrowGlyph(s.dc(), c.flags, c.rect);
    EXPECT_EQ(Drawn(s), c.want);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Glyph, FilledArrow, ::testing::ValuesIn(kFilledArrows),
                         [](const auto& info) { return std::string(info.param.name); });

// Works on a larger surface than the table does and checks three things apart: the frame on the
// outer edge, the blank ring inside it, and the arrow in the rectangle that is left.
TEST(FilledArrowFrame, InsetByTwoAndFramedInTheCallersPen) {
    Surface s(16, 16, Backend::Gdi);
    YDC_DrawArrowGlyph(s.dc(), kGlyphLeft | kArrowFramed, {0, 0, 15, 15});
    const Rows map = Drawn(s);
    // One loop covers all four sides, because the surface is square and the frame runs along its
    // edge, on rows and columns 0 and 15.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(map[0][i], 'o');
        EXPECT_EQ(map[15][i], 'o');
        EXPECT_EQ(map[i][0], 'o');
        EXPECT_EQ(map[i][15], 'o');
    }
    // The arrow in (2, 2, 13, 13): W = 12, so the tip is on row 2 + 7.
    EXPECT_EQ(map[9].substr(0, 4), "o.##");
    // The arrow's base fills column 13 from row 2 to row 13, the full height of the inset
    // rectangle.
    for (int y = 2; y <= 13; ++y)
        EXPECT_EQ(map[y][13], '#') << y;
    // Columns 1 and 14 must stay blank between the frame and the arrow. They are joined into one
    // string so that a single comparison checks both.
    for (int y = 1; y <= 14; ++y)
        EXPECT_EQ(map[y].substr(14, 1) + map[y].substr(1, 1), "..") << y;
    // Filling the arrow needs a border pen in the brush colour, so this checks that the caller's
    // pen is selected again afterwards.
    EXPECT_EQ(s.dc()->SlotObject(YDC::kSlotPen), &s.pen());
}

// Stepped arrows are made of axis-aligned lines: the same pixels in both back ends.
const ArrowCase kSteppedArrows[] = {
    {"LeftTwoColumnsPerStep",
     kGlyphLeft,
     {0, 0, 8, 8},
     {"........o", "......ooo", "....ooooo", "..ooooooo", ".oooooooo", "..ooooooo", "....ooooo",
      "......ooo", "........o"}},
    {"UpTwoRowsPerStep",
     kGlyphUp,
     {0, 0, 8, 8},
     {".........", "....o....", "...ooo...", "...ooo...", "..ooooo..", "..ooooo..", ".ooooooo.",
      ".ooooooo.", "ooooooooo"}},
    {"RightNarrowOneColumnPerStep",
     kGlyphRight | kArrowNarrow,
     {0, 0, 8, 8},
     {"o........", "oo.......", "ooo......", "oooo.....", "ooooo....", "oooo.....", "ooo......",
      "oo.......", "o........"}},
    {"DoubleLeft",
     kGlyphLeft | kArrowDouble,
     {0, 0, 8, 8},
     {"....o...o", "..ooo.ooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo",
      "..ooo.ooo", "....o...o"}},
    {"DownWithBarAndBaseLine",
     kGlyphDown | kArrowBar | kArrowBaseLine,
     {0, 0, 10, 10},
     {"ooooooooooo", "o.........o", "ooooooooooo", "o..ooooo..o", "o..ooooo..o", "o...ooo...o",
      "o...ooo...o", "o....o....o", "o.ooooooo.o", "o.........o", "ooooooooooo"}},
};

// Takes the parameter through WithParamInterface because GdiPlusTest is already the fixture base.
// TestWithParam would bring in a second testing::Test.
class SteppedArrow : public drawtest::GdiPlusTest,
                     public ::testing::WithParamInterface<std::tuple<ArrowCase, Backend>> {};

TEST_P(SteppedArrow, DrawsItsPixels) {
    const auto& [c, backend] = GetParam();
    Surface s(WidthOf(c.want), HeightOf(c.want), backend);
    // The call is the same for both back ends. The surface decides which one the device context
    // draws with, so one expected picture serves both.
    YDC_DrawArrowGlyphEx(s.dc(), c.flags, c.rect);
    EXPECT_EQ(Drawn(s), c.want);
}

// Combine pairs each of the five arrows with both back ends, which gives ten tests.
INSTANTIATE_TEST_SUITE_P(Glyph, SteppedArrow,
                         ::testing::Combine(::testing::ValuesIn(kSteppedArrows),
                                            ::testing::Values(Backend::Gdi, Backend::GdiPlus)),
                         [](const auto& info) {
                             // The back end is added to the name because each arrow occurs twice
                             // and test names must be unique.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Backend::Gdi ? "_Gdi" : "_GdiPlus");
                         });

struct TriangleCase {
    int kind;
    Rows want;
};

// Kinds 1 to 4 put the right angle at the top left, top right, bottom left and bottom right. Kinds
// 0 and 5 lie just outside that range and must draw nothing.
class Triangle : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(Triangle, RightAngleAtItsCorner) {
    Surface s(6, 6, Backend::Gdi);
    // The rectangle covers the whole 6 by 6 surface, so the two short sides are 6 pixels long and
    // each row differs from the next by one pixel.
    YDC_DrawTriangle(s.dc(), GetParam().kind, {0, 0, 5, 5});
    EXPECT_EQ(Drawn(s), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Glyph, Triangle,
    ::testing::Values(TriangleCase{1, {"######", "#####.", "####..", "###...", "##....", "#....."}},
                      TriangleCase{2, {"######", ".#####", "..####", "...###", "....##", ".....#"}},
                      TriangleCase{3, {"#.....", "##....", "###...", "####..", "#####.", "######"}},
                      TriangleCase{4, {".....#", "....##", "...###", "..####", ".#####", "######"}},
                      TriangleCase{0, {"......", "......", "......", "......", "......", "......"}},
                      TriangleCase{5,
                                   {"......", "......", "......", "......", "......", "......"}}),
    [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// The first tick goes down from (0, 8) to (3, 11) and up to (10, 4). The other two are the same
// line moved down by one and two rows, so the lowest point is on row 13. That is below the
// rectangle's bottom edge at 11, which is why the surface has 14 rows.
TEST(Tick, ThicknessThreeDrawsThreeParallelTicks) {
    Surface s(12, 14, Backend::Gdi);
    YDC_DrawTick(s.dc(), 3, {0, 0, 11, 11});
    EXPECT_EQ(Drawn(s), (Rows{
                            "............",
                            "............",
                            "............",
                            "............",
                            "..........o.",
                            ".........oo.",
                            "........ooo.",
                            ".......ooo..",
                            "o.....ooo...",
                            "oo...ooo....",
                            "ooo.ooo.....",
                            ".ooooo......",
                            "..ooo.......",
                            "...o........",
                        }));
}

// With one copy fewer the lowest point is on row 12 and row 13 stays blank. Row 8 shows both
// copies side by side: the first crosses it at column 6 and the second at column 7.
TEST(Tick, ThicknessTwoDrawsTwo) {
    Surface s(12, 14, Backend::Gdi);
    YDC_DrawTick(s.dc(), 2, {0, 0, 11, 11});
    const Rows map = Drawn(s);
    EXPECT_EQ(map[12], "...o........");
    EXPECT_EQ(map[13], "............");
    EXPECT_EQ(map[8], "o.....oo....");
}

// The last two arguments are the tip and not a corner. Size 5 puts the base on row 10 - 5 = 5,
// where it is 5 pixels wide, from column 8 to 12, and the head narrows to one pixel at (10, 10).
// Rows 4 and 11 check that nothing goes beyond either end.
TEST(ArrowHead, PointingDownFromItsTip) {
    Surface s(15, 12, Backend::Gdi);
    YDC_DrawArrowHead(s.dc(), 5, kGlyphDown, 10, 10);
    const Rows map = Drawn(s);
    EXPECT_EQ(map[4], "...............");
    EXPECT_EQ(map[5], "........#####..");
    EXPECT_EQ(map[7], ".........###...");
    EXPECT_EQ(map[10], "..........#....");
    EXPECT_EQ(map[11], "...............");
}

TEST(ArrowHead, EachDirectionPointsAtTheTip) {
    struct Case {
        int direction;
        YRect extent;
    };
    // All four heads share the tip (5, 7) and size 4, so each extent reaches 4 pixels back from
    // the tip and 2 to either side. Pointing left, that gives columns 5 to 9 and rows 5 to 9.
    for (const Case& c : {Case{kGlyphLeft, {5, 5, 9, 9}}, Case{kGlyphRight, {1, 5, 5, 9}},
                          Case{kGlyphUp, {3, 7, 7, 11}}, Case{kGlyphDown, {3, 3, 7, 7}}}) {
        SCOPED_TRACE(c.direction);
        Surface s(14, 14, Backend::Gdi);
        YDC_DrawArrowHead(s.dc(), 4, c.direction, 5, 7);
        const YRect e = s.Extent();
        EXPECT_EQ(e.left, c.extent.left);
        EXPECT_EQ(e.top, c.extent.top);
        EXPECT_EQ(e.right, c.extent.right);
        EXPECT_EQ(e.bottom, c.extent.bottom);
    }
    // Direction 4 is none of the four above and must leave the surface untouched.
    Surface s(14, 14, Backend::Gdi);
    YDC_DrawArrowHead(s.dc(), 4, 4, 5, 7);
    EXPECT_EQ(s.Marked(), 0);
}

// The arguments after the kind are the cell's left edge and its baseline. With the baseline at 13
// the arrow takes rows 2 to 12, so the baseline row itself stays blank. Its shaft is in column 4,
// and row 9 is one of the rows widened by the head.
TEST(LineGlyphs, ArrowInCellEndsAboveTheBaseline) {
    Surface s(10, 14, Backend::Gdi);
    YDC_DrawArrowInCell(s.dc(), 1, 0, 13);
    const Rows map = Drawn(s);
    EXPECT_EQ(map[1], "..........");
    EXPECT_EQ(map[2], "....o.....");
    EXPECT_EQ(map[9], "...ooo....");
    EXPECT_EQ(map[12], "....o.....");
    EXPECT_EQ(map[13], "..........");
}

// Kind 0 of the same function draws two diagonals that meet at (2, 6). They start at (6, 2) and
// (6, 10), four pixels away in each direction, so both arms have the same length.
TEST(LineGlyphs, ChevronOpensToTheRight) {
    Surface s(10, 14, Backend::Gdi);
    YDC_DrawArrowInCell(s.dc(), 0, 0, 13);
    const Rows map = Drawn(s);
    EXPECT_EQ(map[2], "......o...");
    EXPECT_EQ(map[6], "..o.......");
    EXPECT_EQ(map[10], "......o...");
    EXPECT_EQ(map[11], "..........");
}

// The shaft is on row 3 and ends at column 8, the rectangle's inclusive right edge, where both
// strokes of the head meet. It lies above the middle row 4, so mirroring or centring the glyph
// would change this picture.
TEST(LineGlyphs, SideArrowPointsRight) {
    Surface s(10, 9, Backend::Gdi);
    YDC_DrawSideArrowLines(s.dc(), {0, 0, 8, 8});
    EXPECT_EQ(Drawn(s), (Rows{
                            "..........",
                            "......o...",
                            ".......o..",
                            ".oooooooo.",
                            ".......o..",
                            "......o...",
                            "..........",
                            "..........",
                            "..........",
                        }));
}

class FillCellInset : public drawtest::GdiPlusTest,
                      public ::testing::WithParamInterface<Backend> {};

TEST_P(FillCellInset, FillsTheCellInTheBrushColour) {
    Surface s(10, 14, GetParam());
    YBrush grey(0x808080);
    // From left 0 and baseline 13 the fill covers columns 2 to 7 and rows 1 to 12.
    YDC_FillCellInset(s.dc(), &grey, 0, 13);
    const YRect e = s.Extent();
    EXPECT_EQ(e.left, 2);
    EXPECT_EQ(e.top, 1);
    EXPECT_EQ(e.right, 7);
    EXPECT_EQ(e.bottom, 12);
    EXPECT_EQ(s.At(4, 6), 0x808080u);
    // The extent alone would also fit an outline. A count equal to the full area, 6 * 12 = 72,
    // shows that the fill has no holes.
    EXPECT_EQ(s.Marked(), 6 * 12);
    if (s.graphics()) {
        // The binding keeps its own brush for later fills.
        YDC_FillRect(s.dc(), {0, 0, 0, 0});
        // Since edges are inclusive, the rectangle {0, 0, 0, 0} is one pixel. It must have the
        // surface's fill colour and not the grey of the brush passed in earlier.
        EXPECT_EQ(s.At(0, 0), kFill);
    }
}

INSTANTIATE_TEST_SUITE_P(Glyph, FillCellInset, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

} // namespace
