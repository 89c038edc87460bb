// The mouse event record that the mouse level hands to its operations, and
// the arrow and wait cursors.
#pragma once

#include "foundation/ygeom.h"

#include <cstdint>

struct YMouseEvent {
    // Keys word.
    static constexpr std::uint16_t kShift = 0x1;
    static constexpr std::uint16_t kCtrl = 0x2;
    // Buttons word: buttons held, then the event's own button in bits 3-6.
    static constexpr std::uint16_t kLeft = 0x1;
    static constexpr std::uint16_t kMiddle = 0x2;
    static constexpr std::uint16_t kRight = 0x4;
    static constexpr std::uint16_t kHeldMask = 0x7;
    static constexpr int kEventShift = 3;
    static constexpr std::uint16_t kEventMask = 0x78;
    static constexpr std::uint16_t kAssignMask = 0x7F;
    enum EventButton { kNone = 0, kEventLeft = 1, kEventRight = 2, kEventMiddle = 3 };

    std::uint16_t keys = 0;
    std::uint16_t buttons = 0;
    std::int16_t wheel = 0;  // WM_MOUSEWHEEL delta
    std::int16_t hwheel = 0; // WM_MOUSEHWHEEL delta
    std::int32_t x = 0;      // relative to the inner area
    std::int32_t y = 0;

    int GetEventButton() const { return (buttons & kEventMask) >> kEventShift; }
    void SetEventButton(int button);
    bool IsShift() const { return (keys & kShift) != 0; }
    bool IsCtrl() const { return (keys & kCtrl) != 0; }
    bool IsLeftDown() const { return (buttons & kLeft) != 0; }
    bool IsMiddleDown() const { return (buttons & kMiddle) != 0; }
    bool IsRightDown() const { return (buttons & kRight) != 0; }
    YPoint Point() const { return {x, y}; }
    // Copies every field; bits 7-15 of this event's buttons word stay.
    void Assign(const YMouseEvent& from);
};

// Shows the shared system arrow or hourglass.
void YCursor_SetArrow();
void YCursor_SetWait();
