// The spin button's halves, repeat timer, keys and face.
#include "controls/yspin.h"

#include "platform/winuser.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yglyph.h"
#include "window/yuicolors.h"

namespace {

constexpr unsigned kPenFrame = 53;
constexpr unsigned kFaceHot = 35;
constexpr unsigned kFaceNormal = 30;
constexpr unsigned kGlyphEnabled = 60;
constexpr unsigned kGlyphDisabled = 62;
constexpr int kArrowSize = 6;

bool Holds(const YRect& r, const YPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

} // namespace

YSpinButton::~YSpinButton() {
    timer_.Stop();
}

// Both halves include the middle line, and the division drops the remainder: a vertical button
// from top 0 to bottom 21 splits at 10, giving 0 to 10 and 10 to 21.
void YSpinButton::Halves(const YRect& r, YRect* first, YRect* second) const {
    if (IsVertical()) {
        const int mid = r.top + (r.bottom - r.top) / 2;
        *first = {r.left, r.top, r.right, mid};
        *second = {r.left, mid, r.right, r.bottom};
    } else {
        const int mid = r.left + (r.right - r.left) / 2;
        *first = {r.left, r.top, mid, r.bottom};
        *second = {mid, r.top, r.right, r.bottom};
    }
}

// The first half is tested first, so it wins on the shared middle line. A point outside both
// halves gives 0, which Press takes as no code.
std::uint16_t YSpinButton::CodeAt(const YRect& rect, const YPoint& point) const {
    YRect first, second;
    Halves(rect, &first, &second);
    if (Holds(first, point)) return IsVertical() ? kCodeUp : kCodeLeft;
    if (Holds(second, point)) return IsVertical() ? kCodeDown : kCodeRight;
    return 0;
}

void YSpinButton::RestartTimer() {
    timer_.Set(this, kTimerId, kRepeatInterval);
    timer_.Start();
}

// The code is stored before the base class handles the press, so a click reported through Notify
// carries this half's code. A point outside both halves leaves the previous code standing.
void YSpinButton::Press(int x, int y) {
    const std::uint16_t code = CodeAt(GetClientRect(), {x, y});
    if (code) pendingCode_ = code;
    YButton::Press(x, y);
}

void YSpinButton::OnButtonDown(YMouseEvent event) {
    YButton::OnButtonDown(event);
    firstTickPassed_ = 0;
    RestartTimer();
}

void YSpinButton::OnButtonUp(YMouseEvent event) {
    timer_.Stop();
    if (event.GetEventButton() == YMouseEvent::kEventLeft) Release(event.x, event.y, true, true);
}

// Maps a key to a point just inside a corner, so that CodeAt finds the matching half. In a
// vertical client area of 0, 0, 13, 21, Down gives (1, 20), which lies in the lower half, 10 to
// 21. The layout word is compared whole, so a value with the arrow bit, such as 5, yields false.
bool YSpinButton::KeyPoint(const YKey& key, YPoint* point) const {
    const YRect c = GetClientRect();
    if (layout_ == kLayoutVertical) {
        if (key.key == VK_UP)
            *point = {1, 1};
        else if (key.key == VK_DOWN)
            *point = {c.left + 1, c.bottom - 1};
        else
            return false;
        return true;
    }
    if (layout_ == 0) {
        if (key.key == VK_LEFT)
            *point = {1, 1};
        else if (key.key == VK_RIGHT)
            *point = {c.right - 1, c.bottom - 1};
        else
            return false;
        return true;
    }
    return false;
}

// The held flag lets only the first key down through, so keyboard auto-repeat does not press
// again. Press is called directly, which keeps the timer start in OnButtonDown out of this path.
void YSpinButton::OnKeyDown(YKey key, bool*) {
    YPoint p;
    if ((ButtonFlags() & kFlagSpaceHeld) || !KeyPoint(key, &p)) return;
    SetButtonFlags(kFlagSpaceHeld, true);
    Press(p.x, p.y);
}

void YSpinButton::OnKeyUp(YKey key, bool*) {
    YPoint p;
    if (!(ButtonFlags() & kFlagSpaceHeld) || !KeyPoint(key, &p)) return;
    SetButtonFlags(kFlagSpaceHeld, false);
    Release(p.x, p.y, true, true);
}

// The base Notify is called directly because pendingCode_ is already the final code. A tick that
// finds the button not pressed sends nothing but leaves the timer running, so the repeat can
// resume.
void YSpinButton::OnTimer(std::uint32_t id) {
    if (id != kTimerId) return;
    if (!firstTickPassed_) {
        RestartTimer();
        firstTickPassed_ = 1;
    }
    if (IsPressed()) YButton::Notify(pendingCode_);
}

void YSpinButton::Notify(std::uint16_t code) {
    YButton::Notify(code == kCodeClicked ? pendingCode_ : code);
}

void YSpinButton::DrawFace(YDC* dc, const YRect& rect, const YPoint* point) {
    YRect first, second;
    Halves(rect, &first, &second);
    const bool pressed = IsPressed() && point;
    const bool hot = IsHot() && point;
    const bool pressedFirst = pressed && Holds(first, *point);
    const bool pressedSecond = pressed && Holds(second, *point);
    // Painting also moves the pending code to the half under the pointer: after a press on the
    // upper half and a drag to the lower one, the repaint stores 116 and the next timer tick sends
    // it.
    if (pressedFirst) pendingCode_ = IsVertical() ? kCodeUp : kCodeLeft;
    if (pressedSecond) pendingCode_ = IsVertical() ? kCodeDown : kCodeRight;
    // Vertical: plus above minus; horizontal: minus left of plus.
    DrawHalf(dc, first, pressedFirst, hot && Holds(first, *point), IsVertical());
    DrawHalf(dc, second, pressedSecond, hot && Holds(second, *point), !IsVertical());
}

void YSpinButton::DrawHalf(YDC* dc, const YRect& half, bool pressed, bool hot, bool plus) {
    YUIColors_UsePen(dc, kPenFrame);
    YDC_DrawFrame(dc, half);
    YUIColors_UseBrush(dc, hot ? kFaceHot : kFaceNormal);
    YDC_FillRect(dc, {half.left + 1, half.top + 1, half.right - 1, half.bottom - 1});
    const unsigned ink = IsEnabled() ? kGlyphEnabled : kGlyphDisabled;
    YUIColors_UsePen(dc, ink);
    YUIColors_UseBrush(dc, ink);
    // Pressing shifts the sign one pixel right and down.
    const int d = pressed ? 0 : -1;
    if (layout_ & kLayoutArrows) {
        const int direction = IsVertical() ? (plus ? ::kGlyphUp : ::kGlyphDown)
                                           : (plus ? ::kGlyphRight : ::kGlyphLeft);
        const int x = half.left + (half.right - half.left - kArrowSize) / 2 + d + 1;
        const int y = half.top + (half.bottom - half.top - kArrowSize) / 2 + d + 1;
        YDC_DrawArrowGlyph(dc, direction, {x, y, x + kArrowSize, y + kArrowSize});
        return;
    }
    const YRect box{half.left + 3 + d, half.top + 3 + d, half.right + d, half.bottom + d};
    const int cx = box.left + (box.right - box.left) / 2;
    const int cy = box.top + (box.bottom - box.top) / 2;
    // Two adjacent lines make each stroke two pixels thick. For an unpressed half of 0, 0, 12, 10
    // the box is 2, 2, 11, 9, so the bars lie at y 4 and 5 and, for a plus, at x 5 and 6.
    YDC_DrawLine(dc, box.left, cy - 1, box.right, cy - 1);
    YDC_DrawLine(dc, box.left, cy, box.right, cy);
    if (!plus) return;
    YDC_DrawLine(dc, cx - 1, box.top, cx - 1, box.bottom);
    YDC_DrawLine(dc, cx, box.top, cx, box.bottom);
}
