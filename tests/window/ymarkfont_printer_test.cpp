// Mark glyphs on printer pages: each glyph of a size and colour is recorded once and put down
// as its outlines, and looks as the glyph drawn straight.
#include "foundation/yservices.h"
#include "platform/headless_services.h"
#include "platform/wingdiplus.h"
#include "window/ydc.h"
#include "window/ymarkfont.h"
#include "window/yprinter.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Gdiplus;

constexpr COLORREF kPrintInk = RGB(20, 30, 160);
constexpr COLORREF kPrintRed = RGB(220, 0, 0);
constexpr int kPrintCell = 250; // hundredths of a millimetre
constexpr int kStep = 350;      // between cells
constexpr int kOrigin = 2000;   // the first cell's corner
constexpr int kPrintColumns = 10;

// Cell corner of glyph i, in hundredths of a millimetre from the paper's corner.
int CellX(int i) {
    return kOrigin + (i % kPrintColumns) * kStep;
}
int CellY(int i) {
    return kOrigin + (i / kPrintColumns) * kStep;
}

// Every glyph, the first half in ink, the others in red.
void DrawGlyphs(YDC* dc, const std::function<void(YMarkFont&, int code, int x, int y)>& draw) {
    YMarkFont font(dc);
    for (int i = 0; i < YMarkFont::kGlyphCount; ++i) {
        if (i == 0 || i == YMarkFont::kGlyphCount / 2) {
            SetTextColor(dc->Handle(), i == 0 ? kPrintInk : kPrintRed);
            font.SetSize(kPrintCell, kPrintCell);
        }
        draw(font, YMarkFont::kFirstCode + i, CellX(i), CellY(i));
    }
}

void DrawStraight(YMarkFont& font, int code, int x, int y) {
    for (int layer = 0, layers = 1; layer < layers; ++layer)
        layers = font.DrawGlyphLayer(code, x, y, layer);
}

void DrawPlaced(YMarkFont& font, int code, int x, int y) {
    font.DrawGlyph(code, x, y);
}

YStr MarkStr(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

class MarkFontPrinter : public ::testing::Test {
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
    // Page 1 draws every glyph straight, page 2 and 3 through the font.
    void Print(const std::string& pdf) {
        const auto straight = [](YDC* dc) { DrawGlyphs(dc, DrawStraight); };
        const auto placed = [](YDC* dc) { DrawGlyphs(dc, DrawPlaced); };
        PrintPages(pdf, {straight, placed, placed});
    }
    void PrintPages(const std::string& pdf, const std::vector<std::function<void(YDC*)>>& pages) {
        std::remove(pdf.c_str());
        YPrinter printer;
        ASSERT_TRUE(printer.Open(nullptr, MarkStr("Save as PDF")));
        ASSERT_TRUE(printer.SelectPaper("P", DMPAPER_A4));
        yplat::headless::PushFileDialogChoice(pdf);
        ASSERT_TRUE(printer.StartDoc("Marks"));
        for (const auto& draw : pages) {
            ASSERT_TRUE(printer.StartPage());
            ASSERT_NE(printer.Graphics(), nullptr);
            draw(printer.DC());
            ASSERT_TRUE(printer.EndPage());
        }
        ASSERT_TRUE(printer.EndDoc());
    }
    printtest::FakePrinting printing_;
    ULONG_PTR token_ = 0;
};

// The ink of glyph i's cell grown by 0.4 mm, in millimetres; false when there is none.
// Only white and `colour` may show there.
bool GlyphBox(const printtest::PageImage& page, int i, COLORREF colour, double box[4]) {
    const double k = page.Dpi() / 2540.0;
    const LONG x0 = std::lround((CellX(i) - 40) * k), y0 = std::lround((CellY(i) - 40) * k);
    const LONG x1 = std::lround((CellX(i) + kPrintCell + 40) * k);
    const LONG y1 = std::lround((CellY(i) + kPrintCell + 40) * k);
    LONG l = x1, t = y1, r = x0, b = y0;
    for (LONG y = y0; y < y1; ++y)
        for (LONG x = x0; x < x1; ++x) {
            const COLORREF c = page.Pixel(x, y);
            if (c == RGB(255, 255, 255)) continue;
            EXPECT_EQ(c, colour) << "glyph " << i << " at " << x << ", " << y;
            if (c != colour) return false;
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
        }
    const double mm = 25.4 / page.Dpi();
    box[0] = l * mm, box[1] = t * mm, box[2] = r * mm, box[3] = b * mm;
    return r > l;
}

// The reader draws a glyph of the font into a bitmap of the font's box (the cell) taken out to
// whole pixels and 3 more, and cuts a stroke the glyph clips at that bitmap rather than at the
// clip: a placed glyph's ink may reach 4 rendered pixels beyond its cell, and as far from the
// straight drawing's.
constexpr double kReaderCut = 4 * 25.4 / 600; // millimetres

TEST_F(MarkFontPrinter, PlacedGlyphsLieInTheirCellsAsTheGlyphsDrawnStraight) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    const std::string pdf = printtest::OutPath("markfont-printer.pdf");
    Print(pdf);
    if (HasFatalFailure()) return;
    const RECT area{200, 200, 2000, 2000}; // pixels at 600 dpi
    const printtest::PageImage straight(pdf, 1, 600, &area, false);
    const printtest::PageImage placed(pdf, 2, 600, &area, false);
    ASSERT_TRUE(straight.Loaded() && placed.Loaded());
    for (int i = 0; i < YMarkFont::kGlyphCount; ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const COLORREF colour = i < YMarkFont::kGlyphCount / 2 ? kPrintInk : kPrintRed;
        double a[4], b[4];
        ASSERT_TRUE(GlyphBox(straight, i, colour, a));
        ASSERT_TRUE(GlyphBox(placed, i, colour, b));
        const double cell[4] = {CellX(i) / 100.0, CellY(i) / 100.0, (CellX(i) + kPrintCell) / 100.0,
                                (CellY(i) + kPrintCell) / 100.0};
        for (int side = 0; side < 4; ++side) {
            EXPECT_NEAR(a[side], b[side], kReaderCut) << "side " << side;
            if (side < 2)
                EXPECT_GE(b[side], cell[side] - kReaderCut) << "side " << side;
            else
                EXPECT_LE(b[side], cell[side] + kReaderCut) << "side " << side;
        }
    }
}

