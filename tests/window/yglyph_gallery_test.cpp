// Draws every glyph shape and themed frame, with GDI on the left and GDI+ on
// the right, into one PNG under the test output folder for a person to look at.
#include "drawfixture.h"
#include "pngfile.h"
#include "window/yatexit.h"
#include "window/ydraw.h"
#include "window/yglyph.h"
#include "window/yuicolors.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using drawtest::Backend;
using drawtest::Surface;

// Each cell is 28 pixels square, so a panel is 8 * 28 = 224 wide and 9 * 28 = 252 high. A 16 pixel
// glyph starting at offset 6 keeps a margin of 6 on all sides.
constexpr int kCell = 28;
constexpr int kColumns = 8;
constexpr int kRows = 9;
constexpr int kGap = 12;
constexpr int kPanelWidth = kCell * kColumns;
constexpr int kPanelHeight = kCell * kRows;

// The glyph's 16 by 16 rectangle inside the grid cell.
YRect GlyphRect(int column, int row) {
    // The right and bottom edges are inclusive, hence 15 and not 16. Cell (4, 0) gives x from 118
    // to 133 and y from 6 to 21.
    const int x = column * kCell + 6, y = row * kCell + 6;
    return {x, y, x + 15, y + 15};
}

// The ink pen again after a fill or another pen, in either back end.
void InkPen(Surface& s, GpPen* ink) {
    if (s.graphics())
        s.graphics()->SetPen(ink);
    else
        s.dc()->Select(s.pen());
}

// The last line in each direction is clamped into the panel: column 8 would fall on x = 224, one
// past the end, and is drawn at 223. The grid changes the selected pen, so the ink pen has to be
// put back before glyphs are drawn.
void CellGrid(Surface& s, GpPen* ink) {
    YUIColors_UsePen(s.dc(), 23);
    for (int c = 0; c <= kColumns; ++c)
        YDC_DrawVLine(s.dc(), std::min(c * kCell, kPanelWidth - 1), 0, kPanelHeight - 1);
    for (int r = 0; r <= kRows; ++r)
        YDC_DrawHLine(s.dc(), 0, kPanelWidth - 1, std::min(r * kCell, kPanelHeight - 1));
    InkPen(s, ink);
}

// Rows 0-5: the arrow flags; columns 0-3 filled, 4-7 stepped, by direction.
void Arrows(Surface& s) {
    // The index is the row in the picture, and each flag is combined with a direction from 0 to 3.
    const int variants[] = {0, kArrowBar, kArrowDouble, kArrowNarrow, kArrowFramed, kArrowBaseLine};
    for (int row = 0; row < 6; ++row)
        for (int direction = 0; direction < 4; ++direction) {
            YDC_DrawArrowGlyph(s.dc(), variants[row] | direction, GlyphRect(direction, row));
            YDC_DrawArrowGlyphEx(s.dc(), variants[row] | direction, GlyphRect(4 + direction, row));
        }
}

// Row 6: triangles 1-4 and arrow heads; row 7: ticks and line glyphs.
void Shapes(Surface& s, GpPen* ink) {
    for (int kind = 1; kind <= 4; ++kind)
        YDC_DrawTriangle(s.dc(), kind, GlyphRect(kind - 1, 6));
    // Tip offsets inside the 16 pixel rectangle, indexed by direction. A head of size 10 runs 10
    // pixels back from its tip, so the first one covers columns 2 to 12 and stays in its
    // rectangle.
    const YPoint tips[4] = {{2, 8}, {13, 8}, {8, 2}, {8, 13}};
    for (int direction = 0; direction < 4; ++direction) {
        const YRect r = GlyphRect(4 + direction, 6);
        YDC_DrawArrowHead(s.dc(), 10, direction, r.left + tips[direction].x,
                          r.top + tips[direction].y);
    }
    // The tick and line glyphs below use the selected pen, so the ink pen is restored after the
    // filled shapes.
    InkPen(s, ink);
    YDC_DrawTick(s.dc(), 2, GlyphRect(0, 7));
    YDC_DrawTick(s.dc(), 3, GlyphRect(1, 7));
    YDC_DrawArrowLines(s.dc(), 0, GlyphRect(2, 7));
    YDC_DrawArrowLines(s.dc(), 1, GlyphRect(3, 7));
    const YRect cell = GlyphRect(4, 7);
    YDC_DrawArrowInCell(s.dc(), 1, cell.left, cell.bottom);
    YBrush grey(RGB(190, 190, 190));
    const YRect inset = GlyphRect(5, 7);
    YDC_FillCellInset(s.dc(), &grey, inset.left, inset.bottom);
    InkPen(s, ink);
    YDC_DrawSideArrowLines(s.dc(), GlyphRect(6, 7));
}

