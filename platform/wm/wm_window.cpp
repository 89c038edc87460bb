// Window classes, creation and destruction, window longs, texts and properties,
// and the relations between windows.
#include "platform/codepage/keyboard_layout.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_seam.h"
#include "platform/wincodepage.h"
#include "platform/wm/wm_internal.h"

#include <algorithm>
#include <cstring>

namespace yplat::wm {

namespace {

// Holds the windows and classes behind the Win32 calls that create, destroy, query and relate
// windows. S builds the shared State in this slot on first use, and Get turns a handle into a
// window, or null once it is gone. A sent message can run program code that destroys the very
// window being worked on, so creation and destruction look the handle up again after sending.
// Children stand in their parent's list and other windows in topLevels, with the topmost at the
// front. DestroyWindow takes owned windows down first, then DestroyTree ends the window and its
// children.
std::unique_ptr<State>& StateSlot() {
    static std::unique_ptr<State> state;
    return state;
}

// Folds ASCII letters only; accented letters that differ in case stay different names.
char16_t FoldCase(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

// An integer name becomes "#" and one unit holding the number, so atoms and texts share one kind
// of key. Null gives an empty name, which SetPropByName refuses.
std::u16string NameOf(LPCWSTR name) {
    if (!name) return {};
    if (IS_INTRESOURCE(name))
        return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
    return std::u16string(name);
}

// Gives the same keys as NameOf, so a property set through an A call is found through the W call
// and the reverse.
std::u16string NameOfA(LPCSTR name) {
    if (!name) return {};
    if (IS_INTRESOURCE(name))
        return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
    return WidenAnsi(name);
}

std::shared_ptr<WindowClass> FindClass(LPCWSTR name) {
    if (!name) return nullptr;
    for (auto& c : S().classes) {
        if (IS_INTRESOURCE(name)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))) return c;
        } else if (SameName(c->name, name)) {
            return c;
        }
    }
    return nullptr;
}

// The desktop is in the window table but not in topLevels, so enumerating top-level windows
// doesn't meet it. It has no class, hence the checks of cls elsewhere.
void CreateDesktop() {
    auto w = std::make_shared<Window>();
    const SIZE screen = B().ScreenSize();
    w->style = WS_VISIBLE | WS_CLIPCHILDREN;
    w->rect = {0, 0, screen.cx, screen.cy};
    w->client = w->rect;
    w->created = true;
    w->hwnd = S().windows.Add<HWND>(w);
    S().desktop = w->hwnd;
}

// Climbs from parent to parent as long as each is itself a child that allows the notice. The low
// word is the event and the high word the id: destroying child 5 gives 0x00050002.
void NotifyParents(const Window& w, UINT event, LPARAM lParam) {
    if (!IsChildStyle(w) || (w.exStyle & WS_EX_NOPARENTNOTIFY)) return;
    // The parent and id are read before the first send, so the loop no longer needs w once program
    // code has run.
    HWND parent = w.parent;
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(w.id));
    while (Get(parent)) {
        SendInternal(parent, WM_PARENTNOTIFY, wParam, lParam);
        auto p = Get(parent);
        if (!p || !IsChildStyle(*p) || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
        parent = p->parent;
    }
}

// Puts the window on top of its siblings, except that an ordinary top-level window goes below the
// leading topmost ones: with T1, T2, A in the list, a new B makes T1, T2, B, A. The window must
// not be in the list already.
void InsertInZOrder(Window& w) {
    auto& list = SiblingList(w);
    size_t at = 0;
    if (!IsChildStyle(w) && !(w.exStyle & WS_EX_TOPMOST)) {
        while (at < list.size()) {
            auto o = Get(list[at]);
            if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
            ++at;
        }
    }
    list.insert(list.begin() + static_cast<long>(at), w.hwnd);
}

