// layer: app
// What the main-window benchmarks fill their palettes and charts with: named
// palette cells, and cells stitched at random.
#pragma once

#include "app/ystitchpal.h"

#include <cstdint>
#include <random>
#include <string>

namespace mywin_bench {

// A palette of columns x rows cells, filled down each column: cell i holds
// colour(i), named "100" + i.
template <class ColourOf>
void FillPalette(YStitchPal& palette, int columns, int rows, int count, ColourOf colour) {
    palette.Setup(0, columns, rows);
    palette.AllocTextTables(count);
    YADIB& planes = *palette.GetEditImage();
    for (int i = 0; i < count; ++i) {
        const int x = i / rows, y = i % rows;
        planes.D()->SetPixel(x, y, colour(i));
        const std::string name = std::to_string(100 + i);
        palette.Table(YPalWin::kTableNames)
            ->GetAt(palette.CellIndex(x, y))
            ->AssignText(name.c_str());
    }
    palette.MarkPlanesChanged();
}

// Every stitch cell (2 x 2 pixels) in colour(c) with the index index(c), c
// one of `colours` thrown by the generator; one cell in eight left bare.
template <class ColourOf, class IndexOf>
void StitchAtRandom(YADIB& planes, int colours, ColourOf colour, IndexOf index,
                    std::mt19937& random) {
    const YSize size = planes.GetSize();
    for (int y = 0; y < size.height; y += 2)
        for (int x = 0; x < size.width; x += 2) {
            const int c = static_cast<int>(random() % static_cast<unsigned>(colours));
            if (random() % 8 == 0) continue;
            for (int q = 0; q < 4; ++q) {
                planes.D()->SetPixel(x + q % 2, y + q / 2, colour(c));
                planes.A()->SetPixel(x + q % 2, y + q / 2, index(c));
            }
        }
}

} // namespace mywin_bench
