/*
 * Adds painting to the base window by turning paint, erase, palette and colour messages into hook
 * calls, while other messages go to YWin0. A paint first gives OnPaintBorder the whole client
 * area, then moves the clip and origin in by the margins for the content hooks. GetInnerRect uses
 * the same margins, so its size matches what OnPaint receives.
 */
#include "window/ywin1.h"

#include "window/ydc.h"

// Edges count as inside: with a right edge of 9, x 9 is in and 10 is out.
bool YRect_Contains(const YRect& rect, const YPoint& point) {
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
           point.y <= rect.bottom;
}

int YWin1::ClassLevel() {
    return 0x101;
}

void YWin1::GetCreateStyles(DWORD* style, DWORD* exStyle) {
    KindCreateStyles(style, exStyle);
}

void YWin1::PrePaint(YDC*) {}
void YWin1::PostPaint(YDC*) {}

void YWin1::Redraw() {
    YWin0::Redraw();
}

void YWin1::OnPaint(YDC*, YRect, YRect) {}
void YWin1::OnPaintBorder(YDC*, YRect) {}
void YWin1::OnEraseBkgnd(bool*) {}
void YWin1::OnQueryNewPalette() {}
void YWin1::OnPaletteChanged() {}
void YWin1::OnSysColorChange() {}

// Starts at 0, 0 because content coordinates begin at the margin corner. A client right of 99 with
// margins of 5 on both sides gives 89.
YRect YWin1::GetInnerRect() const {
    const YRect client = GetClientRect();
    return {0, 0, client.right - marginLeft_ - marginRight_,
            client.bottom - marginTop_ - marginBottom_};
}

void YWin1::SetMargins(int left, int top, int right, int bottom) {
    marginLeft_ = left;
    marginTop_ = top;
    marginRight_ = right;
    marginBottom_ = bottom;
}

LRESULT YWin1::HandleMessage(YMsg* msg) {
    switch (msg->message) {
    case WM_PAINT:
        return OnPaintMessage();
    case WM_ERASEBKGND:
        return OnEraseMessage(msg);
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return YWin0::HandleMessage(msg);
    case WM_QUERYNEWPALETTE:
        OnQueryNewPalette();
        return 0;
    case WM_PALETTECHANGED:
        // The window that changed the palette is told as well; answering its own change could
        // start an endless round.
        if (reinterpret_cast<HWND>(msg->wParam) != Handle()) OnPaletteChanged();
        return 0;
    default:
        return YWin0::HandleMessage(msg);
    }
}

LRESULT YWin1::OnPaintMessage() {
    YPaintDC dc(this);
    const YRect client = GetClientRect();
    OnPaintBorder(&dc, client);
    if (marginLeft_ > 0 || marginTop_ > 0 || marginRight_ > 0 || marginBottom_ > 0) {
        // Clipping comes before the origin moves, because it takes logical coordinates and the
        // margins would otherwise count twice.
        IntersectClipRect(dc.Handle(), marginLeft_, marginTop_, client.right - marginRight_ + 1,
                          client.bottom - marginBottom_ + 1);
        SetViewportOrgEx(dc.Handle(), marginLeft_, marginTop_, nullptr);
    }
    const YRect inner{0, 0, client.right - marginLeft_ - marginRight_,
                      client.bottom - marginTop_ - marginBottom_};
    const RECT& p = dc.PaintStruct().rcPaint;
    PrePaint(&dc);
    OnPaint(&dc, inner, YRect{p.left, p.top, p.right, p.bottom});
    PostPaint(&dc);
    return 0;
}

LRESULT YWin1::OnEraseMessage(YMsg* msg) {
    // With the bit cleared, neither the hook nor the base handler runs, and 0 tells Windows the
    // background is not erased.
    if (!(StateWord() & kStateEraseBkgnd)) return 0;
    bool handled = false;
    OnEraseBkgnd(&handled);
    if (handled) return 0;
    return YWin0::HandleMessage(msg);
}
