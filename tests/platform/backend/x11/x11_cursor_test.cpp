// A cursor of the built-in cursor library shows on the display with its own
// pixels and hot spot; a standard cursor replaces it again.
#include "x11_fixture.h"

#include "platform/winres.h"

#include <X11/extensions/Xfixes.h>

namespace {

using namespace x11test;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETCURSOR) return TRUE; // keep the cursor the test sets
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

struct Shown {
    int width = 0;
    int height = 0;
    int xhot = -1;
    int yhot = -1;
};

// The cursor the server shows, read by a second client.
Shown ShownCursor(Display* peer) {
    Shown shown;
    if (XFixesCursorImage* image = XFixesGetCursorImage(peer)) {
        shown = {image->width, image->height, image->xhot, image->yhot};
        XFree(image);
    }
    return shown;
}

class X11Cursor : public DisplayTest {};

TEST_F(X11Cursor, LibraryCursorShowsWithItsHotSpot) {
    if (IsSkipped() || HasFatalFailure()) return;
    Display* peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(RegisterTestClass(u"X11CursorTest", Proc));
    HWND top = CreateWindowExW(0, u"X11CursorTest", u"cursor test", WS_POPUP, 100, 100, 200, 150,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    ShowWindow(top, SW_SHOW);
    HMODULE library = LoadLibraryA("YRT0900.DLL");
    ASSERT_NE(library, nullptr);
    x11_->WarpPointer({180, 160});
    SetCursor(LoadCursorA(library, "IDC_PENCIL"));
    Shown shown;
    EXPECT_TRUE(PumpUntil([&] {
        shown = ShownCursor(peer);
        return shown.width == 32 && shown.xhot == 1 && shown.yhot == 30;
    })) << shown.width
        << " x " << shown.height << " at " << shown.xhot << "," << shown.yhot;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_TRUE(PumpUntil([&] {
        shown = ShownCursor(peer);
        return shown.width > 0 && !(shown.xhot == 1 && shown.yhot == 30);
    })) << "the arrow again";
    DestroyWindow(top);
    FreeLibrary(library);
    XCloseDisplay(peer);
}

} // namespace
