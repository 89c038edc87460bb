// Chart pages printed to "Save as PDF" and read back with poppler: page count
// and size, the chart rectangle, fills and partial stitches, the grid's heavy
// lines and frame, the centre arrows, back stitches, grey fills in monochrome,
// the texts with their positions; a standard chart, beads charts with half-drop
// and a chart wider than 20 pages, in English and Japanese.
#include "yprintqxe_fixture.h"

#include "foundation/yservices.h"
#include "imaging/yshape.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <algorithm>
#include <cstdio>

namespace printqxetest {
namespace {

constexpr int kPdfDpi = 200;
constexpr double kPdfTolerance = 0.3;
constexpr double kMesh = 1.3;
// A 20 x 15 stitch chart (52 x 39 mm) centred in the 180 mm drawable width.
constexpr double kLeft = 15 + (180 - 52) / 2.0;
constexpr double kTop = kAreaTop;
constexpr COLORREF kPdfRed = RGB(255, 0, 0);
constexpr COLORREF kPdfBlue = RGB(0, 0, 255);
constexpr COLORREF kPdfGreen = RGB(0, 160, 0);
constexpr COLORREF kMagenta = RGB(200, 0, 200);
constexpr COLORREF kOrange = RGB(255, 128, 0);

double X(int px) {
    return kLeft + px * kMesh;
}
double Y(int py) {
    return kTop + py * kMesh;
}

using printtest::PdfWord;
using printtest::PdfWords;

const PdfWord* FindWord(const std::vector<PdfWord>& words, const std::string& text,
                        double nearY = -1) {
    for (const PdfWord& w : words)
        if (w.text == text && (nearY < 0 || std::abs((w.y0 + w.y1) / 2 - nearY) < 2.0)) return &w;
    return nullptr;
}

bool Is(int r, int g, int b, COLORREF c, int slack = 40) {
    return std::abs(r - GetRValue(c)) < slack && std::abs(g - GetGValue(c)) < slack &&
           std::abs(b - GetBValue(c)) < slack;
}

class ChartPdf : public PrintChartTest {
protected:
    void SetUp() override {
        PrintChartTest::SetUp();
        YSetUILanguage(kUILanguageEnglish);
    }
    void TearDown() override {
        YSetUILanguage(0);
        PrintChartTest::TearDown();
    }
    // Entry n of the mark table in the colour with the mark.
    static void Entry(YStitch* v, int n, COLORREF colour, YChar mark) {
        YStitch_MarkTable_Item* e = v->markTable.Entry(n);
        e->color = static_cast<std::int32_t>(colour);
        e->mark = mark;
    }
    static void Put(YStitch* v, int x, int y, COLORREF colour, int index, int kind) {
        YADIB* set = v->GetEditImage();
        set->D()->SetPixel(x, y, colour);
        set->A()->SetPixel(x, y, static_cast<std::uint32_t>(index));
        set->B()->SetPixel(x, y, static_cast<std::uint32_t>(kind));
    }
    static void Cross(YStitch* v, int x, int y, COLORREF colour, int index) {
        for (int i = 0; i < 4; ++i)
            Put(v, x + (i & 1), y + (i >> 1), colour, index, 0);
    }
    // A back stitch from picture point (x0, y0) to (x1, y1).
    static void BackStitch(YStitch* v, double x0, double y0, double x1, double y1, COLORREF c) {
        auto* shape = new YShape;
        double frame[6];
        YShapeFrame_FromRect(100 * x0, 100 * y0, 100 * x1, 100 * y1, frame);
        shape->Reset(YShape::kLine, frame);
        shape->colour = c;
        shape->width = 1;
        ASSERT_TRUE(v->GetShapeSet()->Add(shape));
    }
    // The standard chart: two full crosses, a quarter, a three-quarter stitch, a back stitch.
    YStitch* StandardChart() {
        YStitch* v = MakeChart(20, 15);
        Entry(v, 1, kPdfRed, {0x2023, kMarkVector});
        Entry(v, 2, kPdfBlue, {'A', kMarkLatin});
        Entry(v, 3, kPdfGreen, {'q', kMarkLatin});
        Entry(v, 4, kMagenta, {'m', kMarkLatin});
        Cross(v, 0, 0, kPdfRed, 1);
        Cross(v, 10, 10, kPdfBlue, 2);
        Put(v, 6, 0, kPdfGreen, 3, YStitch::kQuarter);
        Put(v, 9, 1, kMagenta, 4, YStitch::kThreeQuarter);
        BackStitch(v, 20, 20, 30, 20, kOrange);
        v->chartInfo.author.AssignText("Author");
        v->chartInfo.created.year = 2024;
        v->chartInfo.modified.year = 2026;
        return v;
    }
    void Options(bool fill, bool mark, bool mesh) {
        body_.flags.Set(YPrintFlags::kFill, fill);
        body_.flags.Set(YPrintFlags::kMark, mark);
        body_.flags.Set(YPrintFlags::kMesh, mesh);
    }
    // Partial stitches of a shifted column (down) or row, filled: a quarter at a
    // shifted cell's top-left pixel runs from that pixel's top-left corner to the
    // cell's centre; a three-quarter stitch at a cell's bottom-right pixel fills
    // the half of that cell at its bottom-right corner.
    void ExpectShiftedPartialStitches(YStitch* v, bool down) {
        Entry(v, 2, kPdfGreen, {'q', kMarkLatin});
        Entry(v, 3, kMagenta, {'m', kMarkLatin});
        // Cells of stitch column 3 start on odd rows (mode 1); of row 3, on odd columns.
        const int qx = down ? 6 : 9, qy = down ? 9 : 6;
        const int cx = down ? 6 : 11, cy = down ? 11 : 6;
        Put(v, qx, qy, kPdfGreen, 2, YStitch::kQuarter);
        Put(v, cx + 1, cy + 1, kMagenta, 3, YStitch::kThreeQuarter);
        Options(true, false, false);
        const std::string pdf =
            PdfPath(std::string("halfdrop-partial-") + (down ? "1" : "2") + ".pdf");
        Print(pdf);
        const printtest::PageImage page(pdf, 1, kPdfDpi, nullptr, false);
        ASSERT_TRUE(page.Loaded());
        const auto is = [&](double x, double y, COLORREF c) {
            const COLORREF at = page.At(x, y);
            return Is(GetRValue(at), GetGValue(at), GetBValue(at), c, 12);
        };
        EXPECT_TRUE(is(X(qx) + 0.25, Y(qy) + 0.25, kPdfGreen)) << "the quarter's outer corner";
        EXPECT_TRUE(is(X(qx) + 1.05, Y(qy) + 1.05, kPdfGreen)) << "the quarter at the centre";
        EXPECT_TRUE(is(X(qx) + 0.25, Y(qy) + 1.05, kFabric)) << "no line to the bottom-left";
        EXPECT_TRUE(is(X(qx) + 1.05, Y(qy) + 0.25, kFabric)) << "no line to the top-right";
        double box[4];
        ASSERT_TRUE(page.Box([](int r, int g, int b) { return Is(r, g, b, kMagenta, 12); }, box));
        const double cell[4] = {X(cx), Y(cy), X(cx + 2), Y(cy + 2)};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], cell[i], kPdfTolerance) << "three-quarter, side " << i;
        EXPECT_TRUE(is(X(cx + 2) - 0.3, Y(cy + 2) - 0.3, kMagenta)) << "its right angle";
        EXPECT_FALSE(is(X(cx) + 0.3, Y(cy) + 0.3, kMagenta)) << "the opposite corner";
    }
    // Lays out and prints every page to the file.
    void Print(const std::string& pdf) {
        Paginate();
        std::remove(pdf.c_str());
        hl::PushFileDialogChoice(pdf);
        job_.PrintPages();
        EXPECT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
    }
};

