// Sets of pixels as y-x banded lists of rectangles (right and bottom exclusive).
// Shared by the window manager (update and visible regions) and GDI (HRGN, clip).
#pragma once

#include "platform/wintypes.h"

#include <vector>

namespace yplat {

class Region {
public:
    enum class Op { Union, Intersect, Subtract, Xor };

    Region() = default;
    explicit Region(const RECT& rect);
    Region(LONG left, LONG top, LONG right, LONG bottom);

    bool IsEmpty() const { return rects_.empty(); }
    // The rectangles, sorted by top then left; rectangles of one band share top and bottom.
    const std::vector<RECT>& Rects() const { return rects_; }
    // Bounding box; all zero when empty.
    RECT Bounds() const;
    bool Contains(LONG x, LONG y) const;
    bool Intersects(const RECT& rect) const;
    bool operator==(const Region& other) const;

    void Clear() { rects_.clear(); }
    void Offset(LONG dx, LONG dy);
    Region Combined(const Region& other, Op op) const;
    void Combine(const Region& other, Op op) { *this = Combined(other, op); }
    void Add(const RECT& rect) { Combine(Region(rect), Op::Union); }
    void Remove(const RECT& rect) { Combine(Region(rect), Op::Subtract); }
    void IntersectWith(const RECT& rect) { Combine(Region(rect), Op::Intersect); }

private:
    std::vector<RECT> rects_;
};

// True when the rectangle covers no pixel.
inline bool IsRectEmptyArea(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace yplat
