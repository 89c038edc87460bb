// The device mapping, the distance routines, scaling by handle, the B-spline and hit tests.
#include "imaging/yshape.h"
#include "imaging/yspline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the arithmetic behind shapes: mapping vector coordinates to device pixels, measuring how
// far a point lies from an outline, scaling a frame by a dragged handle, and the spline and hit
// tests that build on those distances. Most tests run a table of cases under SCOPED_TRACE, so a
// failure names its row. kFar is the result when there is nothing to measure or the point lies
// past a segment's end; it is compared exactly and must stay equal to the value the routines
// return.
constexpr double kFar = 1e10;
constexpr double kGeomNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ShapeMapping, VectorUnitsBecomeDevicePixels) {
    YShape_DrawParams p;
    p.unit = 0.5;
    p.originX = 3;
    p.originY = -2;
    // A zoom factor of 0 is replaced by 1, so the y axis does not collapse onto a single pixel.
    p.SetZoom(4.0, 0.0);
    p.offsetX = 10;
    p.offsetY = 1;
    EXPECT_EQ(p.zoomY, 1.0);
    EXPECT_EQ(p.MapX(10.0), 18);     // (5 - 3) * 4 + 10 + 0.5
    EXPECT_EQ(p.MapY(3.0), 5);       // (1.5 + 2) * 1 + 1 + 0.5
    EXPECT_EQ(p.MapX(6.9), 12);      // (3.45 - 3) * 4 + 10.5 = 12.3
    // Truncation differs from rounding down for negative values, which would give -202 here.
    EXPECT_EQ(p.MapX(-100.0), -201); // -201.5 truncated toward zero
}

TEST(ShapeMapping, DamagedValuesStayInsideTheDeviceLimit) {
    const YShape_DrawParams p;
    const int limit = static_cast<int>(YShape_DrawParams::kDeviceLimit);
    EXPECT_EQ(p.MapX(kGeomNaN), 0);
    // The limit has to be applied before the conversion to int, because converting a double
    // outside the range of int is undefined behaviour in C++.
    EXPECT_EQ(p.MapX(1e300), limit);
    EXPECT_EQ(p.MapY(-std::numeric_limits<double>::infinity()), -limit);
    // The second y is 0 - 1e308, which is cut to -limit; sorting the corners then makes it the top
    // and leaves 0 as the bottom.
    const double frame[6] = {kGeomNaN, 0, 1e308, 0, 0, -1e308};
    const YShape_DeviceFrame d = YShape_MapFrame(frame, p);
    EXPECT_EQ(d.rect.left, 0);
    EXPECT_EQ(d.rect.right, 0); // NaN + anything is NaN
    EXPECT_EQ(d.rect.top, -limit);
    EXPECT_EQ(d.rect.bottom, 0);
}

TEST(ShapeMapping, FrameCornersKeepTheirOrderAndTheRectangleIsNormalised) {
    const YShape_DrawParams p;
    const double frame[6] = {10, 2, -8, 99, 99, 5}; // only u x and v y count
    const YShape_DeviceFrame d = YShape_MapFrame(frame, p);
    // start and end keep the direction of the frame, from x 10 to 10 - 8 = 2, while rect holds the
    // same corners sorted.
    EXPECT_EQ(d.start.x, 10);
    EXPECT_EQ(d.end.x, 2);
    EXPECT_EQ(d.end.y, 7);
    EXPECT_EQ(d.rect.left, 2);
    EXPECT_EQ(d.rect.right, 10);
    const YRect n = YRect_SetNormalized(5, -1, -3, 4);
    EXPECT_EQ(n.left, -3);
    EXPECT_EQ(n.top, -1);
    EXPECT_EQ(n.right, 5);
    EXPECT_EQ(n.bottom, 4);
    double f[6] = {};
    // The height keeps its sign: -6 - 2 = -8. Sorting is left to the routines that need it.
    YShapeFrame_FromRect(1, 2, 4, -6, f);
    const double expected[6] = {1, 2, 3, 0, 0, -8};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f[i], expected[i]);
}

// The box holds either the two ends of a segment or two opposite corners of a rectangle, in any
// order.
struct DistanceCase {
    const char* name;
    YDRect box;
    YDPoint p;
    double expected;
};