// Lets the window procedure set size limits and fits the rectangle to them. Popups and children
// without a sizing frame are left as they are. During creation this sends WM_GETMINMAXINFO even
// before WM_NCCREATE.
void ApplyTrackLimits(HWND hwnd, Window& w) {
    if (!(w.style & WS_THICKFRAME) && (w.style & (WS_POPUP | WS_CHILD))) return;
    MINMAXINFO mmi{};
    const SIZE screen = B().ScreenSize();
    mmi.ptMaxSize = {screen.cx, screen.cy};
    mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    SendInternal(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    auto live = Get(hwnd);
    if (!live) return;
    LONG cx = live->rect.right - live->rect.left;
    LONG cy = live->rect.bottom - live->rect.top;
    // The upper limit is raised to the lower one where needed, because std::clamp is undefined
    // when they cross. A minimum of 120 with a maximum of 100 gives at least, and at most, 120.
    cx = std::clamp(cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    cy = std::clamp(cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    live->rect.right = live->rect.left + cx;
    live->rect.bottom = live->rect.top + cy;
}

// Last step of destruction: takes the handle out of each place that holds it, sending no message
// of its own. Calling it for a window already gone does nothing.
void FreeWindow(HWND hwnd) {
    auto w = Get(hwnd);
    if (!w) return;
    auto& list = SiblingList(*w);
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    KillWindowTimers(hwnd);
    ForgetWindowDcs(hwnd);
    DropPostedFor(hwnd);
    if (w->native) B().DestroyNative(w->native);
    // UnregisterClassW refuses a class while this count is above zero.
    if (w->cls) --w->cls->windows;
    State& s = S();
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.lastMouseWindow == hwnd) s.lastMouseWindow = nullptr;
    if (s.leaveTracked == hwnd) s.leaveTracked = nullptr;
    if (s.lastClick.hwnd == hwnd) s.lastClick = {};
    // Comes last, because the sibling list and the cleanup above still work with a handle that is
    // in the table.
    s.windows.Remove(hwnd);
}

// Parents hear WM_DESTROY before their children and WM_NCDESTROY after them. For P with child C
// the order is P WM_DESTROY, C WM_DESTROY, C WM_NCDESTROY, P WM_NCDESTROY.
void DestroyTree(HWND hwnd) {
    auto w = Get(hwnd);
    if (!w) return;
    // Makes DestroyWindow return at once if a handler calls it again for this window.
    // DestroyWindow has set it already, but children and a refused creation come here directly.
    w->destroying = true;
    // FreeWindow does this once more, since the WM_DESTROY handler may start a new timer.
    KillWindowTimers(hwnd);
    if (S().capture == hwnd) S().capture = nullptr;
    SendInternal(hwnd, WM_DESTROY, 0, 0);
    if (auto live = Get(hwnd)) {
        // A copy, because each child takes itself out of the parent's list when it is freed.
        const std::vector<HWND> children = live->children;
        for (HWND c : children) {
            auto child = Get(c);
            if (!child || child->destroying) continue;
            DestroyTree(c);
        }
    }
    SendInternal(hwnd, WM_NCDESTROY, 0, 0);
    FreeWindow(hwnd);
}

// Steps 26 pixels down and right for each window and starts over after eight: 32, 58 and so on to
// 214, then 32 again.
POINT DefaultPosition() {
    static int cascade = 0;
    const int step = 26 * (cascade++ % 8);
    return {32 + step, 32 + step};
}

} // namespace

// The length of -1 makes the conversion count the terminator: "abc" gives 4, and the last unit is
// cut off again. A failed conversion gives an empty string.
std::u16string WidenAnsi(const char* text) {
    if (!text || !*text) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return {};
    std::u16string out(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

// The first call builds everything and makes the calling thread the GUI thread, so it should come
// from the thread that will run the message loop.
State& S() {
    auto& slot = StateSlot();
    if (!slot) {
        // The slot is filled before the setup below, because CreateDesktop calls S itself; with
        // the slot still empty it would recurse without end.
        slot = std::make_unique<State>();
        slot->guiThread = std::this_thread::get_id();
        const SIZE screen = B().ScreenSize();
        SetGdiScreenSize(screen.cx, screen.cy);
        SetGdiScreenDpi(B().LogicalDpi());
        CreateDesktop();
        ResetCursors();
        InstallDialogPump();
    }
    return *slot;
}

// Throws all windows away without sending them any message: only their natives and device contexts
// are released. A new State follows at once, and the calling thread becomes its GUI thread.
void ResetState() {
    auto& slot = StateSlot();
    if (slot) {
        slot->windows.ForEach([](void*, const std::shared_ptr<Window>& w) {
            if (w->native) B().DestroyNative(w->native);
        });
        for (auto& [dc, info] : slot->dcs)
            DeleteSurfaceDC(dc);
    }
    // Emptied first, or S would find the old State and return it unchanged.
    slot.reset();
    S();
    ResetKeyboardLayout();
}

Backend& B() {
    return CurrentBackend();
}

// The result keeps the Window object alive, not the window: after FreeWindow a held pointer still
// works but the handle no longer resolves. To learn whether a window survived a send, call Get
// again.
std::shared_ptr<Window> Get(HWND hwnd) {
    if (!hwnd) return nullptr;
    return S().windows.Get(hwnd);
}

// Both conditions count. A window given WS_CHILD through SetWindowLongPtrW but without a parent is
// still treated as top-level.
bool IsChildStyle(const Window& w) {
    return (w.style & WS_CHILD) && w.parent;
}

// Climbs parents, not owners, so a popup is its own root. An unknown handle gives null, and a
// parent that is gone ends the climb at the last window found.
HWND RootOf(HWND hwnd) {
    auto w = Get(hwnd);
    while (w && IsChildStyle(*w)) {
        auto p = Get(w->parent);
        if (!p) break;
        hwnd = w->parent;
        w = p;
    }
    return w ? hwnd : nullptr;
}

HWND WindowOfNative(int native) {
    for (HWND t : S().topLevels)
        if (auto w = Get(t); w && w->native == native) return t;
    return nullptr;
}

// Each window up to the root must have WS_VISIBLE; a parent that is gone counts as hidden. Owners
// play no part.
bool ChainVisible(const Window& w) {
    if (!(w.style & WS_VISIBLE)) return false;
    if (!IsChildStyle(w)) return true;
    auto p = Get(w.parent);
    return p && ChainVisible(*p);
}

bool ChainEnabled(const Window& w) {
    if (w.style & WS_DISABLED) return false;
    if (!IsChildStyle(w)) return true;
    auto p = Get(w.parent);
    return p && ChainEnabled(*p);
}

// The list follows from the present style and parent, so a window must be taken out of its list
// before either changes; afterwards this would return a different list. The reference points into
// live state.
std::vector<HWND>& SiblingList(const Window& w) {
    if (IsChildStyle(w))
        if (auto p = Get(w.parent)) return p->children;
    return S().topLevels;
}

// Parents come before their children and hwnd itself is at index 0, which EnumChildWindows relies
// on to skip it.
std::vector<HWND> Subtree(HWND hwnd) {
    std::vector<HWND> out;
    auto w = Get(hwnd);
    if (!w) return out;
    out.push_back(hwnd);
    for (HWND c : w->children) {
        auto sub = Subtree(c);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Needs w.rect, style and owner to be set. The owner is linked only if it has a native itself;
// NativeDestroyed renews that link when an owner gets a new one.
void AttachNative(Window& w) {
    w.native = B().CreateNative((w.style & WS_POPUP) && !(w.style & WS_CAPTION)
                                    ? yplat::NativeKind::Popup
                                    : yplat::NativeKind::TopLevel,
                                w.rect);
    if (auto o = Get(w.owner); o && o->native) B().SetNativeOwner(w.native, o->native);
    SyncNativeIcons(w);
}

// Another client destroyed the native: the window closes as its close box
// closes it. One that stays open (the close was cancelled) gets a new native
// showing what it showed, and its owned windows stay owned by it.
void NativeDestroyed(HWND hwnd) {
    // Forgotten before the close is sent, so that FreeWindow doesn't destroy a native that no
    // longer exists.
    if (auto w = Get(hwnd)) w->native = 0;
    SendInternal(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    auto w = Get(hwnd);
    // Goes on only for a window that is still there and visible, and that wasn't given a native
    // while the close was handled.
    if (!w || w->native || !(w->style & WS_VISIBLE)) return;
    AttachNative(*w);
    if (!w->native) return;
    if (!w->text.empty()) B().SetNativeTitle(w->native, w->text);
    // Their links named the native that is gone, so they are tied to the new one.
    for (HWND t : S().topLevels)
        if (auto owned = Get(t); owned && owned->owner == hwnd && owned->native)
            B().SetNativeOwner(owned->native, w->native);
    SyncNative(*w);
    if (w->surface)
        w->dirty = Region(RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
    Restack();
}

} // namespace yplat::wm

using namespace yplat;
using namespace yplat::wm;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName ||
        IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName || wc->cbWndExtra < 0 ||
        wc->cbClsExtra < 0) {
        SetLastError(87);
        return 0;
    }
    // Names are compared without ASCII case, so "Panel" and "PANEL" clash.
    if (FindClass(wc->lpszClassName)) {
        SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->atom = S().nextAtom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->wndExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->iconSm = wc->hIconSm;
    c->cursor = wc->hCursor;
    c->brush = wc->hbrBackground;
    c->menuName = wc->lpszMenuName;
    c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
    S().classes.push_back(c);
    return c->atom;
}

// Windows of the class keep it registered: it can go only after FreeWindow has counted the last of
// them down.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    auto c = FindClass(className);
    if (!c) {
        SetLastError(1411); // ERROR_CLASS_DOES_NOT_EXIST
        return FALSE;
    }
    if (c->windows > 0) {
        SetLastError(1412); // ERROR_CLASS_HAS_WINDOWS
        return FALSE;
    }
    auto& list = S().classes;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* out) {
    auto c = FindClass(className);
    if (!c || !out) {
        SetLastError(1411);
        return FALSE;
    }
    // The class name handed out points into the class itself, so it is good only while the class
    // exists.
    out->cbSize = sizeof(WNDCLASSEXW);
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = static_cast<int>(c->extra.size());
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->brush;
    out->lpszMenuName = c->menuName;
    out->lpszClassName = c->name.c_str();
    out->hIconSm = c->iconSm;
    return c->atom;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* out) {
    WNDCLASSEXW ex{};
    if (!out || !GetClassInfoExW(instance, className, &ex)) return FALSE;
    *out = {ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
            ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
    auto w = Get(hwnd);
    if (!w || !w->cls || !buffer || size <= 0) return 0;
    // One place is kept for the terminator: "Button" with a size of 4 gives "But" and returns 3.
    const int n = std::min(static_cast<int>(w->cls->name.size()), size - 1);
    std::copy_n(w->cls->name.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    auto w = Get(hwnd);
    if (!w || !w->cls) return 0;
    WindowClass& c = *w->cls;
    switch (index) {
    case GCL_STYLE:
        return c.style;
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.iconSm);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.brush);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA:
        return c.extra.size();
    case GCW_ATOM:
        return c.atom;
    default:
        // Indexes from 0 up are byte offsets into the class's extra bytes, and the whole value
        // must fit: with 16 bytes and 8-byte values, 8 is the last valid offset. memcpy is used
        // because the offset needn't be aligned.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c.extra.size()) {
            ULONG_PTR v = 0;
            std::memcpy(&v, c.extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(1413);
        return 0;
    }
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    auto w = Get(hwnd);
    if (!w || !w->cls) return 0;
    WindowClass& c = *w->cls;
    // Read before the change, since the old value is the result.
    const ULONG_PTR old = GetClassLongPtrW(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        c.style = static_cast<UINT>(value);
        break;
    case GCLP_WNDPROC:
        // Affects only windows created later, because each window copies the procedure when it is
        // made.
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCLP_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        SyncClassIcons(c);
        break;
    case GCLP_HICONSM:
        c.iconSm = reinterpret_cast<HICON>(value);
        SyncClassIcons(c);
        break;
    case GCLP_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HBRBACKGROUND:
        c.brush = reinterpret_cast<HBRUSH>(value);
        break;
    default:
        // The other fixed indexes, such as GCW_ATOM, are negative and so fail here: they can be
        // read but not set.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c.extra.size()) {
            std::memcpy(c.extra.data() + index, &value, sizeof value);
            break;
        }
        SetLastError(1413);
        return 0;
    }
    return old;
}

// Messages go out in the order WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then the
// parents' notice and the showing. Program code may destroy the window at any of them, so the
// handle is looked up again each time and the result is null if it is gone.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto cls = FindClass(className);
    if (!cls) {
        SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    if (parent == HWND_MESSAGE) parent = nullptr;
    auto parentWindow = Get(parent);
    if (parent && !parentWindow) {
        SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE
        return nullptr;
    }
    if ((style & WS_CHILD) && !parentWindow) {
        SetLastError(1406); // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    // Visibility is held back until ShowWindow at the end, so the window isn't shown before
    // WM_CREATE has succeeded.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->instance = instance;
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control's id, the one GetDlgItem looks for.
        w->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        // An owner is a top-level window: if a child is passed, its root becomes the owner.
        if (parent) w->owner = RootOf(parent);
        if (!(style & WS_POPUP)) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
    }
    // With a default x the given y is ignored, and below a default width makes the given height
    // ignored too. On a 1920 by 1080 screen the default size is 1440 by 810.
    if (x == CW_USEDEFAULT) {
        const POINT p = DefaultPosition();
        x = p.x;
        y = p.y;
    }
    if (width == CW_USEDEFAULT) {
        const SIZE screen = B().ScreenSize();
        width = screen.cx * 3 / 4;
        height = screen.cy * 3 / 4;
    }
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->normalRect = w->rect;
    // The handle must be in the table before the first message, because SendInternal finds the
    // window through it.
    HWND hwnd = S().windows.Add<HWND>(w);
    if (!hwnd) return nullptr;
    w->hwnd = hwnd;
    ++cls->windows;
    InsertInZOrder(*w);
    // Children get no native of their own.
    if (!IsChildStyle(*w) && !IsOverlay(*w)) AttachNative(*w);

    ApplyTrackLimits(hwnd, *w);
    CREATESTRUCTW cs{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // The program is told the size after the track limits, not the one it asked for.
    if (auto live = Get(hwnd)) {
        cs.cx = live->rect.right - live->rect.left;
        cs.cy = live->rect.bottom - live->rect.top;
    }
    if (!SendInternal(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // A refused WM_NCCREATE skips DestroyWindow, so the parents get no notice of a window they
        // were never told about. The window still receives WM_DESTROY and WM_NCDESTROY.
        if (Get(hwnd)) DestroyTree(hwnd);
        return nullptr;
    }
    auto live = Get(hwnd);
    if (!live) return nullptr;
    live->created = true;
    // Starts as the whole window rectangle; the handler shrinks it in place to the client area, in
    // the same coordinates.
    RECT client = live->rect;
    SendInternal(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    live = Get(hwnd);
    if (!live) return nullptr;
    live->client = client;
    ResizeSurface(*live);
    // Only -1 refuses here, while WM_NCCREATE refuses with 0.
    if (SendInternal(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    live = Get(hwnd);
    if (!live) return nullptr;
    NotifyParents(*live, WM_CREATE, reinterpret_cast<LPARAM>(hwnd));
    if (style & WS_VISIBLE) {
        // If both styles are set, minimized wins because it is tested last.
        int cmd = SW_SHOW;
        if (style & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
        if (style & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, cmd);
    }
    return Get(hwnd) ? hwnd : nullptr;
}

// Tells the parents, destroys the owned windows, hides the window and then tears down its tree.
// The desktop can't be destroyed.
BOOL DestroyWindow(HWND hwnd) {
    auto w = Get(hwnd);
    if (!w || hwnd == S().desktop) {
        SetLastError(1400);
        return FALSE;
    }
    if (w->destroying) return TRUE;
    // Set before anything is sent, so that a handler destroying the same window again gets TRUE
    // and doesn't start a second teardown.
    w->destroying = true;
    NotifyParents(*w, WM_DESTROY, reinterpret_cast<LPARAM>(hwnd));
    // A copy, since each owned window destroyed leaves topLevels. Owned windows of owned windows
    // go through the recursion.
    const std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops) {
        auto o = Get(t);
        if (o && o->owner == hwnd && !o->destroying) DestroyWindow(t);
    }
    // The notices and the owned windows' handlers may have finished this window off already.
    w = Get(hwnd);
    if (!w) return TRUE;
    if (w->style & WS_VISIBLE) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        WindowGoingAway(hwnd, true);
    }
    DestroyTree(hwnd);
    // Another window may now lie under a pointer that hasn't moved.
    MarkMouseMoved();
    return TRUE;
}

// A null procedure gives 0 here, whereas SendInternal falls back on DefWindowProcW.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    auto w = Get(hwnd);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        // Passing through LONG extends the sign: a style with WS_POPUP, 0x80000000, comes back
        // negative on 64-bit too, the same value GetWindowLongW gives.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(IsChildStyle(*w) ? w->parent : w->owner);
    case GWLP_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->userData;
    default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            LONG_PTR v = 0;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        // A 4-byte value at the very end can still be read: with 12 extra bytes, offset 8 has no
        // room for 8 bytes but has room for 4.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
            LONG v = 0;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(1413); // ERROR_INVALID_INDEX
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    auto w = Get(hwnd);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    const LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Only stores the bits; no message is sent and nothing is redrawn from here.
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        // For a window that isn't a child this index means the owner, stored as a root just as in
        // CreateWindowExW.
        if (!IsChildStyle(*w)) w->owner = RootOf(reinterpret_cast<HWND>(value));
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            std::memcpy(w->extra.data() + index, &value, sizeof value);
        } else if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
            const LONG v = static_cast<LONG>(value);
            std::memcpy(w->extra.data() + index, &v, sizeof v);
        } else {
            SetLastError(1413);
            return 0;
        }
    }
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

// Offsets into the extra bytes are handled here, because the pointer-sized call would write 8
// bytes where they fit: setting the LONG at 0 would overwrite the one at 4. Fixed indexes go on to
// that call.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    auto w = Get(hwnd);
    if (w && index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
        LONG old = 0;
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// Null stands for an empty text, so a WM_SETTEXT handler doesn't get a null pointer from here.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!Get(hwnd)) return FALSE;
    return SendInternal(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE
                                                                                          : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Terminated first, so the caller has an empty string even if the window is gone or its
    // procedure writes nothing.
    buffer[0] = 0;
    if (!Get(hwnd)) return 0;
    return static_cast<int>(SendInternal(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!Get(hwnd)) return 0;
    return static_cast<int>(SendInternal(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

// An existing name gets the new value instead of a second entry. The old handle is dropped, not
// freed; that remains with the program.
BOOL SetPropByName(HWND hwnd, const std::u16string& name, HANDLE data) {
    auto w = Get(hwnd);
    if (!w || name.empty()) return FALSE;
    for (auto& [key, value] : w->props)
        if (SameName(key, name)) {
            value = data;
            return TRUE;
        }
    w->props.emplace_back(name, data);
    return TRUE;
}

// With remove set the entry goes but the handle is still returned, so the caller can free what it
// stands for.
HANDLE GetPropByName(HWND hwnd, const std::u16string& name, bool remove) {
    auto w = Get(hwnd);
    if (!w) return nullptr;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (SameName(it->first, name)) {
            HANDLE v = it->second;
            if (remove) w->props.erase(it);
            return v;
        }
    return nullptr;
}

} // namespace

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
    return SetPropByName(hwnd, NameOf(name), data);
}
HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
    return GetPropByName(hwnd, NameOf(name), false);
}
HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
    return GetPropByName(hwnd, NameOf(name), true);
}
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    return SetPropByName(hwnd, NameOfA(name), data);
}
HANDLE GetPropA(HWND hwnd, LPCSTR name) {
    return GetPropByName(hwnd, NameOfA(name), false);
}
HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
    return GetPropByName(hwnd, NameOfA(name), true);
}

BOOL IsWindow(HWND hwnd) {
    return Get(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    auto w = Get(hwnd);
    return w && ChainVisible(*w) ? TRUE : FALSE;
}

// Looks at the window's own bit only. A control in a disabled parent counts as enabled here, but
// not for ChainEnabled.
BOOL IsWindowEnabled(HWND hwnd) {
    auto w = Get(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    auto w = Get(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    auto w = Get(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// True at any depth below parent, but not for the window itself, nor for windows it merely owns.
BOOL IsChild(HWND parent, HWND hwnd) {
    auto w = Get(hwnd);
    while (w && IsChildStyle(*w)) {
        if (w->parent == parent) return TRUE;
        w = Get(w->parent);
    }
    return FALSE;
}

// Returns whether the window was disabled before, not whether the call worked. If the state
// doesn't change, no WM_ENABLE is sent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto w = Get(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendInternal(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Set before capture and focus are given up, so code that runs because of that already
        // finds the window disabled.
        w->style |= WS_DISABLED;
        State& s = S();
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture))) ReleaseCapture();
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) SetFocus(nullptr);
        // Looked up again, since losing capture or focus may have run code that destroyed it.
        if (Get(hwnd)) SendInternal(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

// An owner is reported only for popups; for other owned windows the answer is null, and GetWindow
// with GW_OWNER is the way to ask.
HWND GetParent(HWND hwnd) {
    auto w = Get(hwnd);
    if (!w) return nullptr;
    if (IsChildStyle(*w)) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    auto w = Get(hwnd);
    auto p = Get(newParent);
    if (!w || (newParent && !p) || hwnd == S().desktop) return nullptr;
    // A top-level window reports the desktop as its old parent, so null is left to mean failure.
    HWND old = IsChildStyle(*w) ? w->parent : S().desktop;
    const bool visible = w->style & WS_VISIBLE;
    if (visible) ShowWindow(hwnd, SW_HIDE);
    // Must precede the change of parent and style, because SiblingList would then name the new
    // list and leave a stale entry in the old one.
    auto& list = SiblingList(*w);
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    const RECT screen = ScreenWindowRect(*w);
    if (newParent && newParent != S().desktop) {
        w->parent = newParent;
        w->style |= WS_CHILD;
        const POINT o = ClientOrigin(*p);
        // Keeps the window where it is on the screen: at 300,200 with the new parent's client
        // origin at 100,50, a left edge of 300 moves by -100 to 200. The client rectangle moves
        // along with it.
        const LONG dx = screen.left - o.x - w->rect.left;
        const LONG dy = screen.top - o.y - w->rect.top;
        w->rect = {w->rect.left + dx, w->rect.top + dy, w->rect.right + dx, w->rect.bottom + dy};
        w->client = {w->client.left + dx, w->client.top + dy, w->client.right + dx,
                     w->client.bottom + dy};
    } else {
        w->parent = nullptr;
        w->style &= ~WS_CHILD;
    }
    // The style and parent are final now, so this picks the new siblings' list and puts the window
    // on top there.
    InsertInZOrder(*w);
    if (visible) ShowWindow(hwnd, SW_SHOWNA);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    auto w = Get(hwnd);
    if (!w || hwnd == S().desktop) return nullptr;
    switch (flags) {
    case GA_PARENT:
        return IsChildStyle(*w) ? w->parent : S().desktop;
    case GA_ROOT:
        return RootOf(hwnd);
    case GA_ROOTOWNER: {
        HWND root = RootOf(hwnd);
        // Goes from owner to owner until one has none. No climb through parents is needed between
        // steps, since owners are stored as roots.
        for (auto r = Get(root); r && r->owner; r = Get(root))
            root = r->owner;
        return root;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    auto w = Get(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) {
        // The desktop's own child list isn't used: top-level windows stand in for its children,
        // which is what GetTopWindow with null relies on.
        const auto& kids = hwnd == S().desktop ? S().topLevels : w->children;
        return kids.empty() ? nullptr : kids.front();
    }
    if (cmd == GW_OWNER) return IsChildStyle(*w) ? nullptr : w->owner;
    if (cmd == GW_ENABLEDPOPUP) return nullptr;
    const auto& list = SiblingList(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end() || list.empty()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    // Next means further down in the stacking order, previous further up; both ends give null.
    case GW_HWNDNEXT:
        return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == list.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd ? hwnd : S().desktop, GW_CHILD);
}

HWND GetDesktopWindow() {
    return S().desktop;
}

// Searches direct children only, from the top down, so with duplicate ids the upper one is found.
HWND GetDlgItem(HWND parent, int id) {
    auto p = Get(parent);
    if (!p) return nullptr;
    for (HWND c : p->children) {
        auto w = Get(c);
        if (w && w->id == id) return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    auto w = Get(hwnd);
    return w && IsChildStyle(*w) ? static_cast<int>(w->id) : 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    // A copy, because the callback may create or destroy windows. Those gone by their turn are
    // skipped, new ones aren't visited.
    const std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops)
        if (Get(t) && !proc(t, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    if (!parent || parent == S().desktop) return EnumWindows(proc, lParam);
    // The whole subtree is listed before the first callback, so windows moved or created meanwhile
    // don't change the walk. Index 0 is the parent itself and is left out.
    auto all = Subtree(parent);
    for (size_t i = 1; i < all.size(); ++i)
        if (Get(all[i]) && !proc(all[i], lParam)) return FALSE;
    return TRUE;
}
