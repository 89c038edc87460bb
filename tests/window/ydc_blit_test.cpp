/*
 * Checks the drawing functions of YDC by reading single pixels back from small canvases. Tests
 * fill a canvas with one colour, mark some pixels, run a function and look both inside its
 * rectangle and just outside it. Rectangles include their right and bottom edges, unlike those of
 * GDI, and the pixels along the edges are where an off-by-one would show.
 */
#include "gdifixture.h"
#include "window/ygdiobj.h"

namespace {

using gditest::Canvas;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);

TEST(Blits, CopyAndStretchTakeInclusiveRectangles) {
    Canvas source(4, 4);
    source.Fill(kRed);
    source.Put(3, 3, kBlue);
    Canvas target(10, 10);
    target.Fill(kWhite);
    // {2, 2, 3, 3} is two by two pixels: (2, 2) lands on (1, 1) and the blue (3, 3) on (2, 2).
    EXPECT_TRUE(YDC::BitBlt(&target.dc, 1, 1, &source.dc, {2, 2, 3, 3}, SRCCOPY));
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(2, 2), kBlue);
    EXPECT_EQ(target.At(3, 3), kWhite) << "two by two pixels only";
    // The same four pixels now fill four by four, so each covers two by two: blue ends up at 6-7
    // both ways.
    EXPECT_TRUE(YDC::StretchBlt(&target.dc, {4, 4, 7, 7}, &source.dc, {2, 2, 3, 3}, SRCCOPY));
    EXPECT_EQ(target.At(4, 4), kRed);
    EXPECT_EQ(target.At(7, 7), kBlue);
    EXPECT_EQ(target.At(8, 8), kWhite);
    YMemDC empty;
    EXPECT_FALSE(YDC::BitBlt(&target.dc, 0, 0, &empty, {0, 0, 1, 1}, SRCCOPY));
}

TEST(Blits, InvertRectIncludesTheRightAndBottomEdges) {
    Canvas canvas(4, 4);
    canvas.Fill(kWhite);
    EXPECT_TRUE(canvas.dc.InvertRect({1, 1, 2, 2}));
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
    EXPECT_EQ(canvas.At(3, 3), kWhite);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

TEST(Blits, ScrollReturnsTheUncoveredBand) {
    Canvas canvas(100, 100);
    canvas.Fill(kWhite);
    canvas.Put(5, 0, kRed);
    // Moving 100 rows down by 10 uncovers rows 0-9, which is the band returned; the pixel from row
    // 0 is now in row 10.
    const YRect band = canvas.dc.Scroll(0, 10, {0, 0, 99, 99});
    EXPECT_EQ((std::vector<int>{band.left, band.top, band.right, band.bottom}),
              (std::vector<int>{0, 0, 99, 9}));
    EXPECT_EQ(canvas.At(5, 10), kRed);
}

TEST(Blits, DrawBitmapCopiesTheSourceRectangle) {
    Canvas picture(3, 3);
    picture.Fill(kBlue);
    picture.Put(1, 1, kRed);
    Canvas target(5, 5);
    target.Fill(kWhite);
    YBitmap none;
    EXPECT_FALSE(YDC::DrawBitmap(&none, &target.dc, 0, 0, {0, 0, 1, 1}));
    // The bitmap leaves its own context for the blit's.
    picture.dc.DeselectAll(true);
    EXPECT_TRUE(YDC::DrawBitmap(&picture.bitmap, &target.dc, 2, 2, {1, 1, 2, 2}));
    EXPECT_EQ(target.At(2, 2), kRed);
    EXPECT_EQ(target.At(3, 3), kBlue);
    EXPECT_EQ(target.At(4, 4), kWhite);
    EXPECT_EQ(target.At(1, 1), kWhite);
}

TEST(Blits, MaskedBitmapShowsTheImageWhereTheMaskIsBlack) {
    // One strip: image in x 0-3, mask in x 4-7.
    Canvas strip(8, 1);
    const COLORREF image[4] = {kRed, kWhite, kWhite, kBlack};
    const COLORREF mask[4] = {kBlack, kWhite, kBlack, kBlack};
    for (int x = 0; x < 4; ++x) {
        strip.Put(x, 0, image[x]);
        strip.Put(4 + x, 0, mask[x]);
    }
    strip.dc.DeselectAll(true);
    Canvas target(6, 1);
    target.Fill(kBlue);
    // Target x is 1 plus strip x. The mask is white at 1 only, so target x 2 stays blue, while the
    // white at strip x 2 is copied because its mask is black.
    EXPECT_TRUE(YDC::DrawBitmapMasked(&strip.bitmap, &target.dc, 1, 0, {0, 0, 3, 0}, {4, 0, 7, 0}));
    const COLORREF expected[6] = {kBlue, kRed, kBlue, kWhite, kBlack, kBlue};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(target.At(x, 0), expected[x]) << x;
}

TEST(Blits, EmbossDisabledFlattensAndEmbossesTheBlackPixels) {
    constexpr COLORREF kFace = RGB(212, 208, 200);
    constexpr COLORREF kShadow = 0x404040;
    constexpr COLORREF kLight = RGB(250, 250, 250);
    Canvas canvas(6, 6);
    canvas.Fill(kGreen);
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x)
            canvas.Put(x, y, kFace);
    canvas.Put(2, 2, kBlack);
    canvas.Put(3, 2, kRed);
    canvas.Put(4, 4, kBlack);
    const HGDIOBJ brushBefore = GetCurrentObject(canvas.dc.Handle(), OBJ_BRUSH);
    // Black pixels turn to kShadow and throw a kLight copy one pixel right and down: (2, 2) lights
    // (3, 3). The copy of (4, 4) would fall on (5, 5), outside the rectangle, and is dropped. Red
    // is not black, so it becomes kFace.
    YDC::EmbossDisabled(&canvas.dc, kShadow, kFace, kLight, {1, 1, 4, 4});
    const COLORREF g = kGreen, f = kFace, s = kShadow, l = kLight;
    const COLORREF expected[6][6] = {{g, g, g, g, g, g}, {g, f, f, f, f, g}, {g, f, s, f, f, g},
                                     {g, f, f, l, f, g}, {g, f, f, f, s, g}, {g, g, g, g, g, g}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.At(x, y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(GetCurrentObject(canvas.dc.Handle(), OBJ_BRUSH), brushBefore);
}

} // namespace
