// Writes every mark glyph at a small, the chart's usual and a large cell size,
// drawn with GDI (left) and GDI+ (right), to mark_glyphs.png for a person to
// look at. Each cell shows on white over a grey ground; small cells are magnified.
#include "markfixture.h"
#include "platform/winres.h"
#include "pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <algorithm>

namespace {

using marktest::Backend;

// Thirteen columns by seven rows give 91 cells, one for each code from 0x2021 to 0x207B. CellOf
// does not check its index, so a glyph 91 would land in an eighth row below the panel.
constexpr int kMarkColumns = 13;
constexpr int kMarkRows = 7;
constexpr int kMarkGap = 3;
constexpr COLORREF kGround = RGB(200, 200, 200);
constexpr COLORREF kSeparator = RGB(90, 90, 90);

// Pixels lie row by row from the top. At checks nothing, so pixels must hold width * height
// entries before it is used.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// One gap goes before each cell and one after the last: 13 cells of 6 pixels take 13 * 9 + 3 =
// 120.
int PanelSide(int cells, int cell) {
    return cells * (cell + kMarkGap) + kMarkGap;
}

// The right and bottom edges are inclusive. Index 14 with cells of 6 is column 1 of row 1, which
// gives {12, 12, 17, 17}.
YRect CellOf(int index, int cell) {
    const int x = kMarkGap + (index % kMarkColumns) * (cell + kMarkGap);
    const int y = kMarkGap + (index / kMarkColumns) * (cell + kMarkGap);
    return {x, y, x + cell - 1, y + cell - 1};
}

Image DrawPanel(int cell, Backend backend) {
    Image image{PanelSide(kMarkColumns, cell), PanelSide(kMarkRows, cell), {}};
    gditest::Canvas canvas(image.width, image.height);
    canvas.Fill(kGround);
    YBrush white(RGB(255, 255, 255));
    for (int i = 0; i < YMarkFont::kGlyphCount; ++i) {
        const YRect r = CellOf(i, cell);
        // FillRect leaves out the right and bottom edges, so the inclusive cell is widened by one.
        const RECT cellRect{r.left, r.top, r.right + 1, r.bottom + 1};
        FillRect(canvas.dc.Handle(), &cellRect, static_cast<HBRUSH>(white.Handle()));
    }
    // The font takes its colour from the text colour at SetSize, so black has to be set first.
    SetTextColor(canvas.dc.Handle(), RGB(0, 0, 0));
    {
        // For GDI this stays null. Declared before the font, it outlives it, and both are gone
        // before the pixels are read below.
        std::unique_ptr<YGraphics> g;
        if (backend == Backend::GdiPlus) g = std::make_unique<YGraphics>(&canvas.dc);
        YMarkFont font(&canvas.dc);
        font.SetSize(cell, cell);
        for (int i = 0; i < YMarkFont::kGlyphCount; ++i) {
            const YRect r = CellOf(i, cell);
            font.DrawGlyph(YMarkFont::kFirstCode + i, r.left, r.top);
        }
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(canvas.At(x, y));
    return image;
}

// Pastes `panel` magnified `zoom` times with its top-left at (x, y).
void Paste(Image& target, const Image& panel, int zoom, int x, int y) {
    // Integer division repeats each panel pixel zoom times both ways: at zoom 3, columns 0 to 2
    // read panel column 0. Nothing is clipped, so the target must have room.
    for (int py = 0; py < panel.height * zoom; ++py)
        for (int px = 0; px < panel.width * zoom; ++px)
            target.At(x + px, y + py) =
                panel.pixels[static_cast<std::size_t>(py / zoom) * panel.width + px / zoom];
}

class MarkGallery : public drawtest::GdiPlusTest {};

TEST_F(MarkGallery, WritesAllGlyphsAtThreeSizes) {
    const struct {
        int cell;
        int zoom;
    } kSizes[] = {{6, 6}, {16, 3}, {48, 1}};
    std::vector<std::pair<Image, int>> panels;
    Image gallery;
    // Panels go in as pairs, GDI at the even index and GDI+ right after it; the loops below step
    // by two and rely on this.
    for (const auto& size : kSizes)
        for (Backend backend : {Backend::Gdi, Backend::GdiPlus})
            panels.emplace_back(DrawPanel(size.cell, backend), size.zoom);
    // Each panel: the grey ground, a white cell corner and the filled square's middle.
    for (auto& entry : panels) {
        Image& panel = entry.first;
        // Undoes PanelSide: (120 - 3) / 13 - 3 = 6.
        const int cell = (panel.width - kMarkGap) / kMarkColumns - kMarkGap;
        SCOPED_TRACE(testing::Message() << "cell " << cell);
        const YRect dot = CellOf(11, cell), square = CellOf(3, cell);
        ytest::ExpectPixels(
            [&](int x, int y) { return panel.At(x, y); },
            {{0, 0, kGround},
             {dot.left, dot.top, RGB(255, 255, 255)},
             {(square.left + square.right) / 2, (square.top + square.bottom) / 2, RGB(0, 0, 0)}});
    }
    // The sheet is as wide as its widest pair, 2 * 250 * 3 + 8 = 1508 for cells of 16, while the
    // heights add up.
    for (std::size_t i = 0; i < panels.size(); i += 2) {
        const Image& p = panels[i].first;
        gallery.width = std::max(gallery.width, 2 * p.width * panels[i].second + 8);
        gallery.height += p.height * panels[i].second + 8;
    }
    gallery.pixels.assign(static_cast<std::size_t>(gallery.width) * gallery.height, kSeparator);
    int y = 0;
    for (std::size_t i = 0; i < panels.size(); i += 2) {
        const int zoom = panels[i].second;
        Paste(gallery, panels[i].first, zoom, 0, y);
        Paste(gallery, panels[i + 1].first, zoom, panels[i].first.width * zoom + 8, y);
        y += panels[i].first.height * zoom + 8;
    }
    const std::string path = ytest::OutDir().string() + "/mark_glyphs.png";
    ASSERT_TRUE(pngtest::WritePng(path, gallery.width, gallery.height, gallery.pixels));

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    yplat::DecodedImage decoded;
    ASSERT_TRUE(yplat::DecodePng(bytes.data(), bytes.size(), decoded));
    EXPECT_EQ(decoded.width, gallery.width);
    EXPECT_EQ(decoded.height, gallery.height);
}

} // namespace
