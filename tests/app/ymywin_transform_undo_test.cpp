// Flips and rotations of a selection and of the whole chart, committed with
// Enter, then undone with Ctrl+Z and redone with Ctrl+Y: the planes at every
// stage and the Undo and Redo commands' states.
#include "ymywin_route_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace mywintest {
namespace {

namespace hl = yplat::headless;

constexpr COLORREF kFabric = 0xD0E8F0;

struct TransformCase {
    const char* name;
    int command;
    YRect cells; // selected cells, inclusive
    // Where the content of a cell (relative to the selection) ends up.
    std::function<YPoint(int x, int y, int w, int h)> to;
};

class TransformUndoTest : public RouteTest, public testing::WithParamInterface<TransformCase> {
protected:
    // Three cells of distinct colours, none symmetric under any transform.
    void Stitch(const YRect& c) {
        StitchCell(c.left, c.top, 1);
        StitchCell(c.left + 2, c.top, 2);
        StitchCell(c.left, c.top + 1, 3);
    }
    void Select(const YRect& c) {
        YStitch& v = W().stitch;
        v.SetTool(YDBase::kToolRange, 0);
        v.selection = {c.left * 2, c.top * 2, c.right * 2, c.bottom * 2};
        v.selectionState = 2;
        v.SetFrameMode(1);
        Pump();
    }
    void PressEnter() {
        W().stitch.SetFocus();
        hl::PressKey(VK_RETURN);
        Pump();
    }
    bool Key(std::uint32_t code) {
        YKey key;
        key.key = code;
        key.modifiers = YKey::kCtrl;
        bool stop = false;
        W().OnKeyDown(key, &stop);
        Pump();
        return stop;
    }
    // Colour and index of every pixel, and the stitch kinds.
    std::string Planes() {
        const YADIB& p = *W().stitch.GetEditImage();
        std::string s;
        for (int y = 0; y < kStitches * 2; ++y)
            for (int x = 0; x < kStitches * 2; ++x)
                s += std::to_string(p.D()->GetColor(x, y)) + ":" +
                     std::to_string(p.A()->GetPixel(x, y)) + ":" +
                     std::to_string(p.B()->GetPixel(x, y)) + ",";
        return s;
    }
    // Colour and index of a cell's first pixel.
    std::string CellAt(int column, int row) {
        const YADIB& p = *W().stitch.GetEditImage();
        return std::to_string(p.D()->GetColor(column * 2, row * 2)) + ":" +
               std::to_string(p.A()->GetPixel(column * 2, row * 2));
    }
    std::string Empty() { return std::to_string(kFabric) + ":0"; }
    // Undo and Redo enabled in the menu and on the tool bar: "undo/redo undo/redo".
    std::string UndoStates() {
        auto on = [this](std::uint16_t id) {
            return std::string(MenuEnabled(id) ? "1" : "0") + "/";
        };
        auto bar = [this](std::uint16_t id) {
            return ToolEnabled(W().mainToolBar, id) ? "1" : "0";
        };
        return on(YMyWin::kCmdUndo) + (MenuEnabled(YMyWin::kCmdRedo) ? "1 " : "0 ") +
               bar(YMyWin::kCmdUndo) + "/" + bar(YMyWin::kCmdRedo);
    }
    std::string UndoLabel() {
        YStr label;
        W().MenuBar().GetItemState(YMenu::kStateLabel, YMyWin::kCmdUndo, &label);
        return label.CStr() ? label.CStr() : "";
    }
    // Fabric of a colour no stitch has, so that vacated cells tell from white ones.
    void UseFabric() {
        YStitch& v = W().stitch;
        YADIB_ReplaceValue(v.GetEditImage(), v.background[0], kFabric, true);
        v.background[0] = kFabric;
        v.ResetUndo();
    }
};

TEST_P(TransformUndoTest, CommittedWithEnterIsOneStepOfTheMasterLog) {
    const TransformCase& c = GetParam();
    UseFabric();
    Stitch(c.cells);
    const std::string before = Planes();
    const int w = c.cells.right - c.cells.left + 1, h = c.cells.bottom - c.cells.top + 1;
    const std::string cell1 = CellAt(c.cells.left, c.cells.top);
    const std::string cell2 = CellAt(c.cells.left + 2, c.cells.top);
    const std::string cell3 = CellAt(c.cells.left, c.cells.top + 1);
    ASSERT_EQ(UndoStates(), "0/0 0/0");

    Select(c.cells);
    W().DoCommand(static_cast<std::uint16_t>(c.command));
    Pump();
    PressEnter();
    EXPECT_EQ(W().stitch.selectionState, 0) << "Enter commits";
    const std::string after = Planes();
    ASSERT_NE(after, before);
    auto at = [&](int x, int y) {
        const YPoint p = c.to(x, y, w, h);
        return CellAt(c.cells.left + p.x, c.cells.top + p.y);
    };
    EXPECT_EQ(at(0, 0), cell1);
    EXPECT_EQ(at(2, 0), cell2);
    EXPECT_EQ(at(0, 1), cell3);
    EXPECT_EQ(UndoStates(), "1/0 1/0");
    EXPECT_NE(UndoLabel(), "Undo");

    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(Planes(), before) << "after Undo";
    EXPECT_EQ(UndoStates(), "0/1 0/1");
    EXPECT_EQ(UndoLabel(), "Undo");

    EXPECT_TRUE(Key('Y'));
    EXPECT_EQ(Planes(), after) << "after Redo";
    EXPECT_EQ(UndoStates(), "1/0 1/0");

    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(Planes(), before) << "after the second Undo";
}

const TransformCase kCases[] = {
    {"FlipVertical",
     401,
     {2, 3, 5, 5},
     [](int x, int y, int, int h) {
         return YPoint{x, h - 1 - y};
     }},
    {"FlipHorizontal",
     402,
     {2, 3, 5, 5},
     [](int x, int y, int w, int) {
         return YPoint{w - 1 - x, y};
     }},
    {"Rotate90",
     410,
     {2, 3, 5, 4},
     [](int x, int y, int, int h) {
         return YPoint{h - 1 - y, x};
     }},
    {"Rotate180",
     411,
     {2, 3, 5, 4},
     [](int x, int y, int w, int h) {
         return YPoint{w - 1 - x, h - 1 - y};
     }},
    {"Rotate270",
     412,
     {2, 3, 5, 4},
     [](int x, int y, int w, int) {
         return YPoint{y, w - 1 - x};
     }},
    {"WholeChartFlipVertical",
     401,
     {0, 0, 19, 19},
     [](int x, int y, int, int h) {
         return YPoint{x, h - 1 - y};
     }},
    {"WholeChartFlipHorizontal",
     402,
     {0, 0, 19, 19},
     [](int x, int y, int w, int) {
         return YPoint{w - 1 - x, y};
     }},
    {"WholeChartRotate90",
     410,
     {0, 0, 19, 19},
     [](int x, int y, int, int h) {
         return YPoint{h - 1 - y, x};
     }},
    {"WholeChartRotate180",
     411,
     {0, 0, 19, 19},
     [](int x, int y, int w, int h) {
         return YPoint{w - 1 - x, h - 1 - y};
     }},
    {"WholeChartRotate270",
     412,
     {0, 0, 19, 19},
     [](int x, int y, int w, int) {
         return YPoint{y, w - 1 - x};
     }},
};

INSTANTIATE_TEST_SUITE_P(Transforms, TransformUndoTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TransformCase>& i) {
                             return std::string(i.param.name);
                         });

