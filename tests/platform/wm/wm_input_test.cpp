/*
 * Drives the window manager with simulated mouse and keyboard input and checks which window gets
 * which message, in what order and with what coordinates. The usual path is to build windows,
 * clear the log, inject input through hl, call PumpMessages to have it dispatched, then read the
 * Recorder. Input injected without a pump in between is queued together, which the coalescing,
 * double click and caption drag tests rely on. Pointer position, capture, activation and hooks are
 * state shared between windows, so the order of setup calls decides what a test proves.
 */
#include "tests/platform/wm_fixture.h"

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

class InputTest : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        // Leaves frequent messages out of the sequences that ExpectSequence compares. They can
        // still be read with Of, as the hover and coalescing tests do for WM_MOUSEMOVE; a test
        // that wants moves in its sequence has to take that entry out first.
        Recorder::Get().ignored = {WM_NCHITTEST,  WM_SETCURSOR, WM_NCPAINT,
                                   WM_ERASEBKGND, WM_PAINT,     WM_GETMINMAXINFO,
                                   WM_NCCALCSIZE, WM_MOUSEMOVE, WM_NCMOUSEMOVE};
    }
    // A popup top-level at (x, y) with a client area of w x h and no frame.
    HWND Popup(const char* name, int x, int y, int w, int h, HWND owner = nullptr) {
        // Without a frame the client origin is the window origin, so expected client coordinates
        // are the screen point minus the offsets of the popup and the child.
        return TopLevel(name, {x, y, x + w, y + h}, WS_POPUP | WS_CLIPCHILDREN, 0, owner);
    }
};

TEST_F(InputTest, ClickOnAChildOfAnInactiveWindowActivatesItFirst) {
    HWND first = Popup("first", 500, 0, 100, 100);
    HWND second = TopLevel("second", {0, 0, 300, 200});
    HWND button = Child("button", second, {10, 10, 60, 40}, 5);
    ShowWindow(second, SW_SHOW);
    // Shown last, so that it is the active window when the other one is clicked. It starts at x
    // 500, clear of the click point.
    ShowWindow(first, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), first);
    // A point in the button's client area. Since the parent has a frame and caption, it has to be
    // converted to the screen point that Click takes, and the press must arrive as 20, 20 again.
    POINT p{20, 20};
    ClientToScreen(button, &p);
    // Activation also restacks windows; these messages are left out so that the sequence shows the
    // activation order alone.
    Recorder::Get().ignored.push_back(WM_WINDOWPOSCHANGING);
    Recorder::Get().ignored.push_back(WM_WINDOWPOSCHANGED);
    ClearLog();
    hl::Click(p.x, p.y);
    hl::PumpMessages();
    // The question whether to activate goes from the child up to its top-level window. The old
    // window is deactivated before the new one is activated, then focus moves, and the button gets
    // its press after all that. Focus lands on the top-level window, since a press alone does not
    // give it to a child.
    ExpectSequence({{button, WM_MOUSEACTIVATE},
                    {second, WM_MOUSEACTIVATE},
                    {first, WM_NCACTIVATE},
                    {first, WM_ACTIVATE},
                    {second, WM_NCACTIVATE},
                    {second, WM_ACTIVATE},
                    {first, WM_KILLFOCUS},
                    {second, WM_SETFOCUS},
                    {second, WM_PARENTNOTIFY},
                    {button, WM_LBUTTONDOWN},
                    {button, WM_LBUTTONUP}},
                   "click activation");
    EXPECT_EQ(LOWORD(Recorder::Get().Of(WM_ACTIVATE).back().wParam), WA_CLICKACTIVE);
    EXPECT_EQ(Recorder::Get().Of(WM_PARENTNOTIFY).back().wParam, WPARAM{WM_LBUTTONDOWN});
    const auto down = Recorder::Get().Of(WM_LBUTTONDOWN).back();
    EXPECT_EQ(down.lParam, MAKELPARAM(20, 20));
    EXPECT_EQ(down.wParam, WPARAM{MK_LBUTTON});
    EXPECT_EQ(GetActiveWindow(), second);
}

