// A window opened over another one (an owned dialog, a popup over that): with no
// window manager to install colormaps, each shown window's colormap is one the
// server has installed, so that a snapshot of the root that reads the pixels
// through the windows' colormaps shows them in their colours; and the screen
// holds each window's paint without a move.
#include "x11_fixture.h"

#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace x11test;

// Reads the colour the test keeps in the window's user data. That slot is zero until
// SetWindowLongPtrW fills it, so a paint before then would come out black.
COLORREF ColourOf(HWND hwnd) {
    return static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK FillProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // BeginPaint and EndPaint validate the update region; without that pair WM_PAINT would keep
    // coming back.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(ColourOf(hwnd));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

::Window XWindowOf(HWND hwnd) {
    // The handle text must be "x11:" followed by the window id in hexadecimal. Any other form
    // gives 0, which the test's ASSERT_NE rejects.
    const std::string handle = yplat::ExternalWindowHandle(hwnd);
    return handle.rfind("x11:", 0) == 0 ? std::strtoul(handle.c_str() + 4, nullptr, 16) : 0;
}

struct Shown {
    const char* what;
    DWORD style;
    // An owner must stand in an earlier row, because the creation loop looks it up among the
    // windows made so far.
    int owner; // index of the owning row, -1 for none
    RECT rect;
    COLORREF colour;
};

const Shown kShown[] = {
    {"main window", WS_POPUP | WS_CAPTION, -1, {0, 0, 600, 500}, RGB(200, 40, 40)},
    {"owned dialog over it", WS_POPUP | WS_CAPTION, 0, {60, 30, 460, 400}, RGB(40, 40, 200)},
    {"popup over the dialog", WS_POPUP, 1, {100, 60, 260, 200}, RGB(40, 160, 40)},
};

class X11Colormap : public DisplayTest {};

TEST_F(X11Colormap, WindowsOpenedOverOthersShowTheirPaintThroughAnInstalledColormap) {
    ASSERT_TRUE(RegisterTestClass(u"X11ColormapWindow", FillProc));
    std::vector<HWND> windows;
    for (const Shown& s : kShown) {
        HWND owner = s.owner < 0 ? nullptr : windows[s.owner];
        HWND hwnd = CreateWindowExW(0, u"X11ColormapWindow", u"colormap", s.style, s.rect.left,
                                    s.rect.top, s.rect.right - s.rect.left,
                                    s.rect.bottom - s.rect.top, owner, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr) << s.what;
        // The colour goes in before ShowWindow, so the first WM_PAINT already fills with it.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(s.colour));
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
        windows.push_back(hwnd);
    }
    Display* probe = XOpenDisplay(nullptr);
    ASSERT_NE(probe, nullptr);
    for (size_t i = 0; i < windows.size(); ++i) {
        const Shown& s = kShown[i];
        const ::Window w = XWindowOf(windows[i]);
        ASSERT_NE(w, 0u) << s.what;
        XWindowAttributes attrs{};
        bool viewable = false;
        // The window's map request and the probe's query travel on separate connections, so the
        // probe asks repeatedly until the server reports the window viewable.
        PumpUntil([&] {
            viewable = XGetWindowAttributes(probe, w, &attrs) && attrs.map_state == IsViewable;
            return viewable;
        });
        ASSERT_TRUE(viewable) << s.what;
        EXPECT_TRUE(attrs.map_installed) << s.what << ": its colormap is not installed";
        // The sample point must be in this window but not under the next one. The main window
        // starts at (300, 480) and moves to x = 460 + 20, giving (480, 480), right of the dialog.
        // The dialog gives (280, 380), and the popup, with nothing above it, keeps (180, 180).
        POINT inside{(s.rect.left + s.rect.right) / 2, s.rect.bottom - 20};
        if (i + 1 < windows.size()) inside = {kShown[i + 1].rect.right + 20, inside.y};
        std::vector<std::uint32_t> pixel;
        bool painted = false;
        PumpUntil([&] {
            // Screen pixels hold red in bits 16 to 23, while a COLORREF holds it in the low byte,
            // so the channels are taken apart and rebuilt: 0xC82828 becomes RGB(200, 40, 40).
            painted =
                yplat::ReadScreenPixels({inside.x, inside.y, inside.x + 1, inside.y + 1}, &pixel) &&
                pixel.size() == 1 &&
                RGB(pixel[0] >> 16 & 0xFF, pixel[0] >> 8 & 0xFF, pixel[0] & 0xFF) == s.colour;
            return painted;
        });
        EXPECT_TRUE(painted) << s.what << ": not painted on the screen";
    }
    XCloseDisplay(probe);
    // Owned windows go before their owners. Destroying an owner also destroys what it owns, so
    // forward order would reach handles already gone.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        DestroyWindow(*it);
}

} // namespace
