// The Select tool on half-drop beads charts of both modes and both parities,
// through the desktop's mouse and keys: Delete clears the cells of the range
// and keeps those its edge cuts whole; a range dragged inside one cell of a
// shifted column (row) is that cell, and its copy pasted at the menu point
// fills the cell under the pointer whole, as it is saved.
#include "workflow_fixture.h"

#include "colorlist_menu_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace commandtest {
namespace halfdroprange {
namespace {

constexpr std::uint16_t kZoom10 = 806;

struct Layout {
    int mode;
    int parity;
};

void PrintTo(const Layout& l, std::ostream* out) {
    *out << "mode " << l.mode << " parity " << l.parity;
}

struct Values {
    std::uint32_t d, a, b;
    bool operator==(const Values&) const = default;
};

// The cell's pixels as its top-left one: whole, and stitched or not.
enum class CellState { kEmpty, kStitched, kPart };

void PrintTo(CellState s, std::ostream* out) {
    *out << (s == CellState::kEmpty ? "empty" : s == CellState::kStitched ? "stitched" : "in part");
}

class HalfDropRangeTest : public WorkflowTest, public testing::WithParamInterface<Layout> {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        layout_ = GetParam();
    }
    // A beads chart in the layout, saved and opened again, at zoom 10.
    void OpenChart() {
        ASSERT_NO_FATAL_FAILURE(NewBeadsChart(layout_.mode));
        View().halfDropParity = layout_.parity;
        ASSERT_TRUE(Win().WriteChart(PathStr("beads.qxe")));
        ReadBack();
        Command(kZoom10);
    }
    void ReadBack() {
        ASSERT_TRUE(Win().LoadChart(PathStr("beads.qxe")));
        Pump();
        ASSERT_EQ(View().halfDropMode, layout_.mode);
        ASSERT_EQ(View().halfDropParity, layout_.parity);
    }
    bool Shifted(int line) const { return (line & 1) != layout_.parity; }
    // The top-left pixel of a cell in the layout.
    YPoint CellPixel(int column, int row) const {
        const int m = layout_.mode;
        return {2 * column + (m == 2 && Shifted(row) ? 1 : 0),
                2 * row + (m == 1 && Shifted(column) ? 1 : 0)};
    }
    // A layout cell given by the line that may be shifted and the other one.
    YPoint Cell(int line, int across) const {
        return layout_.mode == 1 ? YPoint{line, across} : YPoint{across, line};
    }
    bool Inside(YPoint p) const { return p.x + 1 < kWidth * 2 && p.y + 1 < kHeight * 2; }
    Values At(int x, int y) {
        YADIB& p = *View().GetEditImage();
        return {p.D()->GetPixel(x, y), p.A()->GetPixel(x, y), p.B()->GetPixel(x, y)};
    }
    // Every cell of the layout in the picture, each in palette colour 2 + its
    // column modulo 3.
    void StitchAll() {
        for (int i : {2, 3, 4})
            ASSERT_TRUE(Win().AddColorIfMissing(Colour(i), false, false));
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column)
                StitchCell({column, row}, 2 + column % 3);
    }
    void StitchCell(YPoint cell, int i) {
        const YPoint p = CellPixel(cell.x, cell.y);
        if (!Inside(p)) return;
        YADIB& planes = *View().GetEditImage();
        const auto entry = static_cast<std::uint32_t>(View().markTable.IndexOfColor(Colour(i)));
        for (int q = 0; q < 4; ++q) {
            planes.D()->SetPixel(p.x + q % 2, p.y + q / 2, Colour(i));
            planes.A()->SetPixel(p.x + q % 2, p.y + q / 2, entry);
            planes.B()->SetPixel(p.x + q % 2, p.y + q / 2, YStitch::kFullCross);
        }
        View().MarkPlanesChanged();
    }
    // The client point over a quarter of a cell (bit 0 right, bit 1 lower).
    YPoint Over(YPoint cell, int quarter) {
        const YPoint p = CellPixel(cell.x, cell.y);
        YPoint at{0, 0};
        EXPECT_TRUE(chartpointer::PixelPoint(View(), {p.x + (quarter & 1), p.y + quarter / 2}, at));
        return at;
    }
    void ViewKeys(std::vector<UINT> held, UINT key) {
        SetFocus(View().Handle());
        Keys(std::move(held), key);
    }
    CellState StateOf(YPoint cell) {
        const YPoint p = CellPixel(cell.x, cell.y);
        const Values first = At(p.x, p.y);
        for (int q = 1; q < 4; ++q)
            if (!(At(p.x + q % 2, p.y + q / 2) == first)) return CellState::kPart;
        return first.a == 0 ? CellState::kEmpty : CellState::kStitched;
    }

