/*
 * Drives a printer device context through the GDI document calls and checks the outcome from two
 * sides: the return values and device capabilities while the DC is alive, and the PDF found on
 * disk afterwards. The usual path is CreateDCW with a DEVMODE, StartDocW naming an output file,
 * PrintTwoPages, EndDoc, DeleteDC, then reading the file back. Paper sizes come from the raw PDF
 * text, while position and colour checks render the pages and need the external tools. A test that
 * judges the output file removes any old one first, so a leftover from an earlier run cannot
 * decide the result.
 */
#include "ytest_printer.h"

#include "platform/headless_services.h"
#include "platform/wingdi_font.h"
#include "platform/wingdi_print.h"
#include "platform/wingdiplus.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace headless = yplat::headless;
using namespace printtest;
using namespace Gdiplus;

// Widens each byte to one UTF-16 unit without decoding, so the path has to be plain ASCII.
std::u16string Utf16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The /MediaBox of every page object, in file order.
std::vector<std::pair<double, double>> MediaBoxes(const std::string& pdf) {
    std::vector<std::pair<double, double>> boxes;
    // Searches the raw bytes, so it relies on the page objects being stored uncompressed. The 9
    // skips "/MediaBox" itself; "[0 0 595.28 841.89]" then gives the pair {595.28, 841.89}.
    for (size_t at = pdf.find("/MediaBox"); at != std::string::npos;
         at = pdf.find("/MediaBox", at + 1)) {
        std::istringstream in(pdf.substr(at + 9, 80));
        char bracket = 0;
        // The zeros matter when parsing stops early: the entry is still added, so the page count
        // holds and the size check fails instead.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        in >> bracket >> x0 >> y0 >> x1 >> y1;
        boxes.push_back({x1 - x0, y1 - y0});
    }
    return boxes;
}

// The red rectangle of page 1, in millimetres from the paper's top-left corner.
constexpr double kRedBox[4] = {20, 40, 50, 55};

// The thresholds admit slight colour shifts but reject an edge pixel blended half with white, such
// as (255, 128, 128), so a box measured with this does not grow by its soft border.
bool Red(int r, int g, int b) {
    return r > 200 && g < 80 && b < 80;
}

class PrinterDcTest : public PrinterDcFixture {
public:
    // Page 1: a red GDI rectangle and text; page 2: a GDI+ rectangle.
    static void PrintTwoPages(HDC dc) {
        // An ASSERT that fails in this helper leaves only the helper: the caller continues with
        // EndDoc. It is static and public so that PrintInColor, which is no test body, can call it
        // too.
        ASSERT_GT(StartPage(dc), 0);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT r = DevRect(dc, kRedBox[0], kRedBox[1], kRedBox[2], kRedBox[3]);
        FillRect(dc, &r, red);
        DeleteObject(red);
        // At 100 mm down, the text stays clear of the red box, which ends at 55 mm, and cannot
        // disturb its measured edges.
        const POINT text = Dev(dc, 20, 100);
        TextOutW(dc, text.x, text.y, u"Page one", 8);
        ASSERT_GT(EndPage(dc), 0);

        ASSERT_GT(StartPage(dc), 0);
        GpGraphics* g = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
        GpSolidFill* blue = nullptr;
        // GDI+ colours are ARGB, so this is opaque blue; the low byte of a GDI COLORREF would be
        // red.
        GdipCreateSolidFill(0xFF0000FF, &blue);
        EXPECT_EQ(GdipFillRectangleI(g, blue, 100, 100, 200, 200), Ok);
        GdipDeleteBrush(blue);
        // Released before EndPage, the normal order; GraphicsKeptPastItsPageStaysSafe covers a
        // Graphics that outlives its page.
        GdipDeleteGraphics(g);
        ASSERT_GT(EndPage(dc), 0);
    }
};

