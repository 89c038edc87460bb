/*
 * Checks on small bitmaps how a YGraphics takes over a device context, shares it with GDI and
 * hands it back. The fixture starts GDI+ before each of its tests and owns the brushes they make,
 * which outlive the test body's local YGraphics and Canvas. Tests that read pixels first fill the
 * canvas white, draw, and flush GDI+ so that the bitmap holds the finished drawing. The last test
 * stays outside the fixture because it needs GDI+ not to be running.
 */
#include "gdifixture.h"
#include "platform/wingdiplus.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"

namespace {

using gditest::Canvas;

constexpr COLORREF kGfxRed = RGB(255, 0, 0);
constexpr COLORREF kGfxBlue = RGB(0, 0, 255);
constexpr COLORREF kGfxGreen = RGB(0, 160, 0);
constexpr COLORREF kGfxWhite = RGB(255, 255, 255);

// COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the channels are repacked
// and the alpha set to opaque: kGfxGreen, RGB(0, 160, 0), becomes 0xFF00A000.
Gdiplus::ARGB ArgbOf(COLORREF c) {
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

class GdiPlusBinding : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override {
        // GDI+ objects have to be deleted while GDI+ still runs, so the brushes go before the
        // shutdown.
        for (GpSolidFill* b : brushes_)
            GdipDeleteBrush(b);
        Gdiplus::GdiplusShutdown(token_);
    }
    // The fixture keeps ownership: a test passes the brush on and must not delete it.
    GpSolidFill* Solid(COLORREF c) {
        GpSolidFill* brush = nullptr;
        GdipCreateSolidFill(ArgbOf(c), &brush);
        brushes_.push_back(brush);
        return brush;
    }
    // FillRect leaves out the right and bottom edges, so {6, 0, 16, 4} paints x 6 to 15.
    static void GdiFill(YDC& dc, RECT r, COLORREF colour) {
        YBrush brush(colour);
        FillRect(dc.Handle(), &r, static_cast<HBRUSH>(brush.Handle()));
    }
    ULONG_PTR token_ = 0;
    std::vector<GpSolidFill*> brushes_;
};

TEST_F(GdiPlusBinding, BindingSetsQualityModesAndTakesObjectsOut) {
    Canvas canvas(8, 8);
    YPen pen(2, kGfxRed);
    canvas.dc.Select(pen);
    {
        YGraphics g(&canvas.dc);
        ASSERT_NE(g.Native(), nullptr);
        EXPECT_EQ(canvas.dc.Graphics(), &g);
        EXPECT_EQ(g.DC(), &canvas.dc);
        // The pen selected above has left its slot while the graphics is bound, whereas the
        // bitmap's slot is still filled.
        EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotPen), nullptr);
        EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotBitmap), &canvas.bitmap);
        Gdiplus::SmoothingMode smoothing;
        Gdiplus::TextRenderingHint hint;
        GdipGetSmoothingMode(g.Native(), &smoothing);
        GdipGetTextRenderingHint(g.Native(), &hint);
        EXPECT_EQ(smoothing, Gdiplus::SmoothingModeHighQuality);
        EXPECT_EQ(hint, Gdiplus::TextRenderingHintAntiAlias);
        // Disturbs the alignment on purpose, so that TA_BASELINE after the block can only come
        // from the unbinding.
        SetTextAlign(canvas.dc.Handle(), TA_LEFT);
    }
    // Unbinding attaches again: GDI modes back, the bitmap still selected.
    EXPECT_EQ(canvas.dc.Graphics(), nullptr);
    EXPECT_EQ(GetTextAlign(canvas.dc.Handle()), static_cast<UINT>(TA_BASELINE));
    EXPECT_EQ(GetBkMode(canvas.dc.Handle()), TRANSPARENT);
    EXPECT_EQ(GetCurrentObject(canvas.dc.Handle(), OBJ_BITMAP), canvas.bitmap.Handle());
}

TEST_F(GdiPlusBinding, TempGdiModeInterleavesGdiAndGdiPlusInOrder) {
    Canvas canvas(24, 4);
    canvas.Fill(kGfxWhite);
    YGraphics g(&canvas.dc);
    GdipFillRectangleI(g.Native(), Solid(kGfxRed), 0, 0, 10, 4);
    {
        // Lives in its own scope because its destruction binds the graphics again, which the check
        // after the block relies on.
        YTempGDIMode gdi(&canvas.dc);
        ASSERT_NE(gdi.Handle(), nullptr);
        EXPECT_EQ(canvas.dc.Graphics(), nullptr) << "the source draws with GDI meanwhile";
        EXPECT_EQ(gdi.Source(), &canvas.dc);
        GdiFill(gdi, {6, 0, 16, 4}, kGfxBlue); // over GDI+'s red
        YPen pen(2, kGfxGreen);
        // The pen is still selected when the scope ends and, as the later local, is destroyed
        // before gdi; the rebinding has to work all the same.
        gdi.Select(pen);
    }
    EXPECT_EQ(canvas.dc.Graphics(), &g);
    GdipFillRectangleI(g.Native(), Solid(kGfxGreen), 14, 0, 10, 4); // over GDI's blue
    GdipFlush(g.Native(), Gdiplus::FlushIntentionFlush);
    // Red is left on x 0-5, blue on 6-13 and green on 14-23. Pixel 7 was red before GDI painted it
    // and 15 was blue before GDI+ did, so either call landing out of order changes a sample.
    const struct {
        int x;
        COLORREF colour;
    } expected[] = {{2, kGfxRed}, {7, kGfxBlue}, {13, kGfxBlue}, {15, kGfxGreen}, {23, kGfxGreen}};
    for (const auto& e : expected)
        EXPECT_EQ(canvas.At(e.x, 2), e.colour) << e.x;
}

