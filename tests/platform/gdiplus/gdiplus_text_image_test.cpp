/*
 * Measures and draws strings, and scales bitmaps onto small in-memory pictures, comparing boxes,
 * pixels and return codes. The text tests share a 12 pixel font which the fixture creates after
 * the base set-up and deletes before the base tear-down. The image tests build their 2 x 2 bitmap
 * from a caller's pixel array and dispose of it themselves. Pixels that differ from white count as
 * painted.
 */
#include "tests/platform/gdiplus/gdiplus_fixture.h"

namespace {

using namespace gdiplus_test;

class TextTest : public GdiplusTest {
protected:
    // The base set-up has to come first and its tear-down last, so that the font and family live
    // entirely within it. TearDown runs even when an assertion here fails, and then the pointers
    // not yet filled are still null.
    void SetUp() override {
        GdiplusTest::SetUp();
        ASSERT_EQ(GdipCreateFontFamilyFromName(u"Liberation Sans", nullptr, &family_), Ok);
        ASSERT_EQ(GdipCreateFont(family_, 12, FontStyleRegular, UnitPixel, &font_), Ok);
    }
    void TearDown() override {
        GdipDeleteFont(font_);
        GdipDeleteFontFamily(family_);
        GdiplusTest::TearDown();
    }
    // Returns the box for text laid out at (5, 7); the origin is not zero so that a test can see
    // it come back in X and Y. A length of -1 means the text ends at its terminating zero. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    RectF Measure(GpGraphics* g, const WCHAR* text, INT length = -1) {
        const RectF origin{5, 7, 0, 0};
        RectF box{};
        EXPECT_EQ(
            GdipMeasureString(g, text, length, font_, &origin, nullptr, &box, nullptr, nullptr),
            Ok);
        return box;
    }
    GpFontFamily* family_ = nullptr;
    GpFont* font_ = nullptr;
};

TEST_F(TextTest, MeasureStringGrowsWithTheText) {
    Pixels32 pixels(4, 4);
    GpGraphics* g = Graphics(pixels);
    const RectF one = Measure(g, u"W");
    const RectF three = Measure(g, u"WWW");
    // The length limits the measure to the first two of the four letters, so the width must fall
    // between those of one and three.
    const RectF two = Measure(g, u"WWWW", 2);
    EXPECT_EQ(one.X, 5);
    EXPECT_EQ(one.Y, 7);
    EXPECT_GT(one.Width, 0);
    EXPECT_GT(three.Width, one.Width * 2);
    EXPECT_GT(two.Width, one.Width);
    EXPECT_LT(two.Width, three.Width);
    EXPECT_EQ(three.Height, one.Height);
    EXPECT_GT(one.Height, 12);
    const RectF lines = Measure(g, u"W\nWW");
    // The newline starts a second line: the height doubles, while the width is that of the longer
    // line, "WW".
    EXPECT_FLOAT_EQ(lines.Height, 2 * one.Height);
    EXPECT_FLOAT_EQ(lines.Width, Measure(g, u"WW").Width);
    const RectF empty = Measure(g, u"");
    EXPECT_EQ(empty.Width, 0);
    EXPECT_EQ(empty.Height, 0);
    // Scaling the world does not change the measure in world units.
    GdipScaleWorldTransform(g, 3, 3, MatrixOrderPrepend);
    // The tolerance leaves room for rounding when device sizes are brought back to world units.
    EXPECT_NEAR(Measure(g, u"WWW").Width, three.Width, 0.01);
}

