// Shapes drawn on a canvas with GDI (the caller's pen and brush) and with GDI+ (pens of
// the shape's colour and width), read back pixel by pixel.
#include "imaging/ypatline.h"
#include "imaging/yshape.h"
#include "tests/window/drawfixture.h"
#include "window/ydraw.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <set>

namespace {

using drawtest::Backend;
using drawtest::kFill;
using drawtest::kInk;
using drawtest::kPaper;
using drawtest::Near;
using drawtest::Surface;

const std::map<COLORREF, char> kShapeLetters = {{kInk, 'I'}, {kFill, 'F'}};

class ShapeDraw : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Backend> {
protected:
    // A shape over (x0, y0)-(x1, y1) in the colours the GDI surface selects.
    static void Place(YShape& s, std::int32_t type, double x0, double y0, double x1, double y1) {
        // A frame is an origin and two edge vectors: {x, y, x-edge dx, dy, y-edge dx, dy}. Tests
        // that need a reversed or damaged frame fill the six values by hand and skip this helper.
        double frame[6];
        YShapeFrame_FromRect(x0, y0, x1, y1, frame);
        s.Reset(type, frame);
        // GDI draws with the surface's pen and brush, GDI+ with the shape's own colours. Both must
        // be the same for one expected picture to serve the two backends.
        s.colour = kInk;
        s.fillColour = kFill;
    }
    static void AddPoint(YShape& s, double x, double y, std::int32_t kind = 0) {
        // Coordinates are fractions of the frame, not pixels: in a frame (1, 1)-(11, 9) the point
        // (0.5, 1) lands on (6, 9).
        s.points->Append({x, y, kind, 0, 1.0});
    }
    // GoogleTest makes a new fixture object for each test, so a clip or flag set in one test does
    // not reach the next.
    YShape_DrawParams params_;
};

INSTANTIATE_TEST_SUITE_P(Backends, ShapeDraw, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             // The returned text becomes the end of the test's name, so a failure
                             // tells which backend it came from.
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

TEST_P(ShapeDraw, FilledRectangleHasItsOutlineOnTop) {
    Surface s(10, 8, GetParam());
    YShape r;
    // Both corners belong to the shape: columns 1 to 8 and rows 1 to 6, which leaves six by four
    // pixels of fill inside the outline.
    Place(r, YShape::kRect, 1, 1, 8, 6);
    r.drawFlags |= YShape::kDrawFill;
    r.Draw(s.dc(), params_);
    EXPECT_EQ(s.Map(kShapeLetters), (std::vector<std::string>{
                                        "..........",
                                        ".IIIIIIII.",
                                        ".IFFFFFFI.",
                                        ".IFFFFFFI.",
                                        ".IFFFFFFI.",
                                        ".IFFFFFFI.",
                                        ".IIIIIIII.",
                                        "..........",
                                    }));
}

TEST_P(ShapeDraw, PointRunFollowsThePointKinds) {
    Surface s(14, 12, GetParam());
    YShape p;
    Place(p, YShape::kPolyline, 1, 1, 11, 9);
    AddPoint(p, 0, 0);
    AddPoint(p, 1, 0);        // line along the top
    AddPoint(p, 1, 1, -1);    // move
    AddPoint(p, 0.5, 1);      // line along the bottom, halfway
    AddPoint(p, 0.8, 0.5, 2); // filled box (6, 5)-(9, 9) from the previous point
    AddPoint(p, 0.5, 0.5, 9); // an unknown kind draws nothing
    p.Draw(s.dc(), params_);
    const std::vector<std::string> map = s.Map(kShapeLetters);
    // Only columns 1 to 10 are compared, because a GDI line leaves out its end pixel, here (11,
    // 1).
    EXPECT_EQ(map[1].substr(1, 10), "IIIIIIIIII");
    EXPECT_EQ(map[5][11], '.'); // the move drew nothing
    // Inside the box (6, 5)-(9, 9); the next check is on its corner, where the outline lies over
    // the fill.
    EXPECT_EQ(map[7][7], 'F');
    EXPECT_EQ(map[5][9], 'I');
    EXPECT_EQ(map[9][1], '.'); // the bottom line stops halfway
}

TEST_P(ShapeDraw, LineRunsFromTheFrameOriginWhateverItsDirection) {
    Surface s(12, 12, GetParam());
    YShape l;
    // The edges point left and down from (10, 1), so the line ends at (1, 10) and passes (9, 2)
    // and (5, 6). Had the frame been put in order first, it would run along the other diagonal,
    // where the two paper pixels are checked.
    const double frame[6] = {10, 1, -9, 0, 0, 9};
    l.Reset(YShape::kLine, frame);
    l.colour = kInk;
    l.Draw(s.dc(), params_);
    EXPECT_TRUE(Near(s.At(9, 2), kInk));
    EXPECT_TRUE(Near(s.At(5, 6), kInk));
    EXPECT_EQ(s.At(2, 2), kPaper);
    EXPECT_EQ(s.At(9, 9), kPaper);
}

TEST_P(ShapeDraw, SplineDrawsItsControlPolylineBelowThreePoints) {
    // Control points (2, 20), (38, 20), (38, 38) across the frame (2, 2)-(38, 38).
    const double all[3][2] = {{0, 0.5}, {1, 0.5}, {1, 1}};
    for (int count = 1; count <= 3; ++count) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " points, selected " << selected);
            Surface s(40, 40, GetParam());
            YShape c;
            Place(c, YShape::kSpline, 2, 2, 38, 38);
            c.selected = selected ? 1 : 0;
            for (int i = 0; i < count; ++i)
                AddPoint(c, all[i][0], all[i][1]);
            c.Draw(s.dc(), params_);
            // Two points are too few for a curve, so their control line is drawn instead. With
            // three points the control line appears only while the shape is selected, together
            // with the curve.
            const bool polyline = count == 2 || (count == 3 && selected);
            // Near the control line's end: the polyline passes, the curve bends away.
            EXPECT_EQ(s.At(35, 20) != kPaper, polyline);
            const bool curve = count == 3;
            // The curve's middle lies at (29, 24.5).
            bool nearCurve = false;
            // The middle is a quarter of the first control point, half of the second and a quarter
            // of the third: x = (2 + 76 + 38) / 4 = 29 and y = (20 + 40 + 38) / 4 = 24.5. The rows
            // around it allow for rounding.
            for (int y = 23; y <= 26; ++y)
                nearCurve = nearCurve || Near(s.At(29, y), kInk);
            EXPECT_EQ(nearCurve, curve);
            if (count == 1) {
                EXPECT_EQ(s.Marked(), 0);
            }
        }
    }
}

