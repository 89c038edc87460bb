// Key translation of the X11 back end: keysyms to virtual keys, evdev key codes
// to set-1 scan codes with the extended bit.
#include <gtest/gtest.h>

#include "platform/backend/x11/backend_x11.h"
#include "platform/backend/x11/x11_layout.h"
#include "platform/winuser_defs.h"

#include <X11/keysym.h>

namespace {

// Runs tables of inputs through TranslateX11Key and LanguageOfXkbLayout and compares each result
// with the one its row expects. The checks are EXPECTs with the input in the message, so one
// failing row names itself and the rest still run. The AltGr case stands apart, since it checks a
// flag the table has no column for.
struct KeyCase {
    KeySym base, numLocked;
    bool numLock;
    unsigned keycode;
    UINT vk, scan;
    bool extended;
};

TEST(X11Keys, KeysymsAndKeycodesGiveVirtualKeysAndScanCodes) {
    // For plain keys the scan is the keycode less 8: 38 - 8 = 30 = 0x1E. Extended keys need a
    // mapping: 113 - 8 = 105, yet Left expects 0x4B. Keycode 79 appears twice, as Num Lock alone
    // decides between VK_NUMPAD7 and VK_HOME.
    const KeyCase cases[] = {
        {XK_a, XK_A, false, 38, 'A', 0x1E, false},
        {XK_5, XK_percent, false, 14, '5', 0x06, false},
        {XK_Shift_R, XK_Shift_R, false, 62, VK_SHIFT, 0x36, false},
        {XK_Control_R, XK_Control_R, false, 105, VK_CONTROL, 0x1D, true},
        {XK_Alt_L, XK_Meta_L, false, 64, VK_MENU, 0x38, false},
        {XK_Left, XK_Left, false, 113, VK_LEFT, 0x4B, true},
        {XK_KP_Home, XK_KP_7, true, 79, VK_NUMPAD7, 0x47, false},
        {XK_KP_Home, XK_KP_7, false, 79, VK_HOME, 0x47, false},
        {XK_KP_Delete, XK_KP_Decimal, true, 91, VK_DECIMAL, 0x53, false},
        {XK_KP_Enter, XK_KP_Enter, false, 104, VK_RETURN, 0x1C, true},
        {XK_KP_Divide, XK_KP_Divide, false, 106, VK_DIVIDE, 0x35, true},
        {XK_F12, XK_F12, false, 96, VK_F12, 0x58, false},
        {XK_semicolon, XK_colon, false, 47, VK_OEM_1, 0x27, false},
        {XK_bracketright, XK_braceright, false, 35, VK_OEM_6, 0x1B, false},
        {XK_Delete, XK_Delete, false, 119, VK_DELETE, 0x53, true},
    };
    for (const KeyCase& c : cases) {
        const yplat::X11Key key = yplat::TranslateX11Key(c.base, c.numLocked, c.numLock, c.keycode);
        EXPECT_EQ(key.vk, c.vk) << "keycode " << c.keycode;
        EXPECT_EQ(key.scan, c.scan) << "keycode " << c.keycode;
        EXPECT_EQ(key.extended, c.extended) << "keycode " << c.keycode;
    }
}

TEST(X11Keys, AltGrIsTheRightAltMarkedToGoWithCtrl) {
    const yplat::X11Key altGr =
        yplat::TranslateX11Key(XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, false, 108);
    EXPECT_EQ(altGr.vk, static_cast<UINT>(VK_MENU));
    EXPECT_TRUE(altGr.extended);
    EXPECT_TRUE(altGr.altGr);
    // Same keycode 108, so the mark must come from the keysym and not from the key.
    EXPECT_FALSE(yplat::TranslateX11Key(XK_Alt_R, XK_Meta_R, false, 108).altGr);
}

} // namespace

namespace {

struct LayoutCase {
    const char* layouts;
    int group;
    LANGID language;
};

TEST(X11Keys, XkbGroupsNameTheLanguageOfTheirLayout) {
    // An unknown name, an empty list and a group past the end expect 0x0409. An empty entry still
    // counts as a group, so "us,,kr" has kr at 2.
    const LayoutCase cases[] = {
        {"us", 0, 0x0409},    {"us,jp", 1, 0x0411}, {"us,ru,de", 2, 0x0407}, {"jp,us", 0, 0x0411},
        {"us,ru", 3, 0x0409}, {"xx", 0, 0x0409},    {"", 0, 0x0409},         {"us,,kr", 2, 0x0412},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(yplat::LanguageOfXkbLayout(c.layouts, c.group), c.language)
            << c.layouts << " group " << c.group;
}

} // namespace
