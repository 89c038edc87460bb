// The unit-square templates of the specialty stitches.
#include "chart/ystitch_overlay.h"

#include <cmath>
#include <numbers>

namespace {

// Builds the point list of a stitch shape in unit-square coordinates, with the choice made by a
// kind from 1 to 8 and a variant. YStitch_StitchShapePoints empties the caller's list, then
// appends points directly or through the helpers, which end in Add. A line figure starts with a
// kMove point and goes on with kLine points. A rectangle or ellipse is instead two opposite
// corners, the first tagged kLine and the second carrying the shape's kind.
constexpr int kMove = -1;
constexpr int kLine = 0;
constexpr int kRectOutline = 1;
constexpr int kEllipseOutline = 3;
constexpr int kFilledEllipse = 4;

void Add(YShapePoints& points, double x, double y, int kind = kLine) {
    YShape_Point_Type p;
    p.x = x;
    p.y = y;
    p.kind = kind;
    points.Append(p);
}

// Opens with kMove, so successive strokes stay separate instead of being joined end to end.
void Stroke(YShapePoints& points, double x0, double y0, double x1, double y1) {
    Add(points, x0, y0, kMove);
    Add(points, x1, y1);
}

// Five strokes across the square: horizontal ones at y = 0 to 1, or vertical ones.
void FiveStrokes(YShapePoints& points, bool horizontal) {
    for (int i = 0; i <= 4; ++i) {
        const double c = i * 0.25;
        if (horizontal)
            Stroke(points, 0, c, 1, c);
        else
            Stroke(points, c, 0, c, 1);
    }
}

// The Algerian eyelet: a spoke from each of 16 border points to a ring of radius 0.2.
void Eyelet(YShapePoints& points) {
    // The order must match the angles in the loop: entry k pairs with the ring point at k * 22.5
    // degrees. For k = 2 the spoke runs from (1, 1) to about (0.641, 0.641).
    static constexpr double kBorder[16][2] = {
        {1, 0.5}, {1, 0.75}, {1, 1}, {0.75, 1}, {0.5, 1}, {0.25, 1}, {0, 1}, {0, 0.75},
        {0, 0.5}, {0, 0.25}, {0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}, {1, 0.25},
    };
    for (int k = 0; k < 16; ++k) {
        const double a = k * 22.5 * std::numbers::pi / 180;
        Stroke(points, kBorder[k][0], kBorder[k][1], 0.5 + 0.2 * std::cos(a),
               0.5 + 0.2 * std::sin(a));
    }
}

void DovesEye(YShapePoints& points) {
    Stroke(points, 0.5, 0, 0.5, 0.3);
    Stroke(points, 0, 0.5, 0.3, 0.5);
    Stroke(points, 0.5, 1, 0.5, 0.7);
    Stroke(points, 1, 0.5, 0.7, 0.5);
    // The diamond is one connected path through the inner ends of the four strokes; repeating its
    // first point closes it.
    Add(points, 0.5, 0.3, kMove);
    Add(points, 0.3, 0.5);
    Add(points, 0.5, 0.7);
    Add(points, 0.7, 0.5);
    Add(points, 0.5, 0.3);
}

// Six bars, each split at the middle: vertical ones across x, or horizontal ones.
void WovenBar(YShapePoints& points, bool vertical) {
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i <= 5; ++i) {
            const double c = i * 0.2;
            // The halves stop at 0.45 and resume at 0.55, leaving a gap of 0.1 in each bar.
            const double a = half ? 0.55 : 0, b = half ? 1 : 0.45;
            if (vertical)
                Stroke(points, c, a, c, b);
            else
                Stroke(points, a, c, b, c);
        }
}

// A quarter fan about corner C: spokes to five rim points 22.5 degrees apart and
// the rim between them; u runs from C along the first edge, v along the second.
void Fan(YShapePoints& points, double cx, double cy, double ux, double uy, double vx, double vy) {
    double q[5][2];
    for (int k = 0; k < 5; ++k) {
        const double a = k * 22.5 * std::numbers::pi / 180;
        q[k][0] = cx + std::cos(a) * ux + std::sin(a) * vx;
        q[k][1] = cy + std::cos(a) * uy + std::sin(a) * vy;
    }
    // The first spoke stands outside the loop because a rim piece needs the point before it.
    Stroke(points, cx, cy, q[0][0], q[0][1]);
    for (int k = 1; k < 5; ++k) {
        Stroke(points, cx, cy, q[k][0], q[k][1]);
        Stroke(points, q[k - 1][0], q[k - 1][1], q[k][0], q[k][1]);
    }
}

void Buttonhole(YShapePoints& points, int variant) {
    switch (variant) {
    case 10:
        FiveStrokes(points, true);
        Stroke(points, 1, 0, 1, 1);
        break;
    case 12:
        FiveStrokes(points, false);
        Stroke(points, 0, 0, 1, 0);
        break;
    case 14:
        FiveStrokes(points, true);
        Stroke(points, 0, 0, 0, 1);
        break;
    case 16:
        FiveStrokes(points, false);
        Stroke(points, 0, 1, 1, 1);
        break;
    case 11:
        // With C at (0, 1), the rim runs from (1, 1) through about (0.707, 0.293) to (0, 0).
        Fan(points, 0, 1, 1, 0, 0, -1);
        break;
    case 13:
        Fan(points, 1, 1, -1, 0, 0, -1);
        break;
    case 15:
        Fan(points, 1, 0, -1, 0, 0, 1);
        break;
    case 17:
        Fan(points, 0, 0, 1, 0, 0, 1);
        break;
    default:
        break;
    }
}

// Variants 0 to 3 give two forms, picked by parity; for others the callers add no points.
bool TwoWays(int variant) {
    return variant >= 0 && variant <= 3;
}

} // namespace

void YStitch_StitchShapePoints(YShapePoints& points, int kind, int variant) {
    // An unknown kind returns before the list is cleared, so the old points stay; a known kind
    // with an unsupported variant leaves it empty.
    if (kind < 1 || kind > 8) return;
    points.SetCount(0);
    const bool even = variant % 2 == 0;
    switch (kind) {
    case 1:
        if (TwoWays(variant)) FiveStrokes(points, even);
        break;
    case 2:
        Add(points, 1.0 / 3, 1.0 / 3);
        Add(points, 2.0 / 3, 2.0 / 3, kFilledEllipse);
        break;
    case 3:
        Add(points, 0, 0);
        Add(points, 1, 1, kRectOutline);
        break;
    case 4:
        Eyelet(points);
        break;
    case 5:
        DovesEye(points);
        break;
    case 6:
        if (TwoWays(variant)) WovenBar(points, even);
        break;
    case 7:
        if (!TwoWays(variant)) break;
        // Odd variants swap the extents: 0.6 by 0.4 becomes 0.4 by 0.6, still centred.
        Add(points, even ? 0.2 : 0.3, even ? 0.3 : 0.2);
        Add(points, even ? 0.8 : 0.7, even ? 0.7 : 0.8, kEllipseOutline);
        break;
    // Only kind 8 gets here, given the range check above.
    default:
        Buttonhole(points, variant);
        break;
    }
}
