// What the X11 back end tells the desktop and reads back from it: icons,
// minimised and maximised state, frame extents and Xft.dpi. Xvfb runs no window
// manager, so a second connection plays its part: it watches the requests sent
// to the root window and sets the properties a window manager would.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/windisplay.h"
#include "platform/wingdi.h"
#include "platform/winres.h"
#include "platform/winuser.h"
#include "platform/wm/wm_internal.h"
#include "ytest_require.h"
#include "ytest_resources.h"

#include <X11/Xatom.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace yplat {
// Returns the table and writes its length to count, so the call must come before count is used.
const EmbeddedResource* TestResources(std::size_t& count);
}

namespace {

using namespace x11test;

const HINSTANCE kProgram = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x800000001));

// WM_SIZE messages in order of arrival, as wParam and lParam. It is global because the window
// procedure has no fixture to reach; SetUp clears it between tests.
std::vector<std::pair<WPARAM, LPARAM>> gSizes;
bool gRefuseOpen = false;

// Records WM_SIZE without swallowing it. Answering FALSE to WM_QUERYOPEN is how a Win32 window
// refuses to be opened from its minimised state.
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE) gSizes.emplace_back(wParam, lParam);
    if (msg == WM_QUERYOPEN && gRefuseOpen) return FALSE;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The desktop's side: a second connection that sees what is sent to the root window.
struct Peer {
    // Must stay declared before root, whose initialiser reads it.
    Display* display = XOpenDisplay(nullptr);
    ::Window root = display ? DefaultRootWindow(display) : 0;

    Peer() {
        if (display) {
            // This mask delivers unmap events of the root's children and the client messages sent
            // to the root for a window manager. The XSync makes the server apply it before a test
            // can cause the first request.
            XSelectInput(display, root, SubstructureNotifyMask);
            XSync(display, False);
        }
    }
    ~Peer() {
        if (display) XCloseDisplay(display);
    }
    Atom A(const char* name) const { return XInternAtom(display, name, False); }

    // Xlib takes format 32 data as an array of C long, even where long has 64 bits, hence the
    // vector type. An empty vector leaves the property present with no items; it does not delete
    // it.
    void SetLongs(::Window w, const char* property, Atom type, const std::vector<long>& values) {
        XChangeProperty(display, w, A(property), type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        XSync(display, False);
    }
    // Returns an empty vector for a property that is missing or not in format 32. The limit `most`
    // counts 32-bit units, and anything longer is cut there.
    std::vector<long> Longs(::Window w, const char* property, long most = 1 << 20) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(display, w, A(property), 0, most, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const long* v = reinterpret_cast<const long*>(data);
            out.assign(v, v + count);
        }
        if (data) XFree(data);
        return out;
    }
    // Translates the window's own (0, 0) into root coordinates, so the result holds whether or not
    // the window has been reparented.
    POINT Position(::Window w) {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child);
        return {x, y};
    }
    // Pumps the program's messages until an event the root sees matches.
    bool WaitFor(const std::function<bool(const XEvent&)>& match, XEvent* out) {
        return PumpUntil([&] {
            // Events that do not match are thrown away, so waits must follow the order in which
            // the events are sent. A match returns at once and leaves later events queued for the
            // next wait.
            while (XPending(display)) {
                XNextEvent(display, out);
                if (match(*out)) return true;
            }
            return false;
        });
    }
    // A client message of `type` about `w` sent to the root.
    bool WaitForRequest(::Window w, const char* type, XClientMessageEvent* out) {
        const Atom wanted = A(type);
        XEvent ev{};
        const bool found = WaitFor(
            [&](const XEvent& e) {
                return e.type == ClientMessage && e.xclient.window == w &&
                       e.xclient.message_type == wanted;
            },
            &ev);
        *out = ev.xclient;
        // The output is written even when the wait fails, so the caller must check the result
        // before reading it.
        return found;
    }
    // A real window manager runs: the root names a check window that names itself.
    bool RealManagerRuns() {
        const std::vector<long> check = Longs(root, "_NET_SUPPORTING_WM_CHECK", 1);
        // The empty test comes first because check[0] exists only when the root carries the
        // property.
        return !check.empty() &&
               Longs(static_cast<::Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", 1) == check;
    }
};

