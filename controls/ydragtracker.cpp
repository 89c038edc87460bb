/*
 * Drags a border inside a parent window by inverting a thin band on a popup laid over the parent,
 * or with no band in live mode. A drag runs Begin, StartCapture, zero or more Track calls, then
 * EndCapture, and trackFlags carries its stage between them. The band is kept in the parent's
 * client coordinates, while mouse points and position are in the dragging window's; delta is the
 * offset between the two.
 */
#include "controls/ydragtracker.h"

#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "window/ydc.h"
#include "window/ywin3.h"

// ---- Overlay ----------------------------------------------------------------

YTransparentWin::YTransparentWin() {
    // Nothing of its own may cover what shows through it.
    SetStateBits(kStateEraseBkgnd, false);
}

void YTransparentWin::GetCreateStyles(DWORD* style, DWORD* exStyle) {
    *style = WS_POPUP;
    *exStyle = WS_EX_TRANSPARENT;
}

void YTransparentWin::OnInit() {
    SetStyleBits(kStyleScreenPopup, true);
    SetMouseFlags(kMouseDoubleClicks, false);
    SetKind(kPopup);
}

void YTransparentWin::OnPaint(YDC*, YRect, YRect) {}

void YTransparentWin::InvertBand(const YRect& band) {
    YClientDC dc(this);
    if (dc.Handle()) dc.InvertRect(band);
}

// ---- Tracker ----------------------------------------------------------------

YDragTracker::~YDragTracker() {
    Release();
}

bool YDragTracker::Begin(YWin0* dragging, bool vertical, int border, bool live) {
    trackFlags = static_cast<std::uint16_t>((trackFlags & ~kLive) | (live ? kLive : 0));
    window = dragging && dragging->Parent() ? dragging : nullptr;
    if (!window) return false;
    YWin0* parent = window->Parent();
    // The overlay is made once and kept for later drags, so a live drag may find one left over;
    // MoveBand therefore tests IsLive as well as the pointer. If creation fails, the drag goes on
    // without a visible band.
    if (!live && !overlay) {
        overlay = new YTransparentWin;
        overlay->SetInitialRect(0, 0, 10, 10);
        if (!overlay->Create({0, 0, 10, 10}, parent, kOverlayId)) {
            delete overlay;
            overlay = nullptr;
        }
    }
    const YRect client = parent->GetClientRect();
    const int w = client.right + 1, h = client.bottom + 1;
    const YPoint origin = parent->ClientToScreen(0, 0);
    const YPoint screen = window->GetScreenPos();
    start = border;
    trackFlags = static_cast<std::uint16_t>((trackFlags & ~kVertical) | (vertical ? kVertical : 0));
    if (vertical) {
        delta = screen.x - origin.x;
        band = {delta + start, 0, delta + start + thickness, h};
    } else {
        delta = screen.y - origin.y;
        band = {0, delta + start, w, delta + start + thickness};
    }
    // Placed anew on every Begin, since the parent may have moved or changed size; the corners are
    // inclusive, hence the - 1.
    if (overlay) overlay->SetRect(false, origin.x, origin.y, origin.x + w - 1, origin.y + h - 1);
    return true;
}

void YDragTracker::StartCapture(int x, int y) {
    if (!window) return;
    savedBand = band;
    position = Along(x, y);
    if (!IsLive() && overlay && overlay->Handle()) {
        ShowWindow(overlay->Handle(), SW_SHOWNOACTIVATE);
        SetWindowPos(overlay->Handle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        UpdateWindow(overlay->Handle());
    }
    // kNotDrawn keeps the first MoveBand from erasing drawnBand, which may still hold the
    // rectangle of an earlier drag; inverting that would leave a stray band.
    trackFlags = static_cast<std::uint16_t>((trackFlags & ~kStateMask) | kTracking | kNotDrawn);
    window->SetCapture();
    YKeyboardGrab = YWin3_KeyLevel(window);
}

void YDragTracker::Track(int x, int y) {
    if (!IsTracking()) return;
    if (!(trackFlags & kStateMask)) {
        trackFlags |= kArmed;
        return;
    }
    // Turns the band edge back into window coordinates, so that the step in MoveBand puts the edge
    // at the pointer: with delta 40, edge 140 and pointer 130, position is 100, the step 30 and
    // the new edge 170, which is 130 + 40.
    position = BandEdge() - delta;
    MoveBand((trackFlags & kNotDrawn) != 0, x, y);
    trackFlags = static_cast<std::uint16_t>((trackFlags & ~(kNotDrawn | kStateMask)) | kMoving);
}

void YDragTracker::MoveBand(bool notYetDrawn, int x, int y) {
    const int d = Along(x, y) - position;
    if (IsVertical()) {
        band.left += d;
        band.right += d;
    } else {
        band.top += d;
        band.bottom += d;
    }
    position = Along(x, y);
    if (IsLive() || !overlay) return;
    if (!notYetDrawn) overlay->InvertBand(drawnBand);
    overlay->InvertBand(band);
    drawnBand = band;
}

void YDragTracker::EndCapture() {
    if (!IsTracking() || !window) return;
    YKeyboardGrab = nullptr;
    // Hiding the overlay repaints nothing beneath it: the band is erased first.
    const bool drawn = (trackFlags & kMoving) && !(trackFlags & kNotDrawn);
    if (overlay && !IsLive() && drawn) overlay->InvertBand(drawnBand);
    if (overlay) overlay->Close(0);
    window->ReleaseCapture();
    trackFlags &= ~kTracking;
    position = BandEdge() - delta;
}

void YDragTracker::Release() {
    delete overlay;
    overlay = nullptr;
}
