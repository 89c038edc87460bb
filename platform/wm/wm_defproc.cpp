// DefWindowProcW: the default answer to every message.
#include "platform/imm_backend.h"
#include "platform/wm/wm_internal.h"

#include <algorithm>

namespace yplat::wm {

namespace {

// Answers the messages a window procedure leaves over, partly by making new ones: a changed
// position becomes WM_SIZE and WM_MOVE, a press on the caption becomes WM_SYSCOMMAND, and WM_CLOSE
// destroys the window. The switch at the end looks the window up once and passes the longer cases
// to helpers, several of which look it up again from the handle. A send runs program code that may
// destroy the window, so code that needs it after a send must fetch it anew. Mouse activation and
// wheel messages climb from a child to its parent.
LRESULT NcCalcSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    auto w = Get(hwnd);
    if (!w || !lParam) return 0;
    // Either form of lParam leads to a window rectangle on entry, and the client rectangle is
    // written back over it.
    RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                     : reinterpret_cast<RECT*>(lParam);
    if (w->style & WS_MINIMIZE) {
        *r = {r->left, r->top, r->left, r->top};
        return 0;
    }
    const RECT in = NcInsets(w->style, w->exStyle);
    r->left += in.left;
    r->top += in.top;
    // A window smaller than its frame gets an empty client area, not a negative one: 6 wide with
    // insets of 4 gives left 4 and right max(4, 2) = 4.
    r->right = std::max(r->left, r->right - in.right);
    r->bottom = std::max(r->top, r->bottom - in.bottom);
    return 0;
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    auto w = Get(hwnd);
    if (!w) return FALSE;
    if (IsChildStyle(*w) && SendInternal(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // Hit codes are signed 16-bit values. HTERROR is -2 and arrives as 0xFFFE; without the SHORT
    // cast it would read as 65534 and miss its case.
    const int hit = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    // Stays in force for hits without a case of their own, such as the caption.
    int id = 32512;
    switch (hit) {
    case HTCLIENT:
        if (w->cls && w->cls->cursor) SetCursor(w->cls->cursor);
        return TRUE;
    case HTLEFT:
    case HTRIGHT:
        id = 32644;
        break;
    case HTTOP:
    case HTBOTTOM:
        id = 32645;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        id = 32642;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        id = 32643;
        break;
    case HTERROR:
        return FALSE;
    default:
        break;
    }
    SetCursor(StandardCursor(id));
    return TRUE;
}

LRESULT PositionChanging(HWND hwnd, LPARAM lParam) {
    auto w = Get(hwnd);
    auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!w || !wp || (wp->flags & SWP_NOSIZE)) return 0;
    // Popups and children without a sizing frame may take any size; a plain overlapped window is
    // held to the limits even without one.
    if (!(w->style & WS_THICKFRAME) && (w->style & (WS_POPUP | WS_CHILD))) return 0;
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) return 0;
    // The defaults go in before the send, so a program that ignores WM_GETMINMAXINFO, or changes
    // one field, still leaves usable limits.
    MINMAXINFO mmi{};
    const SIZE screen = B().ScreenSize();
    mmi.ptMaxSize = {screen.cx, screen.cy};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendInternal(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // std::clamp needs its upper bound to be no lower than its lower one. The inner max sees to
    // that, and the minimum wins: limits of 300 and 200 give 300.
    wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x,
                             std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y,
                             std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    return 0;
}

LRESULT PositionChanged(HWND hwnd, LPARAM lParam) {
    auto w = Get(hwnd);
    auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!w || !wp) return 0;
    // A state change sends both messages even when the client rectangle stayed the same.
    if (!(wp->flags & kNoClientSize) || (wp->flags & kStateChanged)) {
        const WPARAM code = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
        // Set before the send, so code running inside WM_SIZE already finds it set.
        w->sentSizeMove = true;
        SendInternal(hwnd, WM_SIZE, code,
                     MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                                static_cast<WORD>(w->client.bottom - w->client.top)));
    }
    // The WM_SIZE handler may have destroyed the window, hence the second lookup before w is used.
    if ((w = Get(hwnd)) && (!(wp->flags & kNoClientMove) || (wp->flags & kStateChanged))) {
        w->sentSizeMove = true;
        SendInternal(
            hwnd, WM_MOVE, 0,
            MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
    }
    return 0;
}

bool IsCaptionButton(WPARAM hit) {
    return hit == HTCLOSE || hit == HTMAXBUTTON || hit == HTMINBUTTON;
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The low four bits may carry a hit code: SC_MOVE | HTCAPTION is 0xF012, and the mask brings
    // it back to SC_MOVE, 0xF010.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        return SendInternal(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        // Without a desktop to give it back, a minimised window could not come back.
        if (auto w = Get(hwnd); w && DesktopGivesBackMinimized(*w)) ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_MOVE:
        if ((wParam & 0x000F) == HTCAPTION)
            MoveByCaption(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return 0;
    }
}

} // namespace

} // namespace yplat::wm

