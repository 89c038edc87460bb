/*
 * Holds the geometry of the mark glyphs: given a letter and the measures of a cell, it fills a
 * shape with the primitives that make up the glyph. The letters are split over two builders, and
 * YMarkTable_Build tries them in turn, each answering false to a letter it does not know. Nothing
 * is painted here, and coordinates may lie outside the cell, since the cell clip cuts them at
 * drawing time. The points of a Quad go round its outline in order; swapping two neighbours would
 * make the outline cross itself.
 */
#include "window/ymarkfont_table.h"

#include <algorithm>

namespace {

// Glyph letters 0x21 to 0x4D.
bool BuildBarsAndWedges(int letter, const YMarkCell& c, YMarkShape& g) {
    // The examples in both builders use a 32 by 32 cell at the origin: x1 = y1 = 31, cx = cy = 16,
    // u = v = 2, t = s = 4 and h = 2.
    [[maybe_unused]] const int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1, cx = c.cx, cy = c.cy;
    [[maybe_unused]] const int W = c.W, H = c.H, u = c.u, v = c.v, t = c.t, s = c.s, h = c.h;
    // The units are 0 in a cell under 16 pixels, so the minimum of 1 keeps the small ellipse of
    // 0x2C from shrinking to a point.
    const int u4min1 = std::max(4 * u, 1), v4min1 = std::max(4 * v, 1);
    switch (letter) {
    // A centred bar reaches one unit to each side of the middle, here rows 14 to 18. Below 16
    // pixels v is 0 and both edges fall on cy.
    case 0x21:
        g.Rect(x0, cy - v, x1, cy + v);
        return true;
    case 0x22:
        g.Rect(cx - u, y0, cx + u, y1);
        return true;
    case 0x23:
        g.Rect(x0, cy - v, x1, cy + v);
        g.Rect(cx - u, y0, cx + u, y1);
        return true;
    case 0x24:
        g.Rect(x0, y0, x1, y1);
        return true;
    case 0x25:
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x1 - t, y0, x1, y1);
        g.Rect(x0, y1 - s, x1, y1);
        return true;
    case 0x26:
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x0, y1 - s, x1, y1);
        g.Rect(x0, cy - v, x1, cy + v);
        return true;
    // The four corners are the middles of the cell's sides, listed top, left, bottom, right.
    case 0x27:
        g.Quad({cx, y0}, {x0, cy}, {cx, y1}, {x1, cy});
        return true;
    // The hollow diamond is four separate bands, because one Quad cannot have a hole. Each runs
    // along the outer edge and back along the inner one: (16, 0), (0, 16), then (4, 16), (16, 4).
    case 0x28:
        g.Quad({cx, y0}, {x0, cy}, {x0 + t, cy}, {cx, y0 + s});
        g.Quad({x0, cy}, {cx, y1}, {cx, y1 - s}, {x0 + t, cy});
        g.Quad({cx, y1}, {x1, cy}, {x1 - t, cy}, {cx, y1 - s});
        g.Quad({cx, y0}, {x1, cy}, {x1 - t, cy}, {cx, y0 + s});
        return true;
    // Each diagonal band is cut off at the corners by one unit each way, so it ends flush with the
    // cell: (0, 2), (2, 0), (31, 29), (29, 31).
    case 0x29:
        g.Quad({x0, y0 + v}, {x0 + u, y0}, {x1, y1 - v}, {x1 - u, y1});
        g.Quad({x0, y1 - v}, {x1 - u, y0}, {x1, y0 + v}, {x0 + u, y1});
        return true;
    case 0x2A:
        g.Rect(x0, cy - v, x1, cy + v);
        g.Rect(cx - u, y0, cx + u, y1);
        g.Quad({x0, y0 + v}, {x0 + u, y0}, {x1, y1 - v}, {x1 - u, y1});
        g.Quad({x0, y1 - v}, {x1 - u, y0}, {x1, y0 + v}, {x0 + u, y1});
        return true;
    // The bars are centred a fifth of the cell from the middle. W / 5 is 6, so the upright ones
    // span 8 to 12 and 20 to 24. In a cell under 5 pixels the offset is 0 and each pair falls
    // together.
    case 0x2B:
        g.Rect(x0, cy - H / 5 - v, x1, cy - H / 5 + v);
        g.Rect(x0, cy + H / 5 - v, x1, cy + H / 5 + v);
        g.Rect(cx - W / 5 - u, y0, cx - W / 5 + u, y1);
        g.Rect(cx + W / 5 - u, y0, cx + W / 5 + u, y1);
        return true;
    case 0x2C:
        g.Ellipse(cx - u4min1, cy - v4min1, cx + u4min1, cy + v4min1);
        return true;
    case 0x2D:
        g.Ellipse(x0, y0, x1, y1);
        return true;
    case 0x2E:
        g.Rect(x0, cy - H / 5 - v, x1, cy - H / 5 + v);
        g.Rect(x0, cy + H / 5 - v, x1, cy + H / 5 + v);
        return true;
    case 0x2F:
        g.Rect(cx - W / 5 - u, y0, cx - W / 5 + u, y1);
        g.Rect(cx + W / 5 - u, y0, cx + W / 5 + u, y1);
        return true;
    // The inner edges meet s + v above the tip, at row 25. These arms are about twice as steep as
    // the diamond's, so an inner edge parallel to the outer one would need nearly 8 rows; s alone
    // would thin the arms more towards the tip. Letters 0x31 to 0x33 turn the same figure to the
    // other three sides.
    case 0x30:
        g.Quad({cx, y1}, {x0, y0}, {x0 + t, y0}, {cx, y1 - s - v});
        g.Quad({cx, y1}, {x1, y0}, {x1 - t, y0}, {cx, y1 - s - v});
        return true;
    case 0x31:
        g.Quad({cx, y0}, {x0, y1}, {x0 + t, y1}, {cx, y0 + s + v});
        g.Quad({cx, y0}, {x1, y1}, {x1 - t, y1}, {cx, y0 + s + v});
        return true;
    case 0x32:
        g.Quad({x0, cy}, {x1, y0}, {x1, y0 + s}, {x0 + t + u, cy});
        g.Quad({x0, cy}, {x1, y1}, {x1, y1 - s}, {x0 + t + u, cy});
        return true;
    case 0x33:
        g.Quad({x1, cy}, {x0, y0}, {x0, y0 + s}, {x1 - t - u, cy});
        g.Quad({x1, cy}, {x0, y1}, {x0, y1 - s}, {x1 - t - u, cy});
        return true;
    // Letters 0x34 to 0x37 are boxes with one side left out: the top, the bottom, the right and
    // the left.
    case 0x34:
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x0, y1 - s, x1, y1);
        g.Rect(x1 - t, y0, x1, y1);
        return true;
    case 0x35:
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x0, y0, x1, y0 + s);
        g.Rect(x1 - t, y0, x1, y1);
        return true;
    case 0x36:
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x0, y1 - s, x1, y1);
        g.Rect(x0, y0, x1, y0 + s);
        return true;
    case 0x37:
        g.Rect(x0, y1 - s, x1, y1);
        g.Rect(x1 - t, y0, x1, y1);
        g.Rect(x0, y0, x1, y0 + s);
        return true;
    // The slash is t wide along each row and keeps clear of both sides: 23 to 27 at the top, 4 to
    // 8 at the bottom.
    case 0x38:
        g.Quad({x1 - 2 * t, y0}, {x0 + t, y1}, {x0 + 2 * t, y1}, {x1 - t, y0});
        return true;
    // Two copies of the 0x38 slash, moved W / 4 to the left and to the right. The left one ends at
    // -4 to 0 and the right one starts at 31 to 35, so both reach past the cell and depend on the
    // clip.
    case 0x39:
        g.Quad({x1 - W / 4 - 2 * t, y0}, {x0 - W / 4 + t, y1}, {x0 - W / 4 + 2 * t, y1},
               {x1 - W / 4 - t, y0});
        g.Quad({x1 + W / 4 - 2 * t, y0}, {x0 + W / 4 + t, y1}, {x0 + W / 4 + 2 * t, y1},
               {x1 + W / 4 - t, y0});
        return true;
    // The diagonal's cut ends lie in the corners where the two bars end, so the three parts join
    // without a notch. 0x3B does the same with upright bars.
    case 0x3A:
        g.Rect(x0, y1 - v, x1, y1);
        g.Rect(x0, y0, x1, y0 + v);
        g.Quad({x0, y1 - v}, {x1 - u, y0}, {x1, y0 + v}, {x0 + u, y1});
        return true;
    case 0x3B:
        g.Rect(x0, y0, x0 + u, y1);
        g.Rect(x1 - u, y0, x1, y1);
        g.Quad({x0 + u, y0}, {x1, y1 - v}, {x1 - u, y1}, {x0, y0 + v});
        return true;
    // The crossbar lies just below the middle, rows 18 to 20, and spans 8 to 24. Its ends are
    // fixed by W / 4 and not worked out from the slope of the legs.
    case 0x3C:
        g.Quad({cx, y0}, {x0, y1}, {x0 + t, y1}, {cx, y0 + s});
        g.Quad({cx, y0}, {x1, y1}, {x1 - t, y1}, {cx, y0 + s});
        g.Rect(cx - W / 4, cy + v, cx + W / 4, cy + 2 * v);
        return true;
    case 0x3D:
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x0, cy - v, x1 - s, cy + v);
        return true;
    case 0x3E:
        g.Rect(cx - u, y0, cx + u, y1);
        g.Rect(x0, y0, x1, y0 + t);
        return true;
    case 0x3F:
        g.Rect(cx - u, y0, cx + u, y1);
        g.Rect(x0, y1 - s, x1, y1);
        return true;
    case 0x40:
        g.Rect(x0, cy - v, x1, cy + v);
        g.Rect(x1 - t, y0, x1, y1);
        return true;
    case 0x41:
        g.Rect(x0, cy - v, x1, cy + v);
        g.Rect(x0, y0, x0 + t, y1);
        return true;
    case 0x42:
        g.Tri({x0, y0}, {cx, y1}, {x1, y0});
        return true;
    case 0x43:
        g.Tri({x0, y1}, {cx, y0}, {x1, y1});
        return true;
    case 0x44:
        g.Tri({x0, cy}, {x1, y0}, {x1, y1});
        return true;
    case 0x45:
        g.Tri({x1, cy}, {x0, y0}, {x0, y1});
        return true;
    // The arms are those of 0x30. The top side is a band whose ends slope inwards, from 0 to 31 on
    // row 0 to 4 to 27 on row 4, so it narrows along with the corners. Letters 0x47 to 0x49 add
    // such a side to 0x31 to 0x33; a change to those arms belongs here too.
    case 0x46:
        g.Quad({x0, y0}, {x1, y0}, {x1 - t, y0 + s}, {x0 + t, y0 + s});
        g.Quad({cx, y1}, {x0, y0}, {x0 + t, y0}, {cx, y1 - s - v});
        g.Quad({cx, y1}, {x1, y0}, {x1 - t, y0}, {cx, y1 - s - v});
        return true;
    case 0x47:
        g.Quad({x0, y1}, {x1, y1}, {x1 - t, y1 - s}, {x0 + t, y1 - s});
        g.Quad({cx, y0}, {x0, y1}, {x0 + t, y1}, {cx, y0 + s + v});
        g.Quad({cx, y0}, {x1, y1}, {x1 - t, y1}, {cx, y0 + s + v});
        return true;
    case 0x48:
        g.Quad({x1, y0}, {x1, y1}, {x1 - t, y1 - s}, {x1 - t, y0 + s});
        g.Quad({x0, cy}, {x1, y0}, {x1, y0 + s}, {x0 + t + u, cy});
        g.Quad({x0, cy}, {x1, y1}, {x1, y1 - s}, {x0 + t + u, cy});
        return true;
    case 0x49:
        g.Quad({x0, y0}, {x0, y1}, {x0 + t, y1 - s}, {x0 + t, y0 + s});
        g.Quad({x1, cy}, {x0, y0}, {x0, y0 + s}, {x1 - t - u, cy});
        g.Quad({x1, cy}, {x0, y1}, {x0, y1 - s}, {x1 - t - u, cy});
        return true;
    // Letters 0x4A to 0x4D each fill half the cell and leave one corner out: lower right, upper
    // right, upper left, lower left. 0x4A and 0x4C share one diagonal, 0x4B and 0x4D the other.
    case 0x4A:
        g.Tri({x0, y0}, {x1, y0}, {x0, y1});
        return true;
    case 0x4B:
        g.Tri({x0, y0}, {x0, y1}, {x1, y1});
        return true;
    case 0x4C:
        g.Tri({x1, y0}, {x1, y1}, {x0, y1});
        return true;
    case 0x4D:
        g.Tri({x0, y0}, {x1, y0}, {x1, y1});
        return true;
    // Not an error: YMarkTable_Build then asks the second builder.
    default:
        return false;
    }
}