TEST_F(TextTest, DrawStringPaintsInsideTheMeasuredBox) {
    Pixels32 pixels(60, 30);
    GpGraphics* g = Graphics(pixels);
    GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias);
    const RectF origin{4, 4, 0, 0};
    ASSERT_EQ(GdipDrawString(g, u"Hello", -1, font_, &origin, nullptr, Brush()), Ok);
    const RectF box = Measure(g, u"Hello");
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            if (pixels.At(x, y) == kWhite) continue;
            // The box size can be fractional, so one more pixel is allowed at the right and bottom
            // edges; the left and top edges are exact at 4.
            const bool in = x >= 4 && x < 4 + box.Width + 1 && y >= 4 && y < 4 + box.Height + 1;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextTest, WindowsFaceNamesFindTheSubstitutesGdiUses) {
    // MS Gothic stands for a Japanese face: a kana is one em wide.
    GpFontFamily* gothic = nullptr;
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"MS Gothic", nullptr, &gothic), Ok);
    ASSERT_EQ(GdipCreateFont(gothic, 24, FontStyleRegular, UnitPixel, &font), Ok);
    Pixels32 pixels(4, 4);
    GpGraphics* g = Graphics(pixels);
    const RectF origin{0, 0, 0, 0};
    RectF one{}, two{};
    ASSERT_EQ(GdipMeasureString(g, u"\u3042", -1, font, &origin, nullptr, &one, nullptr, nullptr),
              Ok);
    ASSERT_EQ(
        GdipMeasureString(g, u"\u3042\u3042", -1, font, &origin, nullptr, &two, nullptr, nullptr),
        Ok);
    // Taking the difference cancels whatever padding both boxes share and leaves the advance of
    // one kana, 24 pixels for a 24 pixel em.
    EXPECT_NEAR(two.Width - one.Width, 24, 0.5);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(gothic);
}

TEST_F(TextTest, HugeTextIsDrawnAsOutlines) {
    GpFont* huge = nullptr;
    ASSERT_EQ(GdipCreateFont(family_, 10000, FontStyleRegular, UnitPixel, &huge), Ok);
    Pixels32 pixels(20, 20);
    GpGraphics* g = Graphics(pixels);
    // Moves the letter left and up so that the 20 x 20 picture looks at the spot 3000 pixels right
    // of and 7000 below the text's origin.
    const RectF origin{-3000, -7000, 0, 0};
    ASSERT_EQ(GdipDrawString(g, u"H", -1, huge, &origin, nullptr, Brush()), Ok);
    EXPECT_EQ(pixels.CountNot(kWhite), 20 * 20); // inside the H's left stem
    // Sizes the font rasteriser cannot take are refused; the graphics goes on.
    GpFont* absurd = nullptr;
    ASSERT_EQ(GdipCreateFont(family_, 1e7f, FontStyleRegular, UnitPixel, &absurd), Ok);
    // The font object itself can be created at this size; the error comes only when a glyph is
    // needed.
    EXPECT_EQ(GdipDrawString(g, u"H", -1, absurd, &origin, nullptr, Brush()), ValueOverflow);
    EXPECT_EQ(GdipFillRectangleI(g, Brush(0xFFFF0000), 0, 0, 1, 1), Ok);
    // Pixels read back as 0xRRGGBB, without the alpha byte of the brush colour.
    EXPECT_EQ(pixels.At(0, 0), 0xFF0000u);
    GdipDeleteFont(absurd);
    GdipDeleteFont(huge);
}

