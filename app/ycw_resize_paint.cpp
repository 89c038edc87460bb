// The size canvas's drawing: the old chart, its content, the new chart with
// its handles, the dimension arrows with their numbers and the legend.
#include "app/ycw_resize.h"

#include "chart/ylangtext.h"
#include "foundation/yfmt.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yglyph.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include <algorithm>
#include <utility>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kDarkGrey = RGB(64, 64, 64);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLegendBand = RGB(192, 192, 192);
constexpr int kTextHeight = 12;
constexpr int kArrowLength = 7;
constexpr int kArrowWidth = 6;
constexpr int kArrowGap = 14;
// The legend stays left of the fit button.
constexpr int kLegendRightGap = 250;
constexpr int kLegendRow = 16;
// Between the drawing and the fields or the legend.
constexpr int kAreaGap = 4;

void Fill(YDC* dc, COLORREF colour, const YRect& r) {
    if (r.right < r.left || r.bottom < r.top) return;
    YBrush brush(colour);
    dc->Select(brush);
    YDC_FillRect(dc, r);
    dc->DeselectSlot(YDC::kSlotBrush);
}

void Frame(YDC* dc, COLORREF colour, const YRect& r) {
    YPen pen(1, colour);
    dc->Select(pen);
    YDC_DrawFrame(dc, r);
    dc->DeselectSlot(YDC::kSlotPen);
}

void Line(YDC* dc, COLORREF colour, int width, YPoint a, YPoint b) {
    YPen pen(width, colour);
    dc->Select(pen);
    YDC_Line(dc, a, b);
    dc->DeselectSlot(YDC::kSlotPen);
}

void Text(YDC* dc, COLORREF colour, int flags, const YRect& r, const YStr& text) {
    YTextStyle style(dc);
    style.face.AssignText("Arial");
    style.SetPixelHeight(kTextHeight);
    ::SetTextColor(dc->Handle(), colour);
    SetBkMode(dc->Handle(), TRANSPARENT);
    YRichText::DrawInRect(dc, &style, flags, r, YSubStr::Of(text), 0, 0);
}

YStr Number(int value) {
    return YStr_FromFmt(YFmtArg_Decimal(value));
}

YStr SizeText(int width, int height) {
    YStr s = Number(width);
    s.SetText(" x ", true);
    s.AppendStr(Number(height));
    return s;
}

// A dark grey arrow head at an end of a dimension line.
void ArrowHead(YDC* dc, YGlyphDirection glyph, POINT p) {
    YBrush brush(kDarkGrey);
    YPen pen(1, kDarkGrey);
    dc->Select(brush);
    dc->Select(pen);
    YDC_DrawArrowHead(dc, kArrowLength, glyph, p.x, p.y);
    dc->DeselectSlot(YDC::kSlotPen);
    dc->DeselectSlot(YDC::kSlotBrush);
}

// A line with arrow heads at its ends and its number beside its middle; the
// line stops at the drawing area, and an end cut there has no head.
void HArrow(YDC* dc, const YRect& area, int x1, int x2, int y, int value) {
    if (x2 < x1) std::swap(x1, x2);
    const int a = std::max(x1, area.left), b = std::min(x2, area.right);
    if (a > b) return;
    Line(dc, kDarkGrey, 1, {a, y}, {b, y});
    if (a == x1) ArrowHead(dc, kGlyphLeft, {a, y});
    if (b == x2) ArrowHead(dc, kGlyphRight, {b, y});
    const int mid = (a + b) / 2;
    Text(dc, kBlue, YRichText::kAlignCentre | YRichText::kAlignBottom,
         {mid - 40, y - kTextHeight - 3, mid + 40, y - 2}, Number(value));
}

void VArrow(YDC* dc, const YRect& area, int x, int y1, int y2, int value) {
    if (y2 < y1) std::swap(y1, y2);
    const int a = std::max(y1, area.top), b = std::min(y2, area.bottom);
    if (a > b) return;
    Line(dc, kDarkGrey, 1, {x, a}, {x, b});
    if (a == y1) ArrowHead(dc, kGlyphUp, {x, a});
    if (b == y2) ArrowHead(dc, kGlyphDown, {x, b});
    const int mid = (a + b) / 2;
    Text(dc, kBlue, YRichText::kAlignRight | YRichText::kAlignMiddle,
         {x - 60, mid - kTextHeight, x - kArrowWidth, mid + kTextHeight}, Number(value));
}