TEST_P(ShapeDraw, EllipseFillsInsideItsOutline) {
    Surface s(21, 21, GetParam());
    YShape e;
    Place(e, YShape::kEllipse, 0, 0, 20, 20);
    e.drawFlags |= YShape::kDrawFill;
    e.Draw(s.dc(), params_);
    EXPECT_EQ(s.At(10, 10), kFill);
    EXPECT_TRUE(Near(s.At(0, 10), kInk));
    EXPECT_TRUE(Near(s.At(10, 20), kInk));
    // Within the frame but outside the ellipse: (1, 1) is about 12.7 from the centre and the
    // radius is 10.
    EXPECT_EQ(s.At(1, 1), kPaper);
}

TEST_P(ShapeDraw, GroupDrawsItsChildrenAndNothingOfItsOwnFrame) {
    Surface s(12, 12, GetParam());
    YShape g;
    Place(g, YShape::kGroup, 0, 0, 11, 11);
    auto* child = new YShape;
    Place(*child, YShape::kRect, 3, 3, 6, 6);
    g.childSet->Add(child);
    g.Draw(s.dc(), params_);
    EXPECT_EQ(s.At(0, 0), kPaper);
    EXPECT_EQ(s.At(3, 3), kInk);
    // The child covers 4 by 4 pixels with an empty 2 by 2 middle, so 16 - 4 = 12. Any mark from
    // the group's own frame would raise the count.
    EXPECT_EQ(s.Marked(), 12);
}

