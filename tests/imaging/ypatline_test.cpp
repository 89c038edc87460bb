// Patterned, dashed and shaded thread lines under GDI and under bound GDI+
// graphics, the pens they leave current, damaged input, the unit-cell point
// templates and the line-pattern list painter.
#include "controls/yheader.h"
#include "imaging/ypatline.h"
#include "tests/controls/controlsfixture.h"
#include "tests/window/drawfixture.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using drawtest::Backend;
using drawtest::kInk;
using drawtest::kPaper;
using drawtest::Near;
using drawtest::Surface;

// Draws patterned, dashed and shaded lines on small off-screen surfaces and checks the pixels
// against expected text pictures, then does the same for the unit-cell point templates and the
// list box that shows line samples. The tables hold the cases, and the tests loop over them with a
// trace naming the case. Tests on the Backends fixture run once under GDI, where pictures must
// match exactly, and once under GDI+, where they may differ by a pixel. Others check that the
// routines put back the pen they found, that extreme coordinates and steps still finish, and that
// a narrow clip box leaves the pixels inside it unchanged.
constexpr COLORREF kThread = RGB(0, 130, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// Dots stand for paper in the pictures, so paper has no letter here. A line drawn in the wrong one
// of these colours gives another letter and fails the exact GDI comparison even when its shape is
// right.
const std::map<COLORREF, char> kLetters = {{kInk, 'I'}, {kThread, 'T'}, {kBlack, 'K'}};

class Backends : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Backend> {};

// Runs every TEST_P of the suite once per backend.
INSTANTIATE_TEST_SUITE_P(All, Backends, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             // The returned text becomes part of the test name, and googletest
                             // accepts just letters, digits and underscores there, with no two
                             // parameters sharing a name.
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

YStr Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

bool Marked(char c) {
    return c != '.';
}

// GDI+ antialiases diagonals and covers the end points, so its picture is
// compared within one pixel: every pixel it covers more than half lies next to
// a pixel of the GDI picture, and every GDI pixel has such a pixel next to it.
void ExpectWithinOnePixel(Surface& s, const std::vector<std::string>& gdi, COLORREF colour) {
    // The width comes from the first row, so the picture needs at least one row and all its rows
    // must be equally long; the tests below index the other rows with the same bounds.
    const int h = static_cast<int>(gdi.size()), w = static_cast<int>(gdi[0].size());
    // Tries the pixel and its eight neighbours and stops at the first that passes.
    auto near = [&](int x, int y, auto&& test) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                // The bounds are checked before the test runs, because the test indexes the
                // picture directly. A corner pixel therefore has four candidates instead of nine.
                if (px >= 0 && py >= 0 && px < w && py < h && test(px, py)) return true;
            }
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The comparison goes both ways. This half catches extra strokes; the half below
            // catches missing ones, without which a blank surface would pass. With an empty
            // picture such as kNothing, any pixel near the colour fails here.
            if (Near(s.At(x, y), colour)) {
                EXPECT_TRUE(near(x, y, [&](int px, int py) { return Marked(gdi[py][px]); }))
                    << "stray GDI+ pixel at " << x << "," << y;
            }
            if (Marked(gdi[y][x])) {
                EXPECT_TRUE(near(x, y, [&](int px, int py) { return Near(s.At(px, py), colour); }))
                    << "GDI+ misses the pixel at " << x << "," << y;
            }
        }
}

// The colour matters just for GDI+, since the GDI pictures carry it in their letters. A caller
// must pass the colour that matches the letter used in the picture.
void ExpectPicture(Surface& s, Backend b, const std::vector<std::string>& gdi, COLORREF colour) {
    if (b == Backend::Gdi)
        EXPECT_EQ(s.Map(kLetters), gdi);
    else
        ExpectWithinOnePixel(s, gdi, colour);
}

// A horizontal line from (2, 4) to (18, 4) with segment 4: steps of 4 pixels,
// the half normal 2 pixels up.
struct PatternCase {
    const char* name;
    int type;
    // Sets the pen widths of types 7 to 9: base 4 gives a thin pen of 1 pixel and a thick one of
    // 2.
    double base;
    // Wanted step length. The line is divided into whole steps, and zero, negative and NaN values
    // count as 4.
    double segment;
    // Nine rows of 22 characters, the size of the surface the test creates.
    std::vector<std::string> gdi;
};

// Must stay above kPatterns, which copies it while being initialized; within one source file such
// objects are initialized in order of definition.
const std::vector<std::string> kNothing(9, std::string(22, '.'));

