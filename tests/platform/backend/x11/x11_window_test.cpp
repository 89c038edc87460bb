// A top-level window with two children and a popup on the real display: clicks
// from xdotool reach the child in client coordinates, the pixels on the screen
// are the ones painted through GDI.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/windisplay.h"
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"
#include "platform/winuser.h"
#include "platform/wm/wm_internal.h"
#include "ytest_paths.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace x11test;

// Puts windows on the X display, drives them from outside with xdotool, and compares what the
// window procedure recorded with what the server shows. Proc notes clicks, focus changes, keys,
// text and close requests in globals, which the fixture clears before each test. Input reaches
// Proc while the test pumps, so a test sends it, pumps until the expected record appears, and only
// then checks the details. Pixels are read back from the root window, so they show what is really
// on the screen, not what the program meant to draw.
struct Click {
    HWND hwnd;
    LPARAM lParam;
};

std::vector<Click> gClicks;
std::vector<HWND> gFocused;
std::vector<WPARAM> gKeys;
std::u16string gTyped;
int gCloses = 0;
// While set, WM_CLOSE is counted but the window stays.
bool gRefuseClose = false;

// Make stores the fill colour in the window's user data after creating it; until then this reads
// 0, which is black.
COLORREF ColourOf(HWND hwnd) {
    return static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        gClicks.push_back({hwnd, lParam});
        // The window takes the focus itself on a click; the focus checks after a click depend on
        // this.
        SetFocus(hwnd);
        return 0;
    case WM_KEYDOWN:
        gKeys.push_back(wParam);
        return 0;
    case WM_CHAR:
        gTyped.push_back(static_cast<char16_t>(wParam));
        return 0;
    case WM_SETFOCUS:
        gFocused.push_back(hwnd);
        return 0;
    case WM_CLOSE:
        ++gCloses;
        if (!gRefuseClose) DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(ColourOf(hwnd));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        // The text starts 24 pixels above the bottom, so in a child 100 high it covers rows from
        // 76 down, and the rows above stay plain for the colour checks.
        TextOutW(dc, 4, client.bottom - 24, u"Xyz 123", 7);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB
    // Pixels lie row by row with red in the high byte, while a COLORREF has red in the low one:
    // 0xDC0000 becomes RGB(220, 0, 0). The point must lie inside the shot.
    COLORREF At(int x, int y) const {
        const std::uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

Shot Capture(Display* display, const RECT& r) {
    Shot shot;
    shot.width = r.right - r.left;
    shot.height = r.bottom - r.top;
    // Grabbing the root window takes in all windows as they overlap on the screen. The rectangle
    // has to lie wholly on the screen, or the server refuses the request.
    XImage* image = XGetImage(display, DefaultRootWindow(display), r.left, r.top, shot.width,
                              shot.height, AllPlanes, ZPixmap);
    if (!image) return {};
    // Filled row by row, the order At expects; the mask keeps the 24 colour bits and drops
    // whatever lies above them.
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
}

bool SavePng(const Shot& shot, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, shot.width, shot.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of three bytes per pixel, reused for each line: pixel 2 goes to bytes 6, 7 and 8.
    std::vector<png_byte> row(static_cast<size_t>(shot.width) * 3);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const COLORREF c = shot.At(x, y);
            row[x * 3] = GetRValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetBValue(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

POINT ScreenOf(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

// Returns once xdotool has ended; the window procedure sees the click only when the test pumps
// afterwards. The assertion leaves just this helper, so a test notices a failed click by its own
// wait.
void XdoClick(POINT p) {
    const std::string command =
        "xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

class X11Window : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(RegisterTestClass(u"X11TestWindow", Proc));
        gClicks.clear();
        gFocused.clear();
        gKeys.clear();
        gTyped.clear();
        gCloses = 0;
        gRefuseClose = false;
    }

    // The rectangle's right and bottom are exclusive, so {20, 20, 140, 120} makes a window of 120
    // by 100. A child's rectangle is relative to the parent's client area, a top-level's is on the
    // screen and includes the frame.
    HWND Make(DWORD style, HWND parent, RECT r, COLORREF colour, DWORD exStyle = 0) {
        HWND h =
            CreateWindowExW(exStyle, u"X11TestWindow", u"X11 test", style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(h, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        return h;
    }
};

TEST_F(X11Window, ChildTakesClickAndFocusPopupNeitherScreenShowsPaint) {
    HWND top = Make(WS_OVERLAPPEDWINDOW, nullptr, {60, 60, 460, 360}, RGB(255, 255, 255));
    HWND red = Make(WS_CHILD | WS_VISIBLE, top, {20, 20, 140, 120}, RGB(220, 0, 0));
    HWND green = Make(WS_CHILD | WS_VISIBLE, top, {200, 20, 320, 120}, RGB(0, 200, 0));
    HWND popup = Make(WS_POPUP, top, {600, 80, 700, 140}, RGB(0, 0, 230));
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    PumpUntil([] { return true; });

    const POINT target = ScreenOf(green, 30, 40);
    XdoClick(target);
    ASSERT_TRUE(PumpUntil([&] { return !gClicks.empty(); }));
    ASSERT_EQ(gClicks.size(), 1u);
    EXPECT_EQ(gClicks[0].hwnd, green);
    // The position is relative to the green child, x in the low word and y in the high one: 30 and
    // 40 give 0x0028001E.
    EXPECT_EQ(gClicks[0].lParam, MAKELPARAM(30, 40));
    EXPECT_EQ(GetFocus(), green);
    for (HWND f : gFocused)
        EXPECT_NE(f, popup);

    RECT wr;
    GetWindowRect(top, &wr);
    // Widened to x = 720 because the popup spans 600 to 700, beyond the right edge of the
    // top-level window.
    const RECT area{wr.left, wr.top, 720, wr.bottom};
    // Waits until the server has handled the drawing sent on this connection, so that the grab
    // comes after it.
    XSync(x11_->Connection(), False);
    const Shot shot = Capture(x11_->Connection(), area);
    ASSERT_EQ(shot.pixels.size(), static_cast<size_t>(shot.width) * shot.height);
    EXPECT_TRUE(SavePng(shot, ytest::OutDir().string() + "/x11_window.png"));
    // Client coordinates go to the screen first, then to the shot by subtracting the corner of the
    // grabbed area.
    auto at = [&](HWND h, int x, int y) {
        const POINT p = ScreenOf(h, x, y);
        return shot.At(p.x - area.left, p.y - area.top);
    };
    EXPECT_EQ(at(red, 60, 30), RGB(220, 0, 0));
    EXPECT_EQ(at(green, 60, 30), RGB(0, 200, 0));
    // This point lies between the two children and below them, so it shows the top-level's own
    // fill.
    EXPECT_EQ(at(top, 180, 200), RGB(255, 255, 255));
    EXPECT_EQ(shot.At(650 - area.left, 100 - area.top), RGB(0, 0, 230));
    // Counts the text's pixels in the rows where Proc draws it. The fill has red 220, so a value
    // below 110 means a pixel at least half covered by the black text.
    int dark = 0;
    for (int y = 76; y < 100; ++y)
        for (int x = 4; x < 80; ++x)
            if (GetRValue(at(red, x, y)) < 110) ++dark;
    EXPECT_GT(dark, 20) << "text drawn over the red child";

    DestroyWindow(popup);
    DestroyWindow(top);
}

TEST_F(X11Window, TypedKeysReachTheFocusWithTheirText) {
    HWND top =
        Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {80, 80, 380, 280}, RGB(255, 255, 255));
    HWND child = Make(WS_CHILD | WS_VISIBLE, top, {10, 10, 110, 60}, RGB(0, 0, 0));
    XdoClick(ScreenOf(child, 5, 5));
    // The keys go to whatever has the focus, so typing waits until the click has moved it to the
    // child.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == child; }));
    ASSERT_EQ(std::system("xdotool type --delay 20 'aB1'"), 0);
    ASSERT_EQ(std::system("xdotool key F5"), 0);
    // Five key presses are due: A, Shift, B, 1 and F5. F5 is sent last, so its arrival means the
    // text before it has been handled.
    ASSERT_TRUE(PumpUntil([&] { return gKeys.size() >= 5 && gKeys.back() == VK_F5; }));
    EXPECT_EQ(gTyped, u"aB1");
    // Virtual key codes carry no case: the small a is recorded as 'A', and only the typed text
    // tells it from a capital.
    EXPECT_NE(std::find(gKeys.begin(), gKeys.end(), WPARAM{'A'}), gKeys.end());
    EXPECT_NE(std::find(gKeys.begin(), gKeys.end(), WPARAM{VK_SHIFT}), gKeys.end());
    EXPECT_NE(std::find(gKeys.begin(), gKeys.end(), WPARAM{'1'}), gKeys.end());
    DestroyWindow(top);
}

TEST_F(X11Window, ANewlyShownWindowTakesTheKeyboardWithoutAClick) {
    // Focus set while the window is still hidden, as a program does before showing it.
    HWND top = Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 300, 220}, RGB(255, 255, 255));
    HWND child = Make(WS_CHILD | WS_VISIBLE, top, {10, 10, 110, 60}, RGB(0, 0, 0));
    SetFocus(child);
    ShowWindow(top, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] {
        ::Window focus = 0;
        int revert = 0;
        // Asks the server, not the program, since GetFocus could name the child before the desktop
        // has given the window any keys.
        XGetInputFocus(x11_->Connection(), &focus, &revert);
        return focus == x11_->XWindowOf(yplat::wm::Get(top)->native);
    })) << "the desktop focus never came to the window";
    // Without a window argument, xdotool's key goes to the window holding the X focus, with no
    // click needed.
    ASSERT_EQ(std::system("xdotool key F6"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !gKeys.empty() && gKeys.back() == VK_F6; }));
    DestroyWindow(top);
}

} // namespace

