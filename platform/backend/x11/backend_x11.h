// The X11 back end: one X window per native, pixels shown through MIT-SHM or
// XPutImage, X events turned into raw back end events. Included only by the
// x11_*.cpp files.
#pragma once

#include "platform/backend.h"
#include "platform/backend/x11/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef CursorShape

#include <chrono>
#include <string>
#include <deque>
#include <map>

namespace yplat {

class X11Clipboard;
class X11Session;
class X11Dnd;

class X11Backend : public Backend {
public:
    // Null when the display cannot be opened or has no 24/32-bit true-colour visual.
    static std::unique_ptr<X11Backend> Open(const char* name);
    ~X11Backend() override;

    SIZE ScreenSize() override;
    RECT WorkArea() override;
    FrameMetrics Metrics() override { return FrameMetrics{}; }
    int CreateNative(NativeKind kind, const RECT& screenRect) override;
    void DestroyNative(int id) override;
    void ConfigureNative(int id, const RECT& screenRect, bool visible) override;
    void SetNativeTitle(int id, const std::u16string& title) override;
    void SetNativeOwner(int id, int owner) override;
    void SetNativeState(int id, NativeState state) override;
    void SetNativeIcons(int id, HICON big, HICON small) override;
    void SetImeSpot(int id, POINT screen) override;
    void SetImeEnabled(int id, bool on) override;
    int LogicalDpi() override { return dpi_; }
    void RestackNatives(const std::vector<int>& topFirst) override;
    void Present(int id, const Surface& surface, const RECT& rect) override;
    void Sync() override { XSync(display_, False); }
    void SetCursorShape(CursorShape shape) override;
    void SetCursorImage(const std::shared_ptr<const IconImage>& image) override;
    void WarpPointer(POINT screen) override;
    void FocusNative(int id) override;
    bool MoveNativeByPointer(int id, POINT start) override;
    bool RestoresMinimized() override;
    bool NextEvent(BackendEvent* event) override;
    void Wait(DWORD timeoutMs) override;
    void Wake() override;
    ULONGLONG NowMs() override;
    int MessageBox(const std::u16string& text, const std::u16string& caption, UINT type) override;
    std::string ExternalHandle(int id) override;
    void SessionEndAnswered(bool allowed) override;

    // For tests and tools: the X window of a native (0 when unknown) and the connection.
    ::Window XWindowOf(int id) const;
    Display* Connection() const { return display_; }
    // The desktop frame around a top-level native (left, top, right, bottom), as last read.
    RECT FrameExtentsOf(int id) const;
    // Whether the keys of a native skip the input method (its focus window has no context).
    bool KeysBypassIme(int id);

private:
    struct Native {
        NativeKind kind = NativeKind::TopLevel;
        ::Window window = 0;
        XIC ic = nullptr;
        RECT rect{};
        bool visible = false;
        XImage* image = nullptr; // backing copy of the presented pixels
        XShmSegmentInfo shm{};
        bool shmAttached = false;
        unsigned long configSerial = 0;          // our last configure request
        unsigned long mapSerial = 0;             // our last map request
        ::Window frame = 0;                      // the window manager's, when it reparented us
        bool mapped = false;                     // shown by the server since our last map
        std::vector<RECT> pending;               // shared-memory puts the server may still read
        NativeState state = NativeState::Normal; // as last requested or reported
        unsigned long stateSerial = 0;           // our last state request
        bool stateAsked = false;                 // not yet seen taken by the desktop
        std::chrono::steady_clock::time_point stateAskedAt;
        RECT extents{};                          // _NET_FRAME_EXTENTS
        bool focusWhenMapped = false;            // focus asked for before the window showed
        std::shared_ptr<X11ImeSink> ime;
        bool imeOff = false;   // its focus window has no input context
        bool hasFocus = false; // the desktop's keyboard focus
        bool presented = false; // pixels shown at least once
        std::string title;      // UTF-8, as last set
    };

    X11Backend() = default;
    bool Init(const char* name);
    void InternAtoms();
    void SetWindowHints(Native& n);
    Native* Find(int id);
    Native* FindByWindow(::Window w);
    int IdOfWindow(::Window w) const;
    // A native another client destroyed: forgotten, and the window manager told.
    void ForgetDestroyed(int id);

    bool EnsureImage(Native& n, int width, int height);
    bool AttachShm(Native& n, int width, int height);
    void FreeImage(Native& n);
    void PutRect(Native& n, const RECT& r);
    void WaitForPuts(Native& n);
    void NoteFirstPresent(Native& n);
    void LogFirstPresent(const Native& n);
    void UpdatePopupGrab();

