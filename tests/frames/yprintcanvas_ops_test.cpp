/*
 * Draws shapes, bitmaps, symbols and text through a YPrintCanvas and checks where they land by
 * reading pixels back. Most tests hand a lambda to Render, which stores it in the body, sets the
 * scale and has the preview view render the page; the body's Draw then passes a canvas to the
 * lambda, and DarkAt and WhiteAt probe the finished picture by paper millimetres. The others build
 * a canvas straight on a memory or printer DC and check its clipping, queries and unit
 * conversions. The job's phase has to be set before such a canvas is built.
 */
#include "tests/frames/yprintfixture.h"

#include "foundation/yfmt.h"
#include "frames/ypreview_image.h"
#include "platform/wingdi_print.h"
#include "window/ybitmap.h"
#include "window/ydib.h"
#include "window/ygdiobj.h"
#include "window/ymarkfont.h"

#include <cmath>
#include <functional>

namespace {

using namespace printjobtest;

// Runs a drawing with black pen and brush on the canvas of the preview page.
class LambdaBody : public YPrintBody {
public:
    // The pen is 20 world units wide, which is 0.2 mm at the 100 units a millimetre these pages
    // use. Pen and brush belong to this method, so both are taken off the graphics before they are
    // deleted; otherwise the graphics would be left pointing at freed objects.
    bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) override {
        YPrintCanvas canvas(graphics, dc, printer, job);
        GpPen* pen = nullptr;
        GpSolidFill* brush = nullptr;
        GdipCreatePen1(0xFF000000, 20, Gdiplus::UnitWorld, &pen);
        GdipCreateSolidFill(0xFF000000, &brush);
        graphics->SetPen(pen);
        graphics->SetBrush(brush);
        if (draw) draw(canvas);
        graphics->SetPen(nullptr);
        graphics->SetBrush(nullptr);
        GdipDeletePen(pen);
        GdipDeleteBrush(brush);
        return true;
    }
    // May stay empty: tests that call RenderPage without Render need only the page geometry, and
    // Draw then leaves the page blank.
    std::function<void(YPrintCanvas&)> draw;
};

// Holds one A4 portrait job with margins of 20, 20, 25 and 25 mm and the preview view that renders
// it. An assertion failing in SetUp skips the test but not TearDown, so view_ starts as nullptr to
// keep its delete valid.
class CanvasOps : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        ASSERT_TRUE(printer_.Open(nullptr, Text("Save as PDF")));
        ASSERT_TRUE(printer_.SelectPaper("P", DMPAPER_A4));
        job_.printer = &printer_;
        job_.body = &body_;
        ASSERT_TRUE(job_.SetMargins(20, 20, 25, 25));
        top_ = Top("top", {0, 0, 899, 699});
        view_ = new YPreview_Image;
        ASSERT_TRUE(view_->Create({0, 0, 880, 680}, top_, 23010));
        view_->job = &job_;
    }
    void TearDown() override {
        // The view goes first, before the base fixture tears down what its own SetUp made; job_
        // and body_ are members and outlive it.
        delete view_;
        PrintTest::TearDown();
    }
    // Renders the drawing on a page at 200 percent.
    const YDIB* Render(std::function<void(YPrintCanvas&)> draw) {
        // The lambda stays in the body after the call, so one that captures locals by reference
        // must not be rendered again once they are gone. The returned picture belongs to the view:
        // callers don't delete it, and read it before the next Render.
        body_.draw = std::move(draw);
        job_.scale = 200;
        EXPECT_TRUE(view_->RenderPage());
        return view_->Record()->base.D();
    }
    // The picture pixel of a paper point in millimetres at 200 percent.
    static bool DarkAt(const YDIB* p, double x, double y) {
        // The page starts 10 pixels in and is 1582 by 2238 pixels for 210 by 297 mm, about 7.53
        // pixels a millimetre: x = 40 gives 10 + 301.3, so column 311. Each channel must be below
        // 100, while WhiteAt wants exact white, so a blended edge pixel can fail both.
        const COLORREF c = p->GetColor(static_cast<int>(10 + x * 1582 / 210.0),
                                       static_cast<int>(10 + y * 2238 / 297.0));
        return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
    }
    static bool WhiteAt(const YDIB* p, double x, double y) {
        return p->GetColor(static_cast<int>(10 + x * 1582 / 210.0),
                           static_cast<int>(10 + y * 2238 / 297.0)) == 0xFFFFFF;
    }

    YPrinter printer_;
    LambdaBody body_;
    YPrintJob job_;
    ywintest::WinProbe* top_ = nullptr;
    YPreview_Image* view_ = nullptr;
};

