/*
 * Replaces the system's window frame with one painted here, and runs its minimize, maximize and
 * close buttons. LayoutCaption works out the rectangles once, in window coordinates with inclusive
 * right and bottom edges, and both painting and hit testing read them from caption_. OnNcMouse
 * takes the non-client messages, turns screen positions into window positions and passes them to
 * the down, move and up handlers. Those share the pressed button kept in captionFlags_, hotButton_
 * and pressedLook_, from which CaptionButtonLook picks the look to paint.
 */
#include "window/ywin.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

#include "platform/wingdi_font.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxButtonSize = 14;
constexpr int kButtonGap = 2;
constexpr unsigned kFrameBrush = 22;
constexpr unsigned kFramePen = 3;
constexpr unsigned kActiveCaptionBrush = 34;
constexpr unsigned kInactiveCaptionBrush = 24;
constexpr unsigned kGlyphPen = 4;
constexpr unsigned kButtonFace[3] = {22, 35, 36}; // normal, hot, pressed

// Edges are inclusive: left 5 with width 10 gives right 14. A zero width gives right = left - 1,
// which Fill treats as empty.
YRect Box(int left, int top, int width, int height) {
    return {left, top, left + width - 1, top + height - 1};
}

void Fill(YDC* dc, unsigned brush, const YRect& r) {
    if (r.right < r.left || r.bottom < r.top) return;
    YUIColors_UseBrush(dc, brush);
    YDC_FillRect(dc, r);
}

} // namespace

// Turning it on twice keeps the same YWinCaption and only lays it out again. Turning it off also
// clears the pressed button and nulls caption_, the pointer that layout, hit testing and painting
// test before use.
void YWin::EnableCaptionFrame(bool on) {
    if (on) {
        if (!caption_) caption_ = new YWinCaption;
        captionFlags_ |= kCaptionOn;
        LayoutCaption();
        return;
    }
    captionFlags_ &= ~(kCaptionOn | kCaptionPressedMask);
    delete caption_;
    caption_ = nullptr;
}

// The rectangles hold for the window size at the time of the call, so a new size needs a new call.
void YWin::LayoutCaption() {
    if (!caption_) return;
    const YSize size = GetWindowSize();
    const int fx = GetSystemMetrics(SM_CXFRAME);
    const int fy = GetSystemMetrics(SM_CYFRAME);
    const int ch = GetSystemMetrics(SM_CYCAPTION);
    const int ix = GetSystemMetrics(SM_CXSMICON);
    const int iy = GetSystemMetrics(SM_CYSMICON);
    YWinCaption& c = *caption_;
    c.frame = Box(0, 0, size.width, size.height);
    c.caption = {fx, fy, size.width - 1 - fx, fy + ch - 1};
    // The button side is at most 14 and leaves 3 pixels of caption height. With ch = 23, s is 14
    // and the button starts (23 - 14) / 2 = 4 pixels below the caption's top.
    const int s = std::max(0, std::min(kMaxButtonSize, ch - 3));
    const int top = c.caption.top + (ch - s) / 2;
    int right = c.caption.right - kButtonGap;
    // Runs from the right edge leftwards, so close is outermost. With s = 14 and caption.right =
    // 200, close covers 185 to 198 and maximize 169 to 182, two free pixels apart.
    for (int b = kButtonClose; b >= kButtonMinimize; --b) {
        c.buttons[b - 1] = {right - s + 1, top, right, top + s - 1};
        right -= s + kButtonGap;
    }
    c.icon = Box(c.caption.left + 2, c.caption.top + (ch - iy) / 2, ix, iy);
    c.text = {c.icon.right + 4, c.caption.top, c.buttons[0].left - 4, c.caption.bottom};
}

int YWin::HitTestCaptionButton(int x, int y) {
    if (!caption_) return kButtonNone;
    for (int b = kButtonMinimize; b <= kButtonClose; ++b)
        if (YRect_Contains(caption_->buttons[b - 1], {x, y})) return b;
    return kButtonNone;
}

LRESULT YWin::OnNcHitTest(YMsg* msg) {
    const LRESULT hit = YWin3::HandleMessage(msg);
    // The system's own button hits are reported as plain caption, so default handling does not
    // track or draw its buttons; the painted ones are found by HitTestCaptionButton.
    if (hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE) return HTCAPTION;
    return hit;
}

