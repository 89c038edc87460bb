// Under a reparenting window manager (openbox, started here when none runs):
// an owned dialog comes up where the program placed it, the program's idea of
// its position is the server's, and the first click on a child lands there;
// after the manager's own Alt+F4, the next dialog still takes typed keys.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/winuser.h"
#include "platform/wm/wm_internal.h"
#include "ytest_require.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11test;

std::vector<HWND> gPressed;
// Capture changes, and those made while the left button was still down.
int gCaptureChanges = 0;
int gCaptureChangesHeld = 0;
// Ctrl+N in the opener opens a dialog over it, as a shortcut does; what each
// window is typed.
HWND gOpener = nullptr;
std::vector<HWND> gOpened;
std::map<HWND, std::u16string> gTyped;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) gPressed.push_back(hwnd);
    if (msg == WM_CAPTURECHANGED) {
        ++gCaptureChanges;
        if (GetKeyState(VK_LBUTTON) < 0) ++gCaptureChangesHeld;
    }
    if (msg == WM_CHAR) gTyped[hwnd].push_back(static_cast<char16_t>(wParam));
    if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && hwnd == gOpener && wParam == 'N' &&
        GetKeyState(VK_CONTROL) < 0) {
        HWND dialog =
            CreateWindowExW(0, u"X11ReparentWindow", u"Opened", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                            300, 200, 340, 240, hwnd, nullptr, nullptr, nullptr);
        ShowWindow(dialog, SW_SHOWNORMAL);
        gOpened.push_back(dialog);
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool HaveProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

class X11Reparented : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(RegisterTestClass(u"X11ReparentWindow", Proc));
        gPressed.clear();
        Display* display = x11_->Connection();
        if (RunningManager(display)) return;
        Y_REQUIRE(HaveProgram("openbox") && HaveProgram("xdotool"), "no openbox or xdotool");
        FILE* started = popen("openbox --sm-disable >/dev/null 2>&1 & echo $!", "r");
        ASSERT_NE(started, nullptr);
        char pid[32] = {};
        if (!std::fgets(pid, sizeof pid, started)) pid[0] = 0;
        pclose(started);
        managerPid_ = std::atol(pid);
        ASSERT_GT(managerPid_, 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!RunningManager(display) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(RunningManager(display)) << "openbox did not start";
        ASSERT_TRUE(ManagerTakesWindows()) << "openbox manages no new window";
    }

    // A window of our own, mapped until the manager has taken it in: the manager
    // names itself before it is ready to.
    bool ManagerTakesWindows() {
        Display* display = x11_->Connection();
        const ::Window probe =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        bool taken = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!taken && std::chrono::steady_clock::now() < end) {
            XUnmapWindow(display, probe);
            XMapWindow(display, probe);
            XSync(display, False);
            const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (!(taken = Managed(probe)) && std::chrono::steady_clock::now() < retry)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XDestroyWindow(display, probe);
        XSync(display, False);
        return taken;
    }
    void TearDown() override {
        if (managerPid_ > 0) {
            std::system(("kill " + std::to_string(managerPid_)).c_str());
            Display* display = x11_->Connection();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (RunningManager(display) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The display as it was: no window manager's root properties left behind.
            for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
                XDeleteProperty(display, DefaultRootWindow(display),
                                XInternAtom(display, name, False));
            XSync(display, False);
        }
    }

    HWND Make(DWORD style, HWND parent, RECT r) {
        return CreateWindowExW(0, u"X11ReparentWindow", u"Reparented", style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr,
                               nullptr);
    }

    // Where the server shows the native's X window.
    POINT Shown(HWND hwnd) {
        Display* display = x11_->Connection();
        const ::Window window = x11_->XWindowOf(yplat::wm::Get(hwnd)->native);
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // Mapped, with the WM_STATE the window manager sets once it manages the window.
    bool Managed(::Window window) {
        Display* display = x11_->Connection();
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
        const Atom state = XInternAtom(display, "WM_STATE", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool has = XGetWindowProperty(display, window, state, 0, 2, False, state, &type,
                                            &format, &count, &after, &data) == Success &&
                         count > 0;
        if (data) XFree(data);
        return has;
    }

    long managerPid_ = 0;
};

// A dialog made at one place and moved before it shows, as the program's dialogs
// are centred, opened again and again over its owner.
TEST_F(X11Reparented, ADialogShowsWherePlacedAndTakesTheFirstClick) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW, nullptr, {0, 0, 600, 535});
    ShowWindow(owner, SW_SHOW);
    UpdateWindow(owner);
    ASSERT_TRUE(PumpUntil([&] { return Shown(owner).x == 0; }));
    for (int opening = 0; opening < 8; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        HWND dialog = Make(WS_POPUP | WS_CAPTION, owner, {10, 10, 350, 224});
        HWND button = Make(WS_CHILD | WS_VISIBLE, dialog, {200, 100, 300, 130});
        SetWindowPos(dialog, nullptr, 130, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
        // Settled: the window manager has taken it in, and the program has heard
        // what the server said until then.
        const ::Window window = x11_->XWindowOf(yplat::wm::Get(dialog)->native);
        ASSERT_TRUE(PumpUntil([&] { return Managed(window); }));
        XSync(x11_->Connection(), False);
        PumpUntil([] { return false; }, 100);
        RECT placed{};
        GetWindowRect(dialog, &placed);
        const POINT shown = Shown(dialog);
        EXPECT_EQ(shown.x, 130);
        EXPECT_EQ(shown.y, 160);
        EXPECT_EQ(placed.left, shown.x);
        EXPECT_EQ(placed.top, shown.y);
        gPressed.clear();
        // The button's middle where the server draws the dialog.
        RECT b{};
        GetWindowRect(button, &b);
        const int x = shown.x + (b.left + b.right) / 2 - placed.left;
        const int y = shown.y + (b.top + b.bottom) / 2 - placed.top;
        const std::string click =
            "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
        ASSERT_EQ(std::system(click.c_str()), 0);
        EXPECT_TRUE(PumpUntil([] { return !gPressed.empty(); }));
        ASSERT_FALSE(gPressed.empty());
        EXPECT_EQ(gPressed.front(), button);
        DestroyWindow(dialog);
    }
    DestroyWindow(owner);
}

// The main window's kind and a dialog's, pressed on the caption and dragged:
// the window manager moves them (the program holds the press only until the
// pointer leaves the drag rectangle, then lets it go with the button still
// down), and the program's place and restored placement follow the server's.
TEST_F(X11Reparented, ACaptionDragMovesTheWindowThroughTheManager) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 600, 500});
    ShowWindow(owner, SW_SHOW);
    UpdateWindow(owner);
    ASSERT_TRUE(PumpUntil([&] { return Managed(x11_->XWindowOf(yplat::wm::Get(owner)->native)); }));
    HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, owner, {700, 200, 1040, 440});
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    ASSERT_TRUE(
        PumpUntil([&] { return Managed(x11_->XWindowOf(yplat::wm::Get(dialog)->native)); }));
    XSync(x11_->Connection(), False);
    PumpUntil([] { return false; }, 200);
    for (HWND w : {owner, dialog}) {
        SCOPED_TRACE(w == owner ? "main window" : "dialog");
        const POINT from = Shown(w);
        const auto xy = [](int x, int y) {
            return " " + std::to_string(x) + " " + std::to_string(y);
        };
        const std::string drag = "xdotool mousemove --sync" + xy(from.x + 120, from.y + 12) +
                                 " mousedown 1 sleep 0.3 mousemove" +
                                 xy(from.x + 160, from.y + 32) + " sleep 0.1 mousemove" +
                                 xy(from.x + 270, from.y + 102) +
                                 " sleep 0.3 mouseup 1 2>/dev/null";
        gCaptureChanges = gCaptureChangesHeld = 0;
        const bool ran = Pumped(
            std::async(std::launch::async, [drag] { return std::system(drag.c_str()) == 0; }));
        ASSERT_TRUE(ran);
        const POINT to{from.x + 150, from.y + 90};
        EXPECT_TRUE(PumpUntil([&] {
            RECT r{};
            GetWindowRect(w, &r);
            const POINT s = Shown(w);
            return r.left == to.x && r.top == to.y && s.x == to.x && s.y == to.y;
        })) << "shown at "
            << Shown(w).x << "," << Shown(w).y;
        EXPECT_EQ(gCaptureChanges, 1);
        EXPECT_EQ(gCaptureChangesHeld, 1) << "moved by the program, not the manager";
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ASSERT_TRUE(GetWindowPlacement(w, &placement));
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(placement.rcNormalPosition.left + work.left, to.x);
        EXPECT_EQ(placement.rcNormalPosition.top + work.top, to.y);
        EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    }
    DestroyWindow(owner);
}

