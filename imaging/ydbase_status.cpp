// The editing view's status strip and rulers, drawn into the back buffer at
// client positions and copied to the window.
#include "imaging/ydbase.h"

#include "foundation/yfmt.h"
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kDarkGrey = 0x404040;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kGreen = 0x008000;

void Fill(YDC* dc, const YRect& r, unsigned colour) {
    if (r.right < r.left || r.bottom < r.top) return;
    const RECT rc{r.left, r.top, r.right + 1, r.bottom + 1};
    YBrush* brush = YUIColors_Brush(colour);
    FillRect(dc->Handle(), &rc, static_cast<HBRUSH>(brush ? brush->Handle() : nullptr));
}

void Line(YDC* dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc->Handle(), x0, y0, nullptr);
    LineTo(dc->Handle(), x1, y1);
}

// A small filled arrow pointing down (top ruler) or right (left ruler) at p.
void Arrow(YDC* dc, int x, int y, bool down) {
    for (int i = 0; i < 4; ++i)
        for (int j = -(3 - i); j <= 3 - i; ++j) {
            if (down)
                SetPixel(dc->Handle(), x + j, y + i - 3, kDarkGrey);
            else
                SetPixel(dc->Handle(), x + i - 3, y + j, kDarkGrey);
        }
}

// A ruler number with its baseline at y, starting at x or ending at x.
void RulerText(YDC* dc, int x, int y, int number, bool right) {
    const YStr text = YStr_FromFmt(YFmtArg_Decimal(number));
    SetTextAlign(dc->Handle(), TA_BASELINE | (right ? TA_RIGHT : TA_LEFT));
    TextOutA(dc->Handle(), x, y, text.CStr(), text.Count());
}

// The frame around the arrow over the mouse cell, from p0 to p1 along the ruler
// and the band's last rows across it.
void MarkFrame(YDC* dc, int p0, int p1, int edge, bool top) {
    constexpr int kDepth = 8;
    constexpr int kMinSpan = 9;
    if (p1 - p0 + 1 < kMinSpan) {
        const int centre = (p0 + p1) / 2;
        p0 = centre - kMinSpan / 2;
        p1 = p0 + kMinSpan - 1;
    }
    const RECT r = top ? RECT{p0, edge - kDepth + 1, p1 + 1, edge + 1}
                       : RECT{edge - kDepth + 1, p0, edge + 1, p1 + 1};
    YBrush green(kGreen);
    FrameRect(dc->Handle(), &r, static_cast<HBRUSH>(green.Handle()));
}

} // namespace

void YDBase::FormatStatus(YStr& out) {
    const int c = CellSize();
    out.Clear();
    out.SetCStr((viewOptions & kViewModified) ? "* " : "  ");
    const int d = c != 0 ? c : 1;
    if (selectionState != 0) {
        const YPoint a{selection.left / d + 1, selection.top / d + 1};
        const YPoint b{selection.right / d + 1, selection.bottom / d + 1};
        YStr_AppendFormat(out, a.Format("(%x,%y)"));
        out.SetText("-", true);
        YStr_AppendFormat(out, b.Format("(%x,%y)"));
        const int w = std::abs(b.x - a.x) + 1, h = std::abs(b.y - a.y) + 1;
        out.SetText(" ", true);
        YStr_AppendFormat(out, YSize{w, h}.Format("[%w,%h]"));
    } else {
        YStr_AppendFormat(out, YFmtArg_Spec("(%3d", mouseImage.x / d + 1));
        YStr_AppendFormat(out, YFmtArg_Spec(",%3d)", mouseImage.y / d + 1));
    }
    const YSize size = GetImageSize();
    out.SetText("    : ", true);
    YStr_AppendFormat(out, YFmtArg_Spec("%d x ", size.width / d));
    YStr_AppendFormat(out, YFmtArg_Spec("%d ", size.height / d));
}

void YDBase::DrawRulersToWindow() {
    if (!Handle() || !backBuffer_.Bits() || RulerMode() == 0) return;
    YRect strip{}, top{}, left{};
    {
        YClientDC screen(this);
        YMemDC mem(&screen);
        mem.Select(&backBuffer_);
        DrawRulers(&mem, &strip, &top, &left);
        mem.DeselectAll(false);
    }
    YClientDC dc(this);
    for (const YRect& r : {strip, top, left})
        if (r.right >= r.left && r.bottom >= r.top) backBuffer_.Draw(&dc, r.left, r.top, r);
}

void YDBase::DrawRulers(YDC* dc, YRect* strip, YRect* top, YRect* left) {
    *strip = *top = *left = {0, 0, -1, -1};
    const int mode = RulerMode();
    if (mode == 2) DrawRulerBands(dc, top, left);
    if (mode == 1 || mode == 2) DrawStrip(dc, strip);
}