// The tests that write what a window manager writes would fight a real one.
#define Y_SKIP_UNDER_REAL_MANAGER()                                                                \
    if (peer_.RealManagerRuns()) GTEST_SKIP() << "a real window manager plays this part"

class X11Desktop : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the display is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(peer_.display, nullptr);
        std::size_t count = 0;
        const yplat::EmbeddedResource* table = yplat::TestResources(count);
        resources_.emplace(table, count);
        ASSERT_TRUE(RegisterTestClass(u"X11DesktopTest", Proc));
        gSizes.clear();
        gRefuseOpen = false;
    }
    void TearDown() override {
        // The window goes before the resources, since its class may still hold icons loaded from
        // them. After a skipped SetUp both members are empty and nothing happens.
        if (top_) DestroyWindow(top_);
        resources_.reset();
    }

    // Keeps the window in top_ for TearDown, which destroys just that one, so a test calls this
    // once. The rectangle is in screen edges and is turned into width and height here.
    HWND Make(DWORD style, RECT r) {
        top_ =
            CreateWindowExW(0, u"X11DesktopTest", u"desktop test", style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        return top_;
    }
    // The window manager's record holds the back end's own number for the window; XOf passes that
    // number to the back end to get the X window id.
    int NativeOf(HWND h) { return yplat::wm::Get(h)->native; }
    ::Window XOf(HWND h) { return x11_->XWindowOf(NativeOf(h)); }
    // 0xFFFF stands for no WM_SIZE yet and equals none of the SIZE_ codes.
    WPARAM LastSizeCode() const { return gSizes.empty() ? 0xFFFF : gSizes.back().first; }

    Peer peer_;
    HWND top_ = nullptr;
    std::optional<ytest::ScopedResources> resources_;
};

