// X events to raw back end events, and the wait on the X connection and the
// wake pipe.
#include "platform/backend/x11/backend_x11.h"
#include "platform/backend/x11/x11_session.h"
#include "platform/kernel/utf.h"
#include "platform/winuser_defs.h"

#include <algorithm>
#include <poll.h>
#include <unistd.h>

namespace yplat {

void X11Backend::Queue(BackendEvent e) {
    e.time = NowMs();
    events_.push_back(std::move(e));
}

bool X11Backend::NextEvent(BackendEvent* event) {
    Pump();
    if (events_.empty()) return false;
    *event = std::move(events_.front());
    events_.pop_front();
    return true;
}

void X11Backend::Pump() {
    if (session_) session_->Process();
    bool focusMoved = false;
    while (XPending(display_)) {
        XEvent ev;
        XNextEvent(display_, &ev);
        if (FilteredByIme(ev) || ExchangeEvent(ev) || TranslateXkb(ev)) continue;
        if (ev.type == FocusOut && ev.xfocus.detail != NotifyInferior &&
            ev.xfocus.detail != NotifyPointer)
            focusMoved = true;
        Translate(ev);
    }
    if (!focusMoved) return;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (IdOfWindow(focus)) return;
    BackendEvent e;
    e.type = BackendEvent::Type::FocusLost;
    Queue(e);
}

void X11Backend::Translate(XEvent& ev) {
    const int id = IdOfWindow(ev.xany.window);
    BackendEvent e;
    e.native = id ? id : -1;
    switch (ev.type) {
    case ButtonPress:
    case ButtonRelease: {
        const unsigned b = ev.xbutton.button;
        e.point =
            PointerPoint(ev.xany, ev.xbutton.x, ev.xbutton.y, ev.xbutton.x_root, ev.xbutton.y_root);
        if (b >= 4 && b <= 7) {
            if (ev.type == ButtonRelease) return;
            e.type = BackendEvent::Type::Wheel;
            e.horizontal = b >= 6;
            e.delta = (b == 4 || b == 7) ? 120 : -120;
        } else if (b >= 1 && b <= 3) {
            e.type = ev.type == ButtonPress ? BackendEvent::Type::ButtonDown
                                            : BackendEvent::Type::ButtonUp;
            e.button = b == 1 ? 0 : b == 3 ? 1 : 2;
        } else {
            return;
        }
        Queue(e);
        return;
    }
    case MotionNotify:
        e.point =
            PointerPoint(ev.xany, ev.xmotion.x, ev.xmotion.y, ev.xmotion.x_root, ev.xmotion.y_root);
        Queue(e);
        return;
    case EnterNotify:
    case LeaveNotify:
        // Leaving all our windows delivers a last move there, so hover never sticks.
        if (ev.xcrossing.detail == NotifyInferior) return;
        e.point = PointerPoint(ev.xany, ev.xcrossing.x, ev.xcrossing.y, ev.xcrossing.x_root,
                               ev.xcrossing.y_root);
        Queue(e);
        return;
    case KeyPress:
    case KeyRelease:
        TranslateKey(ev.xkey, id);
        return;
    case KeymapNotify:
        TranslateKeymap(ev.xkeymap);
        return;
    case ClientMessage:
        if (id && ev.xclient.message_type == wmProtocols_ &&
            static_cast<Atom>(ev.xclient.data.l[0]) == wmDelete_) {
            e.type = BackendEvent::Type::CloseRequest;
            Queue(e);
        }
        return;
    case DestroyNotify:
        // Our own natives are forgotten before they are destroyed.
        if (id && ev.xdestroywindow.window == ev.xdestroywindow.event) ForgetDestroyed(id);
        return;
    case Expose:
        AnswerExpose(ev.xexpose);
        return;
    case FocusIn:
        if (id && ev.xfocus.detail != NotifyInferior && ev.xfocus.detail != NotifyPointer) {
            SetImeFocus(id, true);
            e.type = BackendEvent::Type::FocusGained;
            Queue(e);
        }
        return;
    case FocusOut:
        if (id && ev.xfocus.detail != NotifyInferior && ev.xfocus.detail != NotifyPointer)
            SetImeFocus(id, false);
        return;
    case PropertyNotify:
        if (id) TranslateProperty(ev.xproperty, id);
        return;
    case ConfigureNotify:
        if (id) TranslateConfigure(ev.xconfigure, id);
        return;
    case MapNotify:
        if (Native* n = Find(id); n && n->focusWhenMapped && n->visible) FocusNative(id);
        if (id && ev.xmap.window == ev.xmap.event) TranslateMap(ev.xmap, id);
        return;
    case UnmapNotify:
        if (Native* n = Find(id); n && ev.xunmap.window == ev.xunmap.event) n->mapped = false;
        return;
    case ReparentNotify:
        if (id && ev.xreparent.window == ev.xreparent.event) TranslateReparent(ev.xreparent, id);
        return;
    default:
        return;
    }
}

// Exposed pixels come from the native's copy of what was presented.
void X11Backend::AnswerExpose(const XExposeEvent& x) {
    Native* n = FindByWindow(x.window);
    if (!n) return;
    RECT r{x.x, x.y, x.x + x.width, x.y + x.height};
    if (n->image) {
        r.right = std::min<LONG>(r.right, n->image->width);
        r.bottom = std::min<LONG>(r.bottom, n->image->height);
    }
    PutRect(*n, r);
}

// What the desktop says of a window before it shows, or before our last request,
// is no placement of ours: a window manager may answer a frame-extents request
// with a synthetic event about a stand-in at (0, 0).
void X11Backend::TranslateConfigure(const XConfigureEvent& ev, int id) {
    Native* n = Find(id);
    if (!n || n->kind == NativeKind::Popup || !n->mapped || ev.serial < n->configSerial ||
        n->state == NativeState::Minimized)
        return;
    // A synthetic event, and a real one of a window on the root, are in root
    // coordinates. Inside a window manager's frame a real one places the window
    // in the frame, which may itself be on its way: the manager tells the
    // frame's moves with synthetic events.
    const bool root = ev.send_event || !n->frame;
    const LONG x = root ? ev.x : n->rect.left, y = root ? ev.y : n->rect.top;
    QueueConfigured(*n, id, RECT{x, y, x + ev.width, y + ev.height});
}

// Shown where the window manager placed it, which it may not have told.
void X11Backend::TranslateMap(const XMapEvent& ev, int id) {
    Native* n = Find(id);
    if (!n || !n->visible || ev.serial < n->mapSerial) return;
    n->mapped = true;
    if (n->kind != NativeKind::TopLevel || ev.serial < n->configSerial ||
        n->state == NativeState::Minimized)
        return;
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display_, n->window, RootWindow(display_, screen_), 0, 0, &x, &y,
                               &child))
        return;
    const RECT& r = n->rect;
    QueueConfigured(*n, id, RECT{x, y, x + r.right - r.left, y + r.bottom - r.top});
}

