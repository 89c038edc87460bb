#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yglyph.h"

#include <cstdlib>

namespace {

// Half of an extent: one more than the midpoint for even extents.
int Half(int extent) {
    return extent % 2 == 0 ? extent / 2 + 1 : extent / 2;
}

struct Box {
    int l, t, r, b;
    int w, h;   // extents
    int hw, hh; // half extents
};

Box BoxOf(const YRect& rect) {
    Box box{rect.left, rect.top, rect.right, rect.bottom, 0, 0, 0, 0};
    box.w = std::abs(box.r - box.l) + 1;
    box.h = std::abs(box.b - box.t) + 1;
    box.hw = Half(box.w);
    box.hh = Half(box.h);
    return box;
}

bool Inset(int flags) {
    return (flags & (kArrowFramed | kArrowBaseLine)) != 0;
}

YRect WorkingRect(int flags, const YRect& rect) {
    if (!Inset(flags)) return rect;
    return {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
}

// A GDI fill leaves the initial pen selected; the caller's pen comes back for
// the lines drawn after it.
class KeepPen {
public:
    explicit KeepPen(YDC* dc) : dc_(dc), pen_(dc->SlotObject(YDC::kSlotPen)) {}
    void Restore() const {
        if (pen_) dc_->Select(pen_);
    }

private:
    YDC* dc_;
    YGDIOBJ* pen_;
};

// A triangle pointing along x: tip (tipX, tipY), base the column baseX from top to bottom.
void PointingX(YDC* dc, int tipX, int tipY, int baseX, int top, int bottom) {
    const POINT points[4] = {{tipX, tipY}, {baseX, top}, {baseX, bottom}, {tipX, tipY}};
    YDC_FillPolygon(dc, points, 4);
}

// A triangle pointing along y: tip (tipX, tipY), base the row baseY from left to right.
void PointingY(YDC* dc, int tipX, int tipY, int baseY, int left, int right) {
    const POINT points[4] = {{tipX, tipY}, {left, baseY}, {right, baseY}, {tipX, tipY}};
    YDC_FillPolygon(dc, points, 4);
}

void FilledLeft(YDC* dc, int flags, const Box& k) {
    const int y = k.t + k.hh;
    if (flags & kArrowDouble) {
        PointingX(dc, k.l, y, k.l + k.hw, k.t, k.b);
        PointingX(dc, k.l + k.hw, y, k.r, k.t, k.b);
    } else if (flags & kArrowNarrow) {
        const int tip = k.l + (k.w - k.hw) / 2;
        PointingX(dc, tip, y, tip + k.hw, k.t, k.b);
    } else {
        PointingX(dc, k.l, y, k.r, k.t, k.b);
    }
}

void FilledRight(YDC* dc, int flags, const Box& k) {
    const int y = k.t + k.hh;
    if (flags & kArrowDouble) {
        PointingX(dc, k.l + k.hw, y, k.l, k.t, k.b);
        PointingX(dc, k.r, y, k.l + k.hw, k.t, k.b);
    } else if (flags & kArrowNarrow) {
        const int base = k.l + (k.w - k.hw) / 2;
        PointingX(dc, base + k.hw, y, base, k.t, k.b);
    } else {
        PointingX(dc, k.r, y, k.l, k.t, k.b);
    }
}

void FilledUp(YDC* dc, int flags, const Box& k) {
    const int x = k.l + k.hw;
    if (flags & kArrowDouble) {
        PointingY(dc, x, k.t, k.t + k.hh, k.l, k.r);
        PointingY(dc, x, k.t + k.hh, k.b, k.l, k.r);
    } else if (flags & kArrowNarrow) {
        const int tip = k.t + (k.h - k.hh) / 2;
        PointingY(dc, x, tip, tip + k.hh, k.l, k.r);
    } else {
        PointingY(dc, x, k.t, k.b, k.l, k.r);
    }
}

void FilledDown(YDC* dc, int flags, const Box& k) {
    const int x = k.l + k.hw;
    if (flags & kArrowDouble) {
        PointingY(dc, x, k.t + k.hh, k.t, k.l, k.r);
        PointingY(dc, x, k.b, k.t + k.hh, k.l, k.r);
    } else if (flags & kArrowNarrow) {
        const int base = k.t + (k.h - k.hh) / 2;
        PointingY(dc, x, base + k.hh, base, k.l, k.r);
    } else {
        PointingY(dc, x, k.b, k.t, k.l, k.r);
    }
}

void Bar(YDC* dc, int direction, const Box& k) {
    switch (direction) {
    case kGlyphLeft:
        YDC_DrawVLine(dc, k.l, k.t, k.b);
        break;
    case kGlyphRight:
        YDC_DrawVLine(dc, k.r, k.t, k.b);
        break;
    case kGlyphUp:
        YDC_DrawHLine(dc, k.l, k.r, k.t);
        break;
    default:
        YDC_DrawHLine(dc, k.l, k.r, k.b);
        break;
    }
}

// The line along the base side at the working edge, across the given rectangle.
void BaseLine(YDC* dc, int direction, const Box& k, const YRect& given) {
    switch (direction) {
    case kGlyphLeft:
        YDC_DrawLine(dc, k.r, given.top, k.r, given.bottom);
        break;
    case kGlyphRight:
        YDC_DrawLine(dc, k.l, given.top, k.l, given.bottom);
        break;
    case kGlyphUp:
        YDC_DrawLine(dc, given.left, k.b, given.right, k.b);
        break;
    default:
        YDC_DrawLine(dc, given.left, k.t, given.right, k.t);
        break;
    }
}

// What both arrow forms add around the arrow itself: the bar, the base line and the frame.
void Decorate(YDC* dc, int flags, const Box& k, const YRect& given) {
    const int direction = flags & kArrowDirectionMask;
    if (direction <= kGlyphDown) {
        if (flags & kArrowBar) Bar(dc, direction, k);
        if (flags & kArrowBaseLine) BaseLine(dc, direction, k, given);
    }
    if (Inset(flags)) YDC_DrawFrame(dc, given);
}

// One stepped arrow: from the base line at `base` toward `end` (inclusive),
// lines across from `lo` to `hi` shortened by one pixel at both ends per step
// of `step` lines.
struct Walk {
    bool columns; // lines are columns (left and right arrows)
    int base, end, dir;
    int lo, hi;
    int step;
};

void WalkLine(YDC* dc, const Walk& w, int at, int from, int to) {
    if (w.columns)
        YDC_DrawVLine(dc, at, from, to);
    else
        YDC_DrawHLine(dc, from, to, at);
}

bool Beyond(const Walk& w, int at) {
    return w.dir > 0 ? at > w.end : at < w.end;
}

void WalkArrow(YDC* dc, const Walk& w) {
    WalkLine(dc, w, w.base, w.lo, w.hi);
    const int across = w.hi - w.lo + 1;
    int at = w.base;
    for (int k = 1; k < across; ++k) {
        const int from = w.lo + k, to = w.hi - k;
        if (from > to) return;
        for (int j = 0; j < w.step; ++j) {
            if (j > 0 && to == from) break;
            at += w.dir;
            if (Beyond(w, at)) return;
            WalkLine(dc, w, at, from, to);
        }
    }
}

Walk WalkFor(int direction, const Box& k, int step) {
    switch (direction) {
    case kGlyphLeft:
        return {true, k.r, k.l, -1, k.t, k.b, step};
    case kGlyphRight:
        return {true, k.l, k.r, 1, k.t, k.b, step};
    case kGlyphUp:
        return {false, k.b, k.t, -1, k.l, k.r, step};
    default:
        return {false, k.t, k.b, 1, k.l, k.r, step};
    }
}

void SteppedArrow(YDC* dc, int flags, const Box& k) {
    const int direction = flags & kArrowDirectionMask;
    Walk w = WalkFor(direction, k, (flags & kArrowNarrow) ? 1 : 2);
    if (!(flags & kArrowDouble)) {
        WalkArrow(dc, w);
        return;
    }
    // Two arrows, each in its half along the axis.
    const int half = w.columns ? k.hw : k.hh;
    const int end = w.end;
    w.end = w.base + w.dir * (half - 1);
    WalkArrow(dc, w);
    w.base += w.dir * half;
    w.end = end;
    if (!Beyond(w, w.base)) WalkArrow(dc, w);
}

} // namespace

void YDC_DrawArrowGlyph(YDC* dc, int flags, const YRect& rect) {
    if (!dc) return;
    const Box k = BoxOf(WorkingRect(flags, rect));
    const KeepPen pen(dc);
    switch (flags & kArrowDirectionMask) {
    case kGlyphLeft:
        FilledLeft(dc, flags, k);
        break;
    case kGlyphRight:
        FilledRight(dc, flags, k);
        break;
    case kGlyphUp:
        FilledUp(dc, flags, k);
        break;
    case kGlyphDown:
        FilledDown(dc, flags, k);
        break;
    default:
        break;
    }
    pen.Restore();
    Decorate(dc, flags, k, rect);
}

void YDC_DrawArrowGlyphEx(YDC* dc, int flags, const YRect& rect) {
    if (!dc) return;
    const Box k = BoxOf(WorkingRect(flags, rect));
    if ((flags & kArrowDirectionMask) <= kGlyphDown) SteppedArrow(dc, flags, k);
    Decorate(dc, flags, k, rect);
}
