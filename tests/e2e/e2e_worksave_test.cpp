// Work that must survive a save, on the X display: stitches moved with the
// range tool and saved while the selection still floats, then the chart closed
// and reopened; a mark changed from the colour list, the chart closed with Yes
// to the save question, and reopened. Each step is checked from the screen.
#include "e2e_chart_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Named, so that the program's other end-to-end files may share a build unit.
namespace e2e_worksave {
namespace {

using namespace e2e;
using layout::CellCentre;
using layout::CellPixels;
using layout::CellShows;
using layout::kColorRow;
using layout::kFabricWhite;
using layout::kPencil;
using layout::kRangeTool;
using layout::kSelectedTab;
using layout::PaletteCell;
using layout::PaletteSwatch;
using layout::ToolButton;

constexpr int kChartWidth = 16, kChartHeight = 15;
// The stitched cells: row 2, columns 2 to 5; moved five rows down.
constexpr int kFirst = 2, kLast = 5, kRow = 2, kMovedRow = 7;
// In the mark dialog: a row of its list further down, and OK.
constexpr Point kMarkRow{60, 120}, kMarkOk{72, 375};

void Click(const std::string& window, Point at, int button = 1) {
    ClickAt(window, at.x, at.y, button);
}

class E2eWorkSave : public ChartProgramTest {
protected:
    E2eWorkSave() : ChartProgramTest("e2e-worksave") {}
    void SetUp() override {
        ChartProgramTest::SetUp();
        path_ = program_->Folder() / "docs" / "moved.qxe";
    }

    // The stitched row shows the colour and the other the fabric.
    bool RowsAre(const Shot& s, int stitched, int empty) const {
        for (int c = kFirst; c <= kLast; ++c)
            if (!CellShows(s, c, stitched, colour_) || !CellShows(s, c, empty, kFabricWhite))
                return false;
        return true;
    }
    // Close from the File menu, then the chart again from its recent files.
    Shot CloseAndReopen(const std::function<bool(const Shot&)>& ready) {
        PressKeys(main_, "alt f c");
        EXPECT_TRUE(WaitForTitle(main_, "Tandrel", kWaitMs)) << WindowTitle(main_);
        PressKeys(main_, "alt f 1");
        EXPECT_TRUE(WaitForTitle(main_, titled_, kWaitMs)) << WindowTitle(main_);
        return MainShot(ready);
    }

    void NewChartWithALine();
    void MoveSaveReopenStep();
    void ChangeMarkCloseYesStep();

