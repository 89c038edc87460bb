#include "foundation/ygeom.h"

#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string Fmt(const YFmtArg& arg) {
    return TextOf(YStr_FromFmt(arg));
}

TEST(PointText, Templates) {
    const YPoint p{3, -4};
    EXPECT_EQ(Fmt(p.Format()), "(3,-4)");
    YStr empty;
    EXPECT_EQ(Fmt(p.Format(empty)), "(3,-4)");
    EXPECT_EQ(Fmt(p.Format("%q")), "");
    EXPECT_EQ(Fmt(p.Format("x=%x y=%y w=%w %")), "x=3 y=-4 w=0 ");
    EXPECT_EQ(Fmt(p.Format("\\%x=%x\\\\")), "%x=3\\");
    EXPECT_EQ(Fmt(YPoint{INT_MIN, 0}.Format("%x")), "-2147483648");
}

TEST(SizeText, Templates) {
    const YSize s{640, 480};
    EXPECT_EQ(Fmt(s.Format()), "(640,480)");
    EXPECT_EQ(Fmt(s.Format("[%w,%h]")), "[640,480]");
    EXPECT_EQ(Fmt(s.Format("%x")), "0");
}

TEST(DPointText, RealFields) {
    const YDPoint p{1.5, -0.25};
    EXPECT_EQ(Fmt(p.Format()), "(1.5,-0.25)");
    EXPECT_EQ(Fmt(p.Format("%x1;%y1;%x2;%y2;%w")), "1.5;-0.25;0;0;0");
    YStr text;
    YDPoint{1.0 / 3, 1e20}.ToText(text);
    EXPECT_EQ(TextOf(text), "(0.333333333333333,1e+20)");
}

TEST(DSizeText, RealFields) {
    const YDSize s{2.0, 3.5};
    EXPECT_EQ(Fmt(s.Format()), "(2,3.5)");
    EXPECT_EQ(Fmt(s.Format("%x2x%y2 %x1")), "2x3.5 0");
}

TEST(Rect, InclusiveExtents) {
    const YRect r = YRect::FromOriginSize(10, 20, 5, 3);
    EXPECT_EQ(r.right, 14);
    EXPECT_EQ(r.bottom, 22);
    EXPECT_EQ(r.Width(), 5);
    EXPECT_EQ(r.Height(), 3);
    YRect flipped;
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
    r.Set(INT_MIN, 0, INT_MAX, 0);
    EXPECT_EQ(r.Width(), 0);
    const YRect far = YRect::FromOriginSize(INT_MAX, 0, 2, 1);
    EXPECT_EQ(far.right, INT_MIN);
}

TEST(Color, RGBPacksRedLow) {
    static_assert(YColor_RGB(1, 2, 3) == 0x030201u);
}

} // namespace
