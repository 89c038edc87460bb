/*
 * Routes keyboard, focus, activation and input method messages to virtual operations. Key messages
 * go to OnKeyMessage, while focus and composition messages keep the bits in focusFlags_ and
 * keyState_ that the key handling reads. The keyboard charset is cached for all windows and copied
 * into each one at construction, on gaining focus and on a language change. Messages not handled
 * here go on to YWin2.
 */
#include "window/ywin3.h"

#include "window/yime.h"

#include "platform/winimm.h"

YWin3* YKeyboardGrab = nullptr;

namespace {

// 0 means not yet computed.
YCharset gKeyboardCharset = 0;

} // namespace

YCharset YWin3_KeyboardCharset() {
    if (gKeyboardCharset == 0) gKeyboardCharset = YCharset_FromKeyboard();
    return gKeyboardCharset;
}

YCharset YWin3_RecomputeKeyboardCharset() {
    gKeyboardCharset = YCharset_FromKeyboard();
    return gKeyboardCharset;
}

YWin3* YWin3_KeyLevel(YWin0* window) {
    if (!window || window->ClassLevel() <= 0x102) return nullptr;
    return dynamic_cast<YWin3*>(window);
}

YWin3::YWin3() : keyboardCharset_(YWin3_KeyboardCharset()) {}

YWin3::~YWin3() {
    // Otherwise OnKeyMessage of another window would forward keys through a dangling pointer.
    if (YKeyboardGrab == this) YKeyboardGrab = nullptr;
}

int YWin3::ClassLevel() {
    return 0x103;
}

bool YWin3::HasFocus() {
    return (focusFlags_ & kFocusHas) != 0;
}

void YWin3::SetFocusFlags(std::uint16_t bits, bool on) {
    focusFlags_ = on ? (focusFlags_ | bits) : (focusFlags_ & ~bits);
}

YWin0* YWin3::KeyTarget() const {
    if ((InputFlags() & kInputNotifyParent) || !Owner()) return Parent();
    return Owner();
}

LRESULT YWin3::OnSetFocusMessage() {
    // Set first, so HasFocus is already true inside RestoreFocus and OnSetFocus.
    focusFlags_ |= kFocusHas;
    // Another window may have recomputed the shared charset since this one last had focus.
    keyboardCharset_ = YWin3_KeyboardCharset();
    RestoreFocus();
    OnSetFocus();
    if (Parent()) Parent()->OnChildFocus(this);
    return 0;
}

LRESULT YWin3::OnImeComposition(YMsg* msg) {
    const auto flags = static_cast<DWORD>(msg->lParam);
    if (flags == 0) {
        OnIme(kImeComposition);
        return YWin2::HandleMessage(msg);
    }
    if (flags & GCS_RESULTSTR) {
        OnIme(kImeResult);
        YStr text;
        if (YIme_ReadResult(msg->window, text)) {
            bool stop = (focusFlags_ & kFocusStopKeys) != 0;
            // The finished text goes in the string argument, with a zero character beside it.
            OnChar(YChar{0, kCharsetBasic}, &text, &stop);
        }
        // Skipping default processing keeps the same text from arriving a second time as character
        // messages.
        return 0;
    }
    if (flags & GCS_CURSORPOS) OnIme(kImeCursor);
    if (flags & CS_NOMOVECARET) OnIme(kImeNoMoveCaret);
    return YWin2::HandleMessage(msg);
}

LRESULT YWin3::HandleMessage(YMsg* msg) {
    switch (msg->message) {
    case WM_ACTIVATE:
        // Runs on deactivation too. Returning 0 below keeps default processing from setting the
        // focus itself.
        RestoreFocus();
        if (LOWORD(msg->wParam) == WA_INACTIVE)
            OnDeactivate();
        else
            OnActivate(LOWORD(msg->wParam));
        return 0;
    case WM_SETFOCUS:
        return OnSetFocusMessage();
    case WM_KILLFOCUS:
        // Cleared before the call, so HasFocus is already false inside OnKillFocus.
        focusFlags_ &= ~kFocusHas;
        OnKillFocus();
        return 0;
    case WM_INPUTLANGCHANGE:
        keyboardCharset_ = YWin3_RecomputeKeyboardCharset();
        OnInputLangChange();
        // Default processing passes the language change on to the child windows.
        return YWin2::HandleMessage(msg);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        OnKeyMessage(msg);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        if (!(focusFlags_ & kFocusSysKeys)) return YWin2::HandleMessage(msg);
        OnKeyMessage(msg);
        return 0;
    case WM_IME_STARTCOMPOSITION:
        OnIme(kImeStart);
        // From here until the composition ends, OnKeyEvent drops key events.
        keyState_ |= kComposing;
        return YWin2::HandleMessage(msg);
    case WM_IME_ENDCOMPOSITION:
        OnIme(kImeEnd);
        keyState_ &= ~kComposing;
        return YWin2::HandleMessage(msg);
    case WM_IME_COMPOSITION:
        return OnImeComposition(msg);
    default:
        return YWin2::HandleMessage(msg);
    }
}

bool YWin3::OnHotKey(YWin3*, YKey, int) {
    return false;
}

void YWin3::FilterSysKey(YKey key, bool* stop) {
    if (focusFlags_ & kFocusKeepSysKeys) return;
    // Alt+F4 and Alt itself travel on to the key target even when a handler stopped them, unless
    // kFocusKeepSysKeys is set.
    if ((key.key == VK_F4 && key.IsAlt()) || key.key == VK_MENU) *stop = false;
}

void YWin3::OnIme(int) {}
void YWin3::OnChar(YChar, YStr*, bool*) {}
void YWin3::OnKeyDown(YKey, bool*) {}
void YWin3::OnKeyUp(YKey, bool*) {}
void YWin3::OnSetFocus() {}
void YWin3::OnKillFocus() {}
void YWin3::OnActivate(int) {}
void YWin3::OnDeactivate() {}
void YWin3::OnTabFocusChanged(std::uint16_t, std::uint16_t) {}
void YWin3::OnInputLangChange() {}
