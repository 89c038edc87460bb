/*
 * Turns the messages of a drag from another X client into OLE drop-target calls or a posted
 * WM_DROPFILES, and answers the source. Enter builds the state of one drag, each position finds
 * the window under the pointer and replies with a status, and a leave or drop ends it; messages
 * from a window other than the recorded source are ignored. The data object reaches back through a
 * weak pointer to read the file list, at most once, and keeps it for later requests. Targets and
 * data objects are held as counted references in the drag state, so each path that drops that
 * state must release them.
 */
#include "platform/backend/x11/x11_dnd.h"
#include "platform/backend/x11/x11_atoms.h"
#include "platform/backend/x11/x11_urilist.h"
#include "platform/shell/ole_dataobject.h"
#include "platform/winclip.h"
#include "platform/winshell.h"
#include "platform/wm/wm_internal.h"

#include <X11/Xatom.h>

namespace yplat {

namespace {

constexpr DWORD kAllEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
constexpr DWORD kAltKey = 0x0020; // the OLE key-state bit of Alt
// 4 MiB, the limit passed on when a source's text/uri-list is fetched.
constexpr size_t kMaxList = size_t{4} << 20;

} // namespace

// The dragged data: CF_HDROP when the source offers text/uri-list, read from
// the source when first asked for.
class X11DragData final : public HGlobalDataObject {
public:
    X11DragData(std::weak_ptr<X11Dnd> owner, bool files)
        : owner_(std::move(owner)), files_(files) {}

    // Answers from what the source offered, without reading anything, so S_OK here doesn't promise
    // that a later render succeeds.
    HRESULT QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (format->dwAspect != DVASPECT_CONTENT || format->cfFormat != CF_HDROP || !files_)
            return DV_E_FORMATETC;
        // tymed is a bit mask: a caller naming several media passes as long as TYMED_HGLOBAL is
        // among them.
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        return S_OK;
    }

    // Read from the source once: after the drop is finished it may answer no more.
    bool Paths(std::vector<std::u16string>& paths) {
        if (!asked_) {
            // Set before the read, so a failed read is not tried again, and a call made while the
            // read is still waiting gets false instead of starting a second one.
            asked_ = true;
            auto owner = owner_.lock();
            read_ = files_ && owner && owner->ReadPaths(paths_);
        }
        if (!read_) return false;
        paths = paths_;
        return true;
    }
    // The drop point in the client coordinates of the window under it.
    void SetPoint(POINT client) { point_ = client; }
    POINT Point() const { return point_; }

private:
    // Private because the object is reference counted: it ends through Release, not through delete
    // by an outside holder.
    ~X11DragData() override = default;
    HRESULT Render(CLIPFORMAT, HGLOBAL* block) override {
        std::vector<std::u16string> paths;
        // A failed read gives E_FAIL. A list that was read but names no local file still goes on
        // to make a block.
        if (!Paths(paths)) return E_FAIL;
        *block = MakeDropFiles(paths, point_);
        return *block ? S_OK : E_OUTOFMEMORY;
    }

    // Weak because a drop target may keep the data object longer than the drag handler lives; the
    // lock then fails and an unread list counts as unavailable.
    std::weak_ptr<X11Dnd> owner_;
    bool files_ = false;
    bool asked_ = false;
    bool read_ = false;
    std::vector<std::u16string> paths_;
    POINT point_{};
};

namespace {

// Releases the held target at scope end. To hand the reference on, copy the pointer and set this
// one to null.
struct Keep {
    IDropTarget* target = nullptr;
    ~Keep() {
        if (target) target->Release();
    }
};

// The window taking a drag at a point of one of our top-level windows: the
// window under it or its nearest parent with a drop target or WS_EX_ACCEPTFILES.
HWND DropWindowAt(int native, POINT screen, IDropTarget** target) {
    *target = nullptr;
    const HWND top = wm::WindowOfNative(native);
    if (!top || !IsWindowEnabled(top)) return nullptr;
    HWND h = WindowFromPoint(screen);
    // The point can hit nothing, or a window of another top-level tree lying over this one. The
    // messages came to this native, so its own top-level window is used instead.
    if (!h || wm::RootOf(h) != top) h = top;
    while (h) {
        // The reference obtained here passes to the caller. A registered target wins over
        // WS_EX_ACCEPTFILES on the same window, and the nearest window having either ends the
        // climb.
        if ((*target = DropTargetOf(h))) return h;
        auto w = wm::Get(h);
        if (!w) return nullptr;
        if (w->exStyle & WS_EX_ACCEPTFILES) return h;
        h = w->parent;
    }
    return nullptr;
}

POINT ClientPoint(HWND hwnd, POINT screen) {
    ScreenToClient(hwnd, &screen);
    return screen;
}

} // namespace

