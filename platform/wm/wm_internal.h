// Internal state of the window manager, shared by the wm_*.cpp files.
// Everything here runs on the GUI thread except the posted-message queue.
#pragma once

#include "platform/backend.h"
#include "platform/gdi/region.h"
#include "platform/kernel/handles.h"
#include "platform/surface.h"
#include "platform/winerror.h"
#include "platform/winuser.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace yplat::wm {

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance{};
    HICON icon{};
    HICON iconSm{};
    HCURSOR cursor{};
    HBRUSH brush{};
    LPCWSTR menuName = nullptr;
    std::vector<BYTE> extra;
    int windows = 0; // live windows of the class
};

struct Window {
    HWND hwnd{};
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent{};              // the WS_CHILD parent; null for top-level and popup windows
    HWND owner{};               // the owner of a top-level or popup window
    std::vector<HWND> children; // z-order, topmost first
    RECT rect{};   // window rectangle in the parent's client coordinates (screen without parent)
    RECT client{}; // client rectangle, same coordinates
    std::u16string text;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::u16string, HANDLE>> props;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance{};

    Region update;        // client coordinates
    bool erase = false;   // WM_ERASEBKGND due at the next BeginPaint
    bool ncPaint = false; // WM_NCPAINT due
    bool internalPaint = false;
    bool sentSizeMove = false; // WM_SIZE and WM_MOVE went out once
    bool destroying = false;
    bool created = false;       // WM_NCCREATE succeeded
    bool hiddenByOwner = false; // hidden because its owner was minimised
    HICON bigIcon{};            // WM_SETICON; the class icons stand in when null
    HICON smallIcon{};

    RECT normalRect{}; // restored rectangle while minimised or maximised
    bool restoreToMax = false;

    int native = 0;                   // top-level and popup windows
    std::shared_ptr<Surface> surface; // the window rectangle's pixels (top-level and popup windows)
    Region dirty;                     // surface coordinates not yet presented
};

struct Timer {
    HWND hwnd{};
    UINT_PTR id = 0;
    UINT interval = 0;
    ULONGLONG due = 0;
    TIMERPROC proc = nullptr;
};

struct Hook {
    int type = 0;
    HOOKPROC proc = nullptr;
};

struct HookCall {
    std::vector<HHOOK> chain;
    size_t index = 0;
};

struct DcInfo {
    HWND hwnd{};
    bool windowDc = false;
    bool paint = false;
    Region paintRegion; // client coordinates, paint DCs only
    std::shared_ptr<Surface> surface;
    POINT origin{};
    Region clip; // surface coordinates
};

struct ClickRecord {
    UINT button = 0; // 0 none, else the down message of the client form
    HWND hwnd{};
    ULONGLONG time = 0;
    POINT point{};
    bool nonClient = false;
};

// An input event with the key and button state just after it happened.
struct RawEvent {
    BackendEvent e;
    WORD mk = 0; // MK_* buttons and keys
    bool alt = false;
    bool ctrl = false;
    bool wasDown = false; // the event's key was down before it
};

struct KeyChars {
    MSG msg{};
    std::u16string text;
};

// A SendMessageW from another thread, run by the GUI thread when it next looks at its queue.
struct CrossSend {
    MSG msg{};
    LRESULT result = 0;
    bool done = false;
};

struct State {
    HandleTable<Window> windows{HandleKind::Window};
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    std::vector<HWND> topLevels; // topmost first
    HWND desktop{};

    std::mutex postMutex;
    std::deque<MSG> posted;                                   // guarded by postMutex
    std::deque<std::shared_ptr<struct CrossSend>> crossSends; // guarded by postMutex
    std::thread::id guiThread;
    bool quitPending = false;
    std::vector<HWND> sessionAsked; // asked by an agreed session query, not yet told
    int quitCode = 0;
    std::deque<struct RawEvent> rawInput;
    std::deque<MSG> readyInput;
    bool synthMove = false;
    HWND lastMouseWindow{};
    HWND leaveTracked{}; // told by WM_MOUSELEAVE when the pointer leaves it

