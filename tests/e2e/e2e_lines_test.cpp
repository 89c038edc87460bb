// Lines on the X display at zoom 10: a back stitch dragged with V-Line on the
// OTHER tab and a French knot clicked with the stamp, both undone and redone
// with the tool bar, then saved, closed and reopened. Each step is checked
// from the screen's pixels of the chart's part that the view shows.
#include "e2e_chart_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2elines {
namespace {

using namespace e2e;
using namespace e2e::layout;

constexpr Point kOtherTab{134, 96};
constexpr int kVLine = 2;
// The back-stitch type list's French knot row; the tool bar's Undo, Redo and zoom 10.
constexpr Point kFrenchKnotRow{36, 258}, kUndo{258, 66}, kRedo{280, 66}, kZoom10{408, 66};
// At zoom 10 a cell is 20 pixels; the view shows 12 by 16 cells of the new chart.
constexpr int kZoomedCell = 20, kShownWidth = 12, kShownHeight = 16;

Point Corner(int column, int row) {
    return {kChartOrigin.x + kZoomedCell * column, kChartOrigin.y + kZoomedCell * row};
}

void Click(const std::string& window, Point at) {
    ClickAt(window, at.x, at.y);
}

bool Inside(const Shot& shot, int x, int y) {
    return x >= 0 && y >= 0 && x < shot.at.width && y < shot.at.height &&
           static_cast<size_t>(y) * shot.at.width + x < shot.pixels.size();
}

// The shown chart's pixels, row by row; none from a shot that missed the window.
std::vector<std::uint32_t> ChartPixels(const Shot& shot) {
    std::vector<std::uint32_t> pixels;
    const Point end = Corner(kShownWidth, kShownHeight);
    if (!Inside(shot, end.x - 1, end.y - 1)) return pixels;
    for (int y = kChartOrigin.y; y < end.y; ++y)
        for (int x = kChartOrigin.x; x < end.x; ++x)
            pixels.push_back(shot.At(x, y));
    return pixels;
}

// The pixels of the colour within the square of half size d about a point.
int PixelsNear(const Shot& shot, Point p, int d, std::uint32_t colour) {
    int n = 0;
    for (int y = p.y - d; y <= p.y + d; ++y)
        for (int x = p.x - d; x <= p.x + d; ++x)
            n += Inside(shot, x, y) && shot.At(x, y) == colour;
    return n;
}

class E2eLines : public ChartProgramTest {
protected:
    E2eLines() : ChartProgramTest("e2e-lines") {}

    // Waits until the chart's pixels are those of the shot; the last shot.
    Shot WhenChartIs(const Shot& expected) {
        const std::vector<std::uint32_t> pixels = ChartPixels(expected);
        return MainShot([&](const Shot& s) { return ChartPixels(s) == pixels; });
    }
    void ExpectChart(const Shot& expected, const std::string& name, const char* what) {
        const Shot shot = WhenChartIs(expected);
        SaveShot(shot, "e2e_lines_" + name);
        EXPECT_TRUE(ChartPixels(shot) == ChartPixels(expected)) << what;
    }
};

TEST_F(E2eLines, ABackStitchAndAKnotUndoneRedoneSavedAndReopened) {
    const std::string dialog = AfterOpens("Tandrel", [&] { PressKeys(main_, "ctrl+n"); });
    ASSERT_FALSE(dialog.empty());
    Click(dialog, kNewOk);
    ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs)) << "OK did not close the dialog";
    const Shot empty = MainShot();
    const std::uint32_t colour = empty.At(PaletteSwatch(2, 1).x, PaletteSwatch(2, 1).y);
    ASSERT_NE(colour, kFabricWhite) << "the palette swatch is not where it is looked for";
    Click(main_, PaletteCell(2, 1));
    Click(main_, kZoom10);
    const Shot zoomed = MainShot([](const Shot& s) {
        // A cell of the chart where, before the zoom, the chart area's grey was.
        return s.At(Corner(kShownWidth, 1).x - 5, Corner(1, 1).y + 5) == kFabricWhite;
    });
    Click(main_, kOtherTab);
    Click(main_, ToolButton(kVLine));

    // A back stitch along the grid line above row 5, from column 2 to 10.
    const Point from = Corner(2, 5), to = Corner(10, 5);
    DragThrough(main_, {from, {(from.x + to.x) / 2, from.y}, to});
    const auto lineShown = [&](const Shot& s) {
        return PixelsNear(s, {(from.x + to.x) / 2, from.y}, 1, colour) > 0;
    };
    const Shot line = MainShot(lineShown);
    SaveShot(line, "e2e_lines_1_back_stitch");
    ASSERT_TRUE(lineShown(line)) << "the back stitch is not drawn";

    // A French knot on the grid corner of column 8, row 12.
    const Point corner = Corner(8, 12);
    Click(main_, kFrenchKnotRow);
    MovePointer(main_, corner);
    Click(main_, corner);
    const auto knotShown = [&](const Shot& s) { return PixelsNear(s, corner, 4, colour) > 20; };
    const Shot knot = MainShot(knotShown);
    SaveShot(knot, "e2e_lines_2_knot");
    ASSERT_TRUE(knotShown(knot)) << "the knot is not placed";

    Click(main_, kUndo);
    ExpectChart(line, "3_undo_knot", "Undo did not take back the knot");
    Click(main_, kUndo);
    ExpectChart(zoomed, "4_undo_back_stitch", "Undo did not take back the back stitch");
    Click(main_, kRedo);
    ExpectChart(line, "5_redo_back_stitch", "Redo did not draw the back stitch again");
    Click(main_, kRedo);
    ExpectChart(knot, "6_redo_knot", "Redo did not place the knot again");

    const fs::path path = program_->Folder() / "docs" / "knot.qxe";
    const std::string titled = "Tandrel : " + path.string();
    program_->Answer({path.string()});
    PressKeys(main_, "ctrl+s");
    ASSERT_TRUE(WaitForTitle(main_, titled, kWaitMs)) << WindowTitle(main_);
    PressKeys(main_, "alt f c");
    ASSERT_TRUE(WaitForTitle(main_, "Tandrel", kWaitMs)) << WindowTitle(main_);
    PressKeys(main_, "alt f 1");
    ASSERT_TRUE(WaitForTitle(main_, titled, kWaitMs)) << WindowTitle(main_);
    ExpectChart(knot, "7_reopened", "the reopened chart shows otherwise");
    EXPECT_EQ(program_->ErrorLog(), "");
    const std::string errors = ReadText(program_->Folder() / "stderr.txt");
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

} // namespace
} // namespace e2elines
