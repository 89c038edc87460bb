// Window places on a display without a window manager: a drag on a caption
// moves the window by the pointer; what a manager-like client tells of a window
// before it shows is not taken for its place; a press lands where a window is
// drawn, and the pointer is where it was on the screen when the server had not
// yet taken the program's own move; a state the desktop wrote before it took a
// maximise or restore does not undo it. Skipped while a window manager runs.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/winuser.h"
#include "platform/wm/wm_internal.h"
#include "ytest_pointer.h"
#include "ytest_require.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11test;

struct Moved {
    HWND hwnd;
    POINT at;
};
std::vector<Moved> gMoves;
std::vector<HWND> gPressed;
std::vector<POINT> gPointed; // each move's point on the screen

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) gPressed.push_back(hwnd);
    if (msg == WM_MOUSEMOVE) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        gPointed.push_back(p);
    }
    if (msg == WM_WINDOWPOSCHANGED) {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        gMoves.push_back({hwnd, {wp->x, wp->y}});
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// xdotool's run while our messages are pumped, so that the program answers
// the input as it comes.
bool RunPumped(const std::string& command) {
    return Pumped(std::async(std::launch::async, [command] {
               return std::system((command + " 2>/dev/null").c_str()) == 0;
           })) == true;
}

std::string Xy(int x, int y) {
    return " " + std::to_string(x) + " " + std::to_string(y);
}

class X11Unmanaged : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (RunningManager(x11_->Connection())) GTEST_SKIP() << "a window manager runs";
        Y_REQUIRE(std::system("command -v xdotool >/dev/null 2>&1") == 0, "no xdotool");
        ASSERT_TRUE(RegisterTestClass(u"X11MoveWindow", Proc));
        gMoves.clear();
        gPressed.clear();
        gPointed.clear();
        peer_ = XOpenDisplay(nullptr);
        ASSERT_NE(peer_, nullptr);
    }
    void TearDown() override {
        for (HWND w : made_)
            if (IsWindow(w)) DestroyWindow(w);
        if (peer_) XCloseDisplay(peer_);
    }

    HWND Make(DWORD style, HWND parent, RECT r) {
        HWND w =
            CreateWindowExW(0, u"X11MoveWindow", u"Moved", style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, nullptr, nullptr, nullptr);
        if (!(style & WS_CHILD)) made_.push_back(w);
        return w;
    }
    ::Window XOf(HWND hwnd) { return x11_->XWindowOf(yplat::wm::Get(hwnd)->native); }

    // Where the server shows the window.
    POINT Shown(HWND hwnd) {
        Display* display = x11_->Connection();
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, XOf(hwnd), DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return {x, y};
    }
    bool Viewable(HWND hwnd) {
        XWindowAttributes a{};
        return XGetWindowAttributes(x11_->Connection(), XOf(hwnd), &a) && a.map_state == IsViewable;
    }
    // Shown and drawn, with every event of the server until then heard.
    void Settle(HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return Viewable(hwnd); }));
        XSync(x11_->Connection(), False);
        PumpUntil([] { return false; }, 150);
    }
    POINT Placed(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return {r.left, r.top};
    }
    void SetPeerState(HWND hwnd, bool maximised) {
        const Atom state = XInternAtom(peer_, "_NET_WM_STATE", False);
        const long atoms[2] = {
            static_cast<long>(XInternAtom(peer_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
            static_cast<long>(XInternAtom(peer_, "_NET_WM_STATE_MAXIMIZED_HORZ", False))};
        XChangeProperty(peer_, XOf(hwnd), state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms), maximised ? 2 : 0);
        XSync(peer_, False);
    }

    Display* peer_ = nullptr;
    std::vector<HWND> made_;
};

