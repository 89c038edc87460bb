/*
 * Packs the event button into a mouse record, copies records and shows two shared system cursors.
 */
#include "window/ymouseevent.h"

#include "platform/winres.h"
#include "platform/winuser.h"

namespace {

void ShowSystemCursor(WORD id) {
    // LR_SHARED leaves the cursor owned by the system, so nothing here destroys it.
    HANDLE cursor =
        LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
    SetCursor(static_cast<HCURSOR>(cursor));
}

} // namespace

// The button goes into bits 3-6, so button 2 becomes 0x10; the bits outside that field keep their
// value.
void YMouseEvent::SetEventButton(int button) {
    buttons = static_cast<std::uint16_t>((buttons & ~kEventMask) |
                                         ((button << kEventShift) & kEventMask));
}

void YMouseEvent::Assign(const YMouseEvent& from) {
    keys = from.keys;
    buttons = static_cast<std::uint16_t>((buttons & ~kAssignMask) | (from.buttons & kAssignMask));
    wheel = from.wheel;
    hwheel = from.hwheel;
    x = from.x;
    y = from.y;
}

void YCursor_SetArrow() {
    ShowSystemCursor(32512);
}

void YCursor_SetWait() {
    ShowSystemCursor(32514);
}
