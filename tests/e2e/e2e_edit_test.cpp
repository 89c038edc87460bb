// A chart made, drawn, undone, saved and reopened on the X display: the new
// chart dialog typed in; Pencil, Brush and Fill on the CROSS tab and V-Line on
// the OTHER tab with colours picked from the palette; a colour replaced from
// the colour list; Undo twice and Redo; Save, Close and the recent file. Each
// step is checked from the screen's pixels of the chart's cells.
#include "e2e_chart_fixture.h"

#include "foundation/ydocpack.h"
#include "foundation/ystr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace e2e;

void Click(const std::string& window, Point at, int button = 1) {
    ClickAt(window, at.x, at.y, button);
}

using namespace e2e::layout;

constexpr int kChartWidth = 30, kChartHeight = 20;
constexpr Point kOtherTab{134, 96};
constexpr int kColorRowHeight = 22, kColorSwatchX = 408;
// Buttons of the CROSS tab's drawing palette and the OTHER tab's back-stitch
// palette, by their order (the pencil's is the layout's).
constexpr int kBrush = 5, kFill = 6, kVLine = 2;
// In the colour selection dialog: the cell of 824 (second column, fourth row) and OK.
constexpr Point kSelect824{126, 194}, kSelectOk{190, 395};

constexpr char kTitle[] = "Rose garden";

// The chart picture's pixels, row by row.
std::vector<std::uint32_t> ChartPixels(const Shot& shot) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kCell * kChartHeight; ++y)
        for (int x = 0; x < kCell * kChartWidth; ++x)
            pixels.push_back(shot.At(kChartOrigin.x + x, kChartOrigin.y + y));
    return pixels;
}

// The cells whose colour differs between two shots, as "column,row" texts.
std::vector<std::string> ChangedCells(const Shot& before, const Shot& after) {
    std::vector<std::string> changed;
    for (int r = 0; r < kChartHeight; ++r)
        for (int c = 0; c < kChartWidth; ++c)
            if (CellPixels(before, c, r) != CellPixels(after, c, r))
                changed.push_back(std::to_string(c) + "," + std::to_string(r));
    return changed;
}

// The cells of a rectangle of cells, first to last inclusive, row by row.
std::vector<std::string> CellRange(int c0, int r0, int c1, int r1) {
    std::vector<std::string> texts;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            texts.push_back(std::to_string(c) + "," + std::to_string(r));
    return texts;
}

class E2eEdit : public ChartProgramTest {
protected:
    E2eEdit() : ChartProgramTest("e2e-edit") {}

    // A shot after the action, once a cell shows the colour.
    Shot AfterCellShows(int column, int row, std::uint32_t colour,
                        const std::function<void()>& action) {
        action();
        return MainShot([=](const Shot& s) { return CellShows(s, column, row, colour); });
    }
    void PickPaletteColour(int column, int row) { Click(main_, PaletteCell(column, row)); }

    // Ctrl+N; the title typed, the stitch counts typed over; OK.
    void NewChartStep();
    // Pencil, Brush and Fill with palette colours, V-Line on the OTHER tab,
    // and the brush's colour replaced with Change Color.
    void DrawStep();
    void ChangeColourStep();
    // Ctrl+Z twice, then Ctrl+Y.
    void UndoRedoStep();
    // Save, Close, and the chart again from the File menu's recent files.
    void SaveCloseReopenStep();

    // Clicks into a field of the window and types the text over its own.
    void TypeOver(const std::string& window, Point field, const std::string& text) {
        Click(window, field);
        PressKeys(window, "End BackSpace BackSpace BackSpace BackSpace BackSpace");
        TypeText(window, text);
    }
    // Waits until the chart's pixels are those of the shot; the last shot.
    Shot WhenChartIs(const Shot& expected) {
        const std::vector<std::uint32_t> pixels = ChartPixels(expected);
        return MainShot([&](const Shot& s) { return ChartPixels(s) == pixels; });
    }

    // Shots of the chart after each step.
    Shot empty_, pencil_, brush_, fill_, line_, changed_;
    std::uint32_t pencilColour_ = 0, brushColour_ = 0, fillColour_ = 0, newColour_ = 0;
};

