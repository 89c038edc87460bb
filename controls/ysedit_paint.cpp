/*
 * Turns repaint requests into runs of a single painter and draws the frame around the edit.
 * Repaint bits enter at RepaintParts, which picks the rows they concern; RepaintRows opens a
 * client device context for them, and Paint hands the request to a YSEditPainter. A request's
 * first row is either a view row or one of two special values, for all rows or for the status
 * strip alone. OnPaint takes the same path with the device context it is given. Without a window
 * handle, or while hidden, the edit paints nothing.
 */
#include "controls/ysedit.h"

#include "controls/ysedit_paint.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <utility>

namespace {

constexpr unsigned kInputRowPen = 33;
constexpr unsigned kFramePen = 63;
constexpr unsigned kLightPen = 64;

} // namespace

// ---- Slots --------------------------------------------------------------------

void YSEdit::PaintBackground(YDC* dc, const YRect& rect, YBrush* brush) {
    dc->Select(brush);
    YDC_FillRect(dc, rect);
}

void YSEdit::PaintTextRun(YDC* dc, const YRect&, const YRect& rect, YBrush* brush, COLORREF colour,
                          int x, int y, const YSubStr* text, YTextStyle* style) {
    // Null text returns before the fill, so the background is left unpainted as well. The first
    // rectangle is not used: the fill covers the second one, and the text is not clipped to
    // either.
    if (!text) return;
    PaintBackground(dc, rect, brush);
    ::SetTextColor(dc->Handle(), colour);
    YRichText::DrawRuns(dc, x, y, *text, style, true);
}

void YSEdit::Redraw() {
    RepaintRows(kPaintAllRows, 0);
}

void YSEdit::OnPaint(YDC* dc, YRect inner, YRect paint) {
    Paint(dc, {inner, paint, kPaintAllRows, 0});
}

void YSEdit::OnPaintBorder(YDC* dc, YRect client) {
    YWin::OnPaintBorder(dc, client);
    if (BorderStyle() != kEditorBorderStyle) return;
    const int inset = HasFocusFrame() ? 2 : 0;
    const bool enabled = IsEnabled() && !(WidgetState() & kStateReadOnly);
    DrawEditFrame(dc, client.left + inset, client.top + inset, client.right - inset,
                  client.bottom - inset, FrameStyle(), enabled);
}

void YSEdit::OnInputLangChange() {
    RepaintParts(kRepaintStatus);
}

// Border, focus and enabled state come from the host, but the frame style is this edit's own.
void YSEdit::DrawHostFrame(YDC* dc, const YWidget& host, YRect client) const {
    if (host.BorderStyle() != kEditorBorderStyle) return;
    const int inset = host.HasFocusFrame() ? 2 : 0;
    const bool enabled = host.IsEnabled() && !(host.WidgetState() & kStateReadOnly);
    DrawEditFrame(dc, client.left + inset, client.top + inset, client.right - inset,
                  client.bottom - inset, FrameStyle(), enabled);
}

void YSEdit::DrawEditFrame(YDC* dc, int left, int top, int right, int bottom, int frameStyle,
                           bool enabled) {
    const YRect outer{left, top, right, bottom};
    YUIColors_UsePen(dc, kFramePen);
    YDC_DrawFrame(dc, outer);
    // This pen goes over the top and left sides of the frame just drawn, so it has to come second.
    if (enabled && frameStyle == 1) {
        YUIColors_UsePen(dc, kInputRowPen);
        YDC_DrawTopLeft(dc, outer);
    }
    YUIColors_UsePen(dc, kLightPen);
    YDC_DrawFrame(dc, {left + 1, top + 1, right - 1, bottom - 1});
}

// ---- Repaint bits ---------------------------------------------------------------

void YSEdit::RepaintRows(int first, int last) {
    if (!Handle() || !IsVisible()) return;
    YClientDC dc(this);
    if (!dc.Handle()) return;
    const YRect inner = GetInnerRect();
    // A last of 0 stands for the first row alone; the painter resolves it.
    Paint(&dc, {inner, inner, first, last});
}