void YDBase::DrawStrip(YDC* dc, YRect* strip) {
    const YRect inner = GetInnerRect();
    // The strip also covers the rows between it and the picture area.
    *strip = {0, 0, inner.right, std::max<int>(stripHeight, RulerMode() == 2 ? 0 : innerTop_) - 1};
    Fill(dc, *strip, kColourStrip);
    YPen* pen = YUIColors_Pen(kColourStripLine);
    if (pen) dc->Select(pen);
    Line(dc, 0, stripHeight - 1, inner.right + 1, stripHeight - 1);
    YStr text;
    FormatStatus(text);
    SetBkMode(dc->Handle(), TRANSPARENT);
    ::SetTextColor(dc->Handle(), 0);
    YTextStyle style(dc);
    style.SetPointSize(9);
    style.EnsureTools();
    YRichText::DrawRuns(dc, 4, stripHeight - 5, YSubStr::Of(text), &style, true);
    dc->DeselectSlot(YDC::kSlotPen);
}

void YDBase::DrawRulerBands(YDC* dc, YRect* top, YRect* left) {
    const YRect inner = GetInnerRect();
    const int c = CellSize();
    const YSize size = GetImageSize();
    GetScrollPos(&scroll_.x, &scroll_.y);
    // The top band takes the corner above the left band too.
    *top = {0, stripHeight, inner.right, innerTop_ - 1};
    *left = {0, innerTop_, innerLeft_ - 1, inner.bottom};
    Fill(dc, *top, kColourRuler);
    Fill(dc, *left, kColourRuler);
    YPen grey(1, kGrey);
    dc->Select(grey);
    SetBkMode(dc->Handle(), TRANSPARENT);
    ::SetTextColor(dc->Handle(), IsEnabled() ? 0 : kGrey);
    int step = rulerNumberStep;
    if (ZoomX() < 9 && step < 10) step = 10;
    if (step <= 0) step = 10;
    const HGDIOBJ oldFont = SelectObject(dc->Handle(), rulerFont_.Handle());
    const UINT oldAlign = GetTextAlign(dc->Handle());
    const int middleTop = (top->top + top->bottom) / 2;
    const int columns = c > 0 ? size.width / c : 0;
    for (int i = scroll_.x / c; i < columns; ++i) {
        const int x = ViewX(i * c) + origin.x;
        if (x > inner.right) break;
        if (x < innerLeft_) continue;
        if (i % 10 == 0)
            Line(dc, x, top->top + 4, x, top->bottom + 1);
        else if (i % 5 == 0)
            Line(dc, x, middleTop + 4, x, top->bottom + 1);
        if (i == 0 || (i + 1) % step == 0 || i == columns - 1)
            RulerText(dc, x + 1, top->bottom - 2, i + 1, false);
    }
    const int middleLeft = (left->left + left->right) / 2;
    const int rowsCount = c > 0 ? size.height / c : 0;
    for (int i = scroll_.y / c; i < rowsCount; ++i) {
        const int y = ViewY(i * c) + origin.y;
        if (y > inner.bottom) break;
        if (y < innerTop_) continue;
        if (i % 10 == 0)
            Line(dc, left->left + 4, y, left->right + 1, y);
        else if (i % 5 == 0)
            Line(dc, middleLeft + 4, y, left->right + 1, y);
        if (i == 0 || (i + 1) % step == 0 || i == rowsCount - 1)
            RulerText(dc, innerLeft_ - 1, y + 10, i + 1, true);
    }
    const double halfX = c * ZoomX() / 2, halfY = c * ZoomY() / 2;
    if (behaviour & kBehCentreArrow) {
        const int cx = ViewX(size.width / 2) + origin.x + ((size.width & 1) ? int(halfX) : 0);
        const int cy = ViewY(size.height / 2) + origin.y + ((size.height & 1) ? int(halfY) : 0);
        if (cx >= innerLeft_) Arrow(dc, cx, top->bottom, true);
        if (cy >= innerTop_) Arrow(dc, left->right, cy, false);
    }
    const int mx = ViewX(mouseImage.x) + origin.x + int(halfX);
    const int my = ViewY(mouseImage.y) + origin.y + int(halfY);
    const bool marks = (gridMarks & kMarkLines) != 0;
    if (mx >= innerLeft_ && mx <= inner.right) {
        if (marks)
            MarkFrame(dc, ViewX(mouseImage.x) + origin.x, ViewX(mouseImage.x + c) + origin.x - 1,
                      top->bottom, true);
        Arrow(dc, mx, top->bottom, true);
    }
    if (my >= innerTop_ && my <= inner.bottom) {
        if (marks)
            MarkFrame(dc, ViewY(mouseImage.y) + origin.y, ViewY(mouseImage.y + c) + origin.y - 1,
                      left->right, false);
        Arrow(dc, left->right, my, false);
    }
    SetTextAlign(dc->Handle(), oldAlign);
    SelectObject(dc->Handle(), oldFont);
    dc->DeselectSlot(YDC::kSlotPen);
}
