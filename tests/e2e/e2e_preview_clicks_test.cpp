// The print preview takes the main window's place on the X display: opened by
// the tool bar's printer button, Ctrl+P, the File menu or its keys, every
// click on it lands on the preview's own control and none on the main
// window's tool bar, menus or chart hidden under it; no hidden tool tip shows
// and Esc goes back. The chart drawn and the file saved stay as they were.
#include "e2e_chart_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;
using namespace e2e::layout;

// In the main window: the tool bar's printer and Copy buttons, the File menu's
// title and its Preview/Print item.
constexpr Point kPrinterButton{115, 66}, kCopyButton{185, 66};
constexpr Point kFileMenu{27, 38}, kPreviewItem{70, 296};
// In the preview, each over a main-window control: the printer list over Save,
// Setup over Copy, the grey above the page over Undo, the Printer Detail tab
// over the View menu, the Preview tab over the Edit menu, the page over the
// chart.
constexpr Point kPrinterList{80, 68}, kSetup{183, 71}, kAboveThePage{258, 60};
constexpr Point kDetailTab{133, 40}, kPreviewTab{50, 41}, kPage{300, 300};
// The preview's left column, where its pages and lists show, and where its
// rows below the tab bar and the printer list begin (a focus frame changes
// only those two).
constexpr int kColumnWidth = 215, kBelowPrinter = 85;

constexpr char kSetupTitle[] = "Printer Properties: Save as PDF";

enum class Route { kToolBar, kCtrlP, kMenu, kKeys };

const char* NameOf(Route route) {
    switch (route) {
    case Route::kToolBar:
        return "ToolBar";
    case Route::kCtrlP:
        return "CtrlP";
    case Route::kMenu:
        return "Menu";
    default:
        return "Keys";
    }
}

// The left column's pixels of a shot of the preview, from the row down.
std::vector<std::uint32_t> Column(const Shot& shot, int top = 0) {
    std::vector<std::uint32_t> pixels;
    for (int y = top; y < shot.at.height; ++y)
        for (int x = 0; x < kColumnWidth && x < shot.at.width; ++x)
            pixels.push_back(shot.At(x, y));
    return pixels;
}

class E2ePreviewClicks : public ChartProgramTest, public ::testing::WithParamInterface<Route> {
protected:
    E2ePreviewClicks() : ChartProgramTest("e2e-preview-clicks") {}

    // The program's windows the screen shows.
    std::vector<std::string> Shown() const {
        const std::string ids = RunShell("xdotool search --onlyvisible --pid " +
                                         std::to_string(program_->Pid()) + " 2>/dev/null")
                                    .output;
        std::vector<std::string> out;
        std::istringstream in(ids);
        for (std::string id; in >> id;) {
            std::ostringstream hex;
            hex << "0x" << std::hex << std::stoul(id);
            out.push_back(hex.str());
        }
        return out;
    }
    void Click(const std::string& window, Point at) { ClickAt(window, at.x, at.y); }
    // The preview's column after a click once it differs from the shot.
    Shot AfterClickChanges(const std::string& preview, Point at, const Shot& before) {
        Click(preview, at);
        return PhotographSettled(
            preview, [&](const Shot& s) { return Column(s) != Column(before); }, kWaitMs);
    }
    // A key as the keyboard gives it, to the window the program focused.
    static void Key(const std::string& key) { RunShell("xdotool key " + key + " 2>/dev/null"); }

    // The preview's title is the main window's with ": Print Preview".
    std::string Open(Route route) {
        return AfterOpens(WindowTitle(main_) + ": Print Preview", [&] {
            switch (route) {
            case Route::kToolBar:
                Click(main_, kPrinterButton);
                break;
            case Route::kCtrlP:
                MovePointer(main_, kCopyButton); // the tool bar tracks the pointer
                PressKeys(main_, "ctrl+p");
                break;
            case Route::kMenu:
                Click(main_, kFileMenu);
                Pause(300);
                Click(main_, kPreviewItem);
                break;
            case Route::kKeys:
                MovePointer(main_, kCopyButton);
                PressKeys(main_, "alt f p");
                break;
            }
        });
    }
};