TEST_F(ChartPdf, PageCountAndSize) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    StandardChart();
    const std::string pdf = printtest::OutPath("chart_print_standard.pdf");
    Print(pdf);
    EXPECT_EQ(printtest::PageCount(pdf), 1);
    double w = 0, h = 0;
    for (const std::string& line : printtest::Lines(printtest::Output("pdfinfo '" + pdf + "'")))
        if (std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h) == 2) break;
    EXPECT_NEAR(w, 210 * 72 / 25.4, 0.5);
    EXPECT_NEAR(h, 297 * 72 / 25.4, 0.5);
}

TEST_F(ChartPdf, FillsAndPartialStitchesAtTheirMillimetres) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    StandardChart();
    Options(true, false, false);
    const std::string pdf = PdfPath("fills.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 1, kPdfDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    struct Case {
        const char* what;
        COLORREF colour;
        double box[4];
    };
    const Case cases[] = {
        {"red cross", kPdfRed, {X(0), Y(0), X(2), Y(2)}},
        {"blue cross", kPdfBlue, {X(10), Y(10), X(12), Y(12)}},
        // The quarter's line runs from the stitch's corner to its centre.
        {"quarter line", kPdfGreen, {X(6) - 0.1, Y(0) - 0.1, X(7) + 0.1, Y(1) + 0.1}},
        // The three-quarter stitch's triangle covers half the stitch.
        {"three-quarter", kMagenta, {X(8), Y(0), X(10), Y(2)}},
        {"back stitch", kOrange, {X(20), Y(20) - 0.075, X(30), Y(20) + 0.075}},
        // Every other cell has the fabric (Fill Background).
        {"fabric", kFabric, {X(0), Y(0), X(40), Y(30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double box[4];
        ASSERT_TRUE(page.Box([&](int r, int g, int b) { return Is(r, g, b, c.colour, 12); }, box));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], c.box[i], kPdfTolerance) << "side " << i;
    }
    // The quarter's pixel is fabric, its line a diagonal: fabric at the pixel's
    // top-right corner, green at its centre.
    const COLORREF corner = page.At(X(7) - 0.2, Y(0) + 0.2);
    EXPECT_TRUE(Is(GetRValue(corner), GetGValue(corner), GetBValue(corner), kFabric, 8));
    const COLORREF centre = page.At(X(6) + 0.65, Y(0) + 0.65);
    EXPECT_TRUE(Is(GetRValue(centre), GetGValue(centre), GetBValue(centre), kPdfGreen, 12));
    // The triangle has its right angle at the bottom-right.
    const COLORREF topLeft = page.At(X(8) + 0.3, Y(0) + 0.3);
    EXPECT_FALSE(Is(GetRValue(topLeft), GetGValue(topLeft), GetBValue(topLeft), kMagenta, 12));
    const COLORREF bottomRight = page.At(X(10) - 0.3, Y(2) - 0.3);
    EXPECT_TRUE(
        Is(GetRValue(bottomRight), GetGValue(bottomRight), GetBValue(bottomRight), kMagenta, 12));
}

