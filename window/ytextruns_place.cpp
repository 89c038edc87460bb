/*
 * Places a text in a rectangle by measuring it on a copy of the style, working out the baseline
 * and the start column, and drawing it. A text that is too wide loses characters from its end
 * until the rest leaves room for dots. FitsInRect repeats the measuring and the horizontal step
 * without drawing, so both functions must be changed together.
 */
#include "window/ydraw.h"
#include "window/ydraw_internal.h"
#include "window/ygraphics.h"
#include "window/ytextruns.h"
#include "window/ytextruns_internal.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Columns a shortened text must leave free: in a room of 100 a prefix has to measure less than 94.
constexpr int kDotRoom = 6;

struct Measured {
    int width = 0;
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
};

// Measures on a copy, so that style codes in the text leave the style as it was
// for the drawing that follows.
Measured MeasureCopy(YDC* dc, const YSubStr& view, const YTextStyle& style) {
    YTextStyle probe(dc);
    // The probe borrows the style's tools and mark font, so it must not outlive the style.
    probe.Assign(style);
    YRichText::Measure(dc, view, &probe);
    const yrich::Extent e = yrich::BoxExtent(probe);
    return {e.width, e.Height(), e.ascent, e.descent, probe.metrics.externalLeading};
}

// The first n characters of the text, with the hidden runs before them.
YSubStr Prefix(const YStr& text, int n) {
    const YSubStr all = YSubStr::Of(text);
    const YSubStr left = text.Left(n);
    YSubStr view = all;
    view.charCount = n;
    // Counts from the start of the whole text, so that leading style codes are still applied: if
    // the first n characters begin at byte 6 and take 4 bytes, the view takes 10.
    view.byteCount = left.bytePos + left.byteCount - all.bytePos;
    view.lastCharset = left.lastCharset;
    return view;
}

// Negative when the text is wider than the room; the callers raise that to 0.
int Horizontal(int flags, int room, int width) {
    switch (flags & 0x0F) {
    case YRichText::kAlignCentre:
        return (room - width) / 2;
    case YRichText::kAlignRight:
        return room - width;
    default:
        return 0;
    }
}

int Vertical(int flags, int room, const Measured& m) {
    int offset = 0;
    switch (flags & 0xF0) {
    case YRichText::kAlignMiddle:
        // Centres the ascent alone: room 40, ascent 12 and external leading 1 give 14 + 12 - 1 =
        // 25.
        offset = (room - m.ascent) / 2 + m.ascent - m.externalLeading;
        break;
    case YRichText::kAlignTop:
        offset = m.height - m.descent;
        break;
    case YRichText::kAlignBottom:
        // Room 40 and descent 3 give 37, which puts the last text row on row 39, the last of the
        // room.
        offset = room - m.descent;
        break;
    default:
        break;
    }
    return std::max(offset, 0);
}

// Three dots of size s in the text colour after the text ending before x.
void Dots(YDC* dc, int x, int baseline, int s) {
    // Read after the text is drawn, so the dots take the colour its last style code set.
    const COLORREF colour = GetTextColor(dc->Handle());
    YGraphics* binding = dc->Graphics();
    GpSolidFill* gpBrush = nullptr;
    GpSolidFill* previous = nullptr;
    YBrush brush(colour);
    if (binding) {
        GdipCreateSolidFill(ydraw::ToArgb(colour), &gpBrush);
        previous = binding->Brush();
        binding->SetBrush(gpBrush);
    } else {
        dc->Select(brush);
    }
    for (int k = 0; k < 3; ++k) {
        // Dots of size 2 start at x, x + 5 and x + 10.
        const int left = x + k * (2 * s + 1);
        YDC_FillEllipse(dc, {left, baseline - s, left + s, baseline});
    }
    if (binding) {
        // The earlier brush goes back before the temporary one is deleted, so the binding never
        // holds a deleted brush.
        binding->SetBrush(previous);
        if (gpBrush) GdipDeleteBrush(gpBrush);
    }
}

} // namespace

namespace YRichText {

YPoint DrawInRect(YDC* dc, YTextStyle* style, int flags, const YRect& rect, const YSubStr& view,
                  int dx, int dy) {
    if (!style || !dc || !dc->Handle() || view.charCount <= 0) return {0, 0};
    const int roomW = std::abs(rect.right - rect.left) + 1;
    const int roomH = std::abs(rect.bottom - rect.top) + 1;
    const int s = std::max(style->pixelHeight / 10, 1);
    const Measured whole = MeasureCopy(dc, view, *style);
    // Taken from the whole text, so shortening does not move the baseline.
    const int baseline = rect.top + Vertical(flags, roomH, whole) + dy;
    if (whole.width <= roomW || (flags & kNoShorten)) {
        const YPoint at{rect.left + std::max(Horizontal(flags, roomW, whole.width), 0) + dx,
                        baseline};
        DrawRuns(dc, at.x, at.y, view, style, true);
        return at;
    }
    const YStr text(view);
    // A shortened text starts at the left edge whatever the alignment flags say.
    const YPoint at{rect.left + dx, baseline};
    // Tries the longest prefix first and measures each one anew, as style codes can change the
    // width of what follows them.
    for (int n = view.charCount - 1; n >= 1; --n) {
        const YSubStr prefix = Prefix(text, n);
        if (MeasureCopy(dc, prefix, *style).width >= roomW - kDotRoom) continue;
        DrawRuns(dc, at.x, at.y, prefix, style, true);
        const int drawn = style->box.right - style->box.left + 1;
        // With a start of 10, 80 columns drawn and size 2, the dots begin at 92.
        Dots(dc, at.x + drawn + s, baseline, s);
        return at;
    }
    // Reached when no prefix leaves room for the dots, or the text has just one character; that
    // character is drawn without dots.
    DrawRuns(dc, at.x, at.y, Prefix(text, 1), style, true);
    return at;
}

bool FitsInRect(YDC* dc, const YTextStyle& style, int flags, const YRect& rect, const YSubStr& view,
                int dx) {
    if (!dc || !dc->Handle() || view.charCount <= 0) return true;
    const int room = std::abs(rect.right - rect.left) + 1;
    const int width = MeasureCopy(dc, view, style).width;
    // Ignores kNoShorten: a text wider than the room does not fit even if it would be drawn whole.
    if (width > room) return false;
    const int start = std::max(Horizontal(flags, room, width), 0) + dx;
    // Room 100, width 40 and right alignment start at 60; a dx of 5 moves the end to 105, so the
    // text does not fit.
    return start >= 0 && start + width <= room;
}

} // namespace YRichText
