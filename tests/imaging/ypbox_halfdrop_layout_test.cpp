// The half-drop layout of two-pixel cells as the view gives it, and the
// gestures that follow it: a paste at the menu point, a range moved by the
// pointer, the cell cursor and the brush frame, each in a shifted and an
// unshifted column (mode 1) or row (mode 2), land on the cell the layout places.
#include "imaging/ypbox.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editviewtest {
namespace halfdroplayout {
namespace {

constexpr int kZoom = 10;
constexpr int kWidth = 40, kHeight = 30;

// The top-left pixel of cell (column, row) in the layout: shifted columns
// (mode 1) lie a pixel lower, shifted rows (mode 2) a pixel to the right.
YPoint Expected(int mode, int parity, int column, int row) {
    const auto shifted = [parity](int i) { return ((i % 2) + 2) % 2 != parity; };
    return {2 * column + (mode == 2 && shifted(row) ? 1 : 0),
            2 * row + (mode == 1 && shifted(column) ? 1 : 0)};
}

struct Place {
    int mode;
    bool shifted;
};

std::vector<Place> Places() {
    return {{1, false}, {1, true}, {2, false}, {2, true}};
}

std::string Describe(const Place& p) {
    return "mode " + std::to_string(p.mode) + (p.shifted ? " shifted" : " unshifted");
}

class HalfDropLayoutTest : public EditViewTest {
protected:
    YPBox* MakeBox(int mode) {
        YPBox* v = Keep(new YPBox);
        EXPECT_TRUE(
            OpenView(v, dlg_, {0, 0, 299, 249}, kWidth, kHeight, {.cell = 2, .planes = true}));
        v->SetZoom(kZoom);
        v->SetHalfDropMode(mode);
        v->ClearEdgeLine();
        v->SetClipboardFormat(kClipFormat);
        v->undoWord |= YDBase::kUndoRecording;
        v->LayoutView();
        v->ResetUndo();
        Pump();
        TakeCommands();
        return v;
    }
    // Column 5 or 4 and row 6 in mode 1, the other way in mode 2.
    static YPoint CellOf(const Place& p) {
        const int line = p.shifted ? 5 : 4;
        return p.mode == 1 ? YPoint{line, 6} : YPoint{6, line};
    }
    // The client point in the middle of a picture pixel.
    static YPoint ClientOf(YPBox* v, YPoint pixel) {
        int sx = 0, sy = 0;
        v->GetScrollPos(&sx, &sy);
        return {v->origin.x + (pixel.x - sx) * kZoom + kZoom / 2,
                v->origin.y + (pixel.y - sy) * kZoom + kZoom / 2};
    }
    // The client point over the lower right quarter of a cell.
    static YPoint ClientOfCell(YPBox* v, int mode, YPoint cell) {
        const YPoint p = Expected(mode, 0, cell.x, cell.y);
        return ClientOf(v, {p.x + 1, p.y + 1});
    }
    static void ExpectAt(const YRect& r, YPoint want, const char* what) {
        EXPECT_EQ(r.left, want.x) << what;
        EXPECT_EQ(r.top, want.y) << what;
    }
};

TEST_F(HalfDropLayoutTest, CellsArePlacedAndFoundByOneRuleOnBothSidesOfZero) {
    for (int mode : {0, 1, 2})
        for (int parity : {0, 1}) {
            YPBox* v = MakeBox(mode);
            v->halfDropParity = parity;
            for (int column = -3; column <= 3; ++column)
                for (int row = -3; row <= 3; ++row) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << " parity " << parity
                                                    << " cell " << column << "," << row);
                    const YPoint want = Expected(mode, parity, column, row);
                    const YPoint at = v->CellPlace(column, row);
                    EXPECT_EQ(at.x, want.x);
                    EXPECT_EQ(at.y, want.y);
                    for (int q = 0; q < 4; ++q) {
                        const YPoint cell = v->CellIndex(at.x + q % 2, at.y + q / 2);
                        EXPECT_EQ(cell.x, column) << "quarter " << q;
                        EXPECT_EQ(cell.y, row) << "quarter " << q;
                        const YPoint origin = v->CellOrigin(at.x + q % 2, at.y + q / 2);
                        EXPECT_EQ(origin.x, at.x) << "quarter " << q;
                        EXPECT_EQ(origin.y, at.y) << "quarter " << q;
                    }
                }
        }
}

TEST_F(HalfDropLayoutTest, APasteAtTheMenuPointLandsOnTheCellUnderIt) {
    for (const Place& p : Places()) {
        SCOPED_TRACE(Describe(p));
        YPBox* v = MakeBox(p.mode);
        v->SetTool(YDBase::kToolRange, 0);
        v->selection = {2, 2, 5, 5};
        v->selectionState = 2;
        v->SetFrameMode(1);
        v->Copy(false);
        v->EndToolOperation(v->tool);
        const YPoint cell = CellOf(p);
        v->contextPoint = ClientOfCell(v, p.mode, cell);
        v->paint |= YDBase::kPaintAtMenuPoint;
        v->Paste();
        ExpectAt(v->selection, Expected(p.mode, 0, cell.x, cell.y), "the paste's top-left");
        v->EndToolOperation(v->tool);
    }
}