// Type 1 traced: 16 pixels make 4 steps, so the zigzag runs (2,4), (6,2), (10,4), (14,2), (18,4).
// Column 18 stays blank because a GDI line leaves out its end point. With segment 40 the single
// step is the whole 16 pixels and the half normal grows to 8, so the stroke aims at (18,-4) and
// leaves the surface at columns 10 and 11 of row 0.
const PatternCase kPatterns[] = {
    {"0 plain line with the current pen",
     0,
     4,
     4,
     {"......................", "......................", "......................",
      "......................", "..IIIIIIIIIIIIIIII....", "......................",
      "......................", "......................", "......................"}},
    {"1 zigzag",
     1,
     4,
     4,
     {"......................", "......................", "......TT......TT......",
      "....TT..TT..TT..TT....", "..TT......TT..........", "......................",
      "......................", "......................", "......................"}},
    {"segment 0 means 4",
     1,
     4,
     0,
     {"......................", "......................", "......TT......TT......",
      "....TT..TT..TT..TT....", "..TT......TT..........", "......................",
      "......................", "......................", "......................"}},
    {"negative segment means 4",
     1,
     4,
     -3,
     {"......................", "......................", "......TT......TT......",
      "....TT..TT..TT..TT....", "..TT......TT..........", "......................",
      "......................", "......................", "......................"}},
    {"NaN segment means 4",
     1,
     4,
     kNaN,
     {"......................", "......................", "......TT......TT......",
      "....TT..TT..TT..TT....", "..TT......TT..........", "......................",
      "......................", "......................", "......................"}},
    {"shorter than a segment: one step P0 to P0 + s + h",
     1,
     4,
     40,
     {"..........TT..........", "........TT............", "......TT..............",
      "....TT................", "..TT..................", "......................",
      "......................", "......................", "......................"}},
    {"2 diamond chain",
     2,
     4,
     4,
     {"......................", "......................", "......TT......TT......",
      "....TT..TT..TT..TT....", "..TT......TT..........", "....TT..TT..TT..TT....",
      "......TT......TT......", "......................", "......................"}},
    {"3 cross ticks",
     3,
     4,
     4,
     {"......................", "......................", "....T...T...T...T.....",
      "....T...T...T...T.....", "..TTTTTTTTTTTTTTTT....", "....T...T...T...T.....",
      "....T...T...T...T.....", "......................", "......................"}},
    {"4 slashes",
     4,
     4,
     4,
     {"......................", "......................", "..T...T...T...T.......",
      "...T...T...T...T......", "....T...T...T...T.....", ".....T...T...T...T....",
      "......................", "......................", "......................"}},
    {"5 double line",
     5,
     4,
     4,
     {"......................", "......................", "..TTTTTTTTTTTTTTTT....",
      "......................", "......................", "......................",
      "..TTTTTTTTTTTTTTTT....", "......................", "......................"}},
    {"6 triple line",
     6,
     4,
     4,
     {"......................", "......................", "..TTTTTTTTTTTTTTTT....",
      "......................", "..TTTTTTTTTTTTTTTT....", "......................",
      "..TTTTTTTTTTTTTTTT....", "......................", "......................"}},
    {"7 base 4: thin 1 above, thick 2 below",
     7,
     4,
     4,
     {"......................", "......................", "..TTTTTTTTTTTTTTTT....",
      "......................", "......................", "......................",
      "..TTTTTTTTTTTTTTTTTT..", "..TTTTTTTTTTTTTTTTTT..", "......................"}},
    {"8 base 4: thick above, thin below",
     8,
     4,
     4,
     {"......................", "......................", "..TTTTTTTTTTTTTTTTTT..",
      "..TTTTTTTTTTTTTTTTTT..", "......................", "......................",
      "..TTTTTTTTTTTTTTTT....", "......................", "......................"}},
    {"9 base 4: thick 2 centre, thin 1 sides",
     9,
     4,
     4,
     {"......................", "......................", "..TTTTTTTTTTTTTTTT....",
      "......................", "..TTTTTTTTTTTTTTTTTT..", "..TTTTTTTTTTTTTTTTTT..",
      "..TTTTTTTTTTTTTTTT....", "......................", "......................"}},
    {"10 chevrons",
     10,
     4,
     4,
     {"......................", "......................", "......................",
      "...TT..TT..TT..TT.....", ".....TT..TT..TT..TT...", "...TT..TT..TT..TT.....",
      "......................", "......................", "......................"}},
    {"11 crosses",
     11,
     4,
     4,
     {"......................", "......................", "..T...T...T...T.......",
      "...T.T.T.T.T.T.T.T....", "..TTTTTTTTTTTTTTTT....", "...T.T.T.T.T.T.T.T....",
      "..T...T...T...T.......", "......................", "......................"}},
    {"12 ticks",
     12,
     4,
     4,
     {"......................", "......................", "..T...T...T...T.......",
      "..T...T...T...T...T...", "..T...T...T...T...T...", "..T...T...T...T...T...",
      "......T...T...T...T...", "......................", "......................"}},
    {"13 draws nothing", 13, 4, 4, kNothing},
    {"-1 draws nothing", -1, 4, 4, kNothing},
};