void X11Backend::TranslateReparent(const XReparentEvent& ev, int id) {
    Native* n = Find(id);
    if (!n || n->kind != NativeKind::TopLevel) return;
    const bool root = ev.parent == RootWindow(display_, screen_);
    n->frame = root ? 0 : ev.parent;
    // Back on the root when the window manager ends: where it left the window.
    if (root && n->visible) {
        const RECT& r = n->rect;
        QueueConfigured(*n, id, RECT{ev.x, ev.y, ev.x + r.right - r.left, ev.y + r.bottom - r.top});
    }
}

// Only the last rectangle of a batch is told: the window manager sets each one it
// is told, and an earlier one would move the window back.
void X11Backend::QueueConfigured(Native& n, int id, const RECT& r) {
    if (r.left == n.rect.left && r.top == n.rect.top && r.right == n.rect.right &&
        r.bottom == n.rect.bottom)
        return;
    n.rect = r;
    std::erase_if(events_, [id](const BackendEvent& queued) {
        return queued.type == BackendEvent::Type::Configured && queued.native == id;
    });
    BackendEvent e;
    e.type = BackendEvent::Type::Configured;
    e.native = id;
    e.rect = r;
    Queue(e);
}

// Over one of our windows the point is where that window is drawn, whatever the
// desktop has told of its position so far; before the server took our last move
// of it, the window was drawn where the server had it.
POINT X11Backend::PointerPoint(const XAnyEvent& ev, int x, int y, int rootX, int rootY) {
    const Native* n = FindByWindow(ev.window);
    if (!n || ev.serial < n->configSerial) return {rootX, rootY};
    return {n->rect.left + x, n->rect.top + y};
}

