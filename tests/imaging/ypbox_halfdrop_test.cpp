// The whole-cell tools on a half-drop picture of two-pixel cells: a press in
// any quarter of a cell, in a shifted and an unshifted column (mode 1) or row
// (mode 2), with the view scrolled by a cell or not, acts on the cell the
// view draws under the pointer; the planes and the painted view agree.
#include "imaging/ypbox.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace editviewtest {
namespace halfdrop {
namespace {

constexpr int kZoom = 10;
constexpr int kWidth = 40, kHeight = 30;
constexpr std::uint32_t kFore[3] = {0x0000FF, 5, 1};
constexpr std::uint32_t kBack[3] = {0x00FF00, 9, 0};

struct Plane3 {
    std::uint32_t d, a, b;
    bool operator==(const Plane3&) const = default;
};

// A click: the half-drop mode, the shifted line or not, the quarter of the
// cell (bit 0 right, bit 1 lower) and the scroll in cells, both ways.
struct Click {
    int mode;
    bool shifted;
    int quarter;
    int scroll;
};

std::vector<Click> Clicks() {
    std::vector<Click> out;
    for (int mode : {1, 2})
        for (bool shifted : {false, true})
            for (int quarter = 0; quarter < 4; ++quarter)
                for (int scroll : {0, 1})
                    out.push_back({mode, shifted, quarter, scroll});
    return out;
}

// The top-left pixel of cell (column, row) in the layout of parity 0: odd
// columns (mode 1) lie a pixel lower, odd rows (mode 2) a pixel to the right.
YPoint CellPixel(int mode, int column, int row) {
    return {2 * column + (mode == 2 ? row % 2 : 0), 2 * row + (mode == 1 ? column % 2 : 0)};
}

class HalfDropToolTest : public EditViewTest {
protected:
    YPBox* MakeBox(const Click& c) {
        YPBox* v = Keep(new YPBox);
        EXPECT_TRUE(
            OpenView(v, dlg_, {0, 0, 299, 249}, kWidth, kHeight, {.cell = 2, .planes = true}));
        v->SetZoom(kZoom);
        v->SetHalfDropMode(c.mode);
        std::copy(kFore, kFore + 3, v->foreground);
        std::copy(kBack, kBack + 3, v->background);
        // The half cells at the edge hold the background, as in a chart.
        v->ClearEdgeLine();
        v->SetHScrollPos(c.scroll);
        v->SetVScrollPos(c.scroll);
        v->LayoutView();
        v->ResetUndo();
        Pump();
        TakeCommands();
        return v;
    }
    // The cell of the click: column 4 or 5 and row 6 in mode 1, the other way in mode 2.
    static YPoint CellOf(const Click& c) {
        const int line = 4 + (c.shifted ? 1 : 0);
        return c.mode == 1 ? CellPixel(1, line, 6) : CellPixel(2, 6, line);
    }
    // The client point in the middle of a picture pixel.
    static YPoint ClientOf(YPBox* v, YPoint p) {
        int sx = 0, sy = 0;
        v->GetScrollPos(&sx, &sy);
        return {v->origin.x + (p.x - sx) * kZoom + kZoom / 2,
                v->origin.y + (p.y - sy) * kZoom + kZoom / 2};
    }
    static void Press(YPBox* v, YPoint at, int button, std::uint16_t held) {
        v->OnButtonDown(MouseAt(at.x, at.y, button, held));
        v->OnButtonUp(MouseAt(at.x, at.y, button, 0));
    }
    static Plane3 At(YPBox* v, int x, int y) {
        YADIB* e = v->GetEditImage();
        return {e->D()->GetPixel(x, y), e->A()->GetPixel(x, y), e->B()->GetPixel(x, y)};
    }
    static std::vector<Plane3> All(YPBox* v) {
        std::vector<Plane3> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(At(v, x, y));
        return out;
    }
    static void Put(std::vector<Plane3>& planes, YPoint cell, const Plane3& value) {
        for (int q = 0; q < 4; ++q)
            planes[static_cast<std::size_t>((cell.y + q / 2) * kWidth + cell.x + q % 2)] = value;
    }
    // The painted view shows the colour in the middle of each pixel of the cell.
    void ExpectShown(YPBox* v, YPoint cell, COLORREF colour) {
        const auto canvas = RenderAll(v);
        for (int q = 0; q < 4; ++q) {
            const YPoint at = ClientOf(v, {cell.x + q % 2, cell.y + q / 2});
            EXPECT_EQ(canvas->GetColor(at.x, at.y), colour) << "on the screen, quarter " << q;
        }
    }
};

std::string Describe(const Click& c) {
    return "mode " + std::to_string(c.mode) + (c.shifted ? " shifted" : " unshifted") +
           " quarter " + std::to_string(c.quarter) + " scroll " + std::to_string(c.scroll);
}

TEST_F(HalfDropToolTest, ThePointerFindsTheCellDrawnUnderIt) {
    for (const Click& c : Clicks()) {
        SCOPED_TRACE(Describe(c));
        YPBox* v = MakeBox(c);
        const YPoint cell = CellOf(c);
        const YPoint at = ClientOf(v, {cell.x + (c.quarter & 1), cell.y + c.quarter / 2});
        v->OnMouseMove(MouseAt(at.x, at.y, YMouseEvent::kNone, 0));
        const YPoint p = v->GetMouseImagePos();
        EXPECT_EQ(p.x, cell.x);
        EXPECT_EQ(p.y, cell.y);
    }
}

TEST_F(HalfDropToolTest, ThePencilStitchesTheCellClicked) {
    for (const Click& c : Clicks()) {
        SCOPED_TRACE(Describe(c));
        YPBox* v = MakeBox(c);
        v->SetTool(YPBox::kToolPencil, 0);
        const YPoint cell = CellOf(c);
        const std::vector<Plane3> before = All(v);
        std::vector<Plane3> want = before;
        Press(v, ClientOf(v, {cell.x + (c.quarter & 1), cell.y + c.quarter / 2}),
              YMouseEvent::kEventLeft, YMouseEvent::kLeft);
        Put(want, cell, {kFore[0], kFore[1], kFore[2]});
        EXPECT_TRUE(All(v) == want) << "the planes";
        ExpectShown(v, cell, kFore[0]);
        v->Undo();
        EXPECT_TRUE(All(v) == before) << "undone";
    }
}

TEST_F(HalfDropToolTest, TheBrushAndTheEraserOfOneCellTakeTheCellClicked) {
    for (int tool : {YPBox::kToolBrush, YPBox::kToolEraser})
        for (const Click& c : Clicks()) {
            SCOPED_TRACE(testing::Message() << "tool " << tool << ", " << Describe(c));
            YPBox* v = MakeBox(c);
            v->brush = v->eraser = YPBox::FootprintOfSize(0, 1);
            YADIB* e = v->GetEditImage();
            for (int i = 0; i < YADIB::kPlaneCount; ++i)
                e->Plane(i)->Fill(tool == YPBox::kToolEraser ? kFore[i] : 0);
            v->ClearEdgeLine();
            v->SetTool(tool, 0);
            const YPoint cell = CellOf(c);
            std::vector<Plane3> want = All(v);
            Press(v, ClientOf(v, {cell.x + (c.quarter & 1), cell.y + c.quarter / 2}),
                  YMouseEvent::kEventLeft, YMouseEvent::kLeft);
            const std::uint32_t* values = tool == YPBox::kToolEraser ? kBack : kFore;
            Put(want, cell, {values[0], values[1], values[2]});
            EXPECT_TRUE(All(v) == want) << "the planes";
            ExpectShown(v, cell, values[0]);
        }
}

TEST_F(HalfDropToolTest, ThePickReadsTheCellClicked) {
    for (const Click& c : Clicks()) {
        SCOPED_TRACE(Describe(c));
        YPBox* v = MakeBox(c);
        const YPoint cell = CellOf(c);
        YADIB* e = v->GetEditImage();
        // Only the cell's top-left pixel has the colour: the pick reads it there.
        e->D()->SetPixel(cell.x, cell.y, 0x123456);
        v->MarkPlanesChanged();
        const YPoint at = ClientOf(v, {cell.x + (c.quarter & 1), cell.y + c.quarter / 2});
        v->OnMouseMove(MouseAt(at.x, at.y, YMouseEvent::kNone, 0));
        COLORREF d = 0;
        ASSERT_TRUE(v->GetValuesAtMouse(&d, nullptr, nullptr));
        EXPECT_EQ(d, 0x123456u);
    }
}

// The half cells at the top and left edges belong to no whole cell: a pencil
// press there writes nothing, where it wrote the cell beside it before.
TEST_F(HalfDropToolTest, ThePencilWritesNothingOnAnEdgeHalfCell) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        YPBox* v = MakeBox({mode, true, 0, 0});
        v->SetTool(YPBox::kToolPencil, 0);
        const std::vector<Plane3> want = All(v);
        const YPoint edge = mode == 1 ? YPoint{2, 0} : YPoint{0, 2};
        Press(v, ClientOf(v, edge), YMouseEvent::kEventLeft, YMouseEvent::kLeft);
        EXPECT_TRUE(All(v) == want);
        const YPoint origin = v->CellOrigin(edge.x, edge.y);
        EXPECT_EQ(mode == 1 ? origin.y : origin.x, -1);
    }
}

