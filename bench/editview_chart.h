// layer: imaging
// The chart of the editing benchmarks: a 4000 x 4000 chart-like picture (D 24,
// A 8, B 8, cell 2) in a 1920 x 1080 line-layer view with rulers, undo on.
#pragma once

#include "editview_desktop.h"
#include "imaging/ypboxv.h"

#include <cstdint>

namespace editview_bench {

constexpr int kCell = 2;
constexpr COLORREF kColours[12] = {0xFFFFFF, 0x2040A0, 0x30C060, 0xE0E0E0, 0x8040C0, 0x10B0F0,
                                   0x404040, 0xC08080, 0x60A0E0, 0x905020, 0xF0F080, 0x0000C0};
// The flood fill's region: a square of cells of its own colour.
constexpr YRect kRegion{1500, 400, 1699, 599};
constexpr COLORREF kRegionColour = 0x123456;

inline std::uint32_t Noise(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352D;
    v ^= v >> 15;
    v *= 0x846CA68B;
    return v ^ (v >> 16);
}

// Areas of one thread with scattered other stitches.
inline int CellColour(int cx, int cy) {
    const std::uint32_t n = Noise(static_cast<std::uint32_t>(cy * 4096 + cx));
    if (n % 23 == 0) return static_cast<int>(n % 12);
    return ((cx / 41) + 3 * (cy / 29)) % 12;
}

struct Scene {
    Scene() {
        view.SetCellSize(kCell);
        view.Create(kViewRect, &desktop.host, 77);
        view.Setup(2);
        view.SetExtraPlanes(8);
        view.ResizeBackBuffer();
        view.CreateImage(kSide, kSide, 24);
        YADIB* set = view.GetEditImage();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool region = x >= kRegion.left && x <= kRegion.right && y >= kRegion.top &&
                                    y <= kRegion.bottom;
                const int c = region ? 12 : CellColour(x / kCell, y / kCell);
                set->D()->SetPixel24(x, y, region ? kRegionColour : kColours[c]);
                set->A()->SetPixel(x, y, static_cast<std::uint32_t>(c));
                set->B()->SetPixel(x, y, region ? 2 : (c ? 1 : 0));
            }
        view.ImageReplaced(true);
        view.SetZoom(1);
        view.LayoutView();
        yplat::headless::PumpMessages();
    }
    Desktop desktop;
    YPBoxV view;
};

inline YMouseEvent Event(int x, int y, int button, std::uint16_t held) {
    YMouseEvent e;
    e.x = x;
    e.y = y;
    e.buttons = held;
    e.SetEventButton(button);
    return e;
}

// Client points of picture pixels at zoom 1, scrolled to the top-left.
inline int Cx(YDBase& v, int x) {
    return v.origin.x + x;
}
inline int Cy(YDBase& v, int y) {
    return v.origin.y + y;
}

inline void Press(YDBase& v, int x, int y) {
    v.OnMouseMove(Event(Cx(v, x), Cy(v, y), YMouseEvent::kNone, 0));
    v.OnButtonDown(Event(Cx(v, x), Cy(v, y), YMouseEvent::kEventLeft, YMouseEvent::kLeft));
}
inline void Move(YDBase& v, int x, int y) {
    v.OnMouseMove(Event(Cx(v, x), Cy(v, y), YMouseEvent::kNone, YMouseEvent::kLeft));
}
inline void Release(YDBase& v, int x, int y) {
    v.OnButtonUp(Event(Cx(v, x), Cy(v, y), YMouseEvent::kEventLeft, 0));
}

// Foreground values that differ from every cell and from the last edit's.
inline void NextColour(YDBase& v, int step) {
    v.foreground[0] = 0x010101u * static_cast<COLORREF>(20 + step % 2);
    v.foreground[1] = static_cast<std::uint32_t>(20 + step % 2);
    v.foreground[2] = static_cast<std::uint32_t>(20 + step % 2);
}

} // namespace editview_bench