// Glyph letters 0x4E to 0x7B.
bool BuildCornersAndRounds(int letter, const YMarkCell& c, YMarkShape& g) {
    [[maybe_unused]] const int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1, cx = c.cx, cy = c.cy;
    [[maybe_unused]] const int W = c.W, H = c.H, u = c.u, v = c.v, t = c.t, s = c.s, h = c.h;
    // The minimum of 2 keeps the dots of 0x78 to 0x7B apart in small cells. With t = 1 a pair
    // spans cx - 3 to cx - 1 and cx + 1 to cx + 3; an offset of 1 would make both touch column cx.
    const int u4min2 = std::max(4 * u, 2), v4min2 = std::max(4 * v, 2);
    switch (letter) {
    // Letters 0x4E to 0x51 are the outlines of the filled halves 0x4A to 0x4D, in the same order.
    // The two straight sides are one unit thick, while the slanted side is offset by t and s, here
    // from the line (31, 0) to (0, 31) to the line (27, 0) to (0, 27).
    case 0x4E:
        g.Quad({x0, y0}, {x1, y0}, {x1 - t, y0 + v}, {x0, y0 + v});
        g.Quad({x0, y0}, {x0, y1}, {x0 + u, y1 - s}, {x0 + u, y0});
        g.Quad({x1, y0}, {x0, y1}, {x0, y1 - s}, {x1 - t, y0});
        return true;
    case 0x4F:
        g.Quad({x0, y0}, {x0, y1}, {x0 + u, y1}, {x0 + u, y0 + s});
        g.Quad({x0, y1}, {x1, y1}, {x1 - t, y1 - v}, {x0, y1 - v});
        g.Quad({x0, y0}, {x1, y1}, {x1 - t, y1}, {x0, y0 + s});
        return true;
    case 0x50:
        g.Quad({x1, y0}, {x1, y1}, {x1 - u, y1}, {x1 - u, y0 + s});
        g.Quad({x0, y1}, {x1, y1}, {x1, y1 - v}, {x0 + t, y1 - v});
        g.Quad({x1, y0}, {x0, y1}, {x0 + t, y1}, {x1, y0 + s});
        return true;
    case 0x51:
        g.Quad({x0, y0}, {x1, y0}, {x1, y0 + v}, {x0 + t, y0 + v});
        g.Quad({x1, y0}, {x1, y1}, {x1 - u, y1 - s}, {x1 - u, y0});
        g.Quad({x0, y0}, {x1, y1}, {x1, y1 - s}, {x0 + t, y0});
        return true;
    // Letters 0x52 to 0x55 are two bars meeting in the upper left, lower left, upper right and
    // lower right corner. 0x56 to 0x59 repeat them in that order, with a diagonal starting from
    // the corner where the bars meet.
    case 0x52:
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y0, x0 + t, y1);
        return true;
    case 0x53:
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x0, y1 - s, x1, y1);
        return true;
    case 0x54:
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x1 - t, y0, x1, y1);
        return true;
    case 0x55:
        g.Rect(x1 - t, y0, x1, y1);
        g.Rect(x0, y1 - s, x1, y1);
        return true;
    case 0x56:
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y0, x0 + t, y1);
        g.Quad({x0, y0 + v}, {x1 - u, y1}, {x1, y1 - v}, {x0 + u, y0});
        return true;
    case 0x57:
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x0, y1 - s, x1, y1);
        g.Quad({x0, y1 - v}, {x1 - u, y0}, {x1, y0 + v}, {x0 + u, y1});
        return true;
    case 0x58:
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x1 - t, y0, x1, y1);
        g.Quad({x0, y1 - v}, {x1 - u, y0}, {x1, y0 + v}, {x0 + u, y1});
        return true;
    case 0x59:
        g.Rect(x1 - t, y0, x1, y1);
        g.Rect(x0, y1 - s, x1, y1);
        g.Quad({x0, y0 + v}, {x1 - u, y1}, {x1, y1 - v}, {x0 + u, y0});
        return true;
    // The shaft stops one unit short of the tip, at row 29. There the head is about as wide as the
    // shaft's 14 to 18, so the square end does not stick out beside the point. Letters 0x5B to
    // 0x5D hold back the shaft in the same way for the other directions.
    case 0x5A:
        g.Quad({x0, cy}, {cx, y1}, {cx, y1 - s}, {x0 + t, cy});
        g.Quad({x1, cy}, {cx, y1}, {cx, y1 - s}, {x1 - t, cy});
        g.Rect(cx - u, y0, cx + u, y1 - v);
        return true;
    case 0x5B:
        g.Quad({x0, cy}, {cx, y0}, {cx, y0 + s}, {x0 + t, cy});
        g.Quad({x1, cy}, {cx, y0}, {cx, y0 + s}, {x1 - t, cy});
        g.Rect(cx - u, y0 + v, cx + u, y1);
        return true;
    case 0x5C:
        g.Quad({cx, y0}, {x0, cy}, {x0 + t, cy}, {cx, y0 + s});
        g.Quad({cx, y1}, {x0, cy}, {x0 + t, cy}, {cx, y1 - s});
        g.Rect(x0 + u, cy - v, x1, cy + v);
        return true;
    case 0x5D:
        g.Quad({cx, y0}, {x1, cy}, {x1 - t, cy}, {cx, y0 + s});
        g.Quad({cx, y1}, {x1, cy}, {x1 - t, cy}, {cx, y1 - s});
        g.Rect(x0, cy - v, x1 - u, cy + v);
        return true;
    // The head fills the lower half and the shaft ends on its base at cy. The shaft reaches t to
    // each side of the middle, 12 to 20, twice as far as in the open arrows. 0x5F to 0x61 are the
    // other directions.
    case 0x5E:
        g.Tri({x0, cy}, {cx, y1}, {x1, cy});
        g.Rect(cx - t, y0, cx + t, cy);
        return true;
    case 0x5F:
        g.Tri({x0, cy}, {cx, y0}, {x1, cy});
        g.Rect(cx - t, cy, cx + t, y1);
        return true;
    case 0x60:
        g.Tri({cx, y0}, {x0, cy}, {cx, y1});
        g.Rect(cx, cy - s, x1, cy + s);
        return true;
    case 0x61:
        g.Tri({cx, y0}, {x1, cy}, {cx, y1});
        g.Rect(x0, cy - s, cx, cy + s);
        return true;
    case 0x62:
        g.Rect(x0, cy - v, x1, cy + v);
        g.Rect(cx - u, y0, cx + u, y1);
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x1 - t, y0, x1, y1);
        g.Rect(x0, y1 - s, x1, y1);
        return true;
    case 0x63:
        g.Rect(x0, cy - v, x1, cy + v);
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x1 - t, y0, x1, y1);
        g.Rect(x0, y1 - s, x1, y1);
        return true;
    case 0x64:
        g.Rect(x0, cy - v, x1, cy + v);
        g.Rect(x0, y0, x0 + t, y1);
        g.Rect(x1 - t, y0, x1, y1);
        return true;
    case 0x65:
        g.Rect(cx - u, y0, cx + u, y1);
        g.Rect(x0, y0, x1, y0 + t);
        g.Rect(x0, y1 - s, x1, y1);
        return true;
    case 0x66:
        g.Rect(x0, y0, x0 + t, y1);
        g.Quad({x1 - u, y0}, {x0, cy}, {x0 + t, cy}, {x1, y0 + v});
        g.Quad({x1 - u, y1}, {x0, cy}, {x0 + t, cy}, {x1, y1 - v});
        return true;
    // Neighbouring strokes share a whole end edge, not just a point, so no gap opens where they
    // turn: the feet are 6 to 10 and 22 to 26, and the middle peak is 14 to 18.
    case 0x67:
        g.Quad({x0, y0}, {cx - W / 4 - u, y1}, {cx - W / 4 + u, y1}, {x0 + t, y0});
        g.Quad({cx - W / 4 - u, y1}, {cx - u, y0}, {cx + u, y0}, {cx - W / 4 + u, y1});
        g.Quad({cx - u, y0}, {cx + W / 4 - u, y1}, {cx + W / 4 + u, y1}, {cx + u, y0});
        g.Quad({x1 - t, y0}, {cx + W / 4 - u, y1}, {cx + W / 4 + u, y1}, {x1, y0});
        return true;
    // Both arms end on the full width of the stem, 14 to 18 at cy, so the joint has no gap.
    case 0x68:
        g.Quad({x0, y0}, {cx - u, cy}, {cx + u, cy}, {x0 + t, y0});
        g.Quad({x1, y0}, {cx + u, cy}, {cx - u, cy}, {x1 - t, y0});
        g.Rect(cx - u, cy, cx + u, y1);
        return true;
    case 0x69:
        g.Ellipse(cx - W / 4, y0, cx + W / 4, y1);
        return true;
    // The ellipses stop one unit above and below the middle, at rows 14 and 18, which leaves a gap
    // between them.
    case 0x6A:
        g.Ellipse(cx - W / 5, y0, cx + W / 5, cy - v);
        g.Ellipse(cx - W / 5, cy + v, cx + W / 5, y1);
        return true;
    // The disc takes W / 4 as its radius both ways, so it stays round when the cell is not square.
    // The slash is that of 0x38.
    case 0x6B:
        g.Quad({x1 - 2 * t, y0}, {x0 + t, y1}, {x0 + 2 * t, y1}, {x1 - t, y0});
        g.Ellipse(cx - W / 4, cy - W / 4, cx + W / 4, cy + W / 4);
        return true;
    // The thick flag belongs to the whole shape, not to one primitive. The right and lower edges
    // are drawn in by h, here to 29, to leave room for the thick outline.
    case 0x6C:
        g.thick = true;
        g.Ring(x0, y0, x1 - h, y1 - h);
        return true;
    // The inner ring is inset by W / 4 on all four sides, from 0 to 29 down to 8 to 21.
    case 0x6D:
        g.thick = true;
        g.Ring(x0, y0, x1 - h, y1 - h);
        g.Ring(x0 + W / 4, y0 + W / 4, x1 - h - W / 4, y1 - h - W / 4);
        return true;
    case 0x6E:
        g.thick = true;
        g.Quad({x1 - 2 * t, y0}, {x0 + t, y1}, {x0 + 2 * t, y1}, {x1 - t, y0});
        g.Ring(x0, y0, x1 - h, y1 - h);
        return true;
    // The same cross as 0x29 but with a fixed 2 pixels in place of the units. The two agree while
    // both units are 2, and this one does not thicken as the cell grows.
    case 0x6F:
        g.Quad({x0, y0 + 2}, {x0 + 2, y0}, {x1, y1 - 2}, {x1 - 2, y1});
        g.Quad({x0, y1 - 2}, {x1 - 2, y0}, {x1, y0 + 2}, {x0 + 2, y1});
        return true;
    // Builds a heavy outline from five rings closing in by whole pixels, from 0 to 29 down to 2 to
    // 27. The second and third are narrowed on one axis only and so lie between the concentric
    // ones.
    case 0x70:
        g.thick = true;
        g.Ring(x0, y0, x1 - h, y1 - h);
        g.Ring(x0 + 1, y0, x1 - h - 1, y1 - h);
        g.Ring(x0, y0 + 1, x1 - h, y1 - h - 1);
        g.Ring(x0 + 1, y0 + 1, x1 - h - 1, y1 - h - 1);
        g.Ring(x0 + 2, y0 + 2, x1 - h - 2, y1 - h - 2);
        return true;
    case 0x71:
        g.Frame(x0, y0, x1, y1);
        return true;
    case 0x72:
        g.Frame(x0, y0, x1, y1);
        g.Line({x0, y0}, {x1, y1});
        return true;
    case 0x73:
        g.Frame(x0, y0, x1, y1);
        g.Line({x0, y1}, {x1, y0});
        return true;
    case 0x74:
        g.Frame(x0, y0, x1, y1);
        g.Line({x0, y0}, {x1, y1});
        g.Line({x0, y1}, {x1, y0});
        return true;
    // The inset is 2 * u and 2 * v, here 4 to 27, and not t and s, which never fall below 1. In a
    // cell under 16 pixels it is therefore 0 and the frames coincide.
    case 0x75:
        g.Frame(x0, y0, x1, y1);
        g.Frame(x0 + 2 * u, y0 + 2 * v, x1 - 2 * u, y1 - 2 * v);
        return true;
    // The 0x38 slash turned upside down, 4 to 8 at the top and 23 to 27 at the bottom. 0x77 does
    // the same to 0x39 and reaches past the cell as that one does.
    case 0x76:
        g.Quad({x0 + t, y0}, {x1 - 2 * t, y1}, {x1 - t, y1}, {x0 + 2 * t, y0});
        return true;
    case 0x77:
        g.Quad({x0 - W / 4 + t, y0}, {x1 - W / 4 - 2 * t, y1}, {x1 - W / 4 - t, y1},
               {x0 - W / 4 + 2 * t, y0});
        g.Quad({x0 + W / 4 + t, y0}, {x1 + W / 4 - 2 * t, y1}, {x1 + W / 4 - t, y1},
               {x0 + W / 4 + 2 * t, y0});
        return true;
    // Each dot reaches t across and s down from its centre, and the centres lie 8 to each side of
    // cx: columns 4 to 12 and 20 to 28, rows 12 to 20. The letters up to 0x7B place the same dot
    // one above the other, then as triangles pointing up and down.
    case 0x78:
        g.Dot(cx - t - u4min2, cy - s, cx + t - u4min2, cy + s);
        g.Dot(cx - t + u4min2, cy - s, cx + t + u4min2, cy + s);
        return true;
    case 0x79:
        g.Dot(cx - t, cy - s - v4min2, cx + t, cy + s - v4min2);
        g.Dot(cx - t, cy - s + v4min2, cx + t, cy + s + v4min2);
        return true;
    case 0x7A:
        g.Dot(cx - t, cy - s - v4min2, cx + t, cy + s - v4min2);
        g.Dot(cx - t - u4min2, cy - s + v4min2, cx + t - u4min2, cy + s + v4min2);
        g.Dot(cx - t + u4min2, cy - s + v4min2, cx + t + u4min2, cy + s + v4min2);
        return true;
    case 0x7B:
        g.Dot(cx - t - u4min2, cy - s - v4min2, cx + t - u4min2, cy + s - v4min2);
        g.Dot(cx - t + u4min2, cy - s - v4min2, cx + t + u4min2, cy + s - v4min2);
        g.Dot(cx - t, cy - s + v4min2, cx + t, cy + s + v4min2);
        return true;
    default:
        return false;
    }
}

} // namespace

// Expects the bare letter, so callers strip the high byte of a glyph code first. The shape is
// emptied before anything else, and a builder adds nothing when it refuses a letter, so an unknown
// one leaves an empty shape and returns false.
bool YMarkTable_Build(int letter, const YMarkCell& cell, YMarkShape* shape) {
    *shape = YMarkShape{};
    return BuildBarsAndWedges(letter, cell, *shape) || BuildCornersAndRounds(letter, cell, *shape);
}