TEST_F(TextTest, NullFontDrawsNothing) {
    Pixels32 pixels(20, 20);
    GpGraphics* g = Graphics(pixels);
    const RectF origin{0, 0, 0, 0};
    EXPECT_EQ(GdipDrawString(g, u"x", -1, nullptr, &origin, nullptr, Brush()), InvalidParameter);
    // Filled with ones so that the check below can tell an untouched box from one that was reset
    // to zero.
    RectF box{1, 1, 1, 1};
    EXPECT_EQ(GdipMeasureString(g, u"x", -1, nullptr, &origin, nullptr, &box, nullptr, nullptr),
              InvalidParameter);
    EXPECT_EQ(box.Width, 1);
    // The failure is also remembered by the graphics, not just returned by the call.
    EXPECT_EQ(GdipGetLastStatus(g), InvalidParameter);
    EXPECT_EQ(GdipDrawString(g, u"x", -1, font_, &origin, nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(pixels.CountNot(kWhite), 0);
    GpFont* bad = nullptr;
    // A size of zero and a missing family are both refused when the font is created, before any
    // graphics is involved.
    EXPECT_EQ(GdipCreateFont(family_, 0, FontStyleRegular, UnitPixel, &bad), InvalidParameter);
    EXPECT_EQ(GdipCreateFont(nullptr, 10, FontStyleRegular, UnitPixel, &bad), InvalidParameter);
}

using ImageTest = GdiplusTest;

// A 2 x 2 picture: red, green / blue, black.
GpBitmap* QuadBitmap(std::vector<std::uint32_t>& memory) {
    // Each value is 0xRRGGBB, in rows from the top. The array belongs to the caller, who may
    // change it afterwards, and who also has to dispose of the returned bitmap.
    memory = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    yplat::PixelView t;
    t.top = reinterpret_cast<BYTE*>(memory.data());
    t.width = 2;
    t.height = 2;
    // Two pixels of 4 bytes each per row.
    t.pitch = 8;
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(yplat::GdipCreateBitmapFromPixels(t, &bitmap), Ok);
    return bitmap;
}

TEST_F(ImageTest, DrawImageRectScalesTheWholeImage) {
    std::vector<std::uint32_t> memory;
    GpBitmap* bitmap = QuadBitmap(memory);
    memory[0] = 0xFFFFFF; // the bitmap is a copy
    UINT w = 0, h = 0;
    GdipGetImageWidth(bitmap, &w);
    GdipGetImageHeight(bitmap, &h);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);
    Pixels32 pixels(6, 6);
    GpGraphics* g = Graphics(pixels);
    // Nearest neighbour blends no colours, so each source pixel becomes an exact 2 x 2 block that
    // can be compared for equality.
    ASSERT_EQ(GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor), Ok);
    ASSERT_EQ(GdipDrawImageRectI(g, bitmap, 1, 1, 4, 4), Ok);
    const std::uint32_t expected[4][4] = {{0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                          {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00},
                                          {0x0000FF, 0x0000FF, 0x000000, 0x000000},
                                          {0x0000FF, 0x0000FF, 0x000000, 0x000000}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels.At(x + 1, y + 1), expected[y][x]) << x << "," << y;
    // 4 x 4 pixels and no more: nothing spilled over the target's edge.
    EXPECT_EQ(pixels.CountNot(kWhite), 16);
    EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
    // A handle already disposed of must be recognised and refused.
    EXPECT_EQ(GdipDisposeImage(bitmap), InvalidParameter);
}

TEST_F(ImageTest, DrawImageRectRectTakesASourcePartIntoATransformedRect) {
    std::vector<std::uint32_t> memory;
    GpBitmap* bitmap = QuadBitmap(memory);
    Pixels32 pixels(10, 10);
    GpGraphics* g = Graphics(pixels);
    GdipTranslateWorldTransform(g, 2, 2, MatrixOrderPrepend);
    // Prepended, so the scale acts before the shift: world x = 8 becomes 4, then 6. In the other
    // order it would end at 5.
    GdipScaleWorldTransform(g, 0.5f, 0.5f, MatrixOrderPrepend);
    // The right column (green over black) into world (0, 0, 8, 12): device (2, 2) to (6, 8).
    ASSERT_EQ(GdipDrawImageRectRectI(g, bitmap, 0, 0, 8, 12, 1, 0, 1, 2, UnitPixel, nullptr,
                                     nullptr, nullptr),
              Ok);
    EXPECT_EQ(pixels.At(2, 2), 0x00FF00u);
    EXPECT_EQ(pixels.At(5, 3), 0x00FF00u);
    // Each source pixel covers 4 x 3 device pixels: green takes rows 2 to 4, black rows 5 to 7.
    EXPECT_EQ(pixels.At(5, 7), 0x000000u);
    // The right and bottom edges are exclusive, so column 6 and row 8 stay white.
    EXPECT_EQ(pixels.At(6, 2), kWhite);
    EXPECT_EQ(pixels.At(2, 8), kWhite);
    EXPECT_EQ(pixels.CountNot(kWhite), 4 * 6);
    EXPECT_EQ(GdipDrawImageRectRectI(g, bitmap, 0, 0, 8, 12, 0, 0, 1, 1, UnitInch, nullptr, nullptr,
                                     nullptr),
              NotImplemented);
    GdipDisposeImage(bitmap);
}

TEST_F(ImageTest, BitmapFromHbitmapNeedsASource) {
    GpBitmap* bitmap = nullptr;
    // A handle value alone, with no bitmap behind it, must give an error and leave the output
    // null.
    EXPECT_EQ(
        GdipCreateBitmapFromHBITMAP(reinterpret_cast<HBITMAP>(0x4000000001), nullptr, &bitmap),
        InvalidParameter);
    EXPECT_EQ(bitmap, nullptr);
}

} // namespace
