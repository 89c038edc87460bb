/*
 * Draws a strip of column captions and turns mouse input on it into clicks and width changes. A
 * move with neither a drag nor a press under way goes through Hover, which stores the column,
 * border kind and edge under the pointer; OnButtonDown acts on those stored values without a new
 * hit test. Painting stores each column's rectangle in its item, and FollowPress reads it back, so
 * a press depends on an earlier paint. A drag runs through tracker_ and ApplyWidth, a press
 * through kPressing and pressedColumn_, and Notify reports the results.
 */
#include "controls/yheader.h"

#include "platform/winres.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yglyph.h"
#include "window/yresdll.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

constexpr unsigned kTextColour = 50;
constexpr unsigned kClickableFace = 30;
constexpr unsigned kPlainFace = 31;
constexpr unsigned kHotFace = 35;
constexpr unsigned kArrowColour = 60;
constexpr unsigned kPenPressed = 61;
constexpr unsigned kPenShadow = 62;
constexpr unsigned kPenLight = 64;
constexpr int kBorderZone = 3;

HCURSOR StandardCursor(int id) {
    return static_cast<HCURSOR>(
        LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

} // namespace

void YHeaderItem::Copy(const YHeaderItem& other) {
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    caption = other.caption;
    width = other.width;
    alignment = other.alignment;
    itemFlags =
        static_cast<std::uint16_t>((itemFlags & ~kCopiedFlags) | (other.itemFlags & kCopiedFlags));
}

// The mark sits in bits 1 and 2, so mark 2 becomes 4 in itemFlags. Higher bits of a larger value
// are masked off: 4 would read back as 0.
void YHeaderItem::SetMark(int mark) {
    itemFlags =
        static_cast<std::uint16_t>((itemFlags & ~kMarkMask) | ((mark << kMarkShift) & kMarkMask));
}

YHeader::YHeader() {
    tracker_.thickness = 2;
    SetMouseFlags(kMouseDoubleClicks, false);
    SetInputFlags(InputFlags() & ~kInputTabStop);
    SetCursor(StandardCursor(32512));
}

YHeader::~YHeader() {
    tracker_.Release();
}

void YHeader::SetColumnCount(int n) {
    columns_.RemoveAll();
    if (n > 0) columns_.Allocate(n);
    headerFlags_ |= kLiveResize;
}

void YHeader::SetColumn(int column, const YStr& caption, int width, int alignment) {
    if (column < 1 || column > ColumnCount()) return;
    YArrayPos pos;
    pos.Set(&columns_, column);
    auto* item = static_cast<YHeaderItem*>(pos.Put());
    if (!item) return;
    item->caption = caption;
    item->width = width;
    item->alignment = alignment;
    item->itemFlags = 0;
}

int YHeader::TotalWidth() const {
    int total = 0;
    for (int i = 1; i <= ColumnCount(); ++i)
        if (const YHeaderItem* item = Column(i)) total += item->width;
    return total;
}

int YHeader::ColumnWidth(int column) const {
    const YHeaderItem* item = Column(column);
    return item ? item->width : 0;
}

int YHeader::ColumnAlignment(int column) const {
    const YHeaderItem* item = Column(column);
    return item ? item->alignment : 1;
}

// The rectangle is written only on a hit, so callers must initialise it.
int YHeader::HitTest(int x, int* borderKind, int* borderX, bool* clickable, YRect* rect) const {
    *borderKind = kBorderNone;
    *borderX = 0;
    *clickable = false;
    const YRect client = GetClientRect();
    int start = scrollOffset_;
    for (int i = 1; i <= ColumnCount(); ++i) {
        const YHeaderItem* item = Column(i);
        if (!item) continue;
        const int end = start + item->width - 1;
        if (x >= start && x <= end) {
            // With a column 100 wide starting at 0, x 0 to 2 is its left zone and 97 to 99 its
            // right. The left test comes first and so wins where a column under 6 wide makes the
            // zones overlap.
            if (x <= start + kBorderZone - 1) {
                *borderKind = kBorderLeft;
                *borderX = start;
            } else if (x >= start + item->width - kBorderZone) {
                *borderKind = kBorderRight;
                *borderX = end;
            }
            *clickable = item->IsClickable();
            *rect = {start, client.top + MarginTop(), end, client.bottom - MarginBottom()};
            return i;
        }
        start += item->width;
    }
    return 0;
}

void YHeader::Notify(std::uint16_t code) {
    YWin0_SendCommand(GetNotifyTarget(), code, this, Id());
}

// ---- Mouse ------------------------------------------------------------------

int YHeader::ResizedColumn() const {
    // A border belongs to the column on its left: the left zone of column 3 resizes column 2, as
    // does the right zone of column 2.
    return BorderKind() == kBorderLeft ? hoverColumn_ - 1 : hoverColumn_;
}

void YHeader::Hover(const YMouseEvent& event) {
    int kind = 0, edge = 0;
    bool clickable = false;
    YRect rect{};
    const int before = hoverColumn_;
    hoverColumn_ = HitTest(event.x, &kind, &edge, &clickable, &rect);
    hoverClickable_ = clickable ? 1 : 0;
    edgeX_ = edge;
    headerFlags_ = static_cast<std::uint16_t>((headerFlags_ & ~(kBorderKindMask | kOnBorder)) |
                                              (kind << kBorderKindShift));
    // The strip's two outer edges offer no drag: there is no column before the first, and the last
    // column's right edge is excluded as well.
    const bool outerLeft = kind == kBorderLeft && hoverColumn_ == 1;
    const bool outerRight = kind == kBorderRight && hoverColumn_ == ColumnCount();
    if (kind != kBorderNone && !outerLeft && !outerRight) headerFlags_ |= kOnBorder;

    // While the header holds the capture Windows sends no WM_SETCURSOR, so the chosen cursor is
    // also set directly below.
    const HCURSOR hand = YResDll_Cursors().handPoint;
    if (headerFlags_ & kOnBorder)
        SetCursor(StandardCursor(32644));
    else if (clickable && hand)
        SetCursor(hand);
    else
        SetCursor(StandardCursor(32512));
    ::SetCursor(GetCursor());

    const bool inside = YRect_Contains(GetClientRect(), event.Point());
    bool changed = before != hoverColumn_;
    // The capture keeps moves arriving after the pointer leaves, which is how the hot look gets
    // removed; the first move outside gives it up.
    if (inside && ::GetCapture() != Handle()) {
        SetCapture();
        changed = true;
    } else if (!inside && ::GetCapture() == Handle()) {
        ReleaseCapture();
        changed = true;
    }
    SetWidgetState(kStateHot, inside);
    if (changed) Redraw();
}

// hoverColumn_ stays fixed during a press, because OnMouseMove does not call Hover then. Leaving
// the column's rectangle sets pressedColumn_ to 0, so a release there is no click; coming back
// presses it again.
void YHeader::FollowPress(const YMouseEvent& event) {
    const YHeaderItem* item = Column(hoverColumn_);
    if (!item) return;
    const YRect r{item->left, item->top, item->right, item->bottom};
    const int shown = YRect_Contains(r, event.Point()) ? hoverColumn_ : 0;
    if (shown == pressedColumn_) return;
    pressedColumn_ = shown;
    Redraw();
}

void YHeader::OnMouseMove(YMouseEvent event) {
    if (tracker_.IsTracking()) {
        tracker_.Track(event.x, event.y);
        if (tracker_.IsLive()) ApplyWidth(tracker_.BandEdge() - tracker_.delta);
        return;
    }
    if (headerFlags_ & kPressing) {
        FollowPress(event);
        return;
    }
    Hover(event);
}

void YHeader::OnButtonDown(YMouseEvent event) {
    if (event.GetEventButton() != YMouseEvent::kEventLeft) return;
    if (headerFlags_ & kOnBorder) {
        dragColumn_ = ResizedColumn();
        savedWidth_ = ColumnWidth(dragColumn_);
        if (!tracker_.Begin(this, true, edgeX_, (headerFlags_ & kLiveResize) != 0)) return;
        tracker_.StartCapture(event.x, event.y);
        return;
    }
    if (hoverColumn_ > 0 && hoverClickable_) {
        pressedColumn_ = hoverColumn_;
        headerFlags_ |= kPressing;
        Redraw();
    }
}

// A drag that has moved sets the column to its width at the start plus the
// distance from the border, but never below the narrowest width.
void YHeader::ApplyWidth(int offset) {
    if ((tracker_.trackFlags & YDragTracker::kStateMask) != YDragTracker::kMoving) return;
    YHeaderItem* item = Column(dragColumn_);
    if (!item) return;
    // From savedWidth_ 100 and a start at 250, an offset of 280 gives 130; 140 would give -10 and
    // is raised to 8.
    const int width = std::max(kMinColumnWidth, savedWidth_ + (offset - tracker_.start));
    // An unchanged width sends no second kCodeResized, so the final call on release is silent when
    // live resizing already reached it.
    if (width == item->width) return;
    item->width = width;
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
    Notify(kCodeResized);
}

void YHeader::OnButtonUp(YMouseEvent) {
    if (tracker_.IsTracking()) {
        tracker_.EndCapture();
        // ApplyWidth needs the state still at kMoving, so the state bits are cleared only
        // afterwards.
        ApplyWidth(tracker_.position);
        tracker_.trackFlags &= ~YDragTracker::kStateMask;
        return;
    }
    // Decided before the fields below are reset. The notification goes out last, with the press
    // already cleared, while HoverColumn() still gives the column clicked.
    const bool click = (headerFlags_ & kPressing) && hoverColumn_ > 0 && pressedColumn_ > 0;
    headerFlags_ &= ~kPressing;
    if (pressedColumn_ != 0) {
        pressedColumn_ = 0;
        Redraw();
    }
    if (click) Notify(kCodeClicked);
}

void YHeader::OnKeyDown(YKey key, bool* stop) {
    if (key.key != VK_ESCAPE || !tracker_.IsTracking()) return;
    tracker_.band = tracker_.savedBand;
    tracker_.EndCapture();
    tracker_.trackFlags &= ~YDragTracker::kStateMask;
    // Live resizing may already have altered the width, so it is put back as well as the band.
    if (YHeaderItem* item = Column(dragColumn_)) item->width = savedWidth_;
    Redraw();
    *stop = true;
}

void YHeader::OnCommand(std::uint16_t, std::uint16_t, HWND) {}

// ---- Painting ---------------------------------------------------------------

void YHeader::Redraw() {
    YClientDC dc(this);
    if (!dc.Handle()) return;
    Paint(&dc, GetInnerRect());
}

void YHeader::OnPaint(YDC* dc, YRect inner, YRect) {
    Paint(dc, inner);
}

void YHeader::PaintColumn(YDC* dc, YHeaderItem* item, int column) {
    const bool pressed = column == pressedColumn_;
    unsigned face = kPlainFace;
    // The hot face needs both the hot state and the hovered column, since hoverColumn_ can still
    // name a column when the pointer is above or below the strip.
    if (item->IsClickable()) face = IsHot() && column == hoverColumn_ ? kHotFace : kClickableFace;
    const YRect r{item->left, item->top, item->right, item->bottom};
    YUIColors_UseBrush(dc, face);
    YDC_FillRect(dc, r);
    if (pressed)
        YDC_DrawBevel(dc, YUIColors_Pen(kPenPressed), YUIColors_Pen(kPenLight), r);
    else
        YDC_DrawBevel(dc, YUIColors_Pen(kPenLight), YUIColors_Pen(kPenShadow), r);
    const bool sorted = column == sortColumn_;
    YTextStyle style(dc);
    style.SetPixelHeight(12);
    ::SetTextColor(dc->Handle(), YUIColors_Color(kTextColour));
    SetBkMode(dc->Handle(), TRANSPARENT);
    // A sorted column's text stops 14 short of the right edge, clear of the arrow, which begins at
    // right - 10.
    const YRect text{r.left + 5, r.top + 2, sorted ? r.right - 14 : r.right - 2, r.bottom - 3};
    YRichText::DrawInRect(dc, &style, item->alignment | YRichText::kAlignMiddle, text,
                          YSubStr::Of(item->caption), 0, 0);
    if (!sorted || item->Mark() == 0) return;
    // Centres the 7-pixel glyph: a rectangle from 0 to 19 gives y 6, so it covers 6 to 12.
    const int y = r.top + (r.bottom - r.top + 1 - 7) / 2;
    YUIColors_UsePen(dc, kArrowColour);
    YUIColors_UseBrush(dc, kArrowColour);
    YDC_DrawArrowGlyph(dc, item->Mark() == 1 ? kGlyphUp : kGlyphDown,
                       {r.right - 10, y, r.right - 4, y + 6});
}

void YHeader::Paint(YDC* target, const YRect& client) {
    YWidget_DrawBuffered(target, client, [&](YDC* dc) {
        int x = client.left + scrollOffset_;
        for (int i = 1; i <= ColumnCount(); ++i) {
            YHeaderItem* item = Column(i);
            if (!item) continue;
            item->left = x;
            item->top = client.top;
            item->right = x + item->width - 1;
            item->bottom = client.bottom;
            PaintColumn(dc, item, i);
            x += item->width;
        }
        // Unscrolled columns totalling 220 in a client of 0 to 299 leave 220 to 299 to fill; with
        // x past the right edge nothing is left.
        if (x > client.right) return;
        YUIColors_UseBrush(dc, kPlainFace);
        YDC_FillRect(dc, {x, client.top, client.right, client.bottom});
        YUIColors_UsePen(dc, kPenShadow);
        YDC_DrawHLine(dc, x, client.right, client.bottom);
    });
}