TEST(ShapeDistance, ToLine) {
    // The distance counts only where the foot of the perpendicular falls on the segment, ends
    // included. For (-1, 1) the foot is (0, 0), so the result is the square root of 2 although the
    // point lies outside the box; for (11, 12) it is (11.5, 11.5), past the end, hence kFar.
    const DistanceCase cases[] = {
        {"on a diagonal", {0, 0, 10, 10}, {5, 5}, 0.0},
        {"beside a diagonal", {0, 0, 10, 10}, {6, 4}, std::sqrt(2.0)},
        {"beside a diagonal, outside its box", {0, 0, 10, 10}, {-1, 1}, std::sqrt(2.0)},
        {"past the end of a diagonal", {0, 0, 10, 10}, {11, 12}, kFar},
        {"beside a horizontal segment", {0, 5, 20, 5}, {7, 8}, 3.0},
        {"past a horizontal segment", {0, 5, 20, 5}, {21, 5}, kFar},
        {"beside a vertical segment", {4, 10, 4, 0}, {2, 3}, 2.0},
        {"past a vertical segment", {4, 10, 4, 0}, {4, -1}, kFar},
        {"on a single point", {3, 3, 3, 3}, {3, 3}, 0.0},
        {"off a single point", {3, 3, 3, 3}, {3, 4}, kFar},
        {"inclusive ends", {0, 0, 10, 10}, {10, 10}, 0.0},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Neighbouring doubles near 1e10 lie about 2e-6 apart, so this tolerance still demands
        // kFar exactly.
        EXPECT_NEAR(YShape_DistanceToLine(c.box, c.p), c.expected, 1e-9);
    }
}

TEST(ShapeDistance, ToRectAndEllipse) {
    // Edges are measured as endless lines: (30, 1) is 1 away from the line y = 0, although that
    // edge stops at x = 20.
    const DistanceCase rects[] = {
        {"inside near the left", {0, 0, 20, 10}, {2, 5}, 2.0},
        {"inside near the bottom", {0, 0, 20, 10}, {10, 9}, 1.0},
        {"outside along an edge line", {0, 0, 20, 10}, {30, 1}, 1.0},
        {"reversed corners", {20, 10, 0, 0}, {19, 5}, 1.0},
    };
    for (const DistanceCase& c : rects) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(YShape_DistanceToRect(c.box, c.p), c.expected, 1e-9);
    }
    // Inside the ellipse the smaller of the straight vertical and horizontal ways is expected.
    // From (20, 2) the outline is 2 away vertically, but 20 * sqrt(1 - 0.64) = 12 horizontally.
    // Points outside, and boxes without height, fall back to the rectangle's rule.
    const DistanceCase ellipses[] = {
        {"centre of a circle", {0, 0, 20, 20}, {10, 10}, 10.0},
        {"on the circle", {0, 0, 20, 20}, {10, 0}, 0.0},
        {"on the wide ellipse's side", {0, 0, 40, 20}, {0, 10}, 0.0},
        {"inside, nearer across", {0, 0, 40, 20}, {20, 2}, 2.0},
        {"outside: the box's edges", {0, 0, 40, 20}, {45, 10}, 5.0},
        {"flat box: the box's edges", {0, 5, 40, 5}, {10, 5}, 0.0},
        {"reversed corners", {40, 20, 0, 0}, {20, 2}, 2.0},
    };
    for (const DistanceCase& c : ellipses) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(YShape_DistanceToEllipse(c.box, c.p), c.expected, 1e-9);
    }
}

TEST(ShapeDistance, ToSplineSegment) {
    // Unlike YShape_DistanceToLine, a point past an end is measured to that end: from (13, 14) to
    // (10, 10) is 3 across and 4 down, so 5.
    const DistanceCase cases[] = {
        {"beside a diagonal", {0, 0, 10, 10}, {6, 4}, std::sqrt(2.0)},
        {"past the end: the end point", {0, 0, 10, 10}, {13, 14}, 5.0},
        {"before the start", {0, 0, 10, 0}, {-3, 4}, 5.0},
        {"beside a horizontal segment", {0, 0, 10, 0}, {4, -2}, 2.0},
        {"in line with a vertical segment but past it", {5, 0, 5, 10}, {5, 30}, 20.0},
        {"a single point", {1, 1, 1, 1}, {4, 5}, 5.0},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(YSpline_PointSegmentDistance(c.box, c.p), c.expected, 1e-9);
    }
}