TEST_F(InputTest, PopupsAnsweringNoActivateNeverTakeActivationOrFocus) {
    HWND frame = TopLevel("frame", {0, 0, 400, 300});
    ShowWindow(frame, SW_SHOW);
    HWND menu = Popup("menu", 450, 10, 100, 100, frame);
    // MA_NOACTIVATE refuses activation but keeps the press, so the menu still gets its button
    // messages while frame stays active and focused.
    On(menu, WM_MOUSEACTIVATE,
       [](HWND, UINT, WPARAM, LPARAM, bool*) { return LRESULT{MA_NOACTIVATE}; });
    ShowWindow(menu, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
    ClearLog();
    hl::Click(460, 20);
    hl::PumpMessages();
    ExpectSequence({{menu, WM_MOUSEACTIVATE}, {menu, WM_LBUTTONDOWN}, {menu, WM_LBUTTONUP}},
                   "no activation");
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(InputTest, CaptureKeepsTheMouseDuringADragThatLeavesTheWindow) {
    HWND top = Popup("top", 100, 100, 300, 200);
    HWND view = Child("view", top, {10, 10, 110, 110});
    ShowWindow(top, SW_SHOW);
    On(view, WM_LBUTTONDOWN, [](HWND h, UINT, WPARAM, LPARAM, bool*) {
        SetCapture(h);
        return LRESULT{0};
    });
    On(view, WM_LBUTTONUP, [](HWND, UINT, WPARAM, LPARAM, bool*) {
        ReleaseCapture();
        return LRESULT{0};
    });
    // The moves are part of the sequence checked here, so they must not be ignored.
    Recorder::Get().ignored.erase(std::remove(Recorder::Get().ignored.begin(),
                                              Recorder::Get().ignored.end(),
                                              static_cast<UINT>(WM_MOUSEMOVE)),
                                  Recorder::Get().ignored.end());
    hl::MoveMouse(150, 150);
    hl::PumpMessages();
    ClearLog();
    hl::PressButton();
    hl::PumpMessages();
    EXPECT_EQ(GetCapture(), view);
    // Each move is pumped on its own; two moves queued together would be merged and the first
    // position lost.
    hl::MoveMouse(50, 40); // left of and above the top-level window
    hl::PumpMessages();
    hl::MoveMouse(1000, 900);
    hl::PumpMessages();
    hl::ReleaseButton();
    hl::PumpMessages();
    ExpectSequence({{top, WM_PARENTNOTIFY},
                    {view, WM_LBUTTONDOWN},
                    {view, WM_MOUSEMOVE},
                    {view, WM_MOUSEMOVE},
                    {view, WM_LBUTTONUP},
                    {view, WM_CAPTURECHANGED},
                    {top, WM_MOUSEMOVE, true}},
                   "drag");
    const auto moves = Recorder::Get().Of(WM_MOUSEMOVE);
    ASSERT_GE(moves.size(), 2u);
    // The client origin of view is 100 + 10 = 110 on both axes, so the point 50, 40 becomes -60,
    // -70. The signed macros matter: LOWORD would read -60 as 65476.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 50 - 110);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 40 - 110);
    EXPECT_EQ(GET_X_LPARAM(moves[1].lParam), 1000 - 110);
    EXPECT_EQ(moves[0].wParam, WPARAM{MK_LBUTTON});
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, HoverCaptureWithoutButtonsSeesTheLeave) {
    HWND top = Popup("top", 0, 0, 300, 200);
    HWND button = Child("button", top, {10, 10, 60, 40});
    ShowWindow(top, SW_SHOW);
    // Capture is taken with no button down, as a control does while it is hovered. The move to
    // 250, 150 is outside the button, yet it must arrive there as 240, 140 with no button flags.
    SetCapture(button);
    ClearLog();
    hl::MoveMouse(250, 150);
    hl::PumpMessages();
    const auto moves = Recorder::Get().Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, button);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(240, 140));
    EXPECT_EQ(moves[0].wParam, 0u);
    HWND other = Child("other", top, {100, 10, 160, 40});
    // Passing the capture on tells the old holder, with the new holder in lParam. No pump is
    // needed for this.
    SetCapture(other);
    const auto changed = Recorder::Get().Of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, button);
    EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(other));
}

