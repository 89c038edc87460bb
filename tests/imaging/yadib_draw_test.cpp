// Raster primitives: pixel-exact grids of the patterned lines, rectangles,
// frames, spans and ellipses, clipping against a larger plane, and the flood
// fill against a plain breadth-first fill.
#include "imaging/yadib_draw.h"

#include "tests/window/pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace imagingtest {
namespace {

// An 8-bit plane of zeros.
void MakePlane(YDIB* plane, int width, int height, int bits = 8) {
    // ASSERT_TRUE returns from this helper only, not from the test that called it. After a failed
    // allocation the caller records the failure but goes on with a plane that was not set up.
    ASSERT_TRUE(plane->Allocate(bits, width, height));
    plane->Fill(0);
}

// Rows as text: '#' for a non-zero pixel.
std::vector<std::string> Grid(const YDIB& plane) {
    // Any non-zero value becomes '#', so a grid shows where something was drawn but not which
    // value. Tests that depend on the value read GetPixel instead.
    std::vector<std::string> rows;
    for (int y = 0; y < plane.Height(); ++y) {
        std::string row;
        for (int x = 0; x < plane.Width(); ++x)
            row += plane.GetPixel(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The plane drawn from a grid ('#' becomes 1).
void FromGrid(YDIB* plane, const std::vector<std::string>& rows) {
    // The first row sets the width, so the grid needs at least one row, and every row must be as
    // long as the first. A shorter one would be indexed past its end.
    MakePlane(plane, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < plane->Height(); ++y)
        for (int x = 0; x < plane->Width(); ++x)
            plane->SetPixel(x, y, rows[y][x] == '#' ? 1 : 0);
}

// The length is not a count but a run of one bits, one for each pattern position: four characters
// give 0xF, eight give 0xFF.
struct Pat {
    std::uint32_t value, length;
};

Pat Parse(const char* text) {
    Pat p{};
    YPBox_ParseBitPattern(text, &p.value, &p.length);
    return p;
}

// The first character lands in bit 0, so "11001100" reads as 0x33 and not 0xCC. A character other
// than '1' still takes a position but leaves its bit off: "1x1" gives value 5 with length 7. A
// null text means solid, while an empty one gives zero for both.
TEST(YADIBDraw, BitPatternFromText) {
    struct Case {
        const char* text;
        std::uint32_t value, length;
    };
    // Forty characters are more than the 32 bits of a pattern word, and both words must end up
    // with all bits on. The string is a named local because the table below keeps only its c_str
    // pointer.
    const std::string ones40(40, '1');
    const Case cases[] = {
        {"1111", 0xF, 0xF},
        {"10101010", 0x55, 0xFF},
        {"11001100", 0x33, 0xFF},
        {nullptr, 255, 255},
        {"", 0, 0},
        {"1x1", 0x5, 0x7},
        {ones40.c_str(), 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        const Pat p = Parse(c.text);
        EXPECT_EQ(p.value, c.value) << (c.text ? c.text : "(none)");
        EXPECT_EQ(p.length, c.length) << (c.text ? c.text : "(none)");
    }
}

TEST(YADIBDraw, PatternedLinesAlongARow) {
    struct Case {
        const char* pattern;
        int x1, x2;
        const char* row;
    };
    // The third case runs from right to left and must cover the same cells as the first. Patterns
    // shorter than the line repeat: "01" over cells 0 to 3 turns on 1 and 3.
    const Case cases[] = {
        {"1111", 0, 9, "##########.."},
        {"11111111", 0, 9, "##########.."},
        {nullptr, 9, 0, "##########.."},
        {"10101010", 0, 6, "#.#.#.#....."},
        // The end cell is always a candidate: the pattern bit after the last cell is on.
        {"10101010", 0, 5, "#.#.##......"},
        {"11001100", 0, 9, "##..##..##.."},
        {"01", 0, 3, ".#.#........"},
        // Coinciding end cells draw that cell whatever the pattern.
        {"01", 3, 3, "...#........"},
        {"0000", 5, 5, ".....#......"},
    };
    for (const Case& c : cases) {
        YDIB plane;
        // The plane is 12 wide while the longest line ends at cell 9, so the two spare columns
        // reveal a line that runs on too far.
        MakePlane(&plane, 12, 1);
        const Pat p = Parse(c.pattern);
        // After the plane come the value, the cell size, the two pattern words and then the end
        // points, which are both part of the line.
        YADIB_DrawLine(&plane, 1, 1, p.value, p.length, c.x1, 0, c.x2, 0);
        EXPECT_EQ(Grid(plane)[0], c.row) << (c.pattern ? c.pattern : "(none)") << " " << c.x1;
    }
}

TEST(YADIBDraw, LinesAndShapesAsGrids) {
    struct Case {
        const char* name;
        int width, height;
        // Each case brings its own drawing call, so primitives with different parameter lists can
        // share one table and one loop.
        std::function<void(YDIB*)> draw;
        std::vector<std::string> expected;
    };
    // The lambdas in the table capture these two patterns by reference, so both must be declared
    // before the table and stay in scope until the loop below has run.
    const Pat solid = Parse("1111");
    const Pat alt = Parse("10");
    // Most coordinates are pixels and both corners are included: a line of cells 2 from x 0 to 6
    // covers columns 0 to 7. The span counts in cells instead, so cells 1 to 2 in cell row 1 with
    // size 2 become columns 2 to 5 of rows 2 and 3. A frame of two is two nested rectangles, which
    // on 6 x 5 leaves only the two middle pixels of row 2 empty.
    const Case cases[] = {
        {"line of cells 2",
         10,
         3,
         [](YDIB* d) { YADIB_DrawLine(d, 1, 2, 0xF, 0xF, 0, 0, 6, 0); },
         {"########..", "########..", ".........."}},
        {"steep line",
         2,
         5,
         [&](YDIB* d) { YADIB_DrawLine(d, 1, 1, solid.value, solid.length, 0, 0, 1, 4); },
         {"#.", "#.", ".#", ".#", ".#"}},
        {"diagonal",
         4,
         4,
         [&](YDIB* d) { YADIB_DrawLine(d, 1, 1, solid.value, solid.length, 3, 3, 0, 0); },
         {"#...", ".#..", "..#.", "...#"}},
        {"rectangle restarts the pattern",
         5,
         5,
         [&](YDIB* d) { YADIB_DrawRect(d, 1, 1, alt.value, alt.length, 0, 0, 4, 4); },
         {"#.#.#", ".....", "#...#", ".....", "#.#.#"}},
        {"frame of two",
         6,
         5,
         [&](YDIB* d) { YADIB_DrawFrame(2, d, 1, 1, solid.value, solid.length, 0, 0, 5, 4); },
         {"######", "######", "##..##", "######", "######"}},
        {"box",
         5,
         4,
         [](YDIB* d) { YADIB_FillBox(d, 1, 1, 1, 3, 2); },
         {".....", ".###.", ".###.", "....."}},
        {"box corners not reordered",
         5,
         4,
         [](YDIB* d) { YADIB_FillBox(d, 1, 3, 1, 1, 2); },
         {".....", ".....", ".....", "....."}},
        {"dot of cell 2",
         4,
         3,
         [](YDIB* d) { YADIB_PlotDot(d, 1, 1, 1, 2); },
         {"....", ".##.", ".##."}},
        {"span of cells 2",
         8,
         4,
         [](YDIB* d) { YADIB_DrawSpan(d, 1, 1, 1, 2, 2); },
         {"........", "........", "..####..", "..####.."}},
        {"ellipse 2 by 2 cells",
         2,
         2,
         [&](YDIB* d) { YADIB_DrawEllipse(d, 1, 1, alt.value, alt.length, 0, 0, 1, 1); },
         {"##", "##"}},
        {"ellipse 3 by 3 cells",
         3,
         3,
         [&](YDIB* d) { YADIB_DrawEllipse(d, 1, 1, solid.value, solid.length, 0, 0, 2, 2); },
         {".#.", "#.#", ".#."}},
        {"ellipse 5 by 3 cells",
         5,
         3,
         [&](YDIB* d) { YADIB_DrawEllipse(d, 1, 1, solid.value, solid.length, 0, 0, 4, 2); },
         {".###.", "#...#", ".###."}},
        {"filled ellipse 5 by 3",
         5,
         3,
         [](YDIB* d) { YADIB_FillEllipse(d, 1, 1, 0, 0, 4, 2); },
         {".###.", "#####", ".###."}},
        {"filled ellipse of cells 2",
         4,
         4,
         [](YDIB* d) { YADIB_FillEllipse(d, 1, 2, 0, 0, 3, 3); },
         {"####", "####", "####", "####"}},
        {"one-row ellipse stays in its row",
         9,
         3,
         [&](YDIB* d) { YADIB_DrawEllipse(d, 1, 1, solid.value, solid.length, 0, 1, 8, 1); },
         {".........", "#########", "........."}},
        {"one-cell ellipse",
         3,
         3,
         [](YDIB* d) { YADIB_FillEllipse(d, 1, 1, 1, 1, 1, 1); },
         {"...", ".#.", "..."}},
        {"flat ellipse reaches its sides",
         21,
         3,
         [](YDIB* d) { YADIB_FillEllipse(d, 1, 1, 0, 0, 20, 2); },
         {"...###############...", "#####################", "...###############..."}},
    };
    // The plane is created with the size of the case, and the expected rows must match it in
    // number and length, because whole grids are compared.
    for (const Case& c : cases) {
        YDIB plane;
        MakePlane(&plane, c.width, c.height);
        c.draw(&plane);
        EXPECT_EQ(Grid(plane), c.expected) << c.name;
    }
}

// Drawing on a small plane gives the inside of the same drawing on a plane
// with a margin around it, wherever the shape crosses an edge.
TEST(YADIBDraw, ClippingAtEveryEdgeKeepsTheInsidePixels) {
    // The margin must exceed the reach of a shape from its centre, at most 9 pixels plus a cell,
    // so that shapes centred on an edge lie whole on the large plane. It must also be even: the
    // span halves its coordinates into cells of 2, and 20 pixels turn into exactly 10 cells. For
    // the same reason the centres have even coordinates.
    constexpr int kW = 16, kH = 12, kMargin = 20;
    using Draw = std::function<void(YDIB*, int dx, int dy)>;
    // A pattern of period three makes the phase visible. If clipped cells were skipped without
    // advancing the pattern, the pixels inside would be shifted against the large drawing.
    const Pat alt = Parse("110");
    const std::vector<std::pair<const char*, Draw>> shapes = {
        {"dot", [](YDIB* d, int dx, int dy) { YADIB_PlotDot(d, 1, dx - 1, dy - 1, 2); }},
        {"line", [](YDIB* d, int dx,
                    int dy) { YADIB_DrawLine(d, 1, 1, 0xF, 0xF, dx - 7, dy - 3, dx + 9, dy + 5); }},
        {"line c2",
         [&](YDIB* d, int dx, int dy) {
             // This line falls from upper right to lower left, against the direction of the other
             // one, so clipping is also tried with x decreasing along the way.
             YADIB_DrawLine(d, 1, 2, alt.value, alt.length, dx + 8, dy - 9, dx - 6, dy + 7);
         }},
        {"frame",
         [](YDIB* d, int dx, int dy) {
             YADIB_DrawFrame(2, d, 1, 2, 0x3, 0x7, dx - 5, dy - 4, dx + 6, dy + 5);
         }},
        {"box",
         [](YDIB* d, int dx, int dy) { YADIB_FillBox(d, 1, dx - 4, dy - 3, dx + 4, dy + 3); }},
        {"span",
         [](YDIB* d, int dx, int dy) { YADIB_DrawSpan(d, 1, dx / 2 - 3, dy / 2, dx / 2 + 3, 2); }},
        {"ellipse",
         [&](YDIB* d, int dx, int dy) {
             // The corners span 16 by 12 pixels, an ellipse with even sides and therefore no
             // single middle row or column.
             YADIB_DrawEllipse(d, 1, 1, alt.value, alt.length, dx - 8, dy - 5, dx + 7, dy + 6);
         }},
        {"filled ellipse c2",
         [](YDIB* d, int dx, int dy) {
             // The corners span 18 by 14 pixels, which is 9 by 7 cells of 2, so an edge of the
             // plane can pass through the shape at different distances from its centre.
             YADIB_FillEllipse(d, 1, 2, dx - 9, dy - 7, dx + 8, dy + 6);
         }},
    };
    // Centres across the left, right, top and bottom edges, the corners and outside.
    const std::pair<int, int> centres[] = {{0, 6},   {16, 6},  {8, 0},   {8, 12}, {0, 0},
                                           {16, 12}, {-2, 14}, {-30, 6}, {8, 40}, {8, 6}};
    for (const auto& [name, draw] : shapes) {
        // At the centres (-30,6) and (8,40) each shape misses the small plane completely, and the
        // inner area of the large plane must be empty too.
        for (const auto& [cx, cy] : centres) {
            YDIB small, large;
            MakePlane(&small, kW, kH);
            MakePlane(&large, kW + 2 * kMargin, kH + 2 * kMargin);
            draw(&small, cx, cy);
            draw(&large, cx + kMargin, cy + kMargin);
            // Only the inner area is compared. What the large plane holds in its margin is the
            // part that clipping should have removed from the small one.
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(small.GetPixel(x, y), large.GetPixel(x + kMargin, y + kMargin))
                        << name << " at " << cx << "," << cy << " pixel " << x << "," << y;
        }
    }
}

// Every ellipse of 1 to n cells each way is mirror-symmetric, touches all four
// sides of its rectangle and nothing outside it; the fill covers the outline
// and is one run a row.
TEST(YADIBDraw, EllipsesOfEverySizeAreSymmetricAndFillTheirRectangle) {
    // All 676 pairs of width and height are tried, which includes single rows, single columns and
    // each mix of odd and even sides.
    constexpr int kMax = 26;
    for (int w = 1; w <= kMax; ++w) {
        for (int h = 1; h <= kMax; ++h) {
            YDIB outline, fill;
            // Two extra cells each way leave an empty border around the rectangle from (1,1) to
            // (w,h). The border shows a cell drawn outside, and it ends each row with a '.' that
            // the run check below relies on.
            MakePlane(&outline, w + 2, h + 2);
            MakePlane(&fill, w + 2, h + 2);
            YADIB_DrawEllipse(&outline, 1, 1, 0xF, 0xF, 1, 1, w, h);
            YADIB_FillEllipse(&fill, 1, 1, 1, 1, w, h);
            const auto o = Grid(outline);
            const auto f = Grid(fill);
            const std::string trace = std::to_string(w) + " x " + std::to_string(h);
            for (int y = 0; y < h + 2; ++y) {
                // A row must equal its own reverse, and the row mirrored at the middle, h + 1 - y,
                // must be the same: with h = 3, row 1 pairs with row 3 and row 2 with itself.
                EXPECT_EQ(o[y], std::string(o[y].rbegin(), o[y].rend())) << trace;
                EXPECT_EQ(o[y], o[h + 1 - y]) << trace;
                EXPECT_EQ(f[y], std::string(f[y].rbegin(), f[y].rend())) << trace;
                EXPECT_EQ(f[y], f[h + 1 - y]) << trace;
                const auto first = f[y].find('#');
                if (first != std::string::npos) {
                    // In a single run the first '.' after the first '#' comes directly after the
                    // last '#'. For ".###." both sides give 4, while ".#.#." gives 2 against 4 and
                    // fails.
                    EXPECT_EQ(f[y].find('.', first), f[y].rfind('#') + 1) << trace << " row " << y;
                }
                for (int x = 0; x < w + 2; ++x)
                    if (o[y][x] == '#') {
                        EXPECT_EQ(f[y][x], '#') << trace;
                    }
            }
            // Only the top border row needs this check, since the mirror check has already made
            // the bottom one equal to it.
            EXPECT_EQ(o[0], std::string(w + 2, '.')) << trace;
            EXPECT_NE(o[1], std::string(w + 2, '.')) << trace;
            EXPECT_NE(o[h], std::string(w + 2, '.')) << trace;
            // The left and right sides are columns, which a row string cannot show at once, so
            // their cells are counted over all rows. One cell on each side is enough.
            int left = 0, right = 0;
            for (int y = 0; y < h + 2; ++y) {
                EXPECT_EQ(o[y][0], '.');
                left += o[y][1] == '#';
                right += o[y][w] == '#';
            }
            EXPECT_GT(left, 0) << trace;
            EXPECT_GT(right, 0) << trace;
        }
    }
}

// 1500 cells across: the decision sums leave 32 bits long before this size.
TEST(YADIBDraw, LargeFilledEllipseHasTheAreaOfACircle) {
    // The side is odd so that there is one middle row, 750, which has to span the full width.
    constexpr int kSide = 1501;
    YDIB plane;
    MakePlane(&plane, kSide, kSide);
    YADIB_FillEllipse(&plane, 1, 1, 0, 0, kSide - 1, kSide - 1);
    std::int64_t area = 0;
    int previous = 0;
    // Only the upper half and the middle row are measured. Every row above the middle counts twice
    // for its mirror image, the middle row once.
    for (int y = 0; y <= kSide / 2; ++y) {
        int width = 0;
        for (int x = 0; x < kSide; ++x)
            width += plane.GetPixel(x, y) != 0;
        // Towards the middle a row may not become narrower. A wrong decision partway down would
        // show here even if the total area still came out close.
        EXPECT_GE(width, previous) << y;
        previous = width;
        area += y < kSide / 2 ? 2 * width : width;
    }
    EXPECT_EQ(previous, kSide);
    // The radius is half the side, 750.5, which gives about 1,769,500 pixels. The tolerance of
    // half a percent is then roughly 8,850 pixels, room for the stepped edge.
    const double circle = M_PI * (kSide / 2.0) * (kSide / 2.0);
    EXPECT_NEAR(static_cast<double>(area), circle, circle * 0.005);
}

TEST(YADIBDraw, ValuesOfEveryDepth) {
    struct Case {
        int bits;
        std::uint32_t value, stored;
    };
    // A plane keeps the low bits that fit its depth: 0x1C becomes 0xC in 4 bits, and 5 becomes 1
    // in a single bit. At 32 bits the top byte is dropped as well, so the result equals the 24-bit
    // one.
    const Case cases[] = {
        {1, 5, 1},
        {4, 0x1C, 0xC},
        {8, 0x1AB, 0xAB},
        {16, 0x12345, 0x2345},
        {24, 0xFF123456, 0x123456},
        {32, 0xFF123456, 0x123456},
    };
    for (const Case& c : cases) {
        YDIB plane;
        // With 37 columns a row ends in the middle of a byte at 1 and 4 bits. The box starts at
        // column 3, also inside a byte, so neighbours sharing that byte must survive.
        MakePlane(&plane, 37, 5, c.bits);
        YADIB_FillBox(&plane, c.value, 3, 1, 29, 3);
        YADIB_DrawLine(&plane, c.value, 1, 0xF, 0xF, 0, 4, 36, 4);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) {
                const bool inside = (x >= 3 && x <= 29 && y >= 1 && y <= 3) || y == 4;
                ASSERT_EQ(plane.GetPixel(x, y), inside ? c.stored : 0u)
                    << c.bits << " bits at " << x << "," << y;
            }
        YRect r;
        // The region of zeros runs across row 0 and down both sides of the box, and the line in
        // row 4 stops it. The rectangle therefore ends at row 3, although box and line hold the
        // same value that is being filled in.
        YADIB_FloodFill(&plane, c.value, &r, 0, 0);
        EXPECT_EQ(plane.GetPixel(0, 0), c.stored) << c.bits;
        EXPECT_EQ(plane.GetPixel(36, 0), c.stored) << c.bits;
        EXPECT_EQ(r.right, 36);
        EXPECT_EQ(r.bottom, 3);
    }
}

// Calls on a plane without pixels, or on a null plane, must return without drawing. The rectangle
// is preset to 7 so that a flood fill writing to it before giving up would be noticed.
TEST(YADIBDraw, PlanesWithoutPixelsAreLeftAlone) {
    YDIB empty;
    YRect r;
    r.Set(7, 7, 7, 7);
    YADIB_PlotDot(&empty, 1, 0, 0, 2);
    YADIB_DrawSpan(&empty, 1, 0, 0, 5, 1);
    YADIB_DrawFrame(2, &empty, 1, 1, 0xF, 0xF, 0, 0, 5, 5);
    YADIB_FillBox(&empty, 1, 0, 0, 5, 5);
    YADIB_FillEllipse(&empty, 1, 1, 0, 0, 5, 5);
    YADIB_FloodFill(&empty, 1, &r, 0, 0);
    YADIB_FloodFill(nullptr, 1, &r, 0, 0);
    YADIB_DrawLine(nullptr, 1, 1, 0xF, 0xF, 0, 0, 5, 5);
    EXPECT_EQ(r.left, 7);
}

TEST(YADIBDraw, FloodFillGrids) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int x, y;
        std::uint32_t value;
        std::vector<std::string> after;
        YRect rect; // left -1: untouched
    };
    // The rectangle reports the changed pixels with both corners included. In the first case the
    // open cell (2,2) touches the region only diagonally at (1,1) and stays empty. The value 0x100
    // is stored as 0 in 8 bits, which the seed already holds, so the fill has to compare the
    // stored value and not the one passed in.
    const Case cases[] = {
        {"four-connected only",
         {"..#..", "..#..", "##...", "...#."},
         0,
         0,
         1,
         {"###..", "###..", "##...", "...#."},
         {0, 0, 1, 1}},
        {"walled room",
         {"#####", "#...#", "#.#.#", "#####"},
         1,
         1,
         1,
         {"#####", "#####", "#####", "#####"},
         {1, 1, 3, 2}},
        {"same value changes nothing",
         {"##.", "#..", "..."},
         0,
         0,
         1,
         {"##.", "#..", "..."},
         {-1, -1, -1, -1}},
        {"stored value equal to the seed's",
         {"##.", "#..", "..."},
         2,
         2,
         0x100,
         {"##.", "#..", "..."},
         {-1, -1, -1, -1}},
        {"seed outside", {"...", "..."}, 3, 0, 1, {"...", "..."}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        YDIB plane;
        FromGrid(&plane, c.before);
        YRect r;
        // No real fill can yield -1, so this preset tells an untouched rectangle from one that was
        // written.
        r.Set(-1, -1, -1, -1);
        YADIB_FloodFill(&plane, c.value, &r, c.x, c.y);
        EXPECT_EQ(Grid(plane), c.after) << c.name;
        EXPECT_EQ(r.left, c.rect.left) << c.name;
        EXPECT_EQ(r.top, c.rect.top) << c.name;
        EXPECT_EQ(r.right, c.rect.right) << c.name;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.name;
    }
}

// The reference: a breadth-first four-connected fill, pixel by pixel.
std::vector<std::string> ReferenceFill(std::vector<std::string> g, int sx, int sy) {
    // The grid arrives by value and is changed freely here, so the caller's maze is still the
    // original.
    const char old = g[sy][sx];
    const int h = static_cast<int>(g.size()), w = static_cast<int>(g[0].size());
    std::queue<std::pair<int, int>> q;
    q.push({sx, sy});
    // Cells are marked when they enter the queue, not when they leave it, so none is queued twice.
    // The mark '*' differs from both cell characters and can never match the old one.
    g[sy][sx] = '*';
    while (!q.empty()) {
        const auto [x, y] = q.front();
        q.pop();
        const int nx[] = {x - 1, x + 1, x, x};
        const int ny[] = {y, y, y - 1, y + 1};
        for (int i = 0; i < 4; ++i)
            if (nx[i] >= 0 && ny[i] >= 0 && nx[i] < w && ny[i] < h && g[ny[i]][nx[i]] == old) {
                g[ny[i]][nx[i]] = '*';
                q.push({nx[i], ny[i]});
            }
    }
    // The marks stay distinct until the search is over and only then become the opposite of the
    // old cell, which matches the value the test fills with.
    for (auto& row : g)
        for (char& ch : row)
            if (ch == '*') ch = old == '#' ? '.' : '#';
    return g;
}

// Mazes grow from 20 x 15 to 293 x 210 with wall densities from 0.30 to 0.49, so both wide open
// regions and narrow winding ones occur. The generator has a fixed seed, so a failing round can be
// run again.
TEST(YADIBDraw, FloodFillMatchesABreadthFirstFillOnRandomMazes) {
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const int w = 20 + round * 7, h = 15 + round * 5;
        std::vector<std::string> g(h, std::string(w, '.'));
        std::bernoulli_distribution wall(0.3 + 0.01 * (round % 20));
        for (auto& row : g)
            for (char& ch : row)
                ch = wall(random) ? '#' : '.';
        const int sx = static_cast<int>(random() % w), sy = static_cast<int>(random() % h);
        YDIB plane;
        FromGrid(&plane, g);
        // The seed may fall on a wall, and then the connected wall is filled. Taking the opposite
        // value guarantees that the fill has something to change.
        const std::uint32_t value = g[sy][sx] == '#' ? 0 : 1;
        // The null argument also covers a fill whose caller does not want the rectangle.
        YADIB_FloodFill(&plane, value, nullptr, sx, sy);
        ASSERT_EQ(Grid(plane), ReferenceFill(g, sx, sy)) << "round " << round;
    }
}

// A comb: one open row with 800 teeth hanging from it. A scan of the row finds
// a pending seed at every tooth at once, twice what a 400-entry seed table holds.
TEST(YADIBDraw, FloodFillReachesEveryToothOfAComb) {
    // Teeth occupy the even columns and walls the odd ones, so 800 teeth need 1599 columns.
    constexpr int kTeeth = 800, kW = 2 * kTeeth - 1, kH = 12;
    YDIB plane;
    MakePlane(&plane, kW, kH);
    // The walls start in row 1, which leaves row 0 as the only connection between the teeth.
    for (int x = 1; x < kW; x += 2)
        YADIB_FillBox(&plane, 1, x, 1, x, kH - 1);
    YRect r;
    // The seed sits at the far right end of the open row. The value 2 differs from both the walls
    // and the empty cells, so filled pixels can be told from walls.
    YADIB_FloodFill(&plane, 2, &r, kW - 1, 0);
    for (int x = 0; x < kW; x += 2)
        ASSERT_EQ(plane.GetPixel(x, kH - 1), 2u) << "tooth at " << x;
    EXPECT_EQ(r.right, kW - 1);
    EXPECT_EQ(r.bottom, kH - 1);
}

// A one-pixel serpentine path through a 2000 x 2000 plane: four million
// pixels in one region, far beyond any seed table or call depth.
TEST(YADIBDraw, FloodFillOfALongSerpentine) {
    constexpr int kSide = 2000;
    YDIB plane;
    MakePlane(&plane, kSide, kSide);
    // Every odd row is a wall with a single gap, at the right end for y = 1, at the left for y = 3
    // and so on. The only way down therefore crosses the full width each time.
    for (int y = 1; y < kSide; y += 2) {
        YADIB_FillBox(&plane, 1, 0, y, kSide - 1, y);
        plane.SetPixel((y / 2) % 2 ? 0 : kSide - 1, y, 0);
    }
    YRect r;
    YADIB_FloodFill(&plane, 2, &r, 0, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, kSide - 1);
    // Row 1999 is a wall row whose only open pixel is its gap at the left end, so this bottom
    // value shows that the path was followed to its very last pixel.
    EXPECT_EQ(r.bottom, kSide - 1);
    for (int y = 0; y < kSide; y += 2)
        for (int x = 0; x < kSide; ++x)
            ASSERT_EQ(plane.GetPixel(x, y), 2u) << x << "," << y;
}

// Every primitive in one picture for a person to look at, three times enlarged.
TEST(YADIBDraw, Gallery) {
    constexpr int kW = 200, kH = 110, kScale = 3;
    YDIB plane;
    MakePlane(&plane, kW, kH, 24);
    plane.Fill(RGB(255, 255, 255));
    const char* patterns[] = {"1111", "10101010", "11001100"};
    // Each pattern is drawn once with cells of 1 and once with cells of 2. The first is solid, so
    // the pixel checks below can count on the end points of its lines.
    for (int i = 0; i < 3; ++i) {
        const Pat p = Parse(patterns[i]);
        YADIB_DrawLine(&plane, RGB(0, 0, 160), 1, p.value, p.length, 4, 4 + 4 * i, 60, 10 + 4 * i);
        YADIB_DrawLine(&plane, RGB(160, 0, 0), 2, p.value, p.length, 4, 24 + 6 * i, 60, 40 + 6 * i);
    }
    const Pat alt = Parse("11001100");
    YADIB_DrawRect(&plane, RGB(0, 120, 0), 1, alt.value, alt.length, 70, 4, 110, 30);
    YADIB_DrawFrame(2, &plane, RGB(0, 120, 0), 2, 0xF, 0xF, 116, 4, 157, 31);
    YADIB_FillBox(&plane, RGB(200, 160, 0), 164, 4, 195, 31);
    for (int i = 1; i <= 8; ++i) {
        // Ellipse i is i + 1 pixels wide, and the offsets grow by i + 3, which leaves two empty
        // columns between neighbours: i = 1 covers 7 to 8 and i = 2 starts at 11.
        const int x = 4 + (i * (i + 1)) / 2 + 2 * i;
        YADIB_DrawEllipse(&plane, RGB(0, 0, 0), 1, 0xF, 0xF, x, 60, x + i, 60 + i);
        YADIB_FillEllipse(&plane, RGB(120, 0, 120), 1, x, 76, x + i, 76 + i);
    }
    YADIB_DrawEllipse(&plane, RGB(0, 0, 0), 1, 0xF, 0xF, 100, 40, 150, 100);
    YADIB_FillEllipse(&plane, RGB(0, 140, 200), 2, 156, 40, 196, 70);
    YADIB_DrawEllipse(&plane, RGB(0, 0, 0), 2, alt.value, alt.length, 156, 74, 196, 104);
    YRect r;
    // The seed is the centre of the large outline. Its outline is solid, so the colour must stay
    // inside; the white pixel checked at (65,100) would reveal a leak into the background.
    YADIB_FloodFill(&plane, RGB(255, 220, 220), &r, 125, 70);
    EXPECT_EQ(plane.GetPixel(125, 70), RGB(255, 220, 220));
    ytest::ExpectPixels([&](int x, int y) { return plane.GetColor(x, y); },
                        {{4, 4, RGB(0, 0, 160)}, // the solid thin line's ends
                         {60, 10, RGB(0, 0, 160)},
                         {4, 24, RGB(160, 0, 0)},     // the wide line's start
                         {70, 4, RGB(0, 120, 0)},     // the patterned rectangle's corner
                         {116, 4, RGB(0, 120, 0)},    // the frame's corner
                         {180, 16, RGB(200, 160, 0)}, // inside the filled box
                         {176, 55, RGB(0, 140, 200)}, // inside the filled ellipse
                         {100, 70, RGB(0, 0, 0)},     // the large ellipse's left and top
                         {125, 40, RGB(0, 0, 0)},
                         {65, 100, RGB(255, 255, 255)}});
    std::vector<COLORREF> pixels;
    // Each source pixel is repeated three times across and three times down by dividing the target
    // coordinates, giving a 600 x 330 picture in row order from the top.
    for (int y = 0; y < kH * kScale; ++y)
        for (int x = 0; x < kW * kScale; ++x)
            pixels.push_back(plane.GetColor(x / kScale, y / kScale));
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/raster_gallery.png", kW * kScale,
                                  kH * kScale, pixels));
}

} // namespace
} // namespace imagingtest