TEST_P(Backends, PatternLines) {
    for (const PatternCase& c : kPatterns) {
        SCOPED_TRACE(c.name);
        Surface s(22, 9, GetParam());
        YDC_DrawPatternLine(s.dc(), kThread, c.type, c.base, 2, 4, 18, 4, c.segment);
        // Type 0 ignores the colour passed in and draws with the surface's own pen, so its GDI+
        // picture is looked up in ink.
        ExpectPicture(s, GetParam(), c.gdi, c.type == 0 ? kInk : kThread);
    }
}

// With equal end points there is no direction to derive a step or a normal from, so the routines
// must draw nothing rather than divide by the zero length.
TEST_P(Backends, ZeroLengthLinesDrawNothing) {
    Surface s(10, 10, GetParam());
    for (int type = 1; type <= 12; ++type)
        YDC_DrawPatternLine(s.dc(), kThread, type, 4, 5, 5, 5, 5, 4);
    // Bits 0 to 3 are set, which covers the whole cycle for period 3, so a blank surface can't be
    // explained by gaps in the pattern.
    YDC_DrawDashLine(s.dc(), 0xFF, 3, 5, 5, 5, 5, 2);
    YDC_DrawShadedLine(s.dc(), kThread, 5, 5, 5, 5);
    EXPECT_EQ(s.Marked(), 0);
}

// Dashed lines from (1, 1) to (25, 1) with the current (ink) pen.
struct DashCase {
    const char* name;
    // Bit i set makes cell i of the cycle a dash; a clear bit makes it a gap. With no bits set at
    // all a plain unbroken line is drawn instead.
    std::uint32_t bits;
    // Index of the last cell in the cycle, so the cycle is one cell longer than this number:
    // period 2 repeats after three cells. Zero and negative values leave bit 0 alone in the cycle.
    int period;
    double segment;
    std::string row;
};

// 24 pixels with segment 2 make 12 cells. For bits 0x11 and period 4 the cycle has 5 cells, and
// cells 0, 4, 5, 9 and 10 are dashes: columns 1-2, then 9-12, then 19-22. Neighbouring dashes 4
// and 5 join because cell 5 is bit 0 of the next cycle.
const DashCase kDashes[] = {
    {"bits 0: one line", 0, 3, 2, ".IIIIIIIIIIIIIIIIIIIIIIII.."},
    {"one dash, two gaps", 0x1, 2, 2, ".II....II....II....II......"},
    {"two dashes, three gaps", 0x3, 4, 2, ".IIII......IIII......IIII.."},
    {"bits 0 and 4 of period 4", 0x11, 4, 2, ".II......IIII......IIII...."},
    {"segment 0: one segment, bit 0 set", 0x1, 2, 0, ".IIIIIIIIIIIIIIIIIIIIIIII.."},
    {"segment 0: one segment, bit 0 clear", 0x2, 2, 0, "..........................."},
    {"NaN segment: one segment", 0x1, 2, kNaN, ".IIIIIIIIIIIIIIIIIIIIIIII.."},
    {"period 0: every cell is bit 0", 0x3, 0, 2, ".IIIIIIIIIIIIIIIIIIIIIIII.."},
    {"bits past 31 are gaps", 0xFFFFFFFFu, 40, 1, ".IIIIIIIIIIIIIIIIIIIIIIII.."},
    {"negative period: every cell is bit 0", 0x1, -5, 2, ".IIIIIIIIIIIIIIIIIIIIIIII.."},
};

TEST_P(Backends, DashLines) {
    for (const DashCase& c : kDashes) {
        SCOPED_TRACE(c.name);
        Surface s(27, 3, GetParam());
        YDC_DrawDashLine(s.dc(), c.bits, c.period, 1, 1, 25, 1, c.segment);
        const std::string empty(27, '.');
        // The blank rows above and below make a line that is too thick or on the wrong row fail
        // under GDI.
        ExpectPicture(s, GetParam(), {empty, c.row, empty}, kInk);
    }
}

