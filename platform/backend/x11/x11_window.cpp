// The X11 back end: the connection, natives as X windows, titles, stacking,
// focus, cursors and the desktop's geometry.
#include "platform/backend/x11/backend_x11.h"
#include "platform/backend/x11/x11_atoms.h"
#include "platform/backend/x11/x11_session.h"
#include "platform/kernel/utf.h"
#include "platform/windisplay.h"
#include "platform/winres.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace yplat {

namespace {

// A failed request on a window the desktop just destroyed must not end the program.
int IgnoreXError(Display*, XErrorEvent*) {
    // Xlib's default handler would exit the process. Once this returns, a call that waits for a
    // reply still tells of the failure by its own result, as XGetWindowAttributes does with 0 in
    // FocusNative.
    return 0;
}

// Each field is as wide as a long, because Xlib takes the data of a format 32 property as an array
// of long even where long has 64 bits. A narrower field would shift the ones after it.
struct MotifHints {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
};

// The X protocol refuses a width or height of 0 and carries sizes in 16 bits: 0 becomes 1 and
// 40000 becomes 32767.
int Clamp16(LONG v) {
    return static_cast<int>(std::clamp<LONG>(v, 1, 32767));
}

} // namespace

std::string X11Backend::ExternalHandle(int id) {
    const ::Window window = XWindowOf(id);
    if (!window) return {};
    char text[32];
    // The window's id in hexadecimal without "0x": window 0x1a00007 gives "x11:1a00007".
    std::snprintf(text, sizeof text, "x11:%lx", static_cast<unsigned long>(window));
    return text;
}

bool InstallDisplayBackend() {
    // A null name makes Xlib take the display from the DISPLAY variable. When that fails, nothing
    // has been installed yet and the caller may go on without this back end.
    auto backend = X11Backend::Open(nullptr);
    if (!backend) return false;
    InstallBackend(std::move(backend));
    WatchTerminationSignal();
    return true;
}

std::unique_ptr<X11Backend> X11Backend::Open(const char* name) {
    std::unique_ptr<X11Backend> backend(new X11Backend);
    // An Init that fails midway drops the object here, and the destructor then runs on whatever
    // was set up so far. A new step in Init therefore needs a member the destructor can test.
    if (!backend->Init(name)) return nullptr;
    return backend;
}

bool X11Backend::Init(const char* name) {
    display_ = XOpenDisplay(name);
    if (!display_) return false;
    XSetErrorHandler(IgnoreXError);
    screen_ = DefaultScreen(display_);
    XVisualInfo found{};
    // CreateNative gives this visual to each window, so the masks fix the layout of a pixel as
    // 0xRRGGBB. A server without such a visual is refused.
    if (!XMatchVisualInfo(display_, screen_, 24, TrueColor, &found) || found.red_mask != 0xFF0000 ||
        found.green_mask != 0xFF00 || found.blue_mask != 0xFF)
        return false;
    visual_ = found.visual;
    depth_ = found.depth;
    // The default colormap is installed without a window manager; a private one
    // is not, and snapshots of the root that read through it show our windows black.
    colormap_ = visual_ == DefaultVisual(display_, screen_)
                    ? DefaultColormap(display_, screen_)
                    : XCreateColormap(display_, RootWindow(display_, screen_), visual_, AllocNone);
    gc_ = XCreateGC(display_, RootWindow(display_, screen_), 0, nullptr);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    useShm_ = XShmQueryExtension(display_) && XShmQueryVersion(display_, &major, &minor, &pixmaps);
    Bool detectable = False;
    // With this set, a held key repeats as presses alone, without the releases the server would
    // otherwise put between them.
    XkbSetDetectableAutoRepeat(display_, True, &detectable);
    WatchKeyboardLayout();
    InitDesktop();
    if (pipe(wakePipe_) != 0) return false;
    // Neither end blocks: a write to a full pipe returns at once instead of stalling the writer,
    // and a reader can drain it until nothing is left. Close-on-exec keeps both ends out of
    // programs started later.
    for (int fd : wakePipe_) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    InternAtoms();
    StartDataExchange();
    SetSignalWakeFd(wakePipe_[1]);
    // The callback holds a bare `this`, so the session must not outlive the object; the destructor
    // resets it while the display and the natives still exist.
    session_ = X11Session::Connect([this](BackendEvent e) { Queue(std::move(e)); });
    return true;
}

