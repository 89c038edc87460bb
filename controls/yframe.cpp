/*
 * Gives a window a scrollable view: from the area's size, the zoom and the room inside border and
 * margins it works out which scroll bars are needed, places them with a corner box and sets their
 * ranges. SetScrollRect and SetScrollSize both end in SetScrollArea, which stores the sizes the
 * getters return. Wheel and keys go to the bars, whose reports arrive in OnCommand and lead to
 * OnScrolled and a redraw. Bars and corner are created on first need and then kept.
 */
#include "controls/yframe.h"

#include "controls/yresizebox.h"
#include "controls/yscrollbar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Anchors of the bars and the corner: distances from the right and bottom edges.
constexpr std::uint32_t kHBarAnchors =
    YWin0::kAnchorTopFromBottom | YWin0::kAnchorRightFromRight | YWin0::kAnchorBottomFromBottom;
constexpr std::uint32_t kVBarAnchors =
    YWin0::kAnchorLeftFromRight | YWin0::kAnchorRightFromRight | YWin0::kAnchorBottomFromBottom;
constexpr std::uint32_t kCornerAnchors = kHBarAnchors | YWin0::kAnchorLeftFromRight;
constexpr int kCornerPlainBox = 0x200;
constexpr int kPasses = 4;

bool AllZero(const YRect& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

double UsableZoom(double zoom) {
    return zoom > 0 ? zoom : 1.0;
}

// Clamped before the cast, because converting a double outside the range of int is undefined; a
// tiny zoom can make a page that large.
int Truncated(double v) {
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

int Clamp32(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

YFrame::YFrame() {
    SetInputFlags(static_cast<std::uint16_t>(InputFlags() & ~(kInputTabStop | 0x20)));
    SetStyleBits(kStyleHostsChildren, true);
    SetBorderStyle(kBorderStyle);
    SetStateBits(kStateEraseBkgnd, false);
}

YFrame::~YFrame() {
    hBar_.reset();
    vBar_.reset();
    corner_.reset();
}

void YFrame::OnInit() {
    SetKind(kChild);
}

void YFrame::SetFrameFlags(std::uint16_t bits, bool on) {
    flags_ = on ? (flags_ | bits) : (flags_ & ~bits);
}

void YFrame::SetInnerMargins(int left, int top, int right, int bottom) {
    innerLeft_ = left;
    innerTop_ = top;
    innerRight_ = right;
    innerBottom_ = bottom;
}

// An all-zero viewRectArg_ stands for the whole client area. The result starts at 0, 0 and holds
// only the extent, with inclusive edges: a client of 0 to 199 with 2 taken off each side gives 2
// to 197, so right is 195 and the width 196.
YRect YFrame::ComputeViewArea() const {
    const YBorderMargins m = YWin_BorderMargins(BorderStyle(), HasFocusFrame());
    const YRect r = AllZero(viewRectArg_) ? GetClientRect() : viewRectArg_;
    const int x0 = r.left + m.left + innerLeft_, y0 = r.top + m.top + innerTop_;
    const int x1 = r.right - m.right - innerRight_, y1 = r.bottom - m.bottom - innerBottom_;
    return {0, 0, std::abs(x1 - x0), std::abs(y1 - y0)};
}

YScrollBar* YFrame::EnsureBar(std::unique_ptr<YScrollBar>& bar, std::uint16_t id, int orientation,
                              std::uint32_t anchors) {
    // Without a window handle no bar is made, so callers must expect null. A new bar starts
    // invisible, as its rectangle is still empty, and is stored only after Create worked; a
    // failure leaves the slot empty and the next call tries again.
    if (bar || !Handle()) return bar.get();
    auto made = std::make_unique<YScrollBar>();
    made->SetStyleBits(kStyleVisible, false);
    made->SetAnchors(anchors);
    if (!made->Create({0, 0, 0, 0}, this, id)) return nullptr;
    made->Setup(orientation, 0);
    made->SetInputFlags(made->InputFlags() & ~kInputTabStop);
    bar = std::move(made);
    return bar.get();
}

void YFrame::SetScrollArea(int width, int height, double zoomX, double zoomY, int force,
                           const YRect& view) {
    areaWidth_ = width;
    areaHeight_ = height;
    zoomX_ = zoomX;
    zoomY_ = zoomY;
    viewRectArg_ = view;
    viewArea_ = ComputeViewArea();
    const int w = viewArea_.right + 1, h = viewArea_.bottom + 1;
    // A zoom of zero or less would give no page at all; such a view counts as unzoomed.
    const double zx = UsableZoom(zoomX), zy = UsableZoom(zoomY);

    // Each bar's need depends on the room the other one leaves.
    bool needH = false, needV = false;
    int aw = w, ah = h;
    // A bar takes room and never gives it back, so the needs only grow and the loop settles. With
    // bars of 16 pixels, say, a view of 200 by 200 and an unforced area of 190 by 300 at zoom 1,
    // the first pass asks for the vertical bar alone; that leaves 184 across, less than 190, and
    // the second pass adds the horizontal one.
    for (int pass = 0; pass < kPasses; ++pass) {
        needH = aw < width * zx || (force & kForceHBar);
        needV = ah < height * zy || (force & kForceVBar);
        aw = needV ? w - kBarSize : w;
        ah = needH ? h - kBarSize : h;
    }
    viewWidth_ = aw;
    viewHeight_ = ah;
    pageWidth_ = Truncated(aw / zx);
    pageHeight_ = Truncated(ah / zy);

    const YBorderMargins m = YWin_BorderMargins(BorderStyle(), HasFocusFrame());
    const YRect margins{m.left + innerLeft_, m.top + innerTop_, m.right + innerRight_,
                        m.bottom + innerBottom_};
    // This flag makes the bars exist and carry a range even when nothing needs scrolling; RangeBar
    // still closes those not needed.
    const bool always = (flags_ & kFlagAlwaysBars) != 0;
    YScrollBar* hBar = needH || always ? EnsureBar(hBar_, kHBarId, 1, kHBarAnchors) : hBar_.get();
    if (hBar && needH)
        hBar->SetInitialRect(margins.left, margins.bottom + kBarSize - 1,
                             margins.right + (needV ? kBarSize : 0), margins.bottom);
    YScrollBar* vBar = needV || always ? EnsureBar(vBar_, kVBarId, 0, kVBarAnchors) : vBar_.get();
    if (vBar && needV)
        vBar->SetInitialRect(margins.right + kBarSize - 1, margins.top, margins.right,
                             margins.bottom + (needH ? kBarSize : 0));
    PlaceCorner(needH && needV, margins);

    const int u = Unit();
    if (hBar)
        RangeBar(hBar, needH, scrollRect_.left / u, scrollRect_.right / u, pageWidth_ / u, width,
                 kFlagHBarShown);
    if (vBar)
        RangeBar(vBar, needV, scrollRect_.top / u, scrollRect_.bottom / u, pageHeight_ / u, height,
                 kFlagVBarShown);
    OnScrollAreaChanged();
}

void YFrame::PlaceCorner(bool both, const YRect& margins) {
    if (hBar_ && vBar_ && !corner_ && Handle()) {
        auto box = std::make_unique<YResizeBox>();
        box->SetStyleBits(kStyleVisible, false);
        box->SetAnchors(kCornerAnchors);
        box->SetTarget(gripTarget_);
        box->SetMode(gripTarget_ ? YResizeBox::kModeGripRight : kCornerPlainBox);
        if (box->Create({0, 0, 0, 0}, this, cornerId_)) corner_ = std::move(box);
    }
    if (corner_ && both)
        corner_->SetInitialRect(margins.right + kBarSize - 1, margins.bottom + kBarSize - 1,
                                margins.right, margins.bottom);
    // SetScrollArea has just given the bars their rectangles and makes no other layout call, so
    // this must run before the return for a missing corner and before RangeBar shows the bars.
    LayoutChildren();
    if (!corner_) return;
    if (both) {
        flags_ |= kFlagCornerShown;
        if (!(flags_ & kFlagBarsHidden)) ShowWindow(corner_->Handle(), SW_SHOWNORMAL);
    } else {
        corner_->Close(0);
        flags_ &= ~kFlagCornerShown;
    }
}

void YFrame::RangeBar(YScrollBar* bar, bool needed, int first, int last, int page, int area,
                      std::uint16_t shownFlag) {
    bar->SetRange(first, last, page);
    if (!needed) {
        bar->Close(0);
        flags_ &= ~shownFlag;
        return;
    }
    const std::int64_t units = std::int64_t{area} / Unit();
    // A line is a fiftieth of the area and a page a fifth, but at least 1 so that small areas
    // still move: 1000 units give 20 and 200, 30 units give 1 and 6.
    bar->SetLineStep(Clamp32(std::max<std::int64_t>(units / 50, 1)));
    bar->SetPageStep(Clamp32(std::max<std::int64_t>(units / 5, 1)));
    // While kFlagBarsHidden is set the bar is not shown, yet its shown flag is still raised: the
    // flag records the need, not what is on screen.
    if (!(flags_ & kFlagBarsHidden)) bar->Show();
    flags_ |= shownFlag;
}

void YFrame::SetScrollRect(const YRect& scroll, double zoomX, double zoomY, int force,
                           const YRect& view) {
    // scrollRect_ must be set first, since SetScrollArea reads it for the bar ranges. Edges are
    // inclusive, so 10 to 109 is 100 wide; 64-bit arithmetic keeps edges far apart from
    // overflowing.
    scrollRect_ = scroll;
    SetScrollArea(Clamp32(std::abs(std::int64_t{scroll.right} - scroll.left) + 1),
                  Clamp32(std::abs(std::int64_t{scroll.bottom} - scroll.top) + 1), zoomX, zoomY,
                  force, view);
}

void YFrame::SetScrollSize(int width, int height, double zoomX, double zoomY, int force,
                           const YRect& view) {
    scrollRect_ = {0, 0, width - 1, height - 1};
    SetScrollArea(width, height, zoomX, zoomY, force, view);
}

void YFrame::SetScrollSizeZoom(int width, int height, double zoom, int force, const YRect& view) {
    SetScrollSize(width, height, zoom, zoom, force, view);
}

void YFrame::GetScrollPos(int* x, int* y) {
    const YPoint p = GetScrollBarPositions();
    *x = Clamp32(std::int64_t{p.x} * Unit());
    *y = Clamp32(std::int64_t{p.y} * Unit());
}

YPoint YFrame::GetScrollBarPositions() const {
    return {hBar_ ? hBar_->Position() : 0, vBar_ ? vBar_->Position() : 0};
}

YSize YFrame::GetPageSize() {
    return {pageWidth_, pageHeight_};
}

YSize YFrame::GetViewSize() {
    return {viewWidth_, viewHeight_};
}

void YFrame::GetVisibleRect(YRect* rect) {
    int x = 0, y = 0;
    GetScrollPos(&x, &y);
    *rect = {x, y, x + pageWidth_ - 1, y + pageHeight_ - 1};
}

void YFrame::GetViewPixelRect(YRect* rect) {
    *rect = {0, 0, viewWidth_ - 1, viewHeight_ - 1};
}

void YFrame::GetViewArea(YRect* rect) {
    *rect = viewArea_;
}

// Takes off the room of both bars whether or not they are needed, unlike GetViewSize, which counts
// only the needed ones.
void YFrame::GetViewAreaInsideBars(YRect* rect) {
    *rect = {viewArea_.left, viewArea_.top, viewArea_.right - kBarSize,
             viewArea_.bottom - kBarSize};
}

void YFrame::UpdateViewArea(YRect* rect) {
    viewArea_ = ComputeViewArea();
    *rect = viewArea_;
}

void YFrame::OnScrollAreaChanged() {}
void YFrame::OnScrolled() {}

YRect YFrame::GetTotalRect() const {
    return {0, 0, areaWidth_ - 1, areaHeight_ - 1};
}

void YFrame::SetVScrollPos(int position) {
    if (!vBar_) return;
    // A negative position counts back from the end: with a high bound of 99, -1 gives 99 and -2
    // gives 98. SetHScrollPos does the same.
    if (position < 0) position = Clamp32(std::int64_t{position} + vBar_->RangeHigh() + 1);
    vBar_->SetPos(position, true);
}

void YFrame::SetHScrollPos(int position) {
    if (!hBar_) return;
    if (position < 0) position = Clamp32(std::int64_t{position} + hBar_->RangeHigh() + 1);
    hBar_->SetPos(position, true);
}

// Recomputes with no forced bars and an all-zero view, so force bits or a view rectangle given
// earlier do not carry over a resize.
void YFrame::OnResize(int) {
    if ((flags_ & kFlagResizeBars) && !(flags_ & kFlagBarsHidden))
        SetScrollArea(areaWidth_, areaHeight_, zoomX_, zoomY_, 0, {0, 0, 0, 0});
}

// The vertical bar is used only if its page is shorter than its range; with range 0 to 99 and a
// page of 100 the wheel goes to the horizontal bar. Just the sign of the wheel counts, one line
// per event.
void YFrame::OnMouseWheel(YMouseEvent event) {
    YScrollBar* bar = vBar_ && vBar_->Page() < vBar_->RangeHigh() - vBar_->RangeLow() + 1
                          ? vBar_.get()
                          : hBar_.get();
    if (!bar) return;
    if (event.wheel > 0)
        bar->LinePrev();
    else if (event.wheel < 0)
        bar->LineNext();
}

void YFrame::OnKeyDown(YKey key, bool*) {
    YScrollBar* v = vBar_.get();
    YScrollBar* h = hBar_.get();
    switch (key.key) {
    case VK_PRIOR:
        if (v) v->PagePrev();
        break;
    case VK_NEXT:
        if (v) v->PageNext();
        break;
    case VK_UP:
        if (v) v->LinePrev();
        break;
    case VK_DOWN:
        if (v) v->LineNext();
        break;
    case VK_LEFT:
        if (h) h->LinePrev();
        break;
    case VK_RIGHT:
        if (h) h->LineNext();
        break;
    default:
        break;
    }
}

void YFrame::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    if (id != kHBarId && id != kVBarId) {
        YWidget_RelayCommand(this, id, code);
        return;
    }
    const bool horizontal = id == kHBarId;
    switch (code) {
    case YScrollBar::kCodePressed:
        // The window to activate comes from GetParentWin, so a class that overrides it decides
        // which window a press on the bars brings up.
        if (YWin0* parent = GetParentWin(); parent && parent->Handle())
            SetActiveWindow(parent->Handle());
        break;
    case YScrollBar::kCodeDragPrev:
    case YScrollBar::kCodeDragNext:
        // Without kFlagTrackThumb the view stays put while the thumb is dragged; with it, drag
        // steps are handled like the other moves.
        if (!(flags_ & kFlagTrackThumb)) break;
        [[fallthrough]];
    case YScrollBar::kCodeLinePrev:
    case YScrollBar::kCodeLineNext:
    case YScrollBar::kCodePagePrev:
    case YScrollBar::kCodePageNext:
    case YScrollBar::kCodeSetPos:
        OnScrolled();
        Redraw();
        break;
    case YScrollBar::kCodeAtStart:
        YWin0_SendCommand(GetNotifyTarget(), horizontal ? 401 : 403, this, Id());
        break;
    case YScrollBar::kCodeAtEnd:
        YWin0_SendCommand(GetNotifyTarget(), horizontal ? 402 : 404, this, Id());
        break;
    default:
        break;
    }
}
