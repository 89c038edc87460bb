// Painting of the scroll bar: buttons with their glyphs, the track in its
// face, the thumb in its face and the focus frame, double-buffered.
#include "controls/yscrollbar.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yglyph.h"
#include "window/ygraphics.h"
#include "window/yuicolors.h"

namespace {

// Interface colours.
constexpr unsigned kFace = 30;
constexpr unsigned kHotFace = 36;
constexpr unsigned kIdle = 24;
constexpr unsigned kThumbFace = 32;
constexpr unsigned kPressedTrack = 62;
constexpr unsigned kGlyphFill = 60;
constexpr unsigned kGlyphEdge = 54;
constexpr unsigned kGlyphIdle = 63;
constexpr unsigned kRidgeLight = 55;
// A colour value in itself, unlike the constants above, which are indexes handed to the YUIColors
// functions.
constexpr COLORREF kRidgeDark = 0x404040;

YRect Inset(const YRect& r, int d) {
    return {r.left + d, r.top + d, r.right - d, r.bottom - d};
}

// Right and bottom edges belong to the rectangle, so equal left and right still mean one pixel of
// width; only an edge that lies before its opposite makes it empty.
bool IsEmpty(const YRect& r) {
    return r.right < r.left || r.bottom < r.top;
}

void Fill(YDC* dc, unsigned brush, const YRect& r) {
    YUIColors_UseBrush(dc, brush);
    YDC_FillRect(dc, r);
}

void Line(YDC* dc, COLORREF colour, int x1, int y1, int x2, int y2) {
    YPen pen(1, colour);
    dc->Select(pen);
    YDC_Line(dc, {x1, y1}, {x2, y2});
}

} // namespace

void YScrollBar::Redraw() {
    // A bar that is not shown paints when it shows.
    if ((look_ & kLookRepainting) || !IsVisible()) return;
    // Marks the painting so that a Redraw called from within it returns at once. The inner block
    // destroys the device context before the mark is cleared.
    look_ |= kLookRepainting;
    {
        YClientDC dc(this);
        if (dc.Handle() && (WidgetState() & kStatePaint)) PaintBar(&dc, GetClientRect());
    }
    look_ &= ~kLookRepainting;
}

// Both rectangles are ignored: the whole client area is painted whichever part was uncovered.
void YScrollBar::OnPaint(YDC* dc, YRect, YRect) {
    if (WidgetState() & kStatePaint) PaintBar(dc, GetClientRect());
}

void YScrollBar::PaintBar(YDC* dc, const YRect& client) {
    YWidget_DrawBuffered(dc, client, [&](YDC* memory) {
        const bool canScroll = CanScroll();
        // Painting runs from back to front: background, buttons, track, thumb, then the focus
        // frame. Moving the track after the thumb would cover the thumb.
        Fill(memory, canScroll ? kFace : kIdle, client);
        if (!(look_ & kLookNoButtons))
            for (int part = kPrevLine; part <= kBottom; ++part)
                PaintButton(memory, part, canScroll);
        PaintTrack(memory, canScroll);
        PaintThumb(memory, canScroll);
        if (HasFocus()) YDC_DrawFocusBorder(memory, client);
    });
}

void YScrollBar::PaintButton(YDC* dc, int part, bool canScroll) {
    const YRect& r = parts_[part];
    if (IsEmpty(r)) return;
    // The pressed look needs the part to be active as well as the bar pressed. When the pointer
    // slides off a held button, Drag sets activePart_ to kPartNone and the button falls back to
    // its plain face.
    const bool active = activePart_ == part;
    if (!canScroll)
        Fill(dc, kIdle, r);
    else if (active && IsPressed())
        YDC_DrawButtonFrame(dc, r, IsHot() ? kHotFace : kFace, true, true);
    else if (active && IsHot())
        YDC_DrawButtonFrame(dc, r, kHotFace, false, true);
    else
        Fill(dc, kFace, r);
    PaintButtonGlyph(dc, part, r, canScroll);
}