namespace {

TEST_F(X11Window, OtherProgramsNameTheTopLevelByItsXWindow) {
    HWND top = Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 300, 220}, RGB(255, 255, 255));
    HWND child = Make(WS_CHILD | WS_VISIBLE, top, {10, 10, 110, 60}, RGB(0, 0, 0));
    char expected[32];
    std::snprintf(expected, sizeof expected, "x11:%lx",
                  static_cast<unsigned long>(x11_->XWindowOf(yplat::wm::Get(top)->native)));
    // A child answers with the X window of its top-level, in hexadecimal; once the window is
    // destroyed the name is empty.
    EXPECT_EQ(yplat::ExternalWindowHandle(child), expected);
    EXPECT_EQ(yplat::ExternalWindowHandle(top), expected);
    DestroyWindow(top);
    EXPECT_EQ(yplat::ExternalWindowHandle(top), "");
}

// Whether another client sees the X window mapped, with the title.
bool ShownWithTitle(Display* probe, ::Window window, const char* title) {
    XWindowAttributes a{};
    // IsViewable needs the window and all its ancestors mapped, so being mapped inside an unmapped
    // parent does not count.
    if (!XGetWindowAttributes(probe, window, &a) || a.map_state != IsViewable) return false;
    char* name = nullptr;
    const bool titled = XFetchName(probe, window, &name) && name && std::string(name) == title;
    if (name) XFree(name);
    return titled;
}

