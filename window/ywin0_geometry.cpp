/*
 * Measures and places windows with rectangles whose right and bottom edges belong to the window.
 * Native rectangles exclude those edges, so one is subtracted when a rectangle is read and added
 * back when a size is passed on. LayoutChildren and ApplyAnchors call each other, which carries a
 * change of size down through the hosted children. Children docked to a side are placed first and
 * shrink the work area that the fill children then receive. While a handle exists, rect_ is only
 * read as the source of the anchors and is not overwritten.
 */
#include "window/ywin0.h"

#include "window/ywinapp.h"

namespace {

constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;

// Such a popup takes coordinates relative to its parent. kStyleScreenPopup opts out, and without a
// parent handle the coordinates count as screen positions.
bool IsRelativePopup(const YWin0& w) {
    return w.GetKind() == YWin0::kPopup && !(w.StyleWord() & YWin0::kStyleScreenPopup) &&
           w.Parent() && w.Parent()->Handle();
}

} // namespace

// A window of 100 by 50 at 10, 20 gives 10, 20, 109, 69. Without a handle, or on failure, the
// result is a default rectangle.
YRect YWin0::GetWindowRect() const {
    RECT r{};
    if (!hwnd_ || !::GetWindowRect(hwnd_, &r)) return {};
    return {r.left, r.top, r.right - 1, r.bottom - 1};
}

// A client area of zero width gives a right edge of -1, so callers must allow for right being less
// than left.
YRect YWin0::GetClientRect() const {
    RECT r{};
    if (!hwnd_ || !::GetClientRect(hwnd_, &r)) return {};
    return {0, 0, r.right - r.left - 1, r.bottom - r.top - 1};
}

// Only the corner is converted; the far edges follow from the unchanged extent. Without a parent
// handle the result stays in screen coordinates.
YRect YWin0::GetRectInParent() const {
    YRect r = GetWindowRect();
    if (!hwnd_ || !parent_ || !parent_->hwnd_) return r;
    const YPoint p = parent_->ScreenToClient(r.left, r.top);
    return {p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top};
}

YPoint YWin0::GetScreenPos() const {
    const YRect r = GetWindowRect();
    return {r.left, r.top};
}

YSize YWin0::GetWindowSize() const {
    if (!hwnd_) return {1, 1};
    const YRect r = GetWindowRect();
    return {r.right - r.left + 1, r.bottom - r.top + 1};
}

YPoint YWin0::ScreenToClient(int x, int y) const {
    POINT p{x, y};
    if (!hwnd_ || !::ScreenToClient(hwnd_, &p)) return {};
    return {p.x, p.y};
}

YPoint YWin0::ClientToScreen(int x, int y) const {
    POINT p{x, y};
    if (!hwnd_ || !::ClientToScreen(hwnd_, &p)) return {};
    return {p.x, p.y};
}

// Without a handle the rectangle is only stored, for Create to use later.
void YWin0::SetRect(bool redraw, int left, int top, int right, int bottom) {
    if (!hwnd_) {
        SetInitialRect(left, top, right, bottom);
        return;
    }
    if (IsRelativePopup(*this)) {
        const YPoint origin = parent_->GetScreenPos();
        left += origin.x;
        right += origin.x;
        top += origin.y;
        bottom += origin.y;
    }
    // The added one turns inclusive edges into a size: left 10 and right 19 make a width of 10.
    SetWindowPos(hwnd_, nullptr, left, top, right - left + 1, bottom - top + 1,
                 kPlace | (redraw ? 0 : SWP_NOREDRAW));
}

void YWin0::Move(int x, int y) {
    if (!hwnd_) return;
    if (IsRelativePopup(*this)) {
        const YPoint p = parent_->ClientToScreen(x, y);
        x = p.x;
        y = p.y;
    }
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | kPlace);
}

void YWin0::Resize(int width, int height) {
    if (hwnd_) SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | kPlace);
}