void YScrollBar::PaintButtonGlyph(YDC* dc, int part, const YRect& r, bool canScroll) {
    const int s = 7;
    // Centres a 7-pixel square, counting both edges. For a button from 0 to 15 this is (16 - 7) /
    // 2 = 4, so the square covers 4 to 10.
    const int left = r.left + (r.right - r.left + 1 - s) / 2;
    const int top = r.top + (r.bottom - r.top + 1 - s) / 2;
    const YRect square{left, top, left + s - 1, top + s - 1};
    // Parts 0 to 2 move toward the start and 3 to 5 toward the end; this relies on the order of
    // the Part enum.
    const bool previous = part < kNextLine;
    YGraphics binding(dc);
    binding.SetPen(YUIColors_GdipPen(canScroll ? kGlyphEdge : kGlyphIdle));
    binding.SetBrush(YUIColors_GdipBrush(canScroll ? kGlyphFill : kGlyphIdle));
    // Line, page and jump buttons look alike in this style, since only the direction counts: minus
    // toward the start, plus toward the end.
    if (((look_ & kLookGlyphMask) >> kLookGlyphShift) == kGlyphPlusMinus) {
        const YRect q = Inset(square, 1);
        // A square from 4 to 10 shrinks to 5 to 9, so mid is 7 and the bar fills rows 7 and 8. The
        // stem is two pixels wide in the same way.
        const int mid = q.top + (q.bottom - q.top) / 2;
        const int centre = q.left + (q.right - q.left) / 2;
        const YRect bar{q.left, mid, q.right, mid + 1};
        YDC_FillRect(dc, bar);
        YDC_DrawFrame(dc, bar);
        if (!previous) {
            const YRect stem{centre, q.top, centre + 1, q.bottom};
            YDC_FillRect(dc, stem);
            YDC_DrawFrame(dc, stem);
        }
        return;
    }
    int direction =
        IsHorizontal() ? (previous ? kGlyphLeft : kGlyphRight) : (previous ? kGlyphUp : kGlyphDown);
    // Both halves of the enum run line, page, jump, so the remainder names the pair: kNextPage (4)
    // gives 1 and a double arrow, kBottom (5) gives 2 and an arrow with a bar, and a line button
    // gives 0 and a plain arrow.
    const int pair = part % 3;
    if (pair == 1) direction |= kArrowDouble;
    if (pair == 2) direction |= kArrowBar;
    YDC_DrawArrowGlyph(dc, direction, square);
}

void YScrollBar::PaintTrack(YDC* dc, bool canScroll) {
    const YRect& track = parts_[kTrack];
    if (IsEmpty(track)) return;
    // The face is a number inside the look word: 0x010 gives 1, the groove, and 0x020 gives 2, the
    // ramp. Other values fall through to the flat fill at the end.
    const int face = (look_ & kLookTrackMask) >> kLookTrackShift;
    if (face == kTrackGroove || face == kTrackRamp) {
        YDC_FillBox(dc, RECT{track.left, track.top, track.right, track.bottom});
        if (face == kTrackGroove && canScroll) {
            YRect band = track;
            if (IsHorizontal()) {
                // The groove is a three-pixel band about the middle: a track from 0 to 15 gives 0
                // + 7 - 1 = 6 for its top and 8 for its bottom.
                band.top = track.top + (track.bottom - track.top) / 2 - 1;
                band.bottom = band.top + 2;
            } else {
                band.left = track.left + (track.right - track.left) / 2 - 1;
                band.right = band.left + 2;
            }
            YDC_DrawBevel(dc, YUIColors_Pen(53), YUIColors_Pen(51), band);
        }
        if (face == kTrackRamp) {
            const YRect w = Inset(track, 3);
            YGraphics binding(dc);
            binding.SetPen(YUIColors_GdipPen(kGlyphIdle));
            binding.SetBrush(YUIColors_GdipBrush(canScroll ? kFace : kGlyphIdle));
            // A right-angled wedge rising toward the end of the bar.
            const POINT wedge[3] = {{w.left, w.bottom}, {w.right, w.bottom}, {w.right, w.top}};
            YDC_FillPolygon(dc, wedge, 3);
            // The outline goes over the filled wedge, with one pen for the slope and another for
            // the base and the upright end.
            binding.SetPen(YUIColors_GdipPen(51));
            YDC_DrawLine(dc, w.left, w.bottom, w.right, w.top);
            binding.SetPen(YUIColors_GdipPen(52));
            YDC_DrawLine(dc, w.left, w.bottom, w.right, w.bottom);
            YDC_DrawLine(dc, w.right, w.top, w.right, w.bottom);
        }
        return;
    }
    Fill(dc, canScroll ? kFace : kIdle, track);
    // Reached only by the flat face, as the groove and the ramp have returned; those two don't
    // show a pressed half of the track.
    if (!IsPressed()) return;
    if (activePart_ == kTrackBefore || activePart_ == kTrackAfter)
        if (!IsEmpty(parts_[activePart_])) Fill(dc, kPressedTrack, parts_[activePart_]);
}

