/*
 * Draws lines, shapes, paths and fills through the flat GDI+ functions into tiny pixel buffers and
 * compares the outcome with text pictures, single pixels or pixel counts. Most expectations pin
 * down which pixels belong to a shape: thin lines include both ends, while fills leave out the
 * right and bottom edge. Further tests cover transforms, clipping, page units and the status codes
 * for bad arguments. World transform, clip and dash style persist between calls, so the order
 * within a test matters.
 */
#include "tests/platform/gdiplus/gdiplus_fixture.h"

#include <algorithm>

namespace {

using namespace gdiplus_test;

using DrawTest = GdiplusTest;

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    const char* picture;
};

TEST_F(DrawTest, AliasedLinesIncludeBothEndPoints) {
    // On the diagonal the line passes halfway between rows at x = 1 (y = 0.5) and at x = 3 (y =
    // 1.5). Both go to the lower row, which gives the pixels (0,0), (1,1), (2,1), (3,2) and (4,2).
    const LineCase cases[] = {
        {"horizontal", 0, 0, 5, 0, "######..\n........\n........\n"},
        {"reversed", 5, 1, 0, 1, "........\n######..\n........\n"},
        {"vertical", 7, 0, 7, 2, ".......#\n.......#\n.......#\n"},
        {"point", 3, 1, 3, 1, "........\n...#....\n........\n"},
        {"diagonal", 0, 0, 4, 2, "#.......\n.##.....\n...##...\n"},
    };
    for (const LineCase& c : cases) {
        Pixels32 pixels(8, 3);
        GpGraphics* g = Graphics(pixels);
        ASSERT_EQ(GdipDrawLineI(g, Pen(), c.x1, c.y1, c.x2, c.y2), Ok);
        EXPECT_EQ(pixels.Picture(), c.picture) << c.name;
    }
}

// Frames and rectangle fills cover the same whole pixels with and without smoothing.
TEST_F(DrawTest, FramesAndFillsFollowInclusiveGeometry) {
    for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeHighQuality}) {
        Pixels32 frame(12, 6);
        GpGraphics* g = Graphics(frame);
        GdipSetSmoothingMode(g, mode);
        GpPen* pen = Pen();
        // A frame (0, 0, 9, 4) drawn as four lines, and as one rectangle outline.
        GdipDrawLineI(g, pen, 0, 0, 9, 0);
        GdipDrawLineI(g, pen, 9, 0, 9, 4);
        GdipDrawLineI(g, pen, 9, 4, 0, 4);
        GdipDrawLineI(g, pen, 0, 4, 0, 0);
        // Both ends count, so the frame is 10 by 5 pixels, and its border is 2 * 10 + 2 * 5 - 4 =
        // 26 with the corners counted once.
        EXPECT_EQ(frame.CountNot(kWhite), 26) << mode;
        EXPECT_EQ(frame.Picture().find('+'), std::string::npos) << mode;
        Pixels32 outline(12, 6);
        GpGraphics* o = Graphics(outline);
        GdipSetSmoothingMode(o, mode);
        // An outline of width 9 covers 10 columns, unlike the fill further down, where a width of
        // 4 covers exactly 4.
        ASSERT_EQ(GdipDrawRectangleI(o, pen, 0, 0, 9, 4), Ok);
        EXPECT_EQ(outline.Picture(), frame.Picture()) << mode;

        Pixels32 fill(8, 8);
        GpGraphics* f = Graphics(fill);
        GdipSetSmoothingMode(f, mode);
        ASSERT_EQ(GdipFillRectangleI(f, Brush(), 2, 2, 4, 4), Ok);
        EXPECT_EQ(
            fill.Picture(),
            "........\n........\n..####..\n..####..\n..####..\n..####..\n........\n........\n")
            << mode;

        Pixels32 one(3, 3);
        GpGraphics* p = Graphics(one);
        GdipSetSmoothingMode(p, mode);
        // With no width or height the outline shrinks to its corner point, which still draws one
        // pixel.
        ASSERT_EQ(GdipDrawRectangleI(p, pen, 1, 1, 0, 0), Ok);
        EXPECT_EQ(one.Picture(), "...\n.#.\n...\n") << mode;
    }
}