void E2eEdit::NewChartStep() {
    const std::string dialog = AfterOpens("Tandrel", [&] { PressKeys(main_, "ctrl+n"); });
    ASSERT_FALSE(dialog.empty());
    TypeText(dialog, kTitle);
    TypeOver(dialog, kNewWidthField, std::to_string(kChartWidth));
    TypeOver(dialog, kNewHeightField, std::to_string(kChartHeight));
    SaveShot(PhotographSettled(dialog), "e2e_02_new_chart_dialog");
    Click(dialog, kNewOk);
    ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs)) << "OK did not close the dialog";
    empty_ = MainShot(
        [](const Shot& s) { return s.At(CellCentre(0, 0).x, CellCentre(0, 0).y) == kFabricWhite; });
    SaveShot(empty_, "e2e_02_new_chart");
    // The fabric's white over 30 x 20 cells, the chart area's grey beyond them.
    for (int r = 0; r < kChartHeight; ++r)
        for (int c = 0; c < kChartWidth; ++c)
            ASSERT_TRUE(CellShows(empty_, c, r, kFabricWhite)) << "cell " << c << "," << r;
    EXPECT_EQ(empty_.At(kChartOrigin.x + kCell * kChartWidth, CellCentre(0, 10).y), kChartAreaGrey)
        << "the chart is wider than " << kChartWidth;
    EXPECT_EQ(empty_.At(CellCentre(10, 0).x, kChartOrigin.y + kCell * kChartHeight), kChartAreaGrey)
        << "the chart is higher than " << kChartHeight;
    pencilColour_ = empty_.At(PaletteSwatch(2, 1).x, PaletteSwatch(2, 1).y);
    fillColour_ = empty_.At(PaletteSwatch(2, 7).x, PaletteSwatch(2, 7).y);
    brushColour_ = empty_.At(PaletteSwatch(2, 11).x, PaletteSwatch(2, 11).y);
    newColour_ = empty_.At(PaletteSwatch(2, 4).x, PaletteSwatch(2, 4).y);
    for (std::uint32_t colour : {pencilColour_, fillColour_, brushColour_, newColour_})
        ASSERT_NE(colour, kFabricWhite) << "a palette swatch is not where it is looked for";
}

void E2eEdit::DrawStep() {
    // Pencil with the palette's second column, first row, along row 2.
    PickPaletteColour(2, 1);
    Click(main_, ToolButton(kPencil));
    pencil_ = AfterCellShows(12, 2, pencilColour_, [&] {
        DragThrough(main_, {CellCentre(2, 2), CellCentre(7, 2), CellCentre(12, 2)});
    });
    SaveShot(pencil_, "e2e_03_pencil");
    EXPECT_EQ(ChangedCells(empty_, pencil_), CellRange(2, 2, 12, 2));
    for (int c = 2; c <= 12; ++c)
        EXPECT_TRUE(CellShows(pencil_, c, 2, pencilColour_)) << "cell " << c << ",2";

    // Brush with another colour along row 8: a band of cells around the path.
    PickPaletteColour(2, 11);
    Click(main_, ToolButton(kBrush));
    brush_ = AfterCellShows(12, 8, brushColour_, [&] {
        DragThrough(main_, {CellCentre(3, 8), CellCentre(8, 8), CellCentre(12, 8)});
    });
    SaveShot(brush_, "e2e_03_brush");
    const std::vector<std::string> brushed = ChangedCells(pencil_, brush_);
    for (int c = 3; c <= 12; ++c)
        EXPECT_TRUE(CellShows(brush_, c, 8, brushColour_)) << "cell " << c << ",8";
    for (const std::string& cell : brushed) {
        const int row = std::stoi(cell.substr(cell.find(',') + 1));
        EXPECT_TRUE(row >= 6 && row <= 10) << "the brush reached " << cell;
    }
    EXPECT_GT(brushed.size(), 10u) << "the brush is no wider than the pencil";

    // Fill over the pencil's line: its cells, and no other, take the colour.
    PickPaletteColour(2, 7);
    Click(main_, ToolButton(kFill));
    fill_ = AfterCellShows(2, 2, fillColour_, [&] { Click(main_, CellCentre(5, 2)); });
    SaveShot(fill_, "e2e_03_fill");
    EXPECT_EQ(ChangedCells(brush_, fill_), CellRange(2, 2, 12, 2));
    for (int c = 2; c <= 12; ++c)
        EXPECT_TRUE(CellShows(fill_, c, 2, fillColour_)) << "cell " << c << ",2";

    // V-Line on the OTHER tab: a back stitch along the grid line under row 14.
    Click(main_, kOtherTab);
    Click(main_, ToolButton(kVLine));
    const Point from = GridCorner(2, 15), to = GridCorner(12, 15);
    const auto lineLength = [from, to, colour = fillColour_](const Shot& s) {
        int n = 0;
        for (int x = from.x; x <= to.x; ++x)
            n += s.At(x, from.y) == colour;
        return n;
    };
    EXPECT_EQ(lineLength(fill_), 0);
    DragThrough(main_, {from, {(from.x + to.x) / 2, from.y}, to});
    line_ = MainShot([&](const Shot& s) { return lineLength(s) > 0; });
    SaveShot(line_, "e2e_03_vline");
    EXPECT_GE(lineLength(line_), (to.x - from.x) * 9 / 10) << "the back stitch is not drawn";
}

