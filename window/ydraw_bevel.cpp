// The two-colour primitives: bevels, etched lines, 3-D frames and the focus frame.
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ydraw_internal.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"

namespace {

// The pen must not be null. A null handle, a query that does not return a whole LOGPEN, and the
// widths 0 and 1 all come out as 1.0. GDI draws a pen of width 0 one pixel wide, so both ways of
// drawing agree.
float PenWidth(YPen* pen) {
    LOGPEN record{};
    if (pen->Handle() &&
        GetObjectW(pen->Handle(), static_cast<int>(sizeof record), &record) ==
            static_cast<int>(sizeof record) &&
        record.lopnWidth.x > 1)
        return static_cast<float>(record.lopnWidth.x);
    return 1.0f;
}

// Draws with one YPen: under GDI it is selected and stays selected; under GDI+ a
// GDI+ pen of its colour and width stands in for the binding's pen meanwhile.
class PenScope {
public:
    PenScope(YDC* dc, YPen* pen) : graphics_(ydraw::Binding(dc)) {
        if (!graphics_) {
            dc->Select(pen);
            return;
        }
        // Saved before the replacement, because the destructor puts this pen back into the
        // binding.
        saved_ = graphics_->Pen();
        graphics_->Record(
            GdipCreatePen1(ydraw::ToArgb(pen->Color()), PenWidth(pen), Gdiplus::UnitWorld, &own_));
        graphics_->SetPen(own_);
    }
    ~PenScope() {
        if (!graphics_) return;
        // The binding gets its earlier pen back first, so that it no longer holds own_ when that
        // pen is deleted.
        graphics_->SetPen(saved_);
        if (own_) GdipDeletePen(own_);
    }
    // A copy would delete own_ a second time.
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    YGraphics* graphics_;
    GpPen* saved_ = nullptr;
    GpPen* own_ = nullptr;
};

void TopLeftIn(YDC* dc, YPen* pen, const YRect& rect) {
    // Tested before the scope is built, because its constructor reads the pen.
    if (!pen) return;
    PenScope scope(dc, pen);
    YDC_DrawTopLeft(dc, rect);
}

void BottomRightIn(YDC* dc, YPen* pen, const YRect& rect) {
    if (!pen) return;
    PenScope scope(dc, pen);
    YDC_DrawBottomRight(dc, rect);
}

// Edges are inclusive, so {0, 0, 9, 9} becomes {1, 1, 8, 8}. A rectangle two pixels wide crosses
// over: {0, 0, 1, 1} becomes {1, 1, 0, 0}.
YRect Inset(const YRect& rect) {
    return {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
}

void Lines(YGraphics* g, const int (*lines)[4], int count) {
    for (int i = 0; i < count; ++i)
        g->Record(GdipDrawLineI(g->Native(), g->Pen(), lines[i][0], lines[i][1], lines[i][2],
                                lines[i][3]));
}

} // namespace

void YDC_DrawBevel(YDC* dc, YPen* topLeft, YPen* bottomRight, const YRect& rect) {
    if (!ydraw::CanDraw(dc)) return;
    // The order decides the shared corners: in {0, 0, 9, 9} both calls paint (9, 0) and (0, 9),
    // and the later one wins.
    TopLeftIn(dc, topLeft, rect);
    BottomRightIn(dc, bottomRight, rect);
}

void YDC_DrawEtchedHLine(YDC* dc, YPen* first, YPen* second, int x1, int x2, int y) {
    if (!ydraw::CanDraw(dc)) return;
    if (first) {
        PenScope scope(dc, first);
        YDC_DrawHLine(dc, x1, x2, y);
    }
    if (second) {
        PenScope scope(dc, second);
        YDC_DrawHLine(dc, x1, x2, y + 1);
    }
}

void YDC_DrawEtchedVLine(YDC* dc, YPen* first, YPen* second, int x, int y1, int y2) {
    if (!ydraw::CanDraw(dc)) return;
    if (first) {
        PenScope scope(dc, first);
        YDC_DrawVLine(dc, x, y1, y2);
    }
    if (second) {
        PenScope scope(dc, second);
        YDC_DrawVLine(dc, x + 1, y1, y2);
    }
}

void YDC_Draw3DFrame(YDC* dc, YPen* a, YPen* b, YPen* c, YPen* d, bool raised, const YRect& rect) {
    if (!ydraw::CanDraw(dc)) return;
    const YRect inner = Inset(rect);
    if (raised) {
        YDC_DrawBevel(dc, a, b, rect);
        TopLeftIn(dc, c, inner);
        BottomRightIn(dc, d, inner);
    } else {
        // Sunken swaps the pens within both pairs; the geometry is the same as for raised.
        YDC_DrawBevel(dc, b, a, rect);
        TopLeftIn(dc, d, inner);
        BottomRightIn(dc, c, inner);
    }
}

void YDC_DrawDoubleBevel(YDC* dc, YPen* p1, YPen* p2, YPen* p3, YPen* p4, const YRect& rect) {
    YDC_DrawBevel(dc, p4, p1, rect);
    YDC_DrawBevel(dc, p2, p3, Inset(rect));
}

bool YDC_DrawBevelEx(YDC* dc, GpPen* a, GpPen* b, bool raised, const YRect& rect) {
    YGraphics* g = ydraw::Binding(dc);
    if (!g) return false;
    const int l = rect.left, t = rect.top, r = rect.right, bt = rect.bottom;
    g->SetPen(a);
    if (raised) {
        YDC_DrawTopLeft(dc, rect);
        g->SetPen(b);
        YDC_DrawBottomRight(dc, rect);
        return true;
    }
    // For {0, 0, 9, 9} pen a draws row 0 and column 0 from 0 to 7, then row 8 and column 8 from 1
    // to 8. Pen b draws row 1 and column 1 from 1 to 7, then the whole of column 9 and row 9. With
    // one-pixel pens the two sets share no pixel, and (8, 0) and (0, 8) stay untouched.
    const int outer[4][4] = {{l, t, r - 2, t},
                             {l, t, l, bt - 2},
                             {l + 1, bt - 1, r - 1, bt - 1},
                             {r - 1, t + 1, r - 1, bt - 1}};
    const int inner[4][4] = {
        {l + 1, t + 1, r - 2, t + 1}, {l + 1, t + 1, l + 1, bt - 2}, {r, t, r, bt}, {l, bt, r, bt}};
    Lines(g, outer, 4);
    g->SetPen(b);
    Lines(g, inner, 4);
    return true;
}

void YDC_DrawFocusRect(YDC* dc, COLORREF colour, const RECT& rect) {
    if (!ydraw::CanDraw(dc)) return;
    if (ydraw::Binding(dc)) {
        // GDI on the borrowed HDC, in order with what GDI+ drew before.
        YTempGDIMode gdi(dc);
        if (!gdi.Handle()) return;
        // DrawFocusRect has no colour argument; it takes the colour from the device context's text
        // colour, which therefore has to be set first.
        SetTextColor(gdi.Handle(), colour);
        DrawFocusRect(gdi.Handle(), &rect);
        return;
    }
    SetTextColor(dc->Handle(), colour);
    DrawFocusRect(dc->Handle(), &rect);
}
