// The line layer's coordinate transforms at several zooms, unit scales, scroll
// positions and vector units; zoom 0 maps and draws as zoom 1.
#include "tests/imaging/ypboxv_fixture.h"

#include "controls/yscrollbar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace editviewtest {
namespace {

// Checks the mapping between client pixels, image pixels and vector units against values worked
// out by hand. A Setting goes through View(), which opens a fresh view with that zoom, unit scale
// and scroll, and the tests then call one transform in each direction. To vector units, a client
// value is divided by zoom times unit scale and the scroll in whole units is added; the way back
// reverses this and truncates. The last tests add the vector unit and the parameters that drawing
// derives from the same fields.
struct Setting {
    double zoom;
    double unit;
    int scrollX, scrollY;
};

class LineCoordTest : public LineViewTest {
protected:
    YPBoxV* View(const Setting& s) {
        YPBoxV* v = Keep(new YPBoxV);
        EXPECT_TRUE(OpenView(v, dlg_, {0, 0, 99, 79}, 400, 300));
        v->SetZoom(s.zoom);
        v->unitScale = s.unit;
        // The positions are set after the zoom and read back below, so a setting the bars did not
        // take fails here and not as a wrong coordinate later. Without a bar the scroll has to be
        // 0.
        if (v->HBar()) v->HBar()->SetPos(s.scrollX, false);
        if (v->VBar()) v->VBar()->SetPos(s.scrollY, false);
        int x = 0, y = 0;
        v->GetScrollPos(&x, &y);
        EXPECT_EQ(x, s.scrollX);
        EXPECT_EQ(y, s.scrollY);
        return v;
    }
};

constexpr Setting kPlain{1, 1, 0, 0};
constexpr Setting kZoomed{4, 1, 10, 20};
constexpr Setting kUnitTwo{2, 2, 7, 9};    // scroll in units (3, 4)
constexpr Setting kUnitHalf{3, 0.5, 5, 3}; // scroll in units (10, 6)

struct PointCase {
    Setting s;
    double x, y;
    double wantX, wantY;
};

TEST_F(LineCoordTest, ClientToVectorDividesByZoomAndUnitScaleThenAddsTheScroll) {
    // For kUnitTwo the scroll 7 counts as 7 / 2 = 3 whole units, so x 13 gives 13 / 4 + 3 = 6.25.
    // Points left of the client area work too: -6 / 4 + 10 = 8.5.
    const PointCase cases[] = {
        {kPlain, 13, 7, 13, 7},        {kZoomed, 13, 7, 13.25, 21.75},
        {kUnitTwo, 13, 7, 6.25, 5.75}, {kUnitHalf, 13, 7, 10 + 13 / 1.5, 6 + 7 / 1.5},
        {kZoomed, -6, 0, 8.5, 20},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.s.zoom << " unit " << c.s.unit);
        YPBoxV* v = View(c.s);
        const YDPoint p = v->ClientToVector(c.x, c.y);
        EXPECT_DOUBLE_EQ(p.x, c.wantX);
        EXPECT_DOUBLE_EQ(p.y, c.wantY);
    }
}

TEST_F(LineCoordTest, VectorToClientTruncatesTowardZero) {
    // Rounding down would differ below zero: for kUnitHalf (9 - 10) * 1.5 = -1.5 has to give -1,
    // and (5.5 - 6) * 1.5 = -0.75 has to give 0.
    const PointCase cases[] = {
        {kPlain, 2.6, 3.4, 2, 3},
        {kZoomed, 12.6, 20.3, 10, 1},
        {kUnitTwo, 5.3, 4.9, 9, 3},
        {kUnitHalf, 9.0, 5.5, -1, 0},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.s.zoom << " unit " << c.s.unit);
        YPBoxV* v = View(c.s);
        const YDPoint p = v->VectorToClient(c.x, c.y);
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
    }
}

TEST_F(LineCoordTest, ClientToVectorAndBackKeepTheClientPointUpToTruncation) {
    for (const Setting& s : {kPlain, kZoomed, kUnitTwo, kUnitHalf}) {
        YPBoxV* v = View(s);
        for (int x = -5; x < 40; x += 3)
            for (int y = 0; y < 30; y += 7) {
                const YDPoint vec = v->ClientToVector(x, y);
                const YDPoint back = v->VectorToClient(vec.x, vec.y);
                // One pixel may be lost because the product can come back just under the whole
                // number and is then cut.
                EXPECT_LE(std::fabs(back.x - x), 1) << x;
                EXPECT_LE(std::fabs(back.y - y), 1) << y;
            }
    }
}

struct RectCase {
    Setting s;
    YRect in;
    YRect want;
};