TEST(ShadedLinePens, LightAndDarkValues) {
    // Value 0.4 and above lights up to 1.0; the dark pen keeps 0.7 of the value.
    EXPECT_EQ(YShadedLine_Light(RGB(0, 0, 102)), RGB(0, 0, 255));
    // Scaling stops at full brightness: 200 times 2.5 would be 500, but the channel ends at 255.
    EXPECT_EQ(YShadedLine_Light(RGB(200, 0, 0)), RGB(255, 0, 0));
    // All channels grow by the same factor 2.5, which keeps the hue: 40 and 20 become 100 and 50.
    EXPECT_EQ(YShadedLine_Light(RGB(40, 20, 0)), RGB(100, 50, 0));
    EXPECT_EQ(YShadedLine_Dark(RGB(0, 0, 100)), RGB(0, 0, 70));
    EXPECT_EQ(YShadedLine_Light(RGB(100, 100, 100)), RGB(250, 250, 250));
    // Black has no brightness to scale and must come back as it is.
    EXPECT_EQ(YShadedLine_Light(kBlack), kBlack);
}

TEST_P(Backends, ShadedLineUsesItsThreePens) {
    // A value of 100 stays below the limit of the light pen, giving 250 for light and 70 for dark.
    // The three colours must differ, because they are the keys of the map below and equal keys
    // would merge.
    constexpr COLORREF base = RGB(0, 0, 100);
    Surface s(40, 12, GetParam());
    YDC_DrawShadedLine(s.dc(), base, 4, 6, 34, 6);
    const std::map<COLORREF, char> pens = {
        {base, 'B'}, {YShadedLine_Light(base), 'L'}, {YShadedLine_Dark(base), 'D'}};
    std::map<char, int> seen;
    for (const std::string& row : s.Map(pens))
        for (char c : row)
            ++seen[c];
    // GDI+ blends the overlapping antialiased strokes.
    const bool gdi = GetParam() == Backend::Gdi;
    if (gdi) {
        EXPECT_GT(seen['B'], 0);
        EXPECT_GT(seen['D'], 0);
        // A question mark stands for a pixel that is neither paper nor one of the mapped colours.
        EXPECT_EQ(seen['?'], 0) << "only the three pens draw";
    }
    EXPECT_GT(seen['L'], 0);
    const YRect e = s.Extent();
    // Strokes reach 1.6 pixels either side of the line and one step past its end.
    const int spill = gdi ? 0 : 1;
    // The line lies on row 6, so strokes of 1.6 pixels cover 4.4 to 7.6; the limits 4 and 8 leave
    // room for rounding, and GDI+ gets one more pixel for its soft edges.
    EXPECT_GE(e.top, 4 - spill);
    EXPECT_LE(e.bottom, 8 + spill);
    EXPECT_GE(e.left, 3 - spill);
    EXPECT_LE(e.right, 36 + spill);
}

// A line of length 1 to 3 is drawn by its three start and three end strokes
// alone; from length 4 on the body strokes reach one step further each.
TEST_P(Backends, ShortShadedLinesHaveOnlyStartAndEndStrokes) {
    // Carries the reach of one length to the next. It is first compared at length 4, against the
    // value left by length 3, so the lengths must run upwards without a jump.
    int previousRight = 0;
    for (int length = 1; length <= 6; ++length) {
        SCOPED_TRACE(length);
        Surface s(20, 12, GetParam());
        YDC_DrawShadedLine(s.dc(), kThread, 4, 6, 4 + length, 6);
        const YRect e = s.Extent();
        ASSERT_GE(e.right, e.left);
        const int reach = e.right - 4;
        if (length <= 3) {
            EXPECT_LE(reach, 3 + 1) << "the start strokes end at P0 + 3u";
        } else {
            EXPECT_EQ(reach, previousRight + 1);
        }
        previousRight = reach;
    }
}