TEST_F(DrawTest, SmoothingBlendsEdgesThatAliasedDrawingKeepsHard) {
    // The ASSERT macros need a function that returns void; on failure they leave only the lambda.
    auto draw = [&](SmoothingMode mode, Pixels32& pixels) {
        GpGraphics* g = Graphics(pixels);
        ASSERT_EQ(GdipSetSmoothingMode(g, mode), Ok);
        ASSERT_EQ(GdipDrawLineI(g, Pen(), 0, 0, 9, 4), Ok);
        ASSERT_EQ(GdipFillEllipseI(g, Brush(), 2, 6, 7, 7), Ok);
    };
    Pixels32 hard(12, 14), smooth(12, 14);
    draw(SmoothingModeNone, hard);
    draw(SmoothingModeHighQuality, smooth);
    EXPECT_EQ(hard.Picture().find('+'), std::string::npos);
    EXPECT_NE(smooth.Picture().find('+'), std::string::npos);

    // A one-pixel line on pixel centres stays one pixel high and keeps both ends when smoothed.
    Pixels32 crisp(8, 3);
    GpGraphics* g = Graphics(crisp);
    GdipSetSmoothingMode(g, SmoothingModeHighQuality);
    GdipDrawLineI(g, Pen(), 0, 1, 5, 1);
    EXPECT_EQ(crisp.Picture(), "........\n######..\n........\n");
}

TEST_F(DrawTest, DashedHairlinesCountPixels) {
    Pixels32 pixels(12, 2);
    GpPen* pen = Pen();
    ASSERT_EQ(GdipSetPenDashStyle(pen, DashStyleDash), Ok);
    GpGraphics* g = Graphics(pixels);
    // With a pen one pixel wide a dash is 3 pixels on and 1 off, and a dot is 1 on and 1 off.
    GdipDrawLineI(g, pen, 0, 0, 11, 0);
    GdipSetPenDashStyle(pen, DashStyleDot);
    GdipDrawLineI(g, pen, 0, 1, 11, 1);
    EXPECT_EQ(pixels.Picture(), "###.###.###.\n#.#.#.#.#.#.\n");

    // Lines reaching far outside are cut to the target; the dash keeps its phase.
    Pixels32 far(12, 2);
    GpGraphics* h = Graphics(far);
    GdipSetPenDashStyle(pen, DashStyleDash);
    // The pattern repeats after 4 pixels and 4000000 is a multiple of 4, so a new dash starts
    // exactly at x = 0 and the row looks like the one drawn from 0.
    GdipDrawLineI(h, pen, -4000000, 0, 11, 0);
    GdipSetPenDashStyle(pen, DashStyleSolid);
    // The length is 4000000000, more than a 32-bit int can hold, so the cutting cannot work with
    // an int difference.
    GdipDrawLineI(h, pen, -2000000000, 1, 2000000000, 1);
    EXPECT_EQ(far.Picture(), "###.###.###.\n############\n");
    // Coordinates near the float limits, and transforms that overflow them, finish at once.
    EXPECT_EQ(GdipDrawLine(h, pen, -3e38f, 0.5f, 3e38f, 0.7f), Ok);
    // Multiplying 3e38 by this scale exceeds the largest float, about 3.4e38. The calls must still
    // return Ok.
    GdipScaleWorldTransform(h, 1e30f, 1e30f, MatrixOrderPrepend);
    EXPECT_EQ(GdipDrawLine(h, pen, -3e38f, 0, 3e38f, 1), Ok);
    GdipSetSmoothingMode(h, SmoothingModeAntiAlias);
    EXPECT_EQ(GdipFillRectangle(h, Brush(), -3e38f, -3e38f, 3e38f, 3e38f), Ok);
}

TEST_F(DrawTest, PolygonFillModesDifferInOverlaps) {
    // A pentagram: its centre is enclosed twice.
    const GpPoint star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    Pixels32 alternate(21, 21), winding(21, 21);
    ASSERT_EQ(GdipFillPolygonI(Graphics(alternate), Brush(), star, 5, FillModeAlternate), Ok);
    ASSERT_EQ(GdipFillPolygonI(Graphics(winding), Brush(), star, 5, FillModeWinding), Ok);
    // Two is an even count, so alternate leaves the centre empty, while winding fills whatever is
    // not zero. The tip at (10, 3) is enclosed once and is filled in both modes.
    EXPECT_EQ(alternate.At(10, 10), kWhite);
    EXPECT_EQ(winding.At(10, 10), kBlack);
    EXPECT_EQ(alternate.At(10, 3), kBlack); // a point of the star
    EXPECT_EQ(winding.At(10, 3), kBlack);
    EXPECT_GT(winding.CountNot(kWhite), alternate.CountNot(kWhite));
}

