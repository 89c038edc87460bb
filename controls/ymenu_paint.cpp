// Menu layout (hit testing, item rectangles, sizing) and painting.
#include "controls/yimagelist.h"
#include "controls/ymenu.h"

#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yglyph.h"
#include "window/ygraphics.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

// Interface colours.
constexpr unsigned kBarFace = 22;
constexpr unsigned kMarkFrame = 33;
constexpr unsigned kTopBand = 34;
constexpr unsigned kHotFill = 35;
constexpr unsigned kText = 50;
constexpr unsigned kDark = 60;
constexpr unsigned kShadow = 62;
constexpr unsigned kLight = 63;
constexpr unsigned kWhite = 64;
constexpr COLORREF kGrey = 0x808080;

constexpr double kLabelPoints = 9.0;
constexpr double kHeadingPoints = 10.0;
// Room right of a popup's right texts (the arrow lies in it).
constexpr int kRightPad = 10;

void UsePen(YDC* dc, unsigned index) {
    YUIColors_UsePen(dc, index);
}

void FillUI(YDC* dc, unsigned index, const YRect& rect) {
    YUIColors_UseBrush(dc, index);
    YDC_FillRect(dc, rect);
}

void FrameUI(YDC* dc, unsigned index, const YRect& rect) {
    YUIColors_UsePen(dc, index);
    YDC_DrawFrame(dc, rect);
}

// The measured box is inclusive at both ends, so a box from 0 to 39 counts as 40 pixels. Empty
// text gives 0 without building a style.
int TextWidth(YDC* dc, const YStr& text, double points) {
    if (text.Count() == 0) return 0;
    YTextStyle style(dc);
    style.SetPointSize(points);
    YRichText::Measure(dc, YSubStr::Of(text), &style);
    return style.box.right - style.box.left + 1;
}

void DrawText(YDC* dc, const YStr& text, int flags, const YRect& rect, double points) {
    if (text.Count() == 0) return;
    YTextStyle style(dc);
    style.SetPointSize(points);
    YRichText::DrawInRect(dc, &style, flags | YRichText::kAlignMiddle, rect, YSubStr::Of(text), 0,
                          0);
}

// The colours of an ordinary record.
struct ItemLook {
    COLORREF text;
    unsigned pen;
};

// Accepts null as well, so the item loops can pass the result of Item(i) straight in.
bool Visible(const YMenuItemData* item) {
    return item && !item->Has(YMenuItemData::kHidden);
}

// The inert flag alone does not make a separator, because a heading or group flag on the same
// record rules it out.
bool IsSeparator(const YMenuItemData& item) {
    return item.Has(YMenuItemData::kInert) && !item.Has(YMenuItemData::kHeading) &&
           !item.Has(YMenuItemData::kGroupStart | YMenuItemData::kGroupEnd);
}

} // namespace

// Works in two modes. With index >= 0 it finds that item's rectangle and ignores the point; with a
// negative index it finds the item under the point. Rectangles are not stored but rebuilt by
// adding up the sizes of the visible items before, so item->width must already have been set by a
// measuring Paint. A result of 0 means no item, and rect stays untouched when nothing matched.
int YMenu::HitTest(YRect* rect, int index, int x, int y) {
    const bool horizontal = (MenuState() & kLayoutMask) == kLayoutHorizontal;
    const int innerRight = GetClientRect().right - MarginRight();
    int next = horizontal ? kBarFirstX : 0;
    // Popup rectangles leave out the kPopupTop band, so the point is shifted instead. Paint adds
    // the band back before drawing.
    const int itemY = y - kPopupTop;
    for (int i = FirstItem(); i <= LastItem(); ++i) {
        const YMenuItemData* item = Item(i);
        if (!Visible(item)) continue;
        YRect r;
        bool hit = false;
        if (horizontal) {
            // A right-end item is placed against the inner right edge and does not advance next,
            // so later ordinary items continue where the last ordinary one stopped.
            const int left = item->Has(YMenuItemData::kRightEnd) ? innerRight - item->width : next;
            if (!item->Has(YMenuItemData::kRightEnd)) next += item->width;
            r = {left, 0, left + item->width - 1, item->height - 1};
            // The left edge itself does not count: with left 10 and width 30, x hits from 11 to
            // 39.
            hit = x > left && x < left + item->width;
        } else {
            r = {kBarFirstX, next, kBarFirstX + item->width - 1, next + item->height - 1};
            next += item->height;
            // Testing the bottom is enough because the walk goes downwards. With two rows of 20,
            // itemY 25 misses the first (bottom 19) and hits the second (bottom 39). A point above
            // the rows gives the first visible one, and x is not tested here.
            hit = itemY <= r.bottom;
        }
        if (index >= 0 ? i == index : hit) {
            if (rect) *rect = r;
            // Under the pointer an inert item counts as no item, though rect has been filled.
            // Asked for by index, it is returned like the others, which Paint needs to place
            // separators and headings.
            if (index < 0 && item->Has(YMenuItemData::kInert)) return 0;
            return i;
        }
    }
    return 0;
}

