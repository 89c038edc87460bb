// Keyboard input and its state tables, the key map, TranslateMessage, and the
// focus and activation model.
#include "platform/wm/wm_internal.h"

#include "platform/imm_backend.h"
#include "platform/wingdi_font.h"
#include "platform/winlocale.h"

#include <algorithm>
#include <cstring>

namespace yplat::wm {

namespace {

// Turns raw key events into messages and characters, and moves focus and activation between
// windows. One built-in key table serves scan codes, characters and the reverse lookups.
// ConvertKeyEvent makes a key message and queues the event's text beside it; TranslateMessage
// later finds that text by the same message, or falls back to the table, and posts the characters.
// SetFocus activates the root window first, and the default answer to WM_ACTIVATE calls SetFocus
// in turn, so both compare the shared focus and active window with their own target before going
// on.
struct KeyRow {
    UINT vk;
    UINT scan;
    bool extended;
    // Zero marks a key that types nothing.
    char16_t plain;
    char16_t shifted;
};

// Searches run from the front and stop at the first match, so row order matters where keys share a
// character or scan code. Scan 0x35 is both the slash and the keypad's divide, told apart by the
// extended flag.
const std::vector<KeyRow>& KeyTable() {
    static const std::vector<KeyRow> rows = [] {
        std::vector<KeyRow> r = {{VK_ESCAPE, 0x01, false, 27, 27},
                                 {VK_BACK, 0x0E, false, 8, 8},
                                 {VK_TAB, 0x0F, false, 9, 9},
                                 {VK_RETURN, 0x1C, false, 13, 13},
                                 {VK_CONTROL, 0x1D, false, 0, 0},
                                 {VK_SHIFT, 0x2A, false, 0, 0},
                                 {VK_MENU, 0x38, false, 0, 0},
                                 {VK_SPACE, 0x39, false, ' ', ' '},
                                 {VK_CAPITAL, 0x3A, false, 0, 0},
                                 {VK_OEM_MINUS, 0x0C, false, '-', '_'},
                                 {VK_OEM_PLUS, 0x0D, false, '=', '+'},
                                 {VK_OEM_4, 0x1A, false, '[', '{'},
                                 {VK_OEM_6, 0x1B, false, ']', '}'},
                                 {VK_OEM_1, 0x27, false, ';', ':'},
                                 {VK_OEM_7, 0x28, false, '\'', '"'},
                                 {VK_OEM_3, 0x29, false, '`', '~'},
                                 {VK_OEM_5, 0x2B, false, '\\', '|'},
                                 {VK_OEM_COMMA, 0x33, false, ',', '<'},
                                 {VK_OEM_PERIOD, 0x34, false, '.', '>'},
                                 {VK_OEM_2, 0x35, false, '/', '?'},
                                 {VK_MULTIPLY, 0x37, false, '*', '*'},
                                 {VK_NUMLOCK, 0x45, false, 0, 0},
                                 {VK_SCROLL, 0x46, false, 0, 0},
                                 {VK_SUBTRACT, 0x4A, false, '-', '-'},
                                 {VK_ADD, 0x4E, false, '+', '+'},
                                 {VK_DECIMAL, 0x53, false, '.', '.'},
                                 {VK_DIVIDE, 0x35, true, '/', '/'},
                                 {VK_HOME, 0x47, true, 0, 0},
                                 {VK_UP, 0x48, true, 0, 0},
                                 {VK_PRIOR, 0x49, true, 0, 0},
                                 {VK_LEFT, 0x4B, true, 0, 0},
                                 {VK_RIGHT, 0x4D, true, 0, 0},
                                 {VK_END, 0x4F, true, 0, 0},
                                 {VK_DOWN, 0x50, true, 0, 0},
                                 {VK_NEXT, 0x51, true, 0, 0},
                                 {VK_INSERT, 0x52, true, 0, 0},
                                 {VK_DELETE, 0x53, true, 0, 0},
                                 {VK_LWIN, 0x5B, true, 0, 0},
                                 {VK_APPS, 0x5D, true, 0, 0},
                                 {VK_F11, 0x57, false, 0, 0},
                                 {VK_F12, 0x58, false, 0, 0},
                                 {VK_PAUSE, 0x45, true, 0, 0}};
        const char* digitsShifted = ")!@#$%^&*(";
        // Zero comes after nine on the keyboard: '1' gets 0x02, '9' gets 0x0A and '0' gets 0x0B.
        for (UINT d = 0; d < 10; ++d)
            r.push_back({'0' + d, d == 0 ? 0x0Bu : 0x01u + d, false, static_cast<char16_t>('0' + d),
                         static_cast<char16_t>(digitsShifted[d])});
        // Indexed by letter, while the codes follow the keyboard's rows: Q, at index 16, has 0x10.
        const UINT letterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        for (UINT i = 0; i < 26; ++i)
            r.push_back({'A' + i, letterScans[i], false, static_cast<char16_t>('a' + i),
                         static_cast<char16_t>('A' + i)});
        for (UINT i = 0; i < 10; ++i)
            r.push_back({VK_F1 + i, 0x3B + i, false, 0, 0});
        // Indexed by digit. The codes are shared with the navigation keys, so 0x47 is both keypad
        // 7 and Home, and Home's row carries the extended flag.
        const UINT padScans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
        for (UINT i = 0; i < 10; ++i)
            r.push_back({VK_NUMPAD0 + i, padScans[i], false, static_cast<char16_t>('0' + i),
                         static_cast<char16_t>('0' + i)});
        return r;
    }();
    return rows;
}

// Left and right modifiers have no rows of their own; pass them through GenericVk first or the
// result is null.
const KeyRow* RowOf(UINT vk) {
    for (const KeyRow& r : KeyTable())
        if (r.vk == vk) return &r;
    return nullptr;
}

UINT GenericVk(UINT vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// Prefers the text that came with this very key press and uses the key table only when that was
// empty. The queued entry is removed once matched, so translating the same message twice falls
// back to the table the second time.
std::u16string TextForKey(const MSG& m) {
    State& s = S();
    for (auto it = s.keyTexts.begin(); it != s.keyTexts.end(); ++it)
        if (it->msg.message == m.message && it->msg.wParam == m.wParam &&
            it->msg.lParam == m.lParam && it->msg.time == m.time && it->msg.hwnd == m.hwnd) {
            std::u16string text = it->text;
            s.keyTexts.erase(it);
            // VK_PACKET has no table row, so its text is final even when empty.
            if (!text.empty() || m.wParam == VK_PACKET) return text;
            break;
        }
    const UINT vk = static_cast<UINT>(m.wParam);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool caps = GetKeyState(VK_CAPITAL) & 1;
    // The table gives nothing for Ctrl with Alt. A character typed with AltGr has to come from the
    // event's own text, returned above.
    if (ctrl && alt) return {};
    if (ctrl) {
        // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 'C' - 'A' + 1 = 3.
        if (vk >= 'A' && vk <= 'Z') return std::u16string(1, static_cast<char16_t>(vk - 'A' + 1));
        if (vk == VK_OEM_4) return u"\x1B";
        if (vk == VK_OEM_5) return u"\x1C";
        if (vk == VK_OEM_6) return u"\x1D";
        if (vk == VK_BACK) return u"\x7F";
        if (vk == VK_RETURN) return u"\n";
        if (vk == VK_SPACE) return u" ";
        return {};
    }
    const char16_t c = LayoutChar(vk, shift, caps);
    return c ? std::u16string(1, c) : std::u16string();
}

// Decides which windows may be activated unasked when another one leaves. ActivateWindow does not
// apply it, so a direct request can still activate a tool window or a bare popup.
bool Activatable(const Window& w, HWND except) {
    return w.hwnd != except && (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED) &&
           !(w.style & WS_MINIMIZE) && !(w.exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) &&
           !((w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION) && !w.destroying;
}

// The owner comes first, so closing a dialog goes back to the window that opened it; then the
// first fit in list order. Null leaves the application inactive.
HWND NextToActivate(HWND leaving) {
    auto w = Get(leaving);
    if (w && w->owner)
        if (auto o = Get(w->owner); o && Activatable(*o, leaving)) return w->owner;
    for (HWND t : S().topLevels)
        if (auto c = Get(t); c && Activatable(*c, leaving)) return t;
    return nullptr;
}

// The character set WM_INPUTLANGCHANGE names for a layout's language.
WPARAM CharsetOfLanguage(LANGID language) {
    struct Row {
        unsigned primary;
        WPARAM charset;
    };
    static constexpr Row kRows[] = {
        {0x11, SHIFTJIS_CHARSET},   {0x12, HANGEUL_CHARSET},    {0x19, RUSSIAN_CHARSET},
        {0x22, RUSSIAN_CHARSET},    {0x23, RUSSIAN_CHARSET},    {0x02, RUSSIAN_CHARSET},
        {0x08, GREEK_CHARSET},      {0x1F, TURKISH_CHARSET},    {0x0D, HEBREW_CHARSET},
        {0x01, ARABIC_CHARSET},     {0x1E, THAI_CHARSET},       {0x2A, VIETNAMESE_CHARSET},
        {0x25, BALTIC_CHARSET},     {0x26, BALTIC_CHARSET},     {0x27, BALTIC_CHARSET},
        {0x05, EASTEUROPE_CHARSET}, {0x15, EASTEUROPE_CHARSET}, {0x0E, EASTEUROPE_CHARSET},
        {0x1B, EASTEUROPE_CHARSET}, {0x24, EASTEUROPE_CHARSET}, {0x1A, EASTEUROPE_CHARSET},
        {0x18, EASTEUROPE_CHARSET},
    };
    // The low ten bits are the primary language and the rest the sublanguage. 0x0804 gives 4 and
    // 2, so GB2312; 0x0404 gives 4 and 1, so Big5.
    const unsigned primary = language & 0x3FFu;
    if (primary == LANG_CHINESE) {
        const int sub = language >> 10;
        return sub == SUBLANG_CHINESE_SIMPLIFIED || sub == 4 ? GB2312_CHARSET : CHINESEBIG5_CHARSET;
    }
    for (const Row& r : kRows)
        if (r.primary == primary) return r.charset;
    return ANSI_CHARSET;
}

} // namespace

char16_t LayoutChar(UINT vk, bool shift, bool caps) {
    const KeyRow* r = RowOf(vk);
    if (!r || !r->plain) return 0;
    bool upper = shift;
    // Caps Lock affects letters only and cancels out with Shift: both together give 'a', while
    // Caps Lock with '1' is still '1'.
    if (vk >= 'A' && vk <= 'Z' && caps) upper = !upper;
    return upper ? r->shifted : r->plain;
}

bool KeyForChar(char16_t c, UINT* vk, bool* shift) {
    for (const KeyRow& r : KeyTable()) {
        // Keypad keys are passed over so that a character leads to the main block: '*' gives the 8
        // key with Shift, not VK_MULTIPLY.
        if (r.vk >= VK_NUMPAD0 && r.vk <= VK_DIVIDE) continue;
        if (r.plain == c) {
            *vk = r.vk;
            *shift = false;
            return true;
        }
        if (r.shifted == c) {
            *vk = r.vk;
            *shift = true;
            return true;
        }
    }
    return false;
}

// Right Shift has a scan code of its own, while right Ctrl and Alt reuse the left key's code with
// the extended flag: VK_RCONTROL gives 0x1D, extended. An unknown key gives 0.
UINT ScanCodeOf(UINT vk, bool* extended) {
    if (vk == VK_RSHIFT) {
        *extended = false;
        return 0x36;
    }
    const bool right = vk == VK_RCONTROL || vk == VK_RMENU;
    const KeyRow* r = RowOf(GenericVk(vk));
    *extended = right || (r && r->extended);
    return r ? r->scan : 0;
}

namespace {

// The message a key event makes for its target.
MSG KeyMessage(const RawEvent& raw, HWND target) {
    const State& s = S();
    const BackendEvent& e = raw.e;
    const UINT vk = GenericVk(e.vk);
    const bool down = e.type == BackendEvent::Type::KeyDown;
    bool extended = e.extended;
    UINT scan = e.scan;
    // Looks up the event's own code, not the generic vk, which would lose the extended flag of a
    // right-hand key.
    if (!scan) scan = ScanCodeOf(e.vk, &extended);
    // The release of Alt itself counts as Alt held, whatever the event's modifier flag says.
    const bool altHeld = raw.alt || (!down && vk == VK_MENU);
    // Ctrl with Alt stays an ordinary key message. Without a focus window the key goes to the
    // active window as a system key.
    const bool sys = (altHeld && !raw.ctrl) || vk == VK_F10 || vk == VK_MENU || !s.focus;
    const UINT message =
        sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The repeat count is always 1. A first press of A, scan 0x1E, gives 0x001E0001, and its
    // release 0xC01E0001, with bits 30 and 31 set. The cast through LONG below extends the sign
    // where LPARAM is wider.
    DWORD lp = 1 | ((scan & 0xFF) << 16);
    if (extended) lp |= 1u << 24;
    if (altHeld && !raw.ctrl) lp |= 1u << 29;
    if (raw.wasDown || !down) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    return MSG{target,
               message,
               vk,
               static_cast<LPARAM>(static_cast<LONG>(lp)),
               static_cast<DWORD>(e.time),
               s.cursorPos};
}

// A hidden top-level window one of whose own windows is shown in its place
// (the print preview over the main window).
bool StoodInFor(HWND root) {
    auto r = Get(root);
    if (!r || (r->style & WS_VISIBLE)) return false;
    for (HWND t : S().topLevels)
        if (auto w = Get(t); w && w->owner == root && (w->style & WS_VISIBLE)) return true;
    return false;
}

} // namespace

bool ConvertKeyEvent(const RawEvent& raw, MSG* out) {
    State& s = S();
    const HWND target = s.focus ? s.focus : s.active;
    *out = KeyMessage(raw, target);
    // A disabled window takes no keys, as it takes no clicks: a modal loop runs over it;
    // nor does one hidden behind a window that stands in for it.
    // The key state still follows, so that a Ctrl let go meanwhile is up afterwards.
    auto w = Get(target);
    if (!w || !ChainEnabled(*w) || StoodInFor(RootOf(target))) {
        NoteKeyState(*out);
        return false;
    }
    if (raw.e.type == BackendEvent::Type::KeyDown) {
        // Stored with the finished message, because TextForKey matches on the message's fields.
        s.keyTexts.push_back({*out, raw.e.text});
        // Presses that are never translated would pile up here, so beyond 64 the oldest text is
        // dropped.
        if (s.keyTexts.size() > 64) s.keyTexts.pop_front();
    }
    return true;
}

bool ConvertLayoutChange(const RawEvent& raw, MSG* out) {
    State& s = S();
    const LANGID language = raw.e.language;
    // The language fills both halves of the handle: 0x0409 becomes 0x04090409.
    const HKL hkl = reinterpret_cast<HKL>(static_cast<ULONG_PTR>(MAKELONG(language, language)));
    if (GetKeyboardLayout(0) == hkl) return false;
    // The switch happens even when there is no active window to tell; false then only means that
    // no message was made.
    ActivateKeyboardLayout(hkl, 0);
    if (!s.active || !Get(s.active)) return false;
    *out = MSG{s.active,
               WM_INPUTLANGCHANGE,
               CharsetOfLanguage(language),
               reinterpret_cast<LPARAM>(hkl),
               static_cast<DWORD>(raw.e.time),
               s.cursorPos};
    return true;
}

// Null makes the whole application inactive, and a child stands for its root window. The old
// window is told first, then all top-level windows if the application's own state changed, then
// the new one. Each step may run program code that activates something else, in which case the
// rest is dropped.
void ActivateWindow(HWND hwnd, int how, bool desktopFocus) {
    State& s = S();
    HWND next = hwnd ? RootOf(hwnd) : nullptr;
    if (next && !Get(next)) next = nullptr;
    if (next == s.active && (next != nullptr) == s.appActive) return;
    const HWND old = s.active;
    // SWP_NOACTIVATE keeps the raise from starting another activation.
    if (next && next != old)
        SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (old && old != next && Get(old)) {
        SendInternal(old, WM_NCACTIVATE, FALSE, 0);
        SendInternal(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                     reinterpret_cast<LPARAM>(next));
    }
    s.active = next;
    const bool wasActive = s.appActive;
    s.appActive = next != nullptr;
    if (wasActive != s.appActive) {
        // Goes through a copy, since a WM_ACTIVATEAPP handler may create or destroy top-level
        // windows.
        const std::vector<HWND> tops = s.topLevels;
        for (HWND t : tops)
            SendInternal(t, WM_ACTIVATEAPP, s.appActive ? TRUE : FALSE, 0);
    }
    if (!next || s.active != next || !Get(next)) {
        if (!next && s.focus) SetFocus(nullptr);
        return;
    }
    SendInternal(next, WM_NCACTIVATE, TRUE, 0);
    if (s.active != next) return;
    SendInternal(next, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(how), IsIconic(next) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    // With desktopFocus set, the native window is not asked to take the focus.
    if (auto w = Get(next); w && w->native && !desktopFocus) B().FocusNative(w->native);
    // Clears a focus still left in another window's tree when the new window did not take it
    // during WM_ACTIVATE.
    if (s.active == next && s.focus && RootOf(s.focus) != next) SetFocus(nullptr);
}

// Moves focus, activation and capture off a window that is being hidden or destroyed. It must run
// while the handle can still be looked up, or it does nothing.
void WindowGoingAway(HWND hwnd, bool destroyed) {
    State& s = S();
    auto w = Get(hwnd);
    if (!w) return;
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus)) && IsChildStyle(*w)) {
        auto p = Get(w->parent);
        // The parent inherits the focus only if it is visible and the child is not being
        // destroyed; otherwise nobody has it.
        SetFocus(p && ChainVisible(*p) && !destroyed ? w->parent : nullptr);
    }
    if (s.active == hwnd) {
        ActivateWindow(NextToActivate(hwnd), WA_ACTIVE);
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) SetFocus(nullptr);
    }
    if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture))) {
        // A dying window loses the capture by a plain reset, without going through ReleaseCapture.
        if (destroyed || w->destroying)
            s.capture = nullptr;
        else
            ReleaseCapture();
    }
}

} // namespace yplat::wm

