// Minimised and maximised state between the window manager and the desktop
// (WM_STATE, _NET_WM_STATE, WM_CHANGE_STATE), moves by the manager
// (_NET_WM_MOVERESIZE), and the desktop's frame extents.
//
// Top-level windows ask the desktop for no decorations (the window manager draws
// its own frame), so the extents are normally zero. A desktop that frames them
// anyway reports its frame in _NET_FRAME_EXTENTS: a window rectangle stays the X
// window's own, and a move places the desktop's frame so that the X window lands
// where the program asked.
#include "platform/backend/x11/backend_x11.h"
#include "platform/backend/x11/x11_atoms.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace yplat {

namespace {

constexpr long kNetStateRemove = 0;
constexpr long kNetStateAdd = 1;
constexpr long kSourceApplication = 1;
constexpr long kMoveResizeMove = 8;

// A 32-bit property as longs (Xlib's form of them); empty when absent or of another type.
std::vector<long> ReadLongs(Display* display, ::Window window, Atom property, Atom type,
                            long most) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &actual, &format,
                           &count, &after, &data) != Success)
        return out;
    if (data && actual == type && format == 32) {
        const long* v = reinterpret_cast<const long*>(data);
        out.assign(v, v + count);
    }
    if (data) XFree(data);
    return out;
}

bool Has(const std::vector<long>& atoms, Atom atom) {
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(atom)) != atoms.end();
}

} // namespace

void X11Backend::InitDesktop() {
    x11::InternAtoms(display_, {{"WM_STATE", &desk_.wmState},
                                {"WM_CHANGE_STATE", &desk_.wmChangeState},
                                {"_NET_WM_STATE", &desk_.netWmState},
                                {"_NET_WM_STATE_MAXIMIZED_VERT", &desk_.netMaxVert},
                                {"_NET_WM_STATE_MAXIMIZED_HORZ", &desk_.netMaxHorz},
                                {"_NET_WM_STATE_HIDDEN", &desk_.netHidden},
                                {"_NET_FRAME_EXTENTS", &desk_.netFrameExtents},
                                {"_NET_REQUEST_FRAME_EXTENTS", &desk_.netRequestFrameExtents},
                                {"_NET_SUPPORTED", &desk_.netSupported},
                                {"_NET_WM_ICON", &desk_.netWmIcon},
                                {"_NET_WM_MOVERESIZE", &desk_.netMoveResize}});
    const std::string selection = "WM_S" + std::to_string(screen_);
    desk_.managerSelection = XInternAtom(display_, selection.c_str(), False);
    dpi_ = LogicalDpiOf(XResourceManagerString(display_), std::getenv("Y_SCALE"));
}

bool X11Backend::WmSupports(Atom feature) {
    return Has(
        ReadLongs(display_, RootWindow(display_, screen_), desk_.netSupported, XA_ATOM, 4096),
        feature);
}

void X11Backend::SetNativeState(int id, NativeState state) {
    Native* n = Find(id);
    if (!n || n->kind != NativeKind::TopLevel || n->state == state) return;
    const NativeState old = n->state;
    n->state = state;
    n->stateSerial = NextRequest(display_);
    if (!n->visible) {
        WriteWithdrawnState(*n);
    } else if (state == NativeState::Minimized) {
        XIconifyWindow(display_, n->window, screen_);
    } else {
        if (old == NativeState::Minimized) XMapRaised(display_, n->window);
        SendNetState(*n, state == NativeState::Maximized);
    }
    n->stateAsked = n->visible;
    n->stateAskedAt = std::chrono::steady_clock::now();
    XFlush(display_);
}

// A window manager owns the screen's manager selection for as long as it runs.
bool X11Backend::RestoresMinimized() {
    return XGetSelectionOwner(display_, desk_.managerSelection) != None;
}

// The window manager moves the window while the button stays down, once our
// hold on the pointer is let go, by the pointer's travel from `start`.
bool X11Backend::MoveNativeByPointer(int id, POINT start) {
    Native* n = Find(id);
    if (!n || n->kind != NativeKind::TopLevel || !n->mapped || !WmSupports(desk_.netMoveResize))
        return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display_, n->window, &root, &child, &rootX, &rootY, &x, &y, &mask) ||
        !(mask & Button1Mask))
        return false;
    XUngrabPointer(display_, CurrentTime);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = n->window;
    ev.xclient.message_type = desk_.netMoveResize;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = start.x;
    ev.xclient.data.l[1] = start.y;
    ev.xclient.data.l[2] = kMoveResizeMove;
    ev.xclient.data.l[3] = Button1;
    ev.xclient.data.l[4] = kSourceApplication;
    XSendEvent(display_, RootWindow(display_, screen_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(display_);
    return true;
}

// Before mapping, the window says how it wants to start itself.
void X11Backend::WriteWithdrawnState(Native& n) {
    if (XWMHints* hints = XGetWMHints(display_, n.window)) {
        hints->flags |= StateHint;
        hints->initial_state = n.state == NativeState::Minimized ? IconicState : NormalState;
        XSetWMHints(display_, n.window, hints);
        XFree(hints);
    }
    if (n.state == NativeState::Maximized) {
        const long atoms[2] = {static_cast<long>(desk_.netMaxVert),
                               static_cast<long>(desk_.netMaxHorz)};
        XChangeProperty(display_, n.window, desk_.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms), 2);
    } else if (n.state == NativeState::Normal) {
        XDeleteProperty(display_, n.window, desk_.netWmState);
    }
}