// Row 8: the themed frames in the table's colours.
void Frames(Surface& s) {
    YDC_DrawFocusBorder(s.dc(), GlyphRect(0, 8));
    YDC_DrawEllipseFrameUI(s.dc(), GlyphRect(1, 8));
    YDC_FillRectUI(s.dc(), GlyphRect(2, 8), 0);
    YDC_FillRectUI(s.dc(), GlyphRect(3, 8), 1);
    const YRect raised = GlyphRect(4, 8), pressed = GlyphRect(5, 8);
    // Three pixels beyond the glyph rectangle on each side makes a 22 pixel frame, which leaves 3
    // pixels to the cell edges.
    YDC_DrawButtonFrame(s.dc(),
                        {raised.left - 3, raised.top - 3, raised.right + 3, raised.bottom + 3}, 30,
                        false, true);
    YDC_DrawButtonFrame(s.dc(),
                        {pressed.left - 3, pressed.top - 3, pressed.right + 3, pressed.bottom + 3},
                        35, true, true);
}

// Here width is that of the whole picture and not of the panel, because it sets the row stride of
// the buffer. With offsetX = 236 the panel's pixel (0, 0) lands at byte 708. The buffer must
// already have its full size.
void CopyPanel(Surface& s, int offsetX, int width, std::vector<std::uint8_t>& rgb) {
    for (int y = 0; y < kPanelHeight; ++y)
        for (int x = 0; x < kPanelWidth; ++x) {
            const COLORREF c = s.At(x, y);
            const std::size_t at = (static_cast<std::size_t>(y) * width + offsetX + x) * 3;
            rgb[at] = GetRValue(c);
            rgb[at + 1] = GetGValue(c);
            rgb[at + 2] = GetBValue(c);
        }
}

class GlyphGallery : public drawtest::GdiPlusTest {
protected:
    void SetUp() override {
        drawtest::GdiPlusTest::SetUp();
        // Runs whatever earlier tests left on the chain before the colour scheme is set.
        YAtExitChain_Run();
        ASSERT_TRUE(YUIColors_SetScheme());
    }
    void TearDown() override {
        // The chain runs before the base class tears down, so its release functions still find
        // what the base class set up.
        YAtExitChain_Run();
        drawtest::GdiPlusTest::TearDown();
    }
};

TEST_F(GlyphGallery, WritesEveryShapeToOnePicture) {
    // The picture is 224 * 2 + 12 = 460 pixels wide. CopyPanel does not touch the gap, which
    // therefore keeps the white of the initial 0xFF bytes.
    constexpr int width = kPanelWidth * 2 + kGap;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * kPanelHeight * 3, 0xFF);
    int offsetX = 0;
    for (Backend backend : {Backend::Gdi, Backend::GdiPlus}) {
        Surface s(kPanelWidth, kPanelHeight, backend);
        // Taken before anything is drawn, since the grid and the fills change the current pen.
        // Under GDI it stays null and InkPen uses the surface's own pen.
        GpPen* ink = s.graphics() ? s.graphics()->Pen() : nullptr;
        CellGrid(s, ink);
        Arrows(s);
        Shapes(s, ink);
        Frames(s);
        CopyPanel(s, offsetX, width, rgb);
        offsetX += kPanelWidth + kGap;
    }
    // Reads from the assembled buffer and not from a surface, so the checks also cover the copying
    // and the panel offsets.
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    };
    for (int panel : {0, kPanelWidth + kGap}) {
        SCOPED_TRACE(panel ? "GDI+" : "GDI");
        // The same points are tested in both panels. Points (14, 14) and (126, 14) are both at (8,
        // 8) within their glyph rectangles, in columns 0 and 4, while (3, 3) lies in the margin of
        // the first cell.
        ytest::ExpectPixels([&](int x, int y) { return at(panel + x, y); },
                            {{0, 5, YUIColors_Color(23)}, // the cell grid
                             {3, 3, drawtest::kPaper},
                             {14, 14, drawtest::kFill},   // inside the filled left arrow
                             {126, 14, drawtest::kInk}}); // inside the stepped one
    }
    const std::string path = ytest::OutDir().string() + "/glyph_gallery.png";
    EXPECT_TRUE(pngfile::Write(path, width, kPanelHeight, rgb)) << path;
}

} // namespace