TEST_P(ShapeDraw, ShapesWhollyOutsideTheClipAreSkipped) {
    Surface s(20, 10, GetParam());
    params_.clipLeft = 10;
    params_.clipTop = 0;
    params_.clipRight = 19;
    params_.clipBottom = 9;
    YShape outside, across;
    // Ends at column 8, left of the clip that starts at 10. The line placed next spans columns 5
    // to 15 and so reaches into it.
    Place(outside, YShape::kRect, 1, 1, 8, 8);
    Place(across, YShape::kLine, 5, 5, 15, 5);
    outside.Draw(s.dc(), params_);
    // Checked before the second shape is drawn, since both use the same surface.
    EXPECT_EQ(s.Marked(), 0);
    across.Draw(s.dc(), params_);
    EXPECT_EQ(s.At(6, 5), kInk); // the clip chooses shapes, it does not cut them
}

TEST_P(ShapeDraw, MarkerAndFrameModeDrawFocusFrames) {
    Surface s(30, 30, GetParam());
    YShape m;
    Place(m, YShape::kMarker, 15, 15, 15, 15); // centre square 10..18
    m.Draw(s.dc(), params_);
    int onSquare = 0;
    for (int x = 10; x <= 18; ++x)
        onSquare += s.At(x, 10) != kPaper;
    // A focus frame is dotted, so about every second pixel of the nine shows: four or five,
    // depending on where the dots start.
    EXPECT_GE(onSquare, 4);
    EXPECT_EQ(s.At(20, 20), kPaper);

    Surface f(30, 30, GetParam());
    YShape r;
    Place(r, YShape::kRect, 5, 5, 20, 20);
    r.drawFlags = 0; // no outline: only the focus frame
    // This flag asks for the focus frame around the shape. Its edge is about 60 pixels long and
    // half of them are dots, well above the 20 required.
    params_.flags = 1;
    r.Draw(f.dc(), params_);
    EXPECT_GT(f.Marked(), 20);
}

TEST_P(ShapeDraw, DamagedValuesDrawWithoutHanging) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto begin = std::chrono::steady_clock::now();
    Surface s(40, 40, GetParam());
    for (std::int32_t lineKind : {0, 1, 2}) {
        for (double width : {nan, inf, 1e-300, -1.0, 1e300}) {
            SCOPED_TRACE(testing::Message() << lineKind << " " << width);
            YShape l;
            // An origin that is no number, a frame far beyond the range of pixel coordinates, and
            // one so short that dividing by its length could overflow.
            const double frames[3][6] = {{nan, 0, 30, 0, 0, 30},
                                         {-1e300, -1e300, 2e300, 0, 0, 2e300},
                                         {0, 0, 1e-300, 0, 0, 1e-300}};
            for (const auto& frame : frames) {
                l.Reset(YShape::kLine, frame);
                // The dashed and patterned kinds are included because stepping along a line of
                // length 2e300 dash by dash would never end.
                l.lineKind = lineKind;
                l.pattern = 3;
                l.dashPeriod = 2;
                l.width = width;
                l.colour = kInk;
                // Separate parameters keep the damaged factors out of params_, which the plain
                // rectangle at the end is drawn with.
                YShape_DrawParams p;
                p.penFactor = nan;
                p.referenceScale = 0;
                l.Draw(s.dc(), p);
                YShape e;
                e.Reset(YShape::kEllipse, frame);
                e.Draw(s.dc(), p);
            }
        }
    }
    // A loose limit: a slow machine passes, a loop that runs with the damaged length does not.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
    // The canvas still takes a plain shape over what the damaged ones drew.
    YShape r;
    Place(r, YShape::kRect, 5, 5, 34, 34);
    r.drawFlags |= YShape::kDrawFill;
    r.Draw(s.dc(), params_);
    EXPECT_EQ(s.At(20, 20), kFill);
    EXPECT_EQ(s.At(12, 30), kFill);
}

TEST_P(ShapeDraw, DamagedWidthsAndPenFactorDrawAPlainLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero stands among the damaged widths because it means the default width, and all five must
    // come out as that same thin line.
    for (double width : {nan, inf, -inf, -1.0, 0.0}) {
        SCOPED_TRACE(testing::Message() << width);
        Surface s(40, 12, GetParam());
        YShape l;
        const double frame[6] = {2, 6, 35, 0, 0, 0};
        l.Reset(YShape::kLine, frame);
        l.width = width;
        l.colour = kInk;
        YShape_DrawParams p;
        p.penFactor = nan;
        p.referenceScale = nan;
        l.Draw(s.dc(), p);
        EXPECT_TRUE(Near(s.At(20, 6), kInk));
        // Rows 1 and 10 lie five above and four below the line, so a width taken as huge would
        // cover them.
        EXPECT_EQ(s.At(20, 1), kPaper);
        EXPECT_EQ(s.At(20, 10), kPaper);
    }
}

