// A gallery of the chart overlay for a person to check: a small chart with
// every partial stitch kind in every quarter, marks of the four charsets and
// every specialty stitch and variant, with marks and in the real view at
// zooms 2, 3, 4, 8, 14 and 4 x 5.6, on linen, Aida and beads and in both
// half-drop layouts.
#include "ystitch_overlay_fixture.h"

#include "tests/window/pngwrite.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

namespace overlaytest {
namespace {

constexpr int kCols = 12;
constexpr int kRows = 8;
constexpr int kTileW = 340;
constexpr int kTileH = 228;

// Specialty stitch kinds with their variants.
struct Specialty {
    int kind;
    int variant;
};
constexpr Specialty kSpecialties[] = {{1, 0},  {1, 1},  {2, 0},  {3, 0},  {4, 0},  {5, 0},
                                      {6, 0},  {6, 1},  {7, 0},  {7, 1},  {8, 10}, {8, 11},
                                      {8, 12}, {8, 13}, {8, 14}, {8, 15}, {8, 16}, {8, 17}};

void AddSpecialty(YStitch* v, int px, int py, const Specialty& s, COLORREF colour) {
    auto* shape = new YShape;
    double frame[6];
    YShapeFrame_FromRect(px, py, px + 2, py + 2, frame);
    shape->Reset(YShape::kPolyline, frame);
    shape->colour = colour;
    ASSERT_TRUE(shape->NewPoints());
    v->BuildLineKindPoints(*shape->points, s.kind, s.variant);
    ASSERT_TRUE(v->shapes.Add(shape));
}

// The upper-left pixel of cell (col, row) in the view's half-drop layout.
YPoint CellPixel(const YStitch* v, int col, int row) {
    const auto shifted = [v](int index) { return index % 2 != v->halfDropParity; };
    return {2 * col + (v->halfDropMode == 2 && shifted(row) ? 1 : 0),
            2 * row + (v->halfDropMode == 1 && shifted(col) ? 1 : 0)};
}

void FillGallery(YStitch* v) {
    const std::vector<YChar> marks = SceneMarks();
    for (int n = 1; n <= static_cast<int>(marks.size()); ++n) {
        YStitch_MarkTable_Item* e = v->markTable.Entry(n);
        e->color = static_cast<std::int32_t>(SceneColour(n - 1));
        e->mark = marks[static_cast<std::size_t>(n - 1)];
    }
    // Rows 0 and 1, columns 0 to 7: kind k in quarter q of its own cell.
    for (int kind = 1; kind <= 4; ++kind)
        for (int q = 0; q < 4; ++q) {
            const int cell = (kind - 1) * 4 + q;
            const YPoint p = CellPixel(v, cell % 8, cell / 8);
            PutQuarter(v, p.x + (q & 1), p.y + (q >> 1), 1 + cell % 10, kind);
        }
    // A three-quarter stitch as it is stitched: a quarter and the half cross through it.
    const YPoint three = CellPixel(v, 8, 0);
    PutQuarter(v, three.x, three.y, 3, 3);
    PutQuarter(v, three.x + 1, three.y + 1, 3, 4);
    // Full crosses of every mark, the four charsets among them.
    for (int i = 0; i < 22; ++i) {
        const int cell = 9 + i;
        const YPoint p = CellPixel(v, cell % kCols, cell / kCols);
        PutCross(v, p.x, p.y, 1 + i % 10);
    }
    // A cell of one colour with a quarter stitch in it: no mark.
    const YPoint mixed = CellPixel(v, 7, 2);
    PutCross(v, mixed.x, mixed.y, 1);
    PutQuarter(v, mixed.x + 1, mixed.y + 1, 1, 2);
    // The specialty stitches over empty cells of rows 4 to 6.
    for (std::size_t i = 0; i < std::size(kSpecialties); ++i) {
        const int cell = 4 * kCols + static_cast<int>(i);
        const YPoint p = CellPixel(v, cell % kCols, cell / kCols);
        AddSpecialty(v, p.x, p.y, kSpecialties[i], SceneColour(static_cast<int>(i)));
    }
    // Row 7: crosses again.
    for (int c = 0; c < kCols; ++c) {
        const YPoint p = CellPixel(v, c, 7);
        if (p.y + 1 < 2 * kRows && p.x + 1 < 2 * kCols) PutCross(v, p.x, p.y, 1 + (c * 3) % 10);
    }
}

class OverlayGalleryTest : public OverlayTest {};

TEST_F(OverlayGalleryTest, WritesTheOverlayGallery) {
    std::vector<Look> looks;
    for (bool real : {false, true}) {
        for (double z : {2.0, 3.0, 4.0, 8.0, 14.0})
            looks.push_back({.zx = z, .zy = z, .real = real});
        looks.push_back({.zx = 4, .zy = 5.6, .real = real});
    }
    looks.push_back({.zx = 8, .zy = 8, .real = true, .aida = true});
    looks.push_back({.zx = 8, .zy = 8, .real = true, .beads = true});
    looks.push_back({.zx = 8, .zy = 8, .halfDrop = 1});
    looks.push_back({.zx = 8, .zy = 8, .real = true, .halfDrop = 2});
    std::vector<std::unique_ptr<YDIB>> tiles;
    for (const Look& look : looks) {
        YStitch* v = MakeChart(kTileW + 4, kTileH + 4, kCols, kRows);
        Show(v, look);
        FillGallery(v);
        tiles.push_back(RenderAll(v));
        ASSERT_EQ(tiles.back()->Width(), kTileW);
    }
    const int cols = 4, rows = static_cast<int>((tiles.size() + cols - 1) / cols);
    const std::vector<COLORREF> sheet = editviewtest::TileSheet(tiles, cols, rows, kTileW, kTileH);
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/chart_overlay.png", cols * kTileW,
                                  rows * kTileH, sheet));
}

} // namespace
} // namespace overlaytest
