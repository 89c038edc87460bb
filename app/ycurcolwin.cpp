/*
 * Paints two colour swatches side by side on a white ground, each with its name to the right.
 * OnPaint does all the drawing from the public entries, and Refresh runs the same code at once,
 * outside a paint message. Setting an entry draws nothing by itself, so a caller changes the
 * entries first and then calls Refresh.
 */
#include "app/ycurcolwin.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

namespace {

constexpr COLORREF kSwatchFrame = RGB(64, 64, 64);
constexpr int kTextHeight = 12;

// A swatch from x1 to x2 with its name from nameX, when shown.
void DrawEntry(YDC* dc, const YRect& inner, const YCurColWin::Entry& entry, int x1, int x2,
               int nameX) {
    if (!entry.shown) return;
    const YRect swatch{inner.left + x1, inner.top + 3, inner.left + x2, inner.bottom - 4};
    YBrush fill(entry.colour);
    dc->Select(fill);
    YDC_FillRect(dc, swatch);
    YPen frame(1, kSwatchFrame);
    dc->Select(frame);
    YDC_DrawFrame(dc, swatch);
    if (entry.name.Count() == 0) return;
    YTextStyle style(dc);
    style.SetPixelHeight(kTextHeight);
    ::SetTextColor(dc->Handle(), RGB(0, 0, 0));
    SetBkMode(dc->Handle(), TRANSPARENT);
    YRichText::DrawInRect(dc, &style, YRichText::kAlignLeft | YRichText::kAlignMiddle,
                          {inner.left + nameX, inner.top, inner.right, inner.bottom},
                          YSubStr::Of(entry.name), 0, 0);
}

} // namespace

YCurColWin::YCurColWin() {
    SetKind(kChild);
    SetBorderStyle(3);
}

YCurColWin::~YCurColWin() = default;

void YCurColWin::OnPaint(YDC* dc, YRect inner, YRect) {
    // The whole area is cleared first, because DrawEntry draws nothing for a hidden entry and
    // would leave its old swatch and name standing.
    YBrush white(RGB(255, 255, 255));
    dc->Select(white);
    YDC_FillRect(dc, inner);
    DrawEntry(dc, inner, entries[kDrawing], 3, 23, 26);
    DrawEntry(dc, inner, entries[kFabric], 85, 105, 108);
}

void YCurColWin::Refresh() {
    if (!Handle()) return;
    YClientDC dc(this);
    OnPaint(&dc, GetInnerRect(), GetInnerRect());
}