TEST_F(CanvasOps, ShapesLandAtTheirMillimetres) {
    const YDIB* p = Render([](YPrintCanvas& c) {
        c.DrawLine(30, 40, 80, 40);
        c.FrameRect(30, 50, 60, 70);
        c.FillRect(100, 50, 120, 70);
        c.DrawArrowHead(YPrintCanvas::kArrowRight, 150, 40, 10);
        c.DrawArrowHead(7, 150, 60, 10);
        // Kind 1 fills the half at the top left corner and kind 4 the half at the bottom right.
        // The probes sit 2 mm inside opposite corners of each square, so a swapped kind fails both
        // of its checks.
        c.DrawCornerTriangle(1, 30, 90, 50, 110);
        c.DrawCornerTriangle(4, 60, 90, 80, 110);
    });
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(DarkAt(p, 31, 40));
    EXPECT_TRUE(DarkAt(p, 79, 40));
    EXPECT_TRUE(WhiteAt(p, 82, 40));
    EXPECT_TRUE(DarkAt(p, 30, 60)) << "frame side";
    EXPECT_TRUE(WhiteAt(p, 45, 60)) << "frame inside";
    EXPECT_TRUE(DarkAt(p, 110, 60));
    EXPECT_TRUE(WhiteAt(p, 122, 60));
    // The arrow head points right with its tip at 150 mm.
    EXPECT_TRUE(DarkAt(p, 147, 40));
    EXPECT_TRUE(WhiteAt(p, 152, 40));
    EXPECT_TRUE(WhiteAt(p, 147, 60)) << "an unknown direction draws nothing";
    EXPECT_TRUE(DarkAt(p, 32, 92));
    EXPECT_TRUE(WhiteAt(p, 48, 108));
    EXPECT_TRUE(DarkAt(p, 78, 108));
    EXPECT_TRUE(WhiteAt(p, 62, 92));
}

TEST_F(CanvasOps, BitmapStretchesIntoItsRectangle) {
    YBitmap bitmap;
    std::uint32_t* bits = nullptr;
    ASSERT_TRUE(bitmap.CreateTopDown32(2, 1, &bits));
    bits[0] = 0x000000;
    bits[1] = 0xFFFFFF;
    // Two pixels over 40 mm make each 20 mm wide, with the join at x = 60. The probes at 45 and 75
    // keep 15 mm away from it, so blending from the stretch doesn't reach them.
    const YDIB* p = Render([&](YPrintCanvas& c) { c.DrawBitmap(&bitmap, 40, 40, 80, 60); });
    EXPECT_TRUE(DarkAt(p, 45, 50)) << "the black left half";
    EXPECT_TRUE(WhiteAt(p, 75, 50));
    EXPECT_TRUE(WhiteAt(p, 45, 65)) << "nothing below the rectangle";
}

// A picture with and without a section: both stretched the same way.
TEST_F(CanvasOps, PicturesStretchIntoTheirRectangle) {
    for (bool section : {false, true}) {
        SCOPED_TRACE(section);
        YDIB picture;
        ASSERT_TRUE(picture.Allocate(24, 2, 1));
        if (section) {
            // Only the section gives the picture a GDI handle. The pixels are set after this step,
            // so both runs draw the same content and differ just in how it is stored.
            ASSERT_TRUE(picture.CreateSection(nullptr));
        }
        EXPECT_EQ(picture.Handle() != nullptr, section);
        picture.SetPixel(0, 0, 0x000000);
        picture.SetPixel(1, 0, 0xFFFFFF);
        const YDIB* p = Render([&](YPrintCanvas& c) { c.DrawBitmap(&picture, 40, 40, 80, 60); });
        EXPECT_TRUE(DarkAt(p, 45, 50)) << "the black left half";
        EXPECT_TRUE(WhiteAt(p, 75, 50));
        EXPECT_TRUE(WhiteAt(p, 45, 65)) << "nothing below the rectangle";
    }
}