    Layout layout_{};
};

// Delete on a range of stitched cells dragged from a shifted column (row) to
// an unshifted one: the cells inside the range are cleared, the half cells its
// edge cuts off keep their content, and no cell is left in part.
TEST_P(HalfDropRangeTest, DeleteClearsTheCellsOfTheRange) {
    OpenChart();
    StitchAll();
    Command(YMyWin::kCmdSelect);
    DragPoints(Over(Cell(3, 2), 3), Over(Cell(6, 5), 0));
    ASSERT_EQ(View().selectionState, 2);
    const YRect r = View().SelectionCells();
    ViewKeys({}, VK_DELETE);
    int cleared = 0;
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            const YPoint p = CellPixel(column, row);
            if (!Inside(p)) continue;
            const bool inside =
                p.x >= r.left && p.x + 1 <= r.right && p.y >= r.top && p.y + 1 <= r.bottom;
            const CellState want = inside ? CellState::kEmpty : CellState::kStitched;
            EXPECT_EQ(StateOf({column, row}), want) << "cell " << column << "," << row;
            cleared += inside;
        }
    EXPECT_GE(cleared, 8);
}

// A range dragged inside one cell of a shifted column (row) is that cell; its
// copy pasted at the menu point on a cell of a shifted and of an unshifted
// column (row) fills that cell whole, with its mark, and is saved so.
TEST_P(HalfDropRangeTest, ACellCopiedFromAShiftedLinePastesOnTheCellUnderThePointer) {
    OpenChart();
    for (int i : {2, 3})
        ASSERT_TRUE(Win().AddColorIfMissing(Colour(i), false, false));
    const int shifted = layout_.parity == 0 ? 3 : 4;
    const YPoint source = Cell(shifted, 2);
    StitchCell(source, 3);
    Command(YMyWin::kCmdSelect);
    DragPoints(Over(source, 0), Over(source, 3));
    ASSERT_EQ(View().selectionState, 2);
    const YPoint p = CellPixel(source.x, source.y);
    const YRect r = View().SelectionCells();
    EXPECT_TRUE(r.left == p.x && r.top == p.y && r.right == p.x + 1 && r.bottom == p.y + 1)
        << "the range is the cell: " << r.left << "," << r.top << " - " << r.right << ","
        << r.bottom;
    ViewKeys({VK_CONTROL}, 'C');
    ViewKeys({}, VK_ESCAPE);
    ASSERT_EQ(View().selectionState, 0);
    const Values stitch = At(p.x, p.y);
    for (const YPoint target : {Cell(shifted + 2, 6), Cell(shifted + 3, 6)}) {
        SCOPED_TRACE(testing::Message() << "cell " << target.x << "," << target.y);
        desktest::MenuChooser::Get().Start(YMyWin::kCmdPaste);
        PointTo(Over(target, 1));
        Pause();
        hl::PressButton(desktest::MenuChooser::kRightButton);
        Pump();
        desktest::MenuChooser::Get().Stop();
        ASSERT_EQ(View().selectionState, 4) << "pasted";
        ViewKeys({}, VK_ESCAPE);
        EXPECT_EQ(StateOf(target), CellState::kStitched);
        const YPoint t = CellPixel(target.x, target.y);
        EXPECT_TRUE(At(t.x, t.y) == stitch);
    }
    Command(103);
    ReadBack();
    int stitched = 0;
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            if (!Inside(CellPixel(column, row))) continue;
            const CellState s = StateOf({column, row});
            EXPECT_NE(s, CellState::kPart) << "cell " << column << "," << row;
            stitched += s == CellState::kStitched;
        }
    EXPECT_EQ(stitched, 3) << "the cell and its two copies";
}

INSTANTIATE_TEST_SUITE_P(Layouts, HalfDropRangeTest,
                         testing::Values(Layout{1, 0}, Layout{1, 1}, Layout{2, 0}, Layout{2, 1}),
                         [](const testing::TestParamInfo<Layout>& i) {
                             return "Mode" + std::to_string(i.param.mode) + "Parity" +
                                    std::to_string(i.param.parity);
                         });

} // namespace
} // namespace halfdroprange
} // namespace commandtest