// Another client destroys the top-level's X window (xdotool windowclose): the
// window is closed as its close box closes it, and one that refuses comes back
// in a new X window with its title.
TEST_F(X11Window, ATopLevelDestroyedFromOutsideClosesOrComesBack) {
    // A connection of its own sees the window as another client does, independent of what the back
    // end believes.
    Display* probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "closed");
        gCloses = 0;
        gRefuseClose = refuse;
        HWND top = Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 300, 220}, RGB(0, 0, 255));
        ShowWindow(top, SW_SHOW);
        // Noted before the window is destroyed, to name it to xdotool and to tell the replacement
        // from it later.
        const ::Window first = x11_->XWindowOf(yplat::wm::Get(top)->native);
        ASSERT_TRUE(PumpUntil([&] { return ShownWithTitle(probe, first, "X11 test"); }));
        const std::string command = "xdotool windowclose " + std::to_string(first);
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_TRUE(PumpUntil([&] { return gCloses > 0; })) << "no WM_CLOSE";
        EXPECT_EQ(gCloses, 1);
        if (!refuse) {
            EXPECT_FALSE(IsWindow(top));
            continue;
        }
        ASSERT_TRUE(IsWindow(top));
        // Read afresh, as the window that comes back may have another native number behind the
        // same HWND.
        const int native = yplat::wm::Get(top)->native;
        ASSERT_NE(native, 0);
        const ::Window again = x11_->XWindowOf(native);
        EXPECT_NE(again, first);
        EXPECT_TRUE(PumpUntil([&] { return ShownWithTitle(probe, again, "X11 test"); }))
            << "the window did not come back";
        gRefuseClose = false;
        DestroyWindow(top);
    }
    XCloseDisplay(probe);
}

} // namespace
