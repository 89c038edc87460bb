/*
 * Tests the printer class against simulated printers, from listing them to reading back the PDF
 * files that "Save as PDF" writes. Paper settings go into the device mode, the metrics follow from
 * them, and a job runs in a fixed order: open, document, page, drawing, end of page, end of
 * document. Positions are given in hundredths of a millimetre, font sizes in hundredths of a point
 * and paper sizes in tenths of a millimetre. The placement tests draw known lines and text, turn
 * the pages back into images and compare where the ink lies.
 */
#include "foundation/yservices.h"
#include "platform/headless_services.h"
#include "platform/wingdi_font.h"
#include "platform/wingdi_print.h"
#include "platform/wingdiplus.h"
#include "window/ygraphics.h"
#include "window/yprinter.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

namespace headless = yplat::headless;
using namespace Gdiplus;

YStr PrinterStr(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

using printtest::OfficeA4;

// Starts GDI+ for each test and sets the language back afterwards. As a member, printing_ is built
// before SetUp and destroyed after TearDown, so GDI+ shuts down while the simulated printers still
// exist.
class Printer : public ::testing::Test {
protected:
    void SetUp() override {
        YSetUILanguage(kUILanguageEnglish);
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    }
    void TearDown() override {
        GdiplusShutdown(token_);
        YSetUILanguage(0);
    }
    printtest::FakePrinting printing_;
    ULONG_PTR token_ = 0;
};

TEST_F(Printer, EnumerationShowsSaveAsPdf) {
    // Index -1 with no entry asks just for the count. Entries are numbered from 1, and index 0,
    // used in the next test, means the default printer. In all these calls the return value is the
    // number of printers.
    const int count = YPrinter_Enumerate(-1, nullptr, false);
    ASSERT_EQ(count, 1);
    YPrinterEntry entry;
    EXPECT_EQ(YPrinter_Enumerate(1, &entry, false), 1);
    EXPECT_TRUE(entry.name.EqualsAnsi("Save as PDF"));
    EXPECT_TRUE(entry.isDefault) << "the only printer is the default";
    EXPECT_NE(entry.attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
}

TEST_F(Printer, EnumerationFindsTheDefaultAndKeepsOrder) {
    headless::SetSystemPrinters({OfficeA4(true)});
    YStr name;
    ASSERT_TRUE(YPrinter_GetDefaultName(name));
    EXPECT_TRUE(name.EqualsAnsi("Office"));
    ASSERT_EQ(YPrinter_Enumerate(-1, nullptr, false), 2);
    YPrinterEntry entry;
    EXPECT_EQ(YPrinter_Enumerate(0, &entry, false), 2);
    EXPECT_TRUE(entry.name.EqualsAnsi("Office"));
    EXPECT_TRUE(entry.isDefault);
    YPrinterEntry pdf;
    EXPECT_EQ(YPrinter_Enumerate(2, &pdf, true), 2);
    EXPECT_TRUE(pdf.name.EqualsAnsi("Save as PDF"));
    EXPECT_FALSE(pdf.isDefault);
    EXPECT_EQ(pdf.attributes, 0u) << "attributes skipped";
    YPrinterEntry none;
    // An index past the end still returns the count and leaves the name empty, so the return value
    // alone does not tell that nothing was found.
    EXPECT_EQ(YPrinter_Enumerate(3, &none, false), 2);
    EXPECT_EQ(none.name.Length(), 0);
}

TEST_F(Printer, DefaultsFollowTheLanguage) {
    YPrinter english;
    EXPECT_EQ(english.PaperSize(), DMPAPER_LETTER);
    EXPECT_EQ(english.Orientation(), DMORIENT_PORTRAIT);
    EXPECT_TRUE(english.OrientationText().EqualsAnsi("P"));
    EXPECT_EQ(english.ColorMode(), DMCOLOR_COLOR);
    EXPECT_EQ(english.GetColorModeText(), 'C');
    // The default paper is chosen when a printer is constructed, so the change is made before the
    // second object: English gives Letter, Japanese A4.
    YSetUILanguage(kUILanguageJapanese);
    YPrinter japanese;
    EXPECT_EQ(japanese.PaperSize(), DMPAPER_A4);
}

TEST_F(Printer, ClosedPrinterRefusesAndConvertsToZero) {
    YPrinter printer;
    EXPECT_FALSE(printer.Open(nullptr, PrinterStr("Nowhere")));
    EXPECT_FALSE(printer.IsOpen());
    EXPECT_FALSE(printer.StartDoc("Doc"));
    EXPECT_FALSE(printer.StartPage());
    EXPECT_FALSE(printer.EndPage());
    EXPECT_FALSE(printer.EndDoc());
    EXPECT_FALSE(printer.ApplyDevMode());
    EXPECT_FALSE(printer.ShowProperties());
    EXPECT_FALSE(printer.ReadMetrics());
    EXPECT_FALSE(printer.SetPaper(DMPAPER_A4, DMORIENT_LANDSCAPE, 0, 0));
    EXPECT_EQ(printer.PaperSize(), DMPAPER_A4) << "kept for the next open";
    // No metrics yet: no division by a zero paper size.
    const YPoint p = printer.MmToDevice(10000, 10000);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(printer.PointsToDevice(7200), 0);
    EXPECT_EQ(printer.State(), 0u);
}

TEST_F(Printer, OpenDefaultMeasuresThePaper) {
    YPrinter printer;
    ASSERT_TRUE(printer.OpenDefault());
    EXPECT_TRUE(printer.PrinterName().EqualsAnsi("Save as PDF"));
    // The state is a set of bits. Opening sets kStateDC alone; StartDoc and StartPage add theirs
    // later.
    EXPECT_EQ(printer.State(), YPrinter::kStateDC);
    ASSERT_NE(printer.DevMode(), nullptr);
    EXPECT_EQ(printer.DevMode()->dmPaperSize, DMPAPER_LETTER);
    const YPrinterMetrics& m = printer.Metrics();
    EXPECT_NEAR(m.PaperWidthMm(), 215.9, 0.1);
    EXPECT_NEAR(m.PaperHeightMm(), 279.4, 0.1);
    EXPECT_GT(printer.DpiX(), 0);
    // No unprintable margins: the paper's corner is the device origin.
    const YPoint origin = printer.MmToDevice(0, 0);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    // The argument is in hundredths of a point, so 7200 stands for 72 points and the result is one
    // inch in device pixels.
    EXPECT_NEAR(printer.PointsToDevice(7200), printer.DpiX(), 1) << "72 points are an inch";
    printer.Close();
    EXPECT_FALSE(printer.IsOpen());
    EXPECT_EQ(printer.State(), 0u);
    EXPECT_EQ(printer.DevMode(), nullptr);
}

TEST_F(Printer, MarginsBecomeTheOffsetOfTheDeviceOrigin) {
    headless::SetSystemPrinters({OfficeA4(true)});
    YPrinter printer;
    ASSERT_TRUE(printer.Open(nullptr, PrinterStr("Office")));
    ASSERT_TRUE(printer.SelectPaper("P", DMPAPER_A4));
    const YPrinterMetrics& m = printer.Metrics();
    EXPECT_NEAR(m.margins[0], 5, 0.1);
    EXPECT_NEAR(m.margins[1], 10, 0.1);
    EXPECT_NEAR(m.margins[2], 7, 0.1);
    EXPECT_NEAR(m.margins[3], 12, 0.1);
    // printable holds edges, not sizes: the right edge lies at 210 - 7 = 203 mm, while the
    // printable width is 210 - 5 - 7 = 198.
    EXPECT_NEAR(m.printable[2], 203, 0.1);
    const YPoint origin = printer.MmToDevice(0, 0);
    // Device coordinates start at the first printable pixel, so the paper's corner has negative
    // coordinates. The far corner, 210 by 297 mm, lies at the physical size minus the same offset.
    EXPECT_EQ(origin.x, -m.offsetX);
    EXPECT_EQ(origin.y, -m.offsetY);
    EXPECT_GT(m.offsetX, 0);
    const YPoint corner = printer.MmToDevice(21000, 29700);
    EXPECT_NEAR(corner.x, m.physicalWidth - m.offsetX, 1);
    EXPECT_NEAR(corner.y, m.physicalHeight - m.offsetY, 1);
}

struct OrientationCase {
    const char* text;
    int orientation;
    const char* textAfter;
};

TEST_F(Printer, SelectPaperReadsTheOrientationText) {
    // The order of the cases matters, as all run on one printer. "X" is not recognised and keeps
    // what the case before it set, so it is expected once as landscape and once as portrait. A
    // recognised text is kept as given, such as "Horizontal" or "l".
    const OrientationCase cases[] = {
        {"landscape", DMORIENT_LANDSCAPE, "landscape"},
        {"X", DMORIENT_LANDSCAPE, "landscape"},
        {"portrait", DMORIENT_PORTRAIT, "portrait"},
        {"X", DMORIENT_PORTRAIT, "portrait"},
        {"Horizontal", DMORIENT_LANDSCAPE, "Horizontal"},
        {"P", DMORIENT_PORTRAIT, "P"},
        {"l", DMORIENT_LANDSCAPE, "l"},
    };
    YPrinter printer;
    ASSERT_TRUE(printer.OpenDefault());
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(printer.SelectPaper(c.text, DMPAPER_A4));
        EXPECT_EQ(printer.Orientation(), c.orientation);
        EXPECT_TRUE(printer.OrientationText().EqualsAnsi(c.textAfter));
        EXPECT_EQ(printer.DevMode()->dmOrientation, c.orientation);
        const YPrinterMetrics& m = printer.Metrics();
        EXPECT_NEAR(m.PaperWidthMm(), c.orientation == DMORIENT_LANDSCAPE ? 297 : 210, 0.1);
    }
}

TEST_F(Printer, UserPaperWritesItsSizeOthersLeaveItAlone) {
    YPrinter printer;
    ASSERT_TRUE(printer.OpenDefault());
    // Sizes are in tenths of a millimetre, so 1500 by 2000 is 150 by 200 mm. They reach the device
    // mode for DMPAPER_USER; with A4 they must not be written there.
    ASSERT_TRUE(printer.SetPaper(DMPAPER_A4, DMORIENT_PORTRAIT, 1500, 2000));
    EXPECT_NE(printer.DevMode()->dmPaperWidth, 1500);
    EXPECT_NE(printer.DevMode()->dmPaperLength, 2000);
    ASSERT_TRUE(printer.SetPaper(DMPAPER_USER, DMORIENT_PORTRAIT, 1500, 2000));
    EXPECT_EQ(printer.DevMode()->dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(printer.DevMode()->dmPaperWidth, 1500);
    EXPECT_EQ(printer.DevMode()->dmPaperLength, 2000);
    EXPECT_NEAR(printer.Metrics().PaperWidthMm(), 150, 0.1);
    EXPECT_NEAR(printer.Metrics().PaperHeightMm(), 200, 0.1);
    printer.ReadDevMode();
    EXPECT_EQ(printer.PaperWidth(), 1500);
    EXPECT_TRUE(printer.OrientationText().EqualsAnsi("P"));
}

TEST_F(Printer, ColourModeTextAndPropertiesRoundTrip) {
    YPrinter printer;
    ASSERT_TRUE(printer.OpenDefault());
    EXPECT_TRUE(printer.SetColorModeText("M"));
    EXPECT_EQ(printer.GetColorModeText(), 'M');
    EXPECT_EQ(printer.DevMode()->dmColor, DMCOLOR_MONOCHROME);
    EXPECT_TRUE(printer.SetColorModeText("C"));
    EXPECT_EQ(printer.GetColorModeText(), 'C');
    ASSERT_TRUE(printer.SelectPaper("L", DMPAPER_A4));
    EXPECT_FALSE(printer.ShowProperties()) << "no properties dialog is installed";
    // ReadDevMode takes the device mode back into the printer's fields, which shows that the
    // failed dialog left landscape and colour as they were.
    printer.ReadDevMode();
    EXPECT_EQ(printer.Orientation(), DMORIENT_LANDSCAPE);
    EXPECT_TRUE(printer.OrientationText().EqualsAnsi("L"));
    EXPECT_EQ(printer.ColorMode(), DMCOLOR_COLOR);
}

TEST_F(Printer, PaperListComesInDriverOrder) {
    YPrinter printer;
    ASSERT_TRUE(printer.OpenDefault());
    YList<YPrinterPaperInfo> list;
    const int n = printer.GetPaperList(list);
    ASSERT_GT(n, 0);
    EXPECT_EQ(list.GetCount(), n);
    const std::vector<yplat::PaperInfo> builtIn = yplat::BuiltInPapers();
    ASSERT_EQ(static_cast<size_t>(n), builtIn.size());
    int i = 0;
    bool sawA4 = false;
    for (YListNode* node = list.GetHead(); node; node = node->next, ++i) {
        const auto* paper = static_cast<const YPrinterPaperInfo*>(node->item);
        EXPECT_EQ(paper->paperId, builtIn[static_cast<size_t>(i)].id);
        EXPECT_GT(paper->name.Count(), 0);
        if (paper->paperId == DMPAPER_A4) {
            sawA4 = true;
            EXPECT_EQ(paper->width, 2100);
            EXPECT_EQ(paper->length, 2970);
        }
    }
    EXPECT_TRUE(sawA4);
    EXPECT_EQ(printer.GetPaperList(list), n) << "the list is emptied first";
    EXPECT_EQ(list.GetCount(), n);
}

// ---- Printing through the device.

struct Paper {
    const char* name;
    short code;
    const char* orientation;
    double widthMm; // of the page as printed
    double heightMm;
};

constexpr Paper kPapers[] = {
    {"A4 portrait", DMPAPER_A4, "P", 210, 297},
    {"A4 landscape", DMPAPER_A4, "L", 297, 210},
    {"Letter portrait", DMPAPER_LETTER, "P", 215.9, 279.4},
    {"Letter landscape", DMPAPER_LETTER, "L", 279.4, 215.9},
};

// Lines of half a millimetre, in millimetres from the paper's corner.
struct MmLine {
    double x1, y1, x2, y2;
};
constexpr MmLine kRedLine{20, 30, 80, 30};   // page 1, GDI+ in hundredths of a millimetre
constexpr MmLine kBlueLine{40, 50, 40, 100}; // page 1, GDI+
constexpr MmLine kGreenLine{30, 60, 90, 60}; // page 2, GDI at MmToDevice points
constexpr double kTextX = 20, kTextY = 120;  // page 1 GDI+ text, page 2 GDI text

void DrawPlusLine(YGraphics* g, ARGB colour, const MmLine& l) {
    GpPen* pen = nullptr;
    // GDI+ units on the page are hundredths of a millimetre, so a width of 50 is half a millimetre
    // and x = 20 mm is passed as 2000.
    ASSERT_EQ(GdipCreatePen1(colour, 50, UnitWorld, &pen), Ok);
    EXPECT_EQ(GdipDrawLine(g->Native(), pen, static_cast<REAL>(l.x1 * 100),
                           static_cast<REAL>(l.y1 * 100), static_cast<REAL>(l.x2 * 100),
                           static_cast<REAL>(l.y2 * 100)),
              Ok);
    GdipDeletePen(pen);
}

void DrawPageOne(YPrinter& printer) {
    YGraphics* g = printer.Graphics();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->Native(), nullptr);
    DrawPlusLine(g, 0xFFFF0000, kRedLine);
    DrawPlusLine(g, 0xFF0000FF, kBlueLine);
    GpFontFamily* family = nullptr;
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
    // 600 units are an em of 6 mm. The padding of a sixth of an em is then 1 mm, so the text
    // begins near x = 21 mm.
    ASSERT_EQ(GdipCreateFont(family, 600, FontStyleRegular, UnitWorld, &font), Ok);
    GpSolidFill* black = nullptr;
    GdipCreateSolidFill(0xFF000000, &black);
    g->SetFont(font);
    g->SetBrush(black);
    EXPECT_EQ(g->DrawString(u"Page one", static_cast<float>(kTextX * 100),
                            static_cast<float>(kTextY * 100)),
              Ok);
    // Font and brush are taken out of the graphics object first, so that it does not refer to them
    // after the deletes below.
    g->SetFont(nullptr);
    g->SetBrush(nullptr);
    GdipDeleteBrush(black);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
}

void DrawPageTwo(YPrinter& printer) {
    HDC dc = printer.DC()->Handle();
    // A fiftieth of an inch is 0.508 mm, close to the half millimetre of the other lines; at 600
    // dots per inch that is 12 pixels.
    HPEN green = CreatePen(PS_SOLID, printer.DpiX() / 50, RGB(0, 160, 0));
    HGDIOBJ old = SelectObject(dc, green);
    const YPoint a = printer.MmToDevice(kGreenLine.x1 * 100, kGreenLine.y1 * 100);
    const YPoint b = printer.MmToDevice(kGreenLine.x2 * 100, kGreenLine.y2 * 100);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    // A pen must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(green);
    // 1200 hundredths are 12 points. The minus sign makes GDI take the value as the character
    // height rather than the cell height.
    HFONT font = CreateFontW(-printer.PointsToDevice(1200), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    old = SelectObject(dc, font);
    const YPoint t = printer.MmToDevice(kTextX * 100, kTextY * 100);
    TextOutW(dc, t.x, t.y, u"Page two", 8);
    SelectObject(dc, old);
    DeleteObject(font);
}

// Prints the two pages to a "Save as PDF" file chosen through the save dialog.
void PrintTwoPages(const Paper& paper, const std::string& pdf) {
    // Removes the file of an earlier run, so that the checks cannot pass on old output.
    std::remove(pdf.c_str());
    YPrinter printer;
    ASSERT_TRUE(printer.Open(nullptr, PrinterStr("Save as PDF")));
    ASSERT_TRUE(printer.SelectPaper(paper.orientation, paper.code));
    // StartDoc on this printer takes its file name from the save dialog, so the answer has to be
    // queued before the call.
    headless::PushFileDialogChoice(pdf);
    ASSERT_TRUE(printer.StartDoc("YRT_PRINT"));
    EXPECT_GE(printer.JobId(), 1);
    EXPECT_TRUE(printer.DocumentName().EqualsAnsi("YRT_PRINT"));
    ASSERT_TRUE(printer.StartPage());
    EXPECT_EQ(printer.DC()->GetPageMode(), YDC::kPageHundredthMm);
    EXPECT_EQ(printer.DC()->XScale(), 100.0);
    EXPECT_EQ(printer.DC()->YScale(), 0.1);
    DrawPageOne(printer);
    ASSERT_TRUE(printer.EndPage());
    // Graphics() is null once the page has ended, so a pointer fetched during a page must not be
    // kept beyond it.
    EXPECT_EQ(printer.Graphics(), nullptr);
    ASSERT_TRUE(printer.StartPage());
    DrawPageTwo(printer);
    // Ending the document ends the open page first.
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(printer.State(), YPrinter::kStateDC);
    EXPECT_EQ(printer.JobId(), 0);
    EXPECT_EQ(printer.DocumentName().Length(), 0);
}

// The colour tests use loose limits, because edge pixels may blend with the paper when the page is
// turned into an image. Green has a lower limit than red and blue since its pen is RGB(0, 160, 0),
// not full strength.
bool Red(int r, int g, int b) {
    return r > 180 && g < 100 && b < 100;
}
bool Blue(int r, int g, int b) {
    return b > 180 && r < 100 && g < 100;
}
bool Green(int r, int g, int b) {
    return g > 100 && r < 100 && b < 100;
}
bool Dark(int r, int g, int b) {
    return r < 100 && g < 100 && b < 100;
}

void ExpectLine(const printtest::PageImage& page, bool (*match)(int, int, int), const MmLine& l) {
    double box[4];
    ASSERT_TRUE(page.Box(match, box));
    // The line is half a millimetre thick, so its box grows by 0.25 mm to each side across its
    // direction and not along it: the blue line at x = 40 gives 39.75 to 40.25 across and 50 to
    // 100 down.
    EXPECT_NEAR(box[0], l.x1 - (l.x1 == l.x2 ? 0.25 : 0), 0.5);
    EXPECT_NEAR(box[1], l.y1 - (l.y1 == l.y2 ? 0.25 : 0), 0.5);
    EXPECT_NEAR(box[2], l.x2 + (l.x1 == l.x2 ? 0.25 : 0), 0.5);
    EXPECT_NEAR(box[3], l.y2 + (l.y1 == l.y2 ? 0.25 : 0), 0.5);
}

// GDI+ text hangs from its layout corner (a padding of a sixth of the em to its
// left); GDI text of the library's device contexts stands on its baseline.
void ExpectText(const printtest::PageImage& page, bool baseline) {
    double box[4];
    ASSERT_TRUE(page.Box(Dark, box));
    EXPECT_GE(box[0], kTextX - 0.5);
    EXPECT_LE(box[0], kTextX + 2);
    if (baseline) {
        // With the baseline at 120 mm the capital reaches above 118 and the tail of the "g" goes
        // below 120. Hanging text starts close to 120 instead.
        EXPECT_LT(box[1], kTextY - 2);
        EXPECT_GT(box[3], kTextY);
    } else {
        EXPECT_GE(box[1], kTextY - 0.5);
        EXPECT_LE(box[1], kTextY + 3);
    }
    EXPECT_GT(box[2] - box[0], 15) << "the whole text is there";
    EXPECT_LT(box[3] - box[1], 8);
}

TEST_F(Printer, TwoPagesGiveAPdfOfTheDevModePaper) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const std::string pdf = printtest::OutPath(std::string("yprinter-") + paper.name + ".pdf");
        PrintTwoPages(paper, pdf);
        // A failed ASSERT inside PrintTwoPages leaves just that function, so the test has to stop
        // by itself before it reads a file that may not exist.
        if (HasFatalFailure()) return;
        printtest::ExpectPageSizes(pdf, 2, paper.widthMm, paper.heightMm);
        EXPECT_NE(printtest::Output("pdftotext -f 1 -l 1 '" + pdf + "' -").find("Page one"),
                  std::string::npos);
        EXPECT_NE(printtest::Output("pdftotext -f 2 -l 2 '" + pdf + "' -").find("Page two"),
                  std::string::npos);
    }
}