// Every routine with the pens they make; afterwards a plain line uses the pen
// that was current before.
const std::pair<const char*, std::function<void(YDC*)>> kRoutines[] = {
    {"zigzag", [](YDC* dc) { YDC_DrawPatternLine(dc, kThread, 1, 4, 1, 4, 20, 4, 4); }},
    {"two pens", [](YDC* dc) { YDC_DrawPatternLine(dc, kThread, 7, 8, 1, 4, 20, 4, 4); }},
    {"three pens", [](YDC* dc) { YDC_DrawPatternLine(dc, kThread, 9, 8, 1, 4, 20, 4, 4); }},
    {"type 13", [](YDC* dc) { YDC_DrawPatternLine(dc, kThread, 13, 4, 1, 4, 20, 4, 4); }},
    {"dashes", [](YDC* dc) { YDC_DrawDashLine(dc, 5, 3, 1, 4, 20, 4, 2); }},
    {"shaded", [](YDC* dc) { YDC_DrawShadedLine(dc, kThread, 1, 4, 20, 4); }},
    {"shaded, zero length", [](YDC* dc) { YDC_DrawShadedLine(dc, kThread, 1, 4, 1, 4); }},
};

TEST_P(Backends, PensAreRestored) {
    for (const auto& [name, draw] : kRoutines) {
        SCOPED_TRACE(name);
        Surface s(22, 10, GetParam());
        // Read before drawing; under plain GDI there is no graphics object, and the check goes
        // through the device context instead.
        GpPen* gpPen = s.graphics() ? s.graphics()->Pen() : nullptr;
        draw(s.dc());
        if (s.graphics()) {
            EXPECT_EQ(s.graphics()->Pen(), gpPen);
        } else {
            // Both records must agree: the slot in which YDC remembers its pen, and the pen that
            // GDI itself holds. If just one were put back, later selections would work from a
            // wrong state.
            EXPECT_EQ(s.dc()->SlotObject(YDC::kSlotPen), &s.pen());
            EXPECT_EQ(GetCurrentObject(s.dc()->Handle(), OBJ_PEN), s.pen().Handle());
        }
        // Drawn last, so the pixel read back shows which pen is really in use, whatever the
        // routine left on that row.
        YDC_DrawLine(s.dc(), 0, 9, 21, 9);
        EXPECT_EQ(s.At(10, 9), kInk);
    }
}

TEST(PatternLinePens, PenSelectedOutsideTheSlotsIsCurrentAgain) {
    gditest::Canvas canvas(10, 4);
    YPen pen(1, kInk);
    // Goes around YDC, so its pen slot stays null. The routines must then put back the handle they
    // found in the device context, since the slot can't tell them about it.
    const HGDIOBJ before = SelectObject(canvas.dc.Handle(), pen.Handle());
    YDC_DrawPatternLine(&canvas.dc, kThread, 6, 4, 0, 2, 9, 2, 4);
    YDC_DrawShadedLine(&canvas.dc, kThread, 0, 2, 9, 2);
    EXPECT_EQ(GetCurrentObject(canvas.dc.Handle(), OBJ_PEN), pen.Handle());
    EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotPen), nullptr);
    // The pen is declared after the canvas and so destroyed first, and GDI doesn't delete a pen
    // that is still selected.
    SelectObject(canvas.dc.Handle(), before);
}

// Damaged lines: huge coordinates, steps far below a pixel, NaN and infinite
// widths. Each paint ends, and the visible part is still drawn.
TEST_P(Backends, DamagedLinesStayBounded) {
    {
        Surface s(30, 10, GetParam());
        for (int type = 1; type <= 12; ++type) {
            // The coordinate difference is 4294967295, too large for int, and dividing it by
            // 1e-300 exceeds even the range of double. The step count must be limited before it is
            // turned into an integer or used as a loop bound.
            YDC_DrawPatternLine(s.dc(), kThread, type, 4, kMin, 8, kMax, 8, 1e-300);
            YDC_DrawPatternLine(s.dc(), kThread, type, kNaN, kMin, kMin, kMax, kMax, 1e-9);
            // Here the coordinates are harmless, but 29 pixels at 0.001 would mean 29,000 steps
            // far below a pixel.
            YDC_DrawPatternLine(s.dc(), kThread, type, kInf, 0, 8, 29, 8, 0.001);
            YDC_DrawPatternLine(s.dc(), kThread, type, -kInf, 0, 8, 29, 8, kInf);
        }
        YDC_DrawShadedLine(s.dc(), kThread, kMin, 8, kMax, 8);
        YDC_DrawShadedLine(s.dc(), kThread, kMax, kMin, kMin, kMax);
        YDC_DrawDashLine(s.dc(), 0xFFFFFFFFu, 99, kMax, kMax, kMin, kMin, 1e-12);
    }
    // All-dash bits over the whole int range still give a line across the canvas.
    Surface all(30, 3, GetParam());
    // Period 31 gives a cycle of 32 cells and all 32 bits are set, so there is no gap anywhere
    // along the line.
    YDC_DrawDashLine(all.dc(), 0xFFFFFFFFu, 31, kMin, 1, kMax, 1, 1e-12);
    for (int x = 1; x < 29; ++x)
        EXPECT_TRUE(Near(all.At(x, 1), kInk)) << x;
    // A step far below a pixel becomes one pixel: one-pixel dashes along 2,000 pixels.
    Surface dots(30, 3, GetParam());
    // Period 1 alternates dash and gap. With one-pixel cells starting at -1000, column 0 is cell
    // 1000, an even one, so the visible row starts with a dash.
    YDC_DrawDashLine(dots.dc(), 0x1, 1, -1000, 1, 1000, 1, 1e-6);
    if (GetParam() == Backend::Gdi) {
        EXPECT_EQ(dots.Map(kLetters)[1], "I.I.I.I.I.I.I.I.I.I.I.I.I.I.I.");
    } else {
        EXPECT_GT(dots.Marked(), 0);
    }
}

