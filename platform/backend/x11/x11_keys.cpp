// X keysyms to virtual keys, evdev key codes to set-1 scan codes.
#include "platform/backend/x11/backend_x11.h"
#include "platform/winuser_defs.h"

#include <X11/keysym.h>

namespace yplat {

namespace {

// Maps an X key to the virtual key, scan code and flags that back end key events carry.
// TranslateX11Key chooses between the two keysyms it is given, and VkOfSym looks the choice up, by
// ranges first and then in a table. The scan code comes from the keycode alone, so either result
// can be 0 while the other is set. No state is kept; the caller supplies the Num Lock state.
struct SymRow {
    KeySym sym;
    UINT vk;
};

// Left and right modifiers share one virtual key here; the scan code and the extended flag tell
// them apart.
constexpr SymRow kSyms[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Print, VK_SNAPSHOT},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
};

// Both letter cases give the capital's code, so XK_q and XK_Q are both 'Q'. A result of 0 means no
// virtual key.
UINT VkOfSym(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z) return static_cast<UINT>('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z) return static_cast<UINT>('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9) return static_cast<UINT>('0' + (sym - XK_0));
    if (sym >= XK_F1 && sym <= XK_F12) return static_cast<UINT>(VK_F1 + (sym - XK_F1));
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (sym - XK_KP_0));
    for (const SymRow& row : kSyms)
        if (row.sym == sym) return row.vk;
    return 0;
}

// Evdev codes above the set-1 range that are extended keys, with their scan code.
struct ExtendedRow {
    unsigned evdev;
    UINT scan;
};

// Right Ctrl has keycode 105, evdev 97, and gets 0x1D, the scan code of left Ctrl, plus the
// extended flag.
constexpr ExtendedRow kExtended[] = {
    {96, 0x1C},  {97, 0x1D},  {98, 0x35},  {99, 0x37},  {100, 0x38}, {102, 0x47},
    {103, 0x48}, {104, 0x49}, {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50},
    {109, 0x51}, {110, 0x52}, {111, 0x53}, {125, 0x5B}, {126, 0x5C}, {127, 0x5D},
};

} // namespace

X11Key TranslateX11Key(KeySym base, KeySym numLocked, bool numLock, unsigned keycode) {
    X11Key key;
    // Keypad 7 has the keysyms XK_KP_Home and XK_KP_7: VK_NUMPAD7 with Num Lock on, VK_HOME with
    // it off. On other keys the second keysym is the shifted one, so the base is used.
    const bool keypadDigit = (numLocked >= XK_KP_0 && numLocked <= XK_KP_9) ||
                             numLocked == XK_KP_Decimal || numLocked == XK_KP_Separator;
    key.vk = VkOfSym(numLock && keypadDigit ? numLocked : base);
    key.altGr = base == XK_ISO_Level3_Shift;
    // X keycodes are evdev codes plus 8. Keycode 0, used for committed text, gives no scan code.
    const unsigned evdev = keycode >= 8 ? keycode - 8 : 0;
    // Up to 0x58 the two numberings agree: keycode 38 is evdev 30, scan code 0x1E.
    if (evdev > 0 && evdev <= 0x58) key.scan = evdev;
    for (const ExtendedRow& row : kExtended)
        if (row.evdev == evdev) {
            key.scan = row.scan;
            key.extended = true;
        }
    return key;
}

} // namespace yplat
