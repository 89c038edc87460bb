// Mouse input: from raw pointer events to client and non-client messages with
// hit testing, capture, activation on click, WM_SETCURSOR, double clicks and
// WM_PARENTNOTIFY; mouse hooks; cursors.
#include "platform/winres.h"
#include "platform/wm/wm_internal.h"

#include <algorithm>
#include <cstdlib>

namespace yplat::wm {

namespace {

// The shape the back end shows for a cursor handle of the resource table.
CursorShape ShapeOfSystemId(WORD id) {
    static const std::pair<WORD, CursorShape> kShapes[] = {
        {32512, CursorShape::Arrow},       {32513, CursorShape::IBeam},
        {32514, CursorShape::Wait},        {32515, CursorShape::Cross},
        {32516, CursorShape::UpArrow},     {32642, CursorShape::SizeNWSE},
        {32643, CursorShape::SizeNESW},    {32644, CursorShape::SizeWE},
        {32645, CursorShape::SizeNS},      {32646, CursorShape::SizeAll},
        {32648, CursorShape::No},          {32649, CursorShape::Hand},
        {32650, CursorShape::AppStarting}, {32651, CursorShape::Help}};
    for (auto [systemId, shape] : kShapes)
        if (systemId == id) return shape;
    // An id outside the table, such as that of an application's own cursor, falls back to the
    // arrow.
    return CursorShape::Arrow;
}

void ShowCurrentCursor() {
    State& s = S();
    // A negative count hides the pointer whatever the cursor is, and so does a null cursor.
    // Otherwise the cursor's own pixels win, and a shape is used only when there are none.
    if (s.cursorCount < 0 || !s.cursor) {
        B().SetCursorShape(CursorShape::Hidden);
        return;
    }
    const std::shared_ptr<const IconImage> image = IconImageOf(s.cursor);
    if (image && !image->pixels.empty())
        B().SetCursorImage(image);
    else
        B().SetCursorShape(ShapeOf(s.cursor));
}

WORD MkState() {
    // Reads the state at arrival, so NoteAsyncState must call it after it has applied the event: a
    // left press then carries its own MK_LBUTTON.
    const BYTE* k = S().asyncKeys;
    WORD mk = 0;
    if (k[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
    if (k[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
    return mk;
}

void SetKey(BYTE* keys, UINT vk, bool down) {
    if (down) {
        // Bit 0x01 is the toggle and flips only when the key goes from up to down, so auto-repeat
        // leaves it alone. From 0x00: press 0x81, repeat 0x81, release 0x01, next press 0x80.
        if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= static_cast<BYTE>(~0x80);
    }
}

UINT GenericOf(UINT vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// The reverse of GenericOf. Shift keys are told apart by scan code, 0x36 being the right one; Ctrl
// and Alt by the extended flag. Keys without sides come back unchanged, which callers use to skip
// a second update.
UINT SidedOf(UINT vk, UINT scan, bool extended) {
    switch (vk) {
    case VK_SHIFT:
        return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return vk;
    }
}

void NotifyParentsOfClick(HWND hwnd, UINT downMsg, POINT screen) {
    auto w = Get(hwnd);
    // The walk climbs one parent at a time and ends at the first window that is not a child or
    // that has WS_EX_NOPARENTNOTIFY. Each parent gets the point in its own client coordinates.
    while (w && IsChildStyle(*w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        HWND parent = w->parent;
        auto p = Get(parent);
        if (!p) return;
        const POINT o = ClientOrigin(*p);
        SendInternal(
            parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(downMsg), 0),
            MAKELPARAM(static_cast<WORD>(screen.x - o.x), static_cast<WORD>(screen.y - o.y)));
        // Looked up afresh, because the handler of the message just sent may have destroyed the
        // parent.
        w = Get(parent);
    }
}

bool IsDoubleClick(const ClickRecord& last, UINT down, HWND hwnd, POINT p, ULONGLONG time,
                   bool nonClient) {
    // The button is compared by its down message. The distance is half the system size to either
    // side: a width of 4 allows 2 pixels left or right of the first press.
    return last.button == down && last.hwnd == hwnd && last.nonClient == nonClient &&
           time - last.time <= GetDoubleClickTime() &&
           std::abs(p.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(p.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// A press on a window disabled by a modal popup brings the popup forward.
void ActivateOwnedPopup(HWND owner) {
    for (HWND t : S().topLevels) {
        auto w = Get(t);
        // WS_CAPTION is made of two bits, so both must be compared; a plain border sets just one
        // of them. The first match in the list is activated and the search ends.
        if (w && w->owner == owner && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
            !IsOverlay(*w) && (w->style & WS_CAPTION) == WS_CAPTION) {
            ActivateWindow(t, WA_ACTIVE);
            return;
        }
    }
}

// The tracked window is told once that the pointer is no longer over it.
void NotifyMouseLeave() {
    State& s = S();
    const HWND left = s.leaveTracked;
    // Cleared before the post, so one request yields one WM_MOUSELEAVE; the window must call
    // TrackMouseEvent again for another.
    s.leaveTracked = nullptr;
    if (left && Get(left)) PostMessageW(left, WM_MOUSELEAVE, 0, 0);
}

// Another window with a caption lies over the holder's top-level window at
// the point: a dialog or a window that stands in for it. Menus, lists and
// tips, captionless, do not count.
bool CoveredAt(HWND holder, POINT p) {
    const HWND root = RootOf(holder);
    for (HWND t : S().topLevels) {
        auto w = Get(t);
        if (!w || !(w->style & WS_VISIBLE) || IsOverlay(*w)) continue;
        // The holder's own top-level window came first in the list, so nothing in front of it
        // covers the point.
        if (t == root) return false;
        if ((w->style & WS_CAPTION) == WS_CAPTION && Contains(w->rect, p)) {
            auto r = Get(root);
            // A window in front counts as a cover only where the holder's top-level window also
            // reaches; elsewhere the point is simply outside the holder and the capture stands.
            return r && Contains(r->rect, p);
        }
    }
    return false;
}

// The capture's holder, when it may take the pointer: a hidden or disabled
// holder loses the capture, whatever its press left behind, and so does a
// covered one at a press or a move with no button held.
HWND CaptureTarget(POINT p, bool free) {
    State& s = S();
    auto w = Get(s.capture);
    if (!w) return nullptr;
    // free is set for a press, and for a move or wheel with no button held. A drag in progress
    // therefore keeps its capture even over a covering window.
    if (ChainVisible(*w) && ChainEnabled(*w) && !(free && CoveredAt(s.capture, p)))
        return s.capture;
    // The old holder gets WM_CAPTURECHANGED during this call, before the caller goes on to hit
    // test the same event.
    ReleaseCapture();
    return nullptr;
}

// Turns one pointer event into at most one message. False means the event is used up without a
// message, though activation, WM_SETCURSOR or other sent messages may have happened on the way.
bool ConvertMouse(const RawEvent& raw, MSG* out) {
    State& s = S();
    const BackendEvent& e = raw.e;
    const POINT p = e.point;
    UINT msg = WM_MOUSEMOVE;
    const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    const bool down = e.type == BackendEvent::Type::ButtonDown;
    if (down) msg = downs[std::clamp(e.button, 0, 2)];
    // Relies on the message numbers: each button's up is its down plus 1 and its double click is
    // down plus 2, as in 0x201, 0x202, 0x203.
    if (e.type == BackendEvent::Type::ButtonUp) msg = downs[std::clamp(e.button, 0, 2)] + 1;
    if (e.type == BackendEvent::Type::Wheel) msg = e.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;

    int hit = HTCLIENT;
    const bool up = e.type == BackendEvent::Type::ButtonUp;
    // Taken from the event's own snapshot, not from the present key state, because later events
    // may already have been noted while this one waited in the queue.
    const bool held = raw.mk & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    HWND target = CaptureTarget(p, down || (!up && !held));
    const bool captured = target != nullptr;
    if (!captured) target = HitTestWindow(p, &hit);
    // Leaving is judged by hit testing alone, so under capture no leave is reported until an event
    // arrives without it.
    if (!captured && target != s.leaveTracked) NotifyMouseLeave();
    if (!target) {
        s.lastMouseWindow = nullptr;
        // A press that hits none of the windows takes activation away.
        if (down) ActivateWindow(nullptr, WA_INACTIVE);
        return false;
    }
    s.lastMouseWindow = target;
    if (hit == HTERROR) {
        if (down) ActivateOwnedPopup(RootOf(target));
        return false;
    }
    const bool wheel = msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL;
    // The wheel is delivered in its one form even over a caption or border; it has no non-client
    // message.
    const bool nonClient = hit != HTCLIENT && !wheel;
    bool eat = false;
    if (down && !captured) {
        HWND top = RootOf(target);
        // WM_MOUSEACTIVATE is asked only if the press lands in a top-level window that is not
        // active. The answer decides two separate things: whether to activate, and whether the
        // press itself is swallowed.
        if (top != s.active) {
            const LRESULT ma =
                SendInternal(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                             MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && Get(top))
                ActivateWindow(top, WA_CLICKACTIVE);
            eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
        }
        // The handlers run by the sends and the activation may destroy the target, so it is looked
        // up again after each such step.
        if (!Get(target)) return false;
    }
    if (!captured)
        SendInternal(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
    // A swallowed press ends here, after WM_SETCURSOR, and leaves lastClick untouched, so it
    // cannot be the first half of a double click.
    if (eat || !Get(target)) return false;
    if (down) {
        const bool dbl = IsDoubleClick(s.lastClick, msg, target, p, e.time, nonClient);
        if (dbl) {
            // Forgetting the click makes a third quick press an ordinary one: down, double click,
            // down.
            s.lastClick = {};
            auto w = Get(target);
            // Non-client double clicks need no class style; in the client area the class must have
            // CS_DBLCLKS, or the second press stays a plain down.
            if (nonClient || (w->cls && (w->cls->style & CS_DBLCLKS))) msg += 2;
        } else {
            s.lastClick = ClickRecord{msg, target, e.time, p, nonClient};
        }
        // False for a press that has become a double click, since msg no longer equals the down
        // message; parents hear only of plain presses.
        if (!nonClient && msg == downs[std::clamp(e.button, 0, 2)])
            NotifyParentsOfClick(target, msg, p);
        if (!Get(target)) return false;
    }
    auto w = Get(target);
    MSG m{target, msg, 0, 0, static_cast<DWORD>(e.time), p};
    if (wheel) {
        // The delta goes through SHORT to keep its sign in the high word: -120 becomes 0xFF88.
        // Unlike client messages, the wheel carries screen coordinates.
        m.wParam = MAKEWPARAM(raw.mk, static_cast<WORD>(static_cast<SHORT>(e.delta)));
        m.lParam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    } else if (nonClient) {
        // Both message ranges run in the same order, so shifting by the base is enough: 0x201 -
        // 0x200 + 0xA0 = 0xA1, WM_NCLBUTTONDOWN. wParam holds the hit code in place of the button
        // flags.
        m.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    } else {
        const POINT o = ClientOrigin(*w);
        m.wParam = raw.mk;
        // Under capture the point may lie left of or above the client area: x = 90 with an origin
        // of 100 gives -10, stored as 0xFFF6, which the receiver must read as signed.
        m.lParam = MAKELPARAM(static_cast<WORD>(p.x - o.x), static_cast<WORD>(p.y - o.y));
    }
    *out = m;
    return true;
}

LRESULT CallHookAt(const std::vector<HHOOK>& chain, size_t index, int code, WPARAM wParam,
                   LPARAM lParam) {
    // Runs the first hook from index on that is still installed, and no more; the later ones run
    // only if that hook calls CallNextHookEx. Returns 0 when none is left.
    for (size_t i = index; i < chain.size(); ++i)
        if (auto h = S().hooks.Get(chain[i])) {
            // The record tells CallNextHookEx where the running hook stands. Calls can nest, so it
            // is a stack, and each push needs its pop.
            S().hookCalls.push_back({chain, i});
            const LRESULT r = h->proc(code, wParam, lParam);
            S().hookCalls.pop_back();
            return r;
        }
    return 0;
}

// The keys as the desktop holds them: every key named is down, every other one
// up, each keeping its toggle; the mouse buttons are not the keyboard's.
void FollowHeldKeys(BYTE* keys, const std::vector<HeldKey>& held) {
    bool down[256] = {};
    for (const HeldKey& h : held) {
        const UINT generic = GenericOf(h.vk) & 0xFF;
        down[generic] = true;
        // A key named by its generic code is also marked on its side, and a sided one also on its
        // generic code, so both entries agree.
        down[(h.vk != generic ? h.vk : SidedOf(generic, h.scan, h.extended)) & 0xFF] = true;
    }
    for (UINT vk = 0; vk < 256; ++vk) {
        if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) continue;
        keys[vk] = static_cast<BYTE>((keys[vk] & 0x01) | (down[vk] ? 0x80 : 0));
    }
}

} // namespace

// Applies an event to the state at arrival and returns it with a snapshot of the modifiers and
// buttons. The message is made later by ConvertRawInput, when the live state may have moved on.
RawEvent NoteAsyncState(const BackendEvent& e) {
    State& s = S();
    RawEvent raw;
    raw.e = e;
    BYTE* k = s.asyncKeys;
    switch (e.type) {
    case BackendEvent::Type::MouseMove:
    case BackendEvent::Type::Wheel:
        s.cursorPos = e.point;
        break;
    case BackendEvent::Type::ButtonDown:
    case BackendEvent::Type::ButtonUp: {
        s.cursorPos = e.point;
        const UINT vk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
        SetKey(k, vk[std::clamp(e.button, 0, 2)], e.type == BackendEvent::Type::ButtonDown);
        break;
    }
    case BackendEvent::Type::KeyDown:
    case BackendEvent::Type::KeyUp: {
        const bool down = e.type == BackendEvent::Type::KeyDown;
        const UINT generic = GenericOf(e.vk);
        const UINT sided = e.vk != generic ? e.vk : SidedOf(generic, e.scan, e.extended);
        // Must be read before SetKey changes the entry; afterwards a first press and a repeat
        // would look alike.
        raw.wasDown = k[generic & 0xFF] & 0x80;
        SetKey(k, generic & 0xFF, down);
        if (sided != generic) SetKey(k, sided & 0xFF, down);
        if (generic != VK_SHIFT && generic != VK_CONTROL && generic != VK_MENU) break;
        const UINT pair[3][2] = {
            {VK_LSHIFT, VK_RSHIFT}, {VK_LCONTROL, VK_RCONTROL}, {VK_LMENU, VK_RMENU}};
        const int which = generic == VK_SHIFT ? 0 : generic == VK_CONTROL ? 1 : 2;
        // The generic key is down while either side is. With both Shift keys held, releasing the
        // left has just cleared VK_SHIFT; the right one still has 0x80, so it is set again here,
        // toggle bit kept.
        const bool any = (k[pair[which][0]] & 0x80) || (k[pair[which][1]] & 0x80);
        k[generic] = static_cast<BYTE>((k[generic] & 0x01) | (any ? 0x80 : 0));
        break;
    }
    case BackendEvent::Type::KeysHeld:
        FollowHeldKeys(k, e.held);
        break;
    default:
        break;
    }
    raw.mk = MkState();
    raw.alt = k[VK_MENU] & 0x80;
    raw.ctrl = k[VK_CONTROL] & 0x80;
    return raw;
}

// Takes one event off the queue per call. False may mean an empty queue or an event that gave no
// message, so a caller cannot tell from it that the queue is empty.
bool ConvertRawInput(MSG* out) {
    State& s = S();
    if (s.rawInput.empty()) return false;
    // Copied, since the pop destroys the queue's element.
    const RawEvent raw = s.rawInput.front();
    s.rawInput.pop_front();
    switch (raw.e.type) {
    case BackendEvent::Type::KeyDown:
    case BackendEvent::Type::KeyUp:
        return ConvertKeyEvent(raw, out);
    case BackendEvent::Type::MouseMove:
    case BackendEvent::Type::ButtonDown:
    case BackendEvent::Type::ButtonUp:
    case BackendEvent::Type::Wheel:
        return ConvertMouse(raw, out);
    case BackendEvent::Type::LayoutChanged:
        return ConvertLayoutChange(raw, out);
    case BackendEvent::Type::KeysHeld:
        // In turn with the key messages, which set the same state as they are taken.
        FollowHeldKeys(s.syncKeys, raw.e.held);
        return false;
    default:
        return false;
    }
}

void NoteKeyState(const MSG& m) {
    // This second key table follows the messages, whereas asyncKeys follows the events as they
    // arrive; the two differ while input is still waiting.
    BYTE* k = S().syncKeys;
    // The range runs from 0x100 to 0x105; without the two character messages in its middle, the
    // four key down and key up messages remain.
    if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR &&
        m.message != WM_DEADCHAR) {
        const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        const UINT vk = static_cast<UINT>(m.wParam) & 0xFF;
        const UINT scan = (static_cast<DWORD>(m.lParam) >> 16) & 0xFF;
        const bool ext = (static_cast<DWORD>(m.lParam) >> 24) & 1;
        const UINT sided = SidedOf(vk, scan, ext);
        SetKey(k, vk, down);
        if (sided != vk) SetKey(k, sided, down);
        return;
    }
    const UINT downs[3][2] = {
        {WM_LBUTTONDOWN, VK_LBUTTON}, {WM_RBUTTONDOWN, VK_RBUTTON}, {WM_MBUTTONDOWN, VK_MBUTTON}};
    for (auto [base, vk] : downs) {
        // The non-client twin of each button message: for the right button 0x204 - 0x201 + 0xA1 =
        // 0xA4. A double click, 2 above the down message, counts as a press too.
        const UINT nc = base - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
        if (m.message == base || m.message == base + 2 || m.message == nc || m.message == nc + 2)
            SetKey(k, vk, true);
        if (m.message == base + 1 || m.message == nc + 1) SetKey(k, vk, false);
    }
    // A move also brings Shift and Ctrl into line with its own flags, in case they changed without
    // a key message to this program; the toggle bits stay.
    if (m.message == WM_MOUSEMOVE) {
        k[VK_SHIFT] = static_cast<BYTE>((k[VK_SHIFT] & 0x01) | ((m.wParam & MK_SHIFT) ? 0x80 : 0));
        k[VK_CONTROL] =
            static_cast<BYTE>((k[VK_CONTROL] & 0x01) | ((m.wParam & MK_CONTROL) ? 0x80 : 0));
    }
}

// True means a hook answered with a nonzero value. remove tells the hooks whether the message is
// being taken from the queue or only looked at.
bool RunMouseHooks(const MSG& m, bool remove) {
    State& s = S();
    if (s.mouseHooks.empty()) return false;
    const bool nonClient = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK;
    MOUSEHOOKSTRUCT mhs{m.pt, m.hwnd,
                        nonClient ? static_cast<UINT>(m.wParam) : static_cast<UINT>(HTCLIENT), 0};
    // A copy, because a hook procedure may install or remove hooks while the chain is being
    // walked.
    const std::vector<HHOOK> chain = s.mouseHooks;
    return CallHookAt(chain, 0, remove ? HC_ACTION : HC_NOREMOVE, m.message,
                      reinterpret_cast<LPARAM>(&mhs)) != 0;
}

CursorShape ShapeOf(HCURSOR cursor) {
    auto image = IconImageOf(cursor);
    return image ? ShapeOfSystemId(image->systemId) : CursorShape::Arrow;
}

HCURSOR StandardCursor(int id) {
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
}

void ResetCursors() {
    S().cursor = StandardCursor(32512);
    S().cursorCount = 0;
}

} // namespace yplat::wm

using namespace yplat;
using namespace yplat::wm;

HWND SetCapture(HWND hwnd) {
    State& s = S();
    const HWND prev = s.capture;
    // An invalid or null handle leaves the current capture as it is; ReleaseCapture is the way to
    // give it up.
    if (!Get(hwnd)) return prev;
    // Changed before the message is sent, so the old holder's handler already sees the new one
    // through GetCapture. Capturing the same window again sends nothing.
    s.capture = hwnd;
    if (prev && prev != hwnd && Get(prev))
        SendInternal(prev, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return prev;
}

BOOL ReleaseCapture() {
    State& s = S();
    const HWND prev = s.capture;
    if (!prev) return TRUE;
    // Cleared before the send: if the handler of WM_CAPTURECHANGED calls ReleaseCapture itself,
    // that call finds no capture and returns at once.
    s.capture = nullptr;
    if (Get(prev)) SendInternal(prev, WM_CAPTURECHANGED, 0, 0);
    MarkMouseMoved();
    return TRUE;
}

HWND GetCapture() {
    return S().capture;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    // Requests without TME_LEAVE are refused, and a cancel needs that flag as well.
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT) || !(track->dwFlags & TME_LEAVE))
        return FALSE;
    State& s = S();
    if (track->dwFlags & TME_CANCEL) {
        // Only the window being tracked can cancel; for others the call succeeds and changes
        // nothing.
        if (s.leaveTracked == track->hwndTrack) s.leaveTracked = nullptr;
        return TRUE;
    }
    if (!Get(track->hwndTrack)) return FALSE;
    // There is one tracked window at a time, so a new request replaces that of another window.
    s.leaveTracked = track->hwndTrack;
    // A pointer already elsewhere has left it.
    if (s.lastMouseWindow != track->hwndTrack) NotifyMouseLeave();
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = S().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    State& s = S();
    B().WarpPointer({x, y});
    BackendEvent e;
    e.type = BackendEvent::Type::MouseMove;
    e.point = {x, y};
    e.time = B().NowMs();
    // The move is queued like a real one, so windows get their usual messages, while
    // NoteAsyncState updates cursorPos now and GetCursorPos gives the new place at once.
    s.rawInput.push_back(NoteAsyncState(e));
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    State& s = S();
    const HCURSOR prev = s.cursor;
    s.cursor = cursor;
    ShowCurrentCursor();
    return prev;
}

HCURSOR GetCursor() {
    return S().cursor;
}

int ShowCursor(BOOL show) {
    State& s = S();
    // Calls are counted, not switched: after two hides from 0 the count is -2, and two shows are
    // needed before the pointer is back.
    s.cursorCount += show ? 1 : -1;
    ShowCurrentCursor();
    return s.cursorCount;
}

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    if (!proc || idHook != WH_MOUSE) {
        SetLastError(1426); // ERROR_INVALID_HOOK_FILTER
        return nullptr;
    }
    auto hook = std::make_shared<Hook>();
    hook->type = idHook;
    hook->proc = proc;
    HHOOK h = S().hooks.Add<HHOOK>(hook);
    auto& chain = S().mouseHooks;
    // The newest hook goes to the front and so runs first.
    chain.insert(chain.begin(), h);
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    // Once its handle is gone from the table, CallHookAt passes over the hook even in chain copies
    // that are in use at this moment.
    auto h = S().hooks.Remove(hook);
    if (!h) return FALSE;
    auto& chain = S().mouseHooks;
    chain.erase(std::remove(chain.begin(), chain.end(), hook), chain.end());
    return TRUE;
}

// The hook handle is not needed: the next hook is the one after the hook being run.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    if (!S().hookCalls.empty()) {
        // Copied, because CallHookAt pushes onto hookCalls and may move its elements while the
        // chain is in use.
        const HookCall call = S().hookCalls.back();
        return CallHookAt(call.chain, call.index + 1, code, wParam, lParam);
    }
    const std::vector<HHOOK> chain = S().mouseHooks;
    auto it = std::find(chain.begin(), chain.end(), hook);
    // Outside a running hook the handle is what gives the position, and one not in the chain ends
    // the call with 0.
    if (it == chain.end()) return 0;
    return CallHookAt(chain, static_cast<size_t>(it - chain.begin()) + 1, code, wParam, lParam);
}