TEST_F(DrawTest, ArcsBeziersAndPathsDraw) {
    Pixels32 pixels(20, 20);
    GpGraphics* g = Graphics(pixels);
    GpPen* pen = Pen();
    // The lower half of a circle: nothing above its centre row.
    ASSERT_EQ(GdipDrawArcI(g, pen, 2, 2, 16, 16, 0, 180), Ok);
    // Angles run clockwise from the positive x axis because y grows downwards, so 0 to 180 degrees
    // is the lower half. The circle's centre is at (10, 10) and its lowest point at y = 18; the
    // centre row counts as below.
    int above = 0, below = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (pixels.At(x, y) != kWhite) (y < 10 ? above : below)++;
    EXPECT_EQ(above, 0);
    EXPECT_GT(below, 20);
    EXPECT_EQ(pixels.At(10, 18), kBlack);

    Pixels32 curve(20, 20);
    // At its middle the curve reaches about (9.5, 4.75), far above the straight line between its
    // ends. Pixel (10, 19) stays white because an open curve is not closed along that line.
    ASSERT_EQ(GdipDrawBezierI(Graphics(curve), pen, 0, 19, 0, 0, 19, 0, 19, 19), Ok);
    EXPECT_EQ(curve.At(0, 19), kBlack);
    EXPECT_EQ(curve.At(19, 19), kBlack);
    EXPECT_EQ(curve.At(10, 19), kWhite);

    GpPath* path = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    GdipAddPathRectangle(path, 0, 0, 10, 10);
    // The inner rectangle lies inside the first, so its area is enclosed twice and alternate mode
    // leaves a hole of 4 by 4.
    GdipAddPathRectangle(path, 3, 3, 4, 4);
    Pixels32 ring(12, 12);
    ASSERT_EQ(GdipFillPath(Graphics(ring), Brush(), path), Ok);
    EXPECT_EQ(ring.At(1, 1), kBlack);
    EXPECT_EQ(ring.At(5, 5), kWhite);
    EXPECT_EQ(ring.CountNot(kWhite), 100 - 16);
    // An empty path draws nothing, smoothed or not.
    GdipResetPath(path);
    Pixels32 none(4, 4);
    GpGraphics* e = Graphics(none);
    EXPECT_EQ(GdipDrawPath(e, pen, path), Ok);
    GdipSetSmoothingMode(e, SmoothingModeAntiAlias);
    EXPECT_EQ(GdipDrawPath(e, pen, path), Ok);
    EXPECT_EQ(none.CountNot(kWhite), 0);
    EXPECT_EQ(GdipDeletePath(path), Ok);
}

TEST_F(DrawTest, TransformsComposeInTheRequestedOrder) {
    Pixels32 prepend(30, 30), append(30, 30);
    GpGraphics* g = Graphics(prepend);
    ASSERT_EQ(GdipTranslateWorldTransform(g, 10, 10, MatrixOrderPrepend), Ok);
    // A prepended transform acts on the coordinates before those already set: x = 1 becomes 1 * 2
    // + 10 = 12, and y = 1 becomes 1 * 3 + 10 = 13.
    ASSERT_EQ(GdipScaleWorldTransform(g, 2, 3, MatrixOrderPrepend), Ok);
    GdipFillRectangleI(g, Brush(), 1, 1, 2, 2);
    // Scale first, then translate: (12, 13) to (16, 19), exclusive.
    EXPECT_EQ(prepend.CountNot(kWhite), 4 * 6);
    EXPECT_EQ(prepend.At(12, 13), kBlack);
    EXPECT_EQ(prepend.At(15, 18), kBlack);
    EXPECT_EQ(prepend.At(16, 18), kWhite);

    GpGraphics* h = Graphics(append);
    GdipTranslateWorldTransform(h, 5, 5, MatrixOrderPrepend);
    // Appended, the scale acts after the translation and multiplies it too: 0 becomes (0 + 5) * 2
    // = 10.
    GdipScaleWorldTransform(h, 2, 2, MatrixOrderAppend);
    GdipFillRectangleI(h, Brush(), 0, 0, 2, 2);
    // Translate first, then scale: (10, 10) to (14, 14).
    EXPECT_EQ(append.At(10, 10), kBlack);
    EXPECT_EQ(append.At(13, 13), kBlack);
    EXPECT_EQ(append.CountNot(kWhite), 16);

    // A scale by zero cannot be inverted and is refused; the transform stays.
    EXPECT_EQ(GdipScaleWorldTransform(h, 0, 1, MatrixOrderPrepend), InvalidParameter);
    // Reading the last status also resets it, so the second read returns Ok.
    EXPECT_EQ(GdipGetLastStatus(h), InvalidParameter);
    EXPECT_EQ(GdipGetLastStatus(h), Ok);
    // Drawing at the origin afterwards shows that the refused call left the graphics object
    // usable.
    GdipResetWorldTransform(h);
    GdipFillRectangleI(h, Brush(0xFFFF0000), 0, 0, 1, 1);
    EXPECT_EQ(append.At(0, 0), 0xFF0000u);
}