// A tracked window is told once when the pointer goes to another window or
// off every window, and at once when the pointer is elsewhere already.
TEST_F(InputTest, TrackedWindowIsToldOnceThatThePointerLeft) {
    HWND top = Popup("top", 0, 0, 300, 200);
    HWND view = Child("view", top, {10, 10, 110, 110});
    Child("bar", top, {150, 10, 250, 40});
    ShowWindow(top, SW_SHOW);
    auto leaves = [] { return Recorder::Get().Of(WM_MOUSELEAVE); };
    // The cancel case passes its own flags; the other calls use the default and ask for a single
    // leave message.
    auto track = [](HWND h, DWORD flags = TME_LEAVE) {
        TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), flags, h, 0};
        return TrackMouseEvent(&t);
    };
    hl::MoveMouse(50, 50);
    hl::PumpMessages();
    ClearLog();
    ASSERT_TRUE(track(view));
    hl::MoveMouse(60, 60);
    hl::PumpMessages();
    EXPECT_TRUE(leaves().empty()) << "a move inside";
    hl::MoveMouse(200, 20);
    hl::PumpMessages();
    ASSERT_EQ(leaves().size(), 1u);
    EXPECT_EQ(leaves()[0].hwnd, view);
    // Goes back in and out without asking again. Tracking ends with the leave message, so the
    // count must stay at one.
    hl::MoveMouse(50, 50);
    hl::PumpMessages();
    hl::MoveMouse(200, 20);
    hl::PumpMessages();
    EXPECT_EQ(leaves().size(), 1u) << "untracked after the leave";

    ClearLog();
    // The pointer still rests over the bar from the last move, so the leave must come without any
    // further movement.
    ASSERT_TRUE(track(view));
    hl::PumpMessages();
    ASSERT_EQ(leaves().size(), 1u) << "tracked while the pointer is over the bar";
    EXPECT_EQ(leaves()[0].hwnd, view);

    hl::MoveMouse(50, 50);
    hl::PumpMessages();
    ClearLog();
    ASSERT_TRUE(track(view));
    // The popup ends at 300, 200, so no window is under this point and none gets a move that could
    // reveal the leave.
    hl::MoveMouse(500, 400);
    hl::PumpMessages();
    EXPECT_EQ(leaves().size(), 1u) << "off every window";

    hl::MoveMouse(50, 50);
    hl::PumpMessages();
    ClearLog();
    ASSERT_TRUE(track(view));
    ASSERT_TRUE(track(view, TME_LEAVE | TME_CANCEL));
    hl::MoveMouse(200, 20);
    hl::PumpMessages();
    EXPECT_TRUE(leaves().empty()) << "cancelled";
}

TEST_F(InputTest, MouseMovesAreCoalesced) {
    HWND top = Popup("top", 0, 0, 300, 200);
    ShowWindow(top, SW_SHOW);
    hl::PumpMessages();
    ClearLog();
    // No pump between the three, so they collapse into one message that carries the last position.
    hl::MoveMouse(10, 10);
    hl::MoveMouse(20, 20);
    hl::MoveMouse(30, 35);
    hl::PumpMessages();
    const auto moves = Recorder::Get().Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(30, 35));
}

// One row of the double click table: the window class, the time that passes between the first and
// second click, the sideways distance of the later clicks from the first, and the button messages
// that three clicks must give.
struct ClickCase {
    const char16_t* cls;
    DWORD gap;
    int dx;
    std::vector<UINT> expected;
};

