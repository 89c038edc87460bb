// The pencil on a half-drop beads chart at zoom 10, through the desktop's
// mouse: in each half-drop mode, a click in each quarter of a cell of an even
// and of an odd column (mode 1) or row (mode 2) stitches the cell drawn under
// the pointer. Checked on the planes, and on the screen of the mark view: the
// cell shows its thread and its mark, the cells beside it none of the thread.
// The other drawing tools stitch whole cells of the layout.

// The fixture uses the thread colour dialog without including it.
#include "app/ydlg_selcolor.h"

#include "workflow_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace commandtest {
namespace halfdrop {
namespace {

constexpr std::uint16_t kZoom10 = 806;

// A click: the half-drop mode, the odd (shifted) column or row, the quarter
// of the cell (bit 0 right, bit 1 lower).
struct Click {
    int mode;
    bool odd;
    int quarter;
};

std::string Describe(const Click& c) {
    return "mode " + std::to_string(c.mode) + (c.odd ? " odd" : " even") + " quarter " +
           std::to_string(c.quarter);
}

struct Values {
    std::uint32_t d, a, b;
    bool operator==(const Values&) const = default;
};

// What the screen shows inside a cell, its border (the grid) left out: the
// pixels of the thread; of other colours on the ring just inside the border,
// and within it, where the mark lies.
struct Shown {
    int thread = 0, ringOther = 0, innerOther = 0;
};

class HalfDropChartTest : public WorkflowTest {
protected:
    // A new beads chart in the half-drop mode, saved and opened again, at zoom 10.
    void OpenBeadsChart(int mode) {
        ASSERT_NO_FATAL_FAILURE(NewBeadsChart(mode));
        View().ClearEdgeLine();
        ASSERT_TRUE(Win().WriteChart(PathStr("beads.qxe")));
        ASSERT_TRUE(Win().LoadChart(PathStr("beads.qxe")));
        Command(kZoom10);
        ASSERT_EQ(View().halfDropMode, mode);
        ASSERT_EQ(View().GetOverlayMode(), YStitch::kOverlayMarks);
    }
    // The first dark colour of the palette's first column.
    int DarkColour() {
        for (int i = 2; i <= 40; ++i) {
            const COLORREF c = Colour(i);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) return i;
        }
        return 0;
    }
    // The top-left pixel of a cell in the layout of parity 0.
    static YPoint CellPixel(int mode, int column, int row) {
        return {2 * column + (mode == 2 ? row % 2 : 0), 2 * row + (mode == 1 ? column % 2 : 0)};
    }
    // The cell of a click: a column (mode 1) or row (mode 2) of its own for each quarter.
    static YPoint CellOf(const Click& c) {
        const int line = 2 + 2 * c.quarter + (c.odd ? 1 : 0);
        return c.mode == 1 ? YPoint{line, 4} : YPoint{4, line};
    }
    Values At(int x, int y) {
        YADIB& p = *View().GetEditImage();
        return {p.D()->GetPixel(x, y), p.A()->GetPixel(x, y), p.B()->GetPixel(x, y)};
    }
    std::vector<Values> Planes() {
        std::vector<Values> out;
        for (int y = 0; y < kHeight * 2; ++y)
            for (int x = 0; x < kWidth * 2; ++x)
                out.push_back(At(x, y));
        return out;
    }
    void ClickPixel(YPoint pixel) {
        YPoint at{0, 0};
        ASSERT_TRUE(chartpointer::PixelPoint(View(), pixel, at));
        ClickPoint(at);
    }
    // The screen inside the cell whose top-left pixel is given.
    Shown ShownIn(YPoint pixel, COLORREF thread, bool redraw = true) {
        if (redraw) {
            View().Redraw();
            Pump();
        }
        const YRect first = chartpointer::PixelRect(View(), pixel);
        const YRect last = chartpointer::PixelRect(View(), {pixel.x + 1, pixel.y + 1});
        const YRect in{first.left + 1, first.top + 1, last.right, last.bottom};
        Shown s;
        for (int y = in.top; y <= in.bottom; ++y)
            for (int x = in.left; x <= in.right; ++x) {
                if (hl::ReadPixel(View().Handle(), x, y) == thread) {
                    ++s.thread;
                    continue;
                }
                const bool ring = x == in.left || x == in.right || y == in.top || y == in.bottom;
                ++(ring ? s.ringOther : s.innerOther);
            }
        return s;
    }
};

TEST_F(HalfDropChartTest, ThePencilStitchesTheCellUnderThePointer) {
    for (int mode : {1, 2}) {
        OpenBeadsChart(mode);
        const int dark = DarkColour();
        ASSERT_GT(dark, 0);
        UseColour(dark);
        const COLORREF thread = Colour(dark);
        Command(YMyWin::kCmdPencil);
        ASSERT_EQ(View().tool, YPBox::kToolPencil);
        ASSERT_EQ(View().SnapMode(), 0) << "full crosses";
        for (bool odd : {false, true})
            for (int quarter = 0; quarter < 4; ++quarter) {
                const Click c{mode, odd, quarter};
                SCOPED_TRACE(Describe(c));
                const YPoint cell = CellOf(c);
                const YPoint p = CellPixel(mode, cell.x, cell.y);
                std::vector<Values> want = Planes();
                ClickPixel({p.x + (quarter & 1), p.y + quarter / 2});
                const auto entry =
                    static_cast<std::uint32_t>(View().markTable.IndexOfColor(thread));
                ASSERT_GT(entry, 0u) << "the thread is in the colour table";
                for (int q = 0; q < 4; ++q)
                    want[static_cast<std::size_t>((p.y + q / 2) * kWidth * 2 + p.x + q % 2)] = {
                        thread, entry, 0};
                EXPECT_TRUE(Planes() == want) << "the planes";
                const Shown in = ShownIn(p, thread);
                EXPECT_EQ(in.ringOther, 0) << "the thread fills the cell to its border";
                EXPECT_GT(in.innerOther, 0) << "the cell shows its mark";
                const YPoint before =
                    mode == 1 ? YPoint{cell.x, cell.y - 1} : YPoint{cell.x - 1, cell.y};
                const YPoint after =
                    mode == 1 ? YPoint{cell.x, cell.y + 1} : YPoint{cell.x + 1, cell.y};
                for (YPoint n : {before, after})
                    EXPECT_EQ(ShownIn(CellPixel(mode, n.x, n.y), thread).thread, 0)
                        << "the cell beside it, " << n.x << "," << n.y;
            }
    }
}

// The other tools of the Cross Stitch tab, dragged from a cell of a shifted
// column (row) to one of an unshifted: every cell is stitched whole or not at
// all, on the planes and on the screen.
TEST_F(HalfDropChartTest, TheOtherToolsStitchWholeCells) {
    struct Tool {
        const char* name;
        std::uint16_t id;
    };
    const Tool tools[] = {{"line", 112},  {"box fill", 113},       {"brush", 114},
                          {"frame", 117}, {"filled ellipse", 118}, {"ellipse", 119}};
    for (int mode : {1, 2})
        for (const Tool& tool : tools) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << tool.name);
            OpenBeadsChart(mode);
            const int dark = DarkColour();
            ASSERT_GT(dark, 0);
            UseColour(dark);
            const COLORREF thread = Colour(dark);
            Command(tool.id);
            const auto client = [&](int column, int row, int quarter) {
                const YPoint p = CellPixel(mode, column, row);
                YPoint at{0, 0};
                EXPECT_TRUE(
                    chartpointer::PixelPoint(View(), {p.x + (quarter & 1), p.y + quarter / 2}, at));
                return at;
            };
            DragPoints(client(3, 3, 3), client(8, 7, 0));
            // Off the picture the brush shows no footprint frame.
            PointTo({View().pictureRect.right + 10, View().pictureRect.top + 10});
            View().Redraw();
            Pump();
            int stitched = 0;
            for (int row = 0; row < kHeight; ++row)
                for (int column = 0; column < kWidth; ++column) {
                    const YPoint p = CellPixel(mode, column, row);
                    if (p.x + 1 >= kWidth * 2 || p.y + 1 >= kHeight * 2) continue;
                    int written = 0;
                    for (int q = 0; q < 4; ++q)
                        written += At(p.x + q % 2, p.y + q / 2).d == thread;
                    if (written == 0) continue;
                    ++stitched;
                    EXPECT_EQ(written, 4) << "cell " << column << "," << row << " in part";
                    EXPECT_EQ(ShownIn(p, thread, false).ringOther, 0)
                        << "cell " << column << "," << row << " on the screen";
                }
            EXPECT_GT(stitched, 3);
        }
}

} // namespace
} // namespace halfdrop
} // namespace commandtest
