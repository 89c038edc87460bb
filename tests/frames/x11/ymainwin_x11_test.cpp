// The main frame on a real display: the screen shows the headless pixels; the
// right grip dragged with xdotool grows the X window by the drag with the
// status bar at the bottom; a lone Alt highlights the first menu item and a
// second clears it; reopened, the frame lands where it was closed.
#include "mainscene.h"

#include "tests/window/pngwrite.h"

#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "platform/headless.h"
#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "ytest_display.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using mainscene::SceneFrame;
using mainscene::Session;

constexpr YRect kCreated{40, 40, 759, 519};

std::vector<COLORREF> ScreenPixels(const YRect& r) {
    return ytest::ScreenPixels(r);
}

// The client area in screen coordinates.
YRect ScreenClient(YWin0* w) {
    const YRect c = w->GetClientRect();
    const YPoint o = w->ClientToScreen(0, 0);
    return {o.x, o.y, o.x + c.right, o.y + c.bottom};
}

YRect ScreenRectOf(YWin0* w, const YRect& r) {
    const YPoint o = w->ClientToScreen(r.left, r.top);
    return {o.x, o.y, o.x + r.right - r.left, o.y + r.bottom - r.top};
}

void ForgetPlacement() {
    YIniFile ini;
    ini.OpenAppIni();
    std::filesystem::remove(ini.Path().CStr());
}

std::vector<COLORREF> HeadlessReference(YSize* size) {
    yplat::headless::Reset();
    ForgetPlacement();
    std::vector<COLORREF> pixels;
    {
        Session session;
        SceneFrame* frame = session.Open(kCreated);
        if (!frame) return {};
        yplat::headless::PumpMessages();
        const YRect c = frame->GetClientRect();
        *size = {c.right + 1, c.bottom + 1};
        for (int y = 0; y <= c.bottom; ++y)
            for (int x = 0; x <= c.right; ++x)
                pixels.push_back(yplat::headless::ReadPixel(frame->Handle(), x, y));
    }
    yplat::headless::Reset();
    ForgetPlacement();
    return pixels;
}

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// The X window's size as the server reports it ("x11:" and the window in hexadecimal).
YSize XGeometry(HWND hwnd) {
    const std::string handle = yplat::ExternalWindowHandle(hwnd);
    if (handle.rfind("x11:", 0) != 0) return {};
    const std::string out = Output("xdotool getwindowgeometry 0x" + handle.substr(4));
    const std::size_t at = out.find("Geometry: ");
    YSize size;
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at, "Geometry: %dx%d", &size.width, &size.height) != 2)
        return {};
    return size;
}

std::string Point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Presses at a screen point, moves by (dx, dy) in two steps and releases, each
// step handled before the next is sent.
bool DragBy(YPoint from, int dx, int dy) {
    using ytest::Settle;
    return Shell("xdotool mousemove " + Point(from.x, from.y) + " mousedown 1") && Settle() &&
           Shell("xdotool mousemove " + Point(from.x + dx / 2, from.y + dy / 2)) && Settle() &&
           Shell("xdotool mousemove " + Point(from.x + dx, from.y + dy)) && Settle() &&
           Shell("xdotool mouseup 1");
}

