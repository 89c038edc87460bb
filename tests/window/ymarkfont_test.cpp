#include "markfixture.h"
#include "window/ymarkfont.h"

#include <map>

namespace {

using marktest::Backend;
using marktest::CellSize;
using marktest::CodeName;
using marktest::MarkCanvas;

class MarkGlyphs : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, MarkGlyphs, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

// Small cells, the mark boxes of the chart's zoom levels, large and uneven cells.
const CellSize kAllSizes[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},
                              {7, 7},   {8, 8},   {12, 12}, {16, 16}, {24, 24}, {33, 33},
                              {48, 48}, {64, 64}, {16, 8},  {32, 8},  {8, 24},  {40, 17}};

TEST_P(MarkGlyphs, EveryGlyphStaysInsideItsCell) {
    for (const CellSize size : kAllSizes)
        for (int code = YMarkFont::kFirstCode; code <= YMarkFont::kLastCode; ++code) {
            MarkCanvas canvas(size, 8, GetParam());
            canvas.Draw(code);
            EXPECT_EQ(canvas.Outside(), 0)
                << CodeName(code) << " in " << size.width << "x" << size.height;
        }
}

} // namespace
