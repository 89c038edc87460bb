/*
 * Checks the text templates of points and sizes, the extents and division of integer and real
 * rectangles, and the packing of colours. Text goes from a Format call through GeomFmt into a
 * plain string. Division and the real rectangle operations run over tables of cases, the other
 * checks use literal values. The two rectangle kinds follow different rules: integer edges are
 * inclusive and add one to an extent, real ones do not.
 */
#include "foundation/ygeom.h"

#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace {

std::string GeomFmt(const YFmtArg& arg) {
    return TextOf(YStr_FromFmt(arg));
}

TEST(PointText, Templates) {
    const YPoint p{3, -4};
    EXPECT_EQ(GeomFmt(p.Format()), "(3,-4)");
    YStr empty;
    EXPECT_EQ(GeomFmt(p.Format(empty)), "(3,-4)");
    EXPECT_EQ(GeomFmt(p.Format("%q")), "");
    EXPECT_EQ(GeomFmt(p.Format("x=%x y=%y w=%w %")), "x=3 y=-4 w=0 ");
    EXPECT_EQ(GeomFmt(p.Format("\\%x=%x\\\\")), "%x=3\\");
    EXPECT_EQ(GeomFmt(YPoint{INT_MIN, 0}.Format("%x")), "-2147483648");
}

TEST(SizeText, Templates) {
    const YSize s{640, 480};
    EXPECT_EQ(GeomFmt(s.Format()), "(640,480)");
    EXPECT_EQ(GeomFmt(s.Format("[%w,%h]")), "[640,480]");
    EXPECT_EQ(GeomFmt(s.Format("%x")), "0");
}

// The real point fills %x1 and %y1; the fields it lacks, %x2, %y2 and %w, read as 0. Numbers show
// up to 15 significant digits, so 1.0 / 3 ends after fifteen threes.
TEST(DPointText, RealFields) {
    const YDPoint p{1.5, -0.25};
    EXPECT_EQ(GeomFmt(p.Format()), "(1.5,-0.25)");
    EXPECT_EQ(GeomFmt(p.Format("%x1;%y1;%x2;%y2;%w")), "1.5;-0.25;0;0;0");
    YStr text;
    YDPoint{1.0 / 3, 1e20}.ToText(text);
    EXPECT_EQ(TextOf(text), "(0.333333333333333,1e+20)");
}

TEST(DSizeText, RealFields) {
    const YDSize s{2.0, 3.5};
    EXPECT_EQ(GeomFmt(s.Format()), "(2,3.5)");
    // A real size fills %x2 and %y2, the other pair than a real point. The x after %x2 is plain
    // text.
    EXPECT_EQ(GeomFmt(s.Format("%x2x%y2 %x1")), "2x3.5 0");
}

TEST(Rect, InclusiveExtents) {
    // Both edges belong to the rectangle: right is 10 + 5 - 1 = 14 and bottom is 20 + 3 - 1 = 22.
    const YRect r = YRect::FromOriginSize(10, 20, 5, 3);
    EXPECT_EQ(r.right, 14);
    EXPECT_EQ(r.bottom, 22);
    EXPECT_EQ(r.Width(), 5);
    EXPECT_EQ(r.Height(), 3);
    YRect flipped;
    // Swapped corners give the same extents, since the distance counts without its sign: |10 - 14|
    // + 1 = 5.
    flipped.Set(14, 22, 10, 20);
    EXPECT_EQ(flipped.Width(), 5);
    EXPECT_EQ(flipped.Height(), 3);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({14, 22}));
    EXPECT_FALSE(r.Contains({15, 22}));
    EXPECT_FALSE(r.Contains({10, 19}));
}

TEST(Rect, ExtremesWrapWithoutOverflow) {
    YRect r;
    // The width would be INT_MAX - INT_MIN + 1, which is 2^32 and wraps to 0 in 32 bits. Likewise
    // the right edge below, INT_MAX + 2 - 1, wraps to INT_MIN.
    r.Set(INT_MIN, 0, INT_MAX, 0);
    EXPECT_EQ(r.Width(), 0);
    const YRect far = YRect::FromOriginSize(INT_MAX, 0, 2, 1);
    EXPECT_EQ(far.right, INT_MIN);
}

struct IntDivideCase {
    YRect in;
    std::int32_t n;
    YRect out;
};

class IntDivide : public ::testing::TestWithParam<IntDivideCase> {};

// The quotient drops its fraction on both sides of zero, so 7 / 2 is 3 and -7 / 2 is -3. The point
// is built from the left and top edges and must agree with the rectangle.
TEST_P(IntDivide, TruncatesTowardZero) {
    const IntDivideCase& c = GetParam();
    YRect r = c.in;
    r.DivideBy(c.n);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
    YPoint p{c.in.left, c.in.top};
    p.DivideBy(c.n);
    EXPECT_EQ(p.x, c.out.left);
    EXPECT_EQ(p.y, c.out.top);
}

