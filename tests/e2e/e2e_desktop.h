// The program on the X display with no window manager or under openbox, as
// the test's parameter asks: openbox is started when none runs (and ended
// afterwards), and the test skips when one runs and none is asked for. The
// main window's place and state as the desktop shows them.
#pragma once

#include "e2e_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace e2e {

// Whether a window manager runs: its check window names itself.
bool ManagerRuns();
// The screen's size.
Geometry Screen();

class DesktopProgramTest : public ::testing::TestWithParam<bool> {
protected:
    // Start-up under the sanitizers takes up to 17 s; every wait allows for it.
    static constexpr int kWaitMs = kStartMs;

    explicit DesktopProgramTest(std::string folder) : folder_(std::move(folder)) {}
    void SetUp() override;
    void TearDown() override;

    bool Managed() const { return GetParam(); }
    // Starts the program and waits for its main window at its first size.
    std::string StartMain();
    // Alt+F4, and the program ends with 0.
    void Quit(const std::string& main);
    // Covering the screen, as a maximised window does.
    bool WaitForMaximised(const std::string& window);
    bool WaitForPlace(const std::string& window, int x, int y, int width = -1, int height = -1);
    // Button 1 pressed at a point of the window, moved by (dx, dy) in steps
    // slow enough for a window manager to take the move over, let go.
    static void DragBy(const std::string& window, Point at, int dx, int dy);

    std::unique_ptr<Program> program_;
    fs::path root_;

private:
    std::string folder_;
    long manager_ = 0;
};

// The parameter's name: "WithoutManager" or "UnderOpenbox".
std::string DesktopName(const ::testing::TestParamInfo<bool>& info);

} // namespace e2e
