// End-to-end tests on a real X display: whether one answers, a message pump that
// waits for a condition, and one that waits until the display has nothing more.
#pragma once

#include "ytest_require.h"

#include "platform/screenshot.h"
#include "platform/windisplay.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace ytest {

// Whether the current back end reads screen pixels, that is, draws on a display.
inline bool OnDisplay() {
    std::vector<std::uint32_t> probe;
    return yplat::ReadScreenPixels({0, 0, 1, 1}, &probe);
}

// The screen pixels of a rectangle that holds its right and bottom edges (as a
// YRect does), as colours row by row; empty when the screen cannot be read.
template <typename Rect> std::vector<COLORREF> ScreenPixels(const Rect& r) {
    std::vector<std::uint32_t> raw;
    if (!yplat::ReadScreenPixels({r.left, r.top, r.right + 1, r.bottom + 1}, &raw)) return {};
    std::vector<COLORREF> pixels;
    pixels.reserve(raw.size());
    for (std::uint32_t p : raw)
        pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return pixels;
}

// One screen pixel; CLR_INVALID when the screen cannot be read there.
inline COLORREF ScreenPixel(int x, int y) {
    const std::vector<COLORREF> one = ScreenPixels(RECT{x, y, x, y});
    return one.empty() ? CLR_INVALID : one.front();
}

// Dispatches messages until done() holds or the time is up; whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// Dispatches until a round trip to the display brings no message twice running:
// what the server sent before (input from other clients, exposures, focus) and
// what the program answered to it has all been handled. Whether that happened
// in time.
inline bool Settle(int ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (int quiet = 0; quiet < 2;) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::vector<std::uint32_t> probe;
        yplat::ReadScreenPixels({0, 0, 1, 1}, &probe); // a round trip
        int handled = 0;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
            ++handled;
        }
        quiet = handled ? 0 : quiet + 1;
    }
    return true;
}

// Moves the pointer to the screen's bottom-right corner, clear of the windows a
// test shows: the server keeps it where the last client left it, over what
// would then be drawn hot.
inline void ParkPointer() {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

} // namespace ytest

// Puts the display back end in place, or skips (fails under CI) without an X
// server; the pointer starts parked.
#define Y_REQUIRE_DISPLAY()                                                                        \
    Y_REQUIRE(std::getenv("DISPLAY"), "no DISPLAY");                                               \
    Y_REQUIRE(::ytest::OnDisplay() || yplat::InstallDisplayBackend(), "no display answers");       \
    ::ytest::ParkPointer()
