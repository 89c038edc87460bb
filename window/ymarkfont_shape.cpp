/*
 * Computes the measures of a glyph cell and collects a glyph's primitives in a fixed array. The
 * cell comes first: its edges and units are the numbers the glyph table passes to Rect, Quad and
 * the other adders, which all go through Add. Extent then joins the bounds of what was added.
 */
#include "window/ymarkfont_table.h"

#include <algorithm>

// x1 and y1 are the last pixels inside the cell, and the divisions drop their remainders. A 40 by
// 24 cell at the origin gives x1 = 39, cx = 20, u = 2, v = 1, t = 4, s = 2 and h = 2. A side under
// 16 gives a unit of 0, while t, s and h stay at least 1.
YMarkCell YMarkCell::Make(int x, int y, int width, int height) {
    YMarkCell c{};
    c.W = width;
    c.H = height;
    c.x0 = x;
    c.y0 = y;
    c.x1 = x + width - 1;
    c.y1 = y + height - 1;
    c.cx = x + width / 2;
    c.cy = y + height / 2;
    c.u = width / 16;
    c.v = height / 16;
    c.t = c.u > 0 ? 2 * c.u : 1;
    c.s = c.v > 0 ? 2 * c.v : 1;
    c.h = std::max(c.t / 2, 1);
    return c;
}

int YMarkPrimitive::PointCount() const {
    switch (kind) {
    case YMarkPrim::Tri:
        return 3;
    case YMarkPrim::Quad:
        return 4;
    default:
        return 2;
    }
}

bool YMarkPrimitive::IsStroke() const {
    return kind == YMarkPrim::Dot || kind == YMarkPrim::Ring || kind == YMarkPrim::Frame ||
           kind == YMarkPrim::Line;
}

YRect YMarkPrimitive::Bounds() const {
    YRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < PointCount(); ++i) {
        r.left = std::min<int>(r.left, p[i].x);
        r.top = std::min<int>(r.top, p[i].y);
        r.right = std::max<int>(r.right, p[i].x);
        r.bottom = std::max<int>(r.bottom, p[i].y);
    }
    return r;
}

YMarkPrimitive& YMarkShape::Add(YMarkPrim kind) {
    // The table never lists more than kMaxPrimitives; a further one replaces the last.
    if (count < kMaxPrimitives) ++count;
    YMarkPrimitive& item = items[count - 1];
    // A reused slot would otherwise keep points of the primitive it replaces.
    item = YMarkPrimitive{};
    item.kind = kind;
    return item;
}

void YMarkShape::Rect(int left, int top, int right, int bottom) {
    YMarkPrimitive& item = Add(YMarkPrim::Rect);
    item.p[0] = {left, top};
    item.p[1] = {right, bottom};
}

void YMarkShape::Tri(POINT a, POINT b, POINT c) {
    YMarkPrimitive& item = Add(YMarkPrim::Tri);
    item.p[0] = a;
    item.p[1] = b;
    item.p[2] = c;
}

void YMarkShape::Quad(POINT a, POINT b, POINT c, POINT d) {
    YMarkPrimitive& item = Add(YMarkPrim::Quad);
    item.p[0] = a;
    item.p[1] = b;
    item.p[2] = c;
    item.p[3] = d;
}

void YMarkShape::Ellipse(int left, int top, int right, int bottom) {
    YMarkPrimitive& item = Add(YMarkPrim::Ellipse);
    item.p[0] = {left, top};
    item.p[1] = {right, bottom};
}

void YMarkShape::Dot(int left, int top, int right, int bottom) {
    YMarkPrimitive& item = Add(YMarkPrim::Dot);
    item.p[0] = {left, top};
    item.p[1] = {right, bottom};
}

void YMarkShape::Ring(int left, int top, int right, int bottom) {
    YMarkPrimitive& item = Add(YMarkPrim::Ring);
    item.p[0] = {left, top};
    item.p[1] = {right, bottom};
}

void YMarkShape::Frame(int left, int top, int right, int bottom) {
    YMarkPrimitive& item = Add(YMarkPrim::Frame);
    item.p[0] = {left, top};
    item.p[1] = {right, bottom};
}

void YMarkShape::Line(POINT from, POINT to) {
    YMarkPrimitive& item = Add(YMarkPrim::Line);
    item.p[0] = from;
    item.p[1] = to;
}

YRect YMarkShape::Extent(int strokeMargin, int polygonMargin) const {
    // Right and bottom lie before left and top here, so an empty shape covers no pixel.
    if (count == 0) return {0, 0, -1, -1};
    YRect all = items[0].Bounds();
    // Visits item 0 again, since the bounds taken above lack its margin. With a stroke margin of
    // 3, a Frame from 0 to 15 reaches from -3 to 18, while a Rect keeps its bounds.
    for (int i = 0; i < count; ++i) {
        const YMarkPrimitive& item = items[i];
        const bool polygon = item.kind == YMarkPrim::Tri || item.kind == YMarkPrim::Quad;
        const int grow = item.IsStroke() ? strokeMargin : (polygon ? polygonMargin : 0);
        const YRect r = item.Bounds();
        all.left = std::min(all.left, r.left - grow);
        all.top = std::min(all.top, r.top - grow);
        all.right = std::max(all.right, r.right + grow);
        all.bottom = std::max(all.bottom, r.bottom + grow);
    }
    return all;
}
