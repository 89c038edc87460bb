// Places in the main window at its first size with fresh settings, and the
// chart cells as the screen shows them. The stitch tabs' page begins at
// (8, 108): the tool column's buttons are 28 pixels square, two a row, from
// (2, 2) of the page; the chart view's picture begins right of its 24-pixel
// ruler and below its status strip and ruler, 8 pixels a cell at the first zoom.
#pragma once

#include "e2e_program.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace e2e::layout {

constexpr Point kPage{8, 108};
constexpr Point kChartOrigin{109, 155};
constexpr int kCell = 8;
constexpr Point kBesidePicture{360, 450};
constexpr Point kSelectedTab{515, 164};
// The palette grid's first cell (60 by 20) and the colour list's first row (22 high).
constexpr Point kPaletteCell{416, 252};
constexpr Point kColorRow{480, 211};
constexpr std::uint32_t kFabricWhite = 0xFFFFFF;
// Buttons of the CROSS tab's drawing palette by their order.
constexpr int kRangeTool = 0, kPencil = 4;
// In the new chart dialog: the title has the focus; the stitch counts and OK.
constexpr Point kNewWidthField{216, 286}, kNewHeightField{221, 316}, kNewOk{317, 459};

constexpr Point ToolButton(int index) {
    return {kPage.x + 2 + 14 + 28 * (index % 2), kPage.y + 2 + 14 + 28 * (index / 2)};
}

// A palette cell by its 1-based column and row, and the pixel of its swatch.
inline Point PaletteCell(int column, int row) {
    return {kPaletteCell.x + 30 + 60 * (column - 1), kPaletteCell.y + 10 + 20 * (row - 1)};
}
inline Point PaletteSwatch(int column, int row) {
    return {kPaletteCell.x + 4 + 60 * (column - 1), kPaletteCell.y + 10 + 20 * (row - 1)};
}

// The centre of a chart cell, and of a grid corner.
inline Point CellCentre(int column, int row) {
    return {kChartOrigin.x + kCell * column + kCell / 2, kChartOrigin.y + kCell * row + kCell / 2};
}
inline Point GridCorner(int column, int row) {
    return {kChartOrigin.x + kCell * column, kChartOrigin.y + kCell * row};
}

// A cell's inner pixels (the grid lines lie on its first row and column).
inline std::vector<std::uint32_t> CellPixels(const Shot& shot, int column, int row) {
    std::vector<std::uint32_t> pixels;
    const Point o = GridCorner(column, row);
    for (int y = 1; y < kCell; ++y)
        for (int x = 1; x < kCell; ++x)
            pixels.push_back(shot.At(o.x + x, o.y + y));
    return pixels;
}

// A stitched cell shows its thread's colour around its mark: a quarter of the
// inner pixels at least.
inline bool CellShows(const Shot& shot, int column, int row, std::uint32_t colour) {
    const std::vector<std::uint32_t> pixels = CellPixels(shot, column, row);
    return std::count(pixels.begin(), pixels.end(), colour) * 4 >=
           static_cast<std::ptrdiff_t>(pixels.size());
}

} // namespace e2e::layout
