// The key record and key event that the keyboard level hands to its
// operations, and the internal key codes.
#pragma once

#include "foundation/ycharset.h"

#include <cstdint>

struct YKey {
    // Modifiers word.
    static constexpr std::uint16_t kShift = 0x1;
    static constexpr std::uint16_t kCtrl = 0x2;
    static constexpr std::uint16_t kAlt = 0x4;
    static constexpr std::uint16_t kAnyModifier = 0x7;

    std::uint16_t modifiers = 0;
    std::uint32_t key = 0;    // internal key code
    std::uint32_t mapped = 0; // MapVirtualKeyA (virtual key, MAPVK_VK_TO_CHAR)
    YCharset charset = kCharsetBasic;
    std::uint8_t spare = 0;
    std::uint16_t raw = 0; // low word of wParam

    bool IsShift() const { return (modifiers & kShift) != 0; }
    bool IsCtrl() const { return (modifiers & kCtrl) != 0; }
    bool IsAlt() const { return (modifiers & kAlt) != 0; }
};

struct YKeyEvent {
    // Kind bits.
    static constexpr std::uint32_t kChar = 0x1;
    static constexpr std::uint32_t kDown = 0x2;
    static constexpr std::uint32_t kUp = 0x4;
    static constexpr std::uint32_t kIgnored = 0x80;

    YKey key;
    YChar character; // {0, ' '} when none
    std::uint32_t kind = 0;
};

// Codes that exist only as a modifier pressed and released alone.
constexpr std::uint32_t kKeyAltAlone = 0x161;
constexpr std::uint32_t kKeyCtrlAlone = 0x162;
constexpr std::uint32_t kKeyShiftAlone = 0x163;

// The internal key code of a virtual key: keypad digits become '0' to '9' and
// VK_EXECUTE becomes VK_RETURN; every other code stays.
std::uint32_t YKey_FromVirtualKey(std::uint32_t vk);