class DoubleClickTest : public InputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTest, SecondPressBecomesADoubleClickOnlyWithTheClassStyle) {
    const ClickCase c = GetParam();
    HWND top = TopLevel("top", {0, 0, 200, 200}, WS_POPUP | WS_VISIBLE, 0, nullptr, c.cls);
    (void)top;
    // The gap and the shift apply between the first and second click; the third follows the second
    // at once and at the same place. The clicks are queued before the pump, so the gap has to be
    // judged by when they were injected.
    hl::Click(50, 50);
    hl::AdvanceTime(c.gap);
    hl::Click(50 + c.dx, 50);
    hl::Click(50 + c.dx, 50);
    hl::PumpMessages();
    std::vector<UINT> got;
    // The down, up and double click messages have consecutive numbers, so this range picks out
    // exactly the left button messages.
    for (const Seen& s : Log())
        if (s.msg >= WM_LBUTTONDOWN && s.msg <= WM_LBUTTONDBLCLK) got.push_back(s.msg);
    EXPECT_EQ(got, c.expected);
}

const UINT D = WM_LBUTTONDOWN, U = WM_LBUTTONUP, K = WM_LBUTTONDBLCLK;
// In the first row the second press pairs with the first, and the third starts afresh because a
// double click uses up the pair. WmPlain never gets a double click. In the last two rows the
// second press is too late or too far away, so it counts as a new first press and the third one
// pairs with it.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickTest,
                         ::testing::Values(ClickCase{u"WmTest", 100, 0, {D, U, K, U, D, U}},
                                           ClickCase{u"WmPlain", 100, 0, {D, U, D, U, D, U}},
                                           ClickCase{u"WmTest", 600, 0, {D, U, D, U, K, U}},
                                           ClickCase{u"WmTest", 100, 3, {D, U, D, U, K, U}}));

TEST_F(InputTest, WheelGoesToTheWindowUnderThePointerInScreenCoordinates) {
    HWND top = Popup("top", 100, 100, 300, 200);
    HWND view = Child("view", top, {10, 10, 110, 110});
    ShowWindow(top, SW_SHOW);
    // This is 20, 30 in the client area of view, but wheel messages carry screen coordinates, so
    // lParam must stay 130, 140.
    hl::MoveMouse(130, 140);
    hl::KeyDown(VK_CONTROL);
    hl::Wheel(120);
    hl::Wheel(-120);
    hl::PumpMessages();
    std::vector<Seen> wheel;
    // A wheel message that view leaves unhandled is recorded again at its parent: two turns give
    // four records, of which two belong to view.
    for (const Seen& s : Recorder::Get().Of(WM_MOUSEWHEEL))
        if (s.hwnd == view) wheel.push_back(s);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(Recorder::Get().Of(WM_MOUSEWHEEL).size(), 4u); // unhandled, they go on to the parent
    EXPECT_EQ(wheel[0].hwnd, view);
    EXPECT_EQ(wheel[0].lParam, MAKELPARAM(130, 140));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].wParam), -120);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel[0].wParam), MK_CONTROL);
    // The second argument turns the wheel sideways. The count of two is again view and then its
    // parent.
    hl::Wheel(120, true);
    hl::PumpMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_MOUSEHWHEEL).size(), 2u);
}

// Holds what the hook procedures share. A hook is a plain function without a context argument, so
// the record and the handle live in function statics. They last beyond one test, which is why the
// test clears the record before it installs the hook.
struct HookLog {
    static std::vector<std::pair<UINT, MOUSEHOOKSTRUCT>>& Seen() {
        static std::vector<std::pair<UINT, MOUSEHOOKSTRUCT>> v;
        return v;
    }
    static HHOOK& Handle() {
        static HHOOK h;
        return h;
    }
    static LRESULT CALLBACK Proc(int code, WPARAM msg, LPARAM l) {
        // Copies the structure, because the pointer is good just for the length of the call. Other
        // hook codes are passed on unrecorded.
        if (code == HC_ACTION)
            Seen().push_back({static_cast<UINT>(msg), *reinterpret_cast<MOUSEHOOKSTRUCT*>(l)});
        return CallNextHookEx(Handle(), code, msg, l);
    }
    static LRESULT CALLBACK Eater(int code, WPARAM msg, LPARAM l) {
        // A nonzero result stops the press here: neither older hooks nor the window get it. The
        // release goes on as usual.
        if (code == HC_ACTION && msg == WM_LBUTTONDOWN) return 1;
        return CallNextHookEx(nullptr, code, msg, l);
    }
};