TEST_F(PrinterDcTest, MetricsAgreeWithThePaper) {
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const DEVMODEW dm = DevMode(paper.code, paper.orientation);
        HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
        ASSERT_NE(dc, nullptr);
        const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        EXPECT_GE(dpiX, 300);
        EXPECT_EQ(dpiX, dpiY);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        // The tolerance absorbs rounding to whole pixels: 210 mm at 300 dpi is 2480.3 pixels.
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALWIDTH), paper.widthMm * dpiX / 25.4, 1.5);
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALHEIGHT), paper.heightMm * dpiY / 25.4, 1.5);
        const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
        EXPECT_GT(w, 0);
        // The printable area is placed inside the sheet, so the leading margin plus its extent may
        // reach the paper's edge but not pass it.
        EXPECT_LE(GetDeviceCaps(dc, PHYSICALOFFSETX) + w, GetDeviceCaps(dc, PHYSICALWIDTH));
        EXPECT_LE(GetDeviceCaps(dc, PHYSICALOFFSETY) + h, GetDeviceCaps(dc, PHYSICALHEIGHT));
        // HORZSIZE is in whole millimetres and describes the printable width, not the paper; half
        // a millimetre is the rounding error.
        EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), w * 25.4 / dpiX, 0.5);
        EXPECT_NEAR(GetDeviceCaps(dc, VERTSIZE), h * 25.4 / dpiY, 0.5);
        EXPECT_TRUE(DeleteDC(dc));
    }
}

TEST_F(PrinterDcTest, MarginsBecomeThePhysicalOffset) {
    headless::SetSystemPrinters({OfficeA4(false)});
    const DEVMODEW dm = DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
    HDC dc = CreateDCW(u"WINSPOOL", u"Office", nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    const double dpi = GetDeviceCaps(dc, LOGPIXELSX);
    EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALOFFSETX), 5 * dpi / 25.4, 1);
    EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALOFFSETY), 10 * dpi / 25.4, 1);
    // The 12 mm are both side margins together: 5 at the left, as checked above, and so 7 at the
    // right. The 22 mm below split into 10 at the top and 12 at the bottom.
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), (210 - 12) * dpi / 25.4, 1.5);
    EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), (297 - 22) * dpi / 25.4, 1.5);
    EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), 198, 1);
    DeleteDC(dc);
}

TEST_F(PrinterDcTest, NullDriverAndDefaultsWork) {
    // A null driver name and a null DEVMODE are both accepted; an unknown printer, or the DISPLAY
    // driver with a printer's name, yields no DC.
    HDC dc = CreateDCW(nullptr, u"Save as PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
    DeleteDC(dc);
    EXPECT_EQ(CreateDCW(u"WINSPOOL", u"Nowhere", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCW(u"DISPLAY", u"Save as PDF", nullptr, nullptr), nullptr);
}

TEST_F(PrinterDcTest, TwoPagesGiveAPdfOfThePaperSize) {
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const std::string out = OutPath(std::string("printdc-") + paper.name + ".pdf");
        std::remove(out.c_str());
        const DEVMODEW dm = DevMode(paper.code, paper.orientation);
        HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
        ASSERT_NE(dc, nullptr);
        // Kept in a named variable because DOCINFOW holds only a pointer to the characters, which
        // must still be valid when StartDocW reads them.
        const std::u16string wideOut = Utf16(out);
        DOCINFOW info{sizeof info, u"Chart", wideOut.c_str(), nullptr, 0};
        ASSERT_GE(StartDocW(dc, &info), 1);
        PrintTwoPages(dc);
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);

        ASSERT_TRUE(FileExists(out));
        struct stat st {};
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        // umask can be read only by setting it, so it is put back at once. With a mask of 022 the
        // expected mode is 0644. The mask belongs to the whole process, so no other thread should
        // create files in between.
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "not left private like a temporary file";
        const std::string pdf = ReadAll(out);
        const auto boxes = MediaBoxes(pdf);
        ASSERT_EQ(boxes.size(), 2u);
        for (const auto& box : boxes) {
            // PDF sizes are in points, 72 to the inch: 210 mm gives 595.28.
            EXPECT_NEAR(box.first, paper.widthMm * 72 / 25.4, 0.5);
            EXPECT_NEAR(box.second, paper.heightMm * 72 / 25.4, 0.5);
        }
        if (HaveTools()) {
            EXPECT_EQ(PageCount(out), 2);
        }
    }
}

TEST_F(PrinterDcTest, RectangleLandsAtItsPaperPosition) {
    Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    // Both rounds write the same file name, which makes the removal below necessary in the second
    // round as well.
    for (const Paper& paper : {kPapers[0], kPapers[3]}) {
        SCOPED_TRACE(paper.name);
        const std::string out = OutPath("printdc-place.pdf");
        std::remove(out.c_str());
        const DEVMODEW dm = DevMode(paper.code, paper.orientation);
        HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
        ASSERT_NE(dc, nullptr);
        const std::u16string wideOut = Utf16(out);
        DOCINFOW info{sizeof info, u"Place", wideOut.c_str(), nullptr, 0};
        ASSERT_GE(StartDocW(dc, &info), 1);
        PrintTwoPages(dc);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        // At 50 dpi a pixel is about 0.5 mm, so the 1 mm tolerance below allows each side to be
        // off by about two pixels.
        const PageImage image(out, 1, 50);
        ASSERT_TRUE(image.Loaded());
        double box[4];
        ASSERT_TRUE(image.Box(Red, box));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], kRedBox[i], 1.0) << "side " << i;
    }
}

