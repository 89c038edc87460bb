/*
 * Runs the program for a test on the X display, alone or under openbox, and follows its windows by
 * polling the desktop through xprop and xdotool. SetUp settles the window manager before it makes
 * the program object; the test then calls StartMain, whose window id the other helpers take.
 * TearDown ends the program before the manager that SetUp started.
 */
#include "e2e_desktop.h"

#include "ytest_env.h"

#include <cstdlib>

namespace e2e {

// The root's property can outlive its manager, so the window it names must carry the same property
// naming itself. 12 is the length of the text before the id: "window id # 0x40000a" gives
// 0x40000a.
bool ManagerRuns() {
    const std::string check = RunShell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").output;
    const size_t id = check.find("window id # ");
    if (id == std::string::npos) return false;
    const std::string window = check.substr(id + 12, check.find_first_of("\n ", id + 12) - id - 12);
    return RunShell("xprop -id " + window + " _NET_SUPPORTING_WM_CHECK 2>/dev/null")
               .output.find("window id # " + window) != std::string::npos;
}

void DesktopProgramTest::SetUp() {
    Y_REQUIRE_E2E_DISPLAY();
    const bool managed = Managed();
    if (!managed && ManagerRuns()) GTEST_SKIP() << "a window manager runs";
    if (managed && !ManagerRuns()) {
        Y_REQUIRE(RunShell("command -v openbox").status == 0, "no openbox");
        // The shell prints the background process's id; output without a number becomes 0, which
        // the assertion stops.
        manager_ =
            std::atol(RunShell("openbox --sm-disable >/dev/null 2>&1 & echo $!").output.c_str());
        ASSERT_GT(manager_, 0);
        for (int i = 0; i < 200 && !ManagerRuns(); ++i)
            Pause(50);
        ASSERT_TRUE(ManagerRuns()) << "openbox did not start";
        // It names itself a moment before it takes windows in.
        Pause(1000);
    }
    root_ = ytest::PrivateRoot() / (managed ? folder_ + "-wm" : folder_);
    fs::create_directories(root_);
    program_ = std::make_unique<Program>(CopyProgram(root_ / "program", true), root_);
}

void DesktopProgramTest::TearDown() {
    if (program_) program_->Kill();
    // Still 0 when SetUp skipped or found a manager already running, which is then left alone.
    if (manager_ <= 0) return;
    RunShell("kill " + std::to_string(manager_));
    for (int i = 0; i < 200 && ManagerRuns(); ++i)
        Pause(50);
    RunShell("xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null; "
             "xprop -root -remove _NET_SUPPORTED 2>/dev/null");
}

std::string DesktopProgramTest::StartMain() {
    program_->Start({"-Leng"});
    const std::string main = program_->WaitForWindow("Tandrel", kWaitMs).window;
    EXPECT_FALSE(main.empty()) << "no main window presented";
    // ASSERT cannot be used in a function that returns a value, so a failure reaches the caller as
    // an empty id.
    if (!main.empty()) {
        EXPECT_TRUE(WaitForSize(main, kMainWidth, kMainHeight, kWaitMs));
    }
    return main;
}

void DesktopProgramTest::Quit(const std::string& main) {
    PressKeys(main, "alt+F4");
    EXPECT_EQ(program_->WaitForExit(kWaitMs), 0);
}

bool DesktopProgramTest::WaitForMaximised(const std::string& window) {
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

bool DesktopProgramTest::WaitForPlace(const std::string& window, int x, int y, int width,
                                      int height) {
    for (int i = 0; i < kWaitMs / 50; ++i) {
        const Geometry g = WindowGeometry(window);
        if (g.x == x && g.y == y && (width < 0 || g.width == width) &&
            (height < 0 || g.height == height))
            return true;
        Pause(50);
    }
    return false;
}

Geometry Screen() {
    Geometry s;
    const std::string size = RunShell("xdotool getdisplaygeometry").output;
    s.width = std::atoi(size.c_str());
    // From "1280 1024" the first atoi stops at the space with 1280; this one starts behind it and
    // gives 1024.
    s.height = std::atoi(size.c_str() + size.find(' ') + 1);
    return s;
}

void DesktopProgramTest::DragBy(const std::string& window, Point at, int dx, int dy) {
    // Read once before the press, so the targets stay fixed on the screen while the window moves.
    // With dx 100 the pointer goes to 25, then to 100.
    const Geometry g = WindowGeometry(window);
    const auto xy = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); };
    MovePointer(window, at);
    RunShell("xdotool mousedown 1 sleep 0.3 mousemove" +
             xy(g.x + at.x + dx / 4, g.y + at.y + dy / 4) + " sleep 0.1 mousemove" +
             xy(g.x + at.x + dx, g.y + at.y + dy) + " sleep 0.3 mouseup 1 2>/dev/null");
}

std::string DesktopName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "UnderOpenbox" : "WithoutManager";
}

} // namespace e2e
