// Printer DCs draw vectors: the "Save as PDF" printer's file is checked with poppler's tools.
#include "tests/platform/gdi_test_util.h"
#include "ytest_printer.h"

#include "platform/gdi/gdi_printer.h"
#include "platform/wingdi_font.h"
#include "platform/wingdi_print.h"
#include "platform/wingdiplus.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace printtest;
using namespace Gdiplus;

// The same five characters in two encodings: TextOutW takes the UTF-16 form with a length of 5,
// and the UTF-8 form is searched for in pdftotext's output. Change both together, along with that
// length.
const char kJapanese[] = "刺繍の図案";
const char16_t kJapaneseWide[] = u"刺繍の図案";

// Converts millimetres to device units through LOGPIXELSY, with 25.4 mm to the inch: 6 mm at 600
// dpi gives 141.7, rounded to 142. The negative height asks for the character height, not the cell
// height. The caller owns the font and has to select it out of the DC before deleting it.
HFONT MmFont(HDC dc, double heightMm, const char16_t* face) {
    const int height =
        static_cast<int>(std::lround(heightMm * GetDeviceCaps(dc, LOGPIXELSY) / 25.4));
    return CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// The rectangle is in logical units, so the fill follows the DC's current mapping mode, origin and
// clip; both pages rely on that. FillRect takes the brush as an argument, so it is never selected
// and can be deleted at once.
void FillWith(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Two nested squares as one polygon pair in the DC's fill mode.
void NestedSquares(HDC dc, double left, double top, COLORREF colour, int mode) {
    // The outer square is 40 mm wide and the inner one starts 10 mm in. Both run in the same
    // direction, so a point in the middle has winding number 2: ALTERNATE sees an even count and
    // leaves a hole, WINDING sees a non-zero one and fills it.
    const POINT outer[4] = {Dev(dc, left, top), Dev(dc, left + 40, top),
                            Dev(dc, left + 40, top + 40), Dev(dc, left, top + 40)};
    const POINT inner[4] = {Dev(dc, left + 10, top + 10), Dev(dc, left + 30, top + 10),
                            Dev(dc, left + 30, top + 30), Dev(dc, left + 10, top + 30)};
    const POINT points[8] = {outer[0], outer[1], outer[2], outer[3],
                             inner[0], inner[1], inner[2], inner[3]};
    const INT counts[2] = {4, 4};
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // Without a pen there is no outline, so the yellow comes from the fill alone.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(dc, mode);
    PolyPolygon(dc, points, counts, 2);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// Page 1: GDI lines, shapes, a clipped fill, polygons, a bitmap and text.
void DrawGdiPage(HDC dc) {
    // Subtracting two converted points cancels the offset of the printable area and leaves the
    // length of 1 mm in device units.
    HPEN green = CreatePen(PS_SOLID, Dev(dc, 1, 0).x - Dev(dc, 0, 0).x, RGB(0, 160, 0));
    HGDIOBJ oldPen = SelectObject(dc, green);
    // The pen reaches half a millimetre beyond the line on both sides and, with its round caps,
    // beyond both ends. A line from 20 to 100 mm at height 25 is therefore expected in the box
    // 19.5, 24.5, 100.5, 25.5.
    const POINT a = Dev(dc, 20, 25), b = Dev(dc, 100, 25);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    SelectObject(dc, oldPen);
    DeleteObject(green);

    // Pen and brush share one red, so the outline and the inside are measured as a single shape.
    HPEN redPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    oldPen = SelectObject(dc, redPen);
    HGDIOBJ oldBrush = SelectObject(dc, red);
    const RECT r = DevRect(dc, 20, 40, 50, 55);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, blue);
    const RECT e = DevRect(dc, 60, 40, 100, 70);
    Ellipse(dc, e.left, e.top, e.right + 1, e.bottom + 1); // a null pen leaves out the last row
    // oldBrush still holds the DC's original brush, because the blue brush was selected without
    // keeping the return value. It has to go back before the deletions, since a selected brush
    // must not be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(redPen);

    const RECT clip = DevRect(dc, 30, 100, 60, 120);
    // The clip lies wholly inside the fill below it, so the visible cyan box equals the clip, 30
    // to 60 mm by 100 to 120 mm. If the clip were lost, the box would grow to 20 to 190 mm by 90
    // to 150 mm.
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    FillWith(dc, DevRect(dc, 20, 90, 190, 150), RGB(0, 220, 220));
    // Removes the clip again; the squares, the bitmap and the text lie outside it and would
    // otherwise not appear.
    SelectClipRgn(dc, nullptr);

    NestedSquares(dc, 120, 90, RGB(255, 255, 0), ALTERNATE);
    NestedSquares(dc, 120, 140, RGB(255, 255, 0), WINDING);

    // Eight by eight pixels are stretched over 40 mm. The small source size is what the image
    // listing test looks for in the PDF.
    gditest::Canvas bitmap(8, 8);
    bitmap.Clear(RGB(255, 0, 255));
    const RECT m = DevRect(dc, 120, 40, 160, 80);
    StretchBlt(dc, m.left, m.top, m.right - m.left, m.bottom - m.top, bitmap.dc, 0, 0, 8, 8,
               SRCCOPY);

    SetBkMode(dc, TRANSPARENT);
    // With baseline alignment the points below give the baseline of the text, not the top of its
    // cell.
    SetTextAlign(dc, TA_BASELINE);
    HFONT latin = MmFont(dc, 6, u"Arial");
    HGDIOBJ oldFont = SelectObject(dc, latin);
    const POINT t = Dev(dc, 20, 200);
    TextOutW(dc, t.x, t.y, u"Vector page one", 15);
    HFONT japanese = MmFont(dc, 6, u"MS Gothic");
    SelectObject(dc, japanese);
    const POINT j = Dev(dc, 20, 215);
    TextOutW(dc, j.x, j.y, kJapaneseWide, 5);
    SelectObject(dc, oldFont);
    DeleteObject(latin);
    DeleteObject(japanese);
}

// Page 2: a fill in MM_LOMETRIC from the paper corner, and GDI+ in hundredths of a millimetre.
void DrawMappedAndGdiplusPage(HDC dc) {
    // One unit is now a tenth of a millimetre. GDI's origin is the corner of the printable area,
    // so the viewport moves back by the physical offset to reach the paper corner. The rectangle
    // then covers 20 to 50 mm across and 40 to 55 mm down, the same place as the red one on page
    // 1.
    SetMapMode(dc, MM_LOMETRIC);
    SetViewportOrgEx(dc, -GetDeviceCaps(dc, PHYSICALOFFSETX), -GetDeviceCaps(dc, PHYSICALOFFSETY),
                     nullptr);
    FillWith(dc, RECT{200, -550, 500, -400}, RGB(255, 0, 0)); // y grows upwards
    // Mapping mode and origin go back to their defaults so that the translation below is the only
    // offset in the GDI+ part.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);

    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    GdipSetPageUnit(g, UnitPixel);
    // Both transforms are prepended, so the scale, added last, acts on the coordinates first and
    // the translation then shifts the result in pixels. The other order would scale the physical
    // offset as well.
    GdipTranslateWorldTransform(g, static_cast<REAL>(-GetDeviceCaps(dc, PHYSICALOFFSETX)),
                                static_cast<REAL>(-GetDeviceCaps(dc, PHYSICALOFFSETY)),
                                MatrixOrderPrepend);
    const REAL scale = static_cast<REAL>(GetDeviceCaps(dc, LOGPIXELSX) / 2540.0);
    GdipScaleWorldTransform(g, scale, scale, MatrixOrderPrepend);
    GpSolidFill* blue = nullptr;
    GdipCreateSolidFill(0xFF0000FF, &blue);
    // In hundredths of a millimetre this is 60 to 100 mm by 40 to 70 mm, the box of the blue
    // ellipse on page 1.
    EXPECT_EQ(GdipFillRectangleI(g, blue, 6000, 4000, 4000, 3000), Ok);
    GdipDeleteBrush(blue);
    GpFontFamily* family = nullptr;
    GpFont* font = nullptr;
    // A failed ASSERT leaves only this function. PrintDocument still goes on to end the page, but
    // the test is already marked as failed.
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
    ASSERT_EQ(GdipCreateFont(family, 600, FontStyleRegular, UnitWorld, &font), Ok);
    GpSolidFill* black = nullptr;
    GdipCreateSolidFill(0xFF000000, &black);
    const RectF where{2000, 9000, 10000, 2000};
    EXPECT_EQ(GdipDrawString(g, u"Page two", -1, font, &where, nullptr, black), Ok);
    GdipDeleteBrush(black);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
    GdipDeleteGraphics(g);
}

class PrinterVectorTest : public PrinterDcFixture {
protected:
    // Prints the two pages to `file` on the given paper; true when the PDF was written.
    static bool PrintDocument(const std::string& file, const DEVMODEW& dm) {
        // Removes the result of an earlier run, so that an old file cannot pass for the new one.
        std::remove(file.c_str());
        HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
        if (!dc) return false;
        // Widens byte by byte, which is correct for ASCII paths only. The string has to outlive
        // the StartDocW call, because DOCINFOW just points to it.
        const std::u16string out(file.begin(), file.end());
        DOCINFOW info{sizeof info, u"Vectors", out.c_str(), nullptr, 0};
        // Once a step fails, the short-circuit skips the remaining print calls and both drawing
        // functions, yet DeleteDC still runs.
        bool ok = StartDocW(dc, &info) >= 1 && StartPage(dc) > 0;
        if (ok) DrawGdiPage(dc);
        ok = ok && EndPage(dc) > 0 && StartPage(dc) > 0;
        if (ok) DrawMappedAndGdiplusPage(dc);
        ok = ok && EndPage(dc) > 0 && EndDoc(dc) > 0;
        DeleteDC(dc);
        return ok;
    }
};

// A shape is found by colour alone, so its predicate must match nothing else on the same page. The
// box is left, top, right, bottom.
struct ExpectedRun {
    const char* what;
    int page;
    std::function<bool(int, int, int)> match;
    double box[4]; // millimetres from the paper's top-left corner
};

// The limits also keep blended edges out: a half-covered red pixel on white is about (255, 128,
// 128) and fails g < 80, so it does not widen the box.
bool IsRed(int r, int g, int b) {
    return r > 200 && g < 80 && b < 80;
}
bool Blue(int r, int g, int b) {
    return b > 200 && r < 80 && g < 80;
}

TEST_F(PrinterVectorTest, ShapesBitmapAndClipLandAtTheirPaperPositions) {
    Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    // The two entries for page 2 repeat the boxes of the rectangle and the ellipse on page 1.
    // Plain device units, MM_LOMETRIC and a scaled GDI+ transform must all reach the same places
    // on the paper.
    const ExpectedRun expected[] = {
        {"thick line",
         1,
         [](int r, int g, int b) { return g > 120 && r < 80 && b < 80; },
         {19.5, 24.5, 100.5, 25.5}},
        {"rectangle", 1, IsRed, {20, 40, 50, 55}},
        {"ellipse", 1, Blue, {60, 40, 100, 70}},
        {"bitmap",
         1,
         [](int r, int g, int b) { return r > 200 && b > 200 && g < 80; },
         {120, 40, 160, 80}},
        {"clipped fill",
         1,
         [](int r, int g, int b) { return g > 200 && b > 200 && r < 80; },
         {30, 100, 60, 120}},
        {"mapped fill", 2, IsRed, {20, 40, 50, 55}},
        {"GDI+ fill", 2, Blue, {60, 40, 100, 70}},
    };
    for (const Paper& paper : {kPapers[0], kPapers[3]}) {
        SCOPED_TRACE(paper.name);
        const std::string pdf = OutPath("printvec-place.pdf");
        ASSERT_TRUE(PrintDocument(pdf, DevMode(paper.code, paper.orientation)));
        for (int page = 1; page <= 2; ++page) {
            const PageImage image(pdf, page, 100);
            ASSERT_TRUE(image.Loaded());
            for (const ExpectedRun& e : expected) {
                if (e.page != page) continue;
                SCOPED_TRACE(e.what);
                double box[4];
                ASSERT_TRUE(image.Box(e.match, box));
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(box[i], e.box[i], 0.6) << "side " << i;
            }
            if (page != 1) continue;
            // Alternate leaves the inner square empty, winding fills it.
            EXPECT_EQ(image.At(140, 110), RGB(255, 255, 255));
            // 125 mm lies in the ring between the outer edge at 120 and the inner edge at 130; the
            // other two points are the centres of the inner squares.
            EXPECT_EQ(image.At(125, 110), RGB(255, 255, 0));
            EXPECT_EQ(image.At(140, 160), RGB(255, 255, 0));
        }
    }
}

TEST_F(PrinterVectorTest, PagesHaveThePaperSize) {
    Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const std::string pdf = OutPath(std::string("printvec-") + paper.name + ".pdf");
        ASSERT_TRUE(PrintDocument(pdf, DevMode(paper.code, paper.orientation)));
        ExpectPageSizes(pdf, 2, paper.widthMm, paper.heightMm);
    }
}

TEST_F(PrinterVectorTest, TextStaysTextWithEmbeddedFonts) {
    Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    const std::string pdf = OutPath("printvec-text.pdf");
    ASSERT_TRUE(PrintDocument(pdf, DevMode(DMPAPER_A4, DMORIENT_PORTRAIT)));
    // pdftotext returns only characters stored as text, so a page drawn as outlines or as a
    // picture would fail the searches below.
    const std::string page1 = Output("pdftotext -f 1 -l 1 -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(page1.find("Vector page one"), std::string::npos) << page1;
    EXPECT_NE(page1.find(kJapanese), std::string::npos) << page1;
    const std::string page2 = Output("pdftotext -f 2 -l 2 -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(page2.find("Page two"), std::string::npos) << page2;

    // Rows after the two header lines: name ... emb sub uni object generation.
    const std::vector<std::string> fonts = Lines(Output("pdffonts '" + pdf + "'"));
    // Two header lines and at least two fonts: the pages use a Latin and a Japanese face.
    ASSERT_GT(fonts.size(), 3u);
    for (size_t i = 2; i < fonts.size(); ++i) {
        const std::vector<std::string> words = Words(fonts[i]);
        ASSERT_GE(words.size(), 6u) << fonts[i];
        // Counted from the end, because a font type such as "CID TrueType" contains a space and
        // shifts the columns after it. The last five words are emb, sub, uni, object and
        // generation, so emb is at size - 5.
        EXPECT_EQ(words[words.size() - 5], "yes") << "not embedded: " << fonts[i];
    }
}

TEST_F(PrinterVectorTest, OnlyTheDrawnBitmapIsAnImage) {
    Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    const std::string pdf = OutPath("printvec-images.pdf");
    ASSERT_TRUE(PrintDocument(pdf, DevMode(DMPAPER_A4, DMORIENT_PORTRAIT)));
    // Rows after the two header lines: page num type width height ...
    const std::vector<std::string> rows = Lines(Output("pdfimages -list '" + pdf + "'"));
    ASSERT_GE(rows.size(), 2u);
    std::vector<std::vector<std::string>> images;
    for (size_t i = 2; i < rows.size(); ++i)
        if (!Words(rows[i]).empty()) images.push_back(Words(rows[i]));
    // A page turned into a bitmap would add a row of its own or replace this one.
    ASSERT_EQ(images.size(), 1u) << "the vector page became an image";
    EXPECT_EQ(images[0][0], "1");
    // Width and height are the source bitmap's own 8 by 8, so it was stored unscaled and the PDF
    // does the stretching.
    EXPECT_EQ(images[0][3], "8");
    EXPECT_EQ(images[0][4], "8");
}

// dmCopies counts only when DM_COPIES is set in dmFields; a count of zero and a null DEVMODE both
// mean one copy.
TEST_F(PrinterVectorTest, CopiesComeFromTheDevModeAndSavingGivesOneFile) {
    DEVMODEW dm = DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
    EXPECT_EQ(yplat::DevModeCopies(&dm), 1) << "no DM_COPIES";
    dm.dmFields |= DM_COPIES;
    dm.dmCopies = 3;
    EXPECT_EQ(yplat::DevModeCopies(&dm), 3);
    dm.dmCopies = 0;
    EXPECT_EQ(yplat::DevModeCopies(&dm), 1);
    EXPECT_EQ(yplat::DevModeCopies(nullptr), 1);

    dm.dmCopies = 3;
    const std::string pdf = OutPath("printvec-copies.pdf");
    ASSERT_TRUE(PrintDocument(pdf, dm));
    // Required only here, so that the checks on the copy count and the printing also run without
    // poppler.
    Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    // Three copies of two pages still give 2 pages in the file, not 6.
    EXPECT_EQ(PageCount(pdf), 2);
}

} // namespace
