// Partial stitches drawn on the X display: a new chart at zoom 8, the pencil
// with each stitch-type button in each quarter of its own cell, all of them
// checked in one shot from the screen's pixels of the cells.
#include "e2e_chart_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Its own namespace: the test files are compiled together.
namespace e2estitch {
namespace {

using namespace e2e;

using layout::kChartOrigin;
using layout::kFabricWhite;
using layout::kNewOk;

// At zoom 8 a cell is 16 pixels. The zoom 8 button of the main tool bar, the
// pencil, and the palette's second column, first row (a dark thread) with the
// pixel of its swatch.
constexpr int kCell = 16;
constexpr Point kZoom8{392, 66}, kPencil = layout::ToolButton(layout::kPencil);
constexpr Point kDarkThread{506, 262}, kDarkSwatch{480, 262};

// The stitch-type buttons below the drawing palette, by kind: three-quarter,
// half cross, quarter and petite.
struct KindButton {
    const char* name;
    Point at;
    bool triangle; // the three-quarter stitch's triangle reaches the next quarter
    bool filled;   // the quarter's corner away from the diagonal is stitched
};
constexpr KindButton kKinds[] = {{"three-quarter", {50, 349}, true, true},
                                 {"half cross", {22, 377}, false, false},
                                 {"quarter", {50, 377}, false, false},
                                 {"petite", {22, 405}, false, true}};

// Kind k goes into the cells of row 2 + 2k, quarter q into column 2 + 2q.
Point CellCorner(int kind, int quarter) {
    return {kChartOrigin.x + kCell * (2 + 2 * quarter), kChartOrigin.y + kCell * (2 + 2 * kind)};
}

// A point of the cell measured from the quarter's outer corner inward.
Point FromCorner(int kind, int quarter, int dx, int dy) {
    const Point c = CellCorner(kind, quarter);
    return {(quarter & 1) ? c.x + kCell - 1 - dx : c.x + dx,
            (quarter & 2) ? c.y + kCell - 1 - dy : c.y + dy};
}

bool Thread(const Shot& shot, Point p, std::uint32_t colour) {
    return shot.At(p.x, p.y) == colour;
}

// The colour anywhere in the 3 x 3 pixels around a point.
bool ThreadNear(const Shot& shot, Point p, std::uint32_t colour) {
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            if (shot.At(p.x + x, p.y + y) == colour) return true;
    return false;
}

class E2eStitch : public ChartProgramTest {
protected:
    E2eStitch() : ChartProgramTest("e2e-stitch") {}
};

TEST_F(E2eStitch, EachPartialStitchInEachQuarterOfItsCell) {
    const size_t known = program_->PresentedWindows().size();
    PressKeys(main_, "ctrl+n");
    const std::string dialog = program_->WaitForWindow("Tandrel", kWaitMs, known).window;
    ASSERT_FALSE(dialog.empty()) << "no new chart dialog";
    ClickAt(dialog, kNewOk.x, kNewOk.y);
    ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs)) << "OK did not close the dialog";
    std::vector<Point> clicks{kZoom8, kDarkThread, kPencil};
    for (int kind = 0; kind < 4; ++kind) {
        clicks.push_back(kKinds[kind].at);
        // The middle of the quarter's picture pixel.
        for (int quarter = 0; quarter < 4; ++quarter)
            clicks.push_back(FromCorner(kind, quarter, kCell / 4, kCell / 4));
    }
    ClickEach(main_, clicks);
    MovePointerAway();
    const Shot shot = PhotographSettled(
        main_,
        [](const Shot& s) {
            const std::uint32_t thread = s.At(kDarkSwatch.x, kDarkSwatch.y);
            return thread != kFabricWhite && ThreadNear(s, FromCorner(3, 3, 3, 3), thread);
        },
        kWaitMs);
    SaveShot(shot, "e2e_06_partial_stitches");
    const std::uint32_t thread = shot.At(kDarkSwatch.x, kDarkSwatch.y);
    ASSERT_NE(thread, kFabricWhite) << "the palette swatch is not where it is looked for";
    for (int kind = 0; kind < 4; ++kind)
        for (int quarter = 0; quarter < 4; ++quarter) {
            SCOPED_TRACE(testing::Message() << kKinds[kind].name << ", quarter " << quarter);
            const KindButton& k = kKinds[kind];
            EXPECT_TRUE(ThreadNear(shot, FromCorner(kind, quarter, 3, 3), thread))
                << "nothing by the quarter's outer corner";
            EXPECT_FALSE(ThreadNear(shot, FromCorner(kind, quarter, 12, 12), thread))
                << "the opposite quarter is stitched";
            EXPECT_EQ(Thread(shot, FromCorner(kind, quarter, 6, 1), thread), k.filled)
                << "the quarter's edge away from the diagonal";
            EXPECT_EQ(Thread(shot, FromCorner(kind, quarter, 12, 1), thread), k.triangle)
                << "the next quarter along the edge";
        }
    EXPECT_EQ(program_->ErrorLog(), "");
}

} // namespace
} // namespace e2estitch
