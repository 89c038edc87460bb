// Painting of the palette grid: cell frames, colour stripes, names and marks
// over the picture pass.
#include "imaging/ypalwin.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"
#include "window/ytextout.h"

#include <algorithm>
#include <vector>

namespace {

// Draws the cell decoration over the already painted picture. PaintCells visits the cells touched
// by the repaint area, whitens each one inside its left and bottom edges except for a band where
// the cell's colour or its stripes show, then adds the name and the mark. Fill is the base of
// frames and stripes; it takes inclusive corners and goes through GDI+ when the context has a
// binding, through GDI otherwise.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kLightGrey = 0xC0C0C0;
// COLORREF keeps red in the low byte, so this is red and 0xFF0000 is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// Fills the inclusive rectangle with a solid colour, through the GDI+ binding
// (in its world units) when the device context carries one.
void Fill(YDC* dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    // The insets in a very small cell can put the corners in reverse order; such a rectangle is
    // empty, not mirrored.
    if (x1 < x0 || y1 < y0) return;
    if (YGraphics* g = dc->Graphics(); g && g->Native()) {
        GpSolidFill* solid = nullptr;
        // GDI+ wants alpha on top and red above blue, the reverse of COLORREF, so the channels are
        // repacked: 0x0000FF becomes 0xFFFF0000.
        const Gdiplus::ARGB argb =
            0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        if (GdipCreateSolidFill(argb, &solid) != Gdiplus::Ok || !solid) return;
        g->Record(GdipFillRectangleI(g->Native(), solid, x0, y0, x1 - x0 + 1, y1 - y0 + 1));
        GdipDeleteBrush(solid);
        return;
    }
    YBrush brush(colour);
    // FillRect leaves out the right and bottom edges, hence the added one.
    const RECT rc{x0, y0, x1 + 1, y1 + 1};
    FillRect(dc->Handle(), &rc, static_cast<HBRUSH>(brush.Handle()));
}

// A one-pixel outline of the inclusive rectangle.
void Frame(YDC* dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    Fill(dc, x0, y0, x1, y0, colour);
    Fill(dc, x0, y1, x1, y1, colour);
    Fill(dc, x0, y0, x0, y1, colour);
    Fill(dc, x1, y0, x1, y1, colour);
}

void Cross(YDC* dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    YPen pen(1, colour);
    const HGDIOBJ old = SelectObject(dc->Handle(), pen.Handle());
    YDC_Line(dc, {x0, y0}, {x1, y1});
    YDC_Line(dc, {x0, y1}, {x1, y0});
    // The old pen goes back before the local one goes out of scope, so the context is not left
    // holding it.
    SelectObject(dc->Handle(), old);
}

// The comma-separated integers of a stripe description; missing ones read 0.
std::vector<int> Numbers(const YStr& text) {
    std::vector<int> out;
    const char* s = text.CStr();
    // Each pass takes one field up to its comma: "2,,x,7" gives 2, 0, 0, 7, and a trailing comma
    // adds nothing.
    while (*s) {
        while (*s == ' ')
            ++s;
        const bool negative = *s == '-';
        if (*s == '-' || *s == '+') ++s;
        long long value = 0;
        // Capping after each digit keeps a long run of digits from overflowing.
        for (; *s >= '0' && *s <= '9'; ++s)
            value = std::min(value * 10 + (*s - '0'), 2147483647LL);
        out.push_back(static_cast<int>(negative ? -value : value));
        while (*s && *s != ',')
            ++s;
        if (*s == ',') ++s;
    }
    return out;
}

} // namespace