// Symbols: a whole stitch's in the stitch cell inset by a quarter stitch, in the
// colour contrasting with the fill; a partial stitch's in its own pixel cell,
// black for quarters and half crosses.
TEST_F(ChartPdf, SymbolsInTheirInsetCells) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    StandardChart();
    Options(true, true, false);
    const std::string pdf = PdfPath("marks.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 1, kPdfDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    // The box of the pixels of one colour inside a rectangle.
    const auto boxIn = [&](double x0, double y0, double x1, double y1, auto match, double b[4]) {
        b[0] = b[1] = 1e9;
        b[2] = b[3] = -1e9;
        for (double y = y0; y <= y1; y += 0.02)
            for (double x = x0; x <= x1; x += 0.02) {
                const COLORREF c = page.At(x, y);
                if (!match(GetRValue(c), GetGValue(c), GetBValue(c))) continue;
                b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
            }
        return b[2] >= b[0];
    };
    const auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    const auto black = [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; };
    struct Case {
        const char* what;
        double cell[4]; // the cell the symbol belongs to
        double inset;
        bool whiteMark;
    };
    const Case cases[] = {
        {"red cross, white vector mark", {X(0), Y(0), X(2), Y(2)}, 0.65, true},
        {"quarter, black", {X(6), Y(0), X(7), Y(1)}, 0.1625, false},
        {"three-quarter, contrasting white", {X(9), Y(1), X(10), Y(2)}, 0.1625, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double b[4];
        ASSERT_TRUE(c.whiteMark ? boxIn(c.cell[0], c.cell[1], c.cell[2], c.cell[3], white, b)
                                : boxIn(c.cell[0], c.cell[1], c.cell[2], c.cell[3], black, b));
        EXPECT_GE(b[0], c.cell[0] + c.inset - 0.15);
        EXPECT_GE(b[1], c.cell[1] + c.inset - 0.15);
        EXPECT_LE(b[2], c.cell[2] - c.inset + 0.15);
        EXPECT_LE(b[3], c.cell[3] - c.inset + 0.15);
        EXPECT_GT(b[2] - b[0], (c.cell[2] - c.cell[0] - 2 * c.inset) * 0.3) << "a whole symbol";
    }
    // The blue cross's letter A is white on the blue.
    double b[4];
    EXPECT_TRUE(boxIn(X(10), Y(10), X(12), Y(12), white, b));
}

TEST_F(ChartPdf, HeavyGridEveryFifthStitchFrameAndCentreArrows) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    StandardChart();
    Options(false, false, true);
    const std::string pdf = PdfPath("grid.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 1, kPdfDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    // The frame (0.45 mm) around the chart rectangle.
    double box[4];
    ASSERT_TRUE(
        page.Box([](int r, int g, int b) { return r == g && g == b && r > 100 && r < 120; }, box));
    const double frame[4] = {X(0) - 0.225, Y(0) - 0.225, X(40) + 0.225, Y(30) + 0.225};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(box[i], frame[i], kPdfTolerance) << "frame side " << i;
    // Along a cell row: the darkest pixel near each stitch column's left edge.
    const double y = Y(5) + 0.65;
    const auto darkest = [&](double x) {
        int best = 255;
        for (double at = x - 0.3; at <= x + 0.3; at += 0.05)
            best = std::min(best, static_cast<int>(GetRValue(page.At(at, y))));
        return best;
    };
    for (int px = 2; px < 40; px += 2) {
        SCOPED_TRACE(px);
        const int grey = darkest(X(px));
        if (px % 10 == 0)
            EXPECT_NEAR(grey, 0x6E, 4) << "heavy";
        else
            EXPECT_NEAR(grey, 0x82, 4) << "thin";
        EXPECT_EQ(page.At(X(px) + 0.65, y), 0xFFFFFFu) << "white between the lines";
    }
    // The arrows in the thin grid colour, outside the chart: the top one with its
    // tip 1 mm above the middle column, pointing down; the left one 1 mm left of
    // the middle row, pointing right.
    const auto arrow = [](int r, int g, int b) { return r == 0x82 && g == 0x82 && b == 0x82; };
    const auto inBand = [&](double x0, double y0, double x1, double y1, double out[4]) {
        int n = 0;
        double b[4] = {1e9, 1e9, -1e9, -1e9};
        for (double yy = y0; yy <= y1; yy += 0.05)
            for (double xx = x0; xx <= x1; xx += 0.05) {
                const COLORREF c = page.At(xx, yy);
                if (!arrow(GetRValue(c), GetGValue(c), GetBValue(c))) continue;
                ++n;
                b[0] = std::min(b[0], xx), b[1] = std::min(b[1], yy);
                b[2] = std::max(b[2], xx), b[3] = std::max(b[3], yy);
            }
        std::copy(b, b + 4, out);
        return n;
    };
    double down[4];
    ASSERT_GT(inBand(X(0), Y(0) - 4, X(40), Y(0) - 0.3, down), 0);
    EXPECT_NEAR(down[3], Y(0) - 1.0, kPdfTolerance) << "tip";
    EXPECT_NEAR((down[0] + down[2]) / 2, X(20), kPdfTolerance);
    EXPECT_NEAR(down[1], Y(0) - 3.6, kPdfTolerance) << "base";
    int nearTip = 0, nearBase = 0;
    for (double xx = X(20) - 1.5; xx <= X(20) + 1.5; xx += 0.05) {
        const COLORREF t = page.At(xx, Y(0) - 1.3), b = page.At(xx, Y(0) - 3.3);
        nearTip += arrow(GetRValue(t), GetGValue(t), GetBValue(t));
        nearBase += arrow(GetRValue(b), GetGValue(b), GetBValue(b));
    }
    EXPECT_LT(nearTip, nearBase) << "points down";
    double right[4];
    ASSERT_GT(inBand(X(0) - 4, Y(0), X(0) - 0.3, Y(30), right), 0);
    EXPECT_NEAR(right[2], X(0) - 1.0, kPdfTolerance) << "tip";
    EXPECT_NEAR((right[1] + right[3]) / 2, Y(15), kPdfTolerance);
    EXPECT_NEAR(right[0], X(0) - 3.6, kPdfTolerance) << "base";
}

TEST_F(ChartPdf, MonochromePrintsGreyFillsAndBlackBackStitches) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    StandardChart();
    ASSERT_TRUE(printer_.SetColorModeText("M"));
    Options(true, false, false);
    const std::string pdf = PdfPath("mono.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 1, kPdfDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    const int red = (77 * 255) >> 8, blue = (28 * 255) >> 8;
    EXPECT_EQ(page.At(X(1), Y(1)), RGB(red, red, red));
    EXPECT_EQ(page.At(X(11), Y(11)), RGB(blue, blue, blue));
    EXPECT_EQ(page.At(X(30), Y(25)), 0xFFFFFFu) << "empty cells white";
    int darkest = 255;
    for (double y = Y(20) - 0.2; y <= Y(20) + 0.2; y += 0.05)
        darkest = std::min(darkest, static_cast<int>(GetGValue(page.At(X(25), y))));
    EXPECT_LT(darkest, 20) << "the back stitch is black";
}

TEST_F(ChartPdf, TitleCopyrightNumbersInEnglishAndJapanese) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    StandardChart();
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        const std::string pdf = PdfPath("text-" + std::to_string(language) + ".pdf");
        Print(pdf);
        const std::vector<PdfWord> words = PdfWords(pdf, 1);
        const char* title = language == kUILanguageJapanese ? "無題" : "Untitled";
        const PdfWord* t = FindWord(words, title);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR((t->x0 + t->x1) / 2, 105, 1.0) << "centred";
        EXPECT_NEAR(t->y1, 15 + 6.0, 1.5) << "on the first line";
        ASSERT_NE(FindWord(words, "Copyright"), nullptr);
        EXPECT_NE(FindWord(words, "2024-2026"), nullptr);
        EXPECT_NE(FindWord(words, "Author"), nullptr);
        // Row numbers 1, 10 and the last (15) on both sides, columns 1, 10, 20.
        for (int n : {1, 10, 15}) {
            const double at = Y(2 * (n - 1)) + 0.65;
            int sides = 0;
            for (const PdfWord& w : words)
                if (w.text == std::to_string(n) && std::abs((w.y0 + w.y1) / 2 - at) < 0.8)
                    sides += w.x1 < X(0) ? 1 : w.x0 > X(40) ? 2 : 0;
            EXPECT_EQ(sides, 3) << "row " << n;
        }
        for (int n : {10, 20}) {
            const PdfWord* w = FindWord(words, std::to_string(n), Y(0) - 1.5);
            ASSERT_NE(w, nullptr) << "column " << n;
            EXPECT_NEAR((w->x0 + w->x1) / 2, X(2 * (n - 1)) + 1.3, 0.8);
        }
        EXPECT_EQ(FindWord(words, "/"), nullptr) << "a single page has no number";
    }
}