TEST_F(CanvasOps, SymbolsNeedAMarkFont) {
    const YDIB* p = Render([](YPrintCanvas& c) {
        c.SetSymbolSize(8, 8);
        // Drawn before EnsureMarkFont, so the cell at 100 to 108 mm has to stay white; the same
        // symbol at 40 mm comes after it and has to show.
        c.DrawSymbol(0x2021, 100, 100);
        c.style.EnsureMarkFont();
        c.SetSymbolSize(8, 8);
        c.DrawSymbol(0x2021, 40, 40);
    });
    int dark = 0, outside = 0;
    // Scans the 8 mm cell at 40 with a 2 mm border around it. A step of 0.25 mm is just under two
    // pixels, and the 0.3 mm allowance just over two.
    for (double y = 38; y < 50; y += 0.25)
        for (double x = 38; x < 50; x += 0.25) {
            // A pixel of blending at the cell's edges.
            const bool in = x >= 39.7 && x < 48.3 && y >= 39.7 && y < 48.3;
            if (DarkAt(p, x, y)) (in ? dark : outside)++;
        }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(outside, 0) << "a glyph stays in its cell";
    for (double y = 100; y < 108; y += 0.5)
        for (double x = 100; x < 108; x += 0.5)
            EXPECT_TRUE(WhiteAt(p, x, y)) << "no mark font, no symbol";
}

TEST_F(CanvasOps, ClipRectanglesLimitFillsUntilReset) {
    const YDIB* p = Render([](YPrintCanvas& c) {
        YPrintCanvas_Clip clip;
        // The clip is in canvas units, the fills in millimetres: 5000 to 6999 is about 50 to 70
        // mm. The fill from 40 to 80 therefore darkens 60 but leaves 45 and 75 white.
        c.SetClipRect(&clip, {5000, 5000, 6999, 6999});
        c.FillRect(40, 40, 80, 80);
        c.ResetClip(&clip);
        c.FillRect(100, 40, 110, 50);
    });
    EXPECT_TRUE(DarkAt(p, 60, 60));
    EXPECT_TRUE(WhiteAt(p, 45, 45));
    EXPECT_TRUE(WhiteAt(p, 75, 75));
    EXPECT_TRUE(DarkAt(p, 105, 45)) << "the clip is gone";
}

TEST_F(CanvasOps, ClipWithoutGdiplusIsARegionOfItsOwn) {
    YDIB picture(true);
    ASSERT_TRUE(picture.CreateScreen(24, 40, 40));
    picture.Fill(0xFFFFFF);
    YClientDC screen(nullptr);
    YMemDC mem(&screen);
    mem.SetExtraObject(&picture);
    mem.Select(&picture);
    YBrush black(0x000000);
    mem.Select(black);
    YPrintJob job;
    // With no graphics and no scales set on the DC, one unit is one millimetre and one pixel, so
    // the clip of 10 to 19 can be checked directly against pixels 5, 15 and 25.
    YPrintCanvas canvas(nullptr, &mem, nullptr, &job);
    ASSERT_EQ(canvas.unitsPerMM, 1);
    YPrintCanvas_Clip clip;
    canvas.SetClipRect(&clip, {10, 10, 19, 19});
    EXPECT_EQ(clip.dc, &mem);
    EXPECT_NE(clip.region, nullptr);
    canvas.FillRect(0, 0, 39, 39);
    canvas.ResetClip(&clip);
    EXPECT_EQ(clip.region, nullptr);
    mem.DeselectAll(false);
    EXPECT_EQ(picture.GetColor(15, 15), 0x000000u);
    EXPECT_EQ(picture.GetColor(5, 5), 0xFFFFFFu);
    EXPECT_EQ(picture.GetColor(25, 25), 0xFFFFFFu);
}

