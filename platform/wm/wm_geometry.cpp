// Window geometry: frames, rectangles, showing, SetWindowPos and z-order,
// minimised and maximised states, point mapping, hit testing and system metrics.
#include "platform/wm/wm_internal.h"

#include <algorithm>

namespace yplat::wm {

// Right and bottom edges are excluded, so two rectangles sharing an edge never both contain a
// point. A rectangle from 0 to 10 holds 9 but not 10.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
RECT Offset(RECT r, LONG dx, LONG dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
LONG Width(const RECT& r) {
    return r.right - r.left;
}
LONG Height(const RECT& r) {
    return r.bottom - r.top;
}

// Minimised windows get this fixed size whatever their style. The height also places a minimised
// child against the bottom of its parent.
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 28;

// Index 0 is the front of the list. Counts the run of topmost windows there and returns the index
// just behind it, which is the highest place an ordinary window may take. A dead handle ends the
// run too.
size_t FirstNonTopmost(const std::vector<HWND>& list) {
    size_t at = 0;
    while (at < list.size()) {
        auto o = Get(list[at]);
        if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
        ++at;
    }
    return at;
}

// Gathers owned windows through all levels: if A owns B and B owns C, asking for A yields both.
// The check against out prevents duplicates and also ends the recursion should ownership form a
// loop.
void CollectOwned(HWND owner, std::vector<HWND>* out) {
    for (HWND t : S().topLevels) {
        auto o = Get(t);
        if (o && o->owner == owner && std::find(out->begin(), out->end(), t) == out->end()) {
            out->push_back(t);
            CollectOwned(t, out);
        }
    }
}

// Owned windows stay above their owner, keeping their relative order.
void RaiseOwnedAbove(HWND owner) {
    std::vector<HWND> owned;
    CollectOwned(owner, &owned);
    if (owned.empty()) return;
    auto& list = S().topLevels;
    std::vector<HWND> moved;
    // The z-order list is walked rather than owned, because owned is in order of discovery and
    // would lose the windows' relative stacking.
    for (HWND h : list)
        if (std::find(owned.begin(), owned.end(), h) != owned.end()) moved.push_back(h);
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); }),
               list.end());
    // The owner is looked up after the erase, since removing entries shifts positions. Inserting
    // at its place puts the owned windows in front of it.
    auto at = std::find(list.begin(), list.end(), owner);
    list.insert(at, moved.begin(), moved.end());
}

