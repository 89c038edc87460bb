// Crops to a given rectangle of cells: the first cell alone is a rectangle
// like any other, never the selection.
#include "editview_fixture.h"

#include <gtest/gtest.h>

namespace editviewtest {
namespace {

struct CropCase {
    const char* what;
    YRect cells;
    bool selection; // a selection elsewhere that the crop must not take
    int width;      // pixels after the crop
    int height;
    COLORREF first; // the colour at (0, 0) after the crop
};

TEST_F(EditViewTest, CropToCellsTakesTheRectangleAndNeverTheSelection) {
    const CropCase cases[] = {
        {"first cell", {0, 0, 0, 0}, false, 2, 2, 0x0000FF},
        {"first cell with a selection", {0, 0, 0, 0}, true, 2, 2, 0x0000FF},
        {"row of cells", {1, 0, 3, 0}, true, 6, 2, 0x00FF00},
        {"extended", {-1, -1, 0, 0}, false, 4, 4, 0xFFFFFF},
    };
    for (const CropCase& c : cases) {
        YDBase* v = MakeView(200, 150, 0, 20, 10, 2);
        v->GetEditImage()->D()->SetPixel(0, 0, 0x0000FF);
        v->GetEditImage()->D()->SetPixel(2, 0, 0x00FF00);
        if (c.selection) {
            v->SetTool(YDBase::kToolRange, 0);
            v->selection = {4, 4, 8, 6};
            v->selectionState = 2;
        }
        v->CropToCells(c.cells, true);
        EXPECT_EQ(v->GetImageSize().width, c.width) << c.what;
        EXPECT_EQ(v->GetImageSize().height, c.height) << c.what;
        EXPECT_EQ(v->GetEditImage()->D()->GetPixel(0, 0), c.first) << c.what;
        EXPECT_EQ(v->undoList.GetCount(), 1) << c.what;
    }
}

} // namespace
} // namespace editviewtest
