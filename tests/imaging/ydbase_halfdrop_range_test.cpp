// The range tool on a half-drop picture of two-pixel cells, both modes and
// both parities, through the desktop's mouse: a range dragged inside a cell of
// a shifted column (mode 1) or row (mode 2) is that cell, and one dragged
// across cells starts and ends on the cells drawn under the pointer; Delete
// clears the cells wholly inside the range and keeps the half cells its edge
// cuts off, whatever mask an earlier copy left.
#include "imaging/ypbox.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace editviewtest {
namespace halfdroprange {
namespace {

constexpr int kZoom = 8;
constexpr int kWidth = 24, kHeight = 20;
constexpr std::uint32_t kStitch[3] = {0x0000FF, 5, 1};

struct Layout {
    int mode, parity;
};

class HalfDropRangeTest : public EditViewTest {
protected:
    YPBox* MakeBox(const Layout& l) {
        layout_ = l;
        YPBox* v = Keep(new YPBox);
        EXPECT_TRUE(
            OpenView(v, dlg_, {0, 0, 299, 249}, kWidth, kHeight, {.cell = 2, .planes = true}));
        v->SetZoom(kZoom);
        v->SetHalfDropMode(l.mode);
        v->halfDropParity = l.parity;
        v->SetClipboardFormat(kClipFormat);
        v->SetTool(YDBase::kToolRange, 0);
        v->LayoutView();
        v->ResetUndo();
        Pump();
        return v;
    }
    bool Shifted(int line) const { return (line & 1) != layout_.parity; }
    // The top-left pixel of layout cell (column, row).
    YPoint CellPixel(int column, int row) const {
        return {2 * column + (layout_.mode == 2 && Shifted(row) ? 1 : 0),
                2 * row + (layout_.mode == 1 && Shifted(column) ? 1 : 0)};
    }
    // The cell of a line that may be shifted, and across it.
    YPoint Cell(int line, int across) const {
        return layout_.mode == 1 ? YPoint{line, across} : YPoint{across, line};
    }
    static YPoint ClientOf(YPBox* v, YPoint pixel) {
        return {v->origin.x + pixel.x * kZoom + kZoom / 2,
                v->origin.y + pixel.y * kZoom + kZoom / 2};
    }
    // A drag from a quarter of one cell to a quarter of another (bit 0 right, bit 1 lower).
    void Drag(YPBox* v, YPoint from, int q0, YPoint to, int q1) {
        const YPoint p = CellPixel(from.x, from.y), r = CellPixel(to.x, to.y);
        const YPoint a = ClientOf(v, {p.x + (q0 & 1), p.y + q0 / 2});
        const YPoint b = ClientOf(v, {r.x + (q1 & 1), r.y + q1 / 2});
        MoveTo(v, a.x, a.y);
        yplat::headless::AdvanceTime(501);
        Press();
        MoveTo(v, a.x + 1, a.y + 1);
        MoveTo(v, b.x, b.y);
        Release();
    }
    static bool Inside(YPoint p) {
        return p.x >= 0 && p.y >= 0 && p.x + 1 < kWidth && p.y + 1 < kHeight;
    }
    void StitchAll(YPBox* v) {
        YADIB* e = v->GetEditImage();
        for (int row = -1; row <= kHeight / 2; ++row)
            for (int column = -1; column <= kWidth / 2; ++column) {
                const YPoint p = CellPixel(column, row);
                if (!Inside(p)) continue;
                for (int q = 0; q < 4; ++q)
                    for (int i = 0; i < YADIB::kPlaneCount; ++i)
                        e->Plane(i)->SetPixel(p.x + q % 2, p.y + q / 2, kStitch[i]);
            }
        v->MarkPlanesChanged();
    }
    // The stitched pixels of a cell: 0 to 4.
    static int Stitched(YPBox* v, YPoint p) {
        int n = 0;
        for (int q = 0; q < 4; ++q)
            n += v->GetEditImage()->A()->GetPixel(p.x + q % 2, p.y + q / 2) != 0;
        return n;
    }

    Layout layout_{};
};

const Layout kLayouts[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}};

std::string Describe(const Layout& l) {
    return "mode " + std::to_string(l.mode) + " parity " + std::to_string(l.parity);
}

TEST_F(HalfDropRangeTest, ARangeTakesTheCellsUnderThePointer) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(Describe(l));
        YPBox* v = MakeBox(l);
        const int shifted = l.parity == 0 ? 3 : 4;
        const YPoint cell = Cell(shifted, 4);
        Drag(v, cell, 0, cell, 3);
        ASSERT_EQ(v->selectionState, 2);
        const YPoint p = CellPixel(cell.x, cell.y);
        YRect r = v->SelectionCells();
        EXPECT_TRUE(r.left == p.x && r.top == p.y && r.right == p.x + 1 && r.bottom == p.y + 1)
            << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
        v->EndToolOperation(YDBase::kToolRange);
        const YPoint last = Cell(shifted + 3, 6);
        Drag(v, cell, 3, last, 0);
        r = v->SelectionCells();
        const YPoint q = CellPixel(last.x, last.y);
        EXPECT_TRUE(r.left == p.x && r.top == std::min(p.y, q.y) && r.right == q.x + 1 &&
                    r.bottom == std::max(p.y, q.y) + 1)
            << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    }
}

TEST_F(HalfDropRangeTest, DeleteClearsTheWholeCellsOfTheRange) {
    for (const Layout& l : kLayouts)
        for (bool copiedBefore : {false, true}) {
            SCOPED_TRACE(Describe(l) + (copiedBefore ? ", after a copy" : ""));
            YPBox* v = MakeBox(l);
            StitchAll(v);
            if (copiedBefore) {
                Drag(v, Cell(1, 1), 0, Cell(2, 1), 0);
                v->Copy(false);
                v->EndToolOperation(YDBase::kToolRange);
            }
            Drag(v, Cell(3, 2), 3, Cell(8, 6), 0);
            ASSERT_EQ(v->selectionState, 2);
            const YRect r = v->SelectionCells();
            v->ClearSelection(true);
            int cleared = 0;
            for (int row = -1; row <= kHeight / 2; ++row)
                for (int column = -1; column <= kWidth / 2; ++column) {
                    const YPoint p = CellPixel(column, row);
                    if (!Inside(p)) continue;
                    const bool inside =
                        p.x >= r.left && p.x + 1 <= r.right && p.y >= r.top && p.y + 1 <= r.bottom;
                    EXPECT_EQ(Stitched(v, p), inside ? 0 : 4) << "cell " << column << "," << row;
                    cleared += inside;
                }
            EXPECT_GE(cleared, 20);
            v->Undo();
            EXPECT_EQ(Stitched(v, CellPixel(5, 4)), 4) << "undone";
        }
}

} // namespace
} // namespace halfdroprange
} // namespace editviewtest
