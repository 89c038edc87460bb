// Where the program's windows are, as a desktop user moves them, with no
// window manager and under openbox (started here when none runs): the main
// window dragged by its title bar lands there and starts there next time; a
// maximised one starts maximised and restores to its saved place and size; the
// preview's Setup dialog opens centred over the moved preview.
#include "e2e_chart_layout.h"
#include "e2e_program.h"

#include "ytest_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

namespace e2e_windowpos {
namespace {

using namespace e2e;

constexpr int kWaitMs = kStartMs;
// A point of the title bar.
constexpr Point kTitle{200, 12};
// The preview's Setup button.
constexpr Point kSetup{184, 71};

bool ManagerRuns() {
    const std::string check = RunShell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").output;
    const size_t id = check.find("window id # ");
    if (id == std::string::npos) return false;
    const std::string window = check.substr(id + 12, check.find_first_of("\n ", id + 12) - id - 12);
    return RunShell("xprop -id " + window + " _NET_SUPPORTING_WM_CHECK 2>/dev/null")
               .output.find("window id # " + window) != std::string::npos;
}

// The display with the window manager asked for: openbox started when none
// runs (and ended afterwards), skipped when one runs and none is asked for.
class E2eWindowPos : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Y_REQUIRE_E2E_DISPLAY();
        const bool managed = GetParam();
        if (!managed && ManagerRuns()) GTEST_SKIP() << "a window manager runs";
        if (managed && !ManagerRuns()) {
            Y_REQUIRE(RunShell("command -v openbox").status == 0, "no openbox");
            manager_ = std::atol(
                RunShell("openbox --sm-disable >/dev/null 2>&1 & echo $!").output.c_str());
            ASSERT_GT(manager_, 0);
            for (int i = 0; i < 200 && !ManagerRuns(); ++i)
                Pause(50);
            ASSERT_TRUE(ManagerRuns()) << "openbox did not start";
            // It names itself a moment before it takes windows in.
            Pause(1000);
        }
        root_ = ytest::PrivateRoot() / (managed ? "e2e-windowpos-wm" : "e2e-windowpos");
        fs::create_directories(root_);
        program_ = std::make_unique<Program>(CopyProgram(root_ / "program", true), root_);
    }
    void TearDown() override {
        if (program_) program_->Kill();
        if (manager_ <= 0) return;
        RunShell("kill " + std::to_string(manager_));
        for (int i = 0; i < 200 && ManagerRuns(); ++i)
            Pause(50);
        RunShell("xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null; "
                 "xprop -root -remove _NET_SUPPORTED 2>/dev/null");
    }

    // Starts the program and waits for its main window at its first size.
    std::string StartMain() {
        program_->Start({"-Leng"});
        const std::string main = program_->WaitForWindow("Tandrel", kWaitMs).window;
        EXPECT_FALSE(main.empty()) << "no main window presented";
        if (!main.empty()) {
            EXPECT_TRUE(WaitForSize(main, kMainWidth, kMainHeight, kWaitMs));
        }
        return main;
    }
    void Quit(const std::string& main) {
        PressKeys(main, "alt+F4");
        EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
    }
    // Button 1 pressed at a point of the window, moved by (dx, dy) in steps, let go.
    void DragBy(const std::string& window, Point at, int dx, int dy) {
        const Geometry g = WindowGeometry(window);
        const auto xy = [](int x, int y) {
            return " " + std::to_string(x) + " " + std::to_string(y);
        };
        RunShell("xdotool mousemove --sync" + xy(g.x + at.x, g.y + at.y) +
                 " mousedown 1 sleep 0.3 mousemove" + xy(g.x + at.x + dx / 4, g.y + at.y + dy / 4) +
                 " sleep 0.1 mousemove" + xy(g.x + at.x + dx, g.y + at.y + dy) +
                 " sleep 0.3 mouseup 1 2>/dev/null");
    }
    // A double click on the title bar maximises or restores the window.
    void DoubleClickTitle(const std::string& window) {
        const Geometry g = WindowGeometry(window);
        RunShell("xdotool mousemove --sync " + std::to_string(std::max(g.x, 0) + kTitle.x) + " " +
                 std::to_string(std::max(g.y, 0) + kTitle.y / 2) +
                 " click --repeat 2 --delay 80 1 2>/dev/null");
    }
    // Covering the screen, as a maximised window does.
    bool WaitForMaximised(const std::string& window) {
        const Geometry screen = Screen();
        for (int i = 0; i < kWaitMs / 50; ++i) {
            const Geometry g = WindowGeometry(window);
            if (g.x <= 0 && g.y <= 0 && g.x + g.width >= screen.width &&
                g.y + g.height >= screen.height)
                return true;
            Pause(50);
        }
        return false;
    }
    bool WaitForPlace(const std::string& window, int x, int y, int width = -1, int height = -1) {
        for (int i = 0; i < kWaitMs / 50; ++i) {
            const Geometry g = WindowGeometry(window);
            if (g.x == x && g.y == y && (width < 0 || g.width == width) &&
                (height < 0 || g.height == height))
                return true;
            Pause(50);
        }
        return false;
    }
    // A key of the settings' window positions; -1 when it is not there.
    int Saved(const std::string& key) {
        const Shell found = RunShell("grep -rh '^MainWindow" + key + "=' " +
                                     Quoted(program_->Folder().string()) + " 2>/dev/null");
        std::smatch m;
        const std::regex value("=(-?[0-9]+)");
        return std::regex_search(found.output, m, value) ? std::stoi(m[1]) : -1;
    }
    Geometry Screen() {
        Geometry s;
        const std::string size = RunShell("xdotool getdisplaygeometry").output;
        s.width = std::atoi(size.c_str());
        s.height = std::atoi(size.c_str() + size.find(' ') + 1);
        return s;
    }

    std::unique_ptr<Program> program_;
    fs::path root_;
    long manager_ = 0;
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

INSTANTIATE_TEST_SUITE_P(Desktop, E2eWindowPos, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutManager";
                         });

} // namespace
} // namespace e2e_windowpos