    std::vector<Timer> timers;
    UINT_PTR nextThreadTimer = 0x100;

    HWND capture{};
    HWND focus{};
    HWND active{};
    bool appActive = false;
    POINT cursorPos{};
    HCURSOR cursor{};
    int cursorCount = 0;
    BYTE asyncKeys[256] = {};
    BYTE syncKeys[256] = {};
    ClickRecord lastClick;
    std::deque<KeyChars> keyTexts; // text the back end's layout gave to recent key downs

    HandleTable<Hook> hooks{HandleKind::Hook};
    std::vector<HHOOK> mouseHooks;   // newest first
    std::vector<HookCall> hookCalls; // the hooks running now, innermost last

    std::map<HDC, DcInfo> dcs;
    DWORD msgTime = 0;
    POINT msgPos{};
    int sendDepth = 0;
    int crossSendDepth = 0; // running a SendMessageW from another thread
};

State& S();
void ResetState();
Backend& B();

// Internal SetWindowPos flags, as the system has them: the client area kept its
// size or place, and a minimise, maximise or restore changed the window's state.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;
constexpr UINT kStateChanged = 0x8000;

// Windows.
std::shared_ptr<Window> Get(HWND hwnd);
bool IsChildStyle(const Window& w);
HWND RootOf(HWND hwnd); // the nearest ancestor that is not a child window (itself for those)
HWND WindowOfNative(int native); // the top-level window shown in a native window
void AttachNative(Window& w);    // a new native window for a top-level or popup window
void NativeDestroyed(HWND hwnd); // another client destroyed the window's native
// A transparent popup with an owner has no pixels of its own: it draws into the
// surface of the window beneath it, its owner's top-level window.
bool IsOverlay(const Window& w);
HWND SurfaceHost(HWND hwnd);        // the window whose surface a window draws into
bool ChainVisible(const Window& w); // the window and every parent are visible
bool ChainEnabled(const Window& w);
std::vector<HWND>& SiblingList(const Window& w);
std::vector<HWND> Subtree(HWND hwnd); // the window and its descendants, pre-order
int SysColorOf(int index);

// Text of the A functions, through the process code page.
std::u16string WidenAnsi(const char* text);

// Geometry.
bool Contains(const RECT& r, POINT p);     // right and bottom exclusive
RECT NcInsets(DWORD style, DWORD exStyle); // frame thickness per side, caption included in top
RECT ScreenWindowRect(const Window& w);
RECT ScreenClientRect(const Window& w);
POINT ClientOrigin(const Window& w);  // screen
POINT SurfaceOrigin(const Window& w); // client origin relative to the root window's top-left
POINT WindowSurfaceOrigin(const Window& w);
RECT ClientArea(const Window& w); // (0, 0, width, height)
void SyncNative(Window& w);
void SyncNativeIcons(const Window& w);
void SyncClassIcons(const WindowClass& cls); // every top-level window of the class
// The desktop minimised, maximised or restored a top-level window.
void ApplyDesktopState(HWND hwnd, NativeState state);
// A press on the caption at `start` (screen) moves the top-level window.
void MoveByCaption(HWND hwnd, POINT start);
// What a press's loop does with a message it sees first: lets it keep its
// course, takes it, or ends the loop.
enum class Track { kPass, kTaken, kEnd };
// Runs the program's messages with the capture on hwnd while the left button is
// down (wm_move.cpp); `take` sees each first. Keys it passes are dropped; a quit
// ends the loop and is posted again for the program's own loop.
void TrackLeftButton(HWND hwnd, const std::function<Track(const MSG&)>& take);
// The caption's buttons (wm_caption.cpp), right to left, in window coordinates:
// close, maximise or restore, and minimise when the desktop gives it back.
struct CaptionButton {
    LRESULT hit = HTNOWHERE; // HTCLOSE, HTMAXBUTTON or HTMINBUTTON
    RECT rect{};
};
struct CaptionButtons {
    int count = 0;
    CaptionButton buttons[3];
};
CaptionButtons CaptionButtonsOf(const Window& w);
LRESULT CaptionButtonAt(const Window& w, POINT windowPoint); // HTNOWHERE off the buttons
bool DesktopGivesBackMinimized(const Window& w);
// Paints the buttons, `pressed` (a hit code) sunken.
void DrawCaptionButtons(HWND hwnd, LRESULT pressed);
// Follows a press on a caption button until the left button is let go; a
// release over it posts its command.
void PressCaptionButton(HWND hwnd, LRESULT hit);
LRESULT DefSetIcon(HWND hwnd, WPARAM which, LPARAM icon);
LRESULT DefGetIcon(HWND hwnd, WPARAM which);
void Restack();
void MarkMouseMoved();
HWND HitTestWindow(POINT screen, int* hit); // sends WM_NCHITTEST
LRESULT DefHitTest(const Window& w, POINT screen);

