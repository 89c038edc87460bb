// A gallery of the editing view's looks for a person to check: zooms, rulers,
// marked grid lines, the centre mark, the selection frame, both half-drop
// modes and a floating selection.
#include "editview_fixture.h"

#include "tests/window/pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace editviewtest {
namespace {

constexpr int kTileW = 300;
constexpr int kTileH = 220;

// Cells coloured in bands with a few threads, as a small chart.
void Chart(YDBase* v) {
    // The thread index adds a band of five columns, a band of four rows and one extra where the
    // product divides by 7. Cell (5, 4) gives 1 + 1 + 0 = 2, so 0x40B060.
    static const COLORREF kThreads[] = {0xFFFFFF, 0x3050C0, 0x40B060, 0x20A0E0, 0x9040A0};
    const YSize size = v->GetImageSize();
    const int c = v->CellSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int cx = x / c, cy = y / c;
            const int t = ((cx / 5) + (cy / 4) + ((cx * cy) % 7 == 0 ? 1 : 0)) % 5;
            v->GetEditImage()->D()->SetPixel(x, y, kThreads[t]);
        }
}

class GalleryTest : public EditViewTest {
protected:
    // The view is 4 pixels larger than its tile each way. The picture stays 60 by 48 pixels, so a
    // cell size of 2 leaves 30 by 24 cells.
    YDBase* Tile(int rulers, int cell, double zx, double zy) {
        YDBase* v = MakeView(kTileW + 4, kTileH + 4, rulers, 60, 48, cell);
        Chart(v);
        v->SetPixelGrid(true);
        v->SetZoomXY(zx, zy);
        return v;
    }
    void Add(YDBase* v) {
        tiles_.push_back(Render(v, [v](YDC* dc) {
            // The rulers are drawn after the picture, so they lie over it. The three rectangles
            // are outputs that nothing here reads.
            v->PaintAll(dc);
            YRect strip, top, left;
            v->DrawRulers(dc, &strip, &top, &left);
        }));
    }
    std::vector<std::unique_ptr<YDIB>> tiles_;
};

TEST_F(GalleryTest, WritesTheEditViewGallery) {
    // Must stay the first tile, without rulers and at zoom 1, because the pixel checks below read
    // it at the sheet's origin.
    Add(Tile(0, 1, 1, 1));
    {
        YDBase* v = Tile(2, 2, 4, 4);
        v->rowMarks[6] = 1;
        v->columnMarks[4] = 1;
        v->paint |= YDBase::kPaintCentreMark;
        v->behaviour |= YDBase::kBehCentreArrow;
        v->mouseImage = {8, 6};
        Add(v);
    }
    {
        YDBase* v = Tile(1, 2, 1.5, 1);
        v->selection = {4, 4, 20, 14};
        v->selectionState = 2;
        v->SetFrameMode(2);
        Add(v);
    }
    {
        YDBase* v = Tile(0, 2, 4, 4);
        v->SetHalfDropMode(1);
        Add(v);
    }
    {
        YDBase* v = Tile(0, 2, 4, 4);
        v->SetHalfDropMode(2);
        Add(v);
    }
    {
        YDBase* v = Tile(2, 2, 3, 3);
        v->SetTool(YDBase::kToolRange, 0);
        v->selection = {2, 2, 12, 10};
        // Lifts the pixels while the selection still marks their source; only then is the frame
        // moved to a place of the same 11 by 9 size and the state set to 4, floating.
        v->LiftSelection({});
        v->selection = {18, 14, 28, 22};
        v->selectionState = 4;
        v->SetFrameMode(2);
        v->behaviour |= YDBase::kBehGreenFrame;
        v->viewOptions |= YDBase::kViewFloatingShown;
        Add(v);
    }
    // Three by two places hold exactly the six tiles added above; another tile needs a larger
    // sheet.
    const int cols = 3, rows = 2;
    const std::vector<COLORREF> pixels = TileSheet(tiles_, cols, rows, kTileW, kTileH);
    const std::set<COLORREF> colours(pixels.begin(), pixels.end());
    // The chart has five colours, so more than ten means that grid, rulers, frames or marks were
    // drawn too.
    EXPECT_GT(colours.size(), 10u);
    // The first tile shows the chart pixel for pixel, the view's grey beyond it.
    const auto at = [&](int x, int y) {
        // Rows of the sheet are 900 pixels long, so (5, 4) is at index 3605.
        return pixels[static_cast<std::size_t>(y * cols * kTileW + x)];
    };
    // The values follow from the formula in Chart: (24, 9) gives 4 + 2 + 0 = 6, which wraps to 1.
    // The last point lies outside the 60 by 48 picture.
    ytest::ExpectPixels(at, {{0, 0, 0x3050C0},
                             {5, 4, 0x40B060},
                             {24, 9, 0x3050C0},
                             {59, 47, 0x40B060},
                             {100, 100, RGB(140, 140, 140)}});
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/editview_gallery.png", cols * kTileW,
                                  rows * kTileH, pixels));
}

} // namespace
} // namespace editviewtest
