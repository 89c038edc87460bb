/*
 * Draws small pictures of known colours onto a canvas and reads pixels back to check position,
 * orientation, scaling and colour translation. Several tests run both for a plain image and for
 * one held in a GDI section, since the two must look the same when drawn. Rectangles include their
 * last column and row, so {1, 1, 2, 2} covers two by two pixels. Tests that read the canvas fill
 * it first, so that drawn and untouched pixels can be told apart.
 */
#include "gdifixture.h"
#include "window/ydib.h"

#include <string>
#include <vector>

namespace {

using gditest::Canvas;

constexpr COLORREF kDibWhite = RGB(255, 255, 255);

// A 4 by 3 picture whose every pixel has its own colour.
COLORREF PictureColour(int x, int y) {
    // Red runs from 10 to 130 and green from 20 to 140 while blue stays 200, so no picture pixel
    // is white and Shape marks them all with '#'.
    return RGB(40 * x + 10, 60 * y + 20, 200);
}

void MakePicture(YDIB* dib, int bpp) {
    ASSERT_TRUE(dib->CreateScreen(bpp, 4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            dib->SetPixel(x, y, PictureColour(x, y));
}

// The canvas as rows of "." (white) and "#" (anything else).
std::vector<std::string> Shape(const Canvas& canvas, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += canvas.At(x, y) == kDibWhite ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(DIBDraw, DrawShowsExactlyTheSourceRectangle) {
    for (int bpp : {24, 32})
        for (bool section : {false, true}) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, section " << section);
            YDIB dib(section);
            MakePicture(&dib, bpp);
            Canvas canvas(6, 5);
            canvas.Fill(kDibWhite);
            // Source columns 1 to 2 and rows 1 to 2 land at (2, 1), so canvas pixel (3, 2) shows
            // picture pixel (2, 2).
            ASSERT_TRUE(dib.Draw(&canvas.dc, 2, 1, {1, 1, 2, 2}));
            EXPECT_EQ(Shape(canvas, 6, 5),
                      (std::vector<std::string>{"......", "..##..", "..##..", "......", "......"}));
            EXPECT_EQ(canvas.At(2, 1), PictureColour(1, 1));
            EXPECT_EQ(canvas.At(3, 1), PictureColour(2, 1));
            EXPECT_EQ(canvas.At(2, 2), PictureColour(1, 2));
            EXPECT_EQ(canvas.At(3, 2), PictureColour(2, 2));
        }
}

TEST(DIBDraw, DrawAtShowsTheWholeImageTheRightWayUp) {
    for (bool section : {false, true}) {
        SCOPED_TRACE(section);
        YDIB dib(section);
        MakePicture(&dib, 24);
        Canvas canvas(5, 4);
        canvas.Fill(kDibWhite);
        ASSERT_TRUE(dib.DrawAt(&canvas.dc, 1, 1));
        // Green differs by 60 from row to row, so an upside-down image fails at the first pixel.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(canvas.At(x + 1, y + 1), PictureColour(x, y)) << x << "," << y;
        EXPECT_EQ(canvas.At(0, 0), kDibWhite);
    }
}

TEST(DIBDraw, OneBitImagesDrawBlackAndWhite) {
    for (bool section : {false, true}) {
        SCOPED_TRACE(section);
        YDIB dib(section);
        ASSERT_TRUE(dib.CreateScreen(1, 9, 2));
        // Column 8 is the first pixel in the second byte of its row; column 7 ends the byte
        // before.
        dib.SetPixel(8, 0, 1);
        Canvas canvas(9, 2);
        canvas.Fill(RGB(0, 0, 255));
        ASSERT_TRUE(dib.DrawAt(&canvas.dc, 0, 0));
        EXPECT_EQ(canvas.At(8, 0), kDibWhite);
        EXPECT_EQ(canvas.At(7, 0), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(8, 1), RGB(0, 0, 0));
    }
}

TEST(DIBDraw, IndexedImagesDrawThroughTheirColourTable) {
    for (int bpp : {4, 8})
        for (bool section : {false, true}) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, section " << section);
            YDIB dib(section);
            ASSERT_TRUE(dib.CreateScreen(bpp, 3, 2));
            // RGBQUAD lists blue first: {0, 0, 255, 0} is red and {255, 0, 0, 0} is blue.
            dib.ColorTable()[0] = RGBQUAD{0, 0, 255, 0};
            dib.ColorTable()[1] = RGBQUAD{255, 0, 0, 0};
            dib.SetPixel(2, 0, 1);
            Canvas canvas(3, 2);
            canvas.Fill(kDibWhite);
            ASSERT_TRUE(dib.DrawAt(&canvas.dc, 0, 0));
            EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));
            EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
            EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
        }
}