// Painting.
Region VisibleRegion(const Window& w, bool clientOnly); // surface coordinates
void InvalidateClient(HWND hwnd, const Region& clientRgn, UINT flags);
void InvalidateTree(HWND hwnd, bool frame); // the whole window and its children
void ExposeParentArea(const Window& w, const RECT& rectInParent);
void RefreshDcClips();
bool NeedsPaint(const Window& w);
HWND FindPaintWindow(HWND filter);
void ResizeSurface(Window& w);
void PresentDirty();
void DefEraseBackground(HWND hwnd, HDC dc);
void DefNcPaint(HWND hwnd);
void ForgetWindowDcs(HWND hwnd);
void NoteDcDrawn(HDC dc, const Region& surfaceRgn); // pixels of a window DC changed outside GDI

// GDI regions.
bool RegionFromHRGN(HRGN region, Region* out);
bool SetHRGNFromRegion(HRGN region, const Region& in);

// Queue.
LRESULT SendInternal(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostInternal(const MSG& msg);
void DropPostedFor(HWND hwnd);

// Input.
RawEvent NoteAsyncState(const BackendEvent& e);
bool ConvertRawInput(MSG* out);
void NoteKeyState(const MSG& msg);
bool RunMouseHooks(const MSG& msg, bool remove);
CursorShape ShapeOf(HCURSOR cursor);
void ResetCursors();
HCURSOR StandardCursor(int id);

// Focus and activation. Activation the desktop reported (`desktopFocus`) sets no
// desktop focus: by the time the event is read the focus may have moved on.
void ActivateWindow(HWND hwnd, int how, bool desktopFocus = false);
void WindowGoingAway(HWND hwnd, bool destroyed); // hidden or destroyed: move activation and focus
bool ConvertKeyEvent(const RawEvent& raw, MSG* out);
// Makes file dialogs run the message pump while they are open (wm_modal.cpp).
void InstallDialogPump();
// Asks every top-level window to end the session; true when all agreed (wm_session.cpp).
bool EndSession();
// The two halves: the question (a refusal is told at once), and the outcome told to the
// windows an agreed question asked (every top-level window when none was asked).
bool QueryEndSession();
void FinishEndSession(bool ended);
// Runs the session requests held meanwhile, then the session end of a signal
// that arrived since the last call; nothing while the session end is held.
void PullSignals();
// A session request of the desktop (SessionEnd, SessionQuery, SessionDie,
// SessionCancelled): run now, or kept for PullSignals while held.
void TakeSessionEvent(BackendEvent::Type type);
// Makes the new layout current; the active window gets WM_INPUTLANGCHANGE.
bool ConvertLayoutChange(const RawEvent& raw, MSG* out);
UINT ScanCodeOf(UINT vk, bool* extended);
// The US layout: the character a key gives, and the key that gives a character.
char16_t LayoutChar(UINT vk, bool shift, bool caps);
bool KeyForChar(char16_t c, UINT* vk, bool* shift);

// Timers.
void KillWindowTimers(HWND hwnd);
bool TakeTimerMessage(MSG* out, HWND filter, bool remove);
ULONGLONG NextTimerDue();

} // namespace yplat::wm
