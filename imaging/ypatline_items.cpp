/*
 * Builds unit-cell point templates for line kinds and paints the sample cells of a line-style
 * list. A template call empties the caller's list and appends points to it. The painting method
 * copies the item text, chooses a branch by its three-character prefix and passes the rest on to
 * the pattern line, the dash line or the base class.
 */
#include "foundation/yparse.h"
#include "imaging/ypatline.h"
#include "imaging/ypatline_pens.h"
#include "window/ydc.h"
#include "window/ygdiobj.h"

#include <cstdint>

namespace {

constexpr double kSampleWidthBase = 4.0;
constexpr double kSampleSegment = 4.0;
constexpr double kSampleDashSegment = 2.0;
constexpr int kSampleInset = 3;

void Add(YShapePoints& points, double x, double y, int kind = 0) {
    YShape_Point_Type p;
    p.x = x;
    p.y = y;
    p.kind = kind;
    points.Append(p);
}

void Triangle(YShapePoints& points, int variant) {
    static constexpr double kTips[4][4][2] = {
        {{0.5, 0}, {1, 1}, {0, 1}, {0.5, 0}},
        {{0, 0}, {1, 0.5}, {0, 1}, {0, 0}},
        {{0, 0}, {1, 0}, {0.5, 1}, {0, 0}},
        {{1, 0}, {1, 1}, {0, 0.5}, {1, 0}},
    };
    if (variant < 0 || variant > 3) return;
    for (const auto& p : kTips[variant])
        Add(points, p[0], p[1]);
}

// Five parallel strokes at 0, 0.25, 0.5, 0.75 and 1, each a pair of points whose first has kind -1
// and second kind 0. Variants 0 and 2 give the same vertical set, 1 and 3 the same horizontal one.
void Strokes(YShapePoints& points, int variant) {
    if (variant < 0 || variant > 3) return;
    const bool vertical = variant % 2 == 0;
    for (int i = 0; i <= 4; ++i) {
        const double c = i * 0.25;
        if (vertical) {
            Add(points, c, 0, -1);
            Add(points, c, 1);
        } else {
            Add(points, 0, c, -1);
            Add(points, 1, c);
        }
    }
}

// Characters first to first + count - 1 of the text (fewer at its end).
YStr Chars(const YStr& text, int first, int count) {
    return YStr(text.Mid(first, count));
}

bool Starts(const YStr& text, const char* prefix) {
    // Three characters are compared, so a longer prefix would never match.
    return YSubStr_CompareCStr(prefix, text.Left(3)) == 0;
}

} // namespace

void YShape_LineKindPoints(int lineKind, YShapePoints& points, int variant) {
    if (lineKind < 0 || lineKind > 5) return;
    // A variant outside 0 to 3 adds nothing for kinds 0 and 1, so the list then stays empty.
    points.SetCount(0);
    switch (lineKind) {
    case 0:
        Triangle(points, variant);
        break;
    case 1:
        Strokes(points, variant);
        break;
    default:
        Add(points, 0.25, 0.25);
        // Kinds 2 to 5 ignore the variant and differ only in this point's kind, 1 to 4.
        Add(points, 0.75, 0.75, lineKind - 1);
        break;
    }
}

void YListBox_LinePat::DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2,
                                    const YSubStr& text, int reserved, YTextStyle* style,
                                    int alignment) {
    if (column != PatternColumn()) {
        YListBox::DrawItemText(dc, column, x1, y1, x2, y2, text, reserved, style, alignment);
        return;
    }
    const YStr item(text);
    const int left = x1 + kSampleInset, right = x2 - kSampleInset;
    const int y = y1 + ((y2 > y1 ? y2 - y1 : y1 - y2) + 1) / 2;
    if (Starts(item, "BS:")) {
        const int type = YStr_ToInt(YStr(item.MidToEnd(4)));
        YDC_DrawPatternLine(dc, RGB(0, 0, 0), type, kSampleWidthBase, left, y, right, y,
                            kSampleSegment);
    } else if (Starts(item, "PT:")) {
        // Positions count from 1: hex digits at 4 to 11, an unchecked separator at 12, the period
        // at 13 and 14. Bits 0000000F with period 07 make a cycle of eight segments, the first
        // four drawn.
        const std::uint32_t bits = YStr_ToUInt(Chars(item, 4, 8), 16);
        const int period = YStr_ToInt(Chars(item, 13, 2));
        ypatline::LinePen pen(dc, RGB(0, 0, 0), 1);
        ypatline::PenState state(dc);
        // The dash routine draws with whatever pen is current, so the black one must be selected
        // first.
        state.Use(pen);
        YDC_DrawDashLine(dc, bits, period, left, y, right, y, kSampleDashSegment);
    } else if (Starts(item, "ST:")) {
        YListBox_LineStyle::DrawItemText(dc, column, x1, y1, x2, y2, item.MidToEnd(4), reserved,
                                         style, alignment);
    }
}
