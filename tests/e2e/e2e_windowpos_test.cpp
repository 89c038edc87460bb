// Where the program's windows are, as a desktop user moves them, with no
// window manager and under openbox (started here when none runs): the main
// window dragged by its title bar lands there and starts there next time; a
// maximised one starts maximised and restores to its saved place and size; the
// preview's Setup dialog opens centred over the moved preview.
#include "e2e_chart_layout.h"
#include "e2e_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

namespace e2e_windowpos {
namespace {

using namespace e2e;

// A point of the title bar.
constexpr Point kTitle{200, 12};
// The preview's Setup button.
constexpr Point kSetup{184, 71};

class E2eWindowPos : public DesktopProgramTest {
protected:
    E2eWindowPos() : DesktopProgramTest("e2e-windowpos") {}

    // A double click on the title bar maximises or restores the window.
    void DoubleClickTitle(const std::string& window) {
        const Geometry g = WindowGeometry(window);
        RunShell("xdotool mousemove --sync " + std::to_string(std::max(g.x, 0) + kTitle.x) + " " +
                 std::to_string(std::max(g.y, 0) + kTitle.y / 2) +
                 " click --repeat 2 --delay 80 1 2>/dev/null");
    }
    // A key of the settings' window positions; -1 when it is not there.
    int Saved(const std::string& key) {
        const Shell found = RunShell("grep -rh '^MainWindow" + key + "=' " +
                                     Quoted(program_->Folder().string()) + " 2>/dev/null");
        std::smatch m;
        const std::regex value("=(-?[0-9]+)");
        return std::regex_search(found.output, m, value) ? std::stoi(m[1]) : -1;
    }
};

// A drag on the title bar moves the main window; the place is saved at the
// close and the next start comes up there.
TEST_P(E2eWindowPos, TheTitleBarDraggedMovesTheMainWindowAndItStartsThereAgain) {
    std::string main = StartMain();
    ASSERT_FALSE(main.empty());
    const Geometry from = WindowGeometry(main);
    DragBy(main, kTitle, 160, 110);
    EXPECT_TRUE(WaitForPlace(main, from.x + 160, from.y + 110))
        << WindowGeometry(main).x << "," << WindowGeometry(main).y;
    Quit(main);
    EXPECT_EQ(Saved("_x"), from.x + 160);
    EXPECT_EQ(Saved("_y"), from.y + 110);
    main = StartMain();
    ASSERT_FALSE(main.empty());
    EXPECT_TRUE(WaitForPlace(main, from.x + 160, from.y + 110));
    Quit(main);
}

// Maximised by a double click on its title, closed, started again: maximised,
// and a double click restores the saved place and size.
TEST_P(E2eWindowPos, AMaximisedMainWindowStartsMaximisedAndRestoresToItsPlace) {
    std::string main = StartMain();
    ASSERT_FALSE(main.empty());
    const Geometry from = WindowGeometry(main);
    DragBy(main, kTitle, 120, 80);
    ASSERT_TRUE(WaitForPlace(main, from.x + 120, from.y + 80));
    DoubleClickTitle(main);
    ASSERT_TRUE(WaitForMaximised(main))
        << WindowGeometry(main).width << "x" << WindowGeometry(main).height;
    Quit(main);
    EXPECT_EQ(Saved("_s"), 1);
    program_->Start({"-Leng"});
    main = program_->WaitForWindow("Tandrel", kWaitMs).window;
    ASSERT_FALSE(main.empty()) << "no main window presented";
    EXPECT_TRUE(WaitForMaximised(main))
        << "started at " << WindowGeometry(main).x << "," << WindowGeometry(main).y << " "
        << WindowGeometry(main).width << "x" << WindowGeometry(main).height;
    DoubleClickTitle(main);
    EXPECT_TRUE(WaitForPlace(main, from.x + 120, from.y + 80, kMainWidth, kMainHeight))
        << WindowGeometry(main).x << "," << WindowGeometry(main).y << " "
        << WindowGeometry(main).width << "x" << WindowGeometry(main).height;
    Quit(main);
    EXPECT_EQ(Saved("_s"), 0);
}

// The preview moved away from where the main window was: Setup opens the
// printer's properties centred over it.
TEST_P(E2eWindowPos, ThePreviewsSetupDialogOpensCentredOverThePreview) {
    const std::string main = StartMain();
    ASSERT_FALSE(main.empty());
    size_t seen = program_->PresentedWindows().size();
    PressKeys(main, "ctrl+n");
    const std::string chart = program_->WaitForWindow("Tandrel", kWaitMs, seen).window;
    ASSERT_FALSE(chart.empty()) << "no new-chart dialog";
    ClickAt(chart, layout::kNewOk.x, layout::kNewOk.y);
    ASSERT_TRUE(WaitForWindowGone(chart, kWaitMs));
    seen = program_->PresentedWindows().size();
    PressKeys(main, "ctrl+p");
    const std::string preview =
        program_->WaitForWindow("Tandrel: Print Preview", kWaitMs, seen).window;
    ASSERT_FALSE(preview.empty()) << "no preview";
    RunShell("xdotool windowmove " + preview + " 700 420");
    ASSERT_TRUE(WaitForPlace(preview, 700, 420))
        << WindowGeometry(preview).x << "," << WindowGeometry(preview).y;
    seen = program_->PresentedWindows().size();
    ClickAt(preview, kSetup.x, kSetup.y);
    const std::string setup =
        program_->WaitForWindow("Printer Properties: Save as PDF", kWaitMs, seen).window;
    ASSERT_FALSE(setup.empty()) << "no printer properties";
    const Geometry p = WindowGeometry(preview), d = WindowGeometry(setup);
    EXPECT_NEAR(d.x, p.x + (p.width - d.width) / 2, 1);
    EXPECT_NEAR(d.y, p.y + (p.height - d.height) / 2, 1);
    PressKeys(setup, "Escape");
    EXPECT_TRUE(WaitForWindowGone(setup, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Desktop, E2eWindowPos, ::testing::Values(false, true), DesktopName);

} // namespace
} // namespace e2e_windowpos