void YDC_DrawColorStripes(const YStr& text, YDC* dc, int x0, int y0, int x1, int y1) {
    const std::vector<int> v = Numbers(text);
    const int span = x1 - x0 + 1;
    if (v.empty() || span <= 0 || y1 < y0) return;
    // No more stripes than pixel columns, so that a huge count cannot stall painting.
    const int n = std::min(std::max(v[0], 1), span);
    // n is at most span, so a stripe is at least one unit wide. "2,255,0,0,0,0,255" across 3 to 6
    // gives w = 2, with red on 3 to 4 and blue on 5 to 6.
    const double w = static_cast<double>(span) / n;
    const auto at = [&v](std::size_t i) { return i < v.size() ? v[i] : 0; };
    for (int i = 0; i < n; ++i) {
        const std::size_t k = 1 + 3 * static_cast<std::size_t>(i);
        const COLORREF colour =
            YColor_RGB(static_cast<std::uint8_t>(at(k)), static_cast<std::uint8_t>(at(k + 1)),
                       static_cast<std::uint8_t>(at(k + 2)));
        Fill(dc, static_cast<int>(x0 + i * w), y0, static_cast<int>(x0 + (i + 1) * w - 1), y1,
             colour);
    }
}

void YDC_DrawColorStripesRect(const YStr& text, YDC* dc, const YRect& rect) {
    YDC_DrawColorStripes(text, dc, rect.left, rect.top, rect.right, rect.bottom);
}

void YPalWin::DrawOverlay(YDC* dc, const YRect& buffer, const YRect& repaint) {
    PaintCells(dc, buffer, repaint);
}

void YPalWin::PaintCells(YDC* dc, const YRect&, const YRect& repaint) {
    const YSize size = GetImageSize();
    const int c = CellSize();
    // Drawing is relative to the repaint corner, so the corner's view position is taken off each
    // cell's.
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    YFont font;
    YStr face;
    face.SetCStr("Arial");
    font.Create(face, textSize * 4 / 3);
    const HGDIOBJ oldFont = SelectObject(dc->Handle(), font.Handle());
    const UINT oldAlign = SetTextAlign(dc->Handle(), TA_BASELINE);
    SetBkMode(dc->Handle(), TRANSPARENT);
    SetTextColor(dc->Handle(), IsEnabled() ? kBlack : kLightGrey);
    YStr text;
    for (int x = std::max(repaint.left / c, 0); x <= std::min(repaint.right / c, size.width - 1);
         ++x)
        for (int y = std::max(repaint.top / c, 0);
             y <= std::min(repaint.bottom / c, size.height - 1); ++y) {
            const int left = ViewX(x * c) - bx, top = ViewY(y * c) - by;
            // Taking the difference of two cell edges makes neighbours meet without gap or
            // overlap.
            const int width = ViewX((x + 1) * c) - ViewX(x * c);
            const int height = ViewY((y + 1) * c) - ViewY(y * c);
            // With a cell 13 units wide and bandWidth 5, white covers 1, 2 and 7 to 12, leaving 3
            // to 6 for the band; a cell without stripes shows its picture colour there.
            Frame(dc, left + 1, top, left + width - 1, top + height - 2, kWhite);
            Frame(dc, left + 2, top + 1, left + width - 2, top + height - 3, kWhite);
            if ((flags & kFlagStripes) && GetCellText(text, kTableStripes, x, y) &&
                text.Count() > 0)
                YDC_DrawColorStripes(text, dc, left + 3, top + 2, left + bandWidth + 1,
                                     top + height - 4);
            Fill(dc, left + bandWidth + 2, top + 1, left + width - 2, top + height - 3, kWhite);
            if ((flags & kFlagNames) && GetCellText(text, kTableNames, x, y) && !Blocked(text))
                YDC_TextOutCoded(dc, left + bandWidth + 5, top + height - 4, YSubStr::Of(text));
            const std::uint32_t mark = GetAValue(x, y);
            const int right = left + width - 1, bottom = top + height - 2;
            // Mark 1 also refuses the cell cursor in CanPlaceCellCursor; marks 2 and 3 are drawn
            // but do not.
            if (mark == 1 || mark == 3) {
                const COLORREF colour = mark == 1 ? kRed : kLightGrey;
                Frame(dc, left + 1, top, right, bottom, colour);
                Cross(dc, left + 1, top, right, bottom, colour);
            }
            if (mark == 2) Frame(dc, left + 1, top, right, bottom, kBlue);
        }
    SetTextAlign(dc->Handle(), oldAlign);
    SelectObject(dc->Handle(), oldFont);
}