// The cells a gesture stitched, by column and row, where the layout places
// them; a cell with only some of its pixels written fails the test.
std::set<std::pair<int, int>> StitchedCells(YPBox* v, int mode) {
    std::set<std::pair<int, int>> out;
    YADIB* e = v->GetEditImage();
    for (int row = -1; row <= kHeight / 2; ++row)
        for (int column = -1; column <= kWidth / 2; ++column) {
            const YPoint p = CellPixel(mode, column, row);
            int written = 0;
            for (int q = 0; q < 4; ++q) {
                const int x = p.x + q % 2, y = p.y + q / 2;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                written += e->D()->GetPixel(x, y) == kFore[0];
            }
            if (written == 0) continue;
            EXPECT_EQ(written, 4) << "cell " << column << "," << row << " in part";
            out.insert({column, row});
        }
    return out;
}

// A gesture from cell (3, 4) to cell (8, 9): a press in the first cell's
// lower-right quarter, a move through cell (5, 6) and a release in the last;
// before the release the view is painted into the preview.
template <class Render>
void Gesture(YPBox* v, int mode, Render render, std::unique_ptr<YDIB>* preview) {
    const auto client = [&](int column, int row) {
        const YPoint p = CellPixel(mode, column, row);
        int sx = 0, sy = 0;
        v->GetScrollPos(&sx, &sy);
        return YPoint{v->origin.x + (p.x + 1 - sx) * kZoom + kZoom / 2,
                      v->origin.y + (p.y + 1 - sy) * kZoom + kZoom / 2};
    };
    const YPoint a = client(3, 4), m = client(5, 6), b = client(8, 9);
    v->OnButtonDown(MouseAt(a.x, a.y, YMouseEvent::kEventLeft, YMouseEvent::kLeft));
    v->OnMouseMove(MouseAt(m.x, m.y, YMouseEvent::kNone, YMouseEvent::kLeft));
    v->OnMouseMove(MouseAt(b.x, b.y, YMouseEvent::kNone, YMouseEvent::kLeft));
    *preview = render(v);
    v->OnButtonUp(MouseAt(b.x, b.y, YMouseEvent::kEventLeft, 0));
}