// One legend row: a sample rectangle whose top edge is drawn in the colour,
// with short extension lines, and the text.
void LegendRow(YDC* dc, int x, int y, COLORREF colour, int width, const YStr& text) {
    const YRect sample{x, y - 4, x + 22, y + 4};
    Frame(dc, kGrey, sample);
    Line(dc, colour, width, {sample.left - 3, sample.top}, {sample.right + 3, sample.top});
    Text(dc, kBlack, YRichText::kAlignLeft | YRichText::kAlignMiddle,
         {x + 32, y - kLegendRow / 2, x + 220, y + kLegendRow / 2}, text);
}

} // namespace

YRect YCW_Resize::LegendBand(const YRect& inner) {
    return {inner.left + 4, inner.bottom - 4 * kLegendRow - 8, inner.right - kLegendRightGap,
            inner.bottom - 4};
}

// The charts are drawn left of the fields and above the legend, whatever size
// is typed.
YRect YCW_Resize::DrawingArea(const YRect& inner) {
    int right = inner.right;
    for (YSpinEdit& field : fields_)
        if (field.Handle())
            right = std::min(right, field.GetRectInParent().left - MarginLeft() - kAreaGap);
    return {inner.left, inner.top, right, LegendBand(inner).top - kAreaGap};
}

void YCW_Resize::DrawPreview(YDC* dc, const YRect& inner) {
    Fill(dc, kWhite, inner);
    const YRect area = DrawingArea(inner);
    const int saved = SaveDC(dc->Handle());
    IntersectClipRect(dc->Handle(), area.left, area.top, area.right + 1, area.bottom + 1);
    DrawCharts(dc, area);
    RestoreDC(dc->Handle(), saved);
    DrawLegend(dc, LegendBand(inner));
}

void YCW_Resize::DrawCharts(YDC* dc, const YRect& area) {
    Fill(dc, kGrey, oldPx_);
    Fill(dc, kWhite, {oldPx_.left + 1, oldPx_.top + 1, oldPx_.right - 1, oldPx_.bottom - 1});
    Frame(dc, kBlack, oldPx_);
    Frame(dc, kGreen, contentPx_);
    // The new edges: blue where the chart grows or keeps its edge, red where it loses stitches.
    const YRect& n = newPx_;
    Line(dc, AddedTop() < 0 ? kRed : kBlue, 2, {n.left, n.top}, {n.right, n.top});
    Line(dc, AddedBottom() < 0 ? kRed : kBlue, 2, {n.left, n.bottom}, {n.right, n.bottom});
    Line(dc, AddedLeft() < 0 ? kRed : kBlue, 2, {n.left, n.top}, {n.left, n.bottom});
    Line(dc, AddedRight() < 0 ? kRed : kBlue, 2, {n.right, n.top}, {n.right, n.bottom});
    for (const YRect& h : handles_) {
        Fill(dc, kWhite, h);
        Frame(dc, kBlack, h);
    }
    HArrow(dc, area, n.left, n.right, std::min(n.top, oldPx_.top) - kArrowGap, NewWidth());
    VArrow(dc, area, std::min(n.left, oldPx_.left) - kArrowGap, n.top, n.bottom, NewHeight());
    Text(dc, kGrey, YRichText::kAlignCentre | YRichText::kAlignTop,
         {oldPx_.left - 40, std::max(n.bottom, oldPx_.bottom) + 6, oldPx_.right + 40,
          std::max(n.bottom, oldPx_.bottom) + 6 + kTextHeight + 2},
         SizeText(oldWidth_, oldHeight_));
}

void YCW_Resize::DrawLegend(YDC* dc, const YRect& band) {
    Fill(dc, kLegendBand, band);
    const int x = band.left + 8;
    int y = band.top + 4 + kLegendRow / 2;
    LegendRow(dc, x, y, kBlack, 1, YLangText("Org. Size", u"現図案サイズ"));
    y += kLegendRow;
    LegendRow(dc, x, y, kGreen, 1, YLangText("Diff. with data", u"データサイズと差"));
    y += kLegendRow;
    LegendRow(dc, x, y, kRed, 2, YLangText("Specify Diff.", u"現図案との差指定"));
    y += kLegendRow;
    LegendRow(dc, x, y, kBlue, 2, YLangText("Specify New Size", u"新図案サイズ指定"));
}
