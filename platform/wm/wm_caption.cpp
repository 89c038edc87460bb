// The caption's buttons: close, maximise or restore, and minimise where the
// desktop can give a minimised window back. One layout serves the hit test and
// the painting; a press on a button is followed until the left button is let go.
#include "platform/wingdi.h"
#include "platform/wm/wm_internal.h"

#include <algorithm>

namespace yplat::wm {

namespace {

// Works out the button rectangles afresh from a window's style and frame metrics at each call; hit
// testing and painting both read that result, so they cannot disagree. The rectangles are relative
// to the window's top left corner, so screen points are shifted before a test and painting uses a
// window DC. A press runs a tracking loop that repaints the button as the pointer crosses its
// edge, then posts the matching system command. The window may be gone after the loop, so it is
// looked up again by handle.
constexpr LONG kGap = 2;

LONG Width(const RECT& r) {
    return r.right - r.left;
}

void Bar(HDC dc, LONG x, LONG y, LONG width, LONG height, int colour) {
    const RECT r{x, y, x + width, y + height};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(SysColorOf(colour)));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A raised face, sunken while pressed.
void DrawFace(HDC dc, const RECT& r, bool pressed) {
    const LONG w = Width(r), h = r.bottom - r.top;
    Bar(dc, r.left, r.top, w, h, COLOR_BTNFACE);
    const int light = pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
    const int dark = pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW;
    Bar(dc, r.left, r.top, w, 1, light);
    Bar(dc, r.left, r.top, 1, h, light);
    Bar(dc, r.left, r.bottom - 1, w, 1, dark);
    Bar(dc, r.right - 1, r.top, 1, h, dark);
    // The inner shadow needs room inside the outer edge, so a face of 4 pixels or less either way
    // goes without it.
    if (w > 4 && h > 4) {
        Bar(dc, r.left + 1, r.bottom - 2, w - 2, 1, COLOR_BTNSHADOW);
        Bar(dc, r.right - 2, r.top + 1, 1, h - 2, COLOR_BTNSHADOW);
    }
}

// An outline with a heavier top over the face.
void Box(HDC dc, LONG x, LONG y, LONG s) {
    Bar(dc, x, y, s, s, COLOR_BTNFACE);
    Bar(dc, x, y, s, 2, COLOR_BTNTEXT);
    Bar(dc, x, y, 1, s, COLOR_BTNTEXT);
    Bar(dc, x + s - 1, y, 1, s, COLOR_BTNTEXT);
    Bar(dc, x, y + s - 1, s, 1, COLOR_BTNTEXT);
}

// The glyph in a square of side s at (x, y).
void DrawGlyph(HDC dc, LRESULT hit, bool restore, LONG x, LONG y, LONG s) {
    if (hit == HTCLOSE) {
        // The limits keep both strokes inside the square on the last row: with s = 8, row 7 draws
        // at offsets 6 and 0, not 7 and -1.
        for (LONG i = 0; i < s; ++i) {
            Bar(dc, x + std::min(i, s - 2), y + i, 2, 1, COLOR_BTNTEXT);
            Bar(dc, x + std::max<LONG>(s - 2 - i, 0), y + i, 2, 1, COLOR_BTNTEXT);
        }
    } else if (hit == HTMINBUTTON) {
        Bar(dc, x, y + s - 2, s, 2, COLOR_BTNTEXT);
    } else if (restore) {
        // With s = 8 each box has side 6. The lower left one is drawn second, and its face fill
        // hides the overlapped part of the other.
        const LONG b = s * 3 / 4;
        Box(dc, x + s - b, y, b);
        Box(dc, x, y + s - b, b);
    } else {
        Box(dc, x, y, s);
    }
}

void DrawButton(HDC dc, const Window& w, const CaptionButton& b, bool pressed) {
    DrawFace(dc, b.rect, pressed);
    const LONG h = b.rect.bottom - b.rect.top;
    // Leaves 5 pixels on each side: a 20 by 18 button gets a glyph of side 8. Below side 4 only
    // the face is drawn.
    const LONG s = std::max<LONG>(0, std::min(Width(b.rect), h) - 10);
    if (s < 4) return;
    const LONG d = pressed ? 1 : 0;
    DrawGlyph(dc, b.hit, (w.style & WS_MAXIMIZE) != 0, b.rect.left + (Width(b.rect) - s) / 2 + d,
              b.rect.top + (h - s) / 2 + d, s);
}

bool Over(HWND hwnd, LRESULT hit, POINT screen) {
    auto w = Get(hwnd);
    if (!w) return false;
    const RECT wr = ScreenWindowRect(*w);
    return CaptionButtonAt(*w, {screen.x - wr.left, screen.y - wr.top}) == hit;
}

WPARAM CommandOf(HWND hwnd, LRESULT hit) {
    if (hit == HTMINBUTTON) return SC_MINIMIZE;
    if (hit == HTMAXBUTTON) return IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
    return SC_CLOSE;
}

} // namespace

bool DesktopGivesBackMinimized(const Window& w) {
    return !IsChildStyle(w) && B().RestoresMinimized();
}

CaptionButtons CaptionButtonsOf(const Window& w) {
    CaptionButtons out;
    // WS_CAPTION is made of two style bits, so the test compares the whole mask; a plain border
    // alone must not count as a caption.
    if ((w.style & (WS_CAPTION | WS_SYSMENU)) != (WS_CAPTION | WS_SYSMENU) ||
        (w.style & WS_MINIMIZE))
        return out;
    const FrameMetrics m = B().Metrics();
    const LONG t = NcInsets(w.style, w.exStyle).left;
    const LONG height = std::max<LONG>(0, m.caption - 2 * kGap);
    const LONG width = height + 2;
    const LONG top = t + kGap;
    LONG right = Width(w.rect) - t - kGap;
    // Fills from the right. With t = 4, a window 200 wide and buttons 20 wide, close spans 174 to
    // 194 and the next 152 to 172. A button that would cross the left frame is left out, so a
    // narrow window keeps close longest.
    const auto add = [&](LRESULT hit) {
        if (right - width < t) return;
        out.buttons[out.count++] = {hit, RECT{right - width, top, right, top + height}};
        right -= width + kGap;
    };
    add(HTCLOSE);
    if (w.style & WS_MAXIMIZEBOX) add(HTMAXBUTTON);
    if ((w.style & WS_MINIMIZEBOX) && DesktopGivesBackMinimized(w)) add(HTMINBUTTON);
    return out;
}

LRESULT CaptionButtonAt(const Window& w, POINT p) {
    const CaptionButtons buttons = CaptionButtonsOf(w);
    for (int i = 0; i < buttons.count; ++i)
        if (Contains(buttons.buttons[i].rect, p)) return buttons.buttons[i].hit;
    return HTNOWHERE;
}

void DrawCaptionButtons(HWND hwnd, LRESULT pressed) {
    auto w = Get(hwnd);
    if (!w) return;
    const CaptionButtons buttons = CaptionButtonsOf(*w);
    if (buttons.count == 0) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    for (int i = 0; i < buttons.count; ++i)
        DrawButton(dc, *w, buttons.buttons[i], buttons.buttons[i].hit == pressed);
    ReleaseDC(hwnd, dc);
}

void PressCaptionButton(HWND hwnd, LRESULT hit) {
    // A negative key state means the button is down. If it is already up, the loop would wait for
    // a release that has passed.
    if (!Get(hwnd) || GetKeyState(VK_LBUTTON) >= 0) return;
    bool shown = true, released = false;
    DrawCaptionButtons(hwnd, hit);
    TrackLeftButton(hwnd, [&](const MSG& m) {
        if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) return Track::kPass;
        const bool over = Over(hwnd, hit, m.pt);
        if (over != shown) DrawCaptionButtons(hwnd, over ? hit : HTNOWHERE);
        shown = over;
        released = m.message == WM_LBUTTONUP;
        return released ? Track::kEnd : Track::kTaken;
    });
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!Get(hwnd)) return;
    if (shown) DrawCaptionButtons(hwnd, HTNOWHERE);
    // Letting go outside the button, or a loop that ended without a release, sends no command.
    if (released && shown) PostMessageW(hwnd, WM_SYSCOMMAND, CommandOf(hwnd, hit), 0);
}

} // namespace yplat::wm
