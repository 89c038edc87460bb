// Painting of the status bar: message display, progress display, panes, grips.
#include "controls/yresizebox.h"
#include "frames/ystatusbar.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

// The colour numbers here are indexes: YUIColors turns each into the colour, brush or pen to draw
// with.
constexpr unsigned kBarBackground = 24;
constexpr unsigned kTextColour = 60;
constexpr unsigned kMessageBackground = 64;
constexpr unsigned kLineColour = 62;
constexpr unsigned kBlockColour = 37;
constexpr unsigned kGripLight = 55;
constexpr unsigned kGripShadow = 61;
constexpr int kTextHeight = 12;
// Room the stretched last pane leaves for the right grip.
constexpr int kStretchGap = 16;
// The plain message box ends this far before the right edge.
constexpr int kMessageGap = 18;

void DrawText(YDC* dc, const YRect& rect, int align, const YStr& text) {
    // Rectangles here include their right and bottom edges, so right equal to left is still one
    // pixel wide and only a smaller right means no room.
    if (text.Count() == 0 || rect.right < rect.left) return;
    YTextStyle style(dc);
    style.SetPixelHeight(kTextHeight);
    ::SetTextColor(dc->Handle(), YUIColors_Color(kTextColour));
    SetBkMode(dc->Handle(), TRANSPARENT);
    YRichText::DrawInRect(dc, &style, align | YRichText::kAlignMiddle, rect, YSubStr::Of(text), 0,
                          0);
}

// A framed box in the message background.
void DrawBox(YDC* dc, const YRect& box) {
    YUIColors_UseBrush(dc, kMessageBackground);
    YDC_FillRect(dc, box);
    YUIColors_UsePen(dc, kLineColour);
    YDC_DrawFrame(dc, box);
}

// Blocks 4 pixels wide every 5 pixels over the filled length of the rectangle.
void DrawBlocks(YDC* dc, const YRect& r, int percent) {
    // The + 1 counts the inclusive right edge. For the 200 pixel bar box inset by 2 the width is
    // 196; at 100% blocks start at offsets 0, 5 up to 190, 39 in all.
    const int filled = YStatusBar::FilledLength(percent, r.right - r.left + 1);
    if (filled <= 0) return;
    YUIColors_UseBrush(dc, kBlockColour);
    // A block starts only where at least two filled pixels remain, and its right end is cut at the
    // rectangle's edge.
    for (int x = r.left; x < r.left + filled - 1; x += 5)
        YDC_FillRect(dc, {x, r.top, std::min(x + 3, r.right), r.bottom});
}

// A rectangle no wider than twice the inset comes out with right below left, which DrawText takes
// as nothing to draw.
YRect Inset(const YRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The shift drops the stretch bit and all below it: 0x3011 gives 1, right aligned, although it
// also has kStretch set. Values other than 1 and 2 mean left.
int RichAlign(std::uint16_t flags) {
    switch (flags >> YStatusBar::kAlignShift) {
    case YStatusBar::kAlignRightText:
        return YRichText::kAlignRight;
    case YStatusBar::kAlignCentreText:
        return YRichText::kAlignCentre;
    default:
        return YRichText::kAlignLeft;
    }
}

} // namespace

void YStatusBar::Paint(YDC* target, const YRect& inner) {
    YWidget_DrawBuffered(target, inner, [&](YDC* dc) {
        YUIColors_UseBrush(dc, kBarBackground);
        YDC_FillRect(dc, inner);
        // The left end is moved in by leftGripWidth_, whatever gripFlags_ says. With an inner
        // rectangle from 0 to 799 and a 14 pixel grip the area runs from 18 to 797.
        const YRect area{WorkLeft(inner), inner.top + 2, WorkRight(inner), inner.bottom - 3};
        // Group 0 stands for the message display; any other number selects the panes carrying it.
        if (shownGroup_ != 0)
            PaintPanes(dc, area);
        else if (messageKind_ == kKindProgress)
            PaintProgressMessage(dc, area);
        else
            PaintMessage(dc, area, inner.right - kMessageGap);
        // Grips come last so that no box or pane covers them.
        PaintGrips(dc, inner);
    });
}

void YStatusBar::PaintMessage(YDC* dc, const YRect& area, int right) {
    const YRect box{area.left, area.top, right, area.bottom};
    if (box.right < box.left) return;
    DrawBox(dc, box);
    DrawText(dc, {box.left + 3, box.top, box.right - 1, box.bottom}, YRichText::kAlignLeft,
             message_);
}

// Boxes have fixed widths and are placed from the left. From x = 18 the text takes 18 to 167, the
// percentage 173 to 212 and the bar 218 to 417; without a text the percentage moves up to 18.
void YStatusBar::PaintProgressMessage(YDC* dc, const YRect& area) {
    int x = area.left;
    if (message_.Count() > 0) {
        const YRect box{x, area.top, x + kProgressTextWidth - 1, area.bottom};
        DrawBox(dc, box);
        DrawText(dc, {box.left + 3, box.top, box.right - 1, box.bottom}, YRichText::kAlignLeft,
                 message_);
        x = box.right + 1 + kPartGap;
    }
    const YRect percentBox{x, area.top, x + kPercentWidth - 1, area.bottom};
    DrawBox(dc, percentBox);
    DrawText(dc, {percentBox.left + 3, percentBox.top, percentBox.right - 1, percentBox.bottom},
             YRichText::kAlignLeft, PercentText(percent_));
    x = percentBox.right + 1 + kPartGap;
    const YRect barBox{x, area.top, x + kProgressBarWidth - 1, area.bottom};
    DrawBox(dc, barBox);
    DrawBlocks(dc, Inset(barBox, 2), percent_);
}

void YStatusBar::PaintPanes(YDC* dc, const YRect& area) {
    int x = area.left;
    bool first = true;
    for (int i = 1; i <= paneCount_; ++i) {
        const YStatusBarItem* pane = panes_.GetAt(i);
        if (!pane || (pane->flags & kGroupMask) != shownGroup_ || pane->id <= 0) continue;
        YRect box{x, area.top, x + pane->id, area.bottom};
        // Stretching applies only to the last pane of the whole list, not the last one of the
        // shown group, and its id must still be above 0 to get here.
        if ((pane->flags & kStretch) && i == paneCount_) box.right = area.right - kStretchGap;
        // The separator belongs to the pane on its right, so the first pane shown has none, even
        // if hidden ones precede it.
        if (!first) {
            YUIColors_UsePen(dc, kLineColour);
            YDC_DrawVLine(dc, box.left, box.top, box.bottom);
        }
        first = false;
        const int kind = (pane->flags & kKindMask) >> kKindShift;
        // A progress pane shows the same percent_ as the progress message; panes hold no
        // percentage of their own.
        if (kind == kKindProgress)
            DrawBlocks(dc, Inset(box, 4), percent_);
        else
            DrawText(dc, Inset(box, 3), RichAlign(pane->flags), pane->text);
        x = box.right + 2;
    }
}

void YStatusBar::PaintGrips(YDC* dc, const YRect& inner) {
    const COLORREF light = YUIColors_Color(kGripLight);
    const COLORREF shadow = YUIColors_Color(kGripShadow);
    if (gripFlags_ & kGripFlagLeft) YResizeBox_DrawGrip(dc, inner, ::kGripLeft, light, shadow);
    if (gripFlags_ & kGripFlagRight) YResizeBox_DrawGrip(dc, inner, ::kGripRight, light, shadow);
}
