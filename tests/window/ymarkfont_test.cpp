/*
 * Draws glyphs of YMarkFont into small canvases and checks the resulting pixels, under GDI, GDI+
 * or both. Most cases follow one path: a MarkCanvas is made with a cell size, a margin and a back
 * end, its font draws a code, and the cell or the margin around it is examined. Expected pixels
 * come from written-out maps, from the same primitives drawn by hand, or from the other back end.
 * Further cases cover what surrounds the drawing: colour, clip, selected tools, object counts and
 * the world transform. The font has to be given a size before it draws, and it keeps the text
 * colour it found then.
 */
#include "markfixture.h"
#include "window/ydc_polyfill.h"
#include "window/ydraw.h"
#include "window/ymarkfont.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

using marktest::Backend;
using marktest::CellSize;
using marktest::CodeName;
using marktest::kMarkInk;
using marktest::kMarkPaper;
using marktest::MarkCanvas;

// TEST_P cases run once for each back end. TEST_F cases on the same fixture have no parameter, so
// they name their back end themselves and must not call GetParam.
class MarkGlyphs : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, MarkGlyphs, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             // The suffix has to be unique among the parameters; a third back end
                             // would also be named GdiPlus here and clash.
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

// Small cells, the mark boxes of the chart's zoom levels, large and uneven cells.
const CellSize kAllSizes[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},
                              {7, 7},   {8, 8},   {12, 12}, {16, 16}, {24, 24}, {33, 33},
                              {48, 48}, {64, 64}, {16, 8},  {32, 8},  {8, 24},  {40, 17}};

TEST_P(MarkGlyphs, EveryGlyphStaysInsideItsCell) {
    for (const CellSize size : kAllSizes)
        for (int code = YMarkFont::kFirstCode; code <= YMarkFont::kLastCode; ++code) {
            // A new canvas for each glyph ties stray ink to one code, and the margin of 8 pixels
            // gives that ink a place to show.
            MarkCanvas canvas(size, 8, GetParam());
            canvas.Draw(code);
            EXPECT_EQ(canvas.Outside(), 0)
                << CodeName(code) << " in " << size.width << "x" << size.height;
        }
}

// The printer's page graphics: no smoothing, half-pixel offset, a thin pen of
// several pixels.
TEST_F(MarkGlyphs, PrinterSettingsKeepEveryGlyphInsideItsCell) {
    for (const CellSize size : {CellSize{8, 8}, CellSize{24, 24}, CellSize{50, 50}})
        for (int code = YMarkFont::kFirstCode; code <= YMarkFont::kLastCode; ++code) {
            MarkCanvas canvas(size, 8, Backend::GdiPlus);
            GpGraphics* native = canvas.graphics()->Native();
            GdipSetSmoothingMode(native, Gdiplus::SmoothingModeNone);
            GdipSetPixelOffsetMode(native, Gdiplus::PixelOffsetModeHalf);
            canvas.dc()->SetScales(3.0, 3.0);
            // The canvas comes with its font already sized, so SetSize is called again to let the
            // font meet the new scales before it draws.
            canvas.font().SetSize(size.width, size.height);
            canvas.Draw(code);
            EXPECT_EQ(canvas.Outside(), 0) << CodeName(code) << " in " << size.width;
        }
}

// Groups of glyphs whose pixels are the same, each group in code order.
std::set<std::vector<int>> AlikeGlyphs(CellSize size, Backend backend) {
    // The whole pixel vector is the key, so two codes share an entry only when every pixel agrees.
    // Codes arrive in ascending order, which keeps each group sorted and comparable with a literal
    // such as {0x2071, 0x2075}.
    std::map<std::vector<COLORREF>, std::vector<int>> byPixels;
    for (int code = YMarkFont::kFirstCode; code <= YMarkFont::kLastCode; ++code) {
        MarkCanvas canvas(size, 0, backend);
        canvas.Draw(code);
        byPixels[canvas.Pixels()].push_back(code);
    }
    // Codes that look like no other are left out, so an empty set means that all glyphs differ.
    std::set<std::vector<int>> groups;
    for (const auto& [pixels, codes] : byPixels)
        if (codes.size() > 1) groups.insert(codes);
    return groups;
}

