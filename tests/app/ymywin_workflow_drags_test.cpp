// Outlines drawn as drags that each start where the last one was released, as a
// stitcher outlines a shape: after a pause, with the pointer moved away and
// back, at once, and with the press coming as a double click (a click on the
// joint just before). Back stitches of each straight line type and pixel-tool
// strokes, horizontal, vertical and diagonal, at zoom 4 and 10: every side is
// on the screen, in the colour table's count and in the saved file, and Undo
// and Redo take the last side alone.
#include "workflow_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace commandtest {
namespace {

using Kinds = YStitch_ColTable_Item;

enum class Gap { kPause, kAwayAndBack, kAtOnce, kDoubleClick };

struct OutlineCase {
    const char* name;
    int command; // a draw-palette tool, or 0 for V-Line with the line type row
    int lineType;
    int kind; // of the colour table's rows for V-Line
    int sides;
    int first; // the first side's direction: 0 right, 1 down right, 2 down, then on round
    int zoom;
    Gap gap;
};

// The eight directions of an octagon's sides, in cells.
constexpr YPoint kDirections[] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                  {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr int kSideCells = 2;
constexpr int kChartCells = 10;

class JoinedDragTest : public WorkflowTest, public testing::WithParamInterface<OutlineCase> {
public:
    // The outline's corners in cells, kept inside the chart with a cell to spare.
    static std::vector<YPoint> Corners(const OutlineCase& c) {
        std::vector<YPoint> points{{0, 0}};
        for (int i = 0; i < c.sides; ++i) {
            const YPoint d = kDirections[(c.first + i) % 8];
            points.push_back(
                {points.back().x + d.x * kSideCells, points.back().y + d.y * kSideCells});
        }
        int minX = 0, minY = 0;
        for (const YPoint& p : points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
        for (YPoint& p : points)
            p = {p.x - minX + 1, p.y - minY + 1};
        return points;
    }
    // The client points a side passes: a grid corner for the line tools, the
    // cells on the way for the pencil, the ends and the middle for the others.
    std::vector<YPoint> Path(const OutlineCase& c, YPoint from, YPoint to) {
        if (c.command == 0) {
            const YPoint a = Corner(from.x * 2, from.y * 2), b = Corner(to.x * 2, to.y * 2);
            return {a, {a.x + 1, a.y}, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b};
        }
        std::vector<YPoint> path;
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        for (int k = 0; k <= steps; ++k) {
            const YPoint cell{from.x + (to.x - from.x) * k / steps,
                              from.y + (to.y - from.y) * k / steps};
            if (c.command == YMyWin::kCmdPencil || k == 0 || k == steps || 2 * k == steps)
                path.push_back(CellPoint(cell.x, cell.y));
        }
        return path;
    }
    void Between(Gap gap, YPoint at) {
        switch (gap) {
        case Gap::kPause:
            Pause();
            break;
        case Gap::kAwayAndBack:
            PointTo({at.x + 30, at.y + 20});
            PointTo(at);
            break;
        case Gap::kAtOnce:
            break;
        case Gap::kDoubleClick:
            Pause();
            Press();
            Release();
            break;
        }
    }
    void Side(const std::vector<YPoint>& path) {
        Press();
        for (std::size_t i = 1; i < path.size(); ++i)
            PointTo(path[i]);
        Release();
    }
    void UseTool(const OutlineCase& c) {
        if (c.command == 0) {
            LineTool(c.lineType, 5);
        } else {
            ClickButton(Win().drawPalette, static_cast<std::uint16_t>(c.command));
            UseColour(5);
        }
    }
    // The screen's pixels of the colour within 4 pixels of a client point.
    int ShownNear(YPoint at, COLORREF colour) {
        int n = 0;
        for (int y = at.y - 4; y <= at.y + 4; ++y)
            for (int x = at.x - 4; x <= at.x + 4; ++x)
                n += hl::ReadPixel(View().Handle(), x, y) == colour;
        return n;
    }
    // The colour table's count of the stitch kind.
    int Counted(int kind) {
        Win().RecountStitches();
        int n = 0;
        const YArray<YStitch_ColTable_Item>& table = View().colTable;
        for (int i = 1; i <= table.GetCapacity(); ++i)
            if (const YStitch_ColTable_Item* item = table.GetAt(i))
                if (!item->IsHeader() && item->stitchType == kind) n += item->count;
        return n;
    }
};

TEST_P(JoinedDragTest, EverySideIsDrawnAndUndoneAlone) {
    const OutlineCase& c = GetParam();
    OpenBlankChart(kChartCells, kChartCells);
    Win().SetZoom(c.zoom);
    Pump();
    UseTool(c);
    const COLORREF colour = Colour(5);
    const std::vector<YPoint> corners = Corners(c);
    std::vector<std::vector<YPoint>> paths;
    for (int i = 0; i < c.sides; ++i)
        paths.push_back(Path(c, corners[i], corners[i + 1]));
    PointTo(paths[0][0]);
    Pause();
    ChartSnapshot beforeLast;
    for (int i = 0; i < c.sides; ++i) {
        if (i > 0) Between(c.gap, paths[i][0]);
        if (i == c.sides - 1) beforeLast = SnapshotOf(Win());
        Side(paths[i]);
    }
    const ChartSnapshot drawn = SnapshotOf(Win());

    View().Redraw();
    Pump();
    for (int i = 0; i < c.sides; ++i) {
        const std::vector<YPoint>& p = paths[i];
        const YPoint middle =
            c.command == 0 ? YPoint{(p.front().x + p.back().x) / 2, (p.front().y + p.back().y) / 2}
                           : p.back();
        EXPECT_GT(ShownNear(middle, colour), 0) << "side " << i + 1 << " on the screen";
    }
    if (c.command == 0) {
        EXPECT_EQ(View().GetShapeSet()->Count(), c.sides) << "lines";
        EXPECT_EQ(Counted(c.kind), c.sides) << "the colour table's count";
    } else {
        std::set<std::pair<int, int>> cells;
        for (int i = 0; i < c.sides; ++i)
            for (int k = 0; k <= kSideCells; ++k)
                cells.insert({corners[i].x + (corners[i + 1].x - corners[i].x) * k / kSideCells,
                              corners[i].y + (corners[i + 1].y - corners[i].y) * k / kSideCells});
        EXPECT_EQ(Counted(Kinds::kCross), static_cast<int>(cells.size()))
            << "the colour table's count";
    }

    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(Differences(beforeLast, SnapshotOf(Win())), "") << "Undo takes the last side";
    Command(YMyWin::kCmdRedo);
    EXPECT_EQ(Differences(drawn, SnapshotOf(Win())), "") << "Redo draws it again";
    Command(103);
    ASSERT_TRUE(Win().LoadChart(Win().chartPath));
    EXPECT_EQ(Differences(drawn, SnapshotOf(Win())), "") << "the saved file";
}

constexpr int kLine = 0, kBack = 1, kStraight = 2, kCut = 13;
constexpr int kPencil = YMyWin::kCmdPencil, kPixelLine = 112;

const OutlineCase kOutlines[] = {
    {"BackStitch2DoubleClick", kLine, kBack, Kinds::kBackstitch, 2, 0, 10, Gap::kDoubleClick},
    {"BackStitch4AtOnce", kLine, kBack, Kinds::kBackstitch, 4, 0, 10, Gap::kAtOnce},
    {"BackStitch8DoubleClickZoom4", kLine, kBack, Kinds::kBackstitch, 8, 0, 4, Gap::kDoubleClick},
    {"BackStitch3AwayAndBack", kLine, kBack, Kinds::kBackstitch, 3, 2, 10, Gap::kAwayAndBack},
    {"BackStitch5Pause", kLine, kBack, Kinds::kBackstitch, 5, 1, 4, Gap::kPause},
    {"BackStitch6DiagonalDoubleClick", kLine, kBack, Kinds::kBackstitch, 6, 1, 10,
     Gap::kDoubleClick},
    {"Straight4VerticalDoubleClick", kLine, kStraight, Kinds::kStraight, 4, 2, 4,
     Gap::kDoubleClick},
    {"Straight7AtOnce", kLine, kStraight, Kinds::kStraight, 7, 3, 10, Gap::kAtOnce},
    {"CutLine3DoubleClick", kLine, kCut, Kinds::kCutLine, 3, 0, 10, Gap::kDoubleClick},
    {"Pencil4DoubleClick", kPencil, 0, 0, 4, 0, 10, Gap::kDoubleClick},
    {"Pencil8DiagonalAtOnceZoom4", kPencil, 0, 0, 8, 1, 4, Gap::kAtOnce},
    {"Pencil3AwayAndBack", kPencil, 0, 0, 3, 2, 10, Gap::kAwayAndBack},
    {"PixelLine5DoubleClickZoom4", kPixelLine, 0, 0, 5, 2, 4, Gap::kDoubleClick},
    {"PixelLine2DiagonalAtOnce", kPixelLine, 0, 0, 2, 1, 10, Gap::kAtOnce},
};

INSTANTIATE_TEST_SUITE_P(Outlines, JoinedDragTest, testing::ValuesIn(kOutlines),
                         [](const testing::TestParamInfo<OutlineCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace commandtest