TEST_P(ShapeDraw, TheDcsToolsAreTheCallersAgainAfterwards) {
    Surface s(40, 20, GetParam());
    // Under GDI there are no graphics to compare, so there the pixel checks further down show that
    // the tools came back.
    GpPen* pen = s.graphics() ? s.graphics()->Pen() : nullptr;
    GpSolidFill* brush = s.graphics() ? s.graphics()->Brush() : nullptr;
    YShape e, r, point;
    Place(e, YShape::kEllipse, 1, 1, 9, 9); // a GDI ellipse outline swaps the brush
    r.drawFlags |= YShape::kDrawFill;
    Place(r, YShape::kRect, 12, 1, 18, 7);
    r.drawFlags |= YShape::kDrawFill; // a GDI fill swaps the pen
    Place(point, YShape::kPolyline, 20, 1, 30, 9);
    AddPoint(point, 0, 0);
    AddPoint(point, 1, 1, 3);
    // The box runs from the previous point (30, 9) to (20, 5), so the pixel (24, 7) checked below
    // lies in its fill.
    AddPoint(point, 0, 0.5, 2);
    e.Draw(s.dc(), params_);
    point.Draw(s.dc(), params_);
    // Drawn last on purpose: under GDI its outline and fill use whatever pen and brush the ellipse
    // and the points left selected.
    r.Draw(s.dc(), params_);
    if (s.graphics()) {
        EXPECT_EQ(s.graphics()->Pen(), pen);
        EXPECT_EQ(s.graphics()->Brush(), brush);
    }
    EXPECT_EQ(s.At(15, 4), kFill);
    EXPECT_EQ(s.At(12, 4), kInk);
    EXPECT_EQ(s.At(24, 7), kFill);
    // Drawn with the DC's current pen and no shape involved, so ink here means the caller's pen is
    // selected again.
    YDC_DrawLine(s.dc(), 2, 15, 38, 15);
    EXPECT_EQ(s.At(12, 15), kInk);
}

// The colours found down column x between rows y0 and y1.
std::set<COLORREF> ColumnColours(Surface& s, int x, int y0, int y1) {
    std::set<COLORREF> found;
    for (int y = y0; y <= y1; ++y)
        found.insert(s.At(x, y));
    return found;
}

// Whether the strokes of a shaded line show: under GDI the light and dark pens' own
// colours, under GDI+ (antialiased strokes) any colour but the paper's and the base's.
bool ShadedStrokes(Surface& s, Backend backend, COLORREF colour, int x0, int x1, int y0, int y1) {
    bool light = false, dark = false, other = false;
    for (int x = x0; x <= x1; ++x)
        for (COLORREF c : ColumnColours(s, x, y0, y1)) {
            light = light || c == YShadedLine_Light(colour);
            dark = dark || c == YShadedLine_Dark(colour);
            other = other || (c != kPaper && c != colour);
        }
    // A plain line in the base colour must give false for both backends. Under GDI+ that holds as
    // long as the line is level and on whole pixels, with no blended edge to be taken for a
    // stroke.
    return backend == Backend::Gdi ? light && dark : other;
}

TEST_P(ShapeDraw, ShadedViewDrawsThreadLinesUnlessTheShapeRefuses) {
    const COLORREF colour = RGB(40, 80, 160);
    params_.flags = YShape_DrawParams::kShaded;
    for (bool refuses : {false, true}) {
        SCOPED_TRACE(refuses);
        Surface s(44, 20, GetParam());
        YShape l;
        Place(l, YShape::kLine, 2, 10, 40, 10);
        l.colour = colour;
        // The view's shading stays on in both rounds; only this bit of the shape turns it off.
        l.renderFlags = refuses ? 1 : 0;
        l.Draw(s.dc(), params_);
        // Columns 10 to 30 keep clear of the line's ends, and rows 6 to 14 leave room for strokes
        // on either side of row 10.
        EXPECT_EQ(ShadedStrokes(s, GetParam(), colour, 10, 30, 6, 14), !refuses);
    }
}

