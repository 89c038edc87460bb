// A gallery of shapes for a person to check, drawn through YShape::Draw with GDI+ (left)
// and GDI (right): pattern types 0 to 12, dashed lines, shaded lines and outlines, the
// point kinds -1 to 4, the line kinds' templates 0 to 5, a curve, an ellipse and a marker.
#include "imaging/ypatline.h"
#include "imaging/yshape.h"
#include "tests/window/drawfixture.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <filesystem>
#include <set>

namespace {

// Draws one picture twice, side by side, and samples pixels from both halves. The builders fill
// two shape sets, one drawn plain and one with the shading flag; the test draws both on a GDI+
// surface and then on a GDI surface, copies each surface into its half of one pixel buffer, checks
// chosen points and writes the buffer as a PNG. The sample positions are fixed, so moving a shape
// in a builder means moving its sample as well.
constexpr int kPanelW = 420;
constexpr int kPanelH = 560;

// Callers go on changing the returned shape after it has been added, which works because the set
// holds this same pointer.
YShape* Add(YShapeSet& set, std::int32_t type, double x0, double y0, double x1, double y1,
            COLORREF colour) {
    auto* s = new YShape;
    double frame[6];
    YShapeFrame_FromRect(x0, y0, x1, y1, frame);
    s->Reset(type, frame);
    s->colour = colour;
    s->fillColour = RGB(250, 200, 80);
    set.Add(s);
    return s;
}

// Everything but the shaded row.
void Scene(YShapeSet& set) {
    for (int t = 0; t <= 12; ++t) { // pattern types, one column each
        YShape* s = Add(set, YShape::kLine, 12 + t * 30, 12, 30 + t * 30, 150, RGB(30, 60, 150));
        s->lineKind = 2;
        s->pattern = t;
        s->width = 6;
    }
    // Pairs of pattern and dashPeriod. Each pattern fits in as many bits as its period: 0x1D needs
    // five bits and has period 5.
    const int dashes[][2] = {{1, 1}, {3, 4}, {5, 3}, {0x1D, 5}, {0x7, 8}};
    for (int i = 0; i < 5; ++i) {
        YShape* s = Add(set, YShape::kLine, 12, 170 + i * 12, 400, 170 + i * 12, RGB(160, 30, 30));
        s->lineKind = 1;
        s->pattern = dashes[i][0];
        s->dashPeriod = static_cast<std::int16_t>(dashes[i][1]);
        s->width = 3;
    }
    YShape* kinds = Add(set, YShape::kPolyline, 12, 330, 400, 380, RGB(20, 110, 40));
    const YShape_Point_Type run[] = {{0, 0, 0, 0, 1},    {0.15, 1, 0, 0, 1}, {0.3, 0, -1, 0, 1},
                                     {0.4, 1, 1, 0, 1},  {0.55, 0, 2, 0, 1}, {0.7, 1, 3, 0, 1},
                                     {0.85, 0, 4, 0, 1}, {1.0, 1, 0, 0, 1}};
    for (const YShape_Point_Type& p : run)
        kinds->points->Append(p);
    // Pairs of template kind and variant: kind 0 appears with four variants, kind 1 with two and
    // kinds 2 to 5 with one each, which makes the ten that the loop below counts.
    const int templates[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0},
                                {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    for (int i = 0; i < 10; ++i) {
        const double x = 12 + i * 39;
        YShape* s = Add(set, YShape::kPolyline, x, 395, x + 30, 425, RGB(90, 40, 130));
        YShape_LineKindPoints(templates[i][0], *s->points, templates[i][1]);
    }
    YShape* curve = Add(set, YShape::kSpline, 12, 440, 200, 545, RGB(0, 0, 0));
    for (const YShape_Point_Type& p : std::initializer_list<YShape_Point_Type>{
             {0, 1, 0, 0, 1}, {0.2, 0, 0, 0, 1}, {0.6, 1, 0, 0, 1}, {1, 0.2, 0, 0, 1}})
        curve->points->Append(p);
    curve->selected = 1;
    YShape* e = Add(set, YShape::kEllipse, 220, 440, 330, 545, RGB(200, 90, 0));
    e->drawFlags |= YShape::kDrawFill;
    Add(set, YShape::kMarker, 370, 490, 370, 490, 0);
}

// These shapes need a set of their own because shading is chosen per Draw call, through the flags
// in YShape_DrawParams. They fill the band from y 240 to 310 that Scene leaves empty between its
// dashed lines and its first polyline.
void ShadedScene(YShapeSet& set) {
    const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 120, 200), RGB(230, 200, 60)};
    for (int i = 0; i < 3; ++i) {
        Add(set, YShape::kLine, 12 + i * 60, 240, 52 + i * 60, 310, colours[i])->width = 2;
        Add(set, YShape::kLine, 12 + i * 60, 310, 62 + i * 60, 260, colours[i])->width = 2;
    }
    Add(set, YShape::kRect, 200, 240, 290, 310, RGB(60, 150, 60));
    Add(set, YShape::kEllipse, 310, 240, 400, 310, RGB(120, 60, 160));
}

