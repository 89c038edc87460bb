/*
 * Checks the chart view as an object: its state after construction, what its destructor frees, the
 * image planes behind the largest chart, and the two services other parts ask of it, stitch
 * templates and palette colour names. Tests that need an opened view take their dialog from the
 * shared fixture and open the view there before touching its planes. The others use a bare view,
 * which already has a record and a mark table.
 */
#include "chart/ystitch.h"

#include "controls/ylistbox_col.h"
#include "imaging/ypatline.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <type_traits>

// The chart view declares its own paint hook and stitch-shape slot.
static_assert(std::is_same_v<decltype(&YStitch::DrawOverlay),
                             void (YStitch::*)(YDC*, const YRect&, const YRect&)>);
// The type of a member pointer names the class that declares the function. If YStitch merely
// inherited this one, the type would name the base class and the build would stop here.
static_assert(std::is_same_v<decltype(&YStitch::BuildLineKindPoints),
                             void (YStitch::*)(YShapePoints&, int, int)>);

namespace {

using editviewtest::EditViewTest;

TEST(StitchView, ConstructorState) {
    YStitch v;
    EXPECT_EQ(v.viewFlags, YStitch::kShowMarks);
    // Only this one bit is required and other paint bits may be set, whereas viewFlags above must
    // match as a whole.
    EXPECT_TRUE(v.paint & YDBase::kPaintResetEmpty);
    EXPECT_EQ(v.CellSize(), 2);
    ASSERT_NE(v.Record(), nullptr);
    EXPECT_EQ(v.Record()->planeMask, 7);
    EXPECT_EQ(v.Record()->aBits, 8);
    EXPECT_EQ(v.Record()->bBits, 8);
    EXPECT_EQ(v.chartInfo.formatVersion, YStitch_ChartInfo::kFormatVersion);
    EXPECT_EQ(v.chartInfo.cloth.marker, -3);
    // The undo object has to point at this view's own mark table, not at a copy, or undoing would
    // change marks that the view does not show.
    EXPECT_EQ(v.markUndo.table, &v.markTable);
    ASSERT_TRUE(v.markTable.Present());
    // Mark entries are numbered from 1 up to and including kEntries.
    for (int n = 1; n <= YStitch_MarkTable::kEntries; ++n)
        EXPECT_FALSE(v.markTable.Entry(n)->InUse()) << n;
    EXPECT_EQ(v.colorList, nullptr);
    EXPECT_EQ(v.commentEditor, nullptr);
    EXPECT_EQ(v.finishedImage, nullptr);
    EXPECT_EQ(v.colTable.GetCount(), 0);
}

TEST(StitchView, DestructorFreesTheFinishedPicture) {
    auto* v = new YStitch;
    // The view takes ownership of the picture, so the test must not delete it. The bitmap and the
    // colour row give the destructor something real to free.
    v->finishedImage = new YDIB;
    ASSERT_TRUE(v->finishedImage->CreateScreen(24, 8, 8));
    v->colTable.AddNew()->threadName.SetText("310", false);
    delete v; // the leak checker sees what stays
}

class StitchViewTest : public EditViewTest {};

TEST_F(StitchViewTest, LargestChartHoldsThreePlanesAtTheirDepths) {
    auto* v = Keep(new YStitch);
    constexpr int kPixels = YStitch::kMaxStitches * YStitch::kCellPixels;
    ASSERT_TRUE(editviewtest::OpenView(v, dlg_, {0, 0, 299, 199}, kPixels, kPixels));
    const YADIB& planes = v->Record()->base;
    ASSERT_NE(planes.D(), nullptr);
    ASSERT_NE(planes.A(), nullptr);
    ASSERT_NE(planes.B(), nullptr);
    EXPECT_EQ(planes.D()->BitsPerPixel(), 24);
    EXPECT_EQ(planes.A()->BitsPerPixel(), 8);
    EXPECT_EQ(planes.B()->BitsPerPixel(), 8);
    EXPECT_EQ(planes.GetSize().width, kPixels);
    EXPECT_EQ(planes.GetSize().height, kPixels);
    EXPECT_EQ(v->CellSize(), 2);
    // A quarter's colour index and stitch kind live in their own planes.
    v->SetAValue(kPixels - 1, kPixels - 1, 227);
    // The last pixel of the plane, since coordinates start at 0. The value 227 fits the plane's 8
    // bits and must come back unchanged.
    EXPECT_EQ(v->GetAValue(kPixels - 1, kPixels - 1), 227u);
}

TEST_F(StitchViewTest, LineLayerBuildsItsTemplatesThroughTheChartView) {
    auto* v = Keep(new YStitch);
    ASSERT_TRUE(editviewtest::OpenView(v, dlg_, {0, 0, 199, 149}, 40, 30));
    // Working through the base pointer shows that the line layer reaches the chart's templates
    // without knowing the chart class.
    YPBoxV* layer = v;
    layer->SetLineType(YShape::kPolyline);
    layer->lineKind = 1;
    layer->kindVariant = 1;
    layer->PrepareLineTemplate();
    ASSERT_NE(layer->templateShape, nullptr);
    ASSERT_NE(layer->templateShape->points, nullptr);
    YShapePoints expected;
    // The expected points come from the template function itself, so the comparison below can be
    // exact. Whether the points are right is left to the shape tests.
    YStitch_StitchShapePoints(expected, 1, 1);
    const YShapePoints& got = *layer->templateShape->points;
    ASSERT_EQ(got.GetCount(), expected.GetCount());
    // Without this, two empty arrays would agree and the loop would check nothing.
    ASSERT_GT(got.GetCount(), 0);
    for (int i = 1; i <= got.GetCount(); ++i) {
        EXPECT_EQ(got.GetAt(i)->x, expected.GetAt(i)->x) << i;
        EXPECT_EQ(got.GetAt(i)->y, expected.GetAt(i)->y) << i;
        EXPECT_EQ(got.GetAt(i)->kind, expected.GetAt(i)->kind) << i;
    }
}

TEST_F(StitchViewTest, PaletteColorNameTakesTheFirstRowWithTheColour) {
    auto* list = Keep(new YListBox_Col);
    ASSERT_TRUE(list->Create({0, 0, 199, 99}, dlg_, 78));
    // The first and last rows share a colour under different names, so the lookup must stop at the
    // first match and answer 321, not 666.
    const struct {
        COLORREF color;
        const char* name;
    } rows[] = {{0x0000FF, "321"}, {0x00FF00, "700"}, {0x0000FF, "666"}};
    for (const auto& row : rows) {
        YLBItem_Col item;
        item.color = row.color;
        item.name.SetText(row.name, false);
        ASSERT_TRUE(list->AddItemWithUndo(item, false));
    }
    YStitch v;
    YStr name;
    // A new view has no colour list, and the lookup must then return false instead of following
    // the null pointer.
    EXPECT_FALSE(v.PaletteColorName(0x0000FF, name));
    v.colorList = list;
    ASSERT_TRUE(v.PaletteColorName(0x0000FF, name));
    EXPECT_TRUE(name.EqualsAnsi("321"));
    ASSERT_TRUE(v.PaletteColorName(0x00FF00, name));
    EXPECT_TRUE(name.EqualsAnsi("700"));
    EXPECT_FALSE(v.PaletteColorName(0x123456, name));
}

} // namespace