// Prints the two pages with DM_COLOR set to `color`; the rendered pixels of both pages.
std::vector<PageImage> PrintInColor(const std::string& name, short color) {
    const std::string out = OutPath(name);
    std::remove(out.c_str());
    DEVMODEW dm = DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
    // dmColor counts only when its bit is set in dmFields.
    dm.dmFields |= DM_COLOR;
    dm.dmColor = color;
    HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
    EXPECT_NE(dc, nullptr);
    // ASSERT macros cannot be used in a function that returns a value, so failure is an empty
    // vector, which the caller catches by checking the size.
    if (!dc) return {};
    const std::u16string wideOut = Utf16(out);
    DOCINFOW info{sizeof info, u"Grey", wideOut.c_str(), nullptr, 0};
    EXPECT_GE(StartDocW(dc, &info), 1);
    PrinterDcTest::PrintTwoPages(dc);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::vector<PageImage> pages;
    for (int page = 1; page <= 2; ++page)
        pages.emplace_back(out, page, 30, nullptr, false);
    return pages;
}

int ColouredPixels(const PageImage& image) {
    int coloured = 0;
    // The bounds are A4 at the 30 dpi used by PrintInColor: 210 mm is 248 pixels and 297 mm is
    // 350.
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 248; ++x) {
            const COLORREF c = image.Pixel(x, y);
            // This is GDI's CLR_INVALID rather than a pixel colour.
            if (c == 0xFFFFFFFF) continue;
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            // Grey means equal channels; a difference of up to 2 is accepted as rounding.
            if (std::abs(r - g) > 2 || std::abs(g - b) > 2) ++coloured;
        }
    return coloured;
}

TEST_F(PrinterDcTest, MonochromeGivesGreyPagesAndColourDoesNot) {
    Y_REQUIRE(HaveTools(), "poppler-utils is not installed");
    const std::vector<PageImage> grey = PrintInColor("printdc-mono.pdf", DMCOLOR_MONOCHROME);
    const std::vector<PageImage> colour = PrintInColor("printdc-colour.pdf", DMCOLOR_COLOR);
    ASSERT_EQ(grey.size(), 2u);
    ASSERT_EQ(colour.size(), 2u);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        ASSERT_TRUE(grey[page].Loaded());
        ASSERT_TRUE(colour[page].Loaded());
        EXPECT_EQ(ColouredPixels(grey[page]), 0);
        // The red box is about 35 by 18 pixels at 30 dpi, over 600 in all. The blue square on page
        // 2 is 200 device pixels wide, so at 600 dpi it still covers about 10 by 10.
        EXPECT_GT(ColouredPixels(colour[page]), 50);
    }
    // Red keeps its lightness: about 30 % of white.
    const COLORREF red = grey[0].At((kRedBox[0] + kRedBox[2]) / 2, (kRedBox[1] + kRedBox[3]) / 2);
    // The luminance weight of red is 0.299, and 0.299 * 255 is 76.
    EXPECT_NEAR(GetRValue(red), 76, 6);
}

TEST_F(PrinterDcTest, StartDocGivesTheJobNumberThatEndDocReports) {
    const std::string out = OutPath("printdc-job.pdf");
    const std::u16string wideOut = Utf16(out);
    int previous = 0;
    for (int round = 0; round < 2; ++round) {
        HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        DOCINFOW info{sizeof info, u"Job", wideOut.c_str(), nullptr, 0};
        const int job = StartDocW(dc, &info);
        // With previous at 0 the first job must be at least 1. The second round uses a new DC, so
        // the numbering has to continue across DCs.
        EXPECT_GT(job, previous);
        PrintTwoPages(dc);
        EXPECT_EQ(EndDoc(dc), job);
        DeleteDC(dc);
        previous = job;
    }
}