// Below 16 pixels the unit u is 0, so the inner frame of 0x2075 (2u inside)
// falls on the outer one and the glyph is the plain frame 0x2071.
TEST_P(MarkGlyphs, NoTwoAreAlikeAtTheChartsCellSizes) {
    const std::set<std::vector<int>> none;
    const std::set<std::vector<int>> frames = {{0x2071, 0x2075}};
    for (int n : {6, 8, 12})
        EXPECT_EQ(AlikeGlyphs({n, n}, GetParam()), frames) << n;
    // From 16 to 28 pixels u is 1, which puts the inner frame of 0x2075 two pixels inside and sets
    // it apart from 0x2071.
    for (int n : {16, 20, 24, 28})
        EXPECT_EQ(AlikeGlyphs({n, n}, GetParam()), none) << n;
}

// With u = v = 2 (cells of 32 to 47 pixels) the diagonal cross 0x2029, whose
// arms are u wide, is the thin cross 0x206F with its constant 2.
TEST_P(MarkGlyphs, TheTwoCrossesMeetWhenTheUnitIsTwo) {
    const std::set<std::vector<int>> crosses = {{0x2029, 0x206F}};
    EXPECT_EQ(AlikeGlyphs({32, 32}, GetParam()), crosses);
    // At 48 the unit is 3, so the arms of 0x2029 are wider than the constant 2 of 0x206F and the
    // crosses differ again.
    EXPECT_EQ(AlikeGlyphs({48, 48}, GetParam()), std::set<std::vector<int>>{});
}

TEST_P(MarkGlyphs, EveryGlyphShowsAtTheChartsCellSizes) {
    for (int n : {6, 8, 12, 16, 24})
        for (int code = YMarkFont::kFirstCode; code <= YMarkFont::kLastCode; ++code) {
            MarkCanvas canvas({n, n}, 0, GetParam());
            canvas.Draw(code);
            int ink = 0;
            for (COLORREF c : canvas.Pixels())
                ink += drawtest::Near(c, kMarkInk);
            // The bound grows with the cell: more than 3 ink pixels at size 6, more than 12 at
            // size 24. A blank glyph or a lone dot fails.
            EXPECT_GT(ink, n / 2) << CodeName(code) << " at " << n;
        }
}

// A glyph and its cell written out as text, one string for each row from the top and one character
// for each pixel, with # for ink. The strings must match the cell's height and width exactly, as
// the whole map is compared.
struct PinnedCase {
    int code;
    CellSize size;
    std::vector<std::string> expected;
};

// Axis-aligned glyphs: the same pixels under both back ends.
const PinnedCase kAxisAligned[] = {
    {0x2021,
     {16, 16},
     {"................", "................", "................", "................",
      "................", "................", "................", "################",
      "################", "################", "................", "................",
      "................", "................", "................", "................"}},
    // u = 0: the bar shrinks to the centre row.
    {0x2021,
     {12, 6},
     {"............", "............", "............", "############", "............",
      "............"}},
    // t = s = 2: edges of three pixels.
    {0x2025,
     {16, 16},
     {"################", "################", "################", "###..........###",
      "###..........###", "###..........###", "###..........###", "###..........###",
      "###..........###", "###..........###", "###..........###", "###..........###",
      "###..........###", "################", "################", "################"}},
    // Bars at cx - W/5 and cx + W/5 (3 from the centre), v = u = 1.
    {0x202B,
     {16, 16},
     {"....###...###...", "....###...###...", "....###...###...", "....###...###...",
      "################", "################", "################", "....###...###...",
      "....###...###...", "....###...###...", "################", "################",
      "################", "....###...###...", "....###...###...", "....###...###..."}},
    {0x2024, {5, 3}, {"#####", "#####", "#####"}},
    {0x2071, {6, 5}, {"######", "#....#", "#....#", "#....#", "######"}},
    // The inner frame 2u = 2 inside; with v = 0 its top and bottom lie on the outer frame.
    {0x2075,
     {16, 8},
     {"################", "#.#..........#.#", "#.#..........#.#", "#.#..........#.#",
      "#.#..........#.#", "#.#..........#.#", "#.#..........#.#", "################"}},
};