TEST_P(E2ePreviewClicks, EveryClickLandsOnThePreview) {
    // A new chart of the first size, 20 x 30.
    const std::string dialog = AfterOpens("Tandrel", [&] { PressKeys(main_, "ctrl+n"); });
    ASSERT_FALSE(dialog.empty());
    Click(dialog, kNewOk);
    ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs)) << "OK did not close the dialog";
    const fs::path path = program_->Folder() / "docs" / "clicks.qxe";
    program_->Answer({path.string()});
    PressKeys(main_, "ctrl+s");
    ASSERT_TRUE(WaitForTitle(main_, "Tandrel : " + path.string(), kWaitMs)) << WindowTitle(main_);
    const std::string saved = ReadText(path);
    ASSERT_FALSE(saved.empty());
    // A stroke of the palette's second column, first row, to be undone or saved.
    Click(main_, PaletteCell(2, 1));
    Click(main_, ToolButton(kPencil));
    DragThrough(main_, {CellCentre(2, 2), CellCentre(8, 2)});
    const Shot drawn = MainShot([](const Shot& s) {
        return !CellShows(s, 8, 2, kFabricWhite) && !CellShows(s, 2, 2, kFabricWhite);
    });
    ASSERT_FALSE(CellShows(drawn, 5, 2, kFabricWhite)) << "no stroke drawn";

    const std::string preview = Open(GetParam());
    ASSERT_FALSE(preview.empty());
    const Shot shown = PhotographSettled(preview, {}, kWaitMs);
    SaveShot(shown, std::string("e2e_preview_clicks_") + NameOf(GetParam()));

    // Twice on the grey over Undo, then the page over the chart: nothing.
    Click(preview, kAboveThePage);
    Click(preview, kAboveThePage);
    Click(preview, kPage);
    // The printer list over Save opens; Esc closes it.
    const Shot listed = AfterClickChanges(preview, kPrinterList, shown);
    EXPECT_NE(Column(listed), Column(shown)) << "the printer list did not open";
    Key("Escape");
    EXPECT_EQ(Column(PhotographSettled(preview, {}, kWaitMs), kBelowPrinter),
              Column(shown, kBelowPrinter))
        << "Esc did not close the list";
    // Resting on Setup over Copy shows no tip of the main window's.
    MovePointer(preview, kSetup);
    Pause(1000);
    EXPECT_EQ(Shown(), std::vector<std::string>{preview}) << "a window beside the preview";
    // Setup opens its dialog; Esc closes it.
    const std::string setup = AfterOpens(kSetupTitle, [&] { Click(preview, kSetup); });
    ASSERT_FALSE(setup.empty()) << "Setup did nothing";
    Key("Escape");
    ASSERT_TRUE(WaitForWindowGone(setup, kWaitMs)) << "Esc left the Setup dialog";
    // The tabs over the menus turn the page and back.
    const Shot detail = AfterClickChanges(preview, kDetailTab, shown);
    EXPECT_NE(Column(detail), Column(shown)) << "the Printer Detail tab did not turn the page";
    const Shot back = AfterClickChanges(preview, kPreviewTab, detail);
    EXPECT_EQ(Column(back, kBelowPrinter), Column(shown, kBelowPrinter))
        << "the Preview tab did not turn back";
    // Esc goes back to the chart as it was; the file is as saved.
    Key("Escape");
    ASSERT_TRUE(WaitForWindowGone(preview, kWaitMs)) << "Esc left the preview up";
    const Shot after = MainShot();
    SaveShot(after, std::string("e2e_preview_clicks_") + NameOf(GetParam()) + "_back");
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 30; ++r)
            EXPECT_EQ(CellPixels(after, c, r), CellPixels(drawn, c, r)) << "cell " << c << "," << r;
    EXPECT_EQ(ReadText(path), saved) << "the file was written";
    EXPECT_EQ(program_->ErrorLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Routes, E2ePreviewClicks,
                         ::testing::Values(Route::kToolBar, Route::kCtrlP, Route::kMenu,
                                           Route::kKeys),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return std::string(NameOf(info.param));
                         });

} // namespace