using namespace yplat;
using namespace yplat::wm;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    const std::u16string text = TextForKey(*msg);
    if (text.empty()) return FALSE;
    const UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Text of several UTF-16 units gives one message for each, so a surrogate pair arrives as two.
    // All carry the key's own lParam and time.
    for (char16_t c : text)
        PostInternal(MSG{msg->hwnd, charMsg, c, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

SHORT GetKeyState(int vk) {
    const BYTE k = S().syncKeys[vk & 0xFF];
    // A pressed key gives a negative value, which is what callers test, and bit 0 keeps the
    // toggle: 0x81 becomes 0xFF81.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    return static_cast<SHORT>((S().asyncKeys[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    // The caller's buffer must hold 256 bytes.
    std::memcpy(state, S().syncKeys, 256);
    return TRUE;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
    bool ext = false;
    switch (mapType) {
    case MAPVK_VK_TO_VSC:
        return ScanCodeOf(code, &ext);
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
        for (const KeyRow& r : KeyTable())
            if (r.scan == code && !r.extended && !(r.vk >= VK_NUMPAD0 && r.vk <= VK_NUMPAD9)) {
                // The table knows only the side-neutral modifiers, so the EX form names the left
                // one: 0x2A gives VK_LSHIFT. Right Shift has no row and is answered after the
                // loop.
                if (mapType == MAPVK_VSC_TO_VK_EX && r.vk == VK_SHIFT) return VK_LSHIFT;
                if (mapType == MAPVK_VSC_TO_VK_EX && r.vk == VK_CONTROL) return VK_LCONTROL;
                if (mapType == MAPVK_VSC_TO_VK_EX && r.vk == VK_MENU) return VK_LMENU;
                return r.vk;
            }
        if (code == 0x36) return mapType == MAPVK_VSC_TO_VK_EX ? VK_RSHIFT : VK_SHIFT;
        return 0;
    case MAPVK_VK_TO_CHAR: {
        const KeyRow* r = RowOf(code);
        if (!r) return 0;
        // Letters answer with their capital, though the table's plain character is the small one.
        if (code >= 'A' && code <= 'Z') return code;
        return r->plain;
    }
    default:
        return 0;
    }
}

HWND SetFocus(HWND hwnd) {
    State& s = S();
    const HWND prev = s.focus;
    if (!hwnd) {
        if (!prev) return nullptr;
        s.focus = nullptr;
        if (Get(prev)) SendInternal(prev, WM_KILLFOCUS, 0, 0);
        return prev;
    }
    auto w = Get(hwnd);
    if (!w || hwnd == s.desktop || w->destroying) {
        // Only an unknown handle sets the error; the desktop and a window being destroyed just
        // return null.
        if (!w) SetLastError(1400);
        return nullptr;
    }
    if (hwnd == prev) return prev;
    const HWND root = RootOf(hwnd);
    if (root != s.active) {
        ActivateWindow(root, WA_ACTIVE);
        // Activation may already have given hwnd the focus through the default WM_ACTIVATE, or
        // destroyed it; going on would send the focus messages twice or to nobody.
        if (s.focus == hwnd || !Get(hwnd)) return prev;
    }
    // Read again because activation may have moved the focus since prev was taken; WM_KILLFOCUS
    // must go to the present holder.
    const HWND old = s.focus;
    // Changed before either message is sent, so GetFocus inside a WM_KILLFOCUS handler already
    // names the new window.
    s.focus = hwnd;
    UpdateImeState(hwnd);
    if (old && Get(old)) SendInternal(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the window, and then
    // WM_SETFOCUS would be false news.
    if (s.focus == hwnd && Get(hwnd))
        SendInternal(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return S().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    const HWND prev = S().active;
    if (hwnd && !Get(hwnd)) return nullptr;
    ActivateWindow(hwnd, WA_ACTIVE);
    return prev;
}

HWND GetActiveWindow() {
    return S().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!Get(hwnd)) return FALSE;
    ActivateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    // Foreground and active are one state here, so this is null while the application is inactive.
    return S().active;
}