TEST_F(InputTest, MouseHookSeesAClickOutsideThePopupBeforeDispatch) {
    HWND frame = TopLevel("frame", {0, 0, 400, 300});
    HWND view = Child("view", frame, {0, 0, 200, 200});
    ShowWindow(frame, SW_SHOW);
    HWND list = Popup("list", 500, 100, 100, 100, frame);
    ShowWindow(list, SW_SHOWNOACTIVATE);
    HookLog::Seen().clear();
    HookLog::Handle() = SetWindowsHookExW(WH_MOUSE, HookLog::Proc, nullptr, 0);
    ASSERT_TRUE(HookLog::Handle());
    POINT p{30, 40};
    ClientToScreen(view, &p);
    hl::Click(p.x, p.y);
    hl::PumpMessages();
    std::vector<std::pair<UINT, MOUSEHOOKSTRUCT>> downs;
    for (auto& s : HookLog::Seen())
        if (s.first == WM_LBUTTONDOWN) downs.push_back(s);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].second.hwnd, view);
    EXPECT_EQ(downs[0].second.pt.x, p.x);
    EXPECT_EQ(downs[0].second.pt.y, p.y);
    EXPECT_EQ(downs[0].second.wHitTestCode, static_cast<UINT>(HTCLIENT));
    EXPECT_EQ(Recorder::Get().Of(WM_LBUTTONDOWN).size(), 1u); // passed on

    // A hook that eats the press keeps it from the window.
    HHOOK eater = SetWindowsHookExW(WH_MOUSE, HookLog::Eater, nullptr, 0);
    HookLog::Seen().clear();
    ClearLog();
    hl::Click(p.x, p.y);
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Recorder::Get().Of(WM_LBUTTONUP).size(), 1u);
    // The newer hook passed the release on without naming its own handle.
    ASSERT_FALSE(HookLog::Seen().empty());
    EXPECT_EQ(HookLog::Seen().back().first, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_TRUE(UnhookWindowsHookEx(eater));
    EXPECT_TRUE(UnhookWindowsHookEx(HookLog::Handle()));
    // A handle can be removed once; the second attempt must fail.
    EXPECT_FALSE(UnhookWindowsHookEx(HookLog::Handle()));
}

TEST_F(InputTest, DisabledWindowsGetNoInput) {
    HWND top = Popup("top", 0, 0, 300, 200);
    HWND child = Child("child", top, {10, 10, 60, 40});
    ShowWindow(top, SW_SHOW);
    EnableWindow(child, FALSE);
    ClearLog();
    // The point is inside the disabled child, so the press falls through to its enabled parent.
    hl::Click(20, 20);
    hl::PumpMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Recorder::Get().Of(WM_LBUTTONDOWN)[0].hwnd, top);
    // With the top-level window disabled too, nothing is left to take the press, and the key is
    // dropped as well.
    EnableWindow(top, FALSE);
    ClearLog();
    hl::Click(100, 100);
    hl::KeyDown('A');
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Recorder::Get().Of(WM_KEYDOWN).empty());
}