void YSEdit::RepaintParts(int bits) {
    if (!Handle() || !IsVisible()) return;
    // A view row of an absolute row, kept on the view so that rows above the
    // top never read as the status-only or all-rows requests.
    const auto viewRow = [this](int row) {
        // With topRow 10 and 5 visible rows, absolute row 7 gives -2 and is held at 1, while row
        // 40 gives 31 and is held at 6, the partly visible row under the view.
        return std::clamp(row - topRow + 1, 1, visibleRows + 1);
    };
    // Only the first matching kind is handled, so a scroll takes precedence over the narrower
    // repaints. The selection's two ends may come in either order, because the painter swaps them.
    if (bits & kRepaintScrolled)
        RepaintScrolled(bits);
    else if (bits & kRepaintSelection)
        RepaintRows(viewRow(selAnchor[1]), viewRow(selEnd[1]));
    else if (bits & kRepaintCaretRows)
        RepaintRows(std::max(1, caretRow - 1), caretRow);
    else if (bits & kRepaintCaretRow)
        RepaintRows(caretRow, 0);
    else if (bits & kRepaintStatus)
        RepaintRows(kPaintStatusOnly, 0);
}

void YSEdit::RepaintScrolled(int bits) {
    constexpr int kMoves = kRepaintMovedRight | kRepaintMovedLeft | kRepaintMovedDown |
                           kRepaintMovedUp | kRepaintMovedDownToo;
    // Moving the pixels needs both the mode and a known direction; otherwise everything is painted
    // anew.
    if (!(modeWord & kModeScrollByMove) || !(bits & kMoves)) {
        maxTextWidth = 0;
        Redraw();
        return;
    }
    const YRect inner = GetInnerRect();
    const YRect area{inner.left, topMargin, inner.right, inner.bottom};
    const int extra = (bits & kRepaintCaretRows) ? 1 : 0;
    {
        // The block ends this device context's life before RepaintRows opens its own.
        YClientDC dc(this);
        if (!dc.Handle()) return;
        if (bits & kRepaintMovedUp) dc.Scroll(0, -rowHeight, area);
        if (bits & (kRepaintMovedDown | kRepaintMovedDownToo)) dc.Scroll(0, rowHeight, area);
        if (bits & (kRepaintMovedRight | kRepaintMovedLeft)) {
            const int dx = (bits & kRepaintMovedRight) ? scrollStep : -scrollStep;
            const YRect uncovered = dc.Scroll(dx, 0, area);
            Paint(&dc, {inner, uncovered, kPaintAllRows, 0});
        }
    }
    // After an upward shift the new content is at the bottom: with 10 visible rows, rows 10 and 11
    // are repainted, and row 9 too when the caret rows are asked for. A downward shift needs row
    // 1, or rows 1 and 2.
    if (bits & kRepaintMovedUp) RepaintRows(std::max(1, visibleRows - extra), visibleRows + 1);
    if (bits & (kRepaintMovedDown | kRepaintMovedDownToo)) RepaintRows(1, 1 + extra);
}

// ---- The painter -------------------------------------------------------------------

void YSEdit::InitTextStyle(YTextStyle* style) const {
    style->fontSetIndex = fontSet;
    style->SetPixelHeight(fontSize);
}

int YSEdit::MeasureText(YDC* dc, YTextStyle* style, const YSubStr& text) {
    // Empty text returns before Measure, so a box left over from an earlier text is not read.
    if (text.charCount < 1) return 0;
    YRichText::Measure(dc, text, style);
    // The box includes both of its edges, hence the + 1.
    return std::max(0, style->box.right - style->box.left + 1);
}

void YSEdit::Paint(YDC* dc, PaintRequest request) {
    if (!Handle() || !IsVisible() || !dc || !dc->Handle()) return;
    YSEditPainter(this, dc, request).Run();
}