    std::string titled_;
    fs::path path_;
    std::uint32_t colour_ = 0;
};

void E2eWorkSave::NewChartWithALine() {
    ASSERT_NO_FATAL_FAILURE(NewChart(kChartWidth, kChartHeight));
    const Shot empty = MainShot();
    colour_ = empty.At(PaletteSwatch(2, 1).x, PaletteSwatch(2, 1).y);
    ASSERT_NE(colour_, kFabricWhite) << "the palette swatch is not where it is looked for";
    Click(main_, PaletteCell(2, 1));
    Click(main_, ToolButton(kPencil));
    DragThrough(main_, {CellCentre(kFirst, kRow), CellCentre(kLast, kRow)});
    const Shot drawn = MainShot([&](const Shot& s) { return RowsAre(s, kRow, kMovedRow); });
    SaveShot(drawn, "e2e_worksave_1_drawn");
    ASSERT_TRUE(RowsAre(drawn, kRow, kMovedRow));
}

// Selected, dragged down and saved while it floats: the reopened chart holds
// the stitches where they were moved.
void E2eWorkSave::MoveSaveReopenStep() {
    Click(main_, ToolButton(kRangeTool));
    DragThrough(main_, {CellCentre(kFirst - 1, kRow - 1), CellCentre(kLast + 1, kRow + 1)});
    DragThrough(main_, {CellCentre(kFirst, kRow), CellCentre(kFirst, kRow + 3),
                        CellCentre(kFirst, kMovedRow)});
    const Shot moved = MainShot([&](const Shot& s) { return RowsAre(s, kMovedRow, kRow); });
    SaveShot(moved, "e2e_worksave_2_moved");
    ASSERT_TRUE(RowsAre(moved, kMovedRow, kRow)) << "the stitches did not move";
    titled_ = "Tandrel : " + path_.string();
    program_->Answer({path_.string()});
    PressKeys(main_, "ctrl+s");
    ASSERT_TRUE(WaitForTitle(main_, titled_, kWaitMs)) << WindowTitle(main_);
    const Shot reopened =
        CloseAndReopen([&](const Shot& s) { return RowsAre(s, kMovedRow, kRow); });
    SaveShot(reopened, "e2e_worksave_3_reopened");
    EXPECT_TRUE(RowsAre(reopened, kMovedRow, kRow)) << "the saved chart lost the move";
}

// A new mark from the colour list's Change Mark, then Close and Yes: the
// reopened chart shows the new mark.
void E2eWorkSave::ChangeMarkCloseYesStep() {
    Click(main_, kSelectedTab);
    const Shot before =
        MainShot([&](const Shot& s) { return s.At(kColorRow.x - 72, kColorRow.y) == colour_; });
    // The context menu opens beside the pointer; its first item is Change Mark.
    Click(main_, kColorRow, 3);
    const Point menu{kColorRow.x + 40, kColorRow.y + 15};
    PhotographSettled(
        main_, [&](const Shot& s) { return s.At(menu.x, menu.y) != before.At(menu.x, menu.y); },
        kWaitMs);
    const std::string dialog =
        AfterOpens("Mark Selection", [&] { PressKeys(main_, "Down Return"); });
    ASSERT_FALSE(dialog.empty());
    Click(dialog, kMarkRow);
    SaveShot(PhotographSettled(dialog), "e2e_worksave_4_mark_dialog");
    Click(dialog, kMarkOk);
    ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs));
    const std::vector<std::uint32_t> old = CellPixels(before, kFirst, kMovedRow);
    const Shot marked =
        MainShot([&](const Shot& s) { return CellPixels(s, kFirst, kMovedRow) != old; });
    SaveShot(marked, "e2e_worksave_5_marked");
    ASSERT_NE(CellPixels(marked, kFirst, kMovedRow), old) << "the mark did not change";

    const std::string box = AfterOpens("Tandrel", [&] { PressKeys(main_, "alt f c"); });
    ASSERT_FALSE(box.empty()) << "Close did not ask about the changed mark";
    SaveShot(PhotographSettled(box), "e2e_worksave_6_save_question");
    // Yes has the focus.
    PressKeys(box, "Return");
    ASSERT_TRUE(WaitForTitle(main_, "Tandrel", kWaitMs)) << WindowTitle(main_);
    PressKeys(main_, "alt f 1");
    ASSERT_TRUE(WaitForTitle(main_, titled_, kWaitMs)) << WindowTitle(main_);
    const std::vector<std::uint32_t> shown = CellPixels(marked, kFirst, kMovedRow);
    const Shot reopened =
        MainShot([&](const Shot& s) { return CellPixels(s, kFirst, kMovedRow) == shown; });
    SaveShot(reopened, "e2e_worksave_7_reopened");
    EXPECT_EQ(CellPixels(reopened, kFirst, kMovedRow), shown) << "the saved chart has the old mark";
}

TEST_F(E2eWorkSave, AMovedSelectionAndAChangedMarkAreSaved) {
    ASSERT_NO_FATAL_FAILURE(NewChartWithALine());
    ASSERT_NO_FATAL_FAILURE(MoveSaveReopenStep());
    ASSERT_NO_FATAL_FAILURE(ChangeMarkCloseYesStep());
    EXPECT_EQ(program_->ErrorLog(), "");
    const std::string errors = ReadText(program_->Folder() / "stderr.txt");
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

} // namespace
} // namespace e2e_worksave