    // Desktop state, frame extents, icons and the input method (x11_wmstate.cpp,
    // x11_icon.cpp, x11_ime.cpp).
    void InitDesktop();
    bool WmSupports(Atom feature);
    void WriteWithdrawnState(Native& n);
    void SendNetState(Native& n, bool maximized);
    NativeState ReadDesktopState(const Native& n);
    void TranslateProperty(const XPropertyEvent& ev, int id);
    bool KeepsDesktopGeometry(const Native& n);
    bool ReadFrameExtents(Native& n); // true when they changed
    POINT FramePosition(const Native& n, const RECT& rect) const;
    void RequestFrameExtents(const Native& n);
    void OpenInputMethod();
    void EnsureInputMethod();
    void CreateInputContext(Native& n);
    void SetImeFocus(int id, bool focused);
    void ApplyImeFocus(const Native& n);
    bool FilteredByIme(XEvent& ev);
    bool CommitImeText(int id, const std::u16string& text);
    void QueueImeSteps(::Window window, const std::vector<ImeStep>& steps);
    // Xlib declares the preedit callbacks other than start with an XIM.
    static int OnPreeditStart(XIC, XPointer sink, XPointer);
    static void OnPreeditDone(XIM, XPointer sink, XPointer);
    static void OnPreeditDraw(XIM, XPointer sink, XPointer data);
    static void OnPreeditCaret(XIM, XPointer sink, XPointer data);

    // Keyboard layout switches (x11_layout.cpp).
    void WatchKeyboardLayout();
    std::string XkbLayouts();
    bool TranslateXkb(const XEvent& ev); // true when it was an XKB event

    void Pump();
    void Translate(XEvent& ev);
    void TranslateKey(XKeyEvent& ev, int id);
    // The keys the server holds down after a focus change, as key events name them.
    void TranslateKeymap(const XKeymapEvent& ev);
    void TranslateConfigure(const XConfigureEvent& ev, int id);
    void AnswerExpose(const XExposeEvent& ev);
    // The window manager's frame taken or left; the window shown.
    void TranslateReparent(const XReparentEvent& ev, int id);
    void TranslateMap(const XMapEvent& ev, int id);
    // The native's rectangle as the desktop set it, told once per batch of events.
    void QueueConfigured(Native& n, int id, const RECT& r);
    // A pointer event's point in the screen coordinates the natives are placed in.
    POINT PointerPoint(const XAnyEvent& ev, int x, int y, int rootX, int rootY);
    void Queue(BackendEvent e);

    // The clipboard selection and file drops, in x11_exchange.cpp.
    void StartDataExchange();
    void StopDataExchange();
    bool ExchangeEvent(XEvent& ev); // true when it took the event
    void AdvertiseDrops(::Window window);

    Display* display_ = nullptr;
    int screen_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    Colormap colormap_ = 0;
    GC gc_ = nullptr;
    XIM im_ = nullptr;
    bool imOpened_ = false; // OpenInputMethod has run
    bool useShm_ = false;
    int wakePipe_[2] = {-1, -1};
    std::map<int, Native> natives_;
    int nextNative_ = 1;
    std::deque<BackendEvent> events_;
    std::map<CursorShape, Cursor> cursors_;
    CursorShape cursor_ = CursorShape::Arrow;
    // Cursors of their own pixels, kept with their images; the one shown or null.
    std::map<const IconImage*, std::pair<std::shared_ptr<const IconImage>, Cursor>> imageCursors_;
    const IconImage* shownImage_ = nullptr;
    void DefineCursor(Cursor cursor);
    bool grabbing_ = false;
    std::shared_ptr<X11Clipboard> clipboard_;
    std::shared_ptr<X11Dnd> dnd_;
    std::unique_ptr<X11Session> session_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    Atom wmProtocols_ = 0, wmDelete_ = 0, netWmName_ = 0, utf8String_ = 0, netWorkArea_ = 0,
         netCurrentDesktop_ = 0, netWmPid_ = 0, netWmType_ = 0, netTypeNormal_ = 0,
         netTypeDialog_ = 0, motifHints_ = 0, netActiveWindow_ = 0;
    X11DesktopAtoms desk_;
    int dpi_ = 96;
    int xkbEvent_ = -1;
    XIMStyle imeStyle_ = 0;
    XFontSet imeFonts_ = nullptr;
};

// Keyboard translation, in x11_keys.cpp.
struct X11Key {
    UINT vk = 0;
    UINT scan = 0;
    bool extended = false;
    // AltGr: reported as Ctrl and Alt together, so that alone it is no lone Alt.
    bool altGr = false;
};
X11Key TranslateX11Key(KeySym base, KeySym numLocked, bool numLock, unsigned keycode);

} // namespace yplat