TEST_F(CanvasOps, QueriesFollowThePrinterAndTheJob) {
    job_.phase = YPrintJob::kPhasePrint;
    YPrintCanvas canvas(nullptr, printer_.DC(), &printer_, &job_);
    const YDRect r = canvas.GetPrintableRect();
    EXPECT_NEAR(r.x1, 20, 1e-9);
    // The item is centred between the margins, not on the paper: with edges at 20 and 185, a width
    // of 50 starts at 20 + 57.5 = 77.5. Without a printer the rectangle is empty and the same
    // formula gives -25.
    EXPECT_NEAR(canvas.CenterX(50), r.x1 + (r.x2 - r.x1 - 50) / 2, 1e-9);
    ASSERT_TRUE(printer_.SetColorModeText("M"));
    EXPECT_FALSE(canvas.IsColor());
    ASSERT_TRUE(printer_.SetColorModeText("C"));
    EXPECT_TRUE(canvas.IsColor());
    YPrintJob none;
    YPrintCanvas bare(nullptr, nullptr, nullptr, &none);
    EXPECT_EQ(bare.CenterX(50), -25);
    EXPECT_FALSE(bare.IsColor());
    EXPECT_EQ(bare.GetPrintableRect().x2, 0);
}

TEST_F(CanvasOps, PreviewConvertsTextPointsHeightsAndExtents) {
    ASSERT_TRUE(view_->RenderPage()); // scale 100: 791 pixels over 210 mm
    YMemDC mem;
    mem.SetScales(100.0, 0.1);
    job_.phase = YPrintJob::kPhasePreview;
    YPrintCanvas canvas(nullptr, &mem, &printer_, &job_);
    ASSERT_TRUE(canvas.preview);
    ASSERT_EQ(canvas.unitsPerMM, 100);
    // Pixels per hundredth of a millimetre, about 0.0377 on A4. So 10 mm is 1000 units or 37
    // pixels after truncation, and 47 with the 10 pixel page offset; 72 points are one inch, hence
    // 2540 units.
    const double r = 791 / job_.paperSize.width;
    const YPoint p = canvas.DevicePoint(10, 20);
    EXPECT_EQ(p.x, static_cast<int>(1000 * r) + 10);
    EXPECT_EQ(p.y, static_cast<int>(2000 * r) + 10) << "the horizontal ratio for both axes";
    EXPECT_EQ(canvas.DeviceHeightMM(10), static_cast<int>(r * 1000));
    EXPECT_EQ(canvas.DeviceHeightPt(72), static_cast<int>(r * 2540));
    EXPECT_NEAR(canvas.ExtentToMM(377), 377 / r / 100, 1e-9);
}

TEST_F(CanvasOps, PrinterConvertsTextPointsHeightsAndExtents) {
    // The file dialog's answer is queued before StartDoc, which is expected to succeed even on a
    // cancel; the test needs only an open page to measure on.
    hl::PushFileDialogCancel();
    ASSERT_TRUE(printer_.StartDoc("Units"));
    ASSERT_TRUE(printer_.StartPage());
    job_.phase = YPrintJob::kPhasePrint;
    YPrintCanvas canvas(printer_.Graphics(), printer_.DC(), &printer_, &job_);
    EXPECT_FALSE(canvas.preview);
    EXPECT_EQ(canvas.unitsPerMM, 100);
    const YPrinterMetrics& m = printer_.Metrics();
    const double perMm = m.physicalWidth / m.PaperWidthMm();
    const YPoint p = canvas.DevicePoint(25.4, 50.8);
    // Device coordinates start at the printable area's corner rather than the paper's, so the
    // physical offset is subtracted. One pixel of tolerance covers rounding.
    EXPECT_NEAR(p.x, 25.4 * perMm - m.offsetX, 1.0);
    EXPECT_NEAR(p.y, 50.8 * m.physicalHeight / m.PaperHeightMm() - m.offsetY, 1.0);
    EXPECT_NEAR(canvas.DeviceHeightMM(25.4), printer_.DpiX(), 1.0);
    EXPECT_NEAR(canvas.DeviceHeightPt(72), printer_.DpiX(), 1.0);
    EXPECT_NEAR(canvas.ExtentToMM(printer_.DpiX()), 25.4, 0.02);
    // The same text measures about the same millimetres on the page and in the
    // preview, whose 3.77 pixels a millimetre truncate the text height.
    canvas.SetFontSizePt(12);
    const YDSize onPage = canvas.GetTextExtent(Text("Extent of a line"));
    printer_.EndDoc();
    ASSERT_TRUE(view_->RenderPage());
    YClientDC screen(nullptr);
    YMemDC mem(&screen);
    mem.SetScales(100.0, 0.1);
    job_.phase = YPrintJob::kPhasePreview;
    YPrintCanvas preview(nullptr, &mem, &printer_, &job_);
    preview.SetFontSizePt(12);
    const YDSize inPreview = preview.GetTextExtent(Text("Extent of a line"));
    EXPECT_GT(onPage.width, 20);
    // At 12 points the height is 4.23 mm or 15.9 preview pixels, cut to 15. That alone makes the
    // text about 6 percent smaller, hence the wide tolerances.
    EXPECT_NEAR(inPreview.width, onPage.width, onPage.width * 0.12);
    EXPECT_NEAR(inPreview.height, onPage.height, onPage.height * 0.15);
}