// A window that stands in for another: "bar" in "main" holds the capture as a
// hover leaves it, and "control" of "preview" over it lies at the same place.
// Whatever happens to the holder, the press goes to the window the user sees,
// and the holder is told that it lost the capture. A hidden or disabled holder
// loses it with no captioned window over the point too: under a captionless
// one, or with nothing there to take the press.
TEST_F(InputTest, AHiddenDisabledOrCoveredHolderOfTheCaptureTakesNoPress) {
    enum Over { kNothing, kCaptioned, kCaptionless };
    // Each row puts the holder of the capture into a state where it must not take a press. The
    // step runs after bar has the capture and preview is shown, if the row shows it. An empty step
    // means that being covered is enough by itself.
    const struct {
        const char* name;
        Over over; // what is shown over main
        void (*step)(HWND main, HWND bar);
        const char* pressed; // the window that gets the press; null for none
    } rows[] = {
        {"main hidden", kCaptioned, [](HWND main, HWND) { ShowWindow(main, SW_HIDE); }, "control"},
        {"the holder hidden", kNothing, [](HWND, HWND bar) { ShowWindow(bar, SW_HIDE); }, "main"},
        {"capture taken while hidden", kCaptioned,
         [](HWND main, HWND bar) {
             // Hiding takes the capture away, so it has to be taken again to get a holder that is
             // already hidden.
             ShowWindow(main, SW_HIDE);
             SetCapture(bar);
         },
         "control"},
        {"main disabled", kCaptioned, [](HWND main, HWND) { EnableWindow(main, FALSE); },
         "control"},
        {"main covered", kCaptioned, [](HWND, HWND) {}, "control"},
        {"capture taken while hidden, under a captionless window", kCaptionless,
         [](HWND main, HWND bar) {
             ShowWindow(main, SW_HIDE);
             SetCapture(bar);
         },
         "control"},
        {"capture taken while disabled, under a captionless window", kCaptionless,
         [](HWND main, HWND bar) {
             EnableWindow(main, FALSE);
             SetCapture(bar);
         },
         "control"},
        {"capture taken while hidden, nothing at the point", kNothing,
         [](HWND main, HWND bar) {
             ShowWindow(main, SW_HIDE);
             SetCapture(bar);
         },
         nullptr},
        {"capture taken while disabled, nothing at the point", kNothing,
         [](HWND main, HWND bar) {
             EnableWindow(main, FALSE);
             SetCapture(bar);
         },
         nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HWND main = Popup("main", 0, 0, 300, 200);
        HWND bar = Child("bar", main, {0, 0, 300, 30});
        ShowWindow(main, SW_SHOW);
        // A row with nothing over main still creates preview, but never shows it, so its caption
        // does not matter there.
        const DWORD caption = row.over == kCaptionless ? 0 : WS_CAPTION;
        HWND preview = TopLevel("preview", {0, 0, 300, 200}, WS_POPUP | caption | WS_CLIPCHILDREN);
        HWND control = Child("control", preview, {0, 0, 200, 50});
        hl::MoveMouse(20, 10);
        hl::PumpMessages();
        // No button is down at this point, so this is a hover capture and not a drag. That
        // difference decides whether a covering window may take the press.
        SetCapture(bar);
        if (row.over != kNothing) ShowWindow(preview, SW_SHOW);
        row.step(main, bar);
        hl::PumpMessages();
        ClearLog();
        // With preview shown, the point is taken from the client area of control, whose screen
        // place depends on the caption. Otherwise it is used as it stands, which is inside bar.
        POINT p{20, 5};
        if (row.over != kNothing) ClientToScreen(control, &p);
        hl::MoveMouse(p.x, p.y);
        hl::Click(p.x, p.y);
        hl::PumpMessages();
        const auto downs = Recorder::Get().Of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), row.pressed ? 1u : 0u);
        if (row.pressed) {
            const HWND expected = std::string(row.pressed) == "control" ? control : main;
            EXPECT_EQ(downs[0].hwnd, expected);
        }
        // The one message that bar may get is the loss of the capture; a move or a button message
        // to it fails the row.
        for (const auto& seen : Recorder::Get().log) {
            if (seen.msg != WM_CAPTURECHANGED) {
                EXPECT_NE(seen.hwnd, bar) << "the holder got message " << seen.msg;
            }
        }
        EXPECT_NE(GetCapture(), bar);
        // The next row builds its windows at the same place, so a leftover one would cover them.
        DestroyWindow(preview);
        DestroyWindow(main);
    }
}

