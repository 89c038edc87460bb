// The editor's focus, input-method phases, key and character routing and its
// right-click menu.
#include "controls/ysedit.h"

#include "controls/ymenu.h"
#include "platform/winlocale.h"
#include "window/yclipboard.h"
#include "window/yfontset.h"
#include "window/yime.h"
#include "window/ypopuphelp.h"
#include "window/yshell.h"

namespace {

// Routes window events into editor actions: focus and show events bring the caret back,
// input-method phases place the composition window, keys and characters become commands or
// inserted text, and a right click runs a menu. Paths that change the view share one order:
// SuspendCaret, then an edit method that returns repaint bits, then UpdateView with those bits.
// With kEditKeyHook set, keys and characters go to the hooks instead, after RestoreCaret.
constexpr std::uint16_t kMenuCut = 22012;
constexpr std::uint16_t kMenuCopy = 22013;
constexpr std::uint16_t kMenuPaste = 22014;
constexpr std::uint16_t kMenuDelete = 22017;

void HideShowingHint() {
    YPopupHelp* help = YPopupHelp_Get();
    if (help && help->IsVisible()) YPopupHelp_Hide();
}

// The charset whose face composes text under a keyboard language.
YCharset CompositionCharset(int langId) {
    switch (langId) {
    case 0x404:
        return kCharsetBig5;
    case 0x412:
        return kCharsetKorean;
    case 0x804:
        return kCharsetGB;
    default:
        return kCharsetSJIS;
    }
}

// The low word of the layout handle is the language id; a Japanese layout gives 0x411, which
// CompositionCharset sends to its default, SJIS.
int KeyboardLanguage() {
    return LOWORD(reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0)));
}

bool ClipboardOffersText() {
    const UINT own = YShell_TextFormat();
    return YClipboard_HasFormat(CF_TEXT) || YClipboard_HasFormat(CF_UNICODETEXT) ||
           (own && YClipboard_HasFormat(own));
}

} // namespace

void YSEdit::OnSetFocus() {
    if (HasFocusFrame()) RepaintBorder();
    if (InClickReportState()) {
        Redraw();
    } else {
        RestartCaret(true);
        if (Mode() == kModeSingleLine) {
            // The whole line is selected only if this bit was already set when focus came; it is
            // set again below for the next focus.
            if (modeWord & kModeSelectAllPending) {
                SuspendCaret();
                UpdateView(SelectAll(), true);
            }
            modeWord |= kModeSelectAllPending;
        }
        // Starts a new focus period: OnKillFocus sends kCodeChanged only if the bit is set again
        // before focus leaves.
        stateFlags &= ~kStateModifiedSinceFocus;
    }
    Notify(kCodeFocus);
}

void YSEdit::OnKillFocus() {
    if (HasFocusFrame()) RepaintBorder();
    if (InClickReportState()) {
        Redraw();
    } else {
        if (Mode() == kModeSingleLine) {
            SuspendCaret();
            UpdateView(ClearSelection() | MoveLineStart(), true);
        }
        HideCaret();
        if (stateFlags & kStateModifiedSinceFocus) Notify(kCodeChanged);
    }
    Notify(kCodeFocusLost);
}

void YSEdit::OnShow() {
    YFrame::OnShow();
    if (HasFocus()) RestartCaret(true);
}

void YSEdit::OnIme(int phase) {
    switch (phase) {
    case kImeStart: {
        HideCaret();
        stateFlags |= kStateComposing;
        YStr face;
        // The face follows the keyboard language, not the text at the caret: under 0x412 the
        // composition uses the Korean face of the edit's font set.
        YFontSets_FaceFor(fontSet, CompositionCharset(KeyboardLanguage()), face);
        YIme_SetCompositionFont(face, fontSize, Handle());
        PlaceImeWindow();
        break;
    }
    case kImeEnd:
        stateFlags &= ~kStateComposing;
        RestartCaret(false);
        break;
    case kImeCursor:
    case kImeNoMoveCaret:
        PlaceImeWindow();
        break;
    default:
        break;
    }
}

void YSEdit::OnKeyDown(YKey key, bool* stop) {
    HideShowingHint();
    if (InClickReportState()) return;
    // With the hook bit set, OnKeyHook replaces the command path: no filter or key map is
    // consulted and *stop stays as the caller left it.
    if (editFlags & kEditKeyHook) {
        RestoreCaret();
        OnKeyHook(key);
        return;
    }
    SuspendCaret();
    bool consumed = false;
    const int bits = OnKeyCommand(key, &consumed);
    if (consumed) *stop = true;
    UpdateView(bits, true);
}

void YSEdit::OnChar(YChar character, YStr* text, bool* stop) {
    HideShowingHint();
    // These returns leave *stop untouched; past this point the character counts as taken, even if
    // a hook gets it.
    if (InReadOnlyState() || InClickReportState() || (editFlags & kEditReadOnly)) return;
    *stop = true;
    // Stands in for a null text, so typed is a valid reference for the whole call.
    const YStr empty;
    const YStr& typed = text ? *text : empty;
    if (editFlags & kEditKeyHook) {
        RestoreCaret();
        YKeyEvent event;
        event.character = character;
        event.kind = YKeyEvent::kChar;
        bool hookStop = false;
        OnCharHook(event, typed, &hookStop);
        return;
    }
    SuspendCaret();
    UpdateView(InsertText(character.code, character.charset, typed), true);
}

std::uint16_t YSEdit::RunContextMenu(YPoint point) {
    if (menuText.Count() == 0) return 0;
    YContextMenu menu;
    if (!YMenu_OpenContextMenu(menuText, 1, point.x, point.y, this, &menu)) return 0;
    HideCaret();
    // Paste needs text on the clipboard and a writable edit; the other three items need a
    // selection. Read-only blocks Cut and Delete but not Copy, while a password edit blocks Cut
    // and Copy but not Delete.
    int range[4];
    const bool selected = (editFlags & kEditSelection) && GetSelectionRange(range);
    const bool readOnly = (editFlags & kEditReadOnly) != 0;
    YMenu* root = menu.root;
    root->SetItemState(YMenu::kStateEnable, kMenuPaste, ClipboardOffersText() && !readOnly);
    root->SetItemState(YMenu::kStateEnable, kMenuCut, selected && !readOnly && !IsPassword());
    root->SetItemState(YMenu::kStateEnable, kMenuCopy, selected && !IsPassword());
    root->SetItemState(YMenu::kStateEnable, kMenuDelete, selected && !readOnly);
    const std::uint16_t chosen = YMenu_TrackContextMenu(&menu);
    // Stays -1 when no command of this menu ran; a command's result of 0 still goes to UpdateView.
    int bits = -1;
    switch (chosen) {
    case kMenuCut:
        SuspendCaret();
        bits = Cut();
        break;
    case kMenuCopy:
        SuspendCaret();
        bits = Copy();
        break;
    case kMenuPaste:
        SuspendCaret();
        bits = Paste();
        break;
    case kMenuDelete:
        SuspendCaret();
        bits = DeleteForward();
        break;
    default:
        break;
    }
    if (bits >= 0) UpdateView(bits, true);
    // Undoes the HideCaret above on each path, including a menu closed without a choice.
    RestartCaret(true);
    YMenu_CloseContextMenu(&menu);
    return chosen;
}