TEST_F(X11Desktop, IconPropertyHoldsBothSizesAsArgbAndFollowsSetIcon) {
    HICON big = static_cast<HICON>(
        LoadImageW(kProgram, MAKEINTRESOURCEW(20001), IMAGE_ICON, 32, 32, LR_SHARED));
    // LR_SHARED icons belong to the system and are not destroyed here, unlike the unshared `tiny`
    // below.
    HICON small = static_cast<HICON>(
        LoadImageW(kProgram, MAKEINTRESOURCEW(20001), IMAGE_ICON, 16, 16, LR_SHARED));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    SetClassLongPtrW(Make(WS_OVERLAPPEDWINDOW, {100, 100, 400, 300}), GCLP_HICON,
                     reinterpret_cast<LONG_PTR>(big));
    SetClassLongPtrW(top_, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(small));
    std::vector<long> icon = peer_.Longs(XOf(top_), "_NET_WM_ICON");
    // Each image is its width, its height and then one item per pixel, with the big image first: 2
    // + 1024 + 2 + 256 = 1284 items, so the small header sits at index 1026.
    ASSERT_EQ(icon.size(), 2u + 32 * 32 + 2u + 16 * 16);
    EXPECT_EQ(icon[0], 32);
    EXPECT_EQ(icon[1], 32);
    EXPECT_EQ(icon[2 + 32 * 32], 16);
    EXPECT_EQ(icon[3 + 32 * 32], 16);
    // The 4 x 4 image: (0, 0) blue at half opacity, (2, 1) opaque R 120, G 60, B 200.
    // Xlib hands 32-bit items over as sign-extended longs.
    auto pixel = [&](size_t i) { return static_cast<unsigned long>(icon[i]) & 0xFFFFFFFFul; };
    // Scaling 4 x 4 to 32 x 32 turns each source pixel into an 8 x 8 block, so source (2, 1)
    // begins at x = 16, y = 8. With the two header items that is index 274, and 120, 60, 200 is 78
    // 3C C8 in hexadecimal.
    EXPECT_EQ(pixel(2 + 8 * 32 + 16), 0xFF783CC8ul);
    const unsigned long translucent = pixel(2);
    EXPECT_EQ(translucent >> 24, 0x80u);
    EXPECT_EQ(translucent & 0xFFFF00u, 0u);
    // Blue stays near 200 beside an alpha of 0x80; premultiplied it would be about 100. The
    // tolerance of 1 allows for rounding.
    EXPECT_NEAR(static_cast<double>(translucent & 0xFF), 200, 1) << "not premultiplied";

    // Size 0 without LR_DEFAULTSIZE loads the image at its stored size, here 4 x 4.
    HICON tiny =
        static_cast<HICON>(LoadImageW(kProgram, MAKEINTRESOURCEW(20001), IMAGE_ICON, 0, 0, 0));
    // WM_SETICON returns the window's previous icon. The icon set on the class does not count as
    // one, so the result is 0.
    EXPECT_EQ(SendMessageW(top_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(tiny)), 0);
    EXPECT_EQ(SendMessageW(top_, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(tiny));
    // Our connection may not have sent the new property yet when the peer reads.
    XSync(x11_->Connection(), False);
    icon = peer_.Longs(XOf(top_), "_NET_WM_ICON");
    // Only ICON_BIG was set on the window, so the 16 x 16 image still comes from the class and now
    // begins at index 2 + 16 = 18.
    ASSERT_EQ(icon.size(), 2u + 4 * 4 + 2u + 16 * 16) << "the window's icon replaces the class's";
    EXPECT_EQ(icon[0], 4);
    EXPECT_EQ(icon[2 + 16], 16);
    DestroyIcon(tiny);
}

TEST_F(X11Desktop, ShowWindowAsksTheDesktopToMaximiseRestoreAndMinimise) {
    // The window is shown first because a mapped window changes state by a request to the root; a
    // hidden one writes its own properties, as the next test checks.
    ShowWindow(Make(WS_OVERLAPPEDWINDOW, {120, 90, 520, 390}), SW_SHOW);
    const ::Window xw = XOf(top_);
    XClientMessageEvent request{};

    ShowWindow(top_, SW_MAXIMIZE);
    ASSERT_TRUE(peer_.WaitForRequest(xw, "_NET_WM_STATE", &request));
    EXPECT_EQ(request.data.l[0], 1) << "add";
    EXPECT_EQ(static_cast<Atom>(request.data.l[1]), peer_.A("_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(static_cast<Atom>(request.data.l[2]), peer_.A("_NET_WM_STATE_MAXIMIZED_HORZ"));
    // No wait is needed: the zoomed state follows from ShowWindow itself and not from an answer by
    // the desktop.
    EXPECT_TRUE(IsZoomed(top_));
    EXPECT_EQ(LastSizeCode(), static_cast<WPARAM>(SIZE_MAXIMIZED));

    ShowWindow(top_, SW_RESTORE);
    ASSERT_TRUE(peer_.WaitForRequest(xw, "_NET_WM_STATE", &request));
    EXPECT_EQ(request.data.l[0], 0) << "remove";
    EXPECT_FALSE(IsZoomed(top_));

    ShowWindow(top_, SW_MINIMIZE);
    // Minimising uses the older WM_CHANGE_STATE message, with the wanted state in its first item,
    // and not _NET_WM_STATE.
    ASSERT_TRUE(peer_.WaitForRequest(xw, "WM_CHANGE_STATE", &request));
    EXPECT_EQ(request.data.l[0], IconicState);
    EXPECT_TRUE(IsIconic(top_));
    // Flushes the program's connection, so that a move it had sent would already show in the
    // position the peer reads.
    XSync(x11_->Connection(), False);
    EXPECT_EQ(peer_.Position(xw).x, 120) << "an iconified window keeps its place";

    ShowWindow(top_, SW_HIDE);
    XEvent ev{};
    EXPECT_TRUE(peer_.WaitFor(
        [&](const XEvent& e) {
            // Withdrawing a window calls for a synthetic UnmapNotify sent to the root. The
            // send_event flag tells it from the server's own event, which an iconified window that
            // is already unmapped would not produce.
            return e.type == UnmapNotify && e.xunmap.send_event && e.xunmap.window == xw;
        },
        &ev))
        << "hiding withdraws the iconified window";
}

TEST_F(X11Desktop, HiddenWindowStartsMaximisedOrIconicThroughItsOwnProperties) {
    Make(WS_OVERLAPPEDWINDOW, {120, 90, 520, 390});
    const ::Window xw = XOf(top_);
    ShowWindow(top_, SW_SHOWMAXIMIZED);
    XSync(x11_->Connection(), False);
    const std::vector<long> state = peer_.Longs(xw, "_NET_WM_STATE");
    ASSERT_EQ(state.size(), 2u);
    EXPECT_EQ(static_cast<Atom>(state[0]), peer_.A("_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(static_cast<Atom>(state[1]), peer_.A("_NET_WM_STATE_MAXIMIZED_HORZ"));

    // Hiding first makes the next show start from an unmapped window again, where the wish to be
    // iconic goes into the WM_HINTS property.
    ShowWindow(top_, SW_HIDE);
    ShowWindow(top_, SW_SHOWMINIMIZED);
    XSync(x11_->Connection(), False);
    XWMHints* hints = XGetWMHints(peer_.display, xw);
    ASSERT_NE(hints, nullptr);
    // initial_state means something only when StateHint is set, so the flag is checked first.
    EXPECT_TRUE(hints->flags & StateHint);
    EXPECT_EQ(hints->initial_state, IconicState);
    XFree(hints);
}

TEST_F(X11Desktop, StateTheDesktopSetsBecomesZoomedIconicAndRestored) {
    Y_SKIP_UNDER_REAL_MANAGER();
    const RECT normal{140, 110, 540, 410};
    ShowWindow(Make(WS_OVERLAPPEDWINDOW, normal), SW_SHOW);
    const ::Window xw = XOf(top_);
    PumpUntil([] { return true; });
    const Atom atom = XA_ATOM;

    peer_.SetLongs(xw, "_NET_WM_STATE", atom,
                   {static_cast<long>(peer_.A("_NET_WM_STATE_MAXIMIZED_VERT")),
                    static_cast<long>(peer_.A("_NET_WM_STATE_MAXIMIZED_HORZ"))});
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(top_) != FALSE; }));
    EXPECT_EQ(LastSizeCode(), static_cast<WPARAM>(SIZE_MAXIMIZED));

    // WM_STATE holds two items, the state and the icon window, with 0 for none. The maximised
    // atoms stay set meanwhile, so this also covers minimising a maximised window.
    peer_.SetLongs(xw, "WM_STATE", peer_.A("WM_STATE"), {IconicState, 0});
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(top_) != FALSE; }));
    EXPECT_EQ(LastSizeCode(), static_cast<WPARAM>(SIZE_MINIMIZED));

    // The maximised state is cleared while the window is still iconic, so NormalState brings it
    // back at its normal size and the last code is SIZE_RESTORED.
    peer_.SetLongs(xw, "_NET_WM_STATE", atom, {});
    peer_.SetLongs(xw, "WM_STATE", peer_.A("WM_STATE"), {NormalState, 0});
    ASSERT_TRUE(PumpUntil([&] { return !IsIconic(top_) && !IsZoomed(top_); }));
    EXPECT_EQ(LastSizeCode(), static_cast<WPARAM>(SIZE_RESTORED));
    RECT r{};
    GetWindowRect(top_, &r);
    EXPECT_EQ(r.left, normal.left);
    EXPECT_EQ(r.top, normal.top);
    EXPECT_EQ(r.right, normal.right);
    EXPECT_EQ(r.bottom, normal.bottom);
}

