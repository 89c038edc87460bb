// Key messages into key events, and the key pipeline.
#include "window/ywin3.h"

#include "foundation/ytextconv.h"

namespace {

bool IsHighSurrogate(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool IsFunctionKey(std::uint32_t key) {
    return key >= VK_F1 && key <= VK_F12;
}

// Maps a modifier key to its pending bit. Other keys give 0, which ends a pending modifier when
// KeyDownPart stores the result.
std::uint16_t PendingOf(std::uint32_t key) {
    switch (key) {
    case VK_MENU:
        return YWin3::kPendingAlt;
    case VK_SHIFT:
        return YWin3::kPendingShift;
    case VK_CONTROL:
        return YWin3::kPendingCtrl;
    default:
        return 0;
    }
}

} // namespace

YChar YWin3::TypedChar(std::uint32_t unit, std::uint32_t* kind) {
    *kind = 0;
    // The first half of a pair only waits here: kind stays 0, so CharPart does not run for it.
    if (IsHighSurrogate(unit)) {
        pendingHighSurrogate_ = static_cast<char16_t>(unit);
        return {};
    }
    std::uint32_t code = unit;
    if (IsLowSurrogate(unit)) {
        if (!pendingHighSurrogate_) return {};
        // Joins the halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        code = 0x10000 + ((pendingHighSurrogate_ - 0xD800u) << 10) + (unit - 0xDC00u);
    }
    // Also drops a first half that was followed by an ordinary character instead of its second
    // half.
    pendingHighSurrogate_ = 0;
    // The full code point is classified; the keyboard charset is only a
    // preference.
    const YChar c = YChar_FromUnicode(code, keyboardCharset_);
    // Control codes such as Tab (9) and Enter (13) stay without a kind, so they act through their
    // key-down message alone.
    if (code >= 0x20 && c.charset != kCharsetControl) *kind = YKeyEvent::kChar;
    return c;
}

YKeyEvent YWin3::BuildKeyEvent(const YMsg* msg) {
    YKeyEvent event;
    // A virtual key for the key messages, but a UTF-16 unit for WM_CHAR.
    const WORD raw = LOWORD(msg->wParam);
    YKey& key = event.key;
    key.key = YKey_FromVirtualKey(raw);
    if (GetKeyState(VK_SHIFT) < 0) key.modifiers |= YKey::kShift;
    if (GetKeyState(VK_CONTROL) < 0) key.modifiers |= YKey::kCtrl;
    // Bit 29 of lParam tells that Alt was down when the message was made.
    if (static_cast<DWORD>(msg->lParam) & (1u << 29)) key.modifiers |= YKey::kAlt;
    key.mapped = MapVirtualKeyA(raw, MAPVK_VK_TO_CHAR);
    key.raw = raw;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        event.kind = key.key ? YKeyEvent::kDown : YKeyEvent::kIgnored;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        event.kind = key.key ? YKeyEvent::kUp : YKeyEvent::kIgnored;
        break;
    case WM_CHAR:
        event.character = TypedChar(raw, &event.kind);
        break;
    default:
        break;
    }
    // The low word is the repeat count. A message that stands for several repeats is ignored.
    if (LOWORD(msg->lParam) > 1) event.kind |= YKeyEvent::kIgnored;
    return event;
}

void YWin3::OnKeyMessage(YMsg* msg) {
    // The grabbing window builds the event itself, with its own charset and surrogate state. The
    // second test keeps it from forwarding to itself forever.
    if (YKeyboardGrab && YKeyboardGrab != this) {
        YKeyboardGrab->OnKeyMessage(msg);
        return;
    }
    OnKeyEvent(BuildKeyEvent(msg));
}

// A key passes on only into a window that takes input: not into one that a
// modal loop disabled, nor into one hidden while another stands in for it.
void YWin3::Bubble(const YKeyEvent& event) {
    YWin3* target = YWin3_KeyLevel(KeyTarget());
    // The event runs through the target's whole pipeline, starting with its hot keys, and may
    // bubble on from there.
    if (target && target->TakesInput()) target->OnKeyEvent(event);
}

bool YWin3::WalkOrMnemonic(const YKey& key) {
    if (!Children()) return false;
    // Function keys are left out so that combinations such as Alt+F4 are not taken for mnemonics.
    if ((focusFlags_ & kFocusMnemonics) && key.IsAlt() && key.key != VK_MENU &&
        !IsFunctionKey(key.key))
        return FocusByMnemonic(key.key);
    if ((focusFlags_ & kFocusTabWalk) && key.key == VK_TAB)
        return FocusNextControl(key.IsShift() ? 1 : 0);
    return false;
}

