// The main window's keyboard shortcuts: the frame's keys first, then Ctrl with
// a letter and Alt+Backspace, straight to the command executor.
#include "app/ymywin.h"

namespace {

struct Shortcut {
    std::uint32_t key;
    std::uint16_t command;
};
constexpr Shortcut kCtrlKeys[] = {{'N', 101}, {'O', 102}, {'P', 109},
                                  {'S', 103}, {'Y', 202}, {'Z', 201}};

} // namespace

std::uint16_t YMyWin::ShortcutCommand(const YKey& key) {
    if (key.IsCtrl())
        for (const Shortcut& s : kCtrlKeys)
            if (key.key == s.key) return s.command;
    if (key.IsAlt() && key.key == VK_BACK) return kCmdUndo;
    return 0;
}

void YMyWin::OnKeyDown(YKey key, bool* stop) {
    YAppFrame_W::OnKeyDown(key, stop);
    const std::uint16_t command = ShortcutCommand(key);
    if (!command) return;
    DoCommand(command);
    if (stop) *stop = true;
}