TEST_F(ChartPdf, AChartWiderThanTwentyPagesPrintsEveryPageColumn) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    YStitch* v = MakeChart(2000, 40);
    Entry(v, 1, kPdfRed, {0x2023, kMarkVector});
    Cross(v, 3998, 78, kPdfRed, 1);
    Options(true, true, true);
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        const std::string pdf = PdfPath("wide-" + std::to_string(language) + ".pdf");
        Print(pdf);
        ASSERT_EQ(printtest::PageCount(pdf), 34);
        const std::vector<PdfWord> words = PdfWords(pdf, 34);
        EXPECT_NE(FindWord(words, language == kUILanguageJapanese ? "無題" : "Untitled"), nullptr);
        const PdfWord* number = FindWord(words, "34", 277 - 1.5);
        ASSERT_NE(number, nullptr) << "34 / 34";
        EXPECT_NE(FindWord(words, "/", 277 - 1.5), nullptr);
        // The last page holds stitch columns 1948 to 2000, 106 pixels (137.8 mm).
        EXPECT_NE(FindWord(words, "1948"), nullptr);
        EXPECT_NE(FindWord(words, "2000"), nullptr);
    }
    const std::string pdf = PdfPath("wide-" + std::to_string(kUILanguageJapanese) + ".pdf");
    const printtest::PageImage page(pdf, 34, kPdfDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    double box[4];
    ASSERT_TRUE(page.Box([](int r, int g, int b) { return Is(r, g, b, kPdfRed, 12); }, box));
    const double left = 15 + (180 - 106 * kMesh) / 2;
    EXPECT_NEAR(box[0], left + 104 * kMesh, kPdfTolerance) << "the last stitch, on the paper";
    EXPECT_NEAR(box[2], left + 106 * kMesh, kPdfTolerance);
    EXPECT_LT(box[2], 195);
}