X11Backend::~X11Backend() {
    if (display_) {
        // The write end is withdrawn from the signal side before the pipe is closed at the end. A
        // descriptor number closed earlier could already belong to another file.
        ReleaseSignalWakeFd(wakePipe_[1]);
        session_.reset();
        StopDataExchange();
        for (auto& [id, n] : natives_) {
            FreeImage(n);
            if (n.ic) XDestroyIC(n.ic);
            XDestroyWindow(display_, n.window);
        }
        for (auto& [shape, cursor] : cursors_)
            XFreeCursor(display_, cursor);
        for (auto& [image, kept] : imageCursors_)
            XFreeCursor(display_, kept.second);
        if (imeFonts_) XFreeFontSet(display_, imeFonts_);
        if (im_) XCloseIM(im_);
        if (gc_) XFreeGC(display_, gc_);
        // Only a colormap that Init made with XCreateColormap is ours to free; the default one
        // belongs to the screen.
        if (colormap_ && colormap_ != DefaultColormap(display_, screen_))
            XFreeColormap(display_, colormap_);
        XCloseDisplay(display_);
    }
    for (int fd : wakePipe_)
        if (fd >= 0) close(fd);
}

// Has to run before the first CreateNative, since SetWindowHints writes its properties through
// these atoms.
void X11Backend::InternAtoms() {
    x11::InternAtoms(display_, {{"WM_PROTOCOLS", &wmProtocols_},
                                {"WM_DELETE_WINDOW", &wmDelete_},
                                {"_NET_WM_NAME", &netWmName_},
                                {"UTF8_STRING", &utf8String_},
                                {"_NET_WORKAREA", &netWorkArea_},
                                {"_NET_CURRENT_DESKTOP", &netCurrentDesktop_},
                                {"_NET_WM_PID", &netWmPid_},
                                {"_NET_WM_WINDOW_TYPE", &netWmType_},
                                {"_NET_WM_WINDOW_TYPE_NORMAL", &netTypeNormal_},
                                {"_NET_WM_WINDOW_TYPE_DIALOG", &netTypeDialog_},
                                {"_MOTIF_WM_HINTS", &motifHints_},
                                {"_NET_ACTIVE_WINDOW", &netActiveWindow_}});
}