// The expected corners are not sorted; x1 below x0 stands for a frame with a negative width.
struct HandleCase {
    int handle;
    YDRect drag;
    double x0, y0, x1, y1; // expected frame corners
};

TEST(ShapeScale, EachHandleScalesAboutTheOppositeSide) {
    // Saved frame 20..60 by 10..30 inside the reference rectangle 0..100 by 0..50;
    // factors 0.5 and 2.
    const YDRect reference{0, 0, 100, 50};
    // The drag runs from the fixed side to the dragged one. Where it runs the other way on an
    // axis, the factor of that axis changes sign and the frame is mirrored about the fixed side.
    const YDRect forward{0, 0, 10, 10}, backward{10, 10, 0, 0};
    // Handle 1 keeps (100, 50) fixed. Dragged backward, x0 is 100 - 80 * 0.5 = 60 and y0 is 50 -
    // 40 * 2 = -30; dragged forward, the same offsets are added instead, giving 140 and 130.
    const HandleCase cases[] = {
        {1, backward, 60, -30, 80, 10},  // about right and bottom
        {1, forward, 140, 130, 120, 90}, // both factors turned round
        {2, forward, 10, 20, 30, 60},    // about left and top
        {2, backward, -10, -20, -30, -60},
        {3, backward, -10, -30, -30, 10}, // about left and bottom
        {3, {0, 10, 10, 0}, 10, -30, 30, 10},
        {4, backward, 60, -20, 80, -60}, // about right and top
        {4, {0, 10, 10, 0}, 140, -20, 120, -60},
        {5, backward, 20, -30, 60, 10}, // x kept
        {6, forward, 20, 20, 60, 60},
        {7, backward, 60, 10, 80, 30}, // y kept
        {8, forward, 10, 10, 30, 30},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.handle);
        YShape s;
        const double saved[6] = {20, 10, 40, 0, 0, 20};
        YShape_CopyMatrix(s.savedFrame, saved);
        const double other[6] = {1, 2, 3, 4, 5, 6};
        // The frame gets unrelated values to prove that scaling starts from savedFrame. Repeated
        // calls during one drag therefore do not add up.
        YShape_CopyMatrix(s.frame, other);
        YShape::ScaleOne(0.5, 2.0, c.handle, reference, s, c.drag);
        EXPECT_DOUBLE_EQ(s.frame[0], c.x0);
        EXPECT_DOUBLE_EQ(s.frame[1], c.y0);
        EXPECT_DOUBLE_EQ(s.frame[0] + s.frame[2], c.x1);
        EXPECT_DOUBLE_EQ(s.frame[1] + s.frame[5], c.y1);
        EXPECT_EQ(s.frame[3], 0.0);
        EXPECT_EQ(s.frame[4], 0.0);
    }
}

TEST(ShapeScale, OtherHandlesChangeNothingAndGroupsScaleTheirChildren) {
    YShape s;
    const double frame[6] = {1, 2, 3, 4, 5, 6};
    YShape_CopyMatrix(s.frame, frame);
    // Handles run from 1 to 8; 0 and 9 leave even the slanted axis values alone.
    YShape::ScaleOne(2, 2, 0, {0, 0, 10, 10}, s, {0, 0, 1, 1});
    YShape::ScaleOne(2, 2, 9, {0, 0, 10, 10}, s, {0, 0, 1, 1});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.frame[i], frame[i]);

    YShapeSet set;
    auto* child = new YShape;
    const double childFrame[6] = {2, 2, 2, 0, 0, 2};
    child->Reset(YShape::kRect, childFrame);
    child->selected = 1;
    set.Add(child);
    YShape* group = set.Group(0, 0, 10, 10);
    ASSERT_NE(group, nullptr);
    group->selected = 1;
    // ScaleSelected works from the saved frames, so this call must come first. It has to reach the
    // child as well, or the child would be scaled from a stale frame.
    set.SaveFrames(true);
    set.ScaleSelected(2, {0, 0, 10, 10}, {0, 0, 5, 5}, 3.0, 3.0);
    EXPECT_EQ(group->frame[2], 30.0);
    EXPECT_EQ(child->frame[0], 6.0);
    EXPECT_EQ(child->frame[5], 6.0);
}

