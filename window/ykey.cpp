/*
 * Folds keypad keys onto plain codes: VK_NUMPAD7 gives '0' + 7, '7'.
 */
#include "window/ykey.h"

#include "platform/winuser.h"

std::uint32_t YKey_FromVirtualKey(std::uint32_t vk) {
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    if (vk == VK_EXECUTE) return VK_RETURN;
    return vk;
}