TEST_F(DrawTest, RotationAndExplicitMatrix) {
    Pixels32 pixels(10, 10);
    GpGraphics* g = Graphics(pixels);
    GpMatrix* m = nullptr;
    ASSERT_EQ(GdipCreateMatrix2(0, 1, -1, 0, 9, 0, &m), Ok); // quarter turn clockwise
    ASSERT_EQ(GdipSetWorldTransform(g, m), Ok);
    // The matrix maps (x, y) to (9 - y, x), so the line from (0, 0) to (3, 0) runs down the last
    // column from (9, 0) to (9, 3).
    GdipDrawLineI(g, Pen(), 0, 0, 3, 0);
    EXPECT_EQ(pixels.At(9, 0), kBlack);
    EXPECT_EQ(pixels.At(9, 3), kBlack);
    EXPECT_EQ(pixels.CountNot(kWhite), 4);
    GpMatrix* read = nullptr;
    GdipCreateMatrix(&read);
    // Appending another quarter turn maps (9 - y, x) to (-x, 9 - y), a half turn with offset (0,
    // 9), which is what the elements below show.
    GdipRotateWorldTransform(g, 90, MatrixOrderAppend);
    GdipGetWorldTransform(g, read);
    REAL e[6];
    GdipGetMatrixElements(read, e);
    EXPECT_NEAR(e[0], -1, 1e-5);
    EXPECT_NEAR(e[3], -1, 1e-5);
    EXPECT_NEAR(e[4], 0, 1e-4);
    EXPECT_NEAR(e[5], 9, 1e-4);
    GdipDeleteMatrix(m);
    GdipDeleteMatrix(read);
}

TEST_F(DrawTest, PixelOffsetHalfMovesPixelCentres) {
    Pixels32 none(6, 1), half(6, 1);
    GpGraphics* g = Graphics(none);
    // The rectangle spans 0.5 to 2.5. By default pixel centres lie on whole numbers, so pixels 1
    // and 2 are covered. In half mode they lie at 0.5, 1.5 and 2.5; the last is on the exclusive
    // edge, so pixels 0 and 1 are covered.
    GdipFillRectangle(g, Brush(), 0.5f, 0, 2, 1);
    GpGraphics* h = Graphics(half);
    ASSERT_EQ(GdipSetPixelOffsetMode(h, PixelOffsetModeHalf), Ok);
    GdipFillRectangle(h, Brush(), 0.5f, 0, 2, 1);
    EXPECT_EQ(none.Picture(), ".##...\n");
    EXPECT_EQ(half.Picture(), "##....\n");
}

TEST_F(DrawTest, ClipRectLimitsDrawingUntilReset) {
    Pixels32 pixels(8, 8);
    GpGraphics* g = Graphics(pixels);
    ASSERT_EQ(GdipSetClipRectI(g, 2, 1, 3, 2, CombineModeReplace), Ok);
    GdipFillRectangleI(g, Brush(), 0, 0, 8, 8);
    EXPECT_EQ(pixels.Picture(),
              "........\n..###...\n..###...\n........\n........\n........\n........\n........\n");
    // The clip stays in device space when the world transform changes.
    GdipTranslateWorldTransform(g, 3, 3, MatrixOrderPrepend);
    // The fill now starts at (3, 3), below the clip's rows 1 and 2, so no pixel turns red. A clip
    // that moved with the transform would let some through.
    GdipFillRectangleI(g, Brush(0xFFFF0000), 0, 0, 8, 8);
    EXPECT_EQ(pixels.At(2, 1), kBlack);
    EXPECT_EQ(pixels.CountNot(kWhite), 6);
    ASSERT_EQ(GdipResetClip(g), Ok);
    GdipFillRectangleI(g, Brush(0xFFFF0000), 0, 0, 8, 8);
    EXPECT_EQ(pixels.At(7, 7), 0xFF0000u);
    // The translation outlives the clip reset, so the last fill covers only pixels from (3, 3)
    // onwards.
    EXPECT_EQ(pixels.At(0, 0), kWhite);
}

