#include "drawfixture.h"
#include "window/ydraw.h"

#include <cmath>
#include <functional>

namespace {

using drawtest::Backend;
using drawtest::kFill;
using drawtest::kInk;
using drawtest::kPaper;
using drawtest::Near;
using drawtest::Surface;

const std::map<COLORREF, char> kDrawLetters = {{kInk, 'I'}, {kFill, 'F'}};

class Primitives : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Backend> {};

// The lambda names the two runs, so a failing test shows which back end it ran under.
INSTANTIATE_TEST_SUITE_P(Backends, Primitives, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

// Axis-aligned shapes give these pixels with either back end.
struct ShapeCase {
    const char* name;
    int width, height;
    std::function<void(YDC*)> draw;
    std::vector<std::string> expected;
};

const ShapeCase kShapes[] = {
    {"frame 10x5",
     10,
     5,
     [](YDC* dc) {
         YDC_DrawFrame(dc, {0, 0, 9, 4});
     },
     {"IIIIIIIIII", "I........I", "I........I", "I........I", "IIIIIIIIII"}},
    {"frame of one pixel",
     3,
     3,
     [](YDC* dc) {
         // Equal corners still enclose one pixel because both bounds are inclusive.
         YDC_DrawFrame(dc, {1, 1, 1, 1});
     },
     {"...", ".I.", "..."}},
    {"flat frame",
     5,
     3,
     [](YDC* dc) {
         YDC_DrawFrame(dc, {0, 1, 4, 1});
     },
     {".....", "IIIII", "....."}},
    {"frame from a RECT",
     5,
     4,
     [](YDC* dc) {
         // The RECT's right and bottom are drawn here: {1, 0, 3, 2} gives columns 1 to 3 and rows
         // 0 to 2. The focus frame further down reads a RECT as exclusive.
         YDC_FrameRect(dc, RECT{1, 0, 3, 2});
     },
     {".III.", ".I.I.", ".III.", "....."}},
    {"float frame",
     5,
     4,
     [](YDC* dc) { YDC_DrawFrameF(dc, 1.0, 0.0, 3.0, 2.0); },
     {".III.", ".I.I.", ".III.", "....."}},
    {"fill 2..5",
     8,
     8,
     [](YDC* dc) {
         YDC_FillRect(dc, {2, 2, 5, 5});
     },
     {"........", "........", "..FFFF..", "..FFFF..", "..FFFF..", "..FFFF..", "........",
      "........"}},
    {"fill of one pixel",
     3,
     3,
     [](YDC* dc) {
         YDC_FillRect(dc, {1, 1, 1, 1});
     },
     {"...", ".F.", "..."}},
    {"fill given right to left",
     6,
     3,
     [](YDC* dc) {
         // Swapped corners are put in order first, so this equals {1, 1, 4, 2}: four columns by
         // two rows.
         YDC_FillRect(dc, {4, 2, 1, 1});
     },
     {"......", ".FFFF.", ".FFFF."}},
    {"horizontal line both ends",
     8,
     2,
     [](YDC* dc) { YDC_DrawHLine(dc, 0, 5, 1); },
     {"........", "IIIIII.."}},
    {"horizontal line right to left",
     8,
     1,
     [](YDC* dc) { YDC_DrawHLine(dc, 6, 2, 0); },
     {"..IIIII."}},
    {"vertical line",
     2,
     5,
     [](YDC* dc) { YDC_DrawVLine(dc, 1, 1, 3); },
     {"..", ".I", ".I", ".I", ".."}},
    {"vertical line bottom to top",
     1,
     5,
     [](YDC* dc) { YDC_DrawVLine(dc, 0, 4, 2); },
     {".", ".", "I", "I", "I"}},
    {"top-left edges",
     5,
     4,
     [](YDC* dc) {
         YDC_DrawTopLeft(dc, {0, 0, 4, 3});
     },
     {"IIIII", "I....", "I....", "I...."}},
    {"bottom-right edges",
     5,
     4,
     [](YDC* dc) {
         YDC_DrawBottomRight(dc, {0, 0, 4, 3});
     },
     {"....I", "....I", "....I", "IIIII"}},
};

TEST_P(Primitives, AxisAlignedShapesGiveTheInclusivePixels) {
    for (const ShapeCase& c : kShapes) {
        // A fresh surface for each case gives it its own size and keeps one case from painting
        // over another or changing its pens.
        Surface s(c.width, c.height, GetParam());
        c.draw(s.dc());
        EXPECT_EQ(s.Map(kDrawLetters), c.expected) << c.name;
    }
}

TEST_P(Primitives, FrameCountsTheBorderPixels) {
    Surface s(12, 7, GetParam());
    YDC_DrawFrame(s.dc(), {0, 0, 9, 4});
    // Ten columns by five rows: two full rows of 10 and two sides of 3 make 26, with no corner
    // counted twice.
    EXPECT_EQ(s.Marked(), 26);
    Surface point(3, 3, GetParam());
    YDC_DrawFrame(point.dc(), {0, 0, 0, 0});
    EXPECT_EQ(point.Marked(), 1);
    EXPECT_EQ(point.At(0, 0), kInk);
}

TEST_P(Primitives, LineLeavesOutItsEndPointOnlyUnderGdi) {
    Surface s(8, 1, GetParam());
    YDC_DrawLine(s.dc(), 0, 0, 5, 0);
    // GDI's LineTo stops before the end point, so 0 to 5 sets x 0 to 4, five pixels; GDI+ sets x 5
    // as well.
    EXPECT_EQ(s.Marked(), GetParam() == Backend::Gdi ? 5 : 6);
    Surface other(8, 1, GetParam());
    YDC_Line(other.dc(), {0, 0}, {5, 0});
    // The overload that takes points must agree with the one that takes four numbers, end point
    // included.
    EXPECT_EQ(other.Map(kDrawLetters), s.Map(kDrawLetters));
}

TEST_P(Primitives, DiagonalLinesStayBetweenTheirEndPoints) {
    Surface s(8, 8, GetParam());
    YDC_DrawLine(s.dc(), 1, 1, 6, 6);
    // GDI+ antialiases: only faint shades reach beyond the end pixels.
    const int end = GetParam() == Backend::Gdi ? 5 : 6;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool onLine = x == y && x >= 1 && x <= end;
            // Near allows for antialiasing: only pixels close to full ink count as on the line,
            // and any other pixel must not come close.
            EXPECT_EQ(Near(s.At(x, y), kInk), onLine) << x << "," << y;
        }
    EXPECT_EQ(s.At(1, 6), kPaper);
}

TEST_P(Primitives, FloatLineUnderGdiTruncatesTowardZero) {
    Surface s(8, 2, GetParam());
    // Under GDI 0.9 becomes 0 and 4.9 becomes 4; with the end point left out, that is x 0 to 3 on
    // row 0. Rounding would have moved the line to row 1.
    YDC_DrawLineF(s.dc(), 0.9, 0.9, 4.9, 0.9);
    if (GetParam() == Backend::Gdi) {
        EXPECT_EQ(s.Map(kDrawLetters), (std::vector<std::string>{"IIII....", "........"}));
    } else {
        // Between the rows and from x 0.9 on: shades of ink, nothing before x 0.
        EXPECT_NE(s.At(2, 1), kPaper);
        EXPECT_EQ(s.At(6, 0), kPaper);
    }
}

TEST(FloatPrimitives, GdiClampsCoordinatesBeyondInt) {
    Surface far(4, 4, Backend::Gdi);
    // Casting a double beyond the range of int is undefined in C++, so the values have to be
    // clamped first. The clamped line still crosses all four columns.
    YDC_DrawLineF(far.dc(), -1e300, 1.0, 1e300, 1.0);
    // NaN compares false with everything and can slip past a simple range check. Row 3 fills from
    // x 0 only if NaN ends up at 0 or to the left of it.
    YDC_DrawFrameF(far.dc(), std::nan(""), 3.0, 1e300, 3.0);
    EXPECT_EQ(far.Map(kDrawLetters), (std::vector<std::string>{"....", "IIII", "....", "IIII"}));
}

TEST_P(Primitives, FillsUseTheBrushAndDrawNothingWithoutAnHdc) {
    Surface s(4, 4, GetParam());
    // A device context with no HDC behind it, next to a null pointer: the calls must return
    // without drawing, and the selected surface must stay unmarked.
    YMemDC empty;
    YDC_FillRect(&empty, {0, 0, 3, 3});
    YDC_FillRect(nullptr, {0, 0, 3, 3});
    YDC_DrawFrame(&empty, {0, 0, 3, 3});
    EXPECT_EQ(s.Marked(), 0);
    YDC_FillRect(s.dc(), {0, 0, 3, 3});
    EXPECT_EQ(s.Map(kDrawLetters), (std::vector<std::string>(4, "FFFF")));
}

TEST_P(Primitives, EllipsesStayInsideTheirInclusiveBounds) {
    const struct {
        const char* name;
        void (*draw)(YDC*, const YRect&);
    } kinds[] = {{"outline", YDC_DrawEllipseOutline},
                 {"fill", YDC_FillEllipse},
                 {"filled and outlined", YDC_DrawEllipse}};
    for (const auto& k : kinds) {
        Surface s(14, 12, GetParam());
        k.draw(s.dc(), {2, 1, 11, 9});
        const YRect e = s.Extent();
        // The extent has to match on all four sides, so an ellipse one pixel short at the right or
        // bottom fails.
        EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom}),
                  (std::vector<int>{2, 1, 11, 9}))
            << k.name;
        EXPECT_EQ(s.At(2, 1), kPaper) << k.name << ": corners stay clear";
        EXPECT_EQ(s.At(11, 9), kPaper) << k.name;
    }
}