TEST_F(PrinterDcTest, ACupsQueueThatRefusesTheJobFailsStartDoc) {
    headless::FakePrinter office;
    office.name = "Office";
    headless::SetSystemPrinters({office});
    HDC dc = CreateDCW(u"WINSPOOL", u"Office", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // No output file is named, so the document goes to the printer's queue. After the refusal the
    // DC has no open document, and the later calls fail as well.
    DOCINFOW info{sizeof info, u"Refused", nullptr, nullptr, 0};
    EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrinterDcTest, ResetBetweenPagesChangesTheNextPage) {
    const std::string out = OutPath("printdc-reset.pdf");
    std::remove(out.c_str());
    DEVMODEW dm = DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
    HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    const int portraitWidth = GetDeviceCaps(dc, HORZRES);
    const std::u16string wideOut = Utf16(out);
    DOCINFOW info{sizeof info, u"Reset", wideOut.c_str(), nullptr, 0};
    ASSERT_GE(StartDocW(dc, &info), 1);
    ASSERT_GT(StartPage(dc), 0);
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    // A refused reset returns null, and the open page keeps its portrait size, as the first box at
    // the end confirms.
    EXPECT_EQ(ResetDCW(dc, &dm), nullptr) << "not during a page";
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(ResetDCW(dc, &dm), dc);
    // The capabilities follow the new DEVMODE at once, before the next page starts.
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), portraitWidth);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const auto boxes = MediaBoxes(ReadAll(out));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_LT(boxes[0].first, boxes[0].second);
    EXPECT_GT(boxes[1].first, boxes[1].second);
}

// A Graphics kept past its page draws into the old page's memory, never freed memory.
TEST_F(PrinterDcTest, GraphicsKeptPastItsPageStaysSafe) {
    const std::string out = OutPath("printdc-kept-graphics.pdf");
    DEVMODEW dm = DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
    HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    const std::u16string wideOut = Utf16(out);
    DOCINFOW info{sizeof info, u"Kept", wideOut.c_str(), nullptr, 0};
    ASSERT_GE(StartDocW(dc, &info), 1);
    ASSERT_GT(StartPage(dc), 0);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    ASSERT_GT(EndPage(dc), 0);
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    // The second page now has other dimensions than the one g was created for.
    ASSERT_EQ(ResetDCW(dc, &dm), dc);
    ASSERT_GT(StartPage(dc), 0);
    GpSolidFill* blue = nullptr;
    GdipCreateSolidFill(0xFF0000FF, &blue);
    // The result is not checked: the point is that drawing through the old Graphics does no harm
    // while another page is open.
    GdipFillRectangleI(g, blue, 0, 0, 2000, 2000);
    GdipDeleteBrush(blue);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    GdipDeleteGraphics(g);
    DeleteDC(dc);
}

TEST_F(PrinterDcTest, OutOfOrderCallsFailAndAbortWritesNothing) {
    HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);

    const std::string out = OutPath("printdc-abort.pdf");
    std::remove(out.c_str());
    const std::u16string wideOut = Utf16(out);
    DOCINFOW info{sizeof info, u"Abort", wideOut.c_str(), nullptr, 0};
    const int first = StartDocW(dc, &info);
    ASSERT_GE(first, 1);
    // The refusal leaves the first document open, as the successful StartPage below shows.
    EXPECT_EQ(StartDocW(dc, &info), SP_ERROR) << "one document at a time";
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    // Aborting needs no EndPage first; it closes the open page too, so the EndPage that follows
    // fails.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(FileExists(out));
    EXPECT_EQ(EndPage(dc), SP_ERROR);

    // The aborted job's number is not reused.
    EXPECT_GT(StartDocW(dc, &info), first) << "a new document after the abort";
    EXPECT_EQ(EndDoc(dc), SP_ERROR) << "a document without pages is not delivered";
    EXPECT_FALSE(FileExists(out));
    EXPECT_TRUE(DeleteDC(dc));
    // A deleted handle is recognised as such and reports 0 for its capabilities.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
}

TEST_F(PrinterDcTest, DeletingTheDcDuringADocumentDropsIt) {
    const std::string out = OutPath("printdc-deleted.pdf");
    std::remove(out.c_str());
    HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, nullptr);
    const std::u16string wideOut = Utf16(out);
    DOCINFOW info{sizeof info, u"Gone", wideOut.c_str(), nullptr, 0};
    ASSERT_GE(StartDocW(dc, &info), 1);
    ASSERT_GT(StartPage(dc), 0);
    // There is no EndPage, EndDoc or AbortDoc before this: deleting the DC alone has to discard
    // the open page and document.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(FileExists(out));
}

} // namespace