// Under GDI only the steps near the clip box are walked; the pixels inside a
// narrow clip are those of the same line clipped by the canvas alone.
TEST(PatternLineClip, StepsNearTheClipBoxGiveTheSamePixels) {
    std::vector<std::pair<std::string, std::function<void(YDC*)>>> draws;
    for (int type = 1; type <= 12; ++type)
        draws.emplace_back("type " + std::to_string(type), [type](YDC* dc) {
            // The line climbs 6030 rows over 40000 columns and crosses the canvas near its middle:
            // at column 150 it is at about row 38. Nearly all of its steps lie outside the canvas.
            YDC_DrawPatternLine(dc, kThread, type, 8, -20000, -3000, 20000, 3030, 5);
        });
    draws.emplace_back(
        "dashes", [](YDC* dc) { YDC_DrawDashLine(dc, 0x5, 4, -20000, -3000, 20000, 3030, 3); });
    draws.emplace_back(
        "shaded", [](YDC* dc) { YDC_DrawShadedLine(dc, kThread, -20000, -3000, 20000, 3030); });
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        gditest::Canvas whole(300, 80);
        whole.Fill(kPaper);
        YPen pen(1, kInk);
        whole.dc.Select(pen);
        draw(&whole.dc);
        // Takes the pen out while it still exists; it is declared after this canvas and destroyed
        // before it.
        whole.dc.DeselectAll(false);
        // Clips starting at different steps, so that the walk starts in another phase.
        for (int left : {130, 135, 140, 145, 150}) {
            gditest::Canvas narrow(300, 80);
            narrow.Fill(kPaper);
            // The right and bottom edges are exclusive, so the clip holds columns left to left +
            // 39, the same ones the loop below compares.
            IntersectClipRect(narrow.dc.Handle(), left, 0, left + 40, 80);
            narrow.dc.Select(pen);
            draw(&narrow.dc);
            narrow.dc.DeselectAll(false);
            int painted = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = left; x < left + 40; ++x) {
                    ASSERT_EQ(narrow.At(x, y), whole.At(x, y)) << left << ": " << x << "," << y;
                    // Counts on the full drawing, so that two blank areas can't pass as equal.
                    painted += whole.At(x, y) != kPaper;
                }
            EXPECT_GT(painted, 0);
        }
    }
}

// Point templates: (x, y, point kind).
struct TemplatePoint {
    double x, y;
    // In the line templates -1 marks the first point of each separate line and 0 the point it runs
    // to. In kinds 2 to 5 the second point carries the kind less one.
    int kind;
};

struct TemplateCase {
    int kind, variant;
    std::vector<TemplatePoint> points;
};

// Coordinates are fractions of a unit cell. Kind 0 gives closed triangles, the first point
// repeated at the end, with the variant choosing the side the tip lies on. Kind 1 gives five
// parallel lines a quarter apart, along y for variant 0 and along x for variant 3. Variant 4 of
// either kind gives no points.
const TemplateCase kTemplates[] = {
    {0, 0, {{0.5, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0, 0}}},
    {0, 1, {{0, 0, 0}, {1, 0.5, 0}, {0, 1, 0}, {0, 0, 0}}},
    {0, 2, {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0, 0, 0}}},
    {0, 3, {{1, 0, 0}, {1, 1, 0}, {0, 0.5, 0}, {1, 0, 0}}},
    {0, 4, {}},
    {1,
     0,
     {{0, 0, -1},
      {0, 1, 0},
      {0.25, 0, -1},
      {0.25, 1, 0},
      {0.5, 0, -1},
      {0.5, 1, 0},
      {0.75, 0, -1},
      {0.75, 1, 0},
      {1, 0, -1},
      {1, 1, 0}}},
    {1,
     3,
     {{0, 0, -1},
      {1, 0, 0},
      {0, 0.25, -1},
      {1, 0.25, 0},
      {0, 0.5, -1},
      {1, 0.5, 0},
      {0, 0.75, -1},
      {1, 0.75, 0},
      {0, 1, -1},
      {1, 1, 0}}},
    {1, 4, {}},
    {2, 7, {{0.25, 0.25, 0}, {0.75, 0.75, 1}}},
    {3, 0, {{0.25, 0.25, 0}, {0.75, 0.75, 2}}},
    {4, 0, {{0.25, 0.25, 0}, {0.75, 0.75, 3}}},
    {5, 0, {{0.25, 0.25, 0}, {0.75, 0.75, 4}}},
};