// Beads charts: half-drop 1 moves odd stitch columns down half a stitch, 2 odd
// rows right; the fills, symbols and outlines follow the shifted cells.
TEST_F(ChartPdf, BeadsChartsWithHalfDrop) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        YStitch* v = MakeChart(20, 15);
        v->chartInfo.cloth.style = 0x10;
        v->SetHalfDropMode(mode);
        Entry(v, 1, kPdfRed, {0x2023, kMarkVector});
        // Stitch column 1 (mode 1) or row 1 (mode 2) is shifted.
        const int x = mode == 1 ? 2 : 3, y = mode == 1 ? 1 : 2;
        Cross(v, x, y, kPdfRed, 1);
        Options(true, true, true);
        const std::string pdf = PdfPath("beads-" + std::to_string(mode) + ".pdf");
        Print(pdf);
        const printtest::PageImage page(pdf, 1, kPdfDpi, nullptr, false);
        ASSERT_TRUE(page.Loaded());
        double box[4];
        ASSERT_TRUE(page.Box([](int r, int g, int b) { return Is(r, g, b, kPdfRed, 12); }, box));
        EXPECT_NEAR(box[0], X(x), kPdfTolerance);
        EXPECT_NEAR(box[1], Y(y), kPdfTolerance);
        EXPECT_NEAR(box[2], X(x + 2), kPdfTolerance);
        EXPECT_NEAR(box[3], Y(y + 2), kPdfTolerance);
        // The symbol in white (contrasting with red) inside the shifted cell.
        double mark[4];
        ASSERT_TRUE(
            page.Box([](int r, int g, int b) { return r > 240 && g > 240 && b > 240; }, mark));
        bool white = false;
        for (double yy = Y(y) + 0.4; yy < Y(y + 2) - 0.4; yy += 0.05)
            for (double xx = X(x) + 0.4; xx < X(x + 2) - 0.4; xx += 0.05)
                white = white || page.At(xx, yy) == 0xFFFFFFu;
        EXPECT_TRUE(white);
    }
}