// Compares edge by edge without ordering them, since right may lie left of left and bottom above
// top.
void ExpectRect(const YRect& got, const YRect& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

TEST_F(LineCoordTest, FrameToClientRectUsesOnlyTheOriginAndTheDiagonalAxes) {
    struct FrameCase {
        Setting s;
        double frame[6];
        YRect want;
    };
    // The 99s in the off-diagonal places must have no effect. In the zoomed case the bottom is (21
    // - 2.25 - 20) * 4 = -5, above the top at 4, and stays so.
    const FrameCase cases[] = {
        {kPlain, {2.5, 3.5, 4, 99, 99, 2}, {2, 3, 6, 5}},
        {kZoomed, {12.5, 21, 3, 0, 0, -2.25}, {10, 4, 22, -5}},
        {kUnitHalf, {11.3, 6.2, -2, 0, 0, 1}, {1, 0, -1, 1}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.s.zoom);
        ExpectRect(View(c.s)->FrameToClientRect(c.frame), c.want);
    }
}

TEST_F(LineCoordTest, ClientAndImageRectanglesConvertEachCorner) {
    // The quotient is truncated before the scroll is added: -5 / 4 gives -1, and -1 + 20 = 19,
    // where truncating the sum 18.75 would give 18.
    const RectCase toImage[] = {
        {kPlain, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {kZoomed, {10, 4, 22, -5}, {12, 21, 15, 19}},
        {kUnitTwo, {9, 3, -3, 10}, {5, 4, 3, 6}},
    };
    for (const RectCase& c : toImage) {
        SCOPED_TRACE(testing::Message() << "to image, zoom " << c.s.zoom);
        ExpectRect(View(c.s)->ClientToImageRect(c.in), c.want);
    }
    // No exact inverse of the table above: the client left edge 10 became image 12 and returns as
    // 8.
    const RectCase toClient[] = {
        {kPlain, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {kZoomed, {12, 21, 15, 19}, {8, 4, 20, -4}},
        {kUnitHalf, {9, 7, 12, 5}, {-1, 1, 3, -1}},
    };
    for (const RectCase& c : toClient) {
        SCOPED_TRACE(testing::Message() << "to client, zoom " << c.s.zoom);
        ExpectRect(View(c.s)->ImageToClientRect(c.in), c.want);
    }
}

TEST_F(LineCoordTest, VectorAndImageRectanglesFollowTheVectorUnit) {
    struct UnitCase {
        double unit;
        YRect image;
        double frame[6];
    };
    // The third and fourth edges become signed extents: (1 - 4) / 2 = -1.5. A unit of 0 counts as
    // 1, which avoids a division by zero.
    const UnitCase cases[] = {
        {1.0, {4, 5, 1, 9}, {4, 5, -3, 0, 0, 4}},
        {2.0, {4, 5, 1, 9}, {2, 2.5, -1.5, 0, 0, 2}},
        {0.0, {4, 5, 1, 9}, {4, 5, -3, 0, 0, 4}},
    };
    YPBoxV* v = View(kZoomed);
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "vector unit " << c.unit);
        v->vectorUnit = c.unit;
        double f[6];
        v->ImageRectToFrame(c.image, f);
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(f[i], c.frame[i]) << i;
    }
    v->vectorUnit = 1.0;
    // The far corner is summed before it is cut: 2.7 - 1.9 = 0.8 gives 0. With unit 2 it is 1.6,
    // giving 1.
    ExpectRect(v->VectorToImageRect(2.7, 3.2, -1.9, 4.5), {2, 3, 0, 7});
    v->vectorUnit = 2.0;
    ExpectRect(v->VectorToImageRect(2.7, 3.2, -1.9, 4.5), {5, 6, 1, 15});
    const YDPoint p = v->ClientToVector(13, 7);
    EXPECT_DOUBLE_EQ(p.x, 13.25 / 2);
    v->vectorUnit = 0.0;
    EXPECT_DOUBLE_EQ(v->ClientToVector(13, 7).x, 13.25);
}

TEST_F(LineCoordTest, ZoomZeroMapsAndDrawsAsOne) {
    YPBoxV* v = View(kPlain);
    v->SetZoom(0);
    v->unitScale = 1;
    EXPECT_DOUBLE_EQ(v->ScaledZoomX(), 1.0);
    EXPECT_DOUBLE_EQ(v->ClientToVector(13, 7).x, 13);
    AddLine(v, 2, 2, 20, 2);
    v->DrawVectorLayer(nullptr, {}, {}, {0, 0, 10, 10}, {0, 0, 10, 10});
    EXPECT_DOUBLE_EQ(v->drawParams.zoomX, 1.0);
    EXPECT_DOUBLE_EQ(v->drawParams.zoomY, 1.0);
    v->unitScale = 2;
    v->SetZoom(3);
    // Origin 4 and 6 divided by the unit scale 2 give 2 and 3, while the zoom is 3 * 2 = 6.
    v->DrawVectorLayer(nullptr, {}, {}, {4, 6, 10, 10}, {0, 0, 10, 10});
    EXPECT_DOUBLE_EQ(v->drawParams.zoomX, 6.0);
    EXPECT_EQ(v->drawParams.originX, 2);
    EXPECT_EQ(v->drawParams.originY, 3);
    EXPECT_DOUBLE_EQ(v->drawParams.referenceScale, 2.0);
}

} // namespace
} // namespace editviewtest
