/*
 * Turns mouse events into a pressed button, a hot button and a look, and repaints the bar when
 * these change. A press stores the button in pressedIndex_; while it is set, moves go to
 * TrackPress, and the release goes to Click, which updates the states and posts the notification.
 * Without a press, moves go to Hover, or to Leave once the pointer is outside. The first move
 * takes the mouse capture so that moves beyond the window still arrive. Button indices start at 1,
 * and 0 stands for no button.
 */
#include "frames/ytoolbar.h"

#include "platform/winuser.h"
#include "window/ydc.h"
#include "window/ypopuphelp.h"
#include "window/yresdll.h"

namespace {

bool Contains(const YRect& r, int x, int y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

YRect RectOf(const YButtonItem& item) {
    return {item.rect[0], item.rect[1], item.rect[2], item.rect[3]};
}

bool Pressable(const YButtonItem& item) {
    const std::uint16_t f = item.flags;
    return (f & YToolBar::kVisible) && (f & YToolBar::kEnabled) && !(f & YToolBar::kGap);
}

void SetBits(std::uint16_t& word, std::uint16_t bits, bool on) {
    word = static_cast<std::uint16_t>(on ? (word | bits) : (word & ~bits));
}

} // namespace

YToolBar::YToolBar() {
    SetDock(kDockTop);
    SetAnchors(kAnchorRightFromRight);
}

YToolBar::~YToolBar() = default;

// An index outside 1 to ButtonCount() gives null, so the 0 that FindButton returns can be passed
// straight in and the pointer tested.
YButtonItem* YToolBar::Button(int index) const {
    return index >= 1 && index <= ButtonCount() ? buttons_.GetAt(index) : nullptr;
}

void YToolBar::SetBarFlags(std::uint16_t bits, bool on) {
    SetBits(barFlags_, bits, on);
}

void YToolBar::SetLook(int look) {
    barFlags_ = static_cast<std::uint16_t>((barFlags_ & ~kLookMask) | (look & kLookMask));
}

void YToolBar::SetCurrentPage(int page) {
    currentPage_ = static_cast<std::int16_t>(page);
    Redraw();
}

void YToolBar::SetDefaultSize(int width, int height) {
    defaultWidth_ = static_cast<std::int16_t>(width);
    defaultHeight_ = static_cast<std::int16_t>(height);
}

// ---- Button states ----------------------------------------------------------

int YToolBar::FindButton(int id) const {
    if (id == 0) return 0;
    for (int i = 1; i <= ButtonCount(); ++i)
        if (Button(i)->id == id) return i;
    return 0;
}

bool YToolBar::ButtonState(int id, int* state) const {
    const int index = id > 0 ? FindButton(id) : 0;
    if (index == 0) return false;
    *state = Button(index)->flags & kStateMask;
    return true;
}

bool YToolBar::SetButtonState(int value, int type, int id) {
    const int index = FindButton(id);
    YButtonItem* item = Button(index);
    if (!item) return false;
    const std::uint16_t before = item->flags;
    // Needed for the redraw test below: this button's flags may stay the same while another member
    // of its group was switched off.
    int released = 0;
    switch (type) {
    case kTypeState:
        if (barFlags_ & kClickUpdates) released = ReleaseGroup(index);
        item->flags =
            static_cast<std::uint16_t>((item->flags & ~kStateMask) | (value & kStateMask));
        break;
    case kTypeEnabled:
        SetBits(item->flags, kEnabled, (value & 1) != 0);
        break;
    case kTypeVisible:
        SetBits(item->flags, kVisible, (value & 1) != 0);
        break;
    default:
        return false;
    }
    // The bar is drawn whole: only a change is worth it.
    if (item->flags != before || released) Redraw();
    return true;
}

// Stops at the first other member in state exactly 1, so it relies on a group having at most one
// such member. It does not repaint; the callers do.
int YToolBar::ReleaseGroup(int index) {
    const YButtonItem* item = Button(index);
    if (!item || !(item->flags & kRadio)) return 0;
    for (int i = 1; i <= ButtonCount(); ++i) {
        YButtonItem* other = Button(i);
        if (i == index || !(other->flags & kRadio) || other->group != item->group) continue;
        if ((other->flags & kStateMask) != 1) continue;
        other->flags &= ~kStateMask;
        return i;
    }
    return 0;
}

// Hidden, disabled and gap buttons are found too, so callers check Pressable. For a button with
// left 1 and right 26, x from 2 to 25 hits.
int YToolBar::HitTest(int x, int y, YButtonItem** found) const {
    for (int i = 1; i <= ButtonCount(); ++i) {
        YButtonItem* item = Button(i);
        if (item->page != currentPage_) continue;
        if (item->rect[0] < x && x < item->rect[2] && item->rect[1] < y && y < item->rect[3]) {
            if (found) *found = item;
            return i;
        }
    }
    if (found) *found = nullptr;
    return 0;
}

// Click may flip a toggle from 1 to 0; the final SetButtonState puts it back to 1, so the button
// ends switched on either way. Click clears the pressed index but not the pressed id.
void YToolBar::PressButton(int id) {
    const int index = FindButton(id);
    const YButtonItem* item = Button(index);
    if (!item) return;
    pressedIndex_ = index;
    pressedId_ = item->id;
    pressedRect_ = RectOf(*item);
    Click(index, false);
    SetButtonState(1, kTypeState, id);
}

void YToolBar::Click(int index, bool post) {
    pressedIndex_ = index;
    YPopupHelp_Hide();
    if (YButtonItem* item = Button(index); item && (barFlags_ & kClickUpdates)) {
        // A radio member goes to 1 and stays there on repeated clicks. A toggle goes from 0 to 1,
        // and from any other state to 0.
        const int state = item->flags & kStateMask;
        if (item->flags & kRadio) {
            ReleaseGroup(index);
            item->flags = static_cast<std::uint16_t>((item->flags & ~kStateMask) | 1);
        } else if (item->flags & kToggle) {
            item->flags = static_cast<std::uint16_t>((item->flags & ~kStateMask) | (state ? 0 : 1));
        }
    }
    // Comes after the state change because painting reads the state bits.
    ShowLook(index, kLookReleased);
    pressedIndex_ = 0;
    // Only a capture of the bar's own is given up.
    if (Handle() && ::GetCapture() == Handle()) ReleaseCapture();
    SetStateBits(kStateCapture, false);
    if (TrackLook() != kLookPlain && post)
        YWin0_PostCommand(GetNotifyTarget(), kCodeClicked, this, Id());
    SetLook(kLookReleased);
}

// ---- Mouse ------------------------------------------------------------------

void YToolBar::OnResize(int) {}

void YToolBar::OnKillFocus() {}

void YToolBar::Press(const YMouseEvent& event) {
    YButtonItem* item = nullptr;
    const int index = HitTest(event.x, event.y, &item);
    if (!item || !Pressable(*item)) return;
    pressedIndex_ = index;
    pressedId_ = item->id;
    pressedRect_ = RectOf(*item);
    // The look is kept twice: in barFlags_, which TrackPress and Click compare, and in shownLook_,
    // which repaints use.
    SetLook(kLookPressed);
    ShowLook(index, kLookPressed);
}

void YToolBar::OnButtonDown(YMouseEvent event) {
    if (event.GetEventButton() == YMouseEvent::kEventLeft) Press(event);
    if (Handle()) SetActiveWindow(GetAncestor(Handle(), GA_ROOT));
}

// A double click carries no event button: the left button held tells it.
void YToolBar::OnDoubleClick(YMouseEvent event) {
    // Windows sends a double click in place of the second button-down, so without this a fast
    // second click would press nothing.
    if (event.IsLeftDown()) Press(event);
}

void YToolBar::OnButtonUp(YMouseEvent event) {
    if (pressedIndex_ == 0) return;
    Click(pressedIndex_, true);
    // Over the bar the release point is the next hover point, so that leaving
    // is seen; off it nothing stays hot (the pressed id stays for the owner).
    if (Contains(GetInnerRect(), event.x, event.y)) {
        // Takes the capture again, which Click has just given up, and lights the button now under
        // the pointer.
        OnMouseMove(event);
        return;
    }
    hotId_ = 0;
    hotIndex_ = 0;
    ShowLook(0, kLookPlain);
}

// Repaints only when the pointer crosses the edge of the pressed button, not on every move. It
// uses the rectangle stored at the press.
void YToolBar::TrackPress(const YMouseEvent& event) {
    const int look = Contains(pressedRect_, event.x, event.y) ? kLookPressed : kLookReleased;
    if (look == TrackLook()) return;
    SetLook(look);
    ShowLook(pressedIndex_, look);
}

void YToolBar::Leave() {
    if (hotId_ != 0 || hotIndex_ != 0) ShowLook(0, kLookPlain);
    if (::GetCapture() == Handle()) ReleaseCapture();
    SetStateBits(kStateCapture, false);
    pressedIndex_ = 0;
    pressedId_ = 0;
    hotId_ = 0;
    hotIndex_ = 0;
    YPopupHelp_Hide();
}

// The capture taken from the bar (its window hidden, disabled or covered, or
// another window took it): it lets go as when the pointer leaves, keeping the
// pressed id for the owner.
void YToolBar::OnCaptureChanged() {
    // Leave clears this bit, so a capture change reported after the bar has let go does nothing.
    if (!(StateWord() & kStateCapture)) return;
    const int id = pressedId_;
    Leave();
    pressedId_ = id;
}

void YToolBar::Hover(const YMouseEvent& event) {
    YButtonItem* item = nullptr;
    const int index = HitTest(event.x, event.y, &item);
    const bool hot = item && Pressable(*item) && item->id != 0;
    const HCURSOR hand = YResDll_Cursor("IDC_HAND_POINT");
    SetCursor(hot ? hand : LoadCursorW(nullptr, IDC_ARROW));
    ::SetCursor(GetCursor());
    const int id = hot ? item->id : 0;
    // The index is compared as well as the id, since two buttons may share an id. An unchanged
    // target needs no repaint.
    if (id == hotId_ && (hot ? index : 0) == hotIndex_) {
        SetLook(kLookPlain);
        if (hot && item->tooltip.Count() > 0) YPopupHelp_Show(this, item->tooltip);
        return;
    }
    SetLook(kLookReleased);
    hotId_ = id;
    hotIndex_ = hot ? index : 0;
    ShowLook(hotIndex_, hot ? kLookReleased : kLookPlain);
    // Hides the previous button's tip first, so it also goes away when the new spot has none.
    YPopupHelp_InitAndHide();
    if (hot && item->tooltip.Count() > 0) YPopupHelp_Show(this, item->tooltip);
}

void YToolBar::OnMouseMove(YMouseEvent event) {
    if (::GetCapture() != Handle()) SetCapture();
    // Tested before the bounds, so dragging a pressed button off the bar does not run Leave and
    // lose the press.
    if (pressedIndex_ != 0) {
        TrackPress(event);
        return;
    }
    const YRect inner = GetInnerRect();
    // Points on the edge count as outside here, although Contains accepts them on release; such a
    // release therefore ends in Leave.
    if (!(inner.left < event.x && event.x < inner.right && inner.top < event.y &&
          event.y < inner.bottom)) {
        Leave();
        return;
    }
    Hover(event);
}