using namespace yplat;
using namespace yplat::wm;

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto w = Get(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The name may be a resource number in place of a pointer, which must not be read as text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        if (w->native) B().SetNativeTitle(w->native, w->text);
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return NcCalcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return DefHitTest(*w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        DefNcPaint(hwnd);
        return 0;
    case WM_NCACTIVATE:
        // WM_SETTEXT sets ncPaint to ask for a frame repaint later; while that is pending,
        // painting here would be double work.
        if (w->ncPaint == false && (w->style & WS_CAPTION) == WS_CAPTION) DefNcPaint(hwnd);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        if (!w->cls || !w->cls->brush) return 0;
        DefEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        w->text = text ? text : u"";
        if (w->native) B().SetNativeTitle(w->native, w->text);
        if ((w->style & WS_CAPTION) == WS_CAPTION && ChainVisible(*w)) w->ncPaint = true;
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0) return 0;
        // wParam counts the terminator: with room for 5, "Window" is cut to 4 characters plus the
        // null, and 4 is returned. Zero is turned away above because wParam - 1 would wrap.
        const size_t n = std::min<size_t>(w->text.size(), wParam - 1);
        std::copy_n(w->text.data(), n, buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETCURSOR:
        return SetCursorDefault(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if (w->exStyle & WS_EX_NOACTIVATE) return MA_NOACTIVATE;
        if (IsChildStyle(*w))
            if (LRESULT r = SendInternal(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        return PositionChanging(hwnd, lParam);
    case WM_WINDOWPOSCHANGED:
        return PositionChanged(hwnd, lParam);
    case WM_SYSCOMMAND:
        return SysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Bit 29 tells that Alt is held. F4 also comes as a system key when no window has the
        // focus, and without the bit it must not close anything.
        if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29)))
            PostMessageW(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) SendInternal(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        if (IsCaptionButton(wParam)) PressCaptionButton(hwnd, static_cast<LRESULT>(wParam));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // A button's second click of a double click is a press of its own.
        if (IsCaptionButton(wParam)) PressCaptionButton(hwnd, static_cast<LRESULT>(wParam));
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            PostMessageW(RootOf(hwnd), WM_SYSCOMMAND,
                         IsZoomed(RootOf(hwnd)) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    case WM_IME_COMPOSITION:
        if (lParam & (GCS_COMPSTR | GCS_RESULTSTR)) DefaultCompositionUpdate(hwnd);
        return ImeDefaultComposition(hwnd, lParam);
    case WM_IME_ENDCOMPOSITION:
        DefaultCompositionEnd();
        return 0;
    case WM_SETICON:
        return DefSetIcon(hwnd, wParam, lParam);
    case WM_GETICON:
        return DefGetIcon(hwnd, wParam);
    case WM_INPUTLANGCHANGE:
        // Walks a copy, since a handler may add or remove children. Children that leave the
        // message to this default pass it on to their own.
        for (HWND child : std::vector<HWND>(w->children))
            SendInternal(child, msg, wParam, lParam);
        return 1;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (IsChildStyle(*w)) return SendInternal(w->parent, msg, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}