// Brushes of more than a cell and the shapes: the same cells as on a plain
// picture, each whole where the layout places it, shown before the release
// as they are after it, and one undo step.
TEST_F(HalfDropToolTest, BrushesAndShapesStitchWholeCellsOfTheLayout) {
    struct Tool {
        int tool, size;
    };
    const Tool tools[] = {{YPBox::kToolBrush, 2},  {YPBox::kToolBrush, 3},
                          {YPBox::kToolLine, 1},   {YPBox::kToolBoxFill, 1},
                          {YPBox::kToolFrame, 1},  {YPBox::kToolEllipseFill, 1},
                          {YPBox::kToolEllipse, 1}};
    for (const Tool& t : tools) {
        const auto run = [&](int mode) {
            YPBox* v = MakeBox({mode, false, 0, 0});
            v->brush = YPBox::FootprintOfSize(0, t.size);
            v->SetTool(t.tool, 0);
            const std::vector<Plane3> before = All(v);
            std::unique_ptr<YDIB> preview;
            Gesture(
                v, mode, [this](YPBox* view) { return RenderAll(view); }, &preview);
            const auto cells = StitchedCells(v, mode);
            const auto after = RenderAll(v);
            int differ = 0;
            for (int y = 0; y < after->Height(); ++y)
                for (int x = 0; x < after->Width(); ++x)
                    differ += preview->GetColor(x, y) != after->GetColor(x, y);
            EXPECT_EQ(differ, 0) << "screen pixels the preview showed otherwise, mode " << mode;
            v->Undo();
            EXPECT_TRUE(All(v) == before) << "undone, mode " << mode;
            return cells;
        };
        SCOPED_TRACE(testing::Message() << "tool " << t.tool << " size " << t.size);
        const auto plain = run(0);
        EXPECT_GT(plain.size(), 4u);
        for (int mode : {1, 2})
            EXPECT_TRUE(run(mode) == plain) << "mode " << mode;
    }
}

} // namespace
} // namespace halfdrop
} // namespace editviewtest