TEST_P(MarkGlyphs, AxisAlignedGlyphsGiveTheirTablePixels) {
    for (const PinnedCase& c : kAxisAligned) {
        MarkCanvas canvas(c.size, 3, GetParam());
        canvas.Draw(c.code);
        EXPECT_EQ(canvas.CellMap(), c.expected) << CodeName(c.code);
    }
}

// GDI's LineTo does not draw the last point of a line. In this frame with two diagonals the
// corners must be ink all the same, and each diagonal gives one pixel a row: row 2 has columns 2
// and 5 between the frame's 0 and 7.
TEST_F(MarkGlyphs, GdiLinesLeaveOutTheirEndPoint) {
    MarkCanvas canvas({8, 8}, 2, Backend::Gdi);
    canvas.Draw(0x2074);
    EXPECT_EQ(canvas.CellMap(),
              (std::vector<std::string>{"########", "##....##", "#.#..#.#", "#..##..#", "#..##..#",
                                        "#.#..#.#", "##....##", "########"}));
}

// Row y has ink from column 0 to 7 - y, eight pixels at the top and one at the bottom, so the
// slanted edge itself belongs to the shape. A bare GDI polygon fill would leave out its right and
// bottom edges.
TEST_F(MarkGlyphs, GdiTriangleCoversItsEdges) {
    MarkCanvas canvas({8, 8}, 2, Backend::Gdi);
    canvas.Draw(0x204A);
    EXPECT_EQ(canvas.CellMap(),
              (std::vector<std::string>{"########", "#######.", "######..", "#####...", "####....",
                                        "###.....", "##......", "#......."}));
}

// Glyphs whose primitives reach past the cell give, inside the cell, the pixels
// of those primitives drawn unclipped, and nothing outside.
struct ReachCase {
    int code;
    CellSize size;
    // Draws the unclipped shapes for a cell whose top-left corner is (x, y). It selects no tools,
    // so the caller must have put the pen and brush into the DC.
    std::function<void(YDC*, int x, int y)> primitives;
};

const ReachCase kReaching[] = {
    // Two slanted bars shifted by W/4 = 4 to either side (t = 2).
    {0x2039,
     {16, 16},
     [](YDC* dc, int x, int y) {
         // The cell has columns 0 to 15. The left bar leaves it at the bottom, down to x - 2, and
         // the right bar at the top, up to x + 17.
         YDC_FillQuad(dc, {x + 7, y}, {x - 2, y + 15}, {x, y + 15}, {x + 9, y});
         YDC_FillQuad(dc, {x + 15, y}, {x + 6, y + 15}, {x + 8, y + 15}, {x + 17, y});
     }},
    {0x2077,
     {16, 16},
     [](YDC* dc, int x, int y) {
         // The bars of 0x2039 with their top and bottom ends exchanged, so they lean the other way
         // and leave the cell at the opposite corners.
         YDC_FillQuad(dc, {x - 2, y}, {x + 7, y + 15}, {x + 9, y + 15}, {x, y});
         YDC_FillQuad(dc, {x + 6, y}, {x + 15, y + 15}, {x + 17, y + 15}, {x + 8, y});
     }},
    // u = 0 and t = s = 1, offsets clamped to 2: dots of 3 by 3 centred 2 off (2, 2).
    {0x2078,
     {4, 4},
     [](YDC* dc, int x, int y) {
         // The centres fall on x + 0 and x + 4 while the cell ends at column 3: the left dot keeps
         // columns 0 and 1, the right one only column 3.
         YDC_DrawEllipse(dc, {x - 1, y + 1, x + 1, y + 3});
         YDC_DrawEllipse(dc, {x + 3, y + 1, x + 5, y + 3});
     }},
    // A circle of W/4 = 8 around the centre of a flat cell.
    {0x206B,
     {32, 8},
     [](YDC* dc, int x, int y) {
         YDC_FillQuad(dc, {x + 23, y}, {x + 4, y + 7}, {x + 8, y + 7}, {x + 27, y});
         // The circle spans rows -4 to 12 of a cell with rows 0 to 7, so it is cut at the top and
         // the bottom but not at the sides.
         YDC_FillEllipse(dc, {x + 8, y - 4, x + 24, y + 12});
     }},
};