// The main window's kind and a dialog's: pressed on the caption, dragged and
// let go, each lands by the pointer's travel, on the server as in the program,
// and its restored placement follows.
TEST_F(X11Unmanaged, ACaptionDragMovesTheWindowByThePointer) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 600, 500});
    ShowWindow(owner, SW_SHOW);
    UpdateWindow(owner);
    ASSERT_NO_FATAL_FAILURE(Settle(owner));
    HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, owner, {700, 200, 1040, 440});
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    ASSERT_NO_FATAL_FAILURE(Settle(dialog));
    for (HWND w : {owner, dialog}) {
        SCOPED_TRACE(w == owner ? "main window" : "dialog");
        const POINT from = Placed(w);
        const POINT press{from.x + 120, from.y + 12};
        ASSERT_TRUE(RunPumped("xdotool" + ytest::SyncedPointerMove(press.x, press.y) +
                              " mousedown 1 sleep 0.2 mousemove" + Xy(press.x + 40, press.y + 20) +
                              " sleep 0.1 mousemove" + Xy(press.x + 150, press.y + 90) +
                              " sleep 0.2 mouseup 1"));
        const POINT to{from.x + 150, from.y + 90};
        EXPECT_TRUE(PumpUntil([&] {
            const POINT p = Placed(w), s = Shown(w);
            return p.x == to.x && p.y == to.y && s.x == to.x && s.y == to.y;
        })) << Placed(w).x
            << "," << Placed(w).y << " shown " << Shown(w).x << "," << Shown(w).y;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ASSERT_TRUE(GetWindowPlacement(w, &placement));
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(placement.rcNormalPosition.left + work.left, to.x);
        EXPECT_EQ(placement.rcNormalPosition.top + work.top, to.y);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// A client that places windows as a manager does tells of a stand-in at (0, 0)
// after our map request and before it shows the window: the program's place
// of the window never becomes that one.
TEST_F(X11Unmanaged, AStandInToldBeforeTheWindowShowsIsNotItsPlace) {
    const ::Window root = DefaultRootWindow(peer_);
    XSelectInput(peer_, root, SubstructureRedirectMask);
    XSync(peer_, False);
    HWND w = Make(WS_OVERLAPPEDWINDOW, nullptr, {300, 200, 700, 500});
    // Requests other than our window's map go through as asked.
    ::Window held = 0;
    const auto serve = [&] {
        while (XPending(peer_)) {
            XEvent ev;
            XNextEvent(peer_, &ev);
            if (ev.type == MapRequest && ev.xmaprequest.window == XOf(w)) {
                held = ev.xmaprequest.window;
            } else if (ev.type == MapRequest) {
                XMapWindow(peer_, ev.xmaprequest.window);
            } else if (ev.type == ConfigureRequest) {
                const XConfigureRequestEvent& r = ev.xconfigurerequest;
                XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
                XConfigureWindow(peer_, r.window, static_cast<unsigned>(r.value_mask), &c);
            }
        }
        XSync(peer_, False);
    };
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    ASSERT_TRUE(PumpUntil([&] {
        serve();
        return held != 0;
    }));
    XEvent standIn{};
    standIn.xconfigure.type = ConfigureNotify;
    standIn.xconfigure.event = held;
    standIn.xconfigure.window = held;
    standIn.xconfigure.width = 400;
    standIn.xconfigure.height = 300;
    XSendEvent(peer_, held, False, StructureNotifyMask, &standIn);
    XSync(peer_, False);
    PumpUntil(
        [&] {
            serve();
            return false;
        },
        300);
    XMapWindow(peer_, held);
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] {
        serve();
        return Viewable(w);
    }));
    XSync(x11_->Connection(), False);
    PumpUntil(
        [&] {
            serve();
            return false;
        },
        200);
    for (const Moved& m : gMoves)
        EXPECT_FALSE(m.hwnd == w && m.at.x == 0 && m.at.y == 0) << "placed at the stand-in";
    EXPECT_EQ(Placed(w).x, 300);
    EXPECT_EQ(Placed(w).y, 200);
    EXPECT_EQ(Shown(w).x, 300);
    EXPECT_EQ(Shown(w).y, 200);
    XSelectInput(peer_, root, NoEventMask);
    XSync(peer_, False);
}

// A popup another client moved: the program was not told, and a press on its
// button where the server draws it still reaches the button.
TEST_F(X11Unmanaged, APressLandsWhereTheWindowIsDrawn) {
    HWND popup = Make(WS_POPUP, nullptr, {400, 300, 600, 400});
    HWND button = Make(WS_CHILD | WS_VISIBLE, popup, {50, 20, 150, 60});
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    ASSERT_NO_FATAL_FAILURE(Settle(popup));
    XMoveWindow(peer_, XOf(popup), 900, 600);
    XSync(peer_, False);
    ASSERT_TRUE(PumpUntil([&] { return Shown(popup).x == 900; }));
    gPressed.clear();
    ASSERT_TRUE(RunPumped("xdotool" + ytest::SyncedPointerMove(900 + 100, 600 + 40) + " click 1"));
    EXPECT_TRUE(PumpUntil([] { return !gPressed.empty(); }, 3000));
    ASSERT_FALSE(gPressed.empty());
    EXPECT_EQ(gPressed.front(), button);
}

// The pointer moved over a window, and the program moved the window a little
// before it heard of that: the server made the motion event before it took the
// window's move, so the point is where the pointer is on the screen, not where
// it lies in the window's new place.
TEST_F(X11Unmanaged, APointerMoveMadeBeforeTheServerTookTheWindowsMoveIsWhereThePointerIs) {
    HWND popup = Make(WS_POPUP, nullptr, {400, 300, 600, 400});
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    ASSERT_NO_FATAL_FAILURE(Settle(popup));
    ASSERT_TRUE(RunPumped("xdotool" + ytest::SyncedPointerMove(500, 350)));
    ASSERT_NO_FATAL_FAILURE(Settle(popup));
    XSync(x11_->Connection(), False);
    gPointed.clear();
    // Run unpumped: the motion waits unread while the program moves the window
    // under the pointer, which stays inside it.
    ASSERT_EQ(std::system("xdotool mousemove 520 360 2>/dev/null"), 0);
    SetWindowPos(popup, nullptr, 430, 320, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([] { return !gPointed.empty(); }, 3000));
    ASSERT_NO_FATAL_FAILURE(Settle(popup));
    ASSERT_EQ(Shown(popup).x, 430);
    ASSERT_FALSE(gPointed.empty());
    for (const POINT& p : gPointed) {
        EXPECT_EQ(p.x, 520);
        EXPECT_EQ(p.y, 360);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 520);
    EXPECT_EQ(cursor.y, 360);
}

// The desktop's state from before it took a maximise (or a restore) is written
// right after the request: the window stays as asked.
TEST_F(X11Unmanaged, AStateWrittenBeforeTheRequestWasTakenDoesNotUndoIt) {
    HWND w = Make(WS_OVERLAPPEDWINDOW, nullptr, {200, 150, 700, 550});
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    ASSERT_NO_FATAL_FAILURE(Settle(w));
    ShowWindow(w, SW_MAXIMIZE);
    XSync(x11_->Connection(), False);
    SetPeerState(w, false);
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(IsZoomed(w)) << "the maximise was undone";
    ShowWindow(w, SW_RESTORE);
    XSync(x11_->Connection(), False);
    SetPeerState(w, true);
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(IsZoomed(w)) << "the restore was undone";
    EXPECT_EQ(Placed(w).x, 200);
    EXPECT_EQ(Placed(w).y, 150);
}

} // namespace