// A glyph of one colour goes down as its outlines wherever it is placed: no drawing is named
// in a page's resources, so none is named twice.
TEST_F(MarkFontPrinter, PlacedGlyphsNameNoDrawingInThePageResources) {
    const std::string pdf = printtest::OutPath("markfont-printer-forms.pdf");
    Print(pdf);
    if (HasFatalFailure()) return;
    EXPECT_EQ(printtest::FormCount(pdf), 0) << "two pages of every glyph";
    EXPECT_EQ(printtest::RepeatedResourceKeys(pdf), 0);
}

// Each colour of a glyph is recorded on its own, and is the same glyphs of the document's font
// (one, or one for each clipped fill and stroke): three colours of every glyph need no more
// glyphs than one colour, and no two glyphs draw alike.
TEST_F(MarkFontPrinter, EveryColourOfAGlyphIsTheSameGlyphsOfTheFont) {
    const std::string once = printtest::OutPath("markfont-printer-once.pdf");
    Print(once);
    if (HasFatalFailure()) return;
    const std::size_t glyphs = printtest::Type3Glyphs(once).size();
    EXPECT_GE(glyphs, std::size_t{YMarkFont::kGlyphCount});
    std::vector<std::function<void(YDC*)>> pages;
    for (COLORREF colour : {kPrintInk, kPrintRed, RGB(0, 140, 0)})
        pages.push_back([colour](YDC* dc) {
            YMarkFont font(dc);
            SetTextColor(dc->Handle(), colour);
            font.SetSize(kPrintCell, kPrintCell);
            for (int i = 0; i < YMarkFont::kGlyphCount; ++i)
                font.DrawGlyph(YMarkFont::kFirstCode + i, CellX(i), CellY(i));
        });
    const std::string pdf = printtest::OutPath("markfont-printer-colours.pdf");
    PrintPages(pdf, pages);
    if (HasFatalFailure()) return;
    const std::vector<std::string> drawn = printtest::Type3Glyphs(pdf);
    EXPECT_EQ(drawn.size(), glyphs) << "every glyph in three colours";
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), drawn.size())
        << "no two glyphs draw alike";
}

} // namespace