TEST_F(DrawTest, PageUnitsAndThePrinterPageTransform) {
    Pixels32 pixels(60, 60);
    GpGraphics* g = Graphics(pixels);
    ASSERT_EQ(GdipSetPageUnit(g, UnitMillimeter), Ok);
    GdipFillRectangleI(g, Brush(), 0, 0, 10, 10);
    // 10 mm at 96 dpi are 37.8 pixels.
    EXPECT_EQ(pixels.At(37, 37), kBlack);
    EXPECT_EQ(pixels.At(38, 0), kWhite);
    // World units are not accepted as a page unit.
    EXPECT_EQ(GdipSetPageUnit(g, UnitWorld), InvalidParameter);

    // A page in hundredths of a millimetre: 50 pixels for 100 mm, the printable area 5 pixels in.
    Pixels32 page(50, 50);
    GpGraphics* p = Graphics(page);
    GdipSetPageUnit(p, UnitPixel);
    GdipTranslateWorldTransform(p, -5, -5, MatrixOrderPrepend);
    // The scale is 0.005 pixels per unit and acts before the shift: x = 2000 becomes 10 - 5 = 5
    // and x = 4000 becomes 15, while y runs from 5 to 10.
    GdipScaleWorldTransform(p, 50.0f / 10000, 50.0f / 10000, MatrixOrderPrepend);
    GdipFillRectangleI(p, Brush(), 2000, 2000, 2000, 1000); // (20 mm, 20 mm) to (40 mm, 30 mm)
    EXPECT_EQ(page.At(5, 5), kBlack);
    EXPECT_EQ(page.At(14, 9), kBlack);
    EXPECT_EQ(page.CountNot(kWhite), 10 * 5);
}

TEST_F(DrawTest, WidePensAndTranslucentColours) {
    Pixels32 pixels(10, 10);
    GpGraphics* g = Graphics(pixels);
    // Three pixels wide and centred on row 5, the line covers rows 4 to 6.
    GdipDrawLineI(g, Pen(0xFF000000, 3), 0, 5, 9, 5);
    EXPECT_EQ(pixels.At(5, 4), kBlack);
    EXPECT_EQ(pixels.At(5, 6), kBlack);
    EXPECT_EQ(pixels.At(5, 3), kWhite);
    GdipFillRectangleI(g, Brush(0x80000000), 0, 0, 2, 2);
    const std::uint32_t v = pixels.At(0, 0);
    // Alpha 0x80 is 128 of 255, so black over white leaves 255 - 128 = 127; the tolerance allows
    // for rounding.
    EXPECT_NEAR(static_cast<int>(v & 0xFF), 127, 2);
}

TEST_F(DrawTest, BadObjectsAreRejected) {
    Pixels32 pixels(4, 4);
    GpGraphics* g = Graphics(pixels);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen);
    ASSERT_EQ(GdipDeletePen(pen), Ok);
    // A deleted pen has to be recognised from its pointer alone, both by a second delete and by a
    // drawing call.
    EXPECT_EQ(GdipDeletePen(pen), InvalidParameter);
    EXPECT_EQ(GdipDrawLineI(g, pen, 0, 0, 3, 3), InvalidParameter);
    EXPECT_EQ(GdipDrawLineI(g, nullptr, 0, 0, 3, 3), InvalidParameter);
    // A pen is not a brush.
    GpPen* other = Pen();
    // The cast gets past the compiler, so the kind of object has to be checked at run time.
    EXPECT_EQ(GdipFillRectangleI(g, reinterpret_cast<GpBrush*>(other), 0, 0, 2, 2),
              InvalidParameter);
    // The division gives infinity, which is refused, whereas huge but finite coordinates are
    // accepted in the dash test.
    EXPECT_EQ(GdipDrawLine(g, other, 0, 0, 1.0f / 0.0f, 0), InvalidParameter);
    EXPECT_EQ(GdipDrawLinesI(g, other, nullptr, 2), InvalidParameter);
    EXPECT_EQ(GdipFillPolygonI(g, Brush(), nullptr, 3, FillModeAlternate), InvalidParameter);
    // The refused calls must not have left a pixel behind.
    EXPECT_EQ(pixels.CountNot(kWhite), 0);
    EXPECT_EQ(GdipGetLastStatus(g), InvalidParameter);
    EXPECT_EQ(GdipDeleteGraphics(reinterpret_cast<GpGraphics*>(other)), InvalidParameter);
}

} // namespace

