// Small geometry records and their texts.
#pragma once

#include "foundation/yfmt.h"

#include <array>
#include <cstdint>

struct YPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    // Divides both coordinates, truncating toward zero; n = 0 changes nothing.
    void DivideBy(std::int32_t n);
    // Text by a template of %x and %y; none or empty: "(%x,%y)".
    YFmtArg Format(YFmtText tmpl = {}) const;
};

struct YSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    // Text by a template of %w and %h; none or empty: "(%w,%h)".
    YFmtArg Format(YFmtText tmpl = {}) const;
};

// An inclusive rectangle.
struct YRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    static YRect FromOriginSize(std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height);
    void Set(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
    void Copy(const YRect& from) { *this = from; }
    std::int32_t Width() const;
    std::int32_t Height() const;
    bool Contains(YPoint p) const;
    // Divides every coordinate, truncating toward zero; n = 0 changes nothing.
    void DivideBy(std::int32_t n);
};

struct YDPoint {
    double x = 0;
    double y = 0;

    // Text by a template of %x, %y (or %x1, %y1); none or empty: "(%x,%y)".
    YFmtArg Format(YFmtText tmpl = {}) const;
    void ToText(YStr& out) const;
};

struct YDSize {
    double width = 0;
    double height = 0;

    // Text by a template of %w, %h (or %x2, %y2); none or empty: "(%w,%h)".
    YFmtArg Format(YFmtText tmpl = {}) const;
};

// A real rectangle by two corners in either order.
struct YDRect {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    double Width() const;
    double Height() const;
    void Offset(double dx, double dy);
    // Divides every coordinate; x = 0 changes nothing.
    void DivideBy(double x);
    // The coordinates truncated toward zero, in the order x1, y1, x2, y2.
    YRect ToRect() const;
    // The origin, then the edge vectors (width, 0) and (0, height).
    std::array<double, 6> ToOriginSize() const;
};

// The rectangle of two corners with the smaller of each pair first.
YDRect YDRect_FromCorners(double xa, double ya, double xb, double yb);

// A COLORREF: r in the low byte, then g, then b.
constexpr std::uint32_t YColor_RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}
