// The chart view's line tool for each row of the back-stitch type list: line
// type, stitch type, template kind, variant and angle, grid step, the cut
// line's own pattern and the stamp's template.
#include "mywin_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the back-stitch type list and the view state it must give. stitchType is checked
// against the line style's applicationKind, angle against its userValue1, and grid against the
// step on both axes.
struct ModeCase {
    int mode;
    int lineType;
    int stitchType;
    int kind;
    int variant;
    int angle;
    double grid;
};

// Rows that share a stitch type differ in variant and angle: modes 4 and 5 are both type 3, at 90
// and 0 degrees. For type 10 the angle is (variant - 10) * 45, so variant 13 gives 135 and variant
// 17 gives 315. The finer grids are 50 for mode 3 and 20 for mode 13.
constexpr ModeCase kModes[] = {
    {1, 1, 1, 0, 0, 0, 100},      {2, 1, 11, 0, 0, 0, 100},     {3, 4, 2, 2, 0, 0, 50},
    {4, 4, 3, 1, 1, 90, 100},     {5, 4, 3, 1, 0, 0, 100},      {6, 4, 4, 3, 0, 0, 100},
    {7, 4, 5, 4, 0, 0, 100},      {8, 4, 6, 5, 0, 0, 100},      {9, 4, 7, 6, 1, 90, 100},
    {10, 4, 7, 6, 0, 0, 100},     {11, 4, 8, 7, 1, 90, 100},    {12, 4, 8, 7, 0, 0, 100},
    {13, 1, 9, 0, 0, 0, 20},      {14, 4, 10, 8, 13, 135, 100}, {15, 4, 10, 8, 12, 90, 100},
    {16, 4, 10, 8, 11, 45, 100},  {17, 4, 10, 8, 14, 180, 100}, {18, 4, 10, 8, 10, 0, 100},
    {19, 4, 10, 8, 15, 225, 100}, {20, 4, 10, 8, 16, 270, 100}, {21, 4, 10, 8, 17, 315, 100},
};

class ResetViewToolTest : public mywintest::MyWinTest {
protected:
    // Mode 13 first, so that every other mode is seen to clear the cut-line values.
    void Reset(int mode) {
        Win().ResetViewTool(13);
        Win().ResetViewTool(mode);
    }
};

TEST_F(ResetViewToolTest, EachModeSetsTheLineToolOfItsRow) {
    YStitch& v = View();
    // The pass without the stamp comes second, so a template shape left over from the first pass
    // would be caught.
    for (const bool stamp : {true, false}) {
        Win().stampOn = stamp;
        for (const ModeCase& c : kModes) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (stamp ? " stamp" : ""));
            Reset(c.mode);
            EXPECT_EQ(v.lineType, c.lineType);
            EXPECT_EQ(v.lineStyle.applicationKind, c.stitchType);
            EXPECT_EQ(v.lineKind, c.kind);
            EXPECT_EQ(v.kindVariant, c.variant);
            EXPECT_EQ(v.lineStyle.userValue1, c.angle) << "template angle";
            EXPECT_DOUBLE_EQ(v.gridStepX, c.grid);
            EXPECT_DOUBLE_EQ(v.gridStepY, c.grid);
            // Mode 13 alone is the cut line. Its marks in the line style, 255 and 1.0, must be
            // back at zero for each other mode, although Reset has just been through mode 13.
            const bool cut = c.mode == 13;
            EXPECT_EQ(YMyWin::CutLineOn(v.lineStyle), cut);
            EXPECT_EQ(v.lineStyle.userValues2.fourth[0], cut ? 255 : 0);
            EXPECT_DOUBLE_EQ(v.lineStyle.userValues2.third, cut ? 1.0 : 0.0);
            // A template needs both the stamp switched on and line type 4. Modes 1, 2 and 13 have
            // line type 1 and so get none even with the stamp on.
            const bool templated = c.lineType == 4 && stamp;
            // An assert and not an expectation, because the checks below dereference the shape.
            ASSERT_EQ(v.templateShape != nullptr, templated);
            EXPECT_EQ((v.lineFlags & YPBoxV::kLineTemplate) != 0, templated);
            if (templated) {
                EXPECT_EQ(v.templateShape->type, YShape::kPolyline);
                EXPECT_EQ(v.templateShape->applicationKind, c.stitchType);
                ASSERT_NE(v.templateShape->points, nullptr);
                EXPECT_GT(v.templateShape->points->GetCount(), 0);
                EXPECT_EQ(v.templateShape->colour, v.foreground[0]) << "in the drawing colour";
            }
        }
    }
}