std::vector<TemplatePoint> Points(const YShapePoints& a) {
    std::vector<TemplatePoint> out;
    // YShapePoints counts from 1, so the last index is the count itself.
    for (int i = 1; i <= a.GetCount(); ++i) {
        const YShape_Point_Type* p = a.GetAt(i);
        EXPECT_EQ(p->reserved, 0);
        EXPECT_EQ(p->weight, 1.0);
        out.push_back({p->x, p->y, p->kind});
    }
    return out;
}

// Exact comparison works because 0.25, 0.5, 0.75 and the whole numbers have exact binary values. A
// template with thirds would need a tolerance.
bool operator==(const TemplatePoint& a, const TemplatePoint& b) {
    return a.x == b.x && a.y == b.y && a.kind == b.kind;
}

// googletest finds this through the argument's namespace and uses it to print points in failure
// messages, so it must stay in the same namespace as TemplatePoint.
void PrintTo(const TemplatePoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ", " << p.kind << ")";
}

TEST(LineKindPoints, Templates) {
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " variant " << c.variant);
        YShapePoints points;
        // A leftover point shows that a known kind replaces the contents instead of adding to
        // them; for variant 4 the list must end up empty.
        points.Append(YShape_Point_Type{9, 9, 0, 0, 1});
        YShape_LineKindPoints(c.kind, points, c.variant);
        EXPECT_EQ(Points(points), c.points);
    }
}

TEST(LineKindPoints, UnknownKindsLeaveThePointsAlone) {
    // 6 is the first number past the known kinds. Unlike an unknown variant, an unknown kind must
    // not even clear the list.
    for (int kind : {6, 100, -1}) {
        YShapePoints points;
        points.Append(YShape_Point_Type{9, 8, 2, 0, 1});
        YShape_LineKindPoints(kind, points, 0);
        EXPECT_EQ(Points(points), (std::vector<TemplatePoint>{{9, 8, 2}})) << kind;
    }
}

// The pattern column of a 40 x 12 cell: the sample runs from x 3 to 36 on row 6.
class LinePatPainter : public ::testing::Test {
protected:
    // Draws one item text on a fresh canvas and returns it as 12 rows of 40 characters, checking
    // on the way that the pen was put back. The selected pen is ink, not black, so a sample drawn
    // with it by mistake shows as question marks.
    std::vector<std::string> Paint(const char* text) {
        gditest::Canvas canvas(40, 12);
        canvas.Fill(kPaper);
        YPen pen(1, kInk);
        canvas.dc.Select(pen);
        const YStr s = Text(text);
        list_.DrawItemText(&canvas.dc, list_.PatternColumn(), 0, 0, 39, 11, YSubStr::Of(s), 0,
                           nullptr, 0);
        // The line-style painter selects pens of its own, as in the line-style list.
        if (std::string(text).rfind("ST:", 0) != 0) {
            EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotPen), &pen) << text;
            EXPECT_EQ(GetCurrentObject(canvas.dc.Handle(), OBJ_PEN), pen.Handle()) << text;
        }
        std::vector<std::string> rows;
        for (int y = 0; y < 12; ++y) {
            std::string row;
            for (int x = 0; x < 40; ++x) {
                const COLORREF c = canvas.At(x, y);
                row += c == kPaper ? '.' : (c == kBlack ? 'K' : '?');
            }
            rows.push_back(row);
        }
        canvas.dc.DeselectAll(false);
        return rows;
    }
    YListBox_LinePat list_;
};

