// The default composition window: while a composition runs and a window leaves
// WM_IME_COMPOSITION to DefWindowProcW, its composition string is shown at the
// spot of its composition window (ImeSpotOf), in its composition font,
// underlined, with the cursor. The window is a transparent popup owned by the
// top-level window, so it draws into that window's pixels and takes no input.
#include "platform/imm_backend.h"
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"
#include "platform/wm/wm_internal.h"

#include <algorithm>

namespace yplat::wm {

namespace {

constexpr char16_t kClassName[] = u"YPlatImeComposition";
constexpr int kPad = 3;

struct ImeUi {
    HWND window{};
    // Paint runs later, from WM_PAINT, and looks up the font again through this handle, so it must
    // name the window that text was taken from.
    HWND client{};
    std::u16string text;
    int cursor = 0;
};

ImeUi& Ui() {
    static ImeUi ui;
    return ui;
}

// The composition window when it still exists (handles are reused after it is gone).
std::shared_ptr<Window> Live() {
    // The handle alone proves nothing, since it may by now name another window; the class name
    // settles it.
    auto w = Get(Ui().window);
    return w && w->cls && w->cls->name == kClassName ? w : nullptr;
}

HFONT FontFor(HWND client) {
    LOGFONTW font{};
    if (!ImeFontOf(client, &font)) {
        font = LOGFONTW{};
        font.lfHeight = -16;
        font.lfCharSet = DEFAULT_CHARSET;
    }
    return CreateFontIndirectW(&font);
}

LONG ExtentOf(HDC dc, const std::u16string& text, size_t count) {
    SIZE size{};
    if (count) GetTextExtentPoint32W(dc, text.data(), static_cast<int>(count), &size);
    return size.cx;
}

void Paint(HWND hwnd) {
    const ImeUi& ui = Ui();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r{};
    GetClientRect(hwnd, &r);
    // The whole client area is filled here because UiProc answers WM_ERASEBKGND with 1 and so
    // leaves the old pixels in place.
    HBRUSH back = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &r, back);
    DeleteObject(back);
    HFONT font = FontFor(ui.client);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, kPad, kPad, ui.text.data(), static_cast<int>(ui.text.size()));
    const LONG width = ExtentOf(dc, ui.text, ui.text.size());
    // A negative cursor, as a failed query can give, is drawn at the start of the text.
    const LONG caret = kPad + ExtentOf(dc, ui.text, static_cast<size_t>(std::max(ui.cursor, 0)));
    // With a 16 pixel font the window is 22 high: text fills rows 3 to 18, the underline is row
    // 20, and the cursor ends at row 18 because LineTo leaves out its end point.
    const int line = r.bottom - 2;
    MoveToEx(dc, kPad, line, nullptr);
    LineTo(dc, kPad + width, line);
    MoveToEx(dc, caret, kPad, nullptr);
    LineTo(dc, caret, line - 1);
    // The font must leave the DC before it is deleted, and both must happen before EndPaint gives
    // up the DC.
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK UiProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// The pixels under the window belong to its owner again.
void Uncover(HWND ui) {
    auto w = Get(ui);
    if (!w || !(w->style & WS_VISIBLE)) return;
    // Copied before hiding; the area to repaint is where the window stood on screen, then moved
    // into the host's client coordinates.
    const RECT screen = w->rect;
    ShowWindow(ui, SW_HIDE);
    HWND host = SurfaceHost(ui);
    POINT corner{screen.left, screen.top};
    ScreenToClient(host, &corner);
    const RECT area{corner.x, corner.y, corner.x + (screen.right - screen.left),
                    corner.y + (screen.bottom - screen.top)};
    RedrawWindow(host, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The window is reused while the client has the same top-level window. Under another one it is
// destroyed and made anew with the right owner, hidden and 1 by 1, until DefaultCompositionUpdate
// sizes and shows it.
HWND EnsureWindow(HWND client) {
    ImeUi& ui = Ui();
    const HWND owner = RootOf(client);
    if (auto w = Live(); w && w->owner == owner) return ui.window;
    if (Live()) DestroyWindow(ui.window);
    WNDCLASSEXW wc{};
    if (!GetClassInfoExW(nullptr, kClassName, &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = UiProc;
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);
    }
    ui.window = CreateWindowExW(WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName,
                                u"", WS_POPUP, 0, 0, 1, 1, owner, nullptr, nullptr, nullptr);
    return ui.window;
}

std::u16string CompositionOf(HWND client, int* cursor) {
    HIMC himc = ImmGetContext(client);
    // The first call only asks for the size, in bytes: 6 bytes make 3 UTF-16 units. A negative
    // result is an error code and gives an empty text.
    const LONG bytes = ImmGetCompositionStringW(himc, GCS_COMPSTR, nullptr, 0);
    std::u16string text(static_cast<size_t>(std::max<LONG>(bytes, 0)) / 2, u'\0');
    if (bytes > 0) ImmGetCompositionStringW(himc, GCS_COMPSTR, text.data(), bytes);
    *cursor = ImmGetCompositionStringW(himc, GCS_CURSORPOS, nullptr, 0);
    ImmReleaseContext(client, himc);
    return text;
}

} // namespace

} // namespace yplat::wm

namespace yplat {

using namespace wm;

void DefaultCompositionUpdate(HWND client) {
    ImeUi& ui = Ui();
    ui.text = CompositionOf(client, &ui.cursor);
    ui.client = client;
    // An empty composition hides the window but keeps it for the next one.
    if (ui.text.empty()) {
        if (Live()) Uncover(ui.window);
        return;
    }
    HWND window = EnsureWindow(client);
    if (!window) return;
    // Measured with the same font that Paint will select, so that the window fits what is drawn.
    HDC dc = GetDC(nullptr);
    HFONT font = FontFor(client);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, ui.text.data(), static_cast<int>(ui.text.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    const POINT spot = ImeSpotOf(client);
    // The extra 1 is the cursor's column after the last character: text 40 wide gives 47, with the
    // cursor at x = 43 and 3 columns to its right.
    const int width = size.cx + 2 * kPad + 1;
    const int height = std::max<int>(size.cy, tm.tmHeight) + 2 * kPad;
    auto w = Get(window);
    // Old pixels are given back only if the new rectangle may not cover them: after a move, a
    // narrower width or another height. Growing to the right in place covers them all, so typing
    // on causes no repaint of the owner.
    if (w && (w->style & WS_VISIBLE) &&
        (w->rect.left != spot.x || w->rect.top != spot.y || w->rect.right - w->rect.left > width ||
         w->rect.bottom - w->rect.top != height))
        Uncover(window);
    SetWindowPos(window, HWND_TOP, spot.x, spot.y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Needed even when the rectangle is unchanged, since the text or the cursor may differ.
    InvalidateRect(window, nullptr, FALSE);
}

void DefaultCompositionEnd() {
    ImeUi& ui = Ui();
    ui.text.clear();
    if (Live()) Uncover(ui.window);
}

HWND DefaultCompositionWindow() {
    // Also returned while hidden; null only when no window exists.
    return Live() ? Ui().window : nullptr;
}

} // namespace yplat
