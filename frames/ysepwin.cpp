/*
 * Turns mouse input on the bar into a drag and tells the notify target about it. A left press
 * starts the tracker, moves and the release feed it points, and the target reads DragOffset while
 * it handles the command. The tracker holds the whole drag state, so the handlers do nothing
 * unless it is tracking.
 */
#include "frames/ysepwin.h"

#include "platform/winuser.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

YSepWin::YSepWin() {
    SetOrientation(false, true);
}

YSepWin::~YSepWin() {
    tracker_.Release();
}

void YSepWin::SetOrientation(bool vertical, bool live) {
    flags_ = static_cast<std::uint16_t>((flags_ & ~(kVertical | kLive)) |
                                        (vertical ? kVertical : 0) | (live ? kLive : 0));
    SetCursor(LoadCursorW(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
}

void YSepWin::OnInit() {
    SetKind(kChild);
    SetBorderStyle(0);
    SetMargins(0, 0, 0, 0);
}

void YSepWin::OnCreated(bool*) {}

void YSepWin::OnPaint(YDC* dc, YRect inner, YRect) {
    YUIColors_UseBrush(dc, kBarColour);
    YDC_FillRect(dc, inner);
}

// A press at 40 with the last point at 52 gives 12, and a drag back to 35 gives -5.
int YSepWin::DragOffset() const {
    const bool moved = (tracker_.trackFlags & YDragTracker::kStateMask) == YDragTracker::kMoving;
    return moved ? tracker_.position - tracker_.start : 0;
}

void YSepWin::Notify() {
    YWin0_SendCommand(GetNotifyTarget(), kCodeMoved, this, Id());
}

void YSepWin::OnButtonDown(YMouseEvent event) {
    if (event.GetEventButton() != YMouseEvent::kEventLeft || tracker_.IsTracking()) return;
    if (!tracker_.Begin(this, IsVertical(), IsVertical() ? event.x : event.y, IsLive())) return;
    tracker_.StartCapture(event.x, event.y);
}

void YSepWin::OnMouseMove(YMouseEvent event) {
    if (!tracker_.IsTracking()) return;
    tracker_.Track(event.x, event.y);
    if (IsLive()) Notify();
}

// The release point counts as the last point: a live owner has already moved
// the bar under the pointer, so the release reports only what is left.
void YSepWin::OnButtonUp(YMouseEvent event) {
    if (!tracker_.IsTracking()) return;
    tracker_.Track(event.x, event.y);
    tracker_.EndCapture();
    // The report must come before EndDrag, which clears the state bits DragOffset tests; after
    // that the owner would read 0.
    Notify();
    EndDrag();
}

void YSepWin::OnKeyDown(YKey key, bool* stop) {
    if (key.key != VK_ESCAPE || !tracker_.IsTracking()) return;
    // The band saved by the tracker is put back before the capture ends.
    tracker_.band = tracker_.savedBand;
    tracker_.EndCapture();
    EndDrag();
    *stop = true;
}

void YSepWin::EndDrag() {
    tracker_.trackFlags &= ~YDragTracker::kStateMask;
}
