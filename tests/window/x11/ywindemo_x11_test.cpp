// The demonstration's windows on a real display: the screen shows exactly the
// pixels the headless desktop paints for the same windows, a click from
// xdotool focuses a pane and Tab moves the focus frame on the screen.
#include "demofixture.h"
#include "pngwrite.h"

#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/winobject.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"
#include "ytest_display.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ywindemo::DemoFrame;

// The colours expected at client pixel (0, 0) of a pane: kFocusOuter while it has the focus, kBand
// while it has not. They are compared exactly.
constexpr COLORREF kFocusOuter = RGB(170, 204, 170);
constexpr COLORREF kBand = RGB(250, 250, 250);

// Widens byte by byte, which is right for ASCII text alone.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A window's client area as the screen shows it, as COLORREF values.
std::vector<COLORREF> ScreenClient(YWin0* window) {
    // The size is a count while YRect includes its right and bottom edges, hence the - 1: an
    // origin at 100 with a width of 400 ends at 499.
    const SIZE size = demotest::ClientSize(window);
    const YPoint origin = window->ClientToScreen(0, 0);
    return ytest::ScreenPixels(
        YRect{origin.x, origin.y, origin.x + size.cx - 1, origin.y + size.cy - 1});
}

COLORREF ScreenPixel(YWin0* window, int x, int y) {
    const YPoint p = window->ClientToScreen(x, y);
    return ytest::ScreenPixel(p.x, p.y);
}

// A failed ASSERT leaves this helper but not the calling test, which carries on with the failure
// recorded.
void Xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

class DemoX11 : public ::testing::Test {
protected:
    void SetUp() override { Y_REQUIRE_DISPLAY(); }
    DemoFrame* Open() {
        // The session is made here and not in SetUp, so that a test can first take its headless
        // reference and install the display back end.
        session_ = std::make_unique<demotest::DemoSession>();
        if (!session_->Ok()) return nullptr;
        UpdateWindow(session_->Frame()->Handle());
        return session_->Frame();
    }
    void TearDown() override { session_.reset(); }

    std::unique_ptr<demotest::DemoSession> session_;
};

// The same windows painted on the headless desktop, read before the display
// back end takes over again.
std::vector<COLORREF> HeadlessReference(SIZE* size) {
    // Starts from an empty headless desktop, whatever ran before.
    yplat::headless::Reset();
    std::vector<COLORREF> pixels;
    {
        // The inner scope ends the session before the second reset, so its windows are destroyed
        // on the desktop they were made on. The pixels are a copy and outlive it.
        demotest::DemoSession session;
        if (!session.Ok()) return {};
        // Lets the pending paints run before the pixels are read.
        yplat::headless::PumpMessages();
        *size = demotest::ClientSize(session.Frame());
        pixels = demotest::HeadlessClient(session.Frame());
    }
    yplat::headless::Reset();
    return pixels;
}

TEST_F(DemoX11, ScreenShowsTheHeadlessPixelsExactly) {
    SIZE size{};
    // The reference must come first: it resets to the headless desktop, and the display back end
    // is installed after that.
    const std::vector<COLORREF> reference = HeadlessReference(&size);
    ASSERT_FALSE(reference.empty());
    ASSERT_TRUE(yplat::InstallDisplayBackend());
    DemoFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const SIZE shown = demotest::ClientSize(frame);
    // Equal sizes are needed before the pixels are compared, because the index arithmetic below
    // uses the reference's width for both.
    ASSERT_EQ(shown.cx, size.cx);
    ASSERT_EQ(shown.cy, size.cy);
    std::vector<COLORREF> screen;
    // Painting reaches the screen with a delay, so the capture is repeated until it matches. The
    // result is not checked here: on a timeout, screen keeps the last capture for the detailed
    // comparison below.
    ytest::PumpUntil([&] {
        screen = ScreenClient(frame);
        return screen == reference;
    });
    ASSERT_EQ(screen.size(), reference.size());
    // Written before the comparison, so the picture is there to look at when the pixels differ.
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/ywindemo_x11.png", size.cx, size.cy,
                                  screen));
    int differ = 0, first = -1;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == reference[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        ++differ;
    }
    // The index is turned back into a position: with a width of 400, index 805 is pixel 5,2.
    EXPECT_EQ(differ, 0) << "first at " << first % size.cx << "," << first / size.cx;
}

TEST_F(DemoX11, ClickFocusesAPaneAndTabMovesTheFocusFrame) {
    DemoFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    YWin* glyphs = frame->Glyphs();
    YWin* chart = frame->Chart();
    ASSERT_TRUE(ytest::PumpUntil([&] { return ScreenPixel(chart, 0, 0) == kFocusOuter; }))
        << "the chart starts with the focus";
    // xdotool works in screen coordinates, so the point inside the pane is converted first.
    const YPoint p = glyphs->ClientToScreen(30, 30);
    Xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
    // Focus and frame are awaited separately, since the focus changes before the new frame can be
    // seen on the screen.
    ASSERT_TRUE(ytest::PumpUntil([&] { return GetFocus() == glyphs->Handle(); }));
    EXPECT_TRUE(ytest::PumpUntil([&] { return ScreenPixel(glyphs, 0, 0) == kFocusOuter; }));
    EXPECT_EQ(ScreenPixel(chart, 0, 0), kBand);

    Xdotool("key Tab");
    ASSERT_TRUE(ytest::PumpUntil([&] { return GetFocus() == chart->Handle(); }, 10000))
        << "the walk wraps from the last pane to the first";
    EXPECT_TRUE(ytest::PumpUntil([&] { return ScreenPixel(chart, 0, 0) == kFocusOuter; }));
    EXPECT_EQ(ScreenPixel(glyphs, 0, 0), kBand);
}

// The program itself, started through the entry: its window appears, a click
// and Escape end it with exit code 0.
TEST_F(DemoX11, ProgramOpensItsWindowAndEndsOnEscape) {
    // CreateProcessW may write to its command line, so it gets a modifiable string. The quotes
    // keep a path with spaces together as one argument.
    std::u16string line = Wide(std::string("\"") + ytest::Beside("ywindemo").string() + "\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &child));
    // With --sync, xdotool waits until a visible window of that name exists, so the click below is
    // not sent too early.
    Xdotool("search --sync --onlyvisible --name 'Window layer demo' >/dev/null");
    Xdotool("mousemove 200 200 click 1 key Escape");
    const DWORD waited = WaitForSingleObject(child.hProcess, 20000);
    // A program that did not end in time is stopped so that it does not outlive the test.
    if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 99);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    // Starts at a value other than 0, so a failed query cannot pass for a clean exit.
    DWORD code = 99;
    EXPECT_TRUE(GetExitCodeProcess(child.hProcess, &code));
    EXPECT_EQ(code, 0u);
    // CreateProcessW hands over two handles, thread and process, and each is closed separately.
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
}

} // namespace