TEST(DIBDraw, CopiedSectionDrawsTheCopiedColourTable) {
    YDIB source(true);
    ASSERT_TRUE(source.CreateScreen(8, 2, 1));
    source.ColorTable()[4] = RGBQUAD{0, 200, 0, 0};
    source.SetPixel(0, 0, 4);
    YDIB copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    Canvas canvas(2, 1);
    canvas.Fill(kDibWhite);
    // With the section selected, GDI translates index 4 through the table it holds for that
    // section. mem is declared after copy and so is destroyed before it; GDI does not delete a
    // bitmap that is still selected.
    YMemDC mem(&canvas.dc);
    mem.Select(copy);
    EXPECT_EQ(GetPixel(mem.Handle(), 0, 0), RGB(0, 200, 0)) << "the section has the copied table";
}

TEST(DIBDraw, StretchDrawScalesOntoTheDestination) {
    for (bool section : {false, true}) {
        SCOPED_TRACE(section);
        YDIB dib(section);
        MakePicture(&dib, 24);
        Canvas canvas(7, 6);
        canvas.Fill(kDibWhite);
        // Two by two source pixels fill four by four, so canvas column 4 shows source column 2 +
        // (4 - 1) / 2 = 3.
        ASSERT_TRUE(dib.StretchDraw(&canvas.dc, {1, 1, 4, 4}, {2, 1, 3, 2}));
        EXPECT_EQ(Shape(canvas, 7, 6), (std::vector<std::string>{".......", ".####..", ".####..",
                                                                 ".####..", ".####..", "......."}));
        EXPECT_EQ(canvas.At(1, 1), PictureColour(2, 1));
        EXPECT_EQ(canvas.At(2, 2), PictureColour(2, 1));
        EXPECT_EQ(canvas.At(4, 1), PictureColour(3, 1));
        EXPECT_EQ(canvas.At(1, 4), PictureColour(2, 2));
        EXPECT_EQ(canvas.At(4, 4), PictureColour(3, 2));
    }
}

TEST(DIBDraw, SectionSelectedElsewhereStillDraws) {
    YDIB dib(true);
    MakePicture(&dib, 32);
    Canvas canvas(4, 3);
    canvas.Fill(kDibWhite);
    YMemDC holder(&canvas.dc);
    // GDI lets a bitmap be selected into one device context at a time, so the draws below must
    // work without selecting it a second time.
    holder.Select(dib);
    ASSERT_EQ(GetCurrentObject(holder.Handle(), OBJ_BITMAP), dib.Handle());
    ASSERT_TRUE(dib.Draw(&canvas.dc, 0, 0, {0, 0, 3, 2}));
    EXPECT_EQ(canvas.At(3, 2), PictureColour(3, 2));
    ASSERT_TRUE(dib.StretchDraw(&canvas.dc, {0, 0, 3, 2}, {0, 0, 0, 0}));
    EXPECT_EQ(canvas.At(3, 2), PictureColour(0, 0));
}

TEST(DIBDraw, DrawingIntoASectionReachesItsPixels) {
    YDIB dib(true);
    ASSERT_TRUE(dib.CreateScreen(24, 4, 4));
    YMemDC mem;
    YClientDC screen(nullptr);
    ASSERT_TRUE(mem.CreateCompatible(&screen));
    mem.Select(dib);
    SetPixel(mem.Handle(), 1, 0, RGB(5, 6, 7));
    // GDI may batch drawing calls; the flush makes them reach the section's memory before it is
    // read directly.
    GdiFlush();
    EXPECT_EQ(dib.GetPixel(1, 0), RGB(5, 6, 7));
}

TEST(DIBDraw, NothingToDrawOrNowhereToDraw) {
    Canvas canvas(2, 2);
    YDIB empty;
    EXPECT_FALSE(empty.Draw(&canvas.dc, 0, 0, {0, 0, 1, 1}));
    EXPECT_FALSE(empty.StretchDraw(&canvas.dc, {0, 0, 1, 1}, {0, 0, 1, 1}));
    YDIB dib;
    MakePicture(&dib, 24);
    EXPECT_FALSE(dib.Draw(nullptr, 0, 0, {0, 0, 1, 1}));
    YMemDC unattached;
    EXPECT_FALSE(dib.DrawAt(&unattached, 0, 0));
}

} // namespace