// A standard chart with half-drop prints its stitches and grid where the chart
// view shows them: a cross of a shifted column (mode 1) or row (mode 2) is one
// whole symbol in its shifted cell, the grid lines of the shifted lines lie
// half a stitch on, none through the middle of a shifted cell, and a partial
// stitch of a shifted cell takes that cell's corners.
TEST_F(ChartPdf, StandardChartsWithHalfDrop) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    const auto inked = [](const printtest::PageImage& page, double x0, double y0, double x1,
                          double y1) {
        for (double y = y0; y <= y1; y += 0.05)
            for (double x = x0; x <= x1; x += 0.05)
                if (page.At(x, y) != 0xFFFFFFu) return true;
        return false;
    };
    for (int mode : {1, 2}) {
        SCOPED_TRACE("half-drop " + std::to_string(mode));
        YStitch* v = MakeChart(20, 15);
        v->SetHalfDropMode(mode);
        Entry(v, 1, kPdfBlue, {'A', kMarkLatin});
        // Stitch column 3 (mode 1) or row 3 (mode 2) is shifted.
        const bool down = mode == 1;
        const int x = down ? 6 : 5, y = down ? 5 : 6;
        Cross(v, x, y, kPdfBlue, 1);
        Options(false, true, true);
        const std::string pdf = PdfPath("halfdrop-" + std::to_string(mode) + ".pdf");
        Print(pdf);
        int marks = 0;
        for (const PdfWord& w : PdfWords(pdf, 1)) {
            if (w.text.find('A') == std::string::npos || w.y0 < Y(0) || w.y1 > Y(30)) continue;
            marks += static_cast<int>(std::count(w.text.begin(), w.text.end(), 'A'));
            EXPECT_NEAR((w.x0 + w.x1) / 2, X(x + 1), 0.4) << w.text;
            EXPECT_NEAR((w.y0 + w.y1) / 2, Y(y + 1), 0.4) << w.text;
        }
        EXPECT_EQ(marks, 1) << "one symbol for the whole cross";
        const printtest::PageImage page(pdf, 1, kPdfDpi, nullptr, false);
        ASSERT_TRUE(page.Loaded());
        // Across an empty shifted line (5) and an empty plain one (4), a little
        // way in: the grid at their cells' sides, none at the other pixel line.
        for (int line : {4, 5}) {
            const int sides = 2 * line + (line % 2), middle = 2 * line + 1 - (line % 2);
            const double in = (down ? X(2 * line) : Y(2 * line)) + 0.65;
            SCOPED_TRACE("line " + std::to_string(line));
            if (down) {
                EXPECT_TRUE(inked(page, in - 0.1, Y(sides) - 0.15, in + 0.1, Y(sides) + 0.15));
                EXPECT_FALSE(inked(page, in - 0.1, Y(middle) - 0.15, in + 0.1, Y(middle) + 0.15));
            } else {
                EXPECT_TRUE(inked(page, X(sides) - 0.15, in - 0.1, X(sides) + 0.15, in + 0.1));
                EXPECT_FALSE(inked(page, X(middle) - 0.15, in - 0.1, X(middle) + 0.15, in + 0.1));
            }
        }
        ExpectShiftedPartialStitches(v, down);
    }
}