TEST_F(Printer, DrawingLandsAtItsMillimetres) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const std::string pdf =
            printtest::OutPath(std::string("yprinter-place-") + paper.name + ".pdf");
        PrintTwoPages(paper, pdf);
        if (HasFatalFailure()) return;
        // Page one was drawn through GDI+ and page two through plain GDI, so the two images check
        // both ways of converting millimetres to the device.
        const printtest::PageImage one(pdf, 1, 150);
        ASSERT_TRUE(one.Loaded());
        ExpectLine(one, Red, kRedLine);
        ExpectLine(one, Blue, kBlueLine);
        ExpectText(one, false);
        const printtest::PageImage two(pdf, 2, 150);
        ASSERT_TRUE(two.Loaded());
        ExpectLine(two, Green, kGreenLine);
        ExpectText(two, true);
    }
}

TEST_F(Printer, PagesNeedADocumentAndOnePageAtATime) {
    YPrinter printer;
    ASSERT_TRUE(printer.OpenDefault());
    EXPECT_FALSE(printer.StartPage()) << "no document";
    const std::string pdf = printtest::OutPath("yprinter-order.pdf");
    headless::PushFileDialogChoice(pdf);
    ASSERT_TRUE(printer.StartDoc("Order"));
    EXPECT_FALSE(printer.StartDoc("Again")) << "one document at a time";
    ASSERT_TRUE(printer.StartPage());
    EXPECT_FALSE(printer.StartPage()) << "one page at a time";
    // New paper waits for the end of the page; the page and its document survive.
    EXPECT_FALSE(printer.SelectPaper("L", DMPAPER_A4));
    // The refused calls must leave all three bits set, so the page can still be ended normally.
    EXPECT_EQ(printer.State(),
              YPrinter::kStateDC | YPrinter::kStateDocument | YPrinter::kStatePage);
    EXPECT_TRUE(printer.EndPage());
    EXPECT_FALSE(printer.EndPage());
    EXPECT_TRUE(printer.SelectPaper("L", DMPAPER_A4));
    EXPECT_GT(printer.Metrics().PaperWidthMm(), printer.Metrics().PaperHeightMm());
    printer.Close(); // ends the document
    EXPECT_EQ(printer.State(), 0u);
    // The state checks come before this line, so they do not need the PDF tools.
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    int pages = 0;
    // The blank in the format matches any run of spaces, and lines that do not match leave pages
    // unchanged. One page is expected, as the refused StartPage calls must not add any.
    for (const std::string& line : printtest::Lines(printtest::Output("pdfinfo '" + pdf + "'")))
        std::sscanf(line.c_str(), "Pages: %d", &pages);
    EXPECT_EQ(pages, 1);
}

} // namespace