TEST_F(CanvasOps, TextTakesTheTextColourOfTheDeviceContext) {
    const YDIB* p = Render([](YPrintCanvas& c) {
        SetTextColor(c.dc->Handle(), RGB(220, 0, 0));
        c.SetFontHeightMM(6);
        c.DrawText(40, 50, Text("RED"));
    });
    int red = 0, dark = 0;
    // The y given to DrawText is the baseline, so 6 mm letters at 50 lie within 43 to 51. Red
    // blended with white keeps its red channel high, so a dark sample would mean text in another
    // colour.
    for (double y = 43; y <= 51; y += 0.2)
        for (double x = 40; x <= 70; x += 0.2) {
            const COLORREF colour = p->GetColor(static_cast<int>(10 + x * 1582 / 210.0),
                                                static_cast<int>(10 + y * 2238 / 297.0));
            if (GetRValue(colour) > 150 && GetGValue(colour) < 80) ++red;
            if (DarkAt(p, x, y)) ++dark;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(dark, 0);
}

// A face code inside one text reaches no text drawn or measured after it: the
// page is the same whichever of the two texts comes first, drawn, drawn in a
// box, or measured (the width drawn as a number).
TEST_F(CanvasOps, ATextsOwnCodesEndWithTheText) {
    YStr open;
    open.AppendRef(YTextRef::RichCode("FS"));
    open.SetText("abc", true);
    const auto page = [&](bool openFirst, int way) {
        const YDIB* p = Render([&](YPrintCanvas& c) {
            c.SetFontHeightMM(8);
            const auto draw = [&](double y, const YStr& text) {
                if (way == 0) c.DrawText(30, y, text);
                if (way == 1) c.DrawTextInBox(0, 30, y, 180, y + 20, 0, 0, text);
                if (way == 2)
                    c.DrawText(30, y, YStr_FromFmt(YFmtArg_Real(c.GetTextExtent(text).width)));
            };
            if (openFirst) draw(40, open);
            draw(90, Text("Hello World"));
            if (!openFirst) draw(40, open);
        });
        // The pixels are copied because the picture belongs to the view and the next call renders
        // again.
        std::vector<COLORREF> pixels;
        for (int y = 0; p && y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x)
                pixels.push_back(p->GetColor(x, y));
        return pixels;
    };
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        EXPECT_TRUE(page(true, way) == page(false, way));
    }
}

TEST_F(CanvasOps, TextInABoxIsPlacedByItsFlags) {
    const YDIB* p = Render([](YPrintCanvas& c) {
        c.SetFontHeightMM(5);
        c.DrawTextInBox(0, 40, 40, 160, 60, 0, 0, Text("MIDDLE"));
        c.DrawTextInBox(1 | 0x10, 40, 80, 160, 100, 0, 0, Text("LEFT"));
    });
    // The start values make ASSERT_LT fail if no dark pixel turns up, instead of letting a
    // meaningless centre through. The box spans 40 to 160 mm, so its centre is 100.
    double left = 1e9, right = -1;
    for (double x = 40; x <= 160; x += 0.2)
        for (double y = 45; y <= 56; y += 0.2)
            if (DarkAt(p, x, y)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2, 100, 1.0) << "centred";
    double leftLeft = 1e9;
    for (double x = 40; x <= 160; x += 0.2)
        for (double y = 80; y <= 90; y += 0.2)
            if (DarkAt(p, x, y)) leftLeft = std::min(leftLeft, x);
    EXPECT_NEAR(leftLeft, 40, 1.5) << "left and top";
}

} // namespace