TEST_F(MarkGlyphs, ReachingGlyphsAreClippedToTheirCell) {
    // The margin must hold everything the primitives draw outside the cell; the circle of 0x206B
    // reaches furthest, about 5 pixels below it.
    constexpr int kMargin = 8;
    for (const ReachCase& c : kReaching) {
        MarkCanvas glyph(c.size, kMargin, Backend::Gdi);
        glyph.Draw(c.code);
        MarkCanvas table(c.size, kMargin, Backend::Gdi);
        YPen pen(1, kMarkInk);
        YBrush brush(kMarkInk);
        table.dc()->Select(pen);
        table.dc()->Select(brush);
        c.primitives(table.dc(), kMargin, kMargin);
        // Guards the case itself: if the unclipped shapes stayed inside the cell, equal maps would
        // say nothing about clipping.
        ASSERT_GT(table.Outside(), 0) << CodeName(c.code) << " reaches out";
        EXPECT_EQ(glyph.CellMap(), table.CellMap()) << CodeName(c.code);
        EXPECT_EQ(glyph.Outside(), 0) << CodeName(c.code);
    }
}

TEST_P(MarkGlyphs, OtherCodesDrawNothing) {
    MarkCanvas canvas({16, 16}, 4, GetParam());
    // 0x2020 and 0x207C are the neighbours of the valid range. 0x12021 would pass for 0x2021 if
    // the code were cut to 16 bits, and 0x2121 and 0x0021 share its low byte. All are drawn on one
    // canvas, so a single mark from one of them fails the check.
    for (int code : {0x2020, 0x207C, 0x2121, 0x0021, 0x12021, -1, 0})
        canvas.Draw(code);
    for (COLORREF c : canvas.Pixels())
        ASSERT_EQ(c, kMarkPaper);
    EXPECT_FALSE(YMarkFont::IsGlyph(0x2020));
    EXPECT_TRUE(YMarkFont::IsGlyph(0x2021));
    EXPECT_TRUE(YMarkFont::IsGlyph(0x207B));
}

TEST_P(MarkGlyphs, NothingIsDrawnBeforeTheFirstSetSize) {
    MarkCanvas canvas({16, 16}, 4, GetParam());
    // A second font on the same DC is needed because the canvas has already sized its own. 0x2024
    // fills its whole cell, so if it were drawn at all it would show.
    YMarkFont fresh(canvas.dc());
    EXPECT_FALSE(fresh.IsSetUp());
    fresh.DrawGlyph(0x2024, 4, 4);
    for (COLORREF c : canvas.Pixels())
        ASSERT_EQ(c, kMarkPaper);
}

TEST_P(MarkGlyphs, TheColourIsTheTextColourOfTheLastSetSize) {
    constexpr COLORREF kRed = RGB(210, 0, 0);
    MarkCanvas canvas({8, 8}, 0, GetParam());
    // The font was sized before this change, so the next glyph still comes out in the old ink.
    // SetSize has to be called again to take up red, even though the size stays 8 by 8.
    SetTextColor(canvas.dc()->Handle(), kRed);
    canvas.font().DrawGlyph(0x2024, 0, 0);
    EXPECT_EQ(canvas.At(4, 4), kMarkInk);
    EXPECT_EQ(canvas.font().SetSize(8, 8), 8);
    EXPECT_EQ(canvas.font().Color(), kRed);
    canvas.font().DrawGlyph(0x2024, 0, 0);
    EXPECT_EQ(canvas.At(4, 4), kRed);
}