// A hidden item yields 0 even when its id matches, since HitTest skips it.
int YMenu::ItemRectById(std::uint16_t id, YRect* rect) {
    for (int i = FirstItem(); i <= LastItem(); ++i) {
        const YMenuItemData* item = Item(i);
        if (item && item->id == id) return HitTest(rect, i, 0, 0) ? i : 0;
    }
    return 0;
}

// The measuring pass comes before the bar's early return because it also stores the item widths
// that HitTest uses to lay out a bar. A popup is then resized in place; with margins of 1 and
// three rows of 20 its height is 1 + 1 + 8 + 60 = 70.
void YMenu::SizeToContent() {
    YClientDC screen(Handle() ? this : nullptr);
    const int widest = Paint(&screen, true);
    if (IsBar()) return;
    int height = MarginTop() + MarginBottom() + 8;
    for (int i = FirstItem(); i <= LastItem(); ++i)
        if (const YMenuItemData* item = Item(i); Visible(item)) height += item->height;
    const int width = widest + kExtraWidth + MarginLeft() + MarginRight();
    SetWindowPos(Handle(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

// With measure set, nothing is drawn: item widths are stored and the widest text is returned.
// Otherwise the menu is drawn from those widths, so a measuring call has to come first.
int YMenu::Paint(YDC* dc, bool measure) {
    if (measure) {
        int widest = 0;
        for (int i = FirstItem(); i <= LastItem(); ++i) {
            YMenuItemData* item = Item(i);
            if (!Visible(item) || IsSeparator(*item)) continue;
            const bool heading = item->Has(YMenuItemData::kHeading);
            // A heading keeps its words in rightText, so its label adds nothing to the width.
            const int label = heading ? 0 : TextWidth(dc, item->label, kLabelPoints);
            const int right =
                TextWidth(dc, item->rightText, heading ? kHeadingPoints : kLabelPoints);
            // The stored width has 12 pixels of padding that the returned value lacks: texts of 40
            // and 20 give an item width of 72 but count as 60 towards widest.
            item->width = label + right + 12;
            widest = std::max(widest, label + right);
        }
        return widest;
    }
    const YRect inner = GetInnerRect();
    const int width = inner.right + 1;
    const int height = inner.bottom + 1;
    if (width <= 0 || height <= 0) return 0;
    // Items are drawn into a bitmap and copied to the window in one step, so half-drawn states do
    // not show. If the bitmap cannot be made, the window is left as it was.
    YMemDC mem(dc);
    YBitmap buffer;
    if (!mem.Handle() || !buffer.CreateCompatible(dc, width, height)) return 0;
    mem.Select(buffer);
    mem.SetExtraObject(&buffer);
    SetBkMode(mem.Handle(), TRANSPARENT);
    int next = IsBar() ? kBarFirstX : kPopupTop;
    if (IsBar()) FillUI(&mem, kBarFace, {0, 0, kBarFirstX - 1, height - 1});
    int widest = 0;
    for (int i = FirstItem(); i <= LastItem(); ++i) {
        const YMenuItemData* item = Item(i);
        if (!Visible(item)) continue;
        YRect r;
        HitTest(&r, i, 0, 0);
        if (IsBar()) {
            r.bottom = height - 1;
            if (!item->Has(YMenuItemData::kRightEnd)) next = r.right + 1;
        } else {
            // Popup rows ignore the item's own width and span the window, less one column on
            // either side for the frame. At width 100 a row runs from 1 to 98.
            r = {1, r.top + kPopupTop, width - 2, r.bottom + kPopupTop};
            next = r.bottom + 1;
        }
        PaintItem(&mem, *item, i, r);
        widest = std::max(widest, item->width - 12);
    }
    if (IsBar()) {
        if (next < width) FillUI(&mem, kBarFace, {next, 0, width - 1, height - 1});
    } else {
        FillUI(&mem, kTopBand, {0, 0, width - 1, kPopupTop - 1});
        FillUI(&mem, kDark, {0, next, width - 1, next + kPopupBottom - 1});
        YPen frame(1, kGrey);
        mem.Select(frame);
        // Drawn after the rows and bands so that the outline lies on top of them.
        YDC_DrawFrame(&mem, {0, 0, width - 1, height - 1});
        // The pen is destroyed at the end of this block while mem lives on, and GDI must not have
        // a pen deleted while it is selected.
        mem.DeselectSlot(YDC::kSlotPen);
    }
    YDC::BitBlt(dc, 0, 0, &mem, {0, 0, width - 1, height - 1}, SRCCOPY);
    return widest;
}

void YMenu::OnPaint(YDC* dc, YRect, YRect) {
    Paint(dc, false);
}

// Fills the background first, then handles headings, inert records and ordinary items in that
// order; the first two return early.
void YMenu::PaintItem(YDC* dc, const YMenuItemData& item, int index, const YRect& rect) {
    const bool bar = IsBar();
    if (bar)
        FillUI(dc, kBarFace, rect);
    else
        YDC_FillRectUI(dc, rect, 1);
    const int centre = (rect.top + rect.bottom) / 2;
    if (item.Has(YMenuItemData::kHeading)) {
        if (bar) return;
        SetTextColor(dc->Handle(), YUIColors_Color(kText));
        DrawText(dc, item.rightText, YRichText::kAlignLeft,
                 {rect.left + 5, rect.top, rect.right, rect.bottom}, kHeadingPoints);
        return;
    }
    if (item.Has(YMenuItemData::kInert)) {
        // Inert records that are not separators show just the background.
        if (!IsSeparator(item)) return;
        YPen* dark = YUIColors_Pen(kShadow);
        YPen* light = YUIColors_Pen(kWhite);
        if (bar)
            YDC_DrawEtchedVLine(dc, dark, light, rect.left + 2, rect.top + 2, rect.bottom - 2);
        else
            YDC_DrawEtchedHLine(dc, dark, light, item.separatorStyle == 1 ? 9 : rect.left,
                                rect.right, centre - 1);
        return;
    }
    const bool hot = index == HotItem();
    const bool disabled = item.Has(YMenuItemData::kDisabled);
    ItemLook look{YUIColors_Color(kText), kDark};
    if (hot && bar) {
        // While tracking, the hot bar item takes the colour of a popup's top band; when merely
        // hovered it gets a fill inset by one pixel.
        if (IsTracking())
            FillUI(dc, kTopBand, rect);
        else
            FillUI(dc, kHotFill, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1});
    } else if (hot && !disabled) {
        const YRect h{rect.left + 1, rect.top, rect.right - 1, rect.bottom};
        FillUI(dc, kHotFill, h);
        FrameUI(dc, kShadow, h);
        look.pen = kWhite;
    } else if (disabled) {
        look = {kGrey, kShadow};
    }
    const int labelX = rect.left + (bar ? kBarLabelIndent : kLabelIndent);
    if (!bar) PaintMarks(dc, item, labelX, centre);
    // Set after PaintMarks, which selects pens of its own.
    UsePen(dc, look.pen);
    SetTextColor(dc->Handle(), look.text);
    // Stops the text short of the arrow: with rect.right 98 it ends at 88, and the arrow starts at
    // 90.
    const int textRight = bar ? rect.right : rect.right - kRightPad;
    DrawText(dc, item.label, YRichText::kAlignLeft, {labelX, rect.top, textRight, rect.bottom},
             kLabelPoints);
    DrawText(dc, item.rightText, YRichText::kAlignRight, {labelX, rect.top, textRight, rect.bottom},
             kLabelPoints);
}

void YMenu::PaintMarks(YDC* dc, const YMenuItemData& item, int labelX, int centre) {
    // Submenus draw from the root's image list; a menu without a root uses its own.
    const YMenu* root = Root() ? Root() : this;
    if (item.Has(YMenuItemData::kImage) && root->ImageList())
        root->ImageList()->DrawCell(item.imageList, item.imageColumn, item.imageRow, dc,
                                    labelX - 17, centre - 10);
    YGraphics graphics(dc);
    // Marks are placed leftwards from the label: labelX 30 and centre 20 put the box's corner at
    // 16, 14. If both flags are set, the check box wins over the radio mark.
    const int l = labelX - 14;
    const int t = centre - 6;
    if (item.Has(YMenuItemData::kCheckBox)) {
        FillUI(dc, kWhite, {l, t, l + 13, t + 13});
        FrameUI(dc, kLight, {l + 1, t + 1, l + 13, t + 13});
        FrameUI(dc, kMarkFrame, {l, t, l + 12, t + 12});
        if (item.Has(YMenuItemData::kChecked)) {
            UsePen(dc, IsEnabled() ? kDark : kLight);
            YDC_DrawTick(dc, 2, {l + 2, t, l + 10, t + 8});
        }
    } else if (item.Has(YMenuItemData::kRadio)) {
        YUIColors_UseBrush(dc, kWhite);
        YDC_FillEllipse(dc, {l, t, l + 13, t + 13});
        UsePen(dc, kMarkFrame);
        YDC_DrawEllipseOutline(dc, {l - 1, t - 1, l + 12, t + 12});
        if (item.Has(YMenuItemData::kRadioOn)) {
            YUIColors_UseBrush(dc, kDark);
            YDC_FillEllipse(dc, {l + 3, t + 3, l + 8, t + 8});
        }
    }
    if (item.popup != 0) {
        const int innerRight = GetInnerRect().right;
        YUIColors_UseBrush(dc, item.Has(YMenuItemData::kDisabled) ? kLight : kDark);
        YDC_DrawArrowGlyph(dc, kArrowNarrow | kGlyphRight,
                           {innerRight - 9, centre - 2, innerRight - 3, centre + 4});
    }
}