// A key press taken at this level never reaches the levels above, so a
// modifier pending there is no longer alone.
void YWin3::EndPendingAbove() {
    for (YWin3* level = YWin3_KeyLevel(KeyTarget()); level;
         level = YWin3_KeyLevel(level->KeyTarget()))
        level->keyState_ &= ~kPendingMask;
}

void YWin3::KeyDownPart(const YKeyEvent& event) {
    const YKey& key = event.key;
    if ((key.modifiers & YKey::kAnyModifier) && OnHotKey(this, key, 1)) {
        EndPendingAbove();
        return;
    }
    // Each press replaces the pending modifier. Shift sets kPendingShift; pressing A before Shift
    // is released resets it to 0, so the release no longer counts as a lone Shift.
    keyState_ = static_cast<std::uint16_t>((keyState_ & ~kPendingMask) | PendingOf(key.key));
    if (WalkOrMnemonic(key)) {
        EndPendingAbove();
        return;
    }
    bool stop = (focusFlags_ & kFocusStopKeys) != 0;
    OnKeyDown(key, &stop);
    // Runs after the handler, because it may clear the stop that the handler set.
    FilterSysKey(key, &stop);
    if (stop)
        EndPendingAbove();
    else
        Bubble(event);
}

void YWin3::CharPart(const YKeyEvent& event) {
    const YKey& key = event.key;
    // The last argument tells the two offers apart: 1 for a key press, 0 for a character.
    if ((key.modifiers & YKey::kAnyModifier) && OnHotKey(this, key, 0)) return;
    keyState_ &= ~kPendingMask;
    if (!(keyState_ & kComposing)) {
        bool stop = (focusFlags_ & kFocusStopKeys) != 0;
        YStr text;
        OnChar(event.character, &text, &stop);
        FilterSysKey(key, &stop);
        if (!stop) Bubble(event);
    }
    keyState_ &= ~(kShiftAloneSent | kCtrlAloneSent);
}

void YWin3::LoneModifier(YKey key, std::uint32_t code, bool* stop) {
    // The key is a copy, so the original event still bubbles with its real key code and each level
    // can detect the lone modifier for itself.
    key.key = code;
    OnKeyDown(key, stop);
}

void YWin3::KeyUpPart(const YKeyEvent& event) {
    const YKey& key = event.key;
    // Read before OnKeyUp, whose override could change keyState_.
    const std::uint16_t pending = keyState_ & kPendingMask;
    bool stop = (focusFlags_ & kFocusStopKeys) != 0;
    OnKeyUp(key, &stop);
    switch (key.key) {
    case VK_SHIFT:
        if (pending == kPendingShift) {
            keyState_ |= kShiftAloneSent;
            LoneModifier(key, kKeyShiftAlone, &stop);
        }
        break;
    case VK_CONTROL:
        if (pending == kPendingCtrl) {
            keyState_ |= kCtrlAloneSent;
            LoneModifier(key, kKeyCtrlAlone, &stop);
        }
        break;
    case VK_MENU:
        // Clears stop first, so the lone Alt handler starts from the filtered value.
        FilterSysKey(key, &stop);
        if (pending == kPendingAlt) LoneModifier(key, kKeyAltAlone, &stop);
        break;
    default:
        break;
    }
    if (KeyTarget()) {
        FilterSysKey(key, &stop);
        if (!stop) Bubble(event);
    }
    keyState_ &= ~kPendingMask;
}

void YWin3::OnKeyEvent(YKeyEvent event) {
    if ((keyState_ & kComposing) || (event.kind & YKeyEvent::kIgnored)) {
        // A dropped key still ends the pending modifier, so a Shift held around it is not reported
        // as alone.
        keyState_ &= ~kPendingMask;
        return;
    }
    // The kinds are bits tested one by one, not exclusive cases.
    if (event.kind & YKeyEvent::kDown) KeyDownPart(event);
    if (event.kind & YKeyEvent::kChar) CharPart(event);
    if (event.kind & YKeyEvent::kUp) KeyUpPart(event);
}

void YWin3::PassTabToParent() {
    YWin3* target = YWin3_KeyLevel(KeyTarget());
    if (!target) return;
    // Builds a Tab press without setting a modifier, so the target walks forward.
    YKeyEvent event;
    event.key.key = VK_TAB;
    event.kind = YKeyEvent::kDown;
    target->OnKeyEvent(event);
}