// A mapped window asks the desktop to change its state.
void X11Backend::SendNetState(Native& n, bool maximized) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = n.window;
    ev.xclient.message_type = desk_.netWmState;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = maximized ? kNetStateAdd : kNetStateRemove;
    ev.xclient.data.l[1] = static_cast<long>(desk_.netMaxVert);
    ev.xclient.data.l[2] = static_cast<long>(desk_.netMaxHorz);
    ev.xclient.data.l[3] = kSourceApplication;
    XSendEvent(display_, RootWindow(display_, screen_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

NativeState X11Backend::ReadDesktopState(const Native& n) {
    const std::vector<long> wm = ReadLongs(display_, n.window, desk_.wmState, desk_.wmState, 2);
    const std::vector<long> net = ReadLongs(display_, n.window, desk_.netWmState, XA_ATOM, 64);
    if ((!wm.empty() && wm[0] == IconicState) || Has(net, desk_.netHidden))
        return NativeState::Minimized;
    if (Has(net, desk_.netMaxVert) && Has(net, desk_.netMaxHorz)) return NativeState::Maximized;
    return NativeState::Normal;
}

void X11Backend::TranslateProperty(const XPropertyEvent& ev, int id) {
    Native* n = Find(id);
    if (!n || n->kind != NativeKind::TopLevel) return;
    if (ev.atom == desk_.netFrameExtents) {
        ReadFrameExtents(*n);
        return;
    }
    // Changes older than our last request say nothing about its outcome.
    if ((ev.atom != desk_.wmState && ev.atom != desk_.netWmState) || ev.serial < n->stateSerial)
        return;
    const NativeState state = ReadDesktopState(*n);
    // A window manager may rewrite the state before it takes our request: what
    // differs from the request is believed only once it had time to.
    if (n->stateAsked) {
        if (state != n->state &&
            std::chrono::steady_clock::now() - n->stateAskedAt < std::chrono::seconds(1))
            return;
        n->stateAsked = false;
    }
    if (state == n->state) return;
    n->state = state;
    BackendEvent e;
    e.type = BackendEvent::Type::StateChanged;
    e.native = id;
    e.state = state;
    Queue(e);
}

bool X11Backend::KeepsDesktopGeometry(const Native& n) {
    if (n.kind != NativeKind::TopLevel) return false;
    if (n.state == NativeState::Minimized) return true;
    return n.state == NativeState::Maximized && n.visible && WmSupports(desk_.netMaxHorz);
}

bool X11Backend::ReadFrameExtents(Native& n) {
    const std::vector<long> v =
        ReadLongs(display_, n.window, desk_.netFrameExtents, XA_CARDINAL, 4);
    RECT e{};
    if (v.size() == 4) {
        auto side = [](long x) { return static_cast<LONG>(std::clamp<long>(x, 0, 1000)); };
        e = {side(v[0]), side(v[2]), side(v[1]), side(v[3])};
    }
    const bool changed = e.left != n.extents.left || e.top != n.extents.top ||
                         e.right != n.extents.right || e.bottom != n.extents.bottom;
    n.extents = e;
    return changed;
}

// The desktop places its frame's top-left corner where a framed window is moved.
POINT X11Backend::FramePosition(const Native& n, const RECT& rect) const {
    if (n.kind != NativeKind::TopLevel) return {rect.left, rect.top};
    return {rect.left - n.extents.left, rect.top - n.extents.top};
}

void X11Backend::RequestFrameExtents(const Native& n) {
    if (!WmSupports(desk_.netRequestFrameExtents)) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = n.window;
    ev.xclient.message_type = desk_.netRequestFrameExtents;
    ev.xclient.format = 32;
    XSendEvent(display_, RootWindow(display_, screen_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

RECT X11Backend::FrameExtentsOf(int id) const {
    auto it = natives_.find(id);
    return it == natives_.end() ? RECT{} : it->second.extents;
}

} // namespace yplat