namespace {

using namespace gdiplus_test;

using ShapeTest = GdiplusTest;

TEST_F(ShapeTest, PolylinesPolygonsAndEllipseOutlines) {
    const GpPoint zigzag[] = {{0, 0}, {3, 0}, {3, 2}, {6, 2}};
    Pixels32 lines(8, 3), polygon(8, 3);
    ASSERT_EQ(GdipDrawLinesI(Graphics(lines), Pen(), zigzag, 4), Ok);
    EXPECT_EQ(lines.Picture(), "####....\n...#....\n...####.\n");
    const GpPoint box[] = {{1, 0}, {5, 0}, {5, 2}, {1, 2}};
    // The polygon closes itself: the left side from (1, 2) back to (1, 0) is drawn although the
    // first point is not repeated.
    ASSERT_EQ(GdipDrawPolygonI(Graphics(polygon), Pen(), box, 4), Ok);
    EXPECT_EQ(polygon.Picture(), ".#####..\n.#...#..\n.#####..\n");

    // An ellipse outline (1, 1, 8, 6) stays inside 9 by 7 pixels and touches all four sides.
    Pixels32 ellipse(11, 9);
    ASSERT_EQ(GdipDrawEllipseI(Graphics(ellipse), Pen(), 1, 1, 8, 6), Ok);
    // The start values lie outside the 11 by 9 image, so the first drawn pixel replaces them. If
    // nothing were drawn, they would remain and fail the checks.
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x)
            if (ellipse.At(x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 9);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 7);
    EXPECT_EQ(ellipse.At(5, 4), kWhite);
}

TEST_F(ShapeTest, WidePenCapsAndClear) {
    Pixels32 flat(12, 5), square(12, 5);
    // With flat caps a wide line from 3 to 8 covers columns 3 to 7, without the end pixel that a
    // one-pixel line includes. Square caps add half the width, 1.5, at both ends; the span 1.5 to
    // 9.5 then covers columns 2 to 9.
    GpPen* pen = Pen(0xFF000000, 3);
    GdipDrawLineI(Graphics(flat), pen, 3, 2, 8, 2);
    ASSERT_EQ(GdipSetPenLineCap197819(pen, LineCapSquare, LineCapSquare, DashCapFlat), Ok);
    GdipDrawLineI(Graphics(square), pen, 3, 2, 8, 2);
    EXPECT_EQ(flat.Picture(),
              "............\n...#####....\n...#####....\n...#####....\n............\n");
    EXPECT_EQ(square.Picture(),
              "............\n..########..\n..########..\n..########..\n............\n");

    Pixels32 cleared(4, 4);
    GpGraphics* g = Graphics(cleared);
    GdipSetClipRectI(g, 1, 1, 2, 2, CombineModeReplace);
    // Clearing respects the clip, so only the 2 by 2 middle turns black.
    ASSERT_EQ(GdipGraphicsClear(g, 0xFF000000), Ok);
    EXPECT_EQ(cleared.Picture(), "....\n.##.\n.##.\n....\n");
    // Union is reported as not implemented, unlike the replace mode used above.
    EXPECT_EQ(GdipSetClipRectI(g, 0, 0, 1, 1, CombineModeUnion), NotImplemented);
}

TEST_F(ShapeTest, PageScaleMultipliesThePageUnit) {
    Pixels32 pixels(10, 10);
    GpGraphics* g = Graphics(pixels);
    ASSERT_EQ(GdipSetPageUnit(g, UnitPixel), Ok);
    ASSERT_EQ(GdipSetPageScale(g, 2.5f), Ok);
    GdipFillRectangleI(g, Brush(), 0, 0, 2, 2);
    // Two units at scale 2.5 are 5 pixels, so the fill covers 5 * 5 = 25.
    EXPECT_EQ(pixels.CountNot(kWhite), 25);
    REAL scale = 0;
    GpUnit unit = UnitWorld;
    GdipGetPageScale(g, &scale);
    GdipGetPageUnit(g, &unit);
    // 2.5 has an exact float value, so it can be compared without a tolerance.
    EXPECT_EQ(scale, 2.5f);
    EXPECT_EQ(unit, UnitPixel);
}

} // namespace