TEST_F(X11Desktop, RefusedRestoreGoesBackToTheDesktop) {
    ShowWindow(Make(WS_OVERLAPPEDWINDOW, {140, 110, 540, 410}), SW_SHOW);
    const ::Window xw = XOf(top_);
    PumpUntil([] { return true; });
    peer_.SetLongs(xw, "WM_STATE", peer_.A("WM_STATE"), {IconicState, 0});
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(top_) != FALSE; }));

    // Set only once the window is iconic, so that the refusal meets the restore that follows.
    gRefuseOpen = true;
    peer_.SetLongs(xw, "WM_STATE", peer_.A("WM_STATE"), {NormalState, 0});
    XClientMessageEvent request{};
    // The desktop has already marked the window normal, so a refusal has to be sent back as a
    // request to iconify it again; otherwise the two sides would disagree.
    ASSERT_TRUE(peer_.WaitForRequest(xw, "WM_CHANGE_STATE", &request));
    EXPECT_EQ(request.data.l[0], IconicState);
    EXPECT_TRUE(IsIconic(top_));
}

TEST_F(X11Desktop, FrameExtentsAreReadAndMovesPlaceTheDesktopFrame) {
    Y_SKIP_UNDER_REAL_MANAGER();
    ShowWindow(Make(WS_OVERLAPPEDWINDOW, {200, 150, 500, 350}), SW_SHOW);
    const ::Window xw = XOf(top_);
    // The property's order is left, right, top, bottom, unlike RECT's left, top, right, bottom: 28
    // is the top and 7 the right.
    peer_.SetLongs(xw, "_NET_FRAME_EXTENTS", XA_CARDINAL, {6, 7, 28, 5});
    // All four values arrive in one property, so once the top is 28 the others can be read too.
    ASSERT_TRUE(PumpUntil([&] { return x11_->FrameExtentsOf(NativeOf(top_)).top == 28; }));
    const RECT e = x11_->FrameExtentsOf(NativeOf(top_));
    EXPECT_EQ(e.left, 6);
    EXPECT_EQ(e.right, 7);
    EXPECT_EQ(e.bottom, 5);

    SetWindowPos(top_, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    XSync(x11_->Connection(), False);
    // The Win32 position names the client window's place inside the frame, and the X position
    // asked for is the frame's corner: 300 - 6 = 294 and 250 - 28 = 222.
    const POINT at = peer_.Position(xw);
    EXPECT_EQ(at.x, 300 - 6);
    EXPECT_EQ(at.y, 250 - 28);
}

TEST_F(X11Desktop, FrameExtentsAreRequestedBeforeMappingWhenTheDesktopOffersThat) {
    Y_SKIP_UNDER_REAL_MANAGER();
    // The offer has to be on the root before the window is created, since the request goes out
    // without the window being shown. It is deleted right after Make because the root window
    // outlasts the test.
    peer_.SetLongs(peer_.root, "_NET_SUPPORTED", XA_ATOM,
                   {static_cast<long>(peer_.A("_NET_REQUEST_FRAME_EXTENTS"))});
    Make(WS_OVERLAPPEDWINDOW, {200, 150, 500, 350});
    XDeleteProperty(peer_.display, peer_.root, peer_.A("_NET_SUPPORTED"));
    XSync(peer_.display, False);
    const ::Window xw = XOf(top_);
    XClientMessageEvent request{};
    ASSERT_TRUE(peer_.WaitForRequest(xw, "_NET_REQUEST_FRAME_EXTENTS", &request));

    // The desktop answers with its estimate; the window then maps inside its frame.
    peer_.SetLongs(xw, "_NET_FRAME_EXTENTS", XA_CARDINAL, {4, 4, 24, 4});
    ShowWindow(top_, SW_SHOW);
    XSync(x11_->Connection(), False);
    const POINT at = peer_.Position(xw);
    // The estimate of 4 on the left and 24 on top puts the window at (196, 126).
    EXPECT_EQ(at.x, 200 - 4);
    EXPECT_EQ(at.y, 150 - 24);
}

struct DpiCase {
    const char* resources;
    const char* scale;
    int dpi;
};

TEST(X11Dpi, LogicalDpiFromResourcesAndScale) {
    // A usable scale multiplies 96 and wins over Xft.dpi: "2" gives 192 although the resource says
    // 120. An unusable one, "0.1" or "big", leaves the resource in charge. Missing, non-numeric or
    // out-of-range resources such as 20 and 5000 fall back to 96, and 144.4 becomes 144.
    const DpiCase cases[] = {
        {nullptr, nullptr, 96},
        {"", nullptr, 96},
        {"Xft.dpi:\t120\n", nullptr, 120},
        {"Xft.antialias:\t1\nXft.dpi:  144.4\nXft.hinting: 1\n", nullptr, 144},
        {"*dpi: 192\n", nullptr, 192},
        {"Xft.dpi: lots\n", nullptr, 96},
        {"Xft.dpi: 5000\n", nullptr, 96},
        {"Xft.dpi: 20\n", nullptr, 96},
        {"Xft.rgba: rgb\n", nullptr, 96},
        {"Xft.dpi: 120\n", "2", 192},
        {"Xft.dpi: 120\n", "1.25", 120},
        {"Xft.dpi: 120\n", "0.1", 120},
        {"Xft.dpi: 120\n", "big", 120},
        {nullptr, "1.5 ", 144},
    };
    for (const DpiCase& c : cases)
        EXPECT_EQ(yplat::LogicalDpiOf(c.resources, c.scale), c.dpi)
            << (c.resources ? c.resources : "(none)") << " / " << (c.scale ? c.scale : "(none)");
}

TEST(X11Dpi, XftDpiOfTheRootWindowIsTheScreenDcResolution) {
    // This is a plain TEST without the DisplayTest fixture, so it has to check for a display
    // itself.
    Y_REQUIRE(std::getenv("DISPLAY"), "no DISPLAY");
    Peer peer;
    ASSERT_NE(peer.display, nullptr);
    const char* before = XResourceManagerString(peer.display);
    // The string belongs to the display connection, so a copy is kept for putting the property
    // back.
    const std::string saved = before ? before : "";
    const std::string resources = "Xft.antialias:\t1\nXft.dpi:\t144\n";
    XChangeProperty(peer.display, peer.root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(peer.display, False);
    // Xlib reads the resource string when a connection opens, so the property must be on the
    // server before this call. The old value is put back straight afterwards, ahead of the
    // assertion, so a failure cannot leave 144 on the display.
    auto backend = yplat::X11Backend::Open(nullptr);
    // With nothing saved the property is deleted, not written back empty.
    if (saved.empty())
        XDeleteProperty(peer.display, peer.root, XA_RESOURCE_MANAGER);
    else
        XChangeProperty(peer.display, peer.root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(saved.data()),
                        static_cast<int>(saved.size()));
    XSync(peer.display, False);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->LogicalDpi(), 144);

    // The move empties `backend`, so its own LogicalDpi is checked before this. The window state
    // is reset after each change of back end, here and below.
    yplat::InstallBackend(std::move(backend));
    yplat::wm::ResetState();
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 144);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 144);
    // A memory DC takes its resolution from the DC it is made compatible with.
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 144);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // Puts the usual back end in place again for later tests. It opens after the property was
    // restored, so the 96 below holds only on a display that set no Xft.dpi beforehand.
    ASSERT_TRUE(yplat::InstallDisplayBackend());
    yplat::wm::ResetState();
    screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96) << "no Xft.dpi on the display";
    ReleaseDC(nullptr, screen);
}

} // namespace