// A window maximised as soon as it shows, then restored: the manager's state
// from before it took each request does not undo it, and the restored window
// is back at its normal place and size.
TEST_F(X11Reparented, AMaximiseAndARestoreAskedForHold) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
        HWND w = Make(WS_OVERLAPPEDWINDOW, nullptr, {200, 150, 700, 550});
        ShowWindow(w, SW_SHOW);
        ShowWindow(w, SW_MAXIMIZE);
        const ::Window window = x11_->XWindowOf(yplat::wm::Get(w)->native);
        ASSERT_TRUE(PumpUntil([&] { return Managed(window); }));
        PumpUntil([] { return false; }, 1200);
        EXPECT_TRUE(IsZoomed(w)) << "the maximise was undone";
        ShowWindow(w, SW_RESTORE);
        PumpUntil([] { return false; }, 1200);
        EXPECT_FALSE(IsZoomed(w)) << "the restore was undone";
        RECT r{};
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, 200);
        EXPECT_EQ(r.top, 150);
        EXPECT_EQ(r.right - r.left, 500);
        EXPECT_EQ(r.bottom - r.top, 400);
        EXPECT_EQ(Shown(w).x, 200);
        EXPECT_EQ(Shown(w).y, 150);
        DestroyWindow(w);
    }
}

