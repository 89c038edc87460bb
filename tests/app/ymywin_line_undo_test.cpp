// The line layer's steps in the master undo log on the main window: stitches
// placed by a click and by a drag, Ctrl+Z and Ctrl+Y with the OTHER tab's
// Select tool, and a run of arrow moves, each undone and redone as one step.
#include "ymywin_route_fixture.h"

#include "platform/headless_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mywintest {
namespace {

namespace hl = yplat::headless;

constexpr std::uint16_t kIdBackStitchTypes = 223;
constexpr int kOtherTab = 2;
constexpr int kBackRow = 1, kKnotRow = 3, kKlosterRow = 4;

class LineLogTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        ChooseTab(kOtherTab);
        W().SelectTool(YMyWin::kCmdDrawLine);
    }
    void Mode(int row) {
        W().backStitchTypes.SetCurSel(row, 0, false);
        W().OnCommand(kIdBackStitchTypes, YListBox::kCodeSelected, nullptr);
        Pump();
    }
    void DragCells(int c0, int r0, int c1, int r1) {
        YPoint a, b;
        ASSERT_TRUE(CellPoint(c0, r0, a));
        ASSERT_TRUE(CellPoint(c1, r1, b));
        MoveTo(&W().stitch, a.x, a.y);
        Press();
        MoveTo(&W().stitch, (a.x + b.x) / 2, (a.y + b.y) / 2);
        MoveTo(&W().stitch, b.x, b.y);
        Release();
        Pump();
    }
    void Stamp(bool on) {
        W().backStitchPalette.SetButtonFlag1(YMyWin::kCmdStamp, on ? 1 : 0);
        W().DoCommand(YMyWin::kCmdStamp);
        ASSERT_EQ(W().stampOn, on);
    }
    // The stitch kinds of the lines, in order.
    std::vector<int> Kinds() {
        std::vector<int> out;
        for (int i = 1; i <= W().stitch.shapes.Count(); ++i)
            out.push_back(W().stitch.shapes.GetAt(i)->applicationKind);
        return out;
    }
    double Top(int i) { return W().stitch.shapes.GetAt(i)->frame[1]; }
    int Cursor() { return W().masterLog.history.cursor; }
    std::string TopTag() {
        return W().masterLog.GetCurrentTag() ? W().masterLog.currentTag.CStr() : "";
    }
    void CtrlKey(UINT key) {
        SetFocus(W().stitch.Handle());
        hl::KeyDown(VK_CONTROL);
        hl::PressKey(key);
        hl::KeyUp(VK_CONTROL);
        Pump();
    }
};

using Kind = YStitch_ColTable_Item;

// A back stitch, then a knot and a Kloster block by a click with Stamp on and
// by a drag with it off: every Undo takes back the last one, every Redo puts
// it back, and a pencil stitch after a partial Undo keeps what is shown.
TEST_F(LineLogTest, ClickedAndDraggedStitchesAreOneStepEach) {
    for (bool stamp : {true, false}) {
        SCOPED_TRACE(stamp ? "stamp on" : "stamp off");
        Stamp(stamp);
        Mode(kBackRow);
        DragCells(2, 2, 5, 2);
        const auto place = [&](int row, int column) {
            Mode(row);
            if (stamp)
                ClickCell(column, 6);
            else
                DragCells(column, 6, column + 1, 7);
        };
        place(kKnotRow, 4);
        place(kKlosterRow, 8);
        const std::vector<int> all{Kind::kBackstitch, Kind::kFrenchKnot, Kind::kKlosterBlock};
        ASSERT_EQ(Kinds(), all);
        EXPECT_EQ(TopTag(), "IMG:DrawLine");
        for (size_t n = all.size(); n-- > 0;) {
            W().Undo();
            EXPECT_EQ(Kinds(), std::vector<int>(all.begin(), all.begin() + n));
        }
        for (size_t n = 1; n <= all.size(); ++n) {
            W().Redo();
            EXPECT_EQ(Kinds(), std::vector<int>(all.begin(), all.begin() + n));
        }
        W().Undo();
        W().Undo();
        W().SelectTool(YMyWin::kCmdPencil);
        ClickCell(10, 10);
        EXPECT_EQ(Kinds(), std::vector<int>{Kind::kBackstitch}) << "the shown stitch stays";
        W().Undo();
        W().Undo();
        EXPECT_EQ(Kinds(), std::vector<int>{});
        W().SelectTool(YMyWin::kCmdDrawLine);
        W().ResetUndoHistories();
    }
}

// With the OTHER tab's Select tool, one Ctrl+Z is one step and one Ctrl+Y too.
TEST_F(LineLogTest, CtrlZAndCtrlYWithTheSelectToolStepOnce) {
    Mode(kBackRow);
    DragCells(2, 2, 5, 2);
    DragCells(2, 4, 5, 4);
    W().SelectTool(YMyWin::kCmdSelectLines);
    Pump();
    ASSERT_EQ(Cursor(), 2);
    CtrlKey('Z');
    EXPECT_EQ(Cursor(), 1);
    EXPECT_EQ(W().stitch.shapes.Count(), 1);
    CtrlKey('Z');
    EXPECT_EQ(W().stitch.shapes.Count(), 0);
    CtrlKey('Y');
    EXPECT_EQ(Cursor(), 1);
    EXPECT_EQ(W().stitch.shapes.Count(), 1);
    EXPECT_DOUBLE_EQ(Top(1), 400.0) << "the stitch of row 2";
}

// Down pressed twice on a selected stitch is one "Line Moved" step: Undo puts
// the stitch back where it was drawn, Redo where the keys moved it (a grid
// step each, half a cell).
TEST_F(LineLogTest, ArrowMovesAreOneStepOfTheLog) {
    Mode(kBackRow);
    DragCells(2, 2, 5, 2);
    W().SelectTool(YMyWin::kCmdSelectLines);
    YPoint at;
    ASSERT_TRUE(CellPoint(3, 2, at));
    YPoint corner{at.x - 1, at.y - 1};
    MoveTo(&W().stitch, corner.x, corner.y);
    Press();
    Release();
    Pump();
    ASSERT_EQ(W().stitch.shapes.GetAt(1)->selected, 1);
    SetFocus(W().stitch.Handle());
    hl::PressKey(VK_DOWN);
    hl::PressKey(VK_DOWN);
    Pump();
    EXPECT_DOUBLE_EQ(Top(1), 600.0);
    EXPECT_EQ(Cursor(), 2);
    EXPECT_EQ(TopTag(), "IMG:Line Moved");
    W().Undo();
    EXPECT_DOUBLE_EQ(Top(1), 400.0);
    W().Redo();
    EXPECT_DOUBLE_EQ(Top(1), 600.0);
    W().Undo();
    W().Undo();
    EXPECT_EQ(W().stitch.shapes.Count(), 0);
}

} // namespace
} // namespace mywintest
