// The headless test seam over the headless back end.
#include "platform/backend/headless/backend_headless.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/headless.h"
#include "platform/winres.h"
#include "platform/wm/wm_internal.h"

namespace yplat::headless {

namespace {

// Returns the active headless back end and installs one on first use, so a helper may be called
// before Reset. The window manager state is reset only along with such an install; later calls
// keep it.
HeadlessBackend& H() {
    if (HeadlessBackend* h = ActiveHeadless()) return *h;
    InstallBackend(std::make_unique<HeadlessBackend>());
    wm::ResetState();
    return *ActiveHeadless();
}

// Stamps the event with the window manager's current cursor position, so a button press or wheel
// turn lands where the last MoveMouse put the pointer unless something has moved it since.
void PushMouse(BackendEvent::Type type, int button, int delta, bool horizontal) {
    BackendEvent e;
    e.type = type;
    e.point = wm::S().cursorPos;
    e.button = button;
    e.delta = delta;
    e.horizontal = horizontal;
    H().Push(e);
}

void PushKey(BackendEvent::Type type, UINT vk, bool extended, const std::u16string& text = {}) {
    BackendEvent e;
    e.type = type;
    e.vk = vk;
    bool ext = false;
    // A VK_PACKET key stands for a character, not a physical key, so it takes scan code 0 instead
    // of a lookup.
    e.scan = vk == VK_PACKET ? 0 : wm::ScanCodeOf(vk, &ext);
    e.extended = extended || ext;
    e.text = text;
    H().Push(e);
}

} // namespace

// Unlike H(), installs a new back end even when one is already active.
void Reset() {
    InstallBackend(std::make_unique<HeadlessBackend>());
    wm::ResetState();
}

// The size goes to the back end and to the GDI layer, which must agree; the work area goes to the
// back end alone.
void SetScreen(int width, int height, const RECT& workArea) {
    H().SetScreen({width, height}, workArea);
    SetGdiScreenSize(width, height);
}

void MoveMouse(int x, int y) {
    BackendEvent e;
    e.type = BackendEvent::Type::MouseMove;
    e.point = {x, y};
    // H() may reset the window manager state on first use, so the cursor position is written after
    // this call.
    H().Push(e);
    // The pointer position is known at once, as a real pointer's would be.
    wm::S().cursorPos = {x, y};
}

void PressButton(int button) {
    PushMouse(BackendEvent::Type::ButtonDown, button, 0, false);
}
void ReleaseButton(int button) {
    PushMouse(BackendEvent::Type::ButtonUp, button, 0, false);
}

// Only queues the move, the press and the release; their effect shows once messages are pumped.
void Click(int x, int y, int button) {
    MoveMouse(x, y);
    PressButton(button);
    ReleaseButton(button);
}

void Wheel(int delta, bool horizontal) {
    PushMouse(BackendEvent::Type::Wheel, 0, delta, horizontal);
}

void KeyDown(UINT vk, bool extended) {
    PushKey(BackendEvent::Type::KeyDown, vk, extended);
}
void KeyUp(UINT vk, bool extended) {
    PushKey(BackendEvent::Type::KeyUp, vk, extended);
}

void PressKey(UINT vk) {
    KeyDown(vk);
    KeyUp(vk);
}

// Plays a character that has a key as real keystrokes, with Shift held around it if needed: Shift
// down, key down, key up, Shift up. The loop runs over UTF-16 units, so a surrogate pair is
// handled as two units.
void TypeText(const std::u16string& text) {
    for (char16_t c : text) {
        UINT vk = 0;
        bool shift = false;
        if (wm::KeyForChar(c, &vk, &shift)) {
            if (shift) KeyDown(VK_SHIFT);
            PressKey(vk);
            if (shift) KeyUp(VK_SHIFT);
        } else {
            // No key gives this character, so the key down carries it as text; the key up carries
            // none.
            PushKey(BackendEvent::Type::KeyDown, VK_PACKET, false, std::u16string(1, c));
            PushKey(BackendEvent::Type::KeyUp, VK_PACKET, false);
        }
    }
}

void RequestClose(HWND topLevel) {
    auto w = wm::Get(topLevel);
    // A handle without a window or without a native is ignored and nothing is queued, as in the
    // other helpers here that send an event to a native.
    if (!w || !w->native) return;
    BackendEvent e;
    e.type = BackendEvent::Type::CloseRequest;
    e.native = w->native;
    H().Push(e);
}

void DestroyFromOutside(HWND topLevel) {
    auto w = wm::Get(topLevel);
    if (!w || !w->native) return;
    // The back end destroys the native before the event is queued, so the program hears of it
    // after the fact.
    H().DestroyNative(w->native);
    BackendEvent e;
    e.type = BackendEvent::Type::Destroyed;
    e.native = w->native;
    H().Push(e);
}

void FocusElsewhere() {
    BackendEvent e;
    e.type = BackendEvent::Type::FocusLost;
    H().Push(e);
}

void SwitchKeyboardLayout(LANGID language) {
    BackendEvent e;
    e.type = BackendEvent::Type::LayoutChanged;
    e.language = language;
    H().Push(e);
}

bool EndSession() {
    BackendEvent e;
    e.type = BackendEvent::Type::SessionEnd;
    H().Push(e);
    // The program must handle the event before the answer is read; without this pump the back end
    // would return whatever it held before.
    PumpMessages();
    return H().SessionEndAnswer();
}

// Asks the question alone, by the same push, pump and read as EndSession; FinishEndSession then
// delivers the outcome.
bool QueryEndSession() {
    BackendEvent e;
    e.type = BackendEvent::Type::SessionQuery;
    H().Push(e);
    PumpMessages();
    return H().SessionEndAnswer();
}

void FinishEndSession(bool ended) {
    BackendEvent e;
    e.type = ended ? BackendEvent::Type::SessionDie : BackendEvent::Type::SessionCancelled;
    H().Push(e);
    PumpMessages();
}

void FocusReturns(HWND topLevel) {
    auto w = wm::Get(topLevel);
    if (!w || !w->native) return;
    BackendEvent e;
    e.type = BackendEvent::Type::FocusGained;
    e.native = w->native;
    H().Push(e);
}

void DesktopHoldsKeys(const std::vector<UINT>& held) {
    BackendEvent e;
    e.type = BackendEvent::Type::KeysHeld;
    for (UINT vk : held) {
        bool ext = false;
        const UINT scan = wm::ScanCodeOf(vk, &ext);
        e.held.push_back({vk, scan, ext});
    }
    H().Push(e);
}

void SetDesktopRestoresMinimized(bool on) {
    H().SetRestoresMinimized(on);
}

void SetDesktopMovesWindows(bool on) {
    H().SetMovesNatives(on);
}

std::vector<POINT> DesktopMovesTaken() {
    return H().MovesTaken();
}

void DesktopMoves(HWND topLevel, const RECT& screenRect) {
    auto w = wm::Get(topLevel);
    if (!w || !w->native) return;
    BackendEvent e;
    e.type = BackendEvent::Type::Configured;
    e.native = w->native;
    e.rect = screenRect;
    H().Push(e);
}

void DesktopMaximizes(HWND topLevel) {
    auto w = wm::Get(topLevel);
    if (!w || !w->native) return;
    BackendEvent e;
    e.type = BackendEvent::Type::StateChanged;
    e.native = w->native;
    e.state = NativeState::Maximized;
    H().Push(e);
}

void AdvanceTime(DWORD ms) {
    H().Advance(ms);
}
ULONGLONG Now() {
    return H().NowMs();
}

// Dispatches queued messages and returns how many. The cap of 100000 keeps a program that goes on
// posting messages from hanging the caller.
int PumpMessages() {
    int count = 0;
    MSG m;
    while (count < 100000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PeekMessageW has already removed WM_QUIT, so it is posted again with its exit code
            // for the next loop to see. It is not counted.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
        ++count;
    }
    return count;
}

void QueueMessageBoxAnswer(int answer) {
    H().QueueMessageBoxAnswer(answer);
}

std::vector<MessageBoxRecord> MessageBoxes() {
    std::vector<MessageBoxRecord> out;
    for (const auto& b : H().MessageBoxes())
        out.push_back({b.text, b.caption, b.type, b.answer});
    return out;
}

// Reads from the surface of the window's host, after shifting the point by the origin of the
// window or of its client area. With an origin of (8, 30), the point (2, 5) reads surface pixel
// (10, 35). A missing window, a missing surface or a point outside gives 0xFFFFFFFF, which no real
// pixel can equal because RGB leaves the top byte zero.
COLORREF ReadPixel(HWND hwnd, int x, int y, bool window) {
    auto w = wm::Get(hwnd);
    auto root = wm::Get(wm::SurfaceHost(hwnd));
    if (!w || !root || !root->surface) return 0xFFFFFFFF;
    const POINT o = window ? wm::WindowSurfaceOrigin(*w) : wm::SurfaceOrigin(*w);
    const int sx = o.x + x, sy = o.y + y;
    const Surface& s = *root->surface;
    if (sx < 0 || sy < 0 || sx >= s.Width() || sy >= s.Height()) return 0xFFFFFFFF;
    const std::uint32_t px = s.Row(sy)[sx];
    // The surface keeps red in bits 16 to 23 while a COLORREF keeps it in the lowest byte, so
    // 0x112233 comes back as 0x332211.
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}

// Either pointer may be null; when there is no cursor image both are left untouched.
bool ShownCursorImage(POINT* hotspot, SIZE* size) {
    const IconImage* image = H().CursorImage();
    if (!image) return false;
    if (hotspot) *hotspot = image->hotspot;
    if (size) *size = {image->width, image->height};
    return true;
}

bool NativeVisible(HWND topLevel) {
    auto w = wm::Get(topLevel);
    if (!w || !w->native) return false;
    const auto* n = H().FindNative(w->native);
    // The window may hold an id the back end no longer knows, which counts as not visible.
    return n && n->visible;
}

bool NativeImeEnabled(HWND topLevel) {
    auto w = wm::Get(topLevel);
    if (!w || !w->native) return false;
    const auto* n = H().FindNative(w->native);
    return n && n->imeEnabled;
}

} // namespace yplat::headless
