// Lines through a crop: a line on the new edge or across it moves with the
// picture, a line wholly outside goes in the same undo step, and Undo brings
// it back with the cropped pixels.
#include "tests/imaging/ypboxv_edit_fixture.h"

#include <gtest/gtest.h>

namespace editviewtest {
namespace {

// The 40 x 30 picture is cropped to the cells (5, 4)-(24, 19): the new picture
// spans x 5 to 25 and y 4 to 20 in the old vector units (one unit a pixel).
struct CropCase {
    const char* name;
    int type;
    double x0, y0, x1, y1; // corners in old units
    bool stays;
};

const CropCase kCrop[] = {
    {"on the left edge", YShape::kLine, 5, 8, 5, 12, true},
    {"on the top edge", YShape::kLine, 8, 4, 12, 4, true},
    {"on the right edge", YShape::kLine, 25, 8, 25, 12, true},
    {"on the bottom edge, drawn backwards", YShape::kLine, 12, 20, 8, 20, true},
    {"a grid step left", YShape::kLine, 4, 8, 4, 12, false},
    {"a grid step above", YShape::kLine, 8, 3, 12, 3, false},
    {"a grid step right", YShape::kLine, 26, 8, 26, 12, false},
    {"a grid step below", YShape::kLine, 8, 21, 12, 21, false},
    {"across the left edge", YShape::kLine, 2, 10, 8, 10, true},
    {"across the picture", YShape::kLine, 0, 0, 39, 29, true},
    {"off the far corner", YShape::kLine, 30, 25, 35, 28, false},
    {"a knot at the new top-left corner", YShape::kRect, 4.5, 3.5, 5.5, 4.5, true},
    {"a knot at the new bottom-right corner", YShape::kRect, 24.5, 19.5, 25.5, 20.5, true},
    {"a knot at the old top-left corner", YShape::kRect, -0.5, -0.5, 0.5, 0.5, false},
};

class LineCrop : public LineEditTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(LineCrop, KeepsLinesOnOrAcrossTheEdgeAndUndoesAsOneStep) {
    const CropCase& c = GetParam();
    YPBoxV* v = MakeLineView();
    v->GetEditImage()->D()->SetPixel(1, 1, 0x123456);
    auto* shape = new YShape;
    const double frame[6] = {c.x0, c.y0, c.x1 - c.x0, 0.0, 0.0, c.y1 - c.y0};
    shape->Reset(c.type, frame);
    ASSERT_TRUE(v->shapes.Add(shape));
    AddLine(v, 10, 10, 15, 10); // inside, as a witness
    const LineViewState before = State(v);
    v->CropToSelection(5, 4, 24, 19, false);
    ASSERT_EQ(v->GetImageSize().width, 20);
    ASSERT_EQ(v->GetImageSize().height, 16);
    ASSERT_EQ(v->shapes.Count(), c.stays ? 2 : 1);
    if (c.stays) {
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], c.x0 - 5);
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], c.y0 - 4);
    }
    const YShape* witness = v->shapes.GetAt(v->shapes.Count());
    EXPECT_DOUBLE_EQ(witness->frame[0], 5.0);
    EXPECT_DOUBLE_EQ(witness->frame[1], 6.0);
    EXPECT_EQ(v->undoList.GetCount(), 2) << "lines and pixels, one chained step";
    const LineViewState after = State(v);

    v->Undo();
    EXPECT_EQ(State(v), before) << "the line comes back with the pixels";
    EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes));
    v->Redo();
    EXPECT_EQ(State(v), after);
    EXPECT_EQ(v->shapes.Count(), c.stays ? 2 : 1);
    EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes));
}

INSTANTIATE_TEST_SUITE_P(Table, LineCrop, ::testing::ValuesIn(kCrop));

} // namespace
} // namespace editviewtest