// The caller must select the body's brush first, because the fill here uses whatever brush is
// current; PaintThumb does so with the hot or the plain colour.
void YScrollBar::PaintThemedThumb(YDC* dc, const YRect& r) {
    YDC_FillRect(dc, Inset(r, 1));
    YDC_DrawButtonFrame(dc, r, kThumbFace, false, false);
    const COLORREF light = YUIColors_Color(kRidgeLight);
    for (int k = 0; k < 3; ++k) {
        if (IsHorizontal()) {
            // Three ridges, each a light line with a dark one beside it, four pixels apart around
            // the middle. For a thumb from 0 to 23, x starts at 9 - 1 = 8, so the light lines fall
            // at 8, 12 and 16 and the dark ones at 9, 13 and 17.
            const int x = r.left + (r.right - r.left - 5) / 2 - 1 + 4 * k;
            Line(dc, light, x, r.top + 5, x, r.bottom - 5);
            Line(dc, kRidgeDark, x + 1, r.top + 5, x + 1, r.bottom - 5);
        } else {
            const int y = r.top + (r.bottom - r.top - 5) / 2 - 1 + 4 * k;
            Line(dc, light, r.left + 5, y, r.right - 5, y);
            Line(dc, kRidgeDark, r.left + 5, y + 1, r.right - 5, y + 1);
        }
    }
}

void YScrollBar::PaintThumb(YDC* dc, bool canScroll) {
    // A copy, because the knob face trims it; the rectangle in parts_ must stay whole for hit
    // testing and the next paint.
    YRect r = parts_[kThumb];
    if (IsEmpty(r)) return;
    // A bar that can't scroll gets a flat idle thumb whatever face the look word asks for.
    if (!canScroll) {
        Fill(dc, kIdle, r);
        return;
    }
    // Selected before the face is chosen, since both the themed body and the classic fill rely on
    // the current brush.
    YUIColors_UseBrush(dc, IsHot() && activePart_ == kThumb ? kHotFace : kThumbFace);
    // Only 0 and 2 are tested for by name; any other value in these bits is drawn as the knob.
    const int face = (look_ & kLookThumbMask) >> kLookThumbShift;
    if (face == kThumbThemed) {
        PaintThemedThumb(dc, r);
        return;
    }
    if (face == kThumbClassic) {
        YDC_FillRect(dc, Inset(r, 1));
        const bool longEnough =
            IsHorizontal() ? r.right - r.left + 1 >= 15 : r.bottom - r.top + 1 >= 15;
        // A thumb shorter than 15 pixels along the axis goes without the etched line in its
        // middle.
        if (longEnough) {
            if (IsHorizontal()) {
                const int x = (r.left + r.right) / 2;
                YDC_DrawEtchedVLine(dc, YUIColors_Pen(53), YUIColors_Pen(51), x, r.top + 2,
                                    r.bottom - 2);
            } else {
                const int y = (r.top + r.bottom) / 2;
                YDC_DrawEtchedHLine(dc, YUIColors_Pen(53), YUIColors_Pen(51), r.left + 2,
                                    r.right - 2, y);
            }
        }
        YUIColors_UsePen(dc, 52);
        YDC_DrawFrame(dc, Inset(r, 1));
        YDC_DrawDoubleBevel(dc, YUIColors_Pen(54), YUIColors_Pen(51), YUIColors_Pen(53),
                            YUIColors_Pen(52), r);
        return;
    }
    // The knob: a thumb with a triangle pointing to the side it gave up.
    if (IsHorizontal())
        r.top += 3;
    else
        r.left += 3;
    // The body is drawn in the trimmed rectangle, which leaves three pixels above or to the left
    // for the triangle.
    PaintThemedThumb(dc, r);
    // The triangle takes the plain thumb colour even when the body is painted hot.
    YUIColors_UseBrush(dc, kThumbFace);
    const int mid = IsHorizontal() ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
    POINT tip[3];
    if (IsHorizontal()) {
        // The apex returns to the edge the body gave up: a thumb whose top was 0 now has r.top 3,
        // so the apex is at 0 and the base runs from mid - 3 to mid + 3 at 3.
        tip[0] = {mid, r.top - 3};
        tip[1] = {mid - 3, r.top};
        tip[2] = {mid + 3, r.top};
    } else {
        tip[0] = {r.left - 3, mid};
        tip[1] = {r.left, mid - 3};
        tip[2] = {r.left, mid + 3};
    }
    YDC_FillPolygon(dc, tip, 3);
    // Only the two slanted sides are outlined here. The base gets no line of its own, as that is
    // where the triangle joins the body.
    Line(dc, YUIColors_Color(62), tip[1].x, tip[1].y, tip[0].x, tip[0].y);
    Line(dc, YUIColors_Color(kGlyphEdge), tip[0].x, tip[0].y, tip[2].x, tip[2].y);
}