void X11Backend::TranslateKey(XKeyEvent& ev, int id) {
    const KeySym base = XLookupKeysym(&ev, 0);
    const KeySym numLocked = XLookupKeysym(&ev, 1);
    const X11Key key = TranslateX11Key(base, numLocked, ev.state & Mod2Mask, ev.keycode);
    BackendEvent e;
    e.native = id ? id : -1;
    e.type = ev.type == KeyPress ? BackendEvent::Type::KeyDown : BackendEvent::Type::KeyUp;
    e.vk = key.vk;
    e.scan = key.scan;
    e.extended = key.extended;
    if (ev.type == KeyPress) {
        std::string bytes(64, '\0');
        KeySym sym = 0;
        Native* n = Find(id);
        if (n && n->ic) {
            Status status = 0;
            int len = Xutf8LookupString(n->ic, &ev, bytes.data(), static_cast<int>(bytes.size()),
                                        &sym, &status);
            if (status == XBufferOverflow) {
                bytes.resize(static_cast<size_t>(len));
                len = Xutf8LookupString(n->ic, &ev, bytes.data(), len, &sym, &status);
            }
            bytes.resize(status == XLookupChars || status == XLookupBoth ? std::max(len, 0) : 0);
            e.text = Utf8ToUtf16(bytes);
        } else {
            const int len =
                XLookupString(&ev, bytes.data(), static_cast<int>(bytes.size()), &sym, nullptr);
            for (int i = 0; i < len; ++i)
                e.text.push_back(static_cast<unsigned char>(bytes[i]));
        }
        std::erase(e.text, u'\x7f');
        // Keycode 0 is text the input method committed.
        if (ev.keycode == 0 && CommitImeText(id, e.text)) return;
    }
    if (!e.vk && !e.text.empty()) e.vk = VK_PACKET;
    if (!e.vk && e.type == BackendEvent::Type::KeyDown) return;
    if (!e.vk) return;
    if (!key.altGr) {
        Queue(e);
        return;
    }
    // AltGr goes as Ctrl down, Alt down ... Alt up, Ctrl up.
    BackendEvent ctrl = e;
    ctrl.vk = VK_CONTROL;
    ctrl.scan = 0x1D;
    ctrl.extended = false;
    ctrl.text.clear();
    if (e.type == BackendEvent::Type::KeyDown) Queue(ctrl);
    Queue(e);
    if (e.type == BackendEvent::Type::KeyUp) Queue(ctrl);
}

// The server sends the keymap right after each focus-in and entry: keys let go
// while another client held the focus or a grab (the window manager's Alt+F4)
// were never told to us.
void X11Backend::TranslateKeymap(const XKeymapEvent& ev) {
    BackendEvent e;
    e.type = BackendEvent::Type::KeysHeld;
    for (unsigned code = 8; code < 256; ++code) {
        if (!(static_cast<unsigned char>(ev.key_vector[code / 8]) & (1u << (code % 8)))) continue;
        XKeyEvent probe{};
        probe.display = display_;
        probe.keycode = code;
        const X11Key key =
            TranslateX11Key(XLookupKeysym(&probe, 0), XLookupKeysym(&probe, 1), false, code);
        if (!key.vk) continue;
        e.held.push_back({key.vk, key.scan, key.extended});
        if (key.altGr) e.held.push_back({VK_CONTROL, 0x1D, false});
    }
    Queue(e);
}

void X11Backend::Wait(DWORD timeoutMs) {
    if (!events_.empty() || XPending(display_)) return;
    pollfd fds[3] = {{ConnectionNumber(display_), POLLIN, 0},
                     {wakePipe_[0], POLLIN, 0},
                     {session_ ? session_->Fd() : -1, POLLIN, 0}};
    const int timeout =
        timeoutMs == 0xFFFFFFFF ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF));
    poll(fds, 3, timeout);
    char drain[64];
    while (read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
}

void X11Backend::SessionEndAnswered(bool allowed) {
    if (session_) session_->Answer(allowed);
}

void X11Backend::Wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakePipe_[1], &byte, 1);
}

} // namespace yplat
