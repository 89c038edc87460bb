/*
 * Keeps the bar's message, progress and first pane, and lets the user resize the parent frame by
 * grips at its two ends. The text and progress setters store their values and repaint at once. A
 * press on a grip records the pointer and the frame's rectangle, each move computes a new
 * rectangle from that start, and the release ends the drag.
 */
#include "frames/ystatusbar.h"

#include "foundation/yfmt.h"
#include "platform/winres.h"
#include "window/ydc.h"

#include <algorithm>

namespace {

// LR_SHARED leaves the cursor owned by the system, so the handles kept in the members must not be
// destroyed.
HCURSOR SharedCursor(int id) {
    return static_cast<HCURSOR>(
        LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

constexpr int kCursorArrow = 32512;
constexpr int kCursorSizeNWSE = 32642;
constexpr int kCursorSizeNESW = 32643;

} // namespace

YStatusBar::YStatusBar() {
    SetKind(kChild);
    SetDock(kDockBottom);
    SetAnchors(kAnchorTopFromBottom | kAnchorRightFromRight | kAnchorBottomFromBottom);
    SetInputFlags(InputFlags() & ~kInputTabStop);
    leftCursor_ = SharedCursor(kCursorSizeNESW);
    rightCursor_ = SharedCursor(kCursorSizeNWSE);
    SetCursor(SharedCursor(kCursorArrow));
}

YStatusBar::~YStatusBar() = default;

void YStatusBar::Redraw() {
    YClientDC dc(this);
    if (dc.Handle()) Paint(&dc, GetInnerRect());
}

void YStatusBar::OnPaint(YDC* dc, YRect inner, YRect) {
    Paint(dc, inner);
}

void YStatusBar::SetFirstPane(int width, const YStr& text) {
    // The list counts from 1 and needs room for its first item; if it cannot grow, the pane is
    // left unset. The width is stored in the item's id field.
    if (panes_.GetCapacity() < 1 && !panes_.Grow(1)) return;
    YArrayPos pos;
    pos.Set(&panes_, 1);
    auto* pane = static_cast<YStatusBarItem*>(pos.Put());
    if (!pane) return;
    pane->id = width;
    text.CopyTo(pane->text);
    pane->flags = 0x11;
}

void YStatusBar::SetText(const YStr& text) {
    text.CopyTo(message_);
    shownGroup_ = 0;
    messageKind_ = kKindText;
    Redraw();
}

void YStatusBar::SetProgress(int percent, const YStr& text) {
    text.CopyTo(message_);
    percent_ = percent;
    shownGroup_ = 0;
    messageKind_ = kKindProgress;
    Redraw();
}

void YStatusBar::Refresh() {
    shownGroup_ = 1;
    Redraw();
}

YStr YStatusBar::PercentText(int percent) {
    YStr text;
    YStr_Format(text, YFmtArg_Decimal(percent));
    text.SetText("%", true);
    return text;
}

// Clamping keeps the result between 0 and width, and the division rounds down: 33 percent of 50
// gives 16.
int YStatusBar::FilledLength(int percent, int width) {
    return std::clamp(percent, 0, 100) * width / 100;
}

// ---- Grips ----------------------------------------------------------------

int YStatusBar::GripAt(int x) const {
    const YRect inner = GetInnerRect();
    // The right grip is tested first and wins where the two overlap. With inner.right at 199 and a
    // grip of 16, x from 184 on counts.
    if ((gripFlags_ & kGripFlagRight) && x > inner.right - rightGripWidth_) return kDragRight;
    if ((gripFlags_ & kGripFlagLeft) && x < inner.left + leftGripWidth_) return kDragLeft;
    return kDragNone;
}

HCURSOR YStatusBar::GripCursor(int grip) const {
    return grip == kDragLeft ? leftCursor_ : rightCursor_;
}

// The first call stores the cursor for the window, the second changes the one on screen at once.
void YStatusBar::ShowCursor(HCURSOR cursor) {
    SetCursor(cursor);
    ::SetCursor(cursor);
}

void YStatusBar::OnButtonDown(YMouseEvent event) {
    YWin0* frame = Parent();
    if (event.GetEventButton() != YMouseEvent::kEventLeft || !frame || frame->IsMaximized()) return;
    const int grip = GripAt(event.x);
    if (grip == kDragNone) return;
    gripDrag_ = static_cast<std::uint8_t>(grip);
    // Screen coordinates are needed because the bar moves with the frame it resizes, which would
    // shift its own coordinates during the drag.
    GetCursorPos(&dragStart_);
    windowStart_ = frame->GetWindowRect();
    ShowCursor(GripCursor(grip));
    SetCapture();
}

// The frame keeps its top and the edge away from the grip, and never becomes
// smaller than the system's minimum tracking size.
void YStatusBar::Drag() {
    YWin0* frame = Parent();
    if (!frame || frame->IsMaximized()) return;
    POINT p{};
    GetCursorPos(&p);
    const int dx = p.x - dragStart_.x, dy = p.y - dragStart_.y;
    const YRect& s = windowStart_;
    const int minWidth = GetSystemMetrics(SM_CXMINTRACK);
    const int minHeight = GetSystemMetrics(SM_CYMINTRACK);
    // Edges are inclusive: with s.left at 100 and a minimum width of 136, right stops at 235.
    int left = s.left, right = s.right;
    if (gripDrag_ == kDragLeft)
        left = std::min(s.left + dx, s.right - minWidth + 1);
    else
        right = std::max(s.right + dx, s.left + minWidth - 1);
    const int bottom = std::max(s.bottom + dy, s.top + minHeight - 1);
    frame->SetRect(true, left, s.top, right, bottom);
}

void YStatusBar::OnMouseMove(YMouseEvent event) {
    // Capture can be lost without a button release, so a remembered grip alone does not count as a
    // drag.
    if ((StateWord() & kStateCapture) && gripDrag_ != kDragNone) {
        Drag();
        ShowCursor(GripCursor(gripDrag_));
        return;
    }
    const int grip = GripAt(event.x);
    ShowCursor(grip == kDragNone ? SharedCursor(kCursorArrow) : GripCursor(grip));
}

void YStatusBar::OnButtonUp(YMouseEvent) {
    // Cleared before the capture is released, so messages caused by the release find no drag under
    // way.
    gripDrag_ = kDragNone;
    if (StateWord() & kStateCapture) ReleaseCapture();
}
