// Client points of the chart view over picture pixels, as its mouse events map
// them: x = trunc((client x - origin x) / zoom x) + scroll x, counted from inside
// the view's margin, and y likewise; and the middle of a tool-bar button.
#pragma once

#include "chart/ystitch.h"
#include "frames/ytoolbar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace chartpointer {

// The client rectangle over a picture pixel; empty when the pixel is not shown.
inline YRect PixelRect(YStitch& v, YPoint p) {
    int sx = 0, sy = 0;
    v.GetScrollPos(&sx, &sy);
    const auto over = [](int at, int origin, double zoom, int scroll, int pixel) {
        return at >= origin && static_cast<int>((at - origin) / zoom) + scroll == pixel;
    };
    const YRect inner = v.GetInnerRect();
    YRect r{0, 0, -1, -1};
    for (int y = 0; y <= inner.bottom; ++y) {
        if (!over(y, v.origin.y, v.ZoomY(), sy, p.y)) continue;
        for (int x = 0; x <= inner.right; ++x) {
            if (!over(x, v.origin.x, v.ZoomX(), sx, p.x)) continue;
            if (r.right < r.left) r = {x, y, x, y};
            r.right = std::max(r.right, x);
            r.bottom = std::max(r.bottom, y);
        }
    }
    if (r.right < r.left) return r;
    const int dx = v.MarginLeft(), dy = v.MarginTop();
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The middle of a picture pixel on the screen; false when it is not shown.
inline bool PixelPoint(YStitch& v, YPoint p, YPoint& at) {
    const YRect r = PixelRect(v, p);
    if (r.right < r.left) return false;
    at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return true;
}

// The middle of a pixel of a cell (its top-left one unless a quarter is given:
// bit 0 right, bit 1 lower); the test fails when it is not shown.
inline YPoint CellPoint(YStitch& v, int column, int row, int quarter = 0) {
    YPoint at{0, 0};
    if (!PixelPoint(v, {column * 2 + (quarter & 1), row * 2 + quarter / 2}, at))
        ADD_FAILURE() << "cell " << column << "," << row << " not shown";
    return at;
}

// The middle of a tool-bar button, in the bar's client coordinates.
inline YPoint ButtonPoint(YToolBar& bar, std::uint16_t id) {
    const YButtonItem* b = bar.Button(bar.FindButton(id));
    if (!b) {
        ADD_FAILURE() << "no button " << id;
        return {0, 0};
    }
    return {(b->rect[0] + b->rect[2]) / 2, (b->rect[1] + b->rect[3]) / 2};
}

} // namespace chartpointer
