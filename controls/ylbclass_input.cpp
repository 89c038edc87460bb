// The list base: mouse, keys, focus and the commands of the bars and the header.
#include "controls/ylbclass.h"

#include "controls/yheader.h"
#include "controls/ymenu.h"
#include "controls/yscrollbar.h"
#include "platform/winres.h"
#include "window/yresdll.h"

namespace {

// LR_SHARED makes this the system's own shared handle: repeated calls, as on each mouse move,
// create no new cursor, and the result must not be destroyed.
HCURSOR ArrowCursor() {
    return static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_CURSOR, 0, 0,
                                           LR_SHARED | LR_DEFAULTSIZE));
}

} // namespace

void YLBClass::OnButtonDown(YMouseEvent event) {
    // The state of the last press goes first, so a press on empty space leaves no code for
    // OnButtonUp to post.
    modeFlags_ &= ~kModePressed;
    pendingCode_ = 0;
    clickedColumn_ = 0;
    const int index = HitTest(event.x, event.y);
    // Focus is taken before the index is checked, so a press below the last item still focuses the
    // list.
    if (InputFlags() & kInputTabStop) SetFocus();
    if (index < 1 || index > count_) return;
    // Kind is 1 for Ctrl alone and 2 for Shift alone; both keys together count as a plain click,
    // 0.
    int kind = 0;
    if (event.IsCtrl() && !event.IsShift()) kind = 1;
    if (event.IsShift() && !event.IsCtrl()) kind = 2;
    clickedColumn_ = ColumnAt(event.x, event.y);
    if (clickedColumn_ != 0) {
        bool stop = false;
        // The column handler runs before any selection, and its stop leaves the current item as it
        // was.
        OnColumnClick(event, index, clickedColumn_, &stop);
        if (stop) {
            modeFlags_ &= ~kModePressed;
            pendingCode_ = 0;
            return;
        }
    }
    int action = kActionNone;
    HitAction(event.x, event.y, index, &action);
    if (action == kActionSelect) {
        SetCurSel(index, kind, true);
    } else if (action == kActionActivate) {
        SetCurSel(index, 0, true);
        OnItemActivated();
    }
    // A right press selects the item like a left one but leaves kModePressed clear, so its release
    // posts nothing.
    if (event.GetEventButton() == YMouseEvent::kEventRight) {
        if (contextPopup_ < 1) return;
        // Hit testing uses inner coordinates; the margins are added back for placing the menu.
        const std::uint16_t id = YMenu_ContextMenuAt(
            contextMenu_, contextPopup_, event.x + MarginLeft(), event.y + MarginTop(), this);
        if (id == 0) return;
        // Stored before the notification, which is not posted, so the owner can read
        // ContextCommand() while handling it.
        contextCommand_ = id;
        Notify(kCodeContextCommand, false);
    } else if (event.GetEventButton() == YMouseEvent::kEventLeft) {
        modeFlags_ |= kModePressed;
    }
}

void YLBClass::OnDoubleClick(YMouseEvent event) {
    // Replaces any pending selection code; the release that follows posts it, because OnButtonUp
    // leaves kModePressed set from the first press. The column is also the one that press found.
    pendingCode_ = kCodeDoubleClick;
    OnDoubleClickAt(event.x, event.y);
    if (clickedColumn_ == 0) return;
    bool stop = false;
    OnColumnDoubleClick(event, HitTest(event.x, event.y), clickedColumn_, &stop);
    if (stop) pendingCode_ = 0;
}

void YLBClass::OnButtonUp(YMouseEvent) {
    if ((modeFlags_ & kModePressed) && pendingCode_ != 0) Notify(pendingCode_, true);
    pendingCode_ = 0;
}

void YLBClass::OnMouseMove(YMouseEvent event) {
    const int index = HitTest(event.x, event.y);
    const HCURSOR hand = YResDll_Cursors().handPoint;
    SetCursor(index > 0 && hand ? hand : ArrowCursor());
    if (!(modeFlags_ & kModeHoverSelect) || index == 0) return;
    int action = kActionNone;
    HitAction(event.x, event.y, index, &action);
    SetCurSel(index, 0, true);
}

void YLBClass::OnMouseWheel(YMouseEvent event) {
    YFrame::OnMouseWheel(event);
}

// KeyTarget handles the same six keys, so a key added to one switch belongs in the other too.
bool YLBClass::IsSelectionKey(UINT key) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

// Movement wraps at the ends, and a page that would overshoot stops at the end first. With 20
// items, Page Up goes 7, 2, 1, 20 and Page Down goes 14, 19, 20, 1. With no current item (-1), Up,
// Down and Page Down go to the last item.
int YLBClass::KeyTarget(UINT key) const {
    const int c = current_, n = count_;
    switch (key) {
    case VK_PRIOR:
        if (c - kPageRows >= 1) return c - kPageRows;
        return c == 1 ? n : 1;
    case VK_NEXT:
        if (c >= 1 && c + kPageRows <= n) return c + kPageRows;
        return c == n ? 1 : n;
    case VK_END:
        return n;
    case VK_HOME:
        return 1;
    case VK_UP:
        return c - 1 >= 1 ? c - 1 : n;
    case VK_DOWN:
        return c >= 1 && c + 1 <= n ? c + 1 : (c < 1 ? n : 1);
    default:
        return 0;
    }
}

// Only the selection keys are the list's; every other key, Ctrl with a letter
// included, goes on to the owner. A key that moves the selection reports it at
// once: no button release follows a key to post a pending code.
void YLBClass::OnKeyDown(YKey key, bool* stop) {
    if (!IsSelectionKey(key.key)) return;
    *stop = true;
    const int target = KeyTarget(key.key);
    // Home yields 1 even for an empty list, so the count needs its own check.
    if (target < 1 || count_ < 1) return;
    SetCurSel(target, 0, false);
    Notify(kCodeSelected, true);
}

void YLBClass::OnSetFocus() {
    YFrame::OnSetFocus();
    // Just the current row is repainted on a focus change; the index can still be the initial -1.
    RedrawItem(current_);
}

void YLBClass::OnKillFocus() {
    YFrame::OnKillFocus();
    RedrawItem(current_);
}

void YLBClass::OnHeaderCommand(std::uint16_t code) {
    if (code == YHeader::kCodeResized) {
        Redraw();
        UpdateLayout();
        return;
    }
    if (code != YHeader::kCodeClicked) return;
    const int column = header_->HoverColumn();
    YHeaderItem* item = header_->Column(column);
    if (!item) return;
    // A column marked 1 is sorted down, one with another mark up, so repeated clicks alternate.
    SortShown(column, item->Mark() == 1 ? 2 : 1, true);
}

void YLBClass::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    // Header commands end here and do not reach YFrame.
    if (id == kHeaderId && header_) {
        OnHeaderCommand(code);
        return;
    }
    YFrame::OnCommand(id, code, sender);
    if (id == kHBarId && header_) {
        const YScrollBar* bar = HBar();
        // The header moves against the bar: position 40 gives offset -40. UpdateWindow then paints
        // the rows at once, so they keep up with the captions.
        header_->SetScrollOffset(-(bar ? bar->Position() : 0));
        header_->Redraw();
        InvalidateRect(Handle(), nullptr, FALSE);
        UpdateWindow(Handle());
    } else if (id == kVBarId) {
        const int first = FirstVisible();
        // Bar movement that keeps the same first row costs no repaint.
        if (first != firstVisible_) Redraw();
    }
}
