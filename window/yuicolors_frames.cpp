/*
 * Draws the themed frames and fills by making a fixed table entry current and then calling the
 * matching YDC drawing function. Since the current pen or brush carries the colour, each selection
 * must come directly before the shapes meant to use it. The button frame works from the outside
 * inwards: rings, optional face fill, then highlight.
 */
#include "window/ydraw.h"
#include "window/yuicolors.h"

namespace {

constexpr unsigned kFocusOuter = 28;
constexpr unsigned kFocusInner = 29;
constexpr unsigned kFaceLight = 22;
constexpr unsigned kFaceAlternate = 24;
constexpr unsigned kRingLight = 51;
constexpr unsigned kRingMid = 52;
constexpr unsigned kRingShade = 53;
constexpr unsigned kRingDark = 54;
constexpr unsigned kHighlight = 55;

// A negative amount would grow the rectangle; small rectangles are not clamped, so a width below
// twice the inset turns right past left.
YRect Inset(const YRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

void FrameIn(YDC* dc, unsigned pen, const YRect& rect) {
    YUIColors_UsePen(dc, pen);
    YDC_DrawFrame(dc, rect);
}

} // namespace

void YDC_DrawFocusBorder(YDC* dc, const YRect& rect) {
    FrameIn(dc, kFocusOuter, rect);
    FrameIn(dc, kFocusInner, Inset(rect, 1));
}

void YDC_DrawEllipseFrameUI(YDC* dc, const YRect& rect) {
    YUIColors_UsePen(dc, kFocusOuter);
    YDC_DrawEllipseOutline(dc, rect);
    YUIColors_UsePen(dc, kFocusInner);
    YDC_DrawEllipseOutline(dc, Inset(rect, 1));
}

void YDC_FillRectUI(YDC* dc, const YRect& rect, int variant) {
    YUIColors_UseBrush(dc, variant == 1 ? kFaceAlternate : kFaceLight);
    YDC_FillRect(dc, rect);
}

void YDC_FillBox(YDC* dc, const RECT& rect) {
    YDC_FillRectUI(dc, {rect.left, rect.top, rect.right, rect.bottom}, 0);
}

void YDC_DrawButtonFrame(YDC* dc, const YRect& rect, unsigned fillIndex, bool pressed, bool fill) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    YRect face;
    // Pressed rings share the right and bottom edges, so each later pen overdraws the one before
    // there. For 0,0,20,10 the rings start at 0, 1 and 2, and the face is 3,3,19,9.
    if (pressed) {
        FrameIn(dc, kRingDark, {l, t, r, b});
        FrameIn(dc, kRingShade, {l + 1, t + 1, r, b});
        FrameIn(dc, kRingMid, {l + 2, t + 2, r, b});
        face = {l + 3, t + 3, r - 1, b - 1};
    } else {
        FrameIn(dc, kRingLight, {l, t, r, b});
        FrameIn(dc, kRingMid, {l + 1, t + 1, r - 1, b - 1});
        // Starts at the same corner as the ring before, covering its top and left and leaving it
        // visible at the right and bottom. For 0,0,20,10 this ring is 1,1,18,8 and the face
        // 2,2,17,7.
        FrameIn(dc, kRingDark, {l + 1, t + 1, r - 2, b - 2});
        face = {l + 2, t + 2, r - 3, b - 3};
    }
    if (fill) {
        YUIColors_UseBrush(dc, fillIndex);
        YDC_FillRect(dc, face);
    }
    // The highlight lies one pixel inside the face and must follow the fill, which would cover it.
    // It runs along the bottom and right when pressed, the top and left when raised.
    const YRect f = Inset(face, 1);
    YUIColors_UsePen(dc, kHighlight);
    if (pressed) {
        YDC_DrawLine(dc, f.left, f.bottom, f.right, f.bottom);
        YDC_DrawLine(dc, f.right, f.top, f.right, f.bottom);
    } else {
        YDC_DrawLine(dc, f.left, f.top, f.right, f.top);
        YDC_DrawLine(dc, f.left, f.top, f.left, f.bottom);
    }
}
