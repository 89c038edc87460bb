/*
 * Pushes command states derived from the editor and the clipboard to a menu and a tool bar. The
 * public methods build small tables of command id and state and hand them to Apply, which skips
 * commands with id 0 and a menu or tool bar that is not bound.
 */
#include "frames/yeditcommandui.h"

#include "controls/ymenu.h"
#include "controls/ysedit.h"
#include "frames/ytoolbar.h"
#include "window/yclipboard.h"
#include "window/yshell.h"

namespace {

bool ClipboardOffersText() {
    const UINT own = YShell_TextFormat();
    // The shell's own format is asked for only when its id is not 0.
    return YClipboard_HasFormat(CF_TEXT) || YClipboard_HasFormat(CF_UNICODETEXT) ||
           (own && YClipboard_HasFormat(own));
}

} // namespace

// The states go to the menu first, then to the tool bar, each in the given order.
void YEditCommandUI::Apply(const State* states, int count) {
    if (menu)
        for (int i = 0; i < count; ++i)
            if (states[i].id)
                menu->SetItemState(YMenu::kStateEnable, states[i].id, states[i].enabled);
    if (toolBar)
        for (int i = 0; i < count; ++i)
            if (states[i].id)
                toolBar->SetButtonState(states[i].enabled, YToolBar::kTypeEnabled, states[i].id);
}

void YEditCommandUI::DisableAll() {
    const State states[] = {{cutId, false},    {copyId, false}, {pasteId, false},
                            {deleteId, false}, {undoId, false}, {redoId, false}};
    Apply(states, 6);
    // This can bring back Paste, Undo and Redo; Cut, Copy and Delete stay off until a selection
    // code arrives.
    if (editor) Update();
}

void YEditCommandUI::Update() {
    if (!editor) return;
    const State states[] = {
        {pasteId, ClipboardOffersText()}, {undoId, editor->CanUndo()}, {redoId, editor->CanRedo()}};
    Apply(states, 3);
}

void YEditCommandUI::OnEditNotify(int code) {
    if (!editor) return;
    switch (code) {
    case kCodeSelection:
    case kCodeNoSelection: {
        const bool on = code == kCodeSelection;
        // A password field's text never leaves it.
        const bool leaves = on && !editor->IsPassword();
        // Delete follows the selection even in a password field, since it copies nothing out.
        const State states[] = {{cutId, leaves}, {copyId, leaves}, {deleteId, on}};
        Apply(states, 3);
        break;
    }
    case kCodeCopied: {
        const State states[] = {{pasteId, true}};
        Apply(states, 1);
        break;
    }
    default:
        break;
    }
}