// In these cases u and v are a sixteenth of the width and height, rounded down, and t and s are
// twice that but at least 1: 33 gives u = 2 and t = 4, 15 gives v = 0 and s = 1.
TEST_F(MarkGlyphs, UnitsFollowTheCellSize) {
    const struct {
        CellSize size;
        int u, v, t, s;
    } kCases[] = {{{16, 16}, 1, 1, 2, 2}, {{12, 40}, 0, 2, 1, 4}, {{33, 15}, 2, 0, 4, 1}};
    for (const auto& c : kCases) {
        MarkCanvas canvas(c.size, 0, Backend::Gdi);
        const YMarkFont& f = canvas.font();
        EXPECT_EQ((std::vector<int>{f.UnitX(), f.UnitY(), f.ThickX(), f.ThickY(), f.CellUnits()}),
                  (std::vector<int>{c.u, c.v, c.t, c.s, 16}));
    }
}

TEST_F(MarkGlyphs, ObjectsAreMadeOnlyWhenSizeOrColourChange) {
    MarkCanvas canvas({24, 24}, 0, Backend::Gdi);
    // Counting starts after the canvas has sized its font. The repeated SetSize and the first pass
    // over the glyphs may make objects without limit; what matters is that one more SetSize of the
    // same size and colour adds none, and that a new size does.
    const int made = YGDI_CreatedObjects();
    canvas.font().SetSize(24, 24);
    for (int code = YMarkFont::kFirstCode; code <= YMarkFont::kLastCode; ++code)
        canvas.font().DrawGlyph(code, 0, 0);
    const int drawing = YGDI_CreatedObjects() - made;
    canvas.font().SetSize(24, 24);
    EXPECT_EQ(YGDI_CreatedObjects() - made, drawing) << "same size and colour: nothing new";
    canvas.font().SetSize(32, 32);
    EXPECT_GT(YGDI_CreatedObjects() - made, drawing);
}

TEST_F(MarkGlyphs, GdiObjectsGoWithTheFont) {
    // Taken before the canvas exists, since its own objects have to be gone as well when the block
    // ends.
    const int live = YGDI_LiveObjects();
    {
        MarkCanvas canvas({24, 24}, 0, Backend::Gdi);
        canvas.Draw(0x2078);
        canvas.Draw(0x206C);
    }
    EXPECT_EQ(YGDI_LiveObjects(), live);
}

TEST_F(MarkGlyphs, GdiKeepsTheCallersClip) {
    MarkCanvas canvas({16, 16}, 8, Backend::Gdi);
    HDC hdc = canvas.dc()->Handle();
    // The cell covers columns 8 to 23, so this clip cuts through its middle. 0x2039 needs clipping
    // to its cell, and 0x2024 drawn after it must still be held back by the caller's clip.
    IntersectClipRect(hdc, 0, 0, 16, 32);
    canvas.Draw(0x2039);
    canvas.Draw(0x2024);
    RECT box{};
    GetClipBox(hdc, &box);
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
              (std::vector<LONG>{0, 0, 16, 32}));
    // Reading a pixel with GDI outside the clip region yields CLR_INVALID, so the clip is lifted
    // before columns 16 and 23 are looked at. Column 15 is the last one the clip let through.
    SelectClipRgn(hdc, nullptr);
    EXPECT_EQ(canvas.At(15, 12), kMarkInk);
    EXPECT_EQ(canvas.At(16, 12), kMarkPaper);
    EXPECT_EQ(canvas.At(23, 12), kMarkPaper);
}