struct RulerCase {
    const char* name;
    double mesh; // millimetres per pixel
    int columns, rows;
    bool everyOffset; // its pages start and end at every distance from a tenth stitch
    // Column numbers are read too: their boxes, two stitches and 2 mm wide, hold them
    // whole (narrower ones shorten them).
    bool columnsWhole = true;
};

// One ruler beside a page: its numbers, as pdftotext reads them, in order along it.
struct Ruler {
    bool across; // numbers of columns, above or below the chart
    std::vector<PdfWord> words;
};

bool IsNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every number of a page's four rulers is one stitch's, at that stitch and clear
// of its neighbours; the page's first and last stitches have theirs.
void ExpectClearRulers(const std::vector<PdfWord>& words, const YPrintQXE& body, int page,
                       bool columnsWhole) {
    const int k = page - body.firstChartPage;
    const std::size_t column = static_cast<std::size_t>(k % body.PageColumns());
    const std::size_t row = static_cast<std::size_t>(k / body.PageColumns());
    const int c0 = body.columnStarts[column], c1 = body.columnStarts[column + 1] - 1;
    const int r0 = body.rowStarts[row], r1 = body.rowStarts[row + 1] - 1;
    const double mesh = body.mesh;
    const double width = (c1 - c0 + 1) * mesh;
    const double left = 15 + (180 - width) / 2, right = left + width;
    const double top = kAreaTop, bottom = top + (r1 - r0 + 1) * mesh;
    Ruler rulers[4] = {{true, {}}, {true, {}}, {false, {}}, {false, {}}};
    for (const PdfWord& w : words) {
        const double x = (w.x0 + w.x1) / 2, y = (w.y0 + w.y1) / 2;
        if (!IsNumber(w.text) || y > bottom + 3.5) continue; // the page number's line
        rulers[x < left ? 2 : x > right ? 3 : y < top ? 0 : 1].words.push_back(w);
    }
    for (Ruler& ruler : rulers) {
        if (ruler.across && !columnsWhole) continue;
        SCOPED_TRACE(ruler.across ? "columns" : "rows");
        const int first = (ruler.across ? c0 : r0) / 2 + 1, last = (ruler.across ? c1 : r1) / 2 + 1;
        std::sort(ruler.words.begin(), ruler.words.end(), [&](const PdfWord& a, const PdfWord& b) {
            return ruler.across ? a.x0 < b.x0 : a.y0 < b.y0;
        });
        std::vector<int> numbers;
        for (const PdfWord& w : ruler.words) {
            const int n = std::stoi(w.text.substr(0, 9));
            numbers.push_back(n);
            EXPECT_TRUE(n >= first && n <= last)
                << w.text << " on the page of " << first << "-" << last;
            const double at = (2 * (n - 1) + 1 - (ruler.across ? c0 : r0)) * mesh;
            if (ruler.across)
                EXPECT_NEAR((w.x0 + w.x1) / 2, left + at, 0.5) << w.text;
            else
                EXPECT_NEAR((w.y0 + w.y1) / 2, top + at, 0.5) << w.text;
        }
        for (std::size_t i = 1; i < ruler.words.size(); ++i) {
            const PdfWord &a = ruler.words[i - 1], &b = ruler.words[i];
            EXPECT_GT(ruler.across ? b.x0 - a.x1 : b.y0 - a.y1, 0.1)
                << a.text << " touches " << b.text;
        }
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), first), numbers.end())
            << "the page's first, " << first;
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), last), numbers.end())
            << "the page's last, " << last;
    }
}

