// The specialty-stitch templates against their points written out, and the
// line layer taking them from the chart view.
#include "chart/ystitch.h"

#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An expected point. It lists position and kind only, because ExpectPoints holds the reserved and
// weight fields to the same 0 and 1.0 for all points.
struct P {
    double x;
    double y;
    int kind = 0;
};

using Points = std::vector<P>;

// The kind of a point that begins a new stroke. Points of another kind continue the stroke before
// them, so a closed outline needs just one M at its start.
constexpr int M = -1;

// Five parallel strokes a quarter of the cell apart, edges included, as ten points. With
// horizontal set, c = 0.25 gives (0, 0.25) with kind M and then (1, 0.25).
Points Strokes(bool horizontal) {
    Points out;
    for (double c : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        if (horizontal) {
            out.push_back({0, c, M});
            out.push_back({1, c});
        } else {
            out.push_back({c, 0, M});
            out.push_back({c, 1});
        }
    }
    return out;
}

Points Concat(Points a, const Points& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sixteen spokes from the cell's border to a ring around its centre, 32 points. Both tables are
// read with the same k, so their rows must stay in step: k = 2 joins the corner (1, 1) to
// (0.641421, 0.641421), which is 0.5 + 0.2 × 0.707107.
Points Eyelet() {
    static const double kBorder[16][2] = {
        {1, 0.5}, {1, 0.75}, {1, 1}, {0.75, 1}, {0.5, 1}, {0.25, 1}, {0, 1}, {0, 0.75},
        {0, 0.5}, {0, 0.25}, {0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}, {1, 0.25}};
    // 0.5 + 0.2 cos and sin of 22.5 degrees times k, written out.
    static const double kRing[16][2] = {
        {0.7, 0.5}, {0.684776, 0.576537}, {0.641421, 0.641421}, {0.576537, 0.684776},
        {0.5, 0.7}, {0.423463, 0.684776}, {0.358579, 0.641421}, {0.315224, 0.576537},
        {0.3, 0.5}, {0.315224, 0.423463}, {0.358579, 0.358579}, {0.423463, 0.315224},
        {0.5, 0.3}, {0.576537, 0.315224}, {0.641421, 0.358579}, {0.684776, 0.423463}};
    Points out;
    for (int k = 0; k < 16; ++k) {
        out.push_back({kBorder[k][0], kBorder[k][1], M});
        out.push_back({kRing[k][0], kRing[k][1]});
    }
    return out;
}

// Two rows of six strokes with a gap between 0.45 and 0.55, 24 points. The first row is complete
// before the second begins, and that order matters because points are compared by index.
Points WovenBar(bool vertical) {
    Points out;
    for (int half = 0; half < 2; ++half)
        for (double c : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
            // The ends of a stroke along its own direction: 0 to 0.45 in the first half, 0.55 to 1
            // in the second.
            const double a = half ? 0.55 : 0, b = half ? 1 : 0.45;
            if (vertical) {
                out.push_back({c, a, M});
                out.push_back({c, b});
            } else {
                out.push_back({a, c, M});
                out.push_back({b, c});
            }
        }
    return out;
}

// The fan's strokes from the corner and its five rim points.
Points Fan(P c, const std::vector<P>& q) {
    // The first spoke has no rim piece, since there is no earlier rim point to join. The four
    // later ones add four points apiece, so the result has 2 + 4 × 4 = 18, and q must hold at
    // least five points.
    Points out{{c.x, c.y, M}, {q[0].x, q[0].y}};
    for (int k = 1; k < 5; ++k) {
        out.push_back({c.x, c.y, M});
        out.push_back({q[k].x, q[k].y});
        // The rim piece runs from the previous rim point to the one this spoke just reached. It
        // needs its own M point, or it would continue the spoke.
        out.push_back({q[k - 1].x, q[k - 1].y, M});
        out.push_back({q[k].x, q[k].y});
    }
    return out;
}

// One call and the points it must leave. An empty list means that the array has to end up empty.
struct Case {
    int kind;
    int variant;
    Points points;
};

std::vector<Case> Cases() {
    // Four strokes run from the middles of the edges inward, then a single stroke of five points
    // closes a diamond through their inner ends, returning to (0.5, 0.3).
    const Points dove = {{0.5, 0, M}, {0.5, 0.3},  {0, 0.5, M}, {0.3, 0.5},    {0.5, 1, M},
                         {0.5, 0.7},  {1, 0.5, M}, {0.7, 0.5},  {0.5, 0.3, M}, {0.3, 0.5},
                         {0.5, 0.7},  {0.7, 0.5},  {0.5, 0.3}};
    // Kinds 1, 6 and 7 turn with the parity of the variant, while 2 to 5 give the same points for
    // both variants tried. In kind 8 the even variants add a line along one edge to the strokes,
    // 12 points, and the odd ones are fans from a corner, 18 points.
    std::vector<Case> cases = {
        {1, 0, Strokes(true)},
        {1, 2, Strokes(true)},
        {1, 1, Strokes(false)},
        {1, 3, Strokes(false)},
        {2, 0, {{1.0 / 3, 1.0 / 3}, {2.0 / 3, 2.0 / 3, 4}}},
        {2, 7, {{1.0 / 3, 1.0 / 3}, {2.0 / 3, 2.0 / 3, 4}}},
        {3, 0, {{0, 0}, {1, 1, 1}}},
        {3, 5, {{0, 0}, {1, 1, 1}}},
        {4, 0, Eyelet()},
        {4, 3, Eyelet()},
        {5, 0, dove},
        {5, 9, dove},
        {6, 0, WovenBar(true)},
        {6, 2, WovenBar(true)},
        {6, 1, WovenBar(false)},
        {6, 3, WovenBar(false)},
        {7, 0, {{0.2, 0.3}, {0.8, 0.7, 3}}},
        {7, 2, {{0.2, 0.3}, {0.8, 0.7, 3}}},
        {7, 1, {{0.3, 0.2}, {0.7, 0.8, 3}}},
        {7, 3, {{0.3, 0.2}, {0.7, 0.8, 3}}},
        {8, 10, Concat(Strokes(true), {{1, 0, M}, {1, 1}})},
        {8, 12, Concat(Strokes(false), {{0, 0, M}, {1, 0}})},
        {8, 14, Concat(Strokes(true), {{0, 0, M}, {0, 1}})},
        {8, 16, Concat(Strokes(false), {{0, 1, M}, {1, 1}})},
        {8, 11,
         Fan({0, 1},
             {{1, 1}, {0.92388, 0.617317}, {0.707107, 0.292893}, {0.382683, 0.07612}, {0, 0}})},
        {8, 13,
         Fan({1, 1},
             {{0, 1}, {0.07612, 0.617317}, {0.292893, 0.292893}, {0.617317, 0.07612}, {1, 0}})},
        {8, 15,
         Fan({1, 0},
             {{0, 0}, {0.07612, 0.382683}, {0.292893, 0.707107}, {0.617317, 0.92388}, {1, 1}})},
        {8, 17,
         Fan({0, 0},
             {{1, 0}, {0.92388, 0.382683}, {0.707107, 0.707107}, {0.382683, 0.92388}, {0, 1}})},
    };
    // Variants a two-way kind has not, and buttonhole edging outside 10 to 17.
    for (int v : {-1, 4, 10})
        for (int kind : {1, 6, 7})
            cases.push_back({kind, v, {}});
    // 9 and 18 lie just outside the accepted range, and 0 and 1 are variants that kind 1 accepts
    // but kind 8 does not.
    for (int v : {0, 1, 9, 18, -10})
        cases.push_back({8, v, {}});
    return cases;
}

// A point array holding one marker point, to see what a call leaves.
void Mark(YShapePoints& points) {
    // Emptying first leaves exactly one point even if the array was used before. Its x of 7 lies
    // outside the 0 to 1 range of the expected points, so a leftover marker cannot pass for a
    // template point.
    points.SetCount(0);
    YShape_Point_Type p;
    p.x = 7;
    p.kind = 2;
    points.Append(p);
}

// A wrong count returns from this helper before the loop could index past the end of want. The
// calling test still carries on, so what has to identify the case.
void ExpectPoints(const YShapePoints& got, const Points& want, const std::string& what) {
    ASSERT_EQ(got.GetCount(), static_cast<int>(want.size())) << what;
    // GetAt counts from 1 and the vector from 0, so point 1 is compared with want[0].
    for (int i = 1; i <= got.GetCount(); ++i) {
        const YShape_Point_Type& p = *got.GetAt(i);
        const P& w = want[static_cast<std::size_t>(i - 1)];
        // The expected values are rounded to six decimals, which is off by up to 0.0000005, so an
        // exact comparison would fail on entries such as 0.707107.
        EXPECT_NEAR(p.x, w.x, 1e-6) << what << " point " << i;
        EXPECT_NEAR(p.y, w.y, 1e-6) << what << " point " << i;
        EXPECT_EQ(p.kind, w.kind) << what << " point " << i;
        EXPECT_EQ(p.reserved, 0) << what << " point " << i;
        EXPECT_EQ(p.weight, 1.0) << what << " point " << i;
    }
}

TEST(StitchShapes, EveryTemplateHasItsPoints) {
    for (const Case& c : Cases()) {
        YShapePoints points;
        // Starting from a marked array proves that the call replaces old content instead of
        // appending to it, also where the expected result is empty.
        Mark(points);
        YStitch_StitchShapePoints(points, c.kind, c.variant);
        ExpectPoints(points, c.points,
                     "kind " + std::to_string(c.kind) + " variant " + std::to_string(c.variant));
    }
}

// An unknown kind differs from an unknown variant of a known kind: the first leaves the array
// alone, the second empties it. 0 and 9 are the nearest values outside the range.
TEST(StitchShapes, KindsOutsideOneToEightLeaveThePoints) {
    for (int kind : {0, 9, -1, 11}) {
        YShapePoints points;
        Mark(points);
        YStitch_StitchShapePoints(points, kind, 0);
        ASSERT_EQ(points.GetCount(), 1) << kind;
        EXPECT_EQ(points.GetAt(1)->x, 7) << kind;
    }
}

TEST(StitchShapes, TheViewServesThemToTheLineLayer) {
    YStitch view;
    // The calls go through a base-class reference, so they give the chart's points only if the
    // chart's override is reached.
    YPBoxV& layer = view;
    YShapePoints points;
    Mark(points);
    // Variant 0 is not valid for kind 8, so the marker must vanish. An empty result here shows
    // that the call reached the chart's templates.
    layer.BuildLineKindPoints(points, 8, 0);
    EXPECT_EQ(points.GetCount(), 0);
    layer.BuildLineKindPoints(points, 3, 0);
    ExpectPoints(points, {{0, 0}, {1, 1, 1}}, "four-sided");
    // The layer's template and its new lines take the chart's points.
    layer.lineType = YShape::kPolyline;
    // The template is built from the type, kind and variant set here, so they must be in place
    // before PrepareLineTemplate. Variant 1 differs from variant 0, which would begin at (0.2,
    // 0.3), so a variant that got lost would show.
    layer.lineKind = 7;
    layer.kindVariant = 1;
    layer.PrepareLineTemplate();
    ASSERT_NE(layer.templateShape, nullptr);
    ASSERT_NE(layer.templateShape->points, nullptr);
    ExpectPoints(*layer.templateShape->points, {{0.3, 0.2}, {0.7, 0.8, 3}}, "picot template");
    layer.ClearLineTemplate();
}

} // namespace