// The holder is told once when a hide takes the capture away; a drag that
// began in a window goes on over a window that covers it.
TEST_F(InputTest, HidingTheHolderReleasesTheCaptureAndADragKeepsIt) {
    HWND main = Popup("main", 0, 0, 300, 200);
    HWND bar = Child("bar", main, {0, 0, 300, 30});
    ShowWindow(main, SW_SHOW);
    SetCapture(bar);
    ClearLog();
    // Hiding the parent is enough to take the capture from its child, and it happens within the
    // call, without a pump.
    ShowWindow(main, SW_HIDE);
    EXPECT_EQ(GetCapture(), nullptr);
    const auto changed = Recorder::Get().Of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, bar);

    ShowWindow(main, SW_SHOW);
    // Starts at x 100, so the press at 20, 10 lands on bar uncovered and the later move to 150, 10
    // is over preview.
    HWND preview = TopLevel("preview", {100, 0, 300, 200}, WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN);
    ShowWindow(preview, SW_SHOWNOACTIVATE);
    Recorder::Get().ignored.erase(std::remove(Recorder::Get().ignored.begin(),
                                              Recorder::Get().ignored.end(),
                                              static_cast<UINT>(WM_MOUSEMOVE)),
                                  Recorder::Get().ignored.end());
    hl::MoveMouse(20, 10);
    hl::PumpMessages();
    hl::PressButton();
    hl::PumpMessages();
    // Taken while the button is down, which makes it a drag: the covering window must not get the
    // move or the release.
    SetCapture(bar);
    ClearLog();
    hl::MoveMouse(150, 10); // over the preview
    hl::ReleaseButton();
    hl::PumpMessages();
    const auto moves = Recorder::Get().Of(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].hwnd, bar);
    const auto ups = Recorder::Get().Of(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, bar);
    // Letting go of the button does not end the capture; that takes a ReleaseCapture call, and
    // this test makes none.
    EXPECT_EQ(GetCapture(), bar);
}

// Keys for a window hidden behind one of its own that stands in for it are
// dropped, as for a disabled one.
TEST_F(InputTest, AWindowHiddenBehindItsStandInTakesNoKeys) {
    HWND main = Popup("main", 0, 0, 300, 200);
    HWND field = Child("field", main, {10, 10, 60, 40});
    // Owned by main and shown with a caption at the same place. It stays up when main is hidden,
    // so it is what the user sees.
    HWND preview =
        TopLevel("preview", {0, 0, 300, 200}, WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, 0, main);
    ShowWindow(main, SW_SHOW);
    ShowWindow(preview, SW_SHOW);
    ShowWindow(main, SW_HIDE);
    // Asks for focus after the hide, so that the keys are aimed at a child of the hidden window.
    SetFocus(field);
    ClearLog();
    hl::KeyDown(VK_ESCAPE);
    hl::KeyUp(VK_ESCAPE);
    hl::PumpMessages();
    EXPECT_TRUE(Recorder::Get().Of(WM_KEYDOWN).empty());
    EXPECT_TRUE(Recorder::Get().Of(WM_KEYUP).empty());
}

TEST_F(InputTest, NoParentNotifyChildrenDoNotReportPresses) {
    HWND top = Popup("top", 0, 0, 300, 200);
    HWND quiet =
        Child("quiet", top, {10, 10, 60, 40}, 1, WS_CHILD | WS_VISIBLE, WS_EX_NOPARENTNOTIFY);
    HWND loud = Child("loud", top, {100, 10, 160, 40}, 2);
    ShowWindow(top, SW_SHOW);
    ClearLog();
    hl::Click(20, 20);
    // The right button is used here so that the note tells its source: WM_RBUTTONDOWN can come
    // from loud alone. Its point is in the parent's client area, 110, 20, where loud's own would
    // be 10, 10.
    hl::Click(110, 20, 1);
    hl::PumpMessages();
    const auto notes = Recorder::Get().Of(WM_PARENTNOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, WPARAM{WM_RBUTTONDOWN});
    EXPECT_EQ(notes[0].lParam, MAKELPARAM(110, 20));
    (void)quiet;
    (void)loud;
}

TEST_F(InputTest, NonClientPressesCarryTheHitCodeAndScreenPoint) {
    HWND top = TopLevel("top", {100, 100, 400, 300});
    ShowWindow(top, SW_SHOW);
    ClearLog();
    // Ten pixels below the top edge of the window, which is in the caption. Non-client messages
    // keep the screen point unchanged.
    hl::Click(200, 110);
    hl::PumpMessages();
    const auto nc = Recorder::Get().Of(WM_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].wParam, WPARAM{HTCAPTION});
    EXPECT_EQ(nc[0].lParam, MAKELPARAM(200, 110));
    EXPECT_TRUE(Recorder::Get().Of(WM_LBUTTONDOWN).empty());
}