// A zero divisor leaves the values as they are. INT_MIN / -1 does not fit in 32 bits and stays
// INT_MIN, where a plain C++ division would be undefined.
INSTANTIATE_TEST_SUITE_P(Geometry, IntDivide,
                         ::testing::Values(IntDivideCase{{7, -7, 9, -9}, 2, {3, -3, 4, -4}},
                                           IntDivideCase{{7, -7, 9, -9}, -2, {-3, 3, -4, 4}},
                                           IntDivideCase{{7, -7, 9, -9}, 0, {7, -7, 9, -9}},
                                           IntDivideCase{{1, 0, -1, 5}, 10, {0, 0, 0, 0}},
                                           IntDivideCase{{INT_MIN, INT_MAX, INT_MIN, 1},
                                                         -1,
                                                         {INT_MIN, -INT_MAX, INT_MIN, -1}}));

struct RealRectCase {
    const char* name;
    YDRect in;
    double divisor;
    YDRect divided;
    double width;
    double height;
    YRect truncated;
};

class RealRect : public ::testing::TestWithParam<RealRectCase> {};

void ExpectRect(const YDRect& got, const YDRect& want) {
    EXPECT_DOUBLE_EQ(got.x1, want.x1);
    EXPECT_DOUBLE_EQ(got.y1, want.y1);
    EXPECT_DOUBLE_EQ(got.x2, want.x2);
    EXPECT_DOUBLE_EQ(got.y2, want.y2);
}

TEST_P(RealRect, Operations) {
    const RealRectCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.in.Width(), c.width);
    EXPECT_DOUBLE_EQ(c.in.Height(), c.height);
    const YRect t = c.in.ToRect();
    EXPECT_EQ(t.left, c.truncated.left);
    EXPECT_EQ(t.top, c.truncated.top);
    EXPECT_EQ(t.right, c.truncated.right);
    EXPECT_EQ(t.bottom, c.truncated.bottom);
    // The extents in this array keep their sign, unlike Width and Height: corners 10, 8 and 2, -4
    // give {10, 8, -8, 0, 0, -12}, while Width is 8 and Height 12.
    const std::array<double, 6> os = c.in.ToOriginSize();
    const std::array<double, 6> want{c.in.x1, c.in.y1, c.in.x2 - c.in.x1, 0, 0, c.in.y2 - c.in.y1};
    EXPECT_EQ(os, want);
    YDRect d = c.in;
    d.DivideBy(c.divisor);
    ExpectRect(d, c.divided);
}

// Real widths add no one: 3.5 - 1.9 is 1.6. ToRect cuts toward zero, so -1.9 becomes -1, and
// values beyond the int range stop at its ends, so 1e12 becomes INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Geometry, RealRect,
    ::testing::Values(
        RealRectCase{"Truncation",
                     {1.9, -1.9, 3.5, 0.2},
                     2,
                     {0.95, -0.95, 1.75, 0.1},
                     1.6,
                     2.1,
                     {1, -1, 3, 0}},
        RealRectCase{
            "ReversedCorners", {10, 8, 2, -4}, -4, {-2.5, -2, -0.5, 1}, 8, 12, {10, 8, 2, -4}},
        RealRectCase{
            "DivideByZero", {1.5, 2.5, -3.5, 4.5}, 0, {1.5, 2.5, -3.5, 4.5}, 5, 2, {1, 2, -3, 4}},
        RealRectCase{"BeyondIntRange",
                     {-1e12, 0, 1e12, -0.999},
                     1e12,
                     {-1, 0, 1, -0.999e-12},
                     2e12,
                     0.999,
                     {INT_MIN, 0, INT_MAX, 0}}),
    [](const ::testing::TestParamInfo<RealRectCase>& info) {
        return std::string(info.param.name);
    });

TEST(RealRect, OffsetMovesBothCorners) {
    YDRect r{1, 2, -3, 4};
    r.Offset(0.5, -2);
    ExpectRect(r, {1.5, 0, -2.5, 2});
    EXPECT_DOUBLE_EQ(r.Width(), 4);
}

// The pairs are x 5, 2 and y -1, 3; the smaller value of a pair goes first.
TEST(RealRect, FromCornersOrdersEachPair) {
    ExpectRect(YDRect_FromCorners(5, -1, 2, 3), {2, -1, 5, 3});
}

TEST(Color, RGBPacksRedLow) {
    static_assert(YColor_RGB(1, 2, 3) == 0x030201u);
}

} // namespace