TEST_F(ResetViewToolTest, AModeOutsideTheListOnlyResets) {
    YStitch& v = View();
    Win().stampOn = true;
    // Values on both sides of the list, which runs from 1 to 21.
    for (int mode : {0, 22, -4}) {
        SCOPED_TRACE(mode);
        // Reset goes through mode 13 first, so the plain back-stitch defaults below are really
        // restored: the grid step, for one, has to return from 20 to 100.
        Reset(mode);
        EXPECT_EQ(v.lineType, 1);
        EXPECT_EQ(v.lineStyle.applicationKind, YStitch_ColTable_Item::kBackstitch);
        EXPECT_EQ(v.lineKind, 0);
        EXPECT_EQ(v.kindVariant, 0);
        EXPECT_DOUBLE_EQ(v.gridStepX, 100);
        EXPECT_FALSE(YMyWin::CutLineOn(v.lineStyle));
        EXPECT_EQ(v.templateShape, nullptr);
    }
}

TEST_F(ResetViewToolTest, TheCutLineKeepsItsPatternWhateverTheDrawingColour) {
    YStitch& v = View();
    // The table has to exist before a mark can be assigned. The assignment hands back the entry's
    // index, which is then used to give that colour a dash pattern of its own.
    v.markTable.Create();
    int entry = 0;
    YChar mark;
    ASSERT_TRUE(v.markTable.AssignDefaultMark(0x0000C8, mark, entry));
    YStitch_MarkTable_Item* item = v.markTable.Entry(entry);
    item->lineKind = 1;
    item->lineValue1 = 0x55;
    item->lineValue2 = 8;
    YStr name;
    name.AssignText("P1");
    Win().ResetViewTool(13);
    // The pattern arguments 2, 7 and 9 must not reach the line style. With the cut line active
    // only the colour is taken over, and kind 1, pattern 3 and period 4 stay.
    Win().SetCurrentColor(0, 0x0000C8, name, 2, 7, 9);
    EXPECT_EQ(v.lineStyle.colour, 0x0000C8u);
    EXPECT_EQ(v.lineStyle.lineKind, 1);
    EXPECT_EQ(v.lineStyle.pattern, 3);
    EXPECT_EQ(v.lineStyle.dashPeriod, 4);
    // Leaving the cut line lifts that protection: the next SetCurrentColor passes 1, 0x55 and 8,
    // and all three arrive in the line style.
    Win().ResetViewTool(1);
    Win().SetCurrentColor(entry, 0x0000C8, name, 1, 0x55, 8);
    EXPECT_EQ(v.lineStyle.lineKind, 1) << "a back stitch takes the colour's pattern";
    EXPECT_EQ(v.lineStyle.pattern, 0x55);
    EXPECT_EQ(v.lineStyle.dashPeriod, 8);
}

TEST_F(ResetViewToolTest, LinesKeepTheDrawingColourWhenTheRowIsNotOnThePalette) {
    YStitch& v = View();
    MakeChart(10, 10);
    YStr name;
    name.AssignText("Off the palette");
    // Puts a different colour in the chart's list, so a line tool that took its colour from the
    // list instead of the drawing colour would show 0x123456.
    ASSERT_TRUE(Win().AddColor(0x123456, name, nullptr, true, false));
    name.AssignText("P1");
    Win().SetCurrentColor(0, 0x0000C8, name, 0, 0, 0);
    // Covers both line types: modes 1 and 2 use type 1, mode 3 uses type 4.
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        Win().ResetViewTool(mode);
        EXPECT_EQ(v.lineStyle.colour, 0x0000C8u) << "the colour the drawing-colour box shows";
        EXPECT_EQ(v.lineStyle.fillColour, 0x0000C8u);
    }
}

TEST_F(ResetViewToolTest, NewLinesCarryTheStitchTypeAndAngle) {
    YStitch& v = View();
    MakeChart(10, 10);
    // Without the stamp there is no template shape, so the type and angle can come only from the
    // view's line style.
    Win().stampOn = false;
    Win().ResetViewTool(15); // buttonhole, variant 12, 90 degrees
    const double frame[6] = {0, 0, 100, 0, 0, 100};
    YShape line;
    line.Reset(v.lineType, frame);
    // This copy is what carries the stitch type and angle from the tool to a new line; for row 15
    // that is buttonhole at 90 degrees.
    YShape::CopyStyle(v.lineStyle, line);
    EXPECT_EQ(line.applicationKind, YStitch_ColTable_Item::kButtonhole);
    EXPECT_EQ(line.userValue1, 90);
}

} // namespace