X11Dnd::X11Dnd(Display* display, x11::EventService* service)
    : display_(display), service_(service), hostName_(x11::LocalHostName()) {
    // The window receives converted selection data as properties, so it must select
    // PropertyChangeMask to hear of their changes. It is InputOnly and lies off screen, as it has
    // nothing to show.
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    requestor_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0,
                               InputOnly, CopyFromParent, CWEventMask, &a);
    x11::InternAtoms(display_, {{"XdndAware", &aware_},
                                {"XdndEnter", &enter_},
                                {"XdndPosition", &position_},
                                {"XdndStatus", &status_},
                                {"XdndLeave", &leave_},
                                {"XdndDrop", &drop_},
                                {"XdndFinished", &finished_},
                                {"XdndSelection", &selection_},
                                {"XdndTypeList", &typeList_},
                                {"text/uri-list", &uriList_},
                                {"XdndActionCopy", &copy_},
                                {"XdndActionMove", &move_},
                                {"XdndActionLink", &link_},
                                {"_YPLAT_DND_DATA", &property_}});
}

X11Dnd::~X11Dnd() {
    Release(drag_);
}

void X11Dnd::Advertise(::Window window) {
    if (!display_) return;
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the version
    // is widened before its address is passed.
    const long version = kVersion;
    XChangeProperty(display_, window, aware_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

// True means the message was one of the four drag messages, even when its handler ignored it;
// false leaves the event to others.
bool X11Dnd::Handle(const XEvent& ev, int native) {
    if (!display_ || ev.type != ClientMessage || ev.xclient.format != 32 || native == 0)
        return false;
    const XClientMessageEvent& m = ev.xclient;
    if (m.message_type == enter_) {
        OnEnter(m, native);
    } else if (m.message_type == position_) {
        OnPosition(m);
    } else if (m.message_type == leave_) {
        OnLeave(m);
    } else if (m.message_type == drop_) {
        OnDrop(m);
    } else {
        return false;
    }
    return true;
}

void X11Dnd::Detach() {
    if (!display_) return;
    Release(drag_);
    XDestroyWindow(display_, requestor_);
    // The null display marks the detached state: Advertise, Handle and ReadPaths then return
    // early, also when a surviving data object asks for its paths.
    display_ = nullptr;
}

void X11Dnd::OnEnter(const XClientMessageEvent& m, int native) {
    // The top byte of the second item is the source's protocol version and bit 0 says that more
    // than three types are offered. For example, 0x05000001 means version 5 with the types in a
    // property of the source window.
    const int version = static_cast<int>((static_cast<unsigned long>(m.data.l[1]) >> 24) & 0xFF);
    if (version > kVersion) return;
    // A previous drag may have ended without a leave message. Its target must get DragLeave before
    // Release, which only drops the references.
    LeaveTarget(drag_);
    Release(drag_);
    drag_.source = static_cast<::Window>(m.data.l[0]);
    drag_.window = m.window;
    drag_.native = native;
    drag_.version = version;
    std::vector<unsigned long> types;
    if (m.data.l[1] & 1) {
        x11::PropertyValue list;
        if (x11::ReadProperty(display_, drag_.source, typeList_, false, 1 << 16, &list) &&
            list.format == 32)
            types = list.items;
    } else {
        // Without the type list, items 2 to 4 hold up to three types; unused slots are zero and
        // match nothing.
        for (int i = 2; i <= 4; ++i)
            types.push_back(static_cast<unsigned long>(m.data.l[i]));
    }
    for (unsigned long type : types)
        if (type == uriList_) drag_.files = true;
    drag_.data = new X11DragData(weak_from_this(), drag_.files);
}

// Tells whether the window still exists and has the same target as when the drag entered it. The
// lookup's reference is released before the comparison, which needs only the address; the drag's
// own reference keeps that object alive, so the address can't belong to a newer one.
bool X11Dnd::StillRegistered(const Drag& drag) {
    if (!drag.target || !IsWindow(drag.hwnd)) return false;
    IDropTarget* now = DropTargetOf(drag.hwnd);
    if (now) now->Release();
    return now == drag.target;
}

void X11Dnd::OnPosition(const XClientMessageEvent& m) {
    if (!drag_.source || static_cast<::Window>(m.data.l[0]) != drag_.source) return;
    const auto packed = static_cast<unsigned long>(m.data.l[2]);
    // Root coordinates are packed as x in the high and y in the low 16 bits, and the casts to
    // short keep negative values: 0x0064FFF6 becomes (100, -10).
    drag_.point = {static_cast<short>((packed >> 16) & 0xFFFF),
                   static_cast<short>(packed & 0xFFFF)};
    // Timestamps exist from version 1 and requested actions from version 2; older sources get
    // CurrentTime and a copy.
    drag_.time = drag_.version >= 1 ? static_cast<Time>(m.data.l[3]) : CurrentTime;
    dataTime_ = drag_.time;
    drag_.requested = drag_.version >= 2 ? static_cast<Atom>(m.data.l[4]) : copy_;
    drag_.keys = KeyState();
    Keep found;
    const HWND hwnd = DropWindowAt(drag_.native, drag_.point, &found.target);
    const POINTL pt{drag_.point.x, drag_.point.y};
    // A new target registered on the same window also counts as a change, so the old one is left
    // and the new one gets DragEnter before any DragOver.
    if (hwnd != drag_.hwnd || found.target != drag_.target) {
        LeaveTarget(drag_);
        drag_.hwnd = hwnd;
        drag_.target = found.target;
        // The reference now belongs to the drag; without this reset Keep would release it a second
        // time.
        found.target = nullptr;
        if (hwnd) drag_.data->SetPoint(ClientPoint(hwnd, drag_.point));
        DWORD effect = kAllEffects;
        if (drag_.target) {
            if (FAILED(drag_.target->DragEnter(drag_.data, drag_.keys, pt, &effect)))
                effect = DROPEFFECT_NONE;
            drag_.effect = effect;
        } else {
            drag_.effect = hwnd && drag_.files ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        }
    } else if (hwnd) {
        drag_.data->SetPoint(ClientPoint(hwnd, drag_.point));
        // A window without a target fails this test and keeps the effect chosen on entry, as does
        // one whose target has since been revoked.
        if (StillRegistered(drag_)) {
            DWORD effect = kAllEffects;
            if (FAILED(drag_.target->DragOver(drag_.keys, pt, &effect))) effect = DROPEFFECT_NONE;
            drag_.effect = effect;
        }
    }
    SendStatus(drag_);
}

void X11Dnd::OnLeave(const XClientMessageEvent& m) {
    if (!drag_.source || static_cast<::Window>(m.data.l[0]) != drag_.source) return;
    LeaveTarget(drag_);
    Release(drag_);
}

void X11Dnd::OnDrop(const XClientMessageEvent& m) {
    if (!drag_.source || static_cast<::Window>(m.data.l[0]) != drag_.source) return;
    // Taken out first: the target may run a message loop that sees the next drag.
    Drag drag = drag_;
    // The copy took over the raw references, so the member is cleared without releasing them; the
    // release at the end of this method balances them.
    drag_ = Drag{};
    // Must precede the path reading below, which converts the selection with this time.
    if (drag.version >= 1) dataTime_ = static_cast<Time>(m.data.l[2]);
    drag.keys = KeyState();
    if (StillRegistered(drag)) {
        if (drag.effect != DROPEFFECT_NONE) {
            // The source is told the drop is done once its files are read: the
            // target may ask the user before it returns.
            std::vector<std::u16string> paths;
            // An empty list is reported to the source as not taken, yet the target still gets its
            // Drop. The paths stay cached in the data object, so the target can ask for them after
            // the source has been told it is finished.
            const bool taken = drag.data->Paths(paths) && !paths.empty();
            SendFinished(drag, taken, drag.effect);
            // What Drop writes here is not used: the source has already been answered with the
            // effect of the last DragEnter or DragOver.
            DWORD effect = kAllEffects;
            const POINTL pt{drag.point.x, drag.point.y};
            drag.target->Drop(drag.data, drag.keys, pt, &effect);
        } else {
            SendFinished(drag, false, DROPEFFECT_NONE);
            drag.target->DragLeave();
        }
    } else {
        // Requiring no target at all keeps a window whose target was revoked during the drag from
        // receiving WM_DROPFILES instead.
        const bool dropped =
            !drag.target && drag.hwnd && drag.effect != DROPEFFECT_NONE && DropFiles(drag);
        SendFinished(drag, dropped, DROPEFFECT_COPY);
    }
    Release(drag);
}

bool X11Dnd::DropFiles(const Drag& drag) {
    std::vector<std::u16string> paths;
    if (!IsWindow(drag.hwnd) || !drag.data->Paths(paths) || paths.empty()) return false;
    HGLOBAL block = MakeDropFiles(paths, drag.data->Point());
    if (!block) return false;
    // A successful post passes the block to the receiving window, which frees it with DragFinish;
    // after a failed post it is still ours to free.
    if (PostMessageW(drag.hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) return true;
    GlobalFree(block);
    return false;
}

// Ends the stay in one window but keeps source, data and types, so that the same drag can enter
// another. DragLeave goes only to a target that is still registered, while the reference is
// released either way.
void X11Dnd::LeaveTarget(Drag& drag) {
    if (drag.target) {
        if (StillRegistered(drag)) drag.target->DragLeave();
        drag.target->Release();
        drag.target = nullptr;
    }
    drag.hwnd = nullptr;
    drag.effect = DROPEFFECT_NONE;
}

// Calls no DragLeave. Resetting the whole state makes a second call harmless, and with source at 0
// later position, leave and drop messages are ignored.
void X11Dnd::Release(Drag& drag) {
    if (drag.target) drag.target->Release();
    if (drag.data) drag.data->Release();
    drag = Drag{};
}

bool X11Dnd::ReadPaths(std::vector<std::u16string>& paths) {
    if (!display_) return false;
    x11::PropertyValue value;
    if (x11::FetchSelection(display_, requestor_, selection_, uriList_, property_, dataTime_,
                            kMaxList, service_, &value) != x11::FetchResult::Ok ||
        value.format != 8)
        return false;
    paths = x11::PathsOfUriList(
        std::string_view(reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size()),
        hostName_);
    return true;
}

DWORD X11Dnd::KeyState() {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    // XQueryPointer fails when the pointer is on another screen; no keys are then reported.
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y,
                       &mask))
        return 0;
    DWORD keys = 0;
    if (mask & Button1Mask) keys |= MK_LBUTTON;
    // X numbers the middle button 2 and the right one 3, hence the crossed order.
    if (mask & Button3Mask) keys |= MK_RBUTTON;
    if (mask & Button2Mask) keys |= MK_MBUTTON;
    if (mask & ShiftMask) keys |= MK_SHIFT;
    if (mask & ControlMask) keys |= MK_CONTROL;
    if (mask & Mod1Mask) keys |= kAltKey;
    return keys;
}

// Prefers the action the source requested if the effect allows it, otherwise the first allowed in
// the order copy, move, link. With copy and move allowed, a requested move gives move, while a
// requested link gives copy.
Atom X11Dnd::ActionOf(DWORD effect, Atom requested) const {
    const std::pair<DWORD, Atom> actions[] = {
        {DROPEFFECT_COPY, copy_}, {DROPEFFECT_MOVE, move_}, {DROPEFFECT_LINK, link_}};
    for (const auto& [bit, atom] : actions)
        if ((effect & bit) && atom == requested) return atom;
    for (const auto& [bit, atom] : actions)
        if (effect & bit) return atom;
    return None;
}

void X11Dnd::SendStatus(const Drag& drag) {
    const bool accept = drag.effect != DROPEFFECT_NONE;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.display = display_;
    ev.xclient.window = drag.source;
    ev.xclient.message_type = status_;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(drag.window);
    // Bit 0 accepts the drop and bit 1 asks for positions. Items 2 and 3 stay zero, an empty
    // rectangle, so there is no area in which the source may stay silent.
    ev.xclient.data.l[1] = (accept ? 1 : 0) | 2; // and keep sending positions
    ev.xclient.data.l[4] = accept ? static_cast<long>(ActionOf(drag.effect, drag.requested)) : 0;
    XSendEvent(display_, drag.source, False, NoEventMask, &ev);
    XFlush(display_);
}

void X11Dnd::SendFinished(const Drag& drag, bool done, DWORD effect) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.display = display_;
    ev.xclient.window = drag.source;
    ev.xclient.message_type = finished_;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(drag.window);
    // The result and the action performed were added in version 5; for older sources these items
    // stay zero.
    if (drag.version >= 5) {
        ev.xclient.data.l[1] = done ? 1 : 0;
        ev.xclient.data.l[2] = done ? static_cast<long>(ActionOf(effect, drag.requested)) : 0;
    }
    XSendEvent(display_, drag.source, False, NoEventMask, &ev);
    // Sends the answer out at once: the caller may go straight into the target's Drop, which can
    // take long, while the source waits.
    XFlush(display_);
}

} // namespace yplat
