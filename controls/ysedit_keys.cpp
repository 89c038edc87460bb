// The editor's key map, one table for every edit, and the key press that runs
// the command bound to it.
#include "controls/ysedit.h"

#include "window/yatexit.h"

#include <new>

namespace {

// Maps key presses to editor commands through one flat array shared by all edits: eight tables,
// one per modifier combination, of 128 keys each. YSEdit_InitKeyMap allocates and fills it once,
// and YSEdit_FreeKeyMap drops it. OnKeyCommand offers a key to the filter, looks it up and
// executes the command found. An entry of 0 means unbound, which is also what a lookup gives
// before the map exists.
constexpr int kTables = 8;
constexpr int kKeys = 128;

std::uint16_t* keyMap = nullptr;
bool keyMapBuilt = false;
YAtExitLink keyMapLink;

// Each modifier adds its own bit, so Ctrl+Shift gives 1 + 2 = 3, and Ctrl+Shift+Left (key 37) sits
// at 3 * 128 + 37 = 421.
int TableIndex(std::uint16_t modifiers) {
    return ((modifiers & YKey::kCtrl) ? 1 : 0) + ((modifiers & YKey::kShift) ? 2 : 0) +
           ((modifiers & YKey::kAlt) ? 4 : 0);
}

// Needs keyMap allocated, table below 8 and key below 128; a second binding of the same slot
// replaces the first.
void Bind(int table, int key, int command) {
    keyMap[table * kKeys + key] = static_cast<std::uint16_t>(command);
}

// A key bound alike without and with Shift.
void BindPlainAndShift(int key, int command) {
    Bind(0, key, command);
    Bind(2, key, command);
}

void BindCtrlAndCtrlShift(int key, int command) {
    Bind(1, key, command);
    Bind(3, key, command);
}

} // namespace

void YSEdit_FillKeyMap() {
    Bind(0, VK_RETURN, YSEdit::kCmdNewLine);
    Bind(0, VK_DELETE, YSEdit::kCmdDeleteForward);
    Bind(0, VK_TAB, YSEdit::kCmdInsertTab);
    BindPlainAndShift(VK_HOME, YSEdit::kCmdRowStart);
    BindPlainAndShift(VK_END, YSEdit::kCmdRowEnd);
    BindPlainAndShift(VK_LEFT, YSEdit::kCmdLeft);
    BindPlainAndShift(VK_RIGHT, YSEdit::kCmdRight);
    BindPlainAndShift(VK_UP, YSEdit::kCmdUp);
    BindPlainAndShift(VK_DOWN, YSEdit::kCmdDown);
    BindPlainAndShift(VK_PRIOR, YSEdit::kCmdPageUp);
    BindPlainAndShift(VK_NEXT, YSEdit::kCmdPageDown);
    BindCtrlAndCtrlShift(VK_HOME, YSEdit::kCmdTextStart);
    BindCtrlAndCtrlShift(VK_END, YSEdit::kCmdTextEnd);
    BindCtrlAndCtrlShift(VK_LEFT, YSEdit::kCmdWordLeft);
    BindCtrlAndCtrlShift(VK_RIGHT, YSEdit::kCmdWordRight);
    Bind(1, 'A', YSEdit::kCmdSelectAll);
    Bind(1, 'X', YSEdit::kCmdCut);
    Bind(1, 'C', YSEdit::kCmdCopy);
    Bind(1, 'V', YSEdit::kCmdPaste);
    Bind(1, 'Z', YSEdit::kCmdUndo);
    Bind(1, 'Y', YSEdit::kCmdRedo);
    Bind(0, VK_INSERT, YSEdit::kCmdInsertMode);
    Bind(0, VK_BACK, YSEdit::kCmdBackspace);
    Bind(4, VK_BACK, YSEdit::kCmdUndo);
}

bool YSEdit_FreeKeyMap() {
    const bool registered = keyMapLink.Enter();
    delete[] keyMap;
    keyMap = nullptr;
    // Reset along with the pointer so that a later YSEdit_InitKeyMap builds the map again.
    keyMapBuilt = false;
    if (registered) keyMapLink.Leave();
    return true;
}

void YSEdit_InitKeyMap() {
    if (keyMapBuilt) return;
    // The trailing parentheses zero the array, which leaves each unfilled slot unbound. If
    // allocation fails, keyMapBuilt stays false and the next call tries again.
    keyMap = new (std::nothrow) std::uint16_t[kTables * kKeys]();
    if (!keyMap) return;
    YSEdit_FillKeyMap();
    keyMapBuilt = true;
    keyMapLink.Register(YSEdit_FreeKeyMap);
}

int YSEdit_LookupKey(std::uint16_t modifiers, std::uint32_t key) {
    if (!keyMap || key >= kKeys) return 0;
    return keyMap[TableIndex(modifiers) * kKeys + static_cast<int>(key)];
}

int YSEdit::OnKeyCommand(YKey key, bool* consumed) {
    *consumed = true;
    // Tab in a single-line edit is given back before the filter sees it.
    if (!IsMultiLine() && key.key == VK_TAB) {
        *consumed = false;
        return 0;
    }
    YKeyEvent event;
    event.key = key;
    event.kind = YKeyEvent::kDown;
    bool handled = false;
    // The filter runs before the state tests, so it sees keys even when the edit then refuses
    // them.
    OnKeyFilter(event, &handled);
    if (handled || InReadOnlyState() || !(viewFlags & kViewInputAccepted)) {
        *consumed = false;
        return 0;
    }
    const int command = YSEdit_LookupKey(key.modifiers, key.key);
    if (command == 0) {
        *consumed = false;
        return 0;
    }
    // Shift is passed on as well because the plain and Shift tables bind movement keys to the same
    // command.
    const int bits = ExecuteCommand(command, key.IsShift());
    OnKeyHook(key);
    return bits;
}
