/*
 * Draws marks through the same rich text the chart uses and counts the pixels they leave. One test
 * lays all default marks out on a grid and saves it as a picture for viewing by eye; the other
 * draws the same codes in two charsets and demands different glyphs.
 */
#include "chart/ystitch_marks.h"

#include "tests/window/pngwrite.h"
#include "tests/window/richfixture.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The grid has 19 x 12 = 228 cells, one for each default mark; a longer list needs more rows.
constexpr int kCell = 28;
constexpr int kCols = 19;
constexpr int kRows = 12;

// A mark as the chart prints it: its rich text from x on, y its reference line.
void DrawMark(richtest::Page& page, YChar mark, int x, int y) {
    richtest::Text t;
    YStitch_MarkTable::MarkToText(mark, t.s);
    page.Draw(t, x, y);
}

// Right and bottom are inclusive. Cell 20 lies in column 1, row 1 and gives {28, 28, 55, 55}.
YRect CellRect(int i) {
    const int x = (i % kCols) * kCell, y = (i / kCols) * kCell;
    return {x, y, x + kCell - 1, y + kCell - 1};
}

TEST(MarkGallery, EveryDefaultMarkShows) {
    richtest::Page page(kCols * kCell, kRows * kCell);
    page.style.SetPixelHeight(18);
    for (int n = 1; n <= YStitch_MarkTable::kDefaultMarks; ++n) {
        const YRect r = CellRect(n - 1);
        DrawMark(page, YStitch_MarkTable::DefaultMark(n), r.left + 4, r.bottom - 5);
    }
    // Counting starts only when the whole page is drawn. Marks count from 1 and cells from 0,
    // hence n - 1.
    for (int n = 1; n <= YStitch_MarkTable::kDefaultMarks; ++n)
        EXPECT_GT(page.Count(CellRect(n - 1), richtest::kWhite, true), 4) << "mark " << n;
    std::vector<COLORREF> pixels;
    // Pixels are collected row by row from the top, in step with the width and height given to
    // WritePng.
    for (int y = 0; y < kRows * kCell; ++y)
        for (int x = 0; x < kCols * kCell; ++x)
            pixels.push_back(page.canvas.At(x, y));
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/chart_default_marks.png",
                                  kCols * kCell, kRows * kCell, pixels));
}

// The Symbol-font charset draws the byte's Symbol glyph, not the Latin letter.
TEST(MarkGallery, SymbolFontMarksAreNotTheirLatinBytes) {
    for (std::uint32_t code : {0x61u, 0x62u, 0x70u, 0x57u}) {
        richtest::Page latin(kCell, kCell), symbol(kCell, kCell);
        latin.style.SetPixelHeight(18);
        symbol.style.SetPixelHeight(18);
        DrawMark(latin, {code, kMarkLatin}, 4, kCell - 6);
        DrawMark(symbol, {code, kMarkSymbolFont}, 4, kCell - 6);
        // Both pages use the same size and position, so a differing pixel can only come from the
        // charset.
        int differing = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                differing += latin.canvas.At(x, y) != symbol.canvas.At(x, y) ? 1 : 0;
        EXPECT_GT(differing, 10) << std::hex << code;
        EXPECT_GT(symbol.Count({0, 0, kCell - 1, kCell - 1}, richtest::kWhite, true), 4)
            << std::hex << code;
    }
}

} // namespace
