/*
 * Paints a clickable label and a captioned group frame, both filling their own background first.
 * The label reports a click at button down, without waiting for the release. The frame draws its
 * caption before its edges, because the measured caption width decides where the top edge breaks.
 * Both relay commands from child controls to their own notify target.
 */
#include "controls/ystatic.h"

#include "foundation/ystr.h"
#include "platform/winres.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

namespace {

constexpr unsigned kBackground = 22;
constexpr unsigned kCaptionColour = 50;

// LR_SHARED leaves the cursor owned by the system, so it must not be destroyed here.
HCURSOR Arrow() {
    return static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_CURSOR, 0, 0,
                                           LR_SHARED | LR_DEFAULTSIZE));
}

} // namespace

YStatic::YStatic() {
    SetInputFlags(InputFlags() & ~kInputTabStop);
    SetCursor(Arrow());
}

void YStatic::OnButtonDown(YMouseEvent) {
    Notify(kCodeClicked);
}

void YStatic::OnDoubleClick(YMouseEvent) {
    Notify(kCodeDoubleClick);
}

void YStatic::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    YWidget_RelayCommand(this, id, code);
}

void YStatic::DrawFace(YDC* dc, const YRect& rect, const YPoint*) {
    YUIColors_UseBrush(dc, kBackground);
    YDC_FillRect(dc, rect);
    DrawLabel(dc, rect, 0, 0);
}

YStaticFrame::YStaticFrame() {
    SetStyleBits(kStyleHostsChildren, true);
    SetInputFlags(static_cast<std::uint16_t>((InputFlags() | kInputTabStop) & ~0x20));
    SetCursor(Arrow());
}

void YStaticFrame::OnPaint(YDC* dc, YRect inner, YRect) {
    const int l = inner.left, t = inner.top, r = inner.right, b = inner.bottom;
    YUIColors_UseBrush(dc, kBackground);
    YDC_FillRect(dc, inner);
    int w = 0;
    if (GetCaption().Count() > 0) {
        YTextStyle style(dc);
        style.SetPixelHeight(captionHeight_ - 3);
        ::SetTextColor(dc->Handle(), YUIColors_Color(kCaptionColour));
        SetBkColor(dc->Handle(), YUIColors_Color(kBackground));
        const int flags = YRichText::kAlignLeft | YRichText::kAlignTop;
        const YRect room{l + 7, t, r, b};
        // The fit test uses the same flags and room as the drawing below. An empty caption skips
        // it and leaves the last answer standing.
        captionFits_ = YRichText::FitsInRect(dc, style, flags, room, YSubStr::Of(GetCaption()), 0);
        YRichText::DrawInRect(dc, &style, flags, room, YSubStr::Of(GetCaption()), 0, 0);
        w = style.box.right - style.box.left + 1;
    }
    YPen pen(1, kEdgeColour);
    dc->Select(pen);
    const int y0 = t + kEdgeOffset;
    YDC_DrawHLine(dc, l, l + 6, y0);
    // A caption box from l + 7 to l + 47 gives w = 41, so the edge stops at l + 6 and resumes at l
    // + 49. Without a caption w is 0 and it resumes at l + 8.
    YDC_DrawHLine(dc, l + w + 8, r, y0);
    YDC_DrawVLine(dc, l, y0, b);
    YDC_DrawVLine(dc, r, y0, b);
    YDC_DrawHLine(dc, l, r, b);
}

void YStaticFrame::OnKeyDown(YKey key, bool*) {
    switch (key.key) {
    case VK_LEFT:
    case VK_UP:
        FocusNextControl(0);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        FocusNextControl(1);
        break;
    default:
        break;
    }
}

void YStaticFrame::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    YWidget_RelayCommand(this, id, code);
}
