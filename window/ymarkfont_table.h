// The primitive table of the mark glyphs: for a glyph letter and a cell, the
// rectangles, polygons, ellipses, frames and lines that make up the glyph.
#pragma once

#include "foundation/ygeom.h"
#include "platform/wingdi.h"

#include <cstdint>

// The cell geometry every glyph is built from: corners x0, y0 (top-left pixel)
// and x1, y1 (bottom-right pixel), centre cx, cy, size W by H, units u, v,
// thick widths t, s and the half thick width h.
struct YMarkCell {
    int x0, y0, x1, y1, cx, cy;
    int W, H, u, v, t, s, h;

    static YMarkCell Make(int x, int y, int width, int height);
};

enum class YMarkPrim : std::uint8_t {
    Rect,    // filled rectangle, inclusive corners p[0] and p[1]
    Tri,     // filled triangle p[0..2]
    Quad,    // filled quadrilateral p[0..3]
    Ellipse, // filled ellipse in the inclusive box p[0], p[1]
    Dot,     // filled and outlined ellipse in the box p[0], p[1]
    Ring,    // ellipse outline in the box p[0], p[1]
    Frame,   // rectangle outline through the inclusive corners p[0], p[1]
    Line,    // line from p[0] to p[1]
};

struct YMarkPrimitive {
    YMarkPrim kind = YMarkPrim::Rect;
    POINT p[4] = {};

    int PointCount() const;
    bool IsStroke() const;
    // The inclusive box of its points.
    YRect Bounds() const;
};

struct YMarkShape {
    static constexpr int kMaxPrimitives = 6;
    int count = 0;
    // Outlines drawn with the thick pen (glyphs 0x6C, 0x6D, 0x6E and 0x70).
    bool thick = false;
    YMarkPrimitive items[kMaxPrimitives];

    void Rect(int left, int top, int right, int bottom);
    void Tri(POINT a, POINT b, POINT c);
    void Quad(POINT a, POINT b, POINT c, POINT d);
    void Ellipse(int left, int top, int right, int bottom);
    void Dot(int left, int top, int right, int bottom);
    void Ring(int left, int top, int right, int bottom);
    void Frame(int left, int top, int right, int bottom);
    void Line(POINT from, POINT to);
    // The inclusive box every primitive may paint, outlines grown by
    // `strokeMargin` and triangles and quadrilaterals by `polygonMargin`.
    YRect Extent(int strokeMargin, int polygonMargin) const;

private:
    YMarkPrimitive& Add(YMarkPrim kind);
};

// Fills `shape` with the primitives of glyph letter 0x21..0x7B in the cell;
// false (and an empty shape) for any other letter.
bool YMarkTable_Build(int letter, const YMarkCell& cell, YMarkShape* shape);