// A press on the caption and a drag move the window by the pointer's travel
// when the desktop leaves moves to the program; Esc puts it back; a maximised
// window and a press elsewhere stay put.
TEST_F(InputTest, ADragOnTheCaptionMovesTheWindow) {
    struct Case {
        const char* name;
        bool maximised;
        POINT press;
        bool escape;
        RECT expected;
    };
    // In the first row the pointer travels 120 across and 40 down, so 100, 100, 400, 300 becomes
    // 220, 140, 520, 340. The maximised row leaves its rectangle empty, because it is compared
    // with the place read before the drag.
    const Case cases[] = {
        {"caption", false, {200, 110}, false, {220, 140, 520, 340}},
        {"caption, Esc", false, {200, 110}, true, {100, 100, 400, 300}},
        {"client", false, {200, 200}, false, {100, 100, 400, 300}},
        {"maximised", true, {200, 10}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = TopLevel("top", {100, 100, 400, 300});
        ShowWindow(top, c.maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
        RECT before{};
        GetWindowRect(top, &before);
        hl::MoveMouse(c.press.x, c.press.y);
        hl::PressButton();
        hl::MoveMouse(c.press.x + 50, c.press.y + 10);
        hl::MoveMouse(c.press.x + 120, c.press.y + 40);
        // Comes after both moves and before the release, so the window has to return from a move
        // already under way.
        if (c.escape) hl::PressKey(VK_ESCAPE);
        hl::ReleaseButton();
        // The whole gesture is queued before this single pump, so the moves and the release are
        // already waiting when the press is handled.
        hl::PumpMessages();
        RECT r{};
        GetWindowRect(top, &r);
        EXPECT_TRUE(r == (c.maximised ? before : c.expected))
            << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        // However the drag ended, the capture must be free and the button must read as up, or
        // later input would still look like a drag.
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
        DestroyWindow(top);
    }
}

// The restored place a drag gave is the window's normal placement, and a
// double click on the caption still maximises it.
TEST_F(InputTest, ADraggedWindowKeepsItsPlaceAndMaximisesOnADoubleClick) {
    HWND top = TopLevel("top", {100, 100, 400, 300});
    ShowWindow(top, SW_SHOW);
    hl::MoveMouse(200, 110);
    hl::PressButton();
    // Moves the window by 60, 40, so its corner goes from 100, 100 to 160, 140.
    hl::MoveMouse(260, 150);
    hl::ReleaseButton();
    hl::PumpMessages();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    const RECT work = [] {
        RECT r{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }();
    // The placement is in work area coordinates, so the origin of the work area is added to
    // compare it with the screen.
    EXPECT_EQ(placement.rcNormalPosition.left + work.left, 160);
    EXPECT_EQ(placement.rcNormalPosition.top + work.top, 140);
    // The caption now starts at y 140, so 150 is inside it. No time passes between the two clicks,
    // which makes them a double click.
    hl::Click(300, 150);
    hl::Click(300, 150);
    hl::PumpMessages();
    EXPECT_TRUE(IsZoomed(top));
}

TEST_F(InputTest, SetCursorShowsTheClassCursorOverTheClient) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = u"WmBeam";
    ASSERT_TRUE(RegisterClassExW(&wc));
    ASSERT_TRUE(wc.hCursor);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_IBEAM), wc.hCursor); // shared
    HWND top =
        TopLevel("top", {0, 0, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, u"WmBeam");
    (void)top;
    // Sets a different cursor first, so that finding the I-beam afterwards proves that the move
    // over the client area changed it.
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    hl::MoveMouse(100, 100);
    hl::PumpMessages();
    EXPECT_EQ(GetCursor(), wc.hCursor);
    hl::MoveMouse(2, 100); // the sizing border
    hl::PumpMessages();
    // The left sizing border shows the system's resize cursor in place of the class cursor.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 2);
    // ShowCursor returns the new display count. It starts at zero, so hiding gives -1, and the
    // next call brings it back to zero.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

} // namespace