// Moves the window but does not resize it. The right and bottom limits are applied last and win:
// at x 1600, a width of 500 and a work area ending at 1920 give x 1420.
void YWin0::FitToWorkArea() {
    if (!hwnd_) return;
    YWorkArea area;
    YScreen_GetWorkArea(&area);
    const RECT& a = area.work;
    const YRect r = GetWindowRect();
    const int w = r.right - r.left + 1;
    const int h = r.bottom - r.top + 1;
    int x = r.left;
    int y = r.top;
    if (x < a.left) x = a.left + 1;
    if (y < a.top) y = a.top + 1;
    if (x > a.right - w) x = a.right - w;
    if (y > a.bottom - h) y = a.bottom - h;
    if (x != r.left || y != r.top) SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | kPlace);
}

// Each anchor bit changes how one stored number is read. With right 199 and a stored right of 9,
// kAnchorRightFromRight puts the edge at 190; without a bit, the number is used as it is.
void YWin0::ApplyAnchors(int right, int bottom) {
    YRect r = rect_;
    if (anchors_ & kAnchorLeftFromRight) r.left = right - rect_.left;
    if (anchors_ & kAnchorRightFromRight) r.right = right - rect_.right;
    if (anchors_ & kAnchorTopFromBottom) r.top = bottom - rect_.top;
    if (anchors_ & kAnchorBottomFromBottom) r.bottom = bottom - rect_.bottom;
    // The extent bits come last because they build on the left and top just computed. A left of
    // 139 and a stored right of 49 give 188, which is 50 pixels wide.
    if (anchors_ & kAnchorRightIsWidth) r.right = r.left + rect_.right;
    if (anchors_ & kAnchorBottomIsHeight) r.bottom = r.top + rect_.bottom;
    SetRect(true, r.left, r.top, r.right, r.bottom);
    LayoutChildren();
}

void YWin0::LayoutChildren() {
    if (!childList_ || !hwnd_) return;
    const YRect client = GetClientRect();
    YRect work = client;
    for (YListNode* n = childList_->children.GetHead(); n; n = n->next) {
        YWin0* child = static_cast<YWin0*>(n->item);
        const int dock = child->GetDock();
        const bool side = dock >= kDockTop && dock <= kDockRight;
        // A docked child without anchors is placed at its stored rectangle.
        if (!child->anchors_ && !side) continue;
        // Side children are resolved against the full client area, not the shrinking one, so two
        // windows docked to the top do not stack by themselves.
        child->ApplyAnchors(client.right, client.bottom);
        if (!side) continue;
        const YRect c = child->GetRectInParent();
        // Space only shrinks: a top child ending at 29 moves work.top to 30, and a shorter one
        // after it changes nothing. Hidden children reserve space too.
        if (dock == kDockTop && work.top < c.bottom + 1) work.top = c.bottom + 1;
        if (dock == kDockBottom && work.bottom > c.top - 1) work.bottom = c.top - 1;
        if (dock == kDockLeft && work.left < c.right + 1) work.left = c.right + 1;
        if (dock == kDockRight && work.right > c.left - 1) work.right = c.left - 1;
    }
    LayoutFill(work);
}

void YWin0::LayoutFill(const YRect& work) {
    for (YListNode* n = childList_->children.GetHead(); n; n = n->next) {
        YWin0* child = static_cast<YWin0*>(n->item);
        if (child->GetDock() != kDockFill) continue;
        if (child->anchors_) {
            child->ApplyAnchors(work.right, work.bottom);
        } else {
            child->SetRect(true, work.left, work.top, work.right, work.bottom);
            // SetRect leaves inner children alone, so this branch lays them out itself;
            // ApplyAnchors already does so in the other.
            child->LayoutChildren();
        }
    }
}

// Recomputes only the children marked kAnchorOnParentMove and leaves docking as it was.
void YWin0::ReanchorChildren() {
    if (!childList_ || !hwnd_) return;
    const YRect client = GetClientRect();
    for (YListNode* n = childList_->children.GetHead(); n; n = n->next) {
        YWin0* child = static_cast<YWin0*>(n->item);
        if (child->anchors_ & kAnchorOnParentMove) child->ApplyAnchors(client.right, client.bottom);
    }
}
