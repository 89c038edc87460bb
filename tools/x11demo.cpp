// Demonstration of the X11 back end: a window with a few painted shapes that
// marks where it was clicked and shows the last key pressed.
#include "platform/windisplay.h"
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"
#include "platform/winuser.h"

#include <cstdio>
#include <string>

namespace {

// A negative x means that no click is to be marked.
POINT gLastClick{-1, -1};
std::u16string gLastKey = u"press a key or click";

// Redraws everything from the two globals. The message handlers only change these and invalidate
// the window, so the picture can be rebuilt whenever the window is uncovered.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH white = CreateSolidBrush(RGB(250, 250, 245));
    FillRect(dc, &client, white);
    DeleteObject(white);
    HBRUSH red = CreateSolidBrush(RGB(200, 40, 40));
    // Ellipse fills with the selected brush, unlike FillRect, which is handed one. The old brush
    // must be back in place before DeleteObject, because a selected brush must not be deleted.
    HGDIOBJ old = SelectObject(dc, red);
    Ellipse(dc, 20, 20, 140, 140);
    SelectObject(dc, old);
    DeleteObject(red);
    HBRUSH blue = CreateSolidBrush(RGB(40, 60, 200));
    RECT box{170, 30, 300, 130};
    FillRect(dc, &box, blue);
    DeleteObject(blue);
    if (gLastClick.x >= 0) {
        HBRUSH green = CreateSolidBrush(RGB(0, 160, 60));
        // FillRect leaves out the right and bottom edges, so the mark is 10 by 10 pixels.
        RECT mark{gLastClick.x - 5, gLastClick.y - 5, gLastClick.x + 5, gLastClick.y + 5};
        FillRect(dc, &mark, green);
        DeleteObject(green);
    }
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 20, 160, gLastKey.c_str(), static_cast<int>(gLastKey.size()));
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The cast to short keeps the sign of the packed 16-bit coordinates: 0xFFFF is -1, not
        // 65535.
        gLastClick = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: {
        char text[32];
        std::snprintf(text, sizeof text, "key 0x%02X", static_cast<unsigned>(wParam));
        // Widening char by char is enough because the text is plain ASCII.
        gLastKey.assign(text, text + std::char_traits<char>::length(text));
        InvalidateRect(hwnd, nullptr, TRUE);
        // Destroying the window brings WM_DESTROY, whose quit message ends the loop in main.
        if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
        return 0;
    }
    case WM_CHAR:
        // TranslateMessage posts this message after the key press, so it extends the text set
        // there: "key 0x41  char a".
        gLastKey += u"  char ";
        gLastKey.push_back(static_cast<char16_t>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main() {
    if (!yplat::InstallDisplayBackend()) {
        std::fprintf(stderr, "x11demo: cannot open the display\n");
        return 1;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"X11Demo";
    RegisterClassExW(&wc);
    HWND hwnd = CreateWindowExW(0, u"X11Demo", u"Demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                420, 260, nullptr, nullptr, nullptr, nullptr);
    if (!hwnd) return 1;
    MSG m;
    // Greater than 0 ends the loop on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