TEST_P(ShapeDraw, RectangleOutlineIsShadedByTheViewAlone) {
    const COLORREF colour = RGB(40, 80, 160);
    params_.flags = YShape_DrawParams::kShaded;
    Surface s(40, 40, GetParam());
    YShape r;
    Place(r, YShape::kRect, 5, 5, 34, 34);
    r.colour = colour;
    // The same bit that stops the shading of a line has no effect on a rectangle's outline.
    r.renderFlags = 1;
    r.Draw(s.dc(), params_);
    // Rows 2 to 9 surround the top edge at row 5, and the columns stay away from the sides at 5
    // and 34.
    EXPECT_TRUE(ShadedStrokes(s, GetParam(), colour, 10, 30, 2, 9));
}

TEST_P(ShapeDraw, DashedAndPatternedLineKinds) {
    Surface dashed(44, 20, GetParam());
    YShape d;
    Place(d, YShape::kLine, 2, 10, 42, 10);
    d.lineKind = 1;
    d.pattern = 1; // one segment on, one off
    d.dashPeriod = 1;
    d.width = 4;
    d.Draw(dashed.dc(), params_);
    int gaps = 0, inked = 0;
    for (int x = 3; x < 40; ++x)
        (dashed.At(x, 10) == kPaper ? gaps : inked) += 1;
    // Of the 37 columns sampled about half should fall in gaps. Asking for more than ten of each
    // leaves room for where the dashes start and how their ends are rounded.
    EXPECT_GT(gaps, 10);
    EXPECT_GT(inked, 10);

    Surface patterned(44, 20, GetParam());
    YShape p;
    Place(p, YShape::kLine, 2, 10, 42, 10);
    p.lineKind = 2;
    p.pattern = 5; // a double line two pixels either side
    p.Draw(patterned.dc(), params_);
    EXPECT_EQ(patterned.At(20, 10), kPaper);
    // The centre row stays paper and one of the two outer lines is enough, as the backends may
    // round them differently.
    EXPECT_TRUE(Near(patterned.At(20, 8), kInk) || Near(patterned.At(20, 12), kInk));
}

// Under GDI+ the pen has the shape's colour and width.
class ShapeDrawGdiPlus : public drawtest::GdiPlusTest {};

// The pen's coverage down a column, in pixels: each pixel counts by how far its red has
// gone from the paper's toward the pen's none.
double Coverage(Surface& s, int x) {
    double covered = 0;
    // Works only for a pen without red: a pixel half covered has a red near 128 and counts about
    // 0.5, a bare one 0.
    for (int y = 0; y < 20; ++y)
        covered += (255 - GetRValue(s.At(x, y))) / 255.0;
    return covered;
}

TEST_F(ShapeDrawGdiPlus, PenWidthFollowsTheWidthZoomAndPenFactor) {
    struct Case {
        const char* name;
        double width;
        double zoom;
        double referenceScale;
        double penFactor;
        double rows;
    } cases[] = {
        {"default width", 0, 1, 1, 1, 1},
        {"default width at zoom 2", 0, 2, 1, 1, 2},
        {"default width at zoom 2 over reference scale 2", 0, 2, 2, 1, 1},
        {"width 3", 3, 1, 1, 1, 3},
        {"width 2 and pen factor 2", 2, 1, 1, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(40, 20, Backend::GdiPlus);
        YShape l;
        // Dividing by the zoom keeps the line on the same pixels in every case, from x 2 to 32 on
        // row 10, so column 20 is always well inside it.
        const double frame[6] = {2 / c.zoom, 10 / c.zoom, 30 / c.zoom, 0, 0, 0};
        l.Reset(YShape::kLine, frame);
        l.colour = RGB(0, 150, 0);
        l.width = c.width;
        YShape_DrawParams p;
        p.SetZoom(c.zoom, c.zoom);
        p.referenceScale = c.referenceScale;
        p.penFactor = c.penFactor;
        l.Draw(s.dc(), p);
        // Summing the coverage makes the result independent of how the stroke is spread over the
        // rows; a quarter of a pixel still tells the widths apart.
        EXPECT_NEAR(Coverage(s, 20), c.rows, 0.25);
        EXPECT_EQ(GetRValue(s.At(20, 10)), 0); // the shape's colour, not the binding's pen
    }
}

} // namespace