// A range of cells dragged from a cell to the next column's (mode 1) or row's
// (mode 2) moves by the step between the two cells of the layout, so that
// every cell of it lands on a whole cell.
TEST_F(HalfDropLayoutTest, ARangeDraggedMovesByTheStepBetweenTheCellsOfTheLayout) {
    for (const Place& p : Places()) {
        for (bool copy : {false, true}) {
            SCOPED_TRACE(Describe(p) + (copy ? " copy" : " move"));
            YPBox* v = MakeBox(p.mode);
            v->SetTool(YDBase::kToolRange, 0);
            v->selection = {4, 4, 14, 14};
            v->selectionState = 2;
            v->SetFrameMode(1);
            const YRect before = v->SelectionCells();
            const YPoint from = CellOf(p);
            const YPoint to = p.mode == 1 ? YPoint{from.x + 1, from.y} : YPoint{from.x, from.y + 1};
            const YPoint a = ClientOfCell(v, p.mode, from), b = ClientOfCell(v, p.mode, to);
            const std::uint16_t keys = copy ? YMouseEvent::kCtrl : 0;
            v->OnMouseMove(MouseAt(a.x, a.y, YMouseEvent::kNone, 0, keys));
            v->OnButtonDown(MouseAt(a.x, a.y, YMouseEvent::kEventLeft, YMouseEvent::kLeft, keys));
            v->OnMouseMove(MouseAt(b.x, b.y, YMouseEvent::kNone, YMouseEvent::kLeft, keys));
            v->OnButtonUp(MouseAt(b.x, b.y, YMouseEvent::kEventLeft, 0, keys));
            const YPoint step{
                Expected(p.mode, 0, to.x, to.y).x - Expected(p.mode, 0, from.x, from.y).x,
                Expected(p.mode, 0, to.x, to.y).y - Expected(p.mode, 0, from.x, from.y).y};
            ExpectAt(v->SelectionCells(), {before.left + step.x, before.top + step.y},
                     "the moved range");
            v->EndToolOperation(v->tool);
        }
    }
}

TEST_F(HalfDropLayoutTest, TheCellCursorFramesTheCellUnderThePointer) {
    for (const Place& p : Places()) {
        SCOPED_TRACE(Describe(p));
        YPBox* v = MakeBox(p.mode);
        v->SetTool(YDBase::kToolCell, 0);
        const YPoint cell = CellOf(p);
        const YPoint at = ClientOfCell(v, p.mode, cell);
        v->OnMouseMove(MouseAt(at.x, at.y, YMouseEvent::kNone, 0));
        v->OnButtonDown(MouseAt(at.x, at.y, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
        v->OnButtonUp(MouseAt(at.x, at.y, YMouseEvent::kEventLeft, 0));
        ExpectAt(v->SelectionCells(), Expected(p.mode, 0, cell.x, cell.y), "by the pointer");
        ASSERT_TRUE(v->SetCellCursor(false, cell.x, cell.y));
        ExpectAt(v->SelectionCells(), Expected(p.mode, 0, cell.x, cell.y), "by its cell");
    }
}

// A one-cell brush over a cell frames that cell, and its bead lands there.
TEST_F(HalfDropLayoutTest, TheBrushFramesTheCellItStitches) {
    for (const Place& p : Places()) {
        SCOPED_TRACE(Describe(p));
        YPBox* v = MakeBox(p.mode);
        v->SetTool(YPBox::kToolBrush, 0);
        v->brush = {0, 0, 0, 0, 0};
        const YPoint cell = CellOf(p);
        const YPoint at = ClientOfCell(v, p.mode, cell);
        const YMouseEvent hover = MouseAt(at.x, at.y, YMouseEvent::kNone, 0);
        v->OnMouseMove(hover);
        v->OnToolSetCursor(YPBox::kToolBrush, hover);
        const YPoint want = Expected(p.mode, 0, cell.x, cell.y);
        ExpectAt(v->SelectionCells(), want, "the frame");
        v->foreground[0] = 0x0000FF;
        v->OnButtonDown(MouseAt(at.x, at.y, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
        v->OnButtonUp(MouseAt(at.x, at.y, YMouseEvent::kEventLeft, 0));
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(v->GetEditImage()->D()->GetPixel(want.x + q % 2, want.y + q / 2), 0x0000FFu)
                << "the bead, quarter " << q;
    }
}

} // namespace
} // namespace halfdroplayout
} // namespace editviewtest
