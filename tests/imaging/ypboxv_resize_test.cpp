// Lines through a crop: a line on the new edge stays as it is, one across it is
// cut where it meets the edge (its direction kept), a line wholly outside goes,
// all in the same undo step; Undo brings them back whole with the cropped pixels,
// and an extension afterwards leaves the cut lines as they are.
#include "tests/imaging/ypboxv_edit_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace editviewtest {
namespace {

// The 40 x 30 picture is cropped to the cells (5, 4)-(24, 19): the new picture
// spans x 5 to 25 and y 4 to 20 in the old vector units (one unit a pixel).
struct CropCase {
    const char* name;
    int type;
    double x0, y0, x1, y1; // corners in old units
    bool stays;
    double kept[4]; // the frame's start and end in the new units
};

const CropCase kCrop[] = {
    {"on the left edge", YShape::kLine, 5, 8, 5, 12, true, {0, 4, 0, 8}},
    {"on the top edge", YShape::kLine, 8, 4, 12, 4, true, {3, 0, 7, 0}},
    {"on the right edge", YShape::kLine, 25, 8, 25, 12, true, {20, 4, 20, 8}},
    {"on the bottom edge, drawn backwards", YShape::kLine, 12, 20, 8, 20, true, {7, 16, 3, 16}},
    {"a grid step left", YShape::kLine, 4, 8, 4, 12, false, {}},
    {"a grid step above", YShape::kLine, 8, 3, 12, 3, false, {}},
    {"a grid step right", YShape::kLine, 26, 8, 26, 12, false, {}},
    {"a grid step below", YShape::kLine, 8, 21, 12, 21, false, {}},
    {"touching the left edge from outside", YShape::kLine, 2, 8, 5, 8, false, {}},
    {"across the left edge", YShape::kLine, 2, 10, 8, 10, true, {0, 6, 3, 6}},
    {"across the top edge, slanted", YShape::kLine, 10, 14, 14, 0, true, {5, 10, 7.857143, 0}},
    {"across the right edge, drawn backwards", YShape::kLine, 30, 6, 20, 16, true, {20, 7, 15, 12}},
    {"across the bottom edge", YShape::kLine, 12, 10, 12, 28, true, {7, 6, 7, 16}},
    {"across the picture", YShape::kLine, 0, 0, 39, 29, true, {0.37931, 0, 20, 14.589744}},
    {"off the far corner", YShape::kLine, 30, 25, 35, 28, false, {}},
    {"a knot across the new top-left corner",
     YShape::kRect,
     4.5,
     3.5,
     5.5,
     4.5,
     true,
     {0, 0, 0.5, 0.5}},
    {"a knot across the new bottom-right corner",
     YShape::kRect,
     24.5,
     19.5,
     25.5,
     20.5,
     true,
     {19.5, 15.5, 20, 16}},
    {"a knot at the old top-left corner", YShape::kRect, -0.5, -0.5, 0.5, 0.5, false, {}},
};

void ExpectFrame(const YShape& s, const double kept[4], double dx = 0, double dy = 0) {
    const double held[4] = {s.frame[0], s.frame[1], s.frame[0] + s.frame[2],
                            s.frame[1] + s.frame[5]};
    const double want[4] = {kept[0] + dx, kept[1] + dy, kept[2] + dx, kept[3] + dy};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(held[i], want[i], 1e-5) << "coordinate " << i;
    EXPECT_EQ(s.frame[3], 0.0);
    EXPECT_EQ(s.frame[4], 0.0);
}

class LineCrop : public LineEditTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(LineCrop, CutsLinesAtTheEdgeAndUndoesAsOneStep) {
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
    if (c.stays) ExpectFrame(*v->shapes.GetAt(1), c.kept);
    const double witness[4] = {5, 6, 10, 6};
    ExpectFrame(*v->shapes.GetAt(v->shapes.Count()), witness);
    EXPECT_EQ(v->undoList.GetCount(), 2) << "lines and pixels, one chained step";
    const LineViewState after = State(v);

    v->Undo();
    EXPECT_EQ(State(v), before) << "the line comes back whole with the pixels";
    EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes));
    v->Redo();
    EXPECT_EQ(State(v), after);
    EXPECT_EQ(v->shapes.Count(), c.stays ? 2 : 1);
    EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes));

    // The picture grows back to its old size: the cut line stays cut.
    v->CropToSelection(-5, -4, 34, 25, false);
    ASSERT_EQ(v->GetImageSize().width, 40);
    ASSERT_EQ(v->shapes.Count(), c.stays ? 2 : 1);
    if (c.stays) ExpectFrame(*v->shapes.GetAt(1), c.kept, 5, 4);
}

std::string CropName(const ::testing::TestParamInfo<CropCase>& i) {
    std::string name;
    for (const char* p = i.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, LineCrop, ::testing::ValuesIn(kCrop), CropName);

} // namespace
} // namespace editviewtest
