// Printer pages as vectors, in detail: pen styles, brushes, pixels, text options, raster
// operations and GDI between GDI+ calls, checked on the rendered page at the device resolution.
#include "tests/platform/gdi_test_util.h"
#include "ytest_printer.h"

#include "platform/wingdi_font.h"
#include "platform/wingdiplus.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace printtest;
using namespace Gdiplus;

// Every channel is 0 or 255, so the inverse of one of these is again a full colour, as red gives
// cyan and blue gives yellow, and rendered pixels can be compared for equality.
constexpr COLORREF kDetailWhite = RGB(255, 255, 255);
constexpr COLORREF kDetailRed = RGB(255, 0, 0);
constexpr COLORREF kDetailYellow = RGB(255, 255, 0);
constexpr COLORREF kDetailBlue = RGB(0, 0, 255);
constexpr COLORREF kDetailGreen = RGB(0, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);

class PrinterVectorDetailTest : public PrinterDcFixture {
protected:
    void SetUp() override {
        PrinterDcFixture::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be tested for
        // here before going on.
        if (HasFatalFailure()) return;
        Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    }

    // Prints one A4 page drawn by `draw`; the file's path, empty on failure.
    std::string Print(const std::string& name, const std::function<void(HDC)>& draw) {
        const std::string file = OutPath(name);
        std::remove(file.c_str());
        const DEVMODEW dm = DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
        HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
        if (!dc) return {};
        // The resolution and offset are kept because Render and Pixel need them after the DC is
        // gone. A test must therefore call Print before either of them.
        dpi_ = GetDeviceCaps(dc, LOGPIXELSX);
        offset_ = POINT{GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)};
        const std::u16string out(file.begin(), file.end());
        DOCINFOW info{sizeof info, u"Detail", out.c_str(), nullptr, 0};
        // The steps stop at the first failure. If a document is open by then, DeleteDC below drops
        // it, and the empty path tells the test.
        bool ok = StartDocW(dc, &info) >= 1 && StartPage(dc) > 0;
        // A failed ASSERT inside the callback returns only from the callback, so the page is still
        // finished and the file delivered; the test is marked as failed all the same.
        if (ok) draw(dc);
        ok = ok && EndPage(dc) > 0 && EndDoc(dc) > 0;
        DeleteDC(dc);
        return ok ? file : std::string();
    }

    // The page rendered without smoothing at the device resolution around a device rectangle.
    PageImage Render(const std::string& pdf, RECT device) const {
        // Drawing coordinates start at the printable area, whereas the rendered page starts at the
        // paper's corner. With an offset of 100, device x 1000 lies at 1100 on the page.
        const RECT crop{device.left + offset_.x, device.top + offset_.y, device.right + offset_.x,
                        device.bottom + offset_.y};
        // Using the printer's own resolution makes one image pixel equal one device pixel, and
        // leaving out smoothing keeps colours exact at the edges.
        return PageImage(pdf, 1, dpi_, &crop, false);
    }
    COLORREF Pixel(const PageImage& image, int x, int y) const {
        // Takes the coordinates used for drawing. The image is addressed by position on the whole
        // page, so the crop's corner is not subtracted.
        return image.Pixel(x + offset_.x, y + offset_.y);
    }

    int dpi_ = 0;
    POINT offset_{0, 0};
};

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    // GDI leaves out the end point: a line from 1000 to 1240 covers 1000 to 1239.
    LineTo(dc, x1, y1);
}