TEST(ShapeGallery, EveryLineKindPatternAndPointKind) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    YShapeSet plain, shaded;
    Scene(plain);
    ShadedScene(shaded);
    YShape_DrawParams params;
    YShape_DrawParams shadedParams;
    shadedParams.flags = YShape_DrawParams::kShaded;
    std::vector<COLORREF> pixels(static_cast<std::size_t>(2 * kPanelW * kPanelH));
    for (drawtest::Backend backend : {drawtest::Backend::GdiPlus, drawtest::Backend::Gdi}) {
        drawtest::Surface s(kPanelW, kPanelH, backend);
        YPen pen(1, RGB(60, 60, 60));
        YBrush brush(RGB(250, 200, 80));
        // In the GDI pass plain shapes are stroked and filled with what is selected here. The
        // brush has the fill colour set in Add, so both halves expect the same colour inside the
        // ellipse.
        if (backend == drawtest::Backend::Gdi) {
            s.dc()->Select(pen);
            s.dc()->Select(brush);
        }
        plain.Draw(s.dc(), params);
        shaded.Draw(s.dc(), shadedParams);
        const int ox = backend == drawtest::Backend::GdiPlus ? 0 : kPanelW;
        for (int y = 0; y < kPanelH; ++y)
            for (int x = 0; x < kPanelW; ++x)
                pixels[static_cast<std::size_t>(y * 2 * kPanelW + ox + x)] = s.At(x, y);
    }
    // The surfaces live inside the loop body, so they are destroyed before GDI+ shuts down.
    Gdiplus::GdiplusShutdown(token);
    const std::set<COLORREF> colours(pixels.begin(), pixels.end());
    // The scenes, the pen and the white background name 14 colours, so passing takes further tones
    // that arise in the drawing itself.
    EXPECT_GT(colours.size(), 20u);
    // GDI+ on the left draws in the shapes' colours, GDI on the right with the caller's pen.
    const auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y * 2 * kPanelW + x)];
    };
    ytest::ExpectPixels(at, {{275, 492, RGB(250, 200, 80)}, // inside the filled ellipse
                             {275 + kPanelW, 492, RGB(250, 200, 80)},
                             {245, 300, RGB(255, 255, 255)}, // inside the outlined rectangle
                             {245 + kPanelW, 300, RGB(255, 255, 255)},
                             {21, 81, RGB(30, 60, 150)},   // on the first pattern line
                             {200, 206, RGB(160, 30, 30)}, // on a dash of the fourth line
                             {21 + kPanelW, 81, RGB(60, 60, 60)},
                             {200 + kPanelW, 206, RGB(60, 60, 60)},
                             {245 + kPanelW, 240, RGB(60, 150, 60)}, // the shaded outline
                             {410, 5, RGB(255, 255, 255)}});
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/shape_gallery.png", 2 * kPanelW,
                                  kPanelH, pixels));
}

} // namespace
