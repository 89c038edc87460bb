// Tool-bar painting: the whole bar into one memory bitmap, then one blit.
#include "frames/ytoolbar.h"

#include "controls/yimagelist.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

namespace {

YRect Inset(const YRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

enum Bevel { kFlat, kRaised, kSunken };

// How a button looks: its bevel, whether its content moves down and right,
// and whether its face is filled as switched on.
struct ButtonFace {
    Bevel bevel = kFlat;
    bool filled = false;
};

// Example for an enabled radio button in state 1: not addressed it is sunken and filled, under the
// pointer or pressed it is sunken without the fill. In state 0 it is flat, and raised under the
// pointer.
ButtonFace LookOf(std::uint16_t flags, bool addressed, int look) {
    const bool enabled = (flags & YToolBar::kEnabled) != 0;
    const int state = flags & YToolBar::kStateMask;
    const bool hot = addressed && enabled && look == YToolBar::kLookReleased;
    const bool pressed = addressed && look == YToolBar::kLookPressed;
    // Plain push buttons ignore the state bits; their look depends only on the pointer.
    if (!(flags & (YToolBar::kToggle | YToolBar::kRadio))) {
        if (hot) return {kRaised, false};
        if (pressed) return {kSunken, false};
        return {};
    }
    if (hot) return {state ? kSunken : kRaised, false};
    // Only state 1 counts as switched on here; states 2 to 7 stay flat until the button is
    // addressed. A disabled button in state 1 is sunken but not filled.
    if (pressed || state == 1) return {kSunken, enabled && state == 1 && !addressed};
    return {};
}

} // namespace

// The fields are set before Redraw because Redraw paints from them. If the bar is not visible
// nothing is drawn now, and the next OnPaint shows the stored look.
void YToolBar::ShowLook(int addressed, int look) {
    shownIndex_ = addressed;
    shownLook_ = look;
    Redraw();
}

// A bar that is not shown (or whose parents are not) is painted when it shows.
void YToolBar::Redraw() {
    if (!IsVisible()) return;
    YClientDC dc(this);
    if (!dc.Handle()) return;
    Paint(&dc, GetInnerRect(), shownIndex_, shownLook_);
}

void YToolBar::OnPaint(YDC* dc, YRect inner, YRect) {
    Paint(dc, inner, shownIndex_, shownLook_);
}

void YToolBar::Paint(YDC* target, const YRect& rect, int addressed, int look) {
    YWidget_DrawBuffered(target, rect, [&](YDC* dc) {
        YUIColors_UseBrush(dc, kBackground);
        YDC_FillRect(dc, rect);
        // The index runs over the buttons of all pages, as in HitTest, so it can be compared with
        // the addressed index.
        for (int i = 1; i <= ButtonCount(); ++i) {
            const YButtonItem* item = Button(i);
            if (item->page == currentPage_) PaintButton(dc, *item, i == addressed, look);
        }
    });
}

void YToolBar::PaintButton(YDC* dc, const YButtonItem& item, bool addressed, int look) {
    const YRect r{item.rect[0], item.rect[1], item.rect[2], item.rect[3]};
    if (!(item.flags & kVisible)) {
        YUIColors_UseBrush(dc, kBackground);
        YDC_FillRect(dc, r);
        return;
    }
    if (item.flags & kGap) return;
    const ButtonFace l = LookOf(item.flags, addressed, look);
    // For a button at 1, 0, 26, 20 flat content starts at 3, 2 and raised content at 2, 1. Sunken
    // content is moved by one below and starts at 3, 2 again, so it seems to lift under the
    // pointer and drop when pressed.
    YRect content = Inset(r, l.bevel == kFlat ? 2 : 1);
    if (l.filled) {
        YUIColors_UseBrush(dc, kSwitchedFace);
        // Leaves a one-pixel border for the bevel, which is drawn afterwards.
        YDC_FillRect(dc, Inset(r, 1));
    }
    if (l.bevel == kRaised) YDC_DrawBevel(dc, YUIColors_Pen(kLight), YUIColors_Pen(kShadow), r);
    if (l.bevel == kSunken) {
        YDC_DrawBevel(dc, YUIColors_Pen(kShadow), YUIColors_Pen(kLight), r);
        content = {content.left + 1, content.top + 1, content.right + 1, content.bottom + 1};
    }
    PaintContent(dc, item, content, (item.flags & kEnabled) != 0, l.filled);
}

void YToolBar::PaintContent(YDC* dc, const YButtonItem& item, const YRect& content, bool enabled,
                            bool filled) {
    if (item.flags & kImage) {
        // An image button without an image list shows no content; its label is not used instead.
        if (!imageList_) return;
        imageList_->DrawCell(item.imageStrip, item.imageColumn, item.imageRow, dc, content.left,
                             content.top);
        const YImageStrip* strip = imageList_->Strip(item.imageStrip);
        // Embossing needs the strip's cell size, so a disabled image whose strip is not found
        // stays as DrawCell left it.
        if (enabled || !strip) return;
        const YRect cell{content.left, content.top, content.left + strip->cellWidth - 3,
                         content.top + strip->cellHeight - 3};
        YDC::EmbossDisabled(dc, YUIColors_Color(kShadow),
                            YUIColors_Color(filled ? kSwitchedFace : kBackground),
                            YUIColors_Color(kLight), cell);
        return;
    }
    if (item.label.Count() == 0) return;
    YTextStyle style(dc);
    style.SetPixelHeight(kLabelPixels);
    SetTextColor(dc->Handle(), YUIColors_Color(enabled ? kText : kDisabledText));
    // Keeps the face already painted visible behind the letters.
    SetBkMode(dc->Handle(), TRANSPARENT);
    YRichText::DrawInRect(dc, &style, YRichText::kAlignLeft | YRichText::kAlignMiddle, content,
                          YSubStr::Of(item.label), 0, 0);
}