TEST(MainFrameX11, ShowsTheHeadlessPixelsResizesByItsGripTogglesTheMenuAndComesBack) {
    Y_REQUIRE_DISPLAY();
    YAppPaths_Init(YStr()); // the settings file in the process's own folders
    YSize size;
    const std::vector<COLORREF> reference = HeadlessReference(&size);
    ASSERT_FALSE(reference.empty());
    ASSERT_TRUE(yplat::InstallDisplayBackend());
    Session session;
    SceneFrame* frame = session.Open(kCreated);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ytest::PumpUntil([&] { return GetFocus() == frame->left.Handle(); }))
        << "the frame has the focus";

    // The screen shows the headless pixels.
    std::vector<COLORREF> screen;
    ytest::PumpUntil([&] {
        screen = ScreenPixels(ScreenClient(frame));
        return screen == reference;
    });
    ASSERT_EQ(screen.size(), reference.size());
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_mainwin_x11.png", size.width,
                                  size.height, screen));
    int differ = 0, first = -1;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == reference[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        ++differ;
    }
    EXPECT_EQ(differ, 0) << "first at " << first % size.width << "," << first / size.width;

    // A lone Alt highlights the first menu item; a second one clears it.
    YMenu& bar = frame->MenuBar();
    YRect item;
    ASSERT_EQ(bar.HitTest(&item, 2, 0, 0), 2);
    const YRect itemOnScreen = ScreenRectOf(&bar, item);
    const std::vector<COLORREF> idle = ScreenPixels(itemOnScreen);
    ASSERT_TRUE(Shell("xdotool key alt"));
    EXPECT_TRUE(ytest::PumpUntil([&] {
        return bar.IsTracking() && bar.HotItem() == 2 && ScreenPixels(itemOnScreen) != idle;
    })) << "highlighted";
    EXPECT_EQ(YMenu_OpenPopupCount(), 0);
    ASSERT_TRUE(Shell("xdotool key alt"));
    EXPECT_TRUE(ytest::PumpUntil([&] {
        return !bar.IsTracking() && ScreenPixels(itemOnScreen) == idle;
    })) << "cleared";

    // AltGr alone is no lone Alt.
    ASSERT_TRUE(Shell("xdotool key ISO_Level3_Shift"));
    EXPECT_TRUE(ytest::Settle());
    EXPECT_FALSE(bar.IsTracking()) << "AltGr";

    // The live splitter moves the panes with it.
    const int leftWidth = frame->left.GetWindowSize().width;
    const YPoint sepPoint = frame->sep.ClientToScreen(2, 100);
    ASSERT_TRUE(DragBy(sepPoint, 60, 0));
    EXPECT_TRUE(ytest::PumpUntil([&] {
        return frame->left.GetWindowSize().width == leftWidth + 60 && !frame->sep.IsDragging();
    })) << "left pane "
        << frame->left.GetWindowSize().width;

    // The right grip grows the X window by the drag; the status bar stays at the bottom.
    const YRect before = frame->GetWindowRect();
    const YSize xBefore = XGeometry(frame->Handle());
    ASSERT_GT(xBefore.width, 0);
    YStatusBar& status = frame->StatusBar();
    const YPoint grip = status.ClientToScreen(status.GetClientRect().right - 4, 13);
    ASSERT_TRUE(DragBy(grip, 80, 50));
    EXPECT_TRUE(ytest::PumpUntil([&] {
        const YSize x = XGeometry(frame->Handle());
        return x.width == xBefore.width + 80 && x.height == xBefore.height + 50;
    })) << "the X window grew by the drag";
    const YRect after = frame->GetWindowRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right + 80);
    EXPECT_EQ(after.bottom, before.bottom + 50);
    EXPECT_EQ(status.GetRectInParent().bottom, frame->GetClientRect().bottom);
    EXPECT_EQ(status.GetRectInParent().right, frame->GetClientRect().right);
    const YRect client = ScreenClient(frame);
    EXPECT_TRUE(ytest::PumpUntil([&] {
        const std::vector<COLORREF> row = ScreenPixels(
            {client.left + 300, client.bottom - 1, client.left + 300, client.bottom - 1});
        return !row.empty() && row[0] == YUIColors_Color(24);
    })) << "the bar is drawn along the new bottom";

    // Moved, closed and opened again, the frame lands where it was.
    frame->Move(120, 90);
    ASSERT_TRUE(ytest::PumpUntil([&] { return frame->GetScreenPos().x == 120; }));
    const YRect closed = frame->GetWindowRect();
    const HWND closedHandle = frame->Handle();
    frame->Hide();
    YWinApp_DestroyWindow(frame);
    ASSERT_TRUE(ytest::PumpUntil([&] { return !IsWindow(closedHandle); }));
    EXPECT_TRUE(ytest::Settle());
    SceneFrame* again = session.Open({300, 300, 939, 779});
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(ytest::PumpUntil([&] { return IsWindowVisible(again->Handle()) != 0; }));
    const YRect back = again->GetWindowRect();
    EXPECT_EQ(back.left, closed.left);
    EXPECT_EQ(back.top, closed.top);
    EXPECT_EQ(back.right, closed.right);
    EXPECT_EQ(back.bottom, closed.bottom);
    YSize xBack;
    EXPECT_TRUE(ytest::PumpUntil([&] {
        xBack = XGeometry(again->Handle());
        return xBack.width == xBefore.width + 80 && xBack.height == xBefore.height + 50;
    })) << "the X window has the saved size: "
        << xBack.width << "x" << xBack.height;
}

} // namespace