TEST_F(PrinterVectorDetailTest, DashedPenGapsTakeTheBackgroundWhenOpaque) {
    const std::string pdf = Print("printvec-dash.pdf", [](HDC dc) {
        HPEN pen = CreatePen(PS_DASH, 1, kDetailRed);
        HGDIOBJ old = SelectObject(dc, pen);
        // A new DC is in OPAQUE mode, so the gaps of the first line are filled with this yellow.
        // The second line is drawn after the switch to TRANSPARENT and leaves the paper visible.
        SetBkColor(dc, kDetailYellow);
        Line(dc, 1000, 1000, 1240, 1000);
        SetBkMode(dc, TRANSPARENT);
        Line(dc, 1000, 1100, 1240, 1100);
        // The old pen goes back first, since a GDI object must not be deleted while it is selected
        // into a DC.
        SelectObject(dc, old);
        DeleteObject(pen);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{990, 990, 1250, 1110});
    ASSERT_TRUE(image.Loaded());
    // Dashes of 18 pixels and gaps of 6 from the start.
    struct Run {
        int from, to;
        COLORREF opaque, transparent;
    };
    // Each range stays one pixel inside its dash or gap. The first dash covers 1000 to 1017 and is
    // tested from 1001 to 1016; the first gap covers 1018 to 1023 and is tested from 1019 to 1022.
    // The pattern then repeats after 24 pixels.
    for (const Run& run :
         {Run{1001, 1016, kDetailRed, kDetailRed}, Run{1019, 1022, kDetailYellow, kDetailWhite},
          Run{1025, 1040, kDetailRed, kDetailRed}, Run{1043, 1046, kDetailYellow, kDetailWhite}})
        for (int x = run.from; x <= run.to; ++x) {
            EXPECT_EQ(Pixel(image, x, 1000), run.opaque) << x;
            EXPECT_EQ(Pixel(image, x, 1100), run.transparent) << x;
        }
    // x 1010 lies inside the first dash, so a thicker line would show red in the rows above and
    // below.
    EXPECT_EQ(Pixel(image, 1010, 999), kDetailWhite) << "one device pixel thick";
    EXPECT_EQ(Pixel(image, 1010, 1001), kDetailWhite);
}

TEST_F(PrinterVectorDetailTest, HatchBrushRepeatsItsEightPixelCell) {
    const std::string pdf = Print("printvec-hatch.pdf", [](HDC dc) {
        HBRUSH hatch = CreateHatchBrush(HS_CROSS, kDetailBlue);
        const RECT r{1000, 1200, 1064, 1264};
        FillRect(dc, &r, hatch);
        DeleteObject(hatch);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{1000, 1200, 1064, 1264});
    ASSERT_TRUE(image.Loaded());
    std::map<COLORREF, int> counts;
    // Counts one full 8 by 8 period away from the rectangle's edges. Any window of that size holds
    // the same counts, so the result does not depend on where the pattern starts.
    for (int y = 1208; y < 1216; ++y)
        for (int x = 1008; x < 1016; ++x)
            ++counts[Pixel(image, x, y)];
    // A row and a column of 8 share one pixel: 8 + 8 - 1 = 15. The other 49 complete the 64, so
    // there is no room for a blended colour.
    EXPECT_EQ(counts[kDetailBlue], 15) << "one row and one column of the cell";
    EXPECT_EQ(counts[kDetailWhite], 49) << "the opaque background";
}

TEST_F(PrinterVectorDetailTest, SetPixelMarksOneDevicePixel) {
    const std::string pdf = Print("printvec-pixel.pdf", [](HDC dc) {
        EXPECT_EQ(SetPixel(dc, 1500, 1000, kDetailRed), kDetailRed);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{1495, 995, 1505, 1005});
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(Pixel(image, 1500, 1000), kDetailRed);
    // A mark that was too large or shifted by one pixel would colour one of these four neighbours.
    for (const POINT p :
         {POINT{1499, 1000}, POINT{1501, 1000}, POINT{1500, 999}, POINT{1500, 1001}})
        EXPECT_EQ(Pixel(image, p.x, p.y), kDetailWhite) << p.x << "," << p.y;
}

// A 16 by 8 picture whose left half is 0 bits and right half 1 bits, as a 1-bit DIB section
// with entries red and blue, or as a monochrome device bitmap.
HBITMAP HalvesSection() {
    // BITMAPINFO declares room for a single colour entry, but a 1-bit bitmap has two, so the
    // buffer is sized by hand.
    std::vector<unsigned char> header(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    info->bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 16, 8, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    // RGBQUAD stores blue first, so 255 in third place is red.
    info->bmiColors[0] = RGBQUAD{0, 0, 255, 0};
    info->bmiColors[1] = RGBQUAD{255, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // DIB rows are padded to 4 bytes: 16 pixels use bytes 0 and 1, and the next row starts at byte
    // 4. Byte 1 holds the right half; byte 0 is left at its initial zero. Both halves are the same
    // in every row, so the bottom-up row order makes no difference.
    if (bits)
        for (int y = 0; y < 8; ++y)
            static_cast<unsigned char*>(bits)[y * 4 + 1] = 0xFF;
    return section;
}

HBITMAP HalvesDdb() {
    // CreateBitmap expects rows aligned to 2 bytes, not 4 as in a DIB, so 8 rows take 16 bytes.
    unsigned char rows[16];
    for (int y = 0; y < 8; ++y)
        rows[2 * y] = 0x00, rows[2 * y + 1] = 0xFF;
    return CreateBitmap(16, 8, 1, 1, rows);
}

TEST_F(PrinterVectorDetailTest, OneBitSectionsShowTheirTableAndDeviceBitmapsTheDcColours) {
    const std::string pdf = Print("printvec-mono.pdf", [](HDC dc) {
        // A monochrome device bitmap has no colours of its own: on a colour target its 0 bits take
        // the text colour and its 1 bits the background colour. The section has a colour table and
        // must ignore both settings.
        SetTextColor(dc, kDetailGreen);
        SetBkColor(dc, kDetailYellow);
        HDC mem = CreateCompatibleDC(nullptr);
        HBITMAP section = HalvesSection(), ddb = HalvesDdb();
        HGDIOBJ old = SelectObject(mem, section);
        BitBlt(dc, 1000, 1000, 16, 8, mem, 0, 0, SRCCOPY);
        BitBlt(dc, 1000, 1100, 16, 8, mem, 0, 0, NOTSRCCOPY);
        // Also releases the section from the memory DC. The handle returned here is not needed,
        // because the DC's original bitmap is already in old.
        SelectObject(mem, ddb);
        BitBlt(dc, 1100, 1000, 16, 8, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(section);
        DeleteObject(ddb);
        DeleteDC(mem);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{990, 990, 1130, 1120});
    ASSERT_TRUE(image.Loaded());
    // x 1004 falls in the left half of the 16-pixel picture and x 1012 in the right half, so each
    // pair of checks covers both bit values.
    EXPECT_EQ(Pixel(image, 1004, 1004), kDetailRed);
    EXPECT_EQ(Pixel(image, 1012, 1004), kDetailBlue);
    EXPECT_EQ(Pixel(image, 1004, 1104), kCyan) << "inverted red";
    EXPECT_EQ(Pixel(image, 1012, 1104), kDetailYellow) << "inverted blue";
    EXPECT_EQ(Pixel(image, 1104, 1004), kDetailGreen);
    EXPECT_EQ(Pixel(image, 1112, 1004), kDetailYellow);
}

HFONT BigFont(int pixels) {
    // A negative height asks for the character height rather than the cell height, which includes
    // internal leading. The caller owns the font and must delete it.
    return CreateFontW(-pixels, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
}

TEST_F(PrinterVectorDetailTest, TextBoxesClipAndBackgrounds) {
    const std::string pdf = Print("printvec-textbox.pdf", [](HDC dc) {
        HFONT font = BigFont(100);
        HGDIOBJ old = SelectObject(dc, font);
        // With TA_BASELINE the y passed to the text calls below is the baseline, so glyphs stand
        // above 1480, 1700 and 1900.
        SetTextAlign(dc, TA_BASELINE);
        SetBkColor(dc, kDetailGreen);
        const RECT opaque{1000, 1400, 1600, 1500};
        ExtTextOutW(dc, 1010, 1480, ETO_OPAQUE, &opaque, u"Hi", 2, nullptr);
        SetBkMode(dc, TRANSPARENT);
        const RECT clip{1000, 1600, 1100, 1750};
        // Ten wide letters run far past the 100-pixel box, so without clipping the count of
        // outside pixels below could not be 0.
        ExtTextOutW(dc, 1000, 1700, ETO_CLIPPED, &clip, u"WWWWWWWWWW", 10, nullptr);
        SetBkMode(dc, OPAQUE);
        // A colour other than the green box's, so that the search for the band's extent cannot
        // pick up that box.
        SetBkColor(dc, kCyan);
        TextOutW(dc, 1000, 1900, u"Band", 4);
        SelectObject(dc, old);
        DeleteObject(font);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{990, 1390, 1700, 1960});
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(Pixel(image, 1002, 1402), kDetailGreen) << "the opaque box";
    EXPECT_EQ(Pixel(image, 1598, 1498), kDetailGreen);
    EXPECT_EQ(Pixel(image, 1602, 1450), kDetailWhite);
    // The scan reaches 10 pixels above and below the clipping box and 500 to its right. Some black
    // must be inside, otherwise a call that drew nothing would also pass.
    int inside = 0, outside = 0;
    for (int y = 1590; y < 1760; ++y)
        for (int x = 1000; x < 1600; ++x)
            if (Pixel(image, x, y) == RGB(0, 0, 0))
                ++(x < 1100 && y >= 1600 && y < 1750 ? inside : outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0) << "text past the clipping box";
    double band[4];
    ASSERT_TRUE(image.Box([](int r, int g, int b) { return r < 60 && g > 200 && b > 200; }, band));
    // Box reports millimetres from the paper's corner, so device positions get the offset added
    // and are then scaled by the size of one pixel.
    const double px = 25.4 / dpi_;
    EXPECT_NEAR(band[0], (1000 + offset_.x) * px, 0.1) << "the band starts at the pen";
    // For the 100-pixel font, the band has to reach from at least 70 pixels above the baseline to
    // at least 10 below it.
    EXPECT_LT(band[1], (1900 - 70 + offset_.y) * px) << "the band covers the ascent";
    EXPECT_GT(band[3], (1900 + 10 + offset_.y) * px) << "and the descent";
}

// The word boxes pdftotext finds, in points: word -> {xMin, yMin, xMax, yMax}.
std::map<std::string, std::array<double, 4>> WordBoxes(const std::string& pdf) {
    std::map<std::string, std::array<double, 4>> words;
    // The path is put between single quotes for the shell, so it must not contain one itself.
    for (const std::string& line : Lines(Output("pdftotext -bbox '" + pdf + "' -"))) {
        std::array<double, 4> b{};
        char word[64] = {};
        // Only a complete word line fills all five fields; other output lines are skipped. The
        // limit of 63 leaves room for the terminator in word, and a word that occurs twice keeps
        // its last box.
        if (std::sscanf(line.c_str(),
                        " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%63[^<]", &b[0],
                        &b[1], &b[2], &b[3], word) == 5)
            words[word] = b;
    }
    return words;
}

TEST_F(PrinterVectorDetailTest, TextAlignmentPlacesTheWords) {
    const std::string pdf = Print("printvec-align.pdf", [](HDC dc) {
        HFONT font = BigFont(120);
        HGDIOBJ old = SelectObject(dc, font);
        // All three words use x 2000, which serves in turn as their left edge, right edge and
        // centre; the checks below compare the matching part of each box with that one position.
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        TextOutW(dc, 2000, 1000, u"Left", 4);
        SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextOutW(dc, 2000, 1300, u"Right", 5);
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOutW(dc, 2000, 1600, u"Centre", 6);
        SelectObject(dc, old);
        DeleteObject(font);
    });
    ASSERT_FALSE(pdf.empty());
    const auto words = WordBoxes(pdf);
    // A map key counts 0 or 1, so a sum of 3 means every word was found and the at() calls below
    // cannot throw.
    ASSERT_EQ(words.count("Left") + words.count("Right") + words.count("Centre"), 3u);
    // Converts device pixels to the points used by pdftotext: at 600 dpi a pixel is 0.12 points.
    const double pt = 72.0 / dpi_;
    const double x = (2000 + offset_.x) * pt;
    const double tolerance = 3; // points: the word boxes follow the glyph advances
    EXPECT_NEAR(words.at("Left")[0], x, tolerance);
    EXPECT_NEAR(words.at("Right")[2], x, tolerance);
    EXPECT_NEAR((words.at("Centre")[0] + words.at("Centre")[2]) / 2, x, tolerance);
    EXPECT_NEAR(words.at("Left")[1], (1000 + offset_.y) * pt, 6) << "top alignment";
}

TEST_F(PrinterVectorDetailTest, OtherRasterOperationsBecomeAPatch) {
    const std::string pdf = Print("printvec-rop.pdf", [](HDC dc) {
        // The source goes out of scope when the callback returns, which is before EndPage.
        gditest::Canvas source(8, 8);
        source.Clear(RGB(255, 0, 255));
        BitBlt(dc, 1000, 2000, 8, 8, source.dc, 0, 0, NOTSRCCOPY);
        // Doubling 8 pixels to 16 covers x 1100 to 1115. The checks below take the last covered
        // pixel at 1115 and the white paper at 1117.
        StretchBlt(dc, 1100, 2000, 16, 16, source.dc, 0, 0, 8, 8, SRCCOPY);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{990, 1990, 1130, 2030});
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(Pixel(image, 1004, 2004), kDetailGreen) << "the inverted source";
    EXPECT_EQ(Pixel(image, 1108, 2008), RGB(255, 0, 255));
    EXPECT_EQ(Pixel(image, 1115, 2015), RGB(255, 0, 255));
    EXPECT_EQ(Pixel(image, 1117, 2008), kDetailWhite);
}

TEST_F(PrinterVectorDetailTest, GdiBetweenGdiplusCallsKeepsTheOrder) {
    const std::string pdf = Print("printvec-interleave.pdf", [](HDC dc) {
        GpGraphics* g = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
        GpSolidFill* red = nullptr;
        GdipCreateSolidFill(0xFFFF0000, &red);
        GdipFillRectangleI(g, red, 1000, 2200, 200, 100);
        // Between GdipGetDC and GdipReleaseDC the Graphics is busy and GDI+ calls on it fail, so
        // the green fill has to wait for the release.
        HDC borrowed = nullptr;
        ASSERT_EQ(GdipGetDC(g, &borrowed), Ok);
        HBRUSH blue = CreateSolidBrush(kDetailBlue);
        const RECT r{1100, 2200, 1300, 2300};
        FillRect(borrowed, &r, blue);
        DeleteObject(blue);
        GdipReleaseDC(g, borrowed);
        GpSolidFill* green = nullptr;
        GdipCreateSolidFill(0xFF00FF00, &green);
        GdipFillRectangleI(g, green, 1250, 2200, 100, 100);
        GdipDeleteBrush(red);
        GdipDeleteBrush(green);
        GdipDeleteGraphics(g);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{990, 2190, 1360, 2310});
    ASSERT_TRUE(image.Loaded());
    // The fills overlap in a chain: red spans 1000 to 1200, blue 1100 to 1300 and green 1250 to
    // 1350. The samples hit red alone, blue over red, and green over blue, so a wrong order would
    // change one of the last two.
    EXPECT_EQ(Pixel(image, 1050, 2250), kDetailRed);
    EXPECT_EQ(Pixel(image, 1150, 2250), kDetailBlue) << "GDI drew over the first GDI+ fill";
    EXPECT_EQ(Pixel(image, 1275, 2250), kDetailGreen) << "and under the second";
}

// Inverting needs the pixels beneath, which paper does not give back: these leave the page alone.
TEST_F(PrinterVectorDetailTest, InvertingCallsLeaveThePageBlank) {
    const std::string pdf = Print("printvec-invert.pdf", [](HDC dc) {
        const RECT r{1000, 1000, 1100, 1100};
        // The calls report success although nothing reaches the page, so callers written for the
        // screen do not see an error.
        EXPECT_TRUE(InvertRect(dc, &r));
        EXPECT_TRUE(DrawFocusRect(dc, &r));
        HRGN region = CreateRectRgn(1000, 1000, 1100, 1100);
        EXPECT_TRUE(InvertRgn(dc, region));
        DeleteObject(region);
    });
    ASSERT_FALSE(pdf.empty());
    const PageImage image = Render(pdf, RECT{990, 990, 1110, 1110});
    ASSERT_TRUE(image.Loaded());
    double box[4];
    // White sums to 765, so any pixel clearly darker than paper would be found. Box returns false
    // when no pixel matches.
    EXPECT_FALSE(image.Box([](int r, int g, int b) { return r + g + b < 700; }, box));
}

TEST_F(PrinterVectorDetailTest, RotatedAndSyntheticBoldTextStaysText) {
    const std::string pdf = Print("printvec-rotated.pdf", [](HDC dc) {
        // Escapement and orientation are in tenths of a degree, so 900 turns both the line and its
        // glyphs by 90 degrees anticlockwise.
        HFONT up = CreateFontW(-120, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                               u"Arial");
        HGDIOBJ old = SelectObject(dc, up);
        SetTextAlign(dc, TA_BASELINE);
        TextOutW(dc, 1000, 3000, u"Upwards", 7);
        HFONT bold =
            CreateFontW(-120, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Gothic");
        // Takes the place of the rotated font, so once old is restored below, neither font is
        // selected and both can be deleted.
        SelectObject(dc, bold);
        TextOutW(dc, 1500, 3000, u"太字", 2);
        SelectObject(dc, old);
        DeleteObject(up);
        DeleteObject(bold);
    });
    ASSERT_FALSE(pdf.empty());
    // Finding the words in the extracted text shows they were written as characters, not as
    // outlines or pixels. The encoding is fixed so that the bytes match the literals searched for.
    const std::string text = Output("pdftotext -enc UTF-8 '" + pdf + "' -");
    EXPECT_NE(text.find("Upwards"), std::string::npos) << text;
    EXPECT_NE(text.find("太字"), std::string::npos) << text;
    // The crop ends at x 1150, before the second text at 1500. It starts left of 1000 because the
    // letters of upward text rise to the left of their baseline.
    const PageImage image = Render(pdf, RECT{850, 2400, 1150, 3100});
    ASSERT_TRUE(image.Loaded());
    double box[4];
    ASSERT_TRUE(image.Box([](int r, int g, int b) { return r + g + b < 200; }, box));
    EXPECT_GT(box[3] - box[1], 3 * (box[2] - box[0])) << "the word runs up the page";
    const double px = 25.4 / dpi_;
    // The word starts at y 3000 and runs upwards, so the reference point is at the bottom of its
    // box.
    EXPECT_NEAR(box[3], (3000 + offset_.y) * px, 0.5) << "from the reference point";
}

} // namespace