TEST_F(MarkGlyphs, GdiplusKeepsTheCallersClipAndTools) {
    MarkCanvas canvas({16, 16}, 8, Backend::GdiPlus);
    YGraphics* g = canvas.graphics();
    GdipSetClipRectI(g->Native(), 0, 0, 16, 32, Gdiplus::CombineModeReplace);
    GpPen* pen = nullptr;
    GpSolidFill* brush = nullptr;
    // Green differs from the mark ink, so a glyph drawn with the caller's tools would show in the
    // pixel check, and the pointer checks would show tools that were not put back.
    GdipCreatePen1(0xFF00FF00, 1, Gdiplus::UnitWorld, &pen);
    GdipCreateSolidFill(0xFF00FF00, &brush);
    g->SetPen(pen);
    g->SetBrush(brush);
    canvas.Draw(0x2039);
    canvas.Draw(0x2024);
    EXPECT_EQ(g->Pen(), pen);
    EXPECT_EQ(g->Brush(), brush);
    EXPECT_EQ(g->LastStatus(), Gdiplus::Ok);
    EXPECT_EQ(canvas.At(15, 12), kMarkInk);
    EXPECT_EQ(canvas.At(16, 12), kMarkPaper) << "the caller's clip stays";
    // The test owns the pen and brush, so they are taken out of the graphics before they are
    // deleted.
    g->SetPen(nullptr);
    g->SetBrush(nullptr);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
}

TEST_F(MarkGlyphs, AChangedBackEndGetsNewObjectsInTheSameColour) {
    MarkCanvas canvas({8, 8}, 0, Backend::Gdi);
    // No SetSize follows this change, so the glyph drawn through GDI+ must still have the ink
    // colour even though its objects are made anew.
    SetTextColor(canvas.dc()->Handle(), RGB(0, 200, 0));
    {
        YGraphics g(canvas.dc());
        canvas.Draw(0x2024);
        EXPECT_TRUE(canvas.font().UsesGdiplus());
        // GDI+ may hold drawing back; the flush brings it to the bitmap before the pixel is read.
        GdipFlush(g.Native(), Gdiplus::FlushIntentionFlush);
    }
    EXPECT_EQ(canvas.At(3, 3), kMarkInk);
    // Dropping the GDI+ objects leaves the font without a set-up. With the graphics gone, the next
    // SetSize goes back to GDI.
    canvas.font().FreeGdiplus();
    EXPECT_FALSE(canvas.font().IsSetUp());
    canvas.font().SetSize(8, 8);
    EXPECT_FALSE(canvas.font().UsesGdiplus());
    EXPECT_TRUE(canvas.font().IsSetUp());
}

// The print preview draws in hundredths of a millimetre scaled to its pixels,
// aliased, with the half-pixel offset: a cell of 129 units is under five
// pixels and a stroke under one; every cell still shows the whole cross.
TEST_F(MarkGlyphs, GlyphsUnderAScalingWorldKeepEveryStrokeInEveryCell) {
    constexpr double kScale = 0.0377;
    MarkCanvas canvas({220, 12}, 0, Backend::GdiPlus);
    GpGraphics* g = canvas.graphics()->Native();
    GdipSetSmoothingMode(g, Gdiplus::SmoothingModeNone);
    GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
    GdipScaleWorldTransform(g, static_cast<float>(kScale), static_cast<float>(kScale),
                            Gdiplus::MatrixOrderPrepend);
    canvas.font().SetSize(129, 130);
    // The step of 260 units is about 9.8 pixels, so the cells start at different fractions of a
    // pixel and a stroke that vanishes only at some positions is caught. The last cell ends near
    // pixel 195 of 220.
    for (int i = 0; i < 20; ++i)
        canvas.font().DrawGlyph(0x2023, 100 + 260 * i, 100);
    const auto device = [&](int v) { return static_cast<int>(std::lround(v * kScale)); };
    for (int i = 0; i < 20; ++i) {
        const int x0 = device(100 + 260 * i), x1 = device(229 + 260 * i);
        // The strokes are told apart by their extent: a level stroke under one pixel thick cannot
        // by itself ink three rows, so three rows need the upright one, and likewise for columns.
        std::set<int> rows, columns;
        for (int y = device(100); y < device(230); ++y)
            for (int x = x0; x < x1; ++x)
                if (canvas.At(x, y) != kMarkPaper) {
                    rows.insert(y);
                    columns.insert(x);
                }
        EXPECT_GE(rows.size(), 3u) << "cell " << i << ": the upright stroke";
        EXPECT_GE(columns.size(), 3u) << "cell " << i << ": the cross stroke";
    }
    GpMatrix* world = nullptr;
    GdipCreateMatrix(&world);
    GdipGetWorldTransform(g, world);
    Gdiplus::REAL m[6] = {};
    GdipGetMatrixElements(world, m);
    GdipDeleteMatrix(world);
    EXPECT_NEAR(m[0], kScale, 1e-6) << "the world transform is given back";
}

