/*
 * Checks how virtual keys are folded to the keys the program works with, and what a new key event
 * holds.
 */
#include "window/ykey.h"

#include "platform/winuser.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(KeyCode, KeypadDigitsAndExecuteAreFoldedOthersStay) {
    // Only the keypad's digits are folded, not its operators: VK_MULTIPLY and VK_DECIMAL stay
    // themselves. 0x161 must come back whole; cut to a byte it would turn into 0x61.
    const std::pair<std::uint32_t, std::uint32_t> table[] = {{VK_NUMPAD0, '0'},
                                                             {VK_NUMPAD5, '5'},
                                                             {VK_NUMPAD9, '9'},
                                                             {VK_EXECUTE, VK_RETURN},
                                                             {VK_MULTIPLY, VK_MULTIPLY},
                                                             {VK_DECIMAL, VK_DECIMAL},
                                                             {'5', '5'},
                                                             {'A', 'A'},
                                                             {VK_TAB, VK_TAB},
                                                             {VK_F4, VK_F4},
                                                             {0, 0},
                                                             {0x161, 0x161}};
    for (auto [vk, key] : table)
        EXPECT_EQ(YKey_FromVirtualKey(vk), key) << vk;
}

TEST(KeyEvent, DefaultsAreAnEmptyBasicKey) {
    // Nothing is assigned here, so the checks hold only if the type's own initialisers set these
    // fields.
    YKeyEvent e;
    EXPECT_EQ(e.kind, 0u);
    EXPECT_EQ(e.character.code, 0u);
    EXPECT_EQ(e.character.charset, kCharsetBasic);
    EXPECT_EQ(e.key.charset, kCharsetBasic);
    EXPECT_EQ(e.key.modifiers, 0);
}

} // namespace
