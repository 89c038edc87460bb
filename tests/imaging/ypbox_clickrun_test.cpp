// Quick clicks and right presses of the pixel tools through the desktop's
// mouse: a double or triple click of the pencil, the brush or a shape tool
// paints its cell once, as one undo step, and a drag from a double click
// paints on from there; clicks further apart than a double click are a step
// each. A right press during a shape drag takes the drag's band off the screen.
#include "imaging/ypbox.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace editviewtest {
namespace clickrun {
namespace {

constexpr int kZoom = 8;
constexpr int kCells = 12;
constexpr int kRight = 1;
constexpr std::uint32_t kFore[3] = {0x0000FF, 5, 1};

class ClickRunTest : public EditViewTest {
protected:
    YPBox* MakeBox(int tool) {
        YPBox* v = Keep(new YPBox);
        EXPECT_TRUE(OpenView(v, dlg_, {0, 0, 299, 249}, kCells * 2, kCells * 2,
                             {.cell = 2, .planes = true}));
        v->SetZoom(kZoom);
        std::copy(kFore, kFore + 3, v->foreground);
        v->brush = YPBox::FootprintOfSize(0, 1);
        v->SetTool(tool, 0);
        v->LayoutView();
        v->ResetUndo();
        Pump();
        return v;
    }
    // The client point in the middle of a cell.
    static YPoint CellAt(YPBox* v, int column, int row) {
        return {v->origin.x + (2 * column + 1) * kZoom, v->origin.y + (2 * row + 1) * kZoom};
    }
    // Clicks on one point; a pause longer than a double click before each
    // when they are to be separate.
    void Clicks(YPBox* v, YPoint at, int n, bool separate) {
        MoveTo(v, at.x, at.y);
        for (int i = 0; i < n; ++i) {
            if (i == 0 || separate) yplat::headless::AdvanceTime(501);
            Press();
            Release();
        }
    }
    static int Painted(YPBox* v) {
        int n = 0;
        YADIB* e = v->GetEditImage();
        for (int y = 0; y < kCells * 2; ++y)
            for (int x = 0; x < kCells * 2; ++x)
                n += e->A()->GetPixel(x, y) != 0;
        return n;
    }
    static int UndoSteps(YPBox* v) {
        int n = 0;
        while (n < 10 && v->StepUndo(false))
            ++n;
        return n;
    }
};

TEST_F(ClickRunTest, AQuickRunOfClicksIsOneStep) {
    struct Case {
        int tool, clicks;
        bool separate;
        int steps;
    };
    const Case cases[] = {
        {YPBox::kToolPencil, 1, false, 1}, {YPBox::kToolPencil, 2, false, 1},
        {YPBox::kToolPencil, 3, false, 1}, {YPBox::kToolPencil, 4, false, 1},
        {YPBox::kToolPencil, 2, true, 2},  {YPBox::kToolBrush, 2, false, 1},
        {YPBox::kToolBrush, 3, false, 1},  {YPBox::kToolBrush, 3, true, 3},
        {YPBox::kToolLine, 2, false, 1},   {YPBox::kToolBoxFill, 3, false, 1},
        {YPBox::kToolEllipse, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << ", " << c.clicks
                                        << (c.separate ? " separate" : " quick") << " clicks");
        YPBox* v = MakeBox(c.tool);
        Clicks(v, CellAt(v, 4, 5), c.clicks, c.separate);
        EXPECT_EQ(Painted(v), 4) << "the cell";
        EXPECT_EQ(UndoSteps(v), c.steps);
        EXPECT_EQ(Painted(v), 0) << "undone";
    }
}

TEST_F(ClickRunTest, ADragFromADoubleClickPaintsOnFromItsCell) {
    YPBox* v = MakeBox(YPBox::kToolPencil);
    const YPoint a = CellAt(v, 2, 3), b = CellAt(v, 6, 3);
    Clicks(v, a, 1, false);
    Press();
    MoveTo(v, (a.x + b.x) / 2, a.y);
    MoveTo(v, b.x, b.y);
    Release();
    EXPECT_EQ(Painted(v), 5 * 4) << "cells 2 to 6 of the row";
    EXPECT_EQ(UndoSteps(v), 2);
}

TEST_F(ClickRunTest, ARightPressDuringAShapeDragTakesItsBandOffTheScreen) {
    for (int tool : {YPBox::kToolLine, YPBox::kToolBoxFill, YPBox::kToolFrame,
                     YPBox::kToolEllipseFill, YPBox::kToolEllipse}) {
        SCOPED_TRACE(testing::Message() << "tool " << tool);
        YPBox* v = MakeBox(tool);
        v->Redraw();
        const auto screen = [&] {
            std::vector<COLORREF> out;
            for (int row = 0; row < kCells; ++row)
                for (int column = 0; column < kCells; ++column) {
                    const YPoint p = CellAt(v, column, row);
                    out.push_back(Pixel(v, p.x, p.y));
                }
            return out;
        };
        const std::vector<COLORREF> before = screen();
        const YPoint a = CellAt(v, 1, 2), b = CellAt(v, 9, 8);
        MoveTo(v, a.x, a.y);
        yplat::headless::AdvanceTime(501);
        Press();
        MoveTo(v, (a.x + b.x) / 2, (a.y + b.y) / 2);
        MoveTo(v, b.x, b.y);
        ASSERT_NE(screen(), before) << "the band is shown";
        Press(kRight);
        Release(kRight);
        Release();
        EXPECT_EQ(screen(), before);
    }
}

} // namespace
} // namespace clickrun
} // namespace editviewtest