using TransformUndoCaseTest = TransformUndoTest;

// A 4 x 2 block turned right becomes 2 x 4 from the same corner: the cells it
// leaves are emptied to the fabric, and Undo brings them back.
TEST_F(TransformUndoCaseTest, TheCellsARotationLeavesAreFabricUntilUndone) {
    UseFabric();
    const YRect cells{2, 3, 5, 4};
    for (int x = 2; x <= 5; ++x)
        for (int y = 3; y <= 4; ++y)
            StitchCell(x, y, 2);
    const std::string before = Planes();
    Select(cells);
    W().DoCommand(410);
    PressEnter();
    for (int x = 4; x <= 5; ++x)
        for (int y = 3; y <= 4; ++y)
            EXPECT_EQ(CellAt(x, y), Empty()) << x << "," << y;
    for (int x = 2; x <= 3; ++x)
        for (int y = 3; y <= 6; ++y)
            EXPECT_NE(CellAt(x, y), Empty()) << x << "," << y;
    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(Planes(), before);
}

// Ctrl+Z while the turned selection is still floating writes it back and undoes it.
TEST_F(TransformUndoCaseTest, UndoBeforeEnterUndoesTheTransformNotTheStepBefore) {
    UseFabric();
    StitchCell(10, 10, 1);
    Select({10, 10, 10, 10});
    W().DoCommand(203); // Cut: a step of its own
    Pump();
    ASSERT_EQ(CellAt(10, 10), Empty());
    ASSERT_EQ(UndoStates(), "1/0 1/0");
    const YRect cells{2, 3, 5, 4};
    Stitch(cells);
    const std::string before = Planes();
    Select(cells);
    W().DoCommand(411);
    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(Planes(), before) << "the rotation undone, the cut kept";
    EXPECT_EQ(UndoStates(), "1/1 1/1");
    EXPECT_TRUE(Key('Z'));
    EXPECT_NE(CellAt(10, 10), Empty()) << "the cut undone";
}

// Two transforms of one floating selection commit as one step.
TEST_F(TransformUndoCaseTest, TwoTransformsBeforeEnterAreOneStep) {
    UseFabric();
    const YRect cells{2, 3, 5, 4};
    Stitch(cells);
    const std::string before = Planes();
    Select(cells);
    W().DoCommand(410);
    W().DoCommand(401);
    PressEnter();
    EXPECT_EQ(W().masterLog.history.GetCount(), 1);
    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(Planes(), before);
    EXPECT_EQ(UndoStates(), "0/1 0/1");
}

} // namespace
} // namespace mywintest