TEST_F(GdiPlusBinding, TempGdiModeWithoutBindingHasNoHandle) {
    Canvas canvas(4, 4);
    YTempGDIMode gdi(&canvas.dc);
    EXPECT_EQ(gdi.Handle(), nullptr);
    YTempGDIMode none(nullptr);
    EXPECT_EQ(none.Handle(), nullptr);
}

TEST_F(GdiPlusBinding, TransformsArePrepended) {
    Canvas canvas(12, 12);
    canvas.Fill(kGfxWhite);
    YGraphics g(&canvas.dc);
    // Prepending turns x into 2x + 4, so the left edge 1 lands on 6. Appending would give 2(x + 4)
    // = 10 and leave pixel 6 white.
    EXPECT_EQ(g.Translate(4, 0), Gdiplus::Ok);
    EXPECT_EQ(g.Scale(2, 2), Gdiplus::Ok);
    // Scaled first, then moved: (1, 1, 2, 2) covers x 6-9, y 2-5.
    GdipFillRectangleI(g.Native(), Solid(kGfxRed), 1, 1, 2, 2);
    GdipFlush(g.Native(), Gdiplus::FlushIntentionFlush);
    EXPECT_EQ(canvas.At(6, 2), kGfxRed);
    EXPECT_EQ(canvas.At(9, 5), kGfxRed);
    EXPECT_EQ(canvas.At(5, 2), kGfxWhite);
    EXPECT_EQ(canvas.At(10, 5), kGfxWhite);
    EXPECT_EQ(canvas.At(6, 6), kGfxWhite);
}

TEST_F(GdiPlusBinding, StringsAreDrawnAndMeasuredWithTheCurrentTools) {
    Canvas canvas(80, 30);
    canvas.Fill(kGfxWhite);
    YGraphics g(&canvas.dc);
    EXPECT_NE(g.DrawString(u"Ab", 2, 2), Gdiplus::Ok) << "no font yet";
    EXPECT_EQ(g.LastStatus(), Gdiplus::InvalidParameter);
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Gdiplus::Ok);
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 16, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel, &font),
              Gdiplus::Ok);
    g.SetFont(font);
    g.SetBrush(Solid(RGB(0, 0, 0)));
    EXPECT_EQ(g.DrawString(u"Ab", 2, 2), Gdiplus::Ok);
    GpRectF box{};
    EXPECT_EQ(g.MeasureString(font, u"Ab", 2, GpPointF{3, 4}, &box), Gdiplus::Ok);
    // The box starts at the layout point passed in; its size is only bounded from below, so exact
    // font metrics don't matter.
    EXPECT_FLOAT_EQ(box.X, 3);
    EXPECT_FLOAT_EQ(box.Y, 4);
    EXPECT_GT(box.Width, 8);
    EXPECT_GT(box.Height, 10);
    GdipFlush(g.Native(), Gdiplus::FlushIntentionFlush);
    // Black text on white makes the red channel enough to tell ink from background.
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            dark += GetRValue(canvas.At(x, y)) < 128;
    EXPECT_GT(dark, 10);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
}

} // namespace

namespace {

TEST(GdiPlusUnbound, WithoutGdiPlusTheContextStaysWithGdi) {
    gditest::Canvas canvas(4, 4);
    YPen pen(2, RGB(1, 2, 3));
    canvas.dc.Select(pen);
    {
        YGraphics g(&canvas.dc);
        EXPECT_EQ(g.Native(), nullptr);
        EXPECT_EQ(g.LastStatus(), Gdiplus::GdiplusNotInitialized);
        EXPECT_EQ(canvas.dc.Graphics(), nullptr);
    }
    EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotPen), &pen) << "nothing was taken out";
    // Nothing was created in this context. InvalidParameter instead of GdiplusNotInitialized shows
    // that the context is checked before the state of GDI+.
    YMemDC empty;
    YGraphics none(&empty);
    EXPECT_EQ(none.LastStatus(), Gdiplus::InvalidParameter);
}

} // namespace
