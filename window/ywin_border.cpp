/*
 * Draws a window's border in the band around its inner area: an optional focus frame, then one of
 * the numbered border styles, then filled segments along the edges. PaintBorder first shrinks the
 * rectangle past the focus frame, and the style and the segments share what is left. Rectangles
 * are inclusive, so a width is right - left + 1. RepaintBorder draws the border outside a paint
 * message, on a client device context of its own.
 */
#include "window/ywin.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

namespace {

// Interface colours the border styles draw with.
constexpr unsigned kPenLight = 0;  // white
constexpr unsigned kPenDark = 1;   // 0x404040
constexpr unsigned kPenFace = 2;   // 0xC0C0C0
constexpr unsigned kPenShadow = 3; // 0x808080
constexpr unsigned kPenBand = 22;  // unfocused focus frame, segments

// Moves all four edges inward, so each step costs 2 * by in width and in height.
YRect Inset(const YRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// A light top left with a dark bottom right looks raised, and the reverse looks sunken. The paired
// styles below are built from this.
void Bevel(YDC* dc, unsigned topLeft, unsigned bottomRight, const YRect& r) {
    YDC_DrawBevel(dc, YUIColors_Pen(topLeft), YUIColors_Pen(bottomRight), r);
}

void Outline(YDC* dc, unsigned pen, const YRect& r) {
    // The pen must be selected first, since YDC_DrawFrame is given none.
    YUIColors_UsePen(dc, pen);
    YDC_DrawFrame(dc, r);
}

void Frame3D(YDC* dc, bool raised, const YRect& r) {
    YDC_Draw3DFrame(dc, YUIColors_Pen(kPenShadow), YUIColors_Pen(kPenLight),
                    YUIColors_Pen(kPenDark), YUIColors_Pen(kPenFace), raised, r);
}

void DrawStyle(YDC* dc, int style, const YRect& r) {
    switch (style) {
    case 1:
        Outline(dc, kPenShadow, r);
        break;
    case 2:
        Bevel(dc, kPenShadow, kPenLight, r);
        break;
    case 3:
        Bevel(dc, kPenLight, kPenShadow, r);
        break;
    case 4:
        Frame3D(dc, true, r);
        break;
    case 5:
        Frame3D(dc, false, r);
        break;
    case 6:
        // Styles 6 and 7 put a sunken bevel inside a raised one, which looks like a ridge. Style 7
        // adds a face-coloured line between them, so its inner bevel sits 2 in instead of 1.
        Bevel(dc, kPenLight, kPenShadow, r);
        Bevel(dc, kPenShadow, kPenLight, Inset(r, 1));
        break;
    case 7:
        Bevel(dc, kPenLight, kPenShadow, r);
        Outline(dc, kPenFace, Inset(r, 1));
        Bevel(dc, kPenShadow, kPenLight, Inset(r, 2));
        break;
    case 8:
        // Styles 8 and 9 swap the two bevels of 6 and 7, which looks like a groove.
        Bevel(dc, kPenShadow, kPenLight, r);
        Bevel(dc, kPenLight, kPenShadow, Inset(r, 1));
        break;
    case 9:
        Bevel(dc, kPenShadow, kPenLight, r);
        Outline(dc, kPenFace, Inset(r, 1));
        Bevel(dc, kPenLight, kPenShadow, Inset(r, 2));
        break;
    case 14:
        // Styles 14 to 17 draw a single edge: top, bottom, left and right.
        YUIColors_UsePen(dc, kPenShadow);
        YDC_DrawHLine(dc, r.left, r.right, r.top);
        break;
    case 15:
        YUIColors_UsePen(dc, kPenShadow);
        YDC_DrawHLine(dc, r.left, r.right, r.bottom);
        break;
    case 16:
        YUIColors_UsePen(dc, kPenShadow);
        YDC_DrawVLine(dc, r.left, r.top, r.bottom);
        break;
    case 17:
        YUIColors_UsePen(dc, kPenShadow);
        YDC_DrawVLine(dc, r.right, r.top, r.bottom);
        break;
    default: // 0, 10 to 13 (blank bands) and unknown styles draw nothing
        break;
    }
}

void DrawFocusFrame(YDC* dc, bool focused, const YRect& r) {
    if (focused) {
        YDC_DrawFocusBorder(dc, r);
        return;
    }
    // Two nested outlines fill the same two pixels that PaintBorder takes off for the focus frame.
    Outline(dc, kPenBand, r);
    Outline(dc, kPenBand, Inset(r, 1));
}

// Where the segments of one window go.
struct SegmentGeometry {
    YRect r;          // the rectangle inside the focus frame
    YBorderMargins m; // the style's own margins
    int width;        // the top and bottom bands between the side bands
    int height;       // the left and right bands between the top and bottom bands
};

int SegmentSpan(std::uint8_t length, int whole) {
    // kSegmentWhole stands for the full band; other values are a length in pixels.
    return length == YWin::kSegmentWhole ? whole : length;
}

void FillSegment(YDC* dc, const YRect& r) {
    // A zero margin makes a band end one before its start, as with top 0 and topBand -1, so
    // nothing is filled for it.
    if (r.right < r.left || r.bottom < r.top) return;
    YDC_FillRect(dc, r);
}

// The rectangle of one segment of the given span.
YRect SegmentRect(const SegmentGeometry& g, int segment, int n) {
    const YRect& r = g.r;
    const YBorderMargins& m = g.m;
    // The bands are as thick as the margins, and the corners belong to no segment. For r = {0, 0,
    // 99, 49} with margins of 2, topBand is 1 and bottomBand is 48. A top segment of 10 covers x 2
    // to 11 from the left, or 88 to 97 from the right.
    const int topBand = r.top + m.top - 1;
    const int bottomBand = r.bottom - m.bottom + 1;
    const int leftBand = r.left + m.left - 1;
    const int rightBand = r.right - m.right + 1;
    switch (segment) {
    case YWin::kSegTopFromLeft:
        return {r.left + m.left, r.top, r.left + m.left + n - 1, topBand};
    case YWin::kSegTopFromRight:
        return {r.right - m.right - n + 1, r.top, r.right - m.right, topBand};
    case YWin::kSegBottomFromLeft:
        return {r.left + m.left, bottomBand, r.left + m.left + n - 1, r.bottom};
    case YWin::kSegBottomFromRight:
        return {r.right - m.right - n + 1, bottomBand, r.right - m.right, r.bottom};
    case YWin::kSegLeftFromTop:
        return {r.left, r.top + m.top, leftBand, r.top + m.top + n - 1};
    case YWin::kSegRightFromTop:
        return {rightBand, r.top + m.top, r.right, r.top + m.top + n - 1};
    case YWin::kSegLeftFromBottom:
        return {r.left, r.bottom - m.bottom - n + 1, leftBand, r.bottom - m.bottom};
    default: // kSegRightFromBottom
        return {rightBand, r.bottom - m.bottom - n + 1, r.right, r.bottom - m.bottom};
    }
}

bool IsHorizontal(int segment) {
    // Relies on the numbering of the segment constants: the top and bottom ones must not exceed
    // kSegTopFromLeft, and the side ones must lie above it.
    return segment <= YWin::kSegTopFromLeft;
}

void DrawSegments(YDC* dc, const YWin* window, const SegmentGeometry& g) {
    // Top and bottom bands first, left before right within each pair.
    static constexpr int kOrder[YWin::kSegmentCount] = {
        YWin::kSegTopFromLeft,     YWin::kSegTopFromRight,   YWin::kSegBottomFromLeft,
        YWin::kSegBottomFromRight, YWin::kSegLeftFromTop,    YWin::kSegRightFromTop,
        YWin::kSegLeftFromBottom,  YWin::kSegRightFromBottom};
    bool any = false;
    for (int s = 0; s < YWin::kSegmentCount; ++s)
        any = any || window->SegmentLength(s) != 0;
    // Leaves before a brush is selected when the window has no segments.
    if (!any) return;
    YUIColors_UseBrush(dc, kPenBand);
    for (int segment : kOrder) {
        const std::uint8_t length = window->SegmentLength(segment);
        if (length == 0) continue;
        const int n = SegmentSpan(length, IsHorizontal(segment) ? g.width : g.height);
        // In a small window the margins can use up the whole span, leaving n zero or negative.
        if (n > 0) FillSegment(dc, SegmentRect(g, segment, n));
    }
}

} // namespace

void YWin::PaintBorder(YDC* dc, YWin* window, const YRect& rect) {
    if (!dc || !window) return;
    YRect r = rect;
    if (window->focusFrame_) {
        DrawFocusFrame(dc, window->HasFocus(), r);
        // Must match the thickness of the focus frame, or the style would overlap it or leave a
        // gap.
        r = Inset(r, 2);
    }
    DrawStyle(dc, window->borderStyle_, r);
    const YBorderMargins m = YWin_BorderMargins(window->borderStyle_, false);
    // For a rectangle 100 wide with side margins of 2, the width between the side bands is 99 - 0
    // + 1 - 2 - 2 = 96.
    const SegmentGeometry g{r, m, r.right - r.left + 1 - m.left - m.right,
                            r.bottom - r.top + 1 - m.top - m.bottom};
    DrawSegments(dc, window, g);
}

void YWin::RepaintBorder() {
    if (!Handle()) return;
    YClientDC dc(this);
    if (!dc.Handle()) return;
    // The border lies outside the inner area, so both the clip region and the origin are reset.
    // Coordinates then start at the client corner, as GetClientRect expects.
    SelectClipRgn(dc.Handle(), nullptr);
    SetViewportOrgEx(dc.Handle(), 0, 0, nullptr);
    // Goes through the virtual operation, so a derived class that draws its own border is
    // respected here too.
    OnPaintBorder(&dc, GetClientRect());
}