LRESULT YWin::OnNcMouse(YMsg* msg) {
    switch (msg->message) {
    case WM_NCHITTEST:
        return OnNcHitTest(msg);
    case WM_NCPAINT:
        PaintNonClient(kPaintAll, 0, 0);
        return 0;
    case WM_NCACTIVATE:
        // The flag must change before the repaint, because PaintNonClient picks the caption brush
        // from it. The message does not go on to default handling, which would draw the standard
        // caption.
        captionFlags_ =
            msg->wParam ? (captionFlags_ | kCaptionActive) : (captionFlags_ & ~kCaptionActive);
        PaintNonClient(kPaintAll, 0, 0);
        return TRUE;
    default:
        break;
    }
    const YRect window = GetWindowRect();
    // The position is in signed screen coordinates, negative on a monitor left of the primary one.
    // A low word of 0xFFF6 is -10, and with window.left = -100 it becomes x = 90; without the cast
    // it would be 65526.
    const int x = static_cast<SHORT>(LOWORD(msg->lParam)) - window.left;
    const int y = static_cast<SHORT>(HIWORD(msg->lParam)) - window.top;
    if (msg->message == WM_NCLBUTTONDOWN) return OnNcButtonDown(*msg, x, y);
    if (msg->message == WM_NCLBUTTONUP) return OnNcButtonUp(*msg, x, y);
    return OnNcMouseMove(*msg, x, y);
}

void YWin::SetPressedCaptionButton(int button) {
    // The old button is cleared before the new one is set: or-ing 2 onto a stored 1 would read
    // back as 3.
    captionFlags_ = static_cast<std::uint16_t>((captionFlags_ & ~kCaptionPressedMask) |
                                               (button << kCaptionPressedShift));
    SetMouseFlags(kMouseCaptionDrag, false);
    SetMouseFlags(static_cast<std::uint16_t>(button << kCaptionPressedShift), true);
    pressedLook_ = button != kButtonNone;
}

void YWin::SetHotCaptionButton(int button) {
    if (button == hotButton_) return;
    const int old = hotButton_;
    // Stored before painting, since CaptionButtonLook compares with hotButton_; the old button
    // would otherwise be painted hot again.
    hotButton_ = button;
    if (old) PaintNonClient(old, 0, CaptionButtonLook(old));
    if (button) PaintNonClient(button, 0, CaptionButtonLook(button));
}

// The held button is tested first: it looks pressed while the pointer is over it and hot once the
// pointer has slid off.
int YWin::CaptionButtonLook(int button) const {
    if (button == PressedCaptionButton()) return pressedLook_ ? kLookPressed : kLookHot;
    return button == hotButton_ ? kLookHot : kLookNormal;
}

LRESULT YWin::OnNcButtonDown(YMsg msg, int x, int y) {
    const int button = (captionFlags_ & kCaptionOn) ? HitTestCaptionButton(x, y) : 0;
    if (msg.message != WM_NCLBUTTONDOWN || button == kButtonNone) return YWin3::HandleMessage(&msg);
    // OnNcButtonUp releases this capture, once it finds the pressed button recorded on the next
    // line.
    SetCapture();
    SetPressedCaptionButton(button);
    PaintNonClient(button, 0, kLookPressed);
    return 0;
}

LRESULT YWin::OnNcMouseMove(YMsg msg, int x, int y) {
    if (!(captionFlags_ & kCaptionOn)) return YWin3::HandleMessage(&msg);
    const int over = HitTestCaptionButton(x, y);
    const int pressed = PressedCaptionButton();
    if (pressed == kButtonNone) {
        SetHotCaptionButton(over);
        return YWin3::HandleMessage(&msg);
    }
    // While a button is held, moves only switch its look, and it is repainted only when the
    // pointer enters or leaves it. Other buttons do not turn hot meanwhile.
    const bool look = over == pressed;
    if (look != (pressedLook_ != 0)) {
        pressedLook_ = look;
        PaintNonClient(pressed, 0, CaptionButtonLook(pressed));
    }
    return 0;
}