void E2eEdit::ChangeColourStep() {
    Click(main_, kSelectedTab);
    // The colour list's row of the brush's colour.
    const Shot list =
        MainShot([&](const Shot& s) { return s.At(kColorSwatchX, kColorRow.y) != kFabricWhite; });
    int row = -1;
    for (int r = 0; r < 4 && row < 0; ++r)
        if (list.At(kColorSwatchX, kColorRow.y + kColorRowHeight * r) == brushColour_) row = r;
    SaveShot(list, "e2e_03_colour_list");
    ASSERT_GE(row, 0) << "the brush's colour is not in the colour list";
    const Point at{kColorRow.x, kColorRow.y + kColorRowHeight * row};
    // The context menu opens beside the pointer; its second item is Change Color.
    Click(main_, at, 3);
    const Point menuItem{at.x + 40, at.y + 37};
    PhotographSettled(
        main_,
        [&](const Shot& s) {
            return s.At(menuItem.x, menuItem.y) != list.At(menuItem.x, menuItem.y);
        },
        kWaitMs);
    const std::string dialog =
        AfterOpens("Color Selection", [&] { PressKeys(main_, "Down Down Return"); });
    ASSERT_FALSE(dialog.empty());
    Click(dialog, kSelect824);
    SaveShot(PhotographSettled(dialog), "e2e_03_change_color_dialog");
    Click(dialog, kSelectOk);
    ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs));
    changed_ = AfterCellShows(12, 8, newColour_, [] {});
    SaveShot(changed_, "e2e_03_change_color");
    const std::vector<std::string> brushed = ChangedCells(pencil_, brush_);
    EXPECT_EQ(ChangedCells(line_, changed_), brushed);
    for (int c = 3; c <= 12; ++c)
        EXPECT_TRUE(CellShows(changed_, c, 8, newColour_)) << "cell " << c << ",8";
}

void E2eEdit::UndoRedoStep() {
    const std::vector<std::uint32_t> lined = ChartPixels(line_), filled = ChartPixels(fill_);
    PressKeys(main_, "ctrl+z");
    Shot shot = WhenChartIs(line_);
    SaveShot(shot, "e2e_04_undo_1");
    EXPECT_TRUE(ChartPixels(shot) == lined) << "Undo did not take back the colour change";
    PressKeys(main_, "ctrl+z");
    shot = WhenChartIs(fill_);
    SaveShot(shot, "e2e_04_undo_2");
    EXPECT_TRUE(ChartPixels(shot) == filled) << "Undo did not take back the back stitch";
    PressKeys(main_, "ctrl+y");
    shot = WhenChartIs(line_);
    SaveShot(shot, "e2e_04_redo");
    EXPECT_TRUE(ChartPixels(shot) == lined) << "Redo did not draw the back stitch again";
}

void E2eEdit::SaveCloseReopenStep() {
    const fs::path path = program_->Folder() / "docs" / "rose garden.qxe";
    const std::string titled = "Tandrel : " + path.string();
    program_->Answer({path.string()});
    PressKeys(main_, "ctrl+s");
    ASSERT_TRUE(WaitForTitle(main_, titled, kWaitMs)) << WindowTitle(main_);
    EXPECT_NE(program_->Asked().find("--save"), std::string::npos);
    const Shot saved = MainShot();
    SaveShot(saved, "e2e_05_saved");
    ASSERT_TRUE(fs::exists(path));
    int value = 0, code = 0;
    const fs::path info = root_ / "inf.bin";
    ASSERT_TRUE(YDocPack_Extract(Str(path.string()), Str("INF"), Str(info.string()), value, code));
    EXPECT_NE(ReadText(info).find(kTitle), std::string::npos) << "the title is not saved";

    PressKeys(main_, "alt f c");
    ASSERT_TRUE(WaitForTitle(main_, "Tandrel", kWaitMs)) << WindowTitle(main_);
    const Shot closed = MainShot([](const Shot& s) {
        return s.At(CellCentre(0, 0).x, CellCentre(0, 0).y) == kChartAreaGrey;
    });
    SaveShot(closed, "e2e_05_closed");
    EXPECT_EQ(closed.At(CellCentre(0, 0).x, CellCentre(0, 0).y), kChartAreaGrey);

    PressKeys(main_, "alt f 1");
    ASSERT_TRUE(WaitForTitle(main_, titled, kWaitMs)) << WindowTitle(main_);
    const Shot reopened = WhenChartIs(saved);
    SaveShot(reopened, "e2e_05_reopened");
    EXPECT_TRUE(ChartPixels(reopened) == ChartPixels(saved)) << "the chart shows otherwise";
}

TEST_F(E2eEdit, NewChartDrawUndoRedoSaveAndReopen) {
    ASSERT_NO_FATAL_FAILURE(NewChartStep());
    ASSERT_NO_FATAL_FAILURE(DrawStep());
    ASSERT_NO_FATAL_FAILURE(ChangeColourStep());
    ASSERT_NO_FATAL_FAILURE(UndoRedoStep());
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopenStep());
    EXPECT_EQ(program_->ErrorLog(), "");
    // The sanitizer build's reports, which do not end the program.
    const std::string errors = ReadText(program_->Folder() / "stderr.txt");
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

} // namespace
