// The main window's keyboard shortcuts: the frame's keys first, then Ctrl with
// C, X or V routed as the Edit menu's commands, Ctrl with another letter and
// Alt+Backspace straight to the command executor.
#include "app/ymywin.h"

namespace {

struct Shortcut {
    std::uint32_t key;
    std::uint16_t command;
};
constexpr Shortcut kCtrlKeys[] = {{'N', 101}, {'O', 102}, {'P', 109},
                                  {'S', 103}, {'Y', 202}, {'Z', 201}};
// Reach the window only from controls that leave them: text fields keep theirs.
constexpr Shortcut kClipboardKeys[] = {{'C', 204}, {'X', 203}, {'V', YMyWin::kCmdPaste}};

} // namespace

std::uint16_t YMyWin::ShortcutCommand(const YKey& key) {
    if (key.IsCtrl())
        for (const Shortcut& s : kCtrlKeys)
            if (key.key == s.key) return s.command;
    if (key.IsAlt() && key.key == VK_BACK) return kCmdUndo;
    return 0;
}

std::uint16_t YMyWin::ClipboardCommand(const YKey& key) {
    if ((key.modifiers & YKey::kAnyModifier) != YKey::kCtrl) return 0;
    for (const Shortcut& s : kClipboardKeys)
        if (key.key == s.key) return s.command;
    return 0;
}

void YMyWin::OnKeyDown(YKey key, bool* stop) {
    YAppFrame_W::OnKeyDown(key, stop);
    // As the Edit menu's, so that on the COMMENT tab they act on the comment.
    if (const std::uint16_t edit = ClipboardCommand(key)) {
        RouteCommand(edit);
        if (stop) *stop = true;
        return;
    }
    const std::uint16_t command = ShortcutCommand(key);
    if (!command) return;
    DoCommand(command);
    if (stop) *stop = true;
}
