// The main window's members as construction leaves them.
#include "mywin_fixture.h"

#include <gtest/gtest.h>

namespace {

using MyWinMembersTest = mywintest::MyWinTest;

// The checks read a window object that has been constructed but has no window handle yet, so what
// they see comes from construction alone.
TEST_F(MyWinMembersTest, ConstructionTiesTheMembersAndResetsTheDocumentState) {
    YMyWin& win = Win();
    EXPECT_EQ(win.stitch.colorList, &win.colorList);
    EXPECT_EQ(win.colorList.Undo().owner, &win.colorList);
    EXPECT_EQ(win.nextColorNumber, 1);
    EXPECT_EQ(win.stitchTotal, 0);
    EXPECT_TRUE(win.masterLogOn);
    EXPECT_EQ(win.masterLog.GetCurrentRecord(), nullptr);
    EXPECT_FALSE(win.readOnly);
    EXPECT_FALSE(win.lockedEditing);
    EXPECT_EQ(win.chartPath.Count(), 0);
    EXPECT_EQ(win.Handle(), nullptr) << "no window";
    EXPECT_EQ(win.palette.GetImageSize().width, 10);
    EXPECT_EQ(win.palette.GetImageSize().height, 11);
}

TEST_F(MyWinMembersTest, TheChartViewHoldsItsThreePlanes) {
    MakeChart(3, 2);
    const YADIB& planes = Planes();
    // Asserted and not merely expected, because the depth checks at the end call through both
    // pointers.
    ASSERT_NE(planes.A(), nullptr);
    ASSERT_NE(planes.B(), nullptr);
    // A cell takes two pixels each way, so a chart of 3 by 2 cells gives a picture of 6 by 4.
    EXPECT_EQ(planes.D()->Width(), 6);
    EXPECT_EQ(planes.D()->Height(), 4);
    EXPECT_EQ(planes.D()->BitsPerPixel(), 24);
    EXPECT_EQ(planes.A()->BitsPerPixel(), 8);
    EXPECT_EQ(planes.B()->BitsPerPixel(), 8);
}

} // namespace