// Smoothing is left as the canvas has it, unlike in the cases for slants and rings, which turn it
// off before comparing.
TEST_F(MarkGlyphs, AxisAlignedGlyphsCoverTheSamePixelsWithEitherBackEnd) {
    for (int code :
         {0x2022, 0x2023, 0x2026, 0x2034, 0x2037, 0x203D, 0x2052, 0x2062, 0x2064, 0x2071, 0x2075})
        for (int n : {8, 12, 16, 24}) {
            MarkCanvas gdi({n, n}, 2, Backend::Gdi);
            MarkCanvas plus({n, n}, 2, Backend::GdiPlus);
            gdi.Draw(code);
            plus.Draw(code);
            EXPECT_EQ(gdi.CellMap(), plus.CellMap()) << CodeName(code) << " at " << n;
        }
}

TEST_F(MarkGlyphs, ThinSlantsShowUnderGdiplusAsUnderGdi) {
    // Below 16 pixels the diagonal of 0x2056 is a quadrilateral of no area.
    MarkCanvas gdi({8, 8}, 0, Backend::Gdi);
    MarkCanvas plus({8, 8}, 0, Backend::GdiPlus);
    GdipSetSmoothingMode(plus.graphics()->Native(), Gdiplus::SmoothingModeNone);
    gdi.Draw(0x2056);
    plus.Draw(0x2056);
    EXPECT_EQ(plus.CellMap(), gdi.CellMap());
    // Two blank maps would be equal too, so a pixel in the middle is checked for ink.
    EXPECT_EQ(gdi.At(4, 4), kMarkInk);
}

} // namespace

namespace {

// The smallest box of ink-coloured pixels in the cell, as left, top, right, bottom.
std::vector<int> InkBox(MarkCanvas& canvas) {
    // The start values lie beyond any cell, so the first ink pixel sets all four sides. Without
    // ink they are returned as they are and match no real box.
    std::vector<int> box{1 << 20, 1 << 20, -1, -1};
    const std::vector<std::string> rows = canvas.CellMap();
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] == '#') {
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                       std::max(box[3], y)};
            }
    return box;
}

TEST_F(MarkGlyphs, ThickRingsFillTheCellWithEitherBackEnd) {
    for (int n : {16, 24, 48})
        for (int code : {0x206C, 0x206D, 0x2070}) {
            MarkCanvas gdi({n, n}, 2, Backend::Gdi);
            MarkCanvas plus({n, n}, 2, Backend::GdiPlus);
            GdipSetSmoothingMode(plus.graphics()->Native(), Gdiplus::SmoothingModeNone);
            gdi.Draw(code);
            plus.Draw(code);
            // The GDI box is pinned to the full cell first, {0, 0, 15, 15} at 16, so the
            // comparison that follows holds GDI+ to the same edges.
            EXPECT_EQ(InkBox(gdi), (std::vector<int>{0, 0, n - 1, n - 1})) << CodeName(code);
            EXPECT_EQ(InkBox(plus), InkBox(gdi)) << CodeName(code) << " at " << n;
        }
}

} // namespace