// Pages that start or end a stitch or two from a tenth stitch, at every distance
// from one, keep every ruler number whole and apart: the page's first and last
// numbers print, and a tenth stitch's number that would touch them is left out.
TEST_F(ChartPdf, RulerNumbersStandClearOfEachOther) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    const RulerCase cases[] = {
        {"2.6 mm stitches across, 59 a page", 1.3, 600, 4, true},
        {"2.6 mm stitches down, 89 a page", 1.3, 4, 900, true},
        {"1.52 mm stitches across, 101 a page", 0.76, 1100, 4, true},
        {"1.52 mm stitches down, 153 a page", 0.76, 4, 1600, true},
        {"0.2 mm stitches down, the tens closer than their numbers", 0.1, 20, 900, false, false},
    };
    int printed = 0;
    for (const RulerCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeChart(c.columns, c.rows);
        body_.mesh = c.mesh;
        Options(false, false, false);
        body_.flags.Set(YPrintFlags::kSeparateTable, true);
        const std::string pdf = PdfPath("rulers-" + std::to_string(++printed) + ".pdf");
        Print(pdf);
        if (c.everyOffset) {
            const bool across = c.columns > c.rows;
            const std::vector<std::int32_t>& starts = across ? body_.columnStarts : body_.rowStarts;
            std::vector<bool> firsts(10), lasts(10);
            for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
                firsts[static_cast<std::size_t>((starts[i] / 2 + 1) % 10)] = true;
                lasts[static_cast<std::size_t>(((starts[i + 1] - 1) / 2 + 1) % 10)] = true;
            }
            EXPECT_EQ(std::count(firsts.begin(), firsts.end(), true), 10) << "pages start";
            EXPECT_EQ(std::count(lasts.begin(), lasts.end(), true), 10) << "pages end";
        }
        for (int page = body_.firstChartPage; page <= body_.lastChartPage; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            ExpectClearRulers(PdfWords(pdf, page), body_, page, c.columnsWhole);
        }
    }
}

} // namespace
} // namespace printqxetest