TEST_F(LinePatPainter, PatternTypeSample) {
    const std::vector<std::string> rows = Paint("BS:5");
    // Type 5 with segment 4 along 33 pixels: 8 steps of 4.125, lines 2.06 pixels
    // off row 6, truncated to rows 3 and 8.
    EXPECT_EQ(rows[3], "...KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK....");
    EXPECT_EQ(rows[8], "...KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK....");
    EXPECT_EQ(rows[6], std::string(40, '.'));
}

struct DashItem {
    const char* text;
    std::string row;
};

// In the first item cells 0, 3, 6, 9, 12 and 15 are dashes. Cell 15 starts at 3 + 15 * 2.0625 =
// 33.94, cut to 33, and runs to 36, so the last dash is three pixels wide where the others have
// two.
const DashItem kDashItems[] = {
    // 16 steps of 2.0625 pixels.
    {"PT:00000001:02", "...KK....KK....KK....KK....KK....KKK...."},
    {"PT:00000003:04", "...KKKK......KKKK......KKKK......KKK...."},
    // Hexadecimal: 0x11 is bits 0 and 4 (read as decimal 11 it would be bits 0, 1 and 3).
    {"PT:00000011:04", "...KK......KKKK......KKKK......KKKKK...."},
    {"PT:00000000:04", "...KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK...."},
};

TEST_F(LinePatPainter, DashSamplesReadHexBitsAndDecimalPeriod) {
    for (const DashItem& c : kDashItems) {
        const std::vector<std::string> rows = Paint(c.text);
        EXPECT_EQ(rows[6], c.row) << c.text;
    }
}

TEST_F(LinePatPainter, LineStyleSampleGoesToTheLineStylePainter) {
    gditest::Canvas canvas(40, 12);
    canvas.Fill(kPaper);
    // The reference picture is painted directly, with the text that follows the prefix, and the
    // item must match it pixel for pixel.
    YListBox_DrawLinePattern(&canvas.dc, 0, 0, 39, 11, Text("1100"));
    const std::vector<std::string> rows = Paint("ST:1100");
    int ink = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool painted = rows[y][x] != '.';
            EXPECT_EQ(painted, canvas.At(x, y) != kPaper) << x << "," << y;
            // Guards against two blank canvases matching, and shows that the style is drawn in
            // this interface colour.
            ink += canvas.At(x, y) == YUIColors_Color(60);
        }
    EXPECT_GT(ink, 0);
    canvas.dc.DeselectAll(false);
}

TEST_F(LinePatPainter, OtherTextsDrawNothing) {
    // The prefix must stand at the very start, in capitals and with its colon. Paint also checks
    // for these texts that the current pen is untouched.
    for (const char* text : {"XY:5", "BS", "", "bs:5", " BS:5"})
        EXPECT_EQ(Paint(text), std::vector<std::string>(12, std::string(40, '.'))) << text;
}

// In a list on the desktop: the pattern column shows the sample, the number
// column its text.
class LinePatList : public ctltest::ControlsTest {};

TEST_F(LinePatList, PatternColumnShowsTheSampleAndOtherColumnsTheirText) {
    auto* list = Make<YListBox_LinePat>(42, {10, 10, 309, 109});
    ASSERT_TRUE(list->CreateHeader(2));
    list->SetColumn(1, Text("No."), 40, 1);
    list->SetColumn(2, Text("Pattern"), 130, 1);
    list->SetPatternColumn(2);
    // The newline separates the columns: the number goes to column 1 and the sample text to column
    // 2.
    list->AddItem(Text("1\nBS:6"), YStr());
    list->UpdateLayout();
    list->Redraw();
    const YBorderMargins m = YWin_BorderMargins(list->BorderStyle(), list->HasFocusFrame());
    const int top = m.top + YHeader::kHeight, bottom = top + list->ItemHeight();
    // Counts matching pixels in the first item's row, below the header, from x0 up to but not
    // including x1.
    auto count = [&](int x0, int x1, auto&& test) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(Pixel(list, x, y));
        return n;
    };
    // Taken to the right of both columns, which end at 40 + 130 = 170, so neither text nor sample
    // can lie there.
    const COLORREF paper = Pixel(list, m.left + 200, bottom - 1);
    // Three lines along the sample, about 120 pixels each.
    const int sample = count(m.left + 40, m.left + 170, [](COLORREF c) { return c == kBlack; });
    EXPECT_GE(sample, 3 * 110);
    EXPECT_LE(sample, 3 * 130);
    EXPECT_GT(count(m.left, m.left + 40, [&](COLORREF c) { return c != paper; }), 0)
        << "the number is drawn as text";
}

} // namespace