LRESULT YWin::OnNcButtonUp(YMsg msg, int x, int y) {
    const int pressed = PressedCaptionButton();
    if (pressed == kButtonNone) return YWin3::HandleMessage(&msg);
    ReleaseCapture();
    // The local copy of the button outlives this reset, and the repaint after it then shows the
    // hot or normal look.
    SetPressedCaptionButton(kButtonNone);
    PaintNonClient(pressed, 0, CaptionButtonLook(pressed));
    // Sliding off the button before letting go cancels the command.
    if (HitTestCaptionButton(x, y) != pressed) return 0;
    WPARAM command = SC_CLOSE;
    if (pressed == kButtonMinimize) command = SC_MINIMIZE;
    if (pressed == kButtonMaximize) command = IsMaximized() ? SC_RESTORE : SC_MAXIMIZE;
    // Posted, not sent, so the command runs after this handler has returned.
    PostMessageW(Handle(), WM_SYSCOMMAND, command, 0);
    return 0;
}

// A button number repaints just that button in the given state; kPaintAll repaints everything and
// works out each button's look itself, ignoring state.
void YWin::PaintNonClient(int part, int, int state) {
    if (!caption_ || !Handle()) return;
    YDC dc;
    if (!dc.AttachWindowDC(this)) return;
    if (part != kPaintAll) {
        if (part >= kButtonMinimize && part <= kButtonClose) PaintCaptionButton(&dc, part, state);
        return;
    }
    const YWinCaption& c = *caption_;
    const YRect& f = c.frame;
    const int fx = c.caption.left;
    const int fy = c.caption.top;
    // Four strips leave the client area untouched. Top and bottom take the full width and the
    // sides fit between them: with fy = 4 and f.bottom = 99, the bottom strip is rows 96 to 99 and
    // the sides are rows 4 to 95.
    Fill(&dc, kFrameBrush, {f.left, f.top, f.right, c.caption.top - 1});
    Fill(&dc, kFrameBrush, {f.left, f.bottom - fy + 1, f.right, f.bottom});
    Fill(&dc, kFrameBrush, {f.left, fy, fx - 1, f.bottom - fy});
    Fill(&dc, kFrameBrush, {f.right - fx + 1, fy, f.right, f.bottom - fy});
    YUIColors_UsePen(&dc, kFramePen);
    YDC_DrawFrame(&dc, f);
    Fill(&dc, (captionFlags_ & kCaptionActive) ? kActiveCaptionBrush : kInactiveCaptionBrush,
         c.caption);
    DrawCaptionText(&dc, c.text);
    for (int b = kButtonMinimize; b <= kButtonClose; ++b)
        PaintCaptionButton(&dc, b, CaptionButtonLook(b));
}

void YWin::PaintCaptionButton(YDC* dc, int button, int look) {
    const YRect r = caption_->buttons[button - 1];
    if (r.right - r.left < 4) return;
    const bool pressed = look == kLookPressed;
    YDC_DrawButtonFrame(dc, r, kButtonFace[std::clamp(look, 0, 2)], pressed, true);
    const int d = pressed ? 1 : 0;
    // The glyph sits 4 pixels inside the button and moves 1 right and down when pressed: a button
    // from 0 to 13 has its glyph at 4 to 9, or 5 to 10 when pressed.
    const YRect g{r.left + 4 + d, r.top + 4 + d, r.right - 4 + d, r.bottom - 4 + d};
    YUIColors_UsePen(dc, kGlyphPen);
    switch (button) {
    case kButtonMinimize:
        YDC_DrawHLine(dc, g.left, g.right, g.bottom);
        break;
    case kButtonMaximize:
        if (IsMaximized()) {
            YDC_DrawFrame(dc, {g.left + 2, g.top, g.right, g.bottom - 2});
            YDC_DrawFrame(dc, {g.left, g.top + 2, g.right - 2, g.bottom});
        } else {
            YDC_DrawFrame(dc, g);
        }
        break;
    default:
        YDC_DrawLine(dc, g.left, g.top, g.right + 1, g.bottom + 1);
        YDC_DrawLine(dc, g.right, g.top, g.left - 1, g.bottom + 1);
        break;
    }
}

void YWin::DrawCaptionText(YDC* dc, const YRect& rect) {
    if (!Handle() || !dc || !dc->Handle()) return;
    const int length = GetWindowTextLengthW(Handle());
    if (length <= 0) return;
    std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(Handle(), text.data(), length + 1);
    // GDI clips to exclusive edges, so the inclusive right and bottom grow by one.
    const RECT clip{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    SetBkMode(dc->Handle(), TRANSPARENT);
    SetTextColor(dc->Handle(), YUIColors_Color(kGlyphPen));
    ExtTextOutW(dc->Handle(), rect.left, rect.top + 2, ETO_CLIPPED, &clip, text.data(),
                static_cast<UINT>(got), nullptr);
}