// The manager's own Alt+F4 closes a dialog and keeps the Alt let go inside its
// grab from the program; the next dialog, opened by Ctrl+N, still takes the
// keys typed into it as text, not as Alt shortcuts.
TEST_F(X11Reparented, KeysReachTheNextDialogAfterTheManagerClosedOne) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 600, 500});
    gOpener = owner;
    gOpened.clear();
    gTyped.clear();
    ShowWindow(owner, SW_SHOW);
    UpdateWindow(owner);
    ASSERT_TRUE(PumpUntil([&] { return Managed(x11_->XWindowOf(yplat::wm::Get(owner)->native)); }));
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == owner; }));
    const auto keys = [](const std::string& steps) {
        ASSERT_EQ(std::system(("xdotool " + steps + " 2>/dev/null").c_str()), 0) << steps;
    };
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        keys("key --delay 60 ctrl+n");
        ASSERT_TRUE(PumpUntil([&] {
            return gOpened.size() == static_cast<size_t>(opening) && GetFocus() == gOpened.back();
        })) << "Ctrl+N opened no dialog that took the focus";
        if (opening == 2) break;
        keys("key --delay 60 alt+F4");
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(gOpened.back()) && GetFocus() == owner; }))
            << "the manager did not close the dialog";
    }
    for (const char* step : {"type --delay 30 ab", "key Tab", "type --delay 30 cd"})
        keys(step);
    EXPECT_TRUE(PumpUntil([&] { return gTyped[gOpened.back()] == u"ab\tcd"; }))
        << "typed " << gTyped[gOpened.back()].size() << " characters";
    EXPECT_GE(GetKeyState(VK_MENU), 0) << "Alt is up";
    gOpener = nullptr;
    DestroyWindow(owner);
}

} // namespace
