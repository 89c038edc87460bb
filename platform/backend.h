// The seam between the window manager and a display. A back end owns native
// top-level surfaces, shows pixels, delivers raw input and desktop events, and
// keeps the clock. It knows nothing of window classes, messages or focus.
// Included only inside platform/.
#pragma once

#include "platform/surface.h"
#include "platform/wintypes.h"

#include <memory>
#include <string>
#include <vector>

namespace yplat {

struct IconImage;

// Non-client sizes the window manager draws frames with.
struct FrameMetrics {
    int border = 1;    // WS_BORDER line
    int dlgFrame = 3;  // WS_DLGFRAME without a sizing border
    int sizeFrame = 4; // WS_THICKFRAME
    int caption = 23;  // WS_CAPTION bar
};

enum class NativeKind {
    TopLevel, // managed by the desktop: gets a title and a place in the desktop's stacking
    Popup,    // placed by us, never takes the desktop's keyboard focus
};

// Minimised and maximised as the desktop shows a top-level native.
enum class NativeState { Normal, Minimized, Maximized };

// One step of an input method's composition (see ime_preedit.h).
struct ImeStep {
    enum class Kind {
        Start,  // a composition begins
        Update, // the composition string is `text`, the cursor at `cursor` (UTF-16 units)
        Result, // `text` is committed
        End,    // the composition is over
    };
    Kind kind = Kind::Start;
    std::u16string text;
    int cursor = 0;
};

enum class CursorShape {
    Hidden,
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    SizeAll,
    No,
    Hand,
    AppStarting,
    Help
};

// A key held down on the desktop's keyboard, as a key event would name it.
struct HeldKey {
    UINT vk = 0;
    UINT scan = 0;
    bool extended = false;
};

struct BackendEvent {
    enum class Type {
        MouseMove,  // pointer moved to `point` (screen)
        ButtonDown, // `button` 0 left, 1 right, 2 middle
        ButtonUp,
        Wheel,   // `delta` in 1/120 notches, `horizontal`
        KeyDown, // `vk`, `scan`, `extended`, `text` typed by the layout (may be empty)
        KeyUp,
        CloseRequest,     // the desktop asks `native` to close
        Destroyed,        // another client destroyed `native`; the back end forgot it
        FocusLost,        // the desktop moved its focus away from all our windows
        FocusGained,      // the desktop gave `native` its focus
        Configured,       // the desktop moved or sized `native` to `rect` (screen)
        Exposed,          // `rect` of `native` (surface coordinates) must be shown again
        StateChanged,     // the desktop minimised, maximised or restored `native` to `state`
        Ime,              // the input method's composition step `ime` for `native`
        LayoutChanged,    // the desktop's keyboard layout is now that of `language`
        SessionEnd,       // the desktop's session is ending: ask the top-level windows
        SessionQuery,     // the session manager asks whether the session may end (answer only)
        SessionDie,       // the session manager ends the session after an agreed query
        SessionCancelled, // the session manager gave up ending the session
        KeysHeld,         // the keys held now are `held`, all others up: releases may have
                          // gone elsewhere (the focus came in, a grab ended)
    };
    Type type = Type::MouseMove;
    int native = -1; // native window the event belongs to, -1 when none
    POINT point{};   // pointer position in screen coordinates
    int button = 0;
    int delta = 0;
    bool horizontal = false;
    UINT vk = 0;
    UINT scan = 0;
    bool extended = false;
    std::u16string text;
    std::vector<HeldKey> held;
    RECT rect{};
    NativeState state = NativeState::Normal;
    ImeStep ime;
    LANGID language = 0;
    ULONGLONG time = 0; // back end clock, ms
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual SIZE ScreenSize() = 0;
    virtual RECT WorkArea() = 0; // exclusive
    virtual FrameMetrics Metrics() = 0;

    // Native surfaces of top-level and popup windows; ids are positive.
    virtual int CreateNative(NativeKind kind, const RECT& screenRect) = 0;
    virtual void DestroyNative(int id) = 0;
    virtual void ConfigureNative(int id, const RECT& screenRect, bool visible) = 0;
    virtual void SetNativeTitle(int id, const std::u16string& title) = 0;
    // The native an owned window or dialog belongs to (0 for none).
    virtual void SetNativeOwner(int, int) {}
    // The state the window manager gave a top-level native; set before ConfigureNative.
    virtual void SetNativeState(int, NativeState) {}
    // The big and small icons of a top-level native (null: none).
    virtual void SetNativeIcons(int, HICON, HICON) {}
    // Where the input method's candidates go for a native, in screen coordinates.
    virtual void SetImeSpot(int, POINT) {}
    // Whether the keys of a native go through the input method (off while its
    // focus window has no input context).
    virtual void SetImeEnabled(int, bool) {}
    // Logical pixels per inch of the screen (LOGPIXELSX/Y of screen DCs).
    virtual int LogicalDpi() { return 96; }
    // Stacking of the visible natives, topmost first.
    virtual void RestackNatives(const std::vector<int>& topFirst) = 0;
    // Shows the pixels of `rect` (surface coordinates) of a native's surface.
    virtual void Present(int id, const Surface& surface, const RECT& rect) = 0;
    // Returns once the display has taken everything presented so far.
    virtual void Sync() {}
    virtual void SetCursorShape(CursorShape shape) = 0;
    // A cursor of its own pixels (premultiplied, with its hot spot); the back end
    // may keep the image. Without support for such cursors the arrow shows.
    virtual void SetCursorImage(const std::shared_ptr<const IconImage>&) {
        SetCursorShape(CursorShape::Arrow);
    }
    virtual void WarpPointer(POINT screen) = 0;
    // Asks the desktop to give a native its keyboard focus (activation).
    virtual void FocusNative(int id) = 0;
    // Hands a move of a top-level native by the left button held down, pressed
    // at `start` on the screen, to the desktop's window manager; false when the
    // desktop leaves moves to us. Once handed over, the button's release goes
    // to the desktop.
    virtual bool MoveNativeByPointer(int, POINT) { return false; }
    // Whether the desktop can give a minimised top-level back to the user (a
    // window manager runs); without that, minimising is not offered.
    virtual bool RestoresMinimized() { return true; }

    // Input and desktop events: non-blocking fetch, and a wait that returns when an
    // event arrives, Wake() is called, or `timeoutMs` of the back end clock pass.
    virtual bool NextEvent(BackendEvent* event) = 0;
    virtual void Wait(DWORD timeoutMs) = 0;
    virtual void Wake() = 0; // thread-safe
    virtual ULONGLONG NowMs() = 0;

    // How other programs name a native ("x11:1c00007"); empty when they cannot.
    virtual std::string ExternalHandle(int) { return {}; }
    // The top-level windows' answer to the last SessionEnd or SessionQuery: true when all
    // agreed.
    virtual void SessionEndAnswered(bool) {}

    // A system message box; returns the button id chosen.
    virtual int MessageBox(const std::u16string& text, const std::u16string& caption,
                           UINT type) = 0;
};

// The back end in use; a headless one is made on first use when none was installed.
Backend& CurrentBackend();
void InstallBackend(std::unique_ptr<Backend> backend);
// A descriptor the SIGTERM handler writes a byte to, so that a wait ends (-1: none).
void SetSignalWakeFd(int fd);
void ReleaseSignalWakeFd(int fd); // when it is still `fd`

} // namespace yplat