TEST_P(Primitives, EllipseOutlineLeavesTheInsideAndFillPaintsIt) {
    Surface outline(11, 11, GetParam());
    YDC_DrawEllipseOutline(outline.dc(), {0, 0, 10, 10});
    EXPECT_EQ(outline.At(5, 5), kPaper);
    // The outermost pixel is antialiased under GDI+, hence Near here and an exact comparison for
    // the inside.
    EXPECT_TRUE(Near(outline.At(0, 5), kInk));
    Surface both(11, 11, GetParam());
    YDC_DrawEllipse(both.dc(), {0, 0, 10, 10});
    EXPECT_EQ(both.At(5, 5), kFill);
    EXPECT_TRUE(Near(both.At(5, 0), kInk));
    EXPECT_TRUE(Near(both.At(10, 5), kInk));
}

TEST_P(Primitives, PolygonFillsWithTheBrush) {
    Surface s(8, 8, GetParam());
    const POINT square[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    YDC_FillPolygon(s.dc(), square, 4);
    // Null points and a count of zero draw nothing. They run before the checks, so a stray pixel
    // would show in the extent or the count.
    YDC_FillPolygon(s.dc(), nullptr, 3);
    YDC_FillPolygon(s.dc(), square, 0);
    EXPECT_EQ(s.At(3, 3), kFill);
    EXPECT_EQ(s.At(0, 0), kPaper);
    EXPECT_EQ(s.At(7, 7), kPaper);
    const YRect e = s.Extent();
    EXPECT_GE(e.left, 1);
    EXPECT_LE(e.right, 6);
    if (GetParam() == Backend::Gdi) {
        // Corners 1 and 6 are both included under GDI, so the square is 6 by 6 pixels. GDI+ is
        // held only to the bounds.
        EXPECT_EQ(s.Marked(), 36) << "edges included";
    }
}

TEST_P(Primitives, FocusFrameIsAnXorThatTheSecondCallRemoves) {
    Surface s(8, 8, GetParam());
    const RECT r{1, 1, 7, 7};
    YDC_DrawFocusRect(s.dc(), RGB(0, 0, 0), r);
    const int marked = s.Marked();
    EXPECT_GT(marked, 6);
    EXPECT_EQ(s.At(4, 4), kPaper);
    EXPECT_EQ(s.At(7, 7), kPaper) << "the RECT's right and bottom are exclusive";
    // Xor with the same pattern twice restores the pixels, so erasing needs the same colour and
    // rectangle as drawing.
    YDC_DrawFocusRect(s.dc(), RGB(0, 0, 0), r);
    EXPECT_EQ(s.Marked(), 0);
}

using BackEnds = drawtest::GdiPlusTest;

TEST_F(BackEnds, GiveTheSamePixelsForAxisAlignedShapes) {
    const std::function<void(YDC*)> draws[] = {
        [](YDC* dc) {
            YDC_DrawFrame(dc, {3, 2, 17, 11});
        },
        [](YDC* dc) {
            YDC_FillRect(dc, {0, 5, 19, 8});
        },
        [](YDC* dc) {
            YDC_DrawTopLeft(dc, {1, 1, 18, 12});
            YDC_DrawBottomRight(dc, {2, 2, 17, 11});
        },
        [](YDC* dc) {
            // Drawn right to left on purpose, so that the ordering of the ends is compared between
            // the back ends too.
            YDC_DrawHLine(dc, 19, 0, 13);
            YDC_DrawVLine(dc, 10, 0, 13);
        },
    };
    for (size_t i = 0; i < std::size(draws); ++i) {
        Surface gdi(20, 14, Backend::Gdi);
        Surface plus(20, 14, Backend::GdiPlus);
        draws[i](gdi.dc());
        draws[i](plus.dc());
        EXPECT_EQ(gdi.Map(kDrawLetters), plus.Map(kDrawLetters)) << "case " << i;
    }
}

TEST_F(BackEnds, FocusFrameComesAfterWhatGdiPlusDrewBefore) {
    Surface s(8, 8, Backend::GdiPlus);
    YDC_FillRect(s.dc(), {0, 0, 7, 7});
    const RECT r{1, 1, 7, 7};
    YDC_DrawFocusRect(s.dc(), RGB(255, 255, 255), r);
    const std::vector<std::string> framed = s.Map(kDrawLetters);
    // GDI+ may hold drawing back in a batch. Were the fill to reach the pixels after the frame, it
    // would cover it and row 1 would read all F.
    EXPECT_NE(framed[1], "FFFFFFFF") << "the frame shows on the fill";
    EXPECT_EQ(framed[4][4], 'F');
    YDC_DrawFocusRect(s.dc(), RGB(255, 255, 255), r);
    EXPECT_EQ(s.Map(kDrawLetters), std::vector<std::string>(8, "FFFFFFFF"));
}

using GdiSlots = drawtest::GdiPlusTest;

TEST_F(GdiSlots, FillTakesTheSelectedPenOut) {
    Surface s(8, 4, Backend::Gdi);
    YDC* dc = s.dc();
    // Taken before the fill, as this is the pen that must be back in the device context
    // afterwards.
    const HGDIOBJ initialPen = dc->SlotInitial(YDC::kSlotPen);
    ASSERT_EQ(dc->SlotObject(YDC::kSlotPen), &s.pen());
    // Under GDI the fill deselects the caller's pen, so code that draws lines after a fill must
    // select its pen again.
    YDC_FillRect(dc, {0, 0, 1, 1});
    EXPECT_EQ(dc->SlotObject(YDC::kSlotPen), nullptr);
    EXPECT_EQ(s.pen().SelectedInto(), nullptr);
    EXPECT_EQ(GetCurrentObject(dc->Handle(), OBJ_PEN), initialPen);
    // The initial pen is black: the next line draws black, not ink.
    YDC_DrawHLine(dc, 3, 7, 3);
    EXPECT_EQ(s.At(5, 3), RGB(0, 0, 0));
    EXPECT_EQ(s.At(0, 0), kFill) << "the fill's border is in the brush colour";
}

TEST_F(GdiSlots, EllipseOutlineLeavesTheInitialBrushSelected) {
    Surface s(8, 8, Backend::Gdi);
    YDC* dc = s.dc();
    const HGDIOBJ initialBrush = dc->SlotInitial(YDC::kSlotBrush);
    // The outline does the same to the brush: the slot is emptied and the initial brush returns,
    // while the pen is kept.
    YDC_DrawEllipseOutline(dc, {0, 0, 7, 7});
    EXPECT_EQ(dc->SlotObject(YDC::kSlotBrush), nullptr);
    EXPECT_EQ(GetCurrentObject(dc->Handle(), OBJ_BRUSH), initialBrush);
    EXPECT_EQ(dc->SlotObject(YDC::kSlotPen), &s.pen()) << "the pen stays";
}

TEST_F(GdiSlots, GdiPlusFillsLeaveTheBindingsToolsAlone) {
    Surface s(8, 8, Backend::GdiPlus);
    GpPen* pen = s.graphics()->Pen();
    GpSolidFill* brush = s.graphics()->Brush();
    YDC_FillRect(s.dc(), {0, 0, 3, 3});
    YDC_FillEllipse(s.dc(), {0, 0, 7, 7});
    // Under GDI+ there is no such side effect: the binding holds the same pen and brush objects
    // before and after.
    EXPECT_EQ(s.graphics()->Pen(), pen);
    EXPECT_EQ(s.graphics()->Brush(), brush);
    EXPECT_EQ(s.graphics()->LastStatus(), Gdiplus::Ok);
}

} // namespace