TEST(Spline, KnotsAreClampedUniformAndOrderFollowsTheCount) {
    YSpline s;
    EXPECT_FALSE(s.Init(0));
    // A spline needs at least three control points, and after a refused Init there is no curve to
    // measure.
    EXPECT_FALSE(s.Init(2));
    EXPECT_EQ(s.Draw(nullptr, YSpline::kModeDistance, 0, 0), kFar);
    ASSERT_TRUE(s.Init(3));
    EXPECT_EQ(s.Order(), 3);
    EXPECT_EQ(s.Knots(), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    ASSERT_TRUE(s.Init(5));
    EXPECT_EQ(s.Order(), 4);
    // The order is the point count, capped at 4, and there are count + order knots: 5 + 4 = 9. The
    // first and last value are repeated order times, which ties the curve to its end points.
    EXPECT_EQ(s.Knots(), (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    s.Free();
    EXPECT_EQ(s.PointCount(), 0);
}

TEST(Spline, CurveRunsFromTheFirstToTheLastControlPoint) {
    YSpline s;
    ASSERT_TRUE(s.Init(3));
    s.SetPoint(0, 0, 0, 1);
    s.SetPoint(1, 50, 100, 1);
    s.SetPoint(2, 100, 0, 1);
    EXPECT_NEAR(s.Draw(nullptr, YSpline::kModeDistance, 0, 0), 0.0, 1e-9);
    EXPECT_NEAR(s.Draw(nullptr, YSpline::kModeDistance, 100, 0), 0.0, 1e-9);
    // The quadratic's apex lies halfway to the middle control point.
    EXPECT_NEAR(s.Draw(nullptr, YSpline::kModeDistance, 50, 50), 0.0, 0.5);
    // The middle control point only attracts the curve: the apex is (50, 50), so the true distance
    // is 50.
    EXPECT_GT(s.Draw(nullptr, YSpline::kModeDistance, 50, 100), 45.0);
    EXPECT_EQ(s.Draw(nullptr, YSpline::kModeDraw, 50, 50), kFar); // nothing measured
}

// A shape over the device rectangle (x0, y0)-(x1, y1) under the default mapping.
void Place(YShape& s, std::int32_t type, double x0, double y0, double x1, double y1) {
    double frame[6];
    YShapeFrame_FromRect(x0, y0, x1, y1, frame);
    s.Reset(type, frame);
}

TEST(ShapeHit, OutlineDistanceFollowsTheOutlineKind) {
    const YShape_DrawParams p;
    struct Case {
        const char* name;
        std::int32_t type;
        YDPoint at;
        double expected;
    } cases[] = {
        {"line, on it", YShape::kLine, {5, 5}, 0.0},
        {"line, beside it", YShape::kLine, {6, 4}, std::sqrt(2.0)},
        {"rectangle, near an edge", YShape::kRect, {1, 5}, 1.0},
        {"ellipse, on it", YShape::kEllipse, {0, 5}, 0.0},
        {"marker, centre square corner", YShape::kMarker, {0, 0}, 0.0},
        {"marker, far square corner", YShape::kMarker, {9, 9}, 0.0},
        {"marker, outside the square", YShape::kMarker, {-3, 5}, 1.5},
    };
    // The marker is a square of ten pixels around the frame's centre (5, 5), so 0 to 9 on both
    // axes. Outside it the result is half the distance to the frame: (-3, 5) is 3 away and gives
    // 1.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YShape s;
        Place(s, c.type, 0, 0, 10, 10);
        EXPECT_NEAR(s.HitTestAt(p, c.at), c.expected, 1e-9);
    }
    YShape none;
    Place(none, YShape::kRect, 0, 0, 10, 10);
    // With the outline kind cleared there is nothing to hit, even exactly on a corner.
    none.drawFlags &= ~YShape::kOutlineKindMask;
    EXPECT_EQ(none.HitTestAt(p, {0, 0}), kFar);
}

TEST(ShapeHit, MarkerSquareIsTenPixelsBothEndsIncluded) {
    const YShape_DrawParams p;
    YShape s;
    Place(s, YShape::kMarker, 40, 40, 40, 40); // square 35..44
    EXPECT_EQ(s.HitTestAt(p, {35, 35}), 0.0);
    EXPECT_EQ(s.HitTestAt(p, {44, 44}), 0.0);
    EXPECT_EQ(s.HitTestAt(p, {45, 45}), 2.5); // half the distance to the frame
    EXPECT_EQ(s.HitTestAt(p, {34, 34}), 3.0);
}

TEST(ShapeHit, AGroupIsHitThroughItsChildren) {
    const YShape_DrawParams p;
    YShape group;
    Place(group, YShape::kGroup, 0, 0, 100, 100);
    auto* child = new YShape;
    Place(*child, YShape::kLine, 20, 20, 40, 20);
    group.childSet->Add(child);
    EXPECT_EQ(group.HitTestAt(p, {30, 22}), 2.0);
    // (0, 50) lies on the left edge of the group's frame, which would give 0 if that frame
    // counted.
    EXPECT_EQ(group.HitTestAt(p, {0, 50}), kFar); // not the group's own frame
    group.childSet->Clear();
    EXPECT_EQ(group.HitTestAt(p, {0, 50}), kFar);
}

TEST(ShapeHit, PointsAreMeasuredPairByPairWhateverTheirKinds) {
    const YShape_DrawParams p;
    YShape s;
    Place(s, YShape::kPolyline, 0, 0, 100, 100);
    // Points are fractions of the frame, so (1, 0) lands on (100, 0) and the two segments follow
    // the top and right edges.
    s.points->Append({0, 0, 0, 0, 1});
    s.points->Append({1, 0, -1, 0, 1});
    s.points->Append({1, 1, 3, 0, 1});
    EXPECT_EQ(s.HitTestAt(p, {50, 3}), 3.0);
    EXPECT_EQ(s.HitTestAt(p, {98, 50}), 2.0);
    s.drawFlags |= YShape::kDrawAbsolute; // the same values as vector coordinates
    // Now the corner lies at (1, 0). The point is past the end of the horizontal segment, so the 1
    // comes from the vertical one.
    EXPECT_EQ(s.HitTestAt(p, {2, 0}), 1.0);
}

TEST(ShapeHit, SplineWithFewerThanThreePointsIsItsControlPolyline) {
    const YShape_DrawParams p;
    struct Case {
        int points;
        YDPoint at;
        double expected;
    } cases[] = {
        {1, {0, 0}, kFar},   // nothing is drawn
        {2, {95, 52}, 2.0},  // the control line (0, 50)-(100, 50)
        {3, {95, 52}, -1.0}, // the curve bends away from the control line's end
        {3, {0, 50}, 0.0},   // the curve starts at the first control point
    };
    const YShape_Point_Type all[3] = {{0, 0.5, 0, 0, 1}, {1, 0.5, 0, 0, 1}, {1, 1, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        YShape s;
        Place(s, YShape::kSpline, 0, 0, 100, 100);
        for (int i = 0; i < c.points; ++i)
            s.points->Append(all[i]);
        const double d = s.HitTestAt(p, c.at);
        // A negative expectation asks just for a distance well above the 2.0 that the control line
        // would give.
        if (c.expected < 0)
            EXPECT_GT(d, 5.0);
        else
            EXPECT_NEAR(d, c.expected, 1e-9);
    }
}

TEST(ShapeHit, SetDistanceIsTheSmallestOverItsShapes) {
    const YShape_DrawParams p;
    YShapeSet set;
    EXPECT_EQ(set.MinDistance(p, {0, 0}), kFar);
    for (double y : {10.0, 30.0}) {
        auto* s = new YShape;
        Place(*s, YShape::kLine, 0, y, 100, y);
        set.Add(s);
    }
    // The lines lie 16 and 4 away.
    EXPECT_EQ(set.MinDistance(p, {50, 26}), 4.0);
}

} // namespace