// Moves the window within its sibling list, where a lower index means nearer the front, and keeps
// WS_EX_TOPMOST in step with the requested place. Children have no topmost band, so the style is
// changed for top-level windows alone.
void PlaceInZOrder(Window& w, HWND after, UINT flags) {
    auto& list = SiblingList(w);
    // Removed first, so the positions computed below refer to the list without this window.
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
    const bool top = !IsChildStyle(w);
    size_t at = 0;
    if (after == HWND_TOPMOST) {
        if (top) w.exStyle |= WS_EX_TOPMOST;
    } else if (after == HWND_NOTOPMOST || after == HWND_TOP) {
        // The style is cleared before the next test, so a window leaving the topmost band lands
        // just behind it. A window that stays topmost under HWND_TOP keeps index 0.
        if (top && after == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
        if (top && !(w.exStyle & WS_EX_TOPMOST)) at = FirstNonTopmost(list);
    } else if (after == HWND_BOTTOM) {
        // A topmost window sent to the back must lose the style, or it would sit behind ordinary
        // windows while still marked topmost.
        if (top) w.exStyle &= ~WS_EX_TOPMOST;
        at = list.size();
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        // Directly behind the given sibling, or at the front if that sibling is not in the list.
        at = it == list.end() ? 0 : static_cast<size_t>(it - list.begin()) + 1;
        // An ordinary window may not enter the topmost band. With two topmost windows and after at
        // index 0, the place moves from 1 to 2.
        if (top && !(w.exStyle & WS_EX_TOPMOST)) at = std::max(at, FirstNonTopmost(list));
    }
    list.insert(list.begin() + static_cast<long>(std::min(at, list.size())), w.hwnd);
    // Moving an owner would otherwise leave its owned windows behind at their old depth.
    if (top && !(flags & SWP_NOOWNERZORDER)) RaiseOwnedAbove(w.hwnd);
}

// WM_NCPAINT and WM_ERASEBKGND for windows whose area just became visible, as
// the system does inside SetWindowPos; WM_PAINT stays queued.
void SyncPaint(HWND hwnd) {
    // Handlers may destroy or hide windows, so the walk uses a list of handles and looks up each
    // one again before use.
    for (HWND h : Subtree(hwnd)) {
        auto w = Get(h);
        if (!w || !ChainVisible(*w)) continue;
        if (w->ncPaint) {
            // Cleared before sending, so that a request raised by the handler itself survives.
            w->ncPaint = false;
            SendInternal(h, WM_NCPAINT, 1, 0);
        }
        w = Get(h);
        if (w && w->erase && !w->update.IsEmpty()) {
            w->erase = false;
            HDC dc = GetDC(h);
            if (dc) {
                SendInternal(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
                ReleaseDC(h, dc);
            }
        }
    }
}

// Computes where a maximised window goes. The frame hangs over the edges of the available area: a
// work area of 1920 by 1040 at the origin with a frame of 8 gives -8, -8, 1928, 1048. Children
// fill their parent's client area instead of the work area.
RECT MaximizedRect(HWND hwnd, const Window& w) {
    const RECT in = NcInsets(w.style & ~(WS_MINIMIZE | WS_MAXIMIZE), w.exStyle);
    const LONG frame = in.left;
    RECT area{};
    if (IsChildStyle(w)) {
        auto p = Get(w.parent);
        area = p ? ClientArea(*p) : RECT{};
    } else {
        area = B().WorkArea();
    }
    RECT r{area.left - frame, area.top - frame, area.right + frame, area.bottom + frame};
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {Width(r), Height(r)};
    mmi.ptMaxPosition = {r.left, r.top};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // The window procedure may replace the proposed size and position; the result is built from
    // what it leaves there.
    SendInternal(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
            mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Hides or shows the direct popups of an owner as it is minimised or reopened. The hiddenByOwner
// mark records which ones were hidden here, so a popup the program had hidden itself stays hidden
// afterwards.
void ShowOwnedPopups(HWND owner, bool show) {
    // A copy is walked because the messages sent below can change the top-level list.
    const std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops) {
        auto o = Get(t);
        if (!o || o->owner != owner) continue;
        const bool visible = o->style & WS_VISIBLE;
        if (!show && visible) {
            SendInternal(t, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
            // The WM_SHOWWINDOW handler may have destroyed the popup, hence the fresh lookup.
            if ((o = Get(t))) o->hiddenByOwner = true;
            SetWindowPos(t, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (show && !visible && o->hiddenByOwner) {
            o->hiddenByOwner = false;
            SendInternal(t, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            SetWindowPos(t, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// Sends WM_SIZE and WM_MOVE once in a window's life, when it is first shown. The flag is set
// before sending, so a handler that shows the window again does not trigger a second pair.
void SendFirstSizeMove(HWND hwnd) {
    auto w = Get(hwnd);
    if (!w || w->sentSizeMove) return;
    w->sentSizeMove = true;
    const WPARAM code = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
    // Both values are packed into 16 bits each, so negative positions in the WM_MOVE below travel
    // as two's complement: -8 becomes 0xFFF8.
    SendInternal(
        hwnd, WM_SIZE, code,
        MAKELPARAM(static_cast<WORD>(Width(w->client)), static_cast<WORD>(Height(w->client))));
    if ((w = Get(hwnd)))
        SendInternal(
            hwnd, WM_MOVE, 0,
            MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
}

// Shows a window without changing its minimised or maximised state. The handle must be live on
// entry, as w is used unchecked. The result is the earlier visibility, which ShowWindow passes on.
BOOL ShowPlain(HWND hwnd, bool activate) {
    auto w = Get(hwnd);
    const bool wasVisible = w->style & WS_VISIBLE;
    if (!wasVisible) {
        SendInternal(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!Get(hwnd)) return FALSE;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (activate ? 0 : SWP_NOACTIVATE));
    } else if (activate && !IsChildStyle(*w)) {
        // An already visible window needs no SetWindowPos, just activation, and children are not
        // activated.
        ActivateWindow(hwnd, WA_ACTIVE);
    }
    SendFirstSizeMove(hwnd);
    return wasVisible ? TRUE : FALSE;
}

// Like the other state changes here, expects a live handle and returns the earlier visibility.
// Unlike Minimize and Restore it also brings the window to the front, through HWND_TOP.
BOOL Maximize(HWND hwnd, bool activate) {
    auto w = Get(hwnd);
    const bool wasVisible = w->style & WS_VISIBLE;
    // The rectangle is saved from the normal state alone. Saving a minimised one would make a
    // later restore produce a 160 by 28 window.
    if (!(w->style & WS_MAXIMIZE) && !(w->style & WS_MINIMIZE)) w->normalRect = w->rect;
    if (!wasVisible) {
        SendInternal(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Get(hwnd))) return FALSE;
    }
    const bool wasIconic = w->style & WS_MINIMIZE;
    // The style changes before SetWindowPos, which would otherwise store the maximised rectangle
    // in normalRect, and which passes the native window its state from these bits.
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    const RECT r = MaximizedRect(hwnd, *w);
    SetWindowPos(hwnd, HWND_TOP, r.left, r.top, Width(r), Height(r),
                 SWP_FRAMECHANGED | kStateChanged | (wasVisible ? 0 : SWP_SHOWWINDOW) |
                     (activate ? 0 : SWP_NOACTIVATE));
    // The popups were hidden when the window was minimised.
    if (wasIconic) ShowOwnedPopups(hwnd, true);
    SendFirstSizeMove(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL Minimize(HWND hwnd, bool activate) {
    auto w = Get(hwnd);
    const bool wasVisible = w->style & WS_VISIBLE;
    // An already minimised window is merely shown; running on would overwrite restoreToMax with
    // false.
    if (w->style & WS_MINIMIZE) return ShowPlain(hwnd, activate);
    if (!(w->style & WS_MAXIMIZE)) w->normalRect = w->rect;
    // Remembered so that Restore can return to the maximised state rather than the normal one.
    w->restoreToMax = w->style & WS_MAXIMIZE;
    if (!wasVisible) {
        SendInternal(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Get(hwnd))) return FALSE;
    }
    // Hiding popups runs window procedures, which may destroy this window, so it is looked up
    // again.
    ShowOwnedPopups(hwnd, false);
    if (!(w = Get(hwnd))) return FALSE;
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    // Top-level windows are parked far off the screen. A child stays visible at the bottom left of
    // its parent: a client height of 600 puts it at y = 572.
    POINT at{-32000, -32000};
    if (IsChildStyle(*w))
        if (auto p = Get(w->parent)) at = {0, Height(p->client) - kMinimizedHeight};
    SetWindowPos(hwnd, nullptr, at.x, at.y, kMinimizedWidth, kMinimizedHeight,
                 SWP_FRAMECHANGED | kStateChanged | SWP_NOZORDER |
                     (wasVisible ? 0 : SWP_SHOWWINDOW) | (activate ? 0 : SWP_NOACTIVATE));
    if (!activate && S().active == hwnd) WindowGoingAway(hwnd, false);
    // Keyboard focus must not remain on the window or a descendant while it is minimised.
    if (activate && S().focus && RootOf(S().focus) == hwnd) SetFocus(nullptr);
    SendFirstSizeMove(hwnd);
    return wasVisible ? TRUE : FALSE;
}

// Brings a window back from the minimised or maximised state to normalRect, or from minimised to
// maximised if it was so before.
BOOL Restore(HWND hwnd, bool activate) {
    auto w = Get(hwnd);
    const bool wasVisible = w->style & WS_VISIBLE;
    const bool iconic = w->style & WS_MINIMIZE;
    // A zero answer to WM_QUERYOPEN refuses the opening, and the window stays minimised.
    if (iconic && !SendInternal(hwnd, WM_QUERYOPEN, 0, 0)) return wasVisible ? TRUE : FALSE;
    if (!(w = Get(hwnd))) return FALSE;
    if (iconic && w->restoreToMax) {
        // Cleared first, so the next restore from the maximised state reaches the normal
        // rectangle. Maximize leaves normalRect alone here because WS_MINIMIZE is still set.
        w->restoreToMax = false;
        return Maximize(hwnd, activate);
    }
    if (!wasVisible) {
        SendInternal(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Get(hwnd))) return FALSE;
    }
    // With both bits gone, SetWindowPos treats the rectangle as the normal one and calculates the
    // frame for the restored style.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    const RECT r = w->normalRect;
    SetWindowPos(hwnd, nullptr, r.left, r.top, Width(r), Height(r),
                 SWP_FRAMECHANGED | kStateChanged | SWP_NOZORDER |
                     (wasVisible ? 0 : SWP_SHOWWINDOW) | (activate ? 0 : SWP_NOACTIVATE));
    if (iconic) ShowOwnedPopups(hwnd, true);
    SendFirstSizeMove(hwnd);
    return wasVisible ? TRUE : FALSE;
}

// Decides what must be repainted once SetWindowPos has stored the new geometry. It compares the
// old rectangles with the current ones, so it has to run after rect, client and style are updated.
void InvalidateAfterMove(HWND hwnd, const RECT& oldRect, const RECT& oldClient, bool wasVisible,
                         UINT flags) {
    auto w = Get(hwnd);
    if (!w) return;
    const bool visible = w->style & WS_VISIBLE;
    const bool moved = !SameRect(oldRect, w->rect);
    const bool sized = Width(oldRect) != Width(w->rect) || Height(oldRect) != Height(w->rect);
    const bool clientSized =
        Width(oldClient) != Width(w->client) || Height(oldClient) != Height(w->client);
    const bool child = IsChildStyle(*w);
    if (flags & SWP_NOREDRAW) return;
    // Nothing drawn earlier can be relied on for a window that has just appeared, so its whole
    // tree is invalidated.
    if (visible && !wasVisible) {
        InvalidateTree(hwnd, true);
    } else if (visible) {
        if (flags & SWP_FRAMECHANGED) w->ncPaint = true;
        if (sized) w->ncPaint = true;
        // A moved child changes place within its host's surface and is redrawn in full. A
        // top-level window that moves without resizing needs no client repaint here, as surface
        // positions are relative to the window.
        if (clientSized || (child && moved)) {
            const bool redraw =
                child && moved ? true : (w->cls && (w->cls->style & (CS_HREDRAW | CS_VREDRAW)));
            if (redraw) {
                InvalidateTree(hwnd, true);
            } else {
                // Without the redraw class styles the old content stays and just the gained part
                // is painted. Growing from 300 by 200 to 350 by 200 invalidates columns 300 to
                // 350.
                Region fresh(ClientArea(*w));
                fresh.Remove(RECT{0, 0, Width(oldClient), Height(oldClient)});
                InvalidateClient(hwnd, fresh, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        }
    }
    // A child that left or vanished uncovers its parent. If it is still visible, the part it
    // covers now is taken out first.
    if (child && wasVisible && (!visible || moved)) {
        if (auto p = Get(w->parent)) {
            Region exposed(oldRect);
            if (visible) exposed.Remove(w->rect);
            for (const RECT& r : exposed.Rects())
                ExposeParentArea(*w, r);
        }
    }
}

} // namespace

// Returns the thickness of the non-client area on each side. The frame kinds exclude one another,
// with the sizing frame winning. A sizing frame of 4, a caption of 23 and a client edge give 6 on
// the left, right and bottom and 29 on top.
RECT NcInsets(DWORD style, DWORD exStyle) {
    const FrameMetrics m = B().Metrics();
    LONG t = 0;
    if (style & WS_THICKFRAME)
        t = m.sizeFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        t = m.dlgFrame;
    else if (style & WS_BORDER)
        t = m.border;
    RECT r{t, t, t, t};
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask must match or a
    // plain border would count as a caption.
    if ((style & WS_CAPTION) == WS_CAPTION) r.top += m.caption;
    if (exStyle & WS_EX_CLIENTEDGE) {
        r.left += 2;
        r.top += 2;
        r.right += 2;
        r.bottom += 2;
    }
    return r;
}

// Gives the client area's top left in screen coordinates. A child's rectangles are relative to its
// parent's client area, so origins add up along the chain: a parent at 100, 130 and a child at 10,
// 20 give 110, 150.
POINT ClientOrigin(const Window& w) {
    POINT p{w.client.left, w.client.top};
    if (IsChildStyle(w))
        if (auto parent = Get(w.parent)) {
            const POINT o = ClientOrigin(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    return p;
}

// Top-level rectangles are already in screen coordinates; a child's is shifted by its parent's
// client origin.
RECT ScreenWindowRect(const Window& w) {
    if (!IsChildStyle(w)) return w.rect;
    auto parent = Get(w.parent);
    const POINT o = parent ? ClientOrigin(*parent) : POINT{};
    return Offset(w.rect, o.x, o.y);
}

RECT ScreenClientRect(const Window& w) {
    const POINT o = ClientOrigin(w);
    return {o.x, o.y, o.x + Width(w.client), o.y + Height(w.client)};
}

// A transparent popup with a live owner. It has no surface of its own but shares its owner's
// through SurfaceHost, and the point searches over top-level windows pass it by.
bool IsOverlay(const Window& w) {
    return !IsChildStyle(w) && (w.style & WS_POPUP) && (w.exStyle & WS_EX_TRANSPARENT) &&
           Get(w.owner);
}

// Finds the top-level window whose surface this one draws into, climbing from overlay to owner.
// The depth limit guarantees an end even if owners form a loop.
HWND SurfaceHost(HWND hwnd) {
    HWND root = RootOf(hwnd);
    for (int depth = 0; depth < 16; ++depth) {
        auto r = Get(root);
        if (!r || !IsOverlay(*r)) break;
        root = RootOf(r->owner);
    }
    return root;
}

RECT ClientArea(const Window& w) {
    return {0, 0, Width(w.client), Height(w.client)};
}

// Client origin within the host's surface. The surface starts at the host's window rectangle, so
// the frame is included: with insets of 4 and 27 the host's own client area begins at 4, 27.
POINT SurfaceOrigin(const Window& w) {
    auto root = Get(SurfaceHost(w.hwnd));
    const POINT o = ClientOrigin(w);
    return root ? POINT{o.x - root->rect.left, o.y - root->rect.top} : o;
}

// The same for the outer corner of the window, as needed for drawing its frame.
POINT WindowSurfaceOrigin(const Window& w) {
    auto root = Get(SurfaceHost(w.hwnd));
    const RECT r = ScreenWindowRect(w);
    return root ? POINT{r.left - root->rect.left, r.top - root->rect.top} : POINT{r.left, r.top};
}

// Passes the stored state and rectangle to the native window, so it must run after both are
// updated. The minimised bit is tested first and wins over maximised.
void SyncNative(Window& w) {
    if (!w.native) return;
    B().SetNativeState(w.native, (w.style & WS_MINIMIZE)   ? NativeState::Minimized
                                 : (w.style & WS_MAXIMIZE) ? NativeState::Maximized
                                                           : NativeState::Normal);
    B().ConfigureNative(w.native, w.rect, w.style & WS_VISIBLE);
}

// Hands over the native windows from front to back, leaving out hidden windows and those without a
// native counterpart.
void Restack() {
    std::vector<int> order;
    for (HWND t : S().topLevels)
        if (auto w = Get(t); w && w->native && (w->style & WS_VISIBLE)) order.push_back(w->native);
    B().RestackNatives(order);
}

// Classifies a screen point by the window's parts. The order matters: the client area is tested
// before the frame, and the resize edges before the caption, so the top edge of a captioned window
// still resizes.
LRESULT DefHitTest(const Window& w, POINT p) {
    const RECT wr = ScreenWindowRect(w);
    if (!Contains(wr, p)) return HTNOWHERE;
    // A minimised window counts as caption all over.
    if (w.style & WS_MINIMIZE) return HTCAPTION;
    if (Contains(ScreenClientRect(w), p)) return HTCLIENT;
    const FrameMetrics m = B().Metrics();
    const RECT in = NcInsets(w.style, w.exStyle);
    const LONG t = in.left;
    if (w.style & WS_THICKFRAME) {
        // Corners reach further along the edges than the frame is thick. With a frame of 4 and a
        // caption of 23, a point 2 from the left and 15 below the top is HTTOPLEFT, while 40 below
        // the top it is HTLEFT.
        const LONG corner = m.caption;
        const bool left = p.x < wr.left + t, right = p.x >= wr.right - t;
        const bool top = p.y < wr.top + t, bottom = p.y >= wr.bottom - t;
        const bool nearTop = p.y < wr.top + corner, nearBottom = p.y >= wr.bottom - corner;
        const bool nearLeft = p.x < wr.left + corner, nearRight = p.x >= wr.right - corner;
        if (left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
        if (right) return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
        if (top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
        if (bottom) return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
    } else if (p.x < wr.left + t || p.x >= wr.right - t || p.y < wr.top + t ||
               p.y >= wr.bottom - t) {
        return HTBORDER;
    }
    if ((w.style & WS_CAPTION) == WS_CAPTION && p.y < wr.top + t + m.caption) {
        // Caption buttons are looked up in coordinates relative to the window; the rest of the
        // strip is caption.
        const LRESULT button = CaptionButtonAt(w, {p.x - wr.left, p.y - wr.top});
        return button != HTNOWHERE ? button : HTCAPTION;
    }
    // Reached by points between the frame and the client area, such as a margin the window kept in
    // WM_NCCALCSIZE.
    return HTBORDER;
}

namespace {

// Searches depth first, so the deepest window that accepts the point wins and a parent is asked
// after its children. A null result tells the caller to try whatever lies behind.
HWND DescendHit(HWND hwnd, POINT p, int* hit) {
    auto w = Get(hwnd);
    if (!w) return nullptr;
    if (Contains(ScreenClientRect(*w), p)) {
        // Copied because WM_NCHITTEST handlers may add or remove children during the walk.
        const std::vector<HWND> kids = w->children;
        for (HWND c : kids) {
            auto cw = Get(c);
            if (!cw || !(cw->style & WS_VISIBLE) || !Contains(ScreenWindowRect(*cw), p)) continue;
            // A disabled child blocks the siblings behind it, and the point goes to the parent.
            if (cw->style & WS_DISABLED) break;
            if (HWND found = DescendHit(c, p, hit)) return found;
        }
    }
    const LRESULT code = SendInternal(hwnd, WM_NCHITTEST, 0,
                                      MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    // HTTRANSPARENT lets the point through to windows behind, and a window destroyed by its own
    // handler counts as a miss.
    if (code == HTTRANSPARENT || !Get(hwnd)) return nullptr;
    *hit = static_cast<int>(code);
    return hwnd;
}

} // namespace

// Finds the window under a screen point together with its hit code. A disabled top-level window
// ends the search with HTERROR, so input does not fall through to windows behind it;
// WindowFromPoint skips such windows instead.
HWND HitTestWindow(POINT p, int* hit) {
    *hit = HTNOWHERE;
    const std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops) {
        auto w = Get(t);
        if (!w || !(w->style & WS_VISIBLE) || IsOverlay(*w) || !Contains(w->rect, p)) continue;
        if (w->style & WS_DISABLED) {
            *hit = HTERROR;
            return t;
        }
        if (HWND found = DescendHit(t, p, hit)) return found;
    }
    return nullptr;
}

void MarkMouseMoved() {
    S().synthMove = true;
}

} // namespace yplat::wm

using namespace yplat;
using namespace yplat::wm;

// Central path for changes of position, size, visibility and z-order. It asks the window,
// calculates the client area, stores the result, updates surface and native window, then paints
// and notifies. Handlers run at several steps and may destroy the window, so it is looked up again
// after them.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    auto w = Get(hwnd);
    if (!w || hwnd == S().desktop) return FALSE;
    const bool wasVisible = w->style & WS_VISIBLE;
    // Showing a visible window or hiding a hidden one is dropped here, so the later tests see real
    // transitions.
    if ((flags & SWP_SHOWWINDOW) && wasVisible) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !wasVisible) flags &= ~SWP_HIDEWINDOW;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    // Ignored arguments are replaced by current values, so the handler sees the true rectangle.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = Width(w->rect);
        wp.cy = Height(w->rect);
    }
    // The handler may edit wp. From here on wp counts, not the arguments.
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendInternal(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = Get(hwnd))) return FALSE;
    }
    const RECT oldRect = w->rect;
    const RECT oldClient = w->client;
    // Negative sizes collapse to zero.
    const RECT newRect{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
    // Flags are added where the request changes nothing, so WM_WINDOWPOSCHANGED reports what
    // really happened even if the caller passed its current size.
    if (SameRect(newRect, oldRect))
        wp.flags |= SWP_NOMOVE | SWP_NOSIZE;
    else {
        if (newRect.left == oldRect.left && newRect.top == oldRect.top) wp.flags |= SWP_NOMOVE;
        if (Width(newRect) == Width(oldRect) && Height(newRect) == Height(oldRect))
            wp.flags |= SWP_NOSIZE;
    }
    RECT newClient = oldClient;
    if (!SameRect(newRect, oldRect) || (wp.flags & SWP_FRAMECHANGED)) {
        // On entry the first rectangle is the proposed window; on return it holds the new client
        // area. SWP_FRAMECHANGED forces this step even when the rectangle is unchanged.
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = newRect;
        p.rgrc[1] = oldRect;
        p.rgrc[2] = oldClient;
        p.lppos = &wp;
        SendInternal(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        if (!(w = Get(hwnd))) return FALSE;
        newClient = p.rgrc[0];
    }
    if (newClient.right - newClient.left == Width(oldClient) &&
        newClient.bottom - newClient.top == Height(oldClient))
        wp.flags |= kNoClientSize;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        wp.flags |= kNoClientMove;
    w->rect = newRect;
    w->client = newClient;
    // The restore rectangle follows the window in its normal state alone, which is why Maximize
    // and Minimize set their style bits before calling.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = newRect;
    if (!(wp.flags & SWP_NOZORDER)) PlaceInZOrder(*w, wp.hwndInsertAfter, wp.flags);
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    // Children have no surface or native window of their own to update.
    if (!IsChildStyle(*w)) {
        ResizeSurface(*w);
        SyncNative(*w);
        Restack();
    }
    // Needs the old rectangles and visibility captured above, and the new ones already stored.
    InvalidateAfterMove(hwnd, oldRect, oldClient, wasVisible, wp.flags);
    RefreshDcClips();
    if (wp.flags & SWP_HIDEWINDOW) WindowGoingAway(hwnd, false);
    if (!(wp.flags & SWP_NOACTIVATE) && Get(hwnd) && !IsChildStyle(*Get(hwnd)) &&
        (Get(hwnd)->style & WS_VISIBLE))
        ActivateWindow(hwnd, WA_ACTIVE);
    if (Get(hwnd) && !(wp.flags & SWP_NOREDRAW)) SyncPaint(hwnd);
    // A child that moved or changed visibility may have uncovered its parent, which is painted at
    // once as well.
    if (auto live = Get(hwnd);
        live && IsChildStyle(*live) && (wasVisible || (live->style & WS_VISIBLE)))
        SyncPaint(live->parent);
    // The change had taken effect before the window was destroyed, so this still counts as
    // success.
    if (!(w = Get(hwnd))) return TRUE;
    // Activation and painting may have moved the window again, so the message carries the current
    // rectangle.
    wp.x = w->rect.left;
    wp.y = w->rect.top;
    wp.cx = Width(w->rect);
    wp.cy = Height(w->rect);
    SendInternal(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE) ||
        (wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || !(wp.flags & SWP_NOZORDER))
        MarkMouseMoved();
    return TRUE;
}

// Returns whether the window was visible before, not whether the call succeeded. Thus hiding a
// hidden window gives FALSE.
BOOL ShowWindow(HWND hwnd, int cmd) {
    auto w = Get(hwnd);
    if (!w || hwnd == S().desktop) return FALSE;
    const bool wasVisible = w->style & WS_VISIBLE;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        SendInternal(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!Get(hwnd)) return TRUE;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    case SW_SHOWMINIMIZED:
        return Minimize(hwnd, true);
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        return Minimize(hwnd, false);
    case SW_SHOWMAXIMIZED:
        return Maximize(hwnd, true);
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        // These commands leave both the minimised and the maximised state.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) return Restore(hwnd, true);
        return ShowPlain(hwnd, true);
    case SW_SHOWNOACTIVATE:
        // A maximised window stays maximised here; only the minimised state is undone.
        if (w->style & WS_MINIMIZE) return Restore(hwnd, false);
        return ShowPlain(hwnd, false);
    case SW_SHOWNA:
        return ShowPlain(hwnd, false);
    case SW_SHOW:
        return ShowPlain(hwnd, true);
    default:
        return FALSE;
    }
}

// Keeps z-order and activation. Without repaint, neither invalidation nor immediate painting takes
// place.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is absent, so a visible top-level window is activated too.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    auto w = Get(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenWindowRect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    auto w = Get(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ClientArea(*w);
    return TRUE;
}

// Reports the normal rectangle even while the window is minimised or maximised. For top-level
// windows other than tool windows it is relative to the work area: with a work area starting at y
// = 30, a window at 130 reports 100.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    auto w = Get(hwnd);
    if (!w || !placement) return FALSE;
    const RECT work = B().WorkArea();
    const bool shifted = !IsChildStyle(*w) && !(w->exStyle & WS_EX_TOOLWINDOW);
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = ((w->style & WS_MINIMIZE) && w->restoreToMax) ? WPF_RESTORETOMAXIMIZED : 0;
    placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                    : SW_SHOWNORMAL;
    // Minus one in both coordinates marks the position as not set.
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    const RECT normal = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
    placement->rcNormalPosition = shifted ? Offset(normal, -work.left, -work.top) : normal;
    return TRUE;
}

// Reverses the shift made by GetWindowPlacement, so a saved placement can be passed back
// unchanged.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    auto w = Get(hwnd);
    if (!w || !placement) return FALSE;
    const RECT work = B().WorkArea();
    const bool shifted = !IsChildStyle(*w) && !(w->exStyle & WS_EX_TOOLWINDOW);
    const RECT normal = shifted ? Offset(placement->rcNormalPosition, work.left, work.top)
                                : placement->rcNormalPosition;
    // A minimised or maximised window does not move now. The rectangle is stored for Restore,
    // which the ShowWindow call below may trigger.
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->normalRect = normal;
    } else {
        SetWindowPos(hwnd, nullptr, normal.left, normal.top, Width(normal), Height(normal),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((w = Get(hwnd))) w->restoreToMax = placement->flags & WPF_RESTORETOMAXIMIZED;
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}

// Grows a client rectangle to the window rectangle around it. Insets of 4, 27, 4, 4 turn 0, 0,
// 200, 100 into -4, -27, 204, 104. The menu argument has no effect.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    const RECT in = NcInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    auto w = Get(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    auto w = Get(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Null and the desktop both stand for screen coordinates, with origin 0, 0. From a client origin
// of 100, 130 to one of 40, 30 each point moves by 60, 100.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{}, b{};
    if (from && from != S().desktop) {
        auto w = Get(from);
        if (!w) return 0;
        a = ClientOrigin(*w);
    }
    if (to && to != S().desktop) {
        auto w = Get(to);
        if (!w) return 0;
        b = ClientOrigin(*w);
    }
    const LONG dx = a.x - b.x, dy = a.y - b.y;
    // With null points nothing is converted, but the offset is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The offset is packed as two 16-bit halves. Zero can mean either equal origins or an unknown
    // window.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Hidden, disabled and overlay windows are skipped, so a window behind a disabled one can be
// returned. WM_NCHITTEST is sent to the candidates, and a transparent answer moves the search on.
HWND WindowFromPoint(POINT point) {
    int hit = 0;
    const std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops) {
        auto w = Get(t);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) || IsOverlay(*w) ||
            !Contains(w->rect, point))
            continue;
        if (HWND found = DescendHit(t, point, &hit)) return found;
    }
    return nullptr;
}

// Looks at direct children alone and sends no messages. Point and child rectangles both use the
// parent's client coordinates. A point outside the parent gives null, one that hits no child gives
// the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
    auto p = Get(parent);
    if (!p) return nullptr;
    if (!Contains(ClientArea(*p), point)) return nullptr;
    for (HWND c : p->children) {
        auto w = Get(c);
        if (!w) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
        if (Contains(w->rect, point)) return c;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

// Sizes are derived from the backend's current screen, work area and frame metrics at every call,
// so a change there shows at once.
int GetSystemMetrics(int index) {
    const SIZE screen = B().ScreenSize();
    const RECT work = B().WorkArea();
    const yplat::FrameMetrics m = B().Metrics();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.cy;
    // The virtual screen is the one monitor, starting at the origin.
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return m.caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return m.border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return m.dlgFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return m.sizeFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    case SM_CYSMCAPTION:
        return m.caption - 1;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return m.caption - 2;
    case SM_CXFULLSCREEN:
        return work.right - work.left;
    // Room for a client area under a caption: a work height of 1040 and a caption of 23 give 1017.
    case SM_CYFULLSCREEN:
        return work.bottom - work.top - m.caption;
    // Matches MaximizedRect for a plain sizing frame, which overhangs on both sides: 1920 with a
    // frame of 4 gives 1928.
    case SM_CXMAXIMIZED:
        return work.right - work.left + 2 * m.sizeFrame;
    case SM_CYMAXIMIZED:
        return work.bottom - work.top + 2 * m.sizeFrame;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        // MaximizedRect offers these minimum and maximum track sizes in WM_GETMINMAXINFO.
        return 112 + 2 * m.sizeFrame;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return m.caption + 2 * m.sizeFrame;
    case SM_CXMAXTRACK:
        return screen.cx + 2 * m.sizeFrame + 4;
    case SM_CYMAXTRACK:
        return screen.cy + 2 * m.sizeFrame + 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_SWAPBUTTON:
        return 0;
    // An unknown index yields 0, which callers cannot tell from a metric that is really 0.
    default:
        return 0;
    }
}

// The supported actions all write through pvParam, so null is refused up front. The buffer must
// fit the action: a RECT for the work area, a UINT for the wheel settings.
BOOL SystemParametersInfoW(UINT action, UINT, PVOID pvParam, UINT) {
    if (!pvParam) return FALSE;
    switch (action) {
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(pvParam) = B().WorkArea();
        return TRUE;
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS:
        *static_cast<UINT*>(pvParam) = 3;
        return TRUE;
    default:
        return FALSE;
    }
}

// In milliseconds.
UINT GetDoubleClickTime() {
    return 500;
}