SIZE X11Backend::ScreenSize() {
    return {DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
}

// Starts from the whole screen and narrows it to the current desktop's entry in _NET_WORKAREA.
// When that property is absent, too short or of another format, the screen's rectangle stands; an
// unreadable current desktop counts as desktop 0.
RECT X11Backend::WorkArea() {
    const SIZE screen = ScreenSize();
    RECT area{0, 0, screen.cx, screen.cy};
    const ::Window root = RootWindow(display_, screen_);
    long desktop = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, root, netCurrentDesktop_, 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (count == 1 && format == 32) desktop = reinterpret_cast<long*>(data)[0];
        XFree(data);
        data = nullptr;
    }
    if (XGetWindowProperty(display_, root, netWorkArea_, 0, 1024, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        const long* v = reinterpret_cast<long*>(data);
        // Each desktop has four values: x, y, width and height. Desktop 1 uses v[4] to v[7] and so
        // needs a count of at least 8; the values 0, 24, 1920, 1056 become the rectangle 0, 24,
        // 1920, 1080. The count is tested before `v` is indexed.
        const unsigned long at = static_cast<unsigned long>(desktop) * 4;
        if (format == 32 && at + 4 <= count && v[at + 2] > 0 && v[at + 3] > 0) {
            const auto x = static_cast<LONG>(v[at]), y = static_cast<LONG>(v[at + 1]);
            area = {x, y, x + static_cast<LONG>(v[at + 2]), y + static_cast<LONG>(v[at + 3])};
        }
        XFree(data);
    }
    return area;
}

X11Backend::Native* X11Backend::Find(int id) {
    auto it = natives_.find(id);
    return it == natives_.end() ? nullptr : &it->second;
}

X11Backend::Native* X11Backend::FindByWindow(::Window w) {
    const int id = IdOfWindow(w);
    return id ? Find(id) : nullptr;
}

int X11Backend::IdOfWindow(::Window w) const {
    // Natives are keyed by id, so finding one by its window means a walk through them. The 0
    // returned for a foreign window is what FindByWindow takes as "none"; no native may have that
    // id.
    for (const auto& [id, n] : natives_)
        if (n.window == w) return id;
    return 0;
}

::Window X11Backend::XWindowOf(int id) const {
    auto it = natives_.find(id);
    return it == natives_.end() ? 0 : it->second.window;
}

int X11Backend::CreateNative(NativeKind kind, const RECT& screenRect) {
    Native n;
    n.kind = kind;
    n.rect = screenRect;
    XSetWindowAttributes a{};
    // Without a background the server paints nothing on exposure, so no plain colour flashes up
    // before the program draws.
    a.background_pixmap = None;
    // The visual may differ from the root's, and the server then refuses a window that inherits
    // its border or colormap from the parent. Both are given explicitly for that reason.
    a.border_pixel = 0;
    a.colormap = colormap_;
    // Popups bypass the window manager: it neither frames nor places them.
    a.override_redirect = kind == NativeKind::Popup;
    // On a resize the server keeps the old pixels at the top left instead of discarding them.
    a.bit_gravity = NorthWestGravity;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                   KeyPressMask | KeyReleaseMask | EnterWindowMask | LeaveWindowMask |
                   StructureNotifyMask | FocusChangeMask | PropertyChangeMask | KeymapStateMask;
    n.window = XCreateWindow(
        display_, RootWindow(display_, screen_), screenRect.left, screenRect.top,
        Clamp16(screenRect.right - screenRect.left), Clamp16(screenRect.bottom - screenRect.top), 0,
        depth_, InputOutput, visual_,
        CWBackPixmap | CWBorderPixel | CWColormap | CWOverrideRedirect | CWBitGravity | CWEventMask,
        &a);
    if (!n.window) return 0;
    SetWindowHints(n);
    if (kind == NativeKind::TopLevel) AdvertiseDrops(n.window);
    if (im_ && kind == NativeKind::TopLevel) CreateInputContext(n);
    // A new window takes the cursor now in use. The image is looked up first because `cursor_`
    // still holds the last shape while an image is shown.
    if (auto image = imageCursors_.find(shownImage_); image != imageCursors_.end())
        XDefineCursor(display_, n.window, image->second.second);
    else if (auto it = cursors_.find(cursor_); it != cursors_.end())
        XDefineCursor(display_, n.window, it->second);
    const int id = nextNative_++;
    // The map receives a copy, so whatever fills `n`, the input context included, has to happen
    // above. A later change to the local would be lost.
    natives_[id] = n;
    return id;
}

void X11Backend::SetWindowHints(Native& n) {
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    // Popups ask not to be given the keyboard focus, in line with FocusNative, which ignores them.
    hints.input = n.kind == NativeKind::TopLevel;
    hints.initial_state = NormalState;
    XSetWMHints(display_, n.window, &hints);
    // XClassHint wants pointers to non-const char, hence the local copy; sizeof counts the
    // terminating zero too.
    char name[sizeof kDesktopWindowClass];
    std::memcpy(name, kDesktopWindowClass, sizeof name);
    XClassHint cls{name, name};
    XSetClassHint(display_, n.window, &cls);
    XSetWMProtocols(display_, n.window, &wmDelete_, 1);
    const long pid = getpid();
    XChangeProperty(display_, n.window, netWmPid_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // The window manager draws the frame itself.
    MotifHints motif{2, 0, 0, 0, 0};
    XChangeProperty(display_, n.window, motifHints_, motifHints_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&motif), 5);
    XSizeHints size{};
    // These flags mark position and size as the user's choice, which a window manager is expected
    // to respect rather than place the window itself.
    size.flags = USPosition | USSize;
    size.x = n.rect.left;
    size.y = n.rect.top;
    size.width = Clamp16(n.rect.right - n.rect.left);
    size.height = Clamp16(n.rect.bottom - n.rect.top);
    XSetWMNormalHints(display_, n.window, &size);
    // The answer comes as a property change. TranslateProperty picks it up, and ConfigureNative
    // reads the property again when it shows the window.
    if (n.kind == NativeKind::TopLevel) RequestFrameExtents(n);
}

void X11Backend::DestroyNative(int id) {
    Native* n = Find(id);
    if (!n) return;
    WaitForPuts(*n);
    FreeImage(*n);
    if (n->ic) XDestroyIC(n->ic);
    XDestroyWindow(display_, n->window);
    // The entry has to go before UpdatePopupGrab scans the natives: a popup still listed as
    // visible would keep the pointer grabbed.
    natives_.erase(id);
    UpdatePopupGrab();
    XFlush(display_);
}

// For a window the server no longer has: unlike DestroyNative, this sends no XDestroyWindow, and
// it queues a Destroyed event to report the loss. The id is unknown afterwards, so a second call
// does nothing.
void X11Backend::ForgetDestroyed(int id) {
    Native* n = Find(id);
    if (!n) return;
    FreeImage(*n);
    if (n->ic) XDestroyIC(n->ic);
    natives_.erase(id);
    UpdatePopupGrab();
    BackendEvent e;
    e.type = BackendEvent::Type::Destroyed;
    e.native = id;
    Queue(e);
}

void X11Backend::ConfigureNative(int id, const RECT& screenRect, bool visible) {
    Native* n = Find(id);
    if (!n) return;
    // The desktop keeps the geometry of a minimised window (and of a maximised one
    // when it maximises windows itself).
    const RECT want = KeepsDesktopGeometry(*n) ? n->rect : screenRect;
    // X has no windows of zero size, so an empty rectangle hides the native whatever `visible`
    // says.
    const bool empty = want.right <= want.left || want.bottom <= want.top;
    const bool mapping = visible && !empty && !n->visible;
    // The frame's extents are read afresh just before the window is shown. If they changed, the
    // block below runs even for an unchanged rectangle, because the position sent depends on them.
    const bool framed = mapping && ReadFrameExtents(*n);
    if (want.left != n->rect.left || want.top != n->rect.top || want.right != n->rect.right ||
        want.bottom != n->rect.bottom || framed) {
        n->rect = want;
        // With extents of 4 on the left and 24 at the top, a rectangle at 100, 100 is sent as 96,
        // 76; the frame goes there and the X window lands at 100, 100. The size sent is the
        // window's own, without the frame.
        const POINT at = FramePosition(*n, want);
        XSizeHints size{};
        size.flags = USPosition | USSize;
        size.x = at.x;
        size.y = at.y;
        size.width = Clamp16(want.right - want.left);
        size.height = Clamp16(want.bottom - want.top);
        XSetWMNormalHints(display_, n->window, &size);
        // NextRequest gives the serial of the request that follows, so no other Xlib call may come
        // between this line and the move. The same holds for `mapSerial` and the map below.
        n->configSerial = NextRequest(display_);
        XMoveResizeWindow(display_, n->window, size.x, size.y, size.width, size.height);
    }
    const bool show = visible && !empty;
    if (show != n->visible) {
        n->visible = show;
        // Cleared on showing as well as on hiding: asking for a map does not mean it has happened.
        // Until this is set again, MoveNativeByPointer refuses the window.
        n->mapped = false;
        if (show) {
            n->mapSerial = NextRequest(display_);
            XMapRaised(display_, n->window);
        } else if (n->kind == NativeKind::TopLevel) {
            XWithdrawWindow(display_, n->window, screen_); // an iconified one too
        } else {
            XUnmapWindow(display_, n->window);
        }
        UpdatePopupGrab();
    }
    XFlush(display_);
}

// Writes the title twice: _NET_WM_NAME in UTF-8, and the older WM_NAME in Latin-1 for window
// managers that read only that. In the second, U+00E9 stays one byte, U+20AC becomes '?' and a
// surrogate pair becomes two.
void X11Backend::SetNativeTitle(int id, const std::u16string& title) {
    Native* n = Find(id);
    if (!n) return;
    const std::string utf8 = Utf16ToUtf8(title);
    n->title = utf8;
    XChangeProperty(display_, n->window, netWmName_, utf8String_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    std::string latin;
    for (char16_t c : title)
        latin.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    XStoreName(display_, n->window, latin.c_str());
    XFlush(display_);
}

void X11Backend::SetNativeOwner(int id, int owner) {
    Native* n = Find(id);
    if (!n || n->kind != NativeKind::TopLevel) return;
    // An `owner` that matches no native counts as no owner, and the transient hint is removed.
    const Native* o = Find(owner);
    if (o) {
        XSetTransientForHint(display_, n->window, o->window);
        XChangeProperty(display_, n->window, netWmType_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&netTypeDialog_), 1);
    } else {
        XDeleteProperty(display_, n->window, XA_WM_TRANSIENT_FOR);
    }
}

void X11Backend::RestackNatives(const std::vector<int>& topFirst) {
    std::vector<::Window> order;
    // Hidden and unknown natives are left out. XRestackWindows takes its list from top to bottom,
    // the order `topFirst` already has, and needs two windows for there to be anything to arrange.
    for (int id : topFirst)
        if (const Native* n = Find(id); n && n->visible) order.push_back(n->window);
    if (order.size() > 1) XRestackWindows(display_, order.data(), static_cast<int>(order.size()));
    XFlush(display_);
}

void X11Backend::FocusNative(int id) {
    Native* n = Find(id);
    if (!n || n->kind != NativeKind::TopLevel) return;
    // Only the latest request may wait for a map. Without this, a window asked for earlier could
    // take the focus when it appears.
    for (auto& [other, native] : natives_)
        native.focusWhenMapped = false;
    XWindowAttributes attrs{};
    if (!n->visible || !XGetWindowAttributes(display_, n->window, &attrs) ||
        attrs.map_state != IsViewable) {
        n->focusWhenMapped = true; // the server refuses focus for an unmapped window
        return;
    }
    XSetInputFocus(display_, n->window, RevertToParent, CurrentTime);
    XFlush(display_);
}

// Holds the pointer while a popup is visible, so that clicks outside the program's windows are
// reported too. It works from the natives' current state, so call it after each change to
// `visible` or to the map.
void X11Backend::UpdatePopupGrab() {
    ::Window popup = 0;
    for (const auto& [id, n] : natives_)
        if (n.kind == NativeKind::Popup && n.visible) popup = n.window;
    if (popup && !grabbing_) {
        // A refused grab leaves `grabbing_` false, and the next call tries again. The True lets
        // events over our other windows go to those windows as usual.
        grabbing_ =
            XGrabPointer(display_, popup, True,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                             LeaveWindowMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    } else if (!popup && grabbing_) {
        XUngrabPointer(display_, CurrentTime);
        grabbing_ = false;
    }
}

void X11Backend::SetCursorShape(CursorShape shape) {
    // The last test matters at the start: `cursor_` has a value before any cursor was made, and
    // the first request for that shape must still create and define it.
    if (!shownImage_ && shape == cursor_ && cursors_.count(shape)) return;
    shownImage_ = nullptr;
    cursor_ = shape;
    auto it = cursors_.find(shape);
    if (it == cursors_.end()) {
        Cursor cursor = 0;
        if (shape == CursorShape::Hidden) {
            static const char blank[1] = {0};
            XColor black{};
            const Pixmap pm =
                XCreateBitmapFromData(display_, RootWindow(display_, screen_), blank, 1, 1);
            // The empty bitmap serves as both shape and mask, so no pixel of the cursor is drawn.
            // The pixmap can be freed at once, as the server's cursor does not depend on it.
            cursor = XCreatePixmapCursor(display_, pm, pm, &black, &black, 0, 0);
            XFreePixmap(display_, pm);
        } else {
            struct Row {
                CursorShape shape;
                const char* name;
                unsigned font;
            };
            static const Row kRows[] = {
                {CursorShape::Arrow, "left_ptr", 68},
                {CursorShape::IBeam, "xterm", 152},
                {CursorShape::Wait, "watch", 150},
                {CursorShape::Cross, "crosshair", 34},
                {CursorShape::UpArrow, "center_ptr", 22},
                {CursorShape::SizeNWSE, "bottom_right_corner", 14},
                {CursorShape::SizeNESW, "bottom_left_corner", 12},
                {CursorShape::SizeWE, "sb_h_double_arrow", 108},
                {CursorShape::SizeNS, "sb_v_double_arrow", 116},
                {CursorShape::SizeAll, "fleur", 52},
                {CursorShape::No, "X_cursor", 0},
                {CursorShape::Hand, "hand2", 60},
                {CursorShape::AppStarting, "watch", 150},
                {CursorShape::Help, "question_arrow", 92},
            };
            for (const Row& row : kRows)
                if (row.shape == shape) {
                    // The user's cursor theme is tried first; the glyph of the core cursor font
                    // stands in when the theme has no such name.
                    cursor = XcursorLibraryLoadCursor(display_, row.name);
                    if (!cursor) cursor = XCreateFontCursor(display_, row.font);
                }
        }
        it = cursors_.emplace(shape, cursor).first;
    }
    DefineCursor(it->second);
}

void X11Backend::SetCursorImage(const std::shared_ptr<const IconImage>& image) {
    // A null image leaves the present cursor alone; going back to a shape is the work of
    // SetCursorShape.
    if (!image || image.get() == shownImage_) return;
    auto it = imageCursors_.find(image.get());
    if (it == imageCursors_.end()) {
        XcursorImage* pixels = XcursorImageCreate(image->width, image->height);
        if (!pixels) return SetCursorShape(CursorShape::Arrow);
        // The hotspot must lie inside the image: for a width of 32, an x of 40 becomes 31 and one
        // of -3 becomes 0.
        pixels->xhot =
            static_cast<XcursorDim>(std::clamp<LONG>(image->hotspot.x, 0, image->width - 1));
        pixels->yhot =
            static_cast<XcursorDim>(std::clamp<LONG>(image->hotspot.y, 0, image->height - 1));
        // Premultiplied B G R A in memory is Xcursor's premultiplied ARGB word.
        std::copy(image->pixels.begin(), image->pixels.end(), pixels->pixels);
        const Cursor cursor = XcursorImageLoadCursor(display_, pixels);
        XcursorImageDestroy(pixels);
        if (!cursor) return SetCursorShape(CursorShape::Arrow);
        // The cache is keyed by address and keeps the shared pointer beside the cursor. While the
        // entry lives, no other image can get that address and be shown with the wrong cursor.
        it = imageCursors_.emplace(image.get(), std::make_pair(image, cursor)).first;
    }
    shownImage_ = image.get();
    DefineCursor(it->second.second);
}

void X11Backend::DefineCursor(Cursor cursor) {
    // X keeps the cursor per window, so each native is told; those created later get it in
    // CreateNative.
    for (auto& [id, n] : natives_)
        XDefineCursor(display_, n.window, cursor);
    XFlush(display_);
}

void X11Backend::WarpPointer(POINT screen) {
    // With no source window the move is unconditional, and the root as destination makes the
    // coordinates absolute.
    XWarpPointer(display_, None, RootWindow(display_, screen_), 0, 0, 0, 0, screen.x, screen.y);
    XFlush(display_);
}

ULONGLONG X11Backend::NowMs() {
    // Counted from `start_` on the steady clock, so setting the system time never makes it jump or
    // run backwards.
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - start_)
                                      .count());
}

} // namespace yplat
