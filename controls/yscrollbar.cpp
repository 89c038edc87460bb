// The scroll bar's range, position, steps, layout and the mapping between
// positions and thumb pixels.
#include "controls/yscrollbar.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kPairCount = 3;
// The order fixes the part numbers: pair i has its first button at parts_[i] and its second at
// parts_[3 + i].
const std::uint16_t kPairBits[kPairCount] = {YScrollBar::kPairLine, YScrollBar::kPairPage,
                                             YScrollBar::kPairJump};

// Rectangles include their right and bottom edges, so all zeros would still be one pixel; right
// below left is what marks an empty one.
YRect Empty() {
    return {0, 0, -1, -1};
}

bool IsEmpty(const YRect& r) {
    return r.right < r.left || r.bottom < r.top;
}

} // namespace

YScrollBar::YScrollBar() {
    tipFormat_.AssignText("%f");
    timer_.Set(this, kTimerId, kRepeatInterval);
    for (YRect& r : parts_)
        r = Empty();
}

YScrollBar::~YScrollBar() {
    // The timer was given a pointer to this bar and must not fire after it is gone.
    timer_.Stop();
}

void YScrollBar::Setup(int orientation, int position) {
    orientation_ = static_cast<std::uint16_t>(orientation);
    buttonFlags_ = 0x11;
    SetMouseFlags(kMouseDoubleClicks, false);
    SetWidgetState(kStateShowHint, false);
    buttonLength_ = 16;
    look_ = static_cast<std::uint16_t>(look_ & ~kLookNoButtons);
    if (!(buttonFlags_ & kPairMask)) look_ |= kLookNoButtons;
    page_ = 10;
    pos_ = std::clamp(position, posMin_, std::max(posMin_, posMax_));
    valueFactor_ = 1.0;
    tipFormat_.AssignText("%f");
    activePart_ = savedPart_ = kPartNone;
    SetRange(position, position + 49, std::min(page_, 50));
    // Set after SetRange, which derives its own steps from the span and would overwrite these two.
    lineStep_ = 1;
    pageStep_ = 5;
    SetCursor(nullptr);
}

// The ends may come in either order; the internal range runs upward and GetValue and SetValue do
// the reversing. SetRange(100, 1, 10) gives low 1, high 100 and a last position of 91. Both steps
// are replaced, so a caller with its own steps sets them afterwards.
void YScrollBar::SetRange(int first, int second, int page) {
    firstEnd_ = first;
    secondEnd_ = second;
    rangeLow_ = std::min(first, second);
    rangeHigh_ = std::max(first, second);
    // In 64 bits because the span of a full int range does not fit an int.
    const std::int64_t span = std::int64_t{rangeHigh_} - rangeLow_ + 1;
    // A page of at least one position keeps the position inside the range.
    page_ = static_cast<int>(std::clamp<std::int64_t>(page, 1, span));
    posMin_ = rangeLow_;
    posMax_ = static_cast<int>(rangeHigh_ - std::int64_t{page_} + 1);
    pos_ = std::clamp(pos_, posMin_, posMax_);
    Layout();
    Redraw();
    pageStep_ = static_cast<int>(std::max<std::int64_t>(span / 20, 1));
    lineStep_ = static_cast<int>(std::max<std::int64_t>(span / 100, 1));
}

void YScrollBar::SetButtonFlags(std::uint16_t flags) {
    buttonFlags_ = flags;
    Layout();
}

void YScrollBar::SetLook(std::uint16_t look) {
    look_ = look;
    Layout();
}

bool YScrollBar::CanScroll() const {
    // A page as long as the range leaves a single position, so there is nothing to scroll.
    return IsEnabled() && std::int64_t{page_} < std::int64_t{rangeHigh_} - rangeLow_ + 1;
}

int YScrollBar::Clamped(int target) const {
    // With wrapping, a target past one end lands on the opposite end, however far it overshoots.
    if (look_ & kLookWrap) {
        if (target < posMin_) return posMax_;
        if (target > posMax_) return posMin_;
    }
    return std::clamp(target, posMin_, posMax_);
}

void YScrollBar::Send(std::uint16_t code) {
    YWin0_SendCommand(GetNotifyTarget(), code, this, Id());
}

void YScrollBar::Move(int target, std::uint16_t code) {
    const int old = pos_;
    pos_ = Clamped(target);
    Layout();
    // A step that changes nothing sends no command. Otherwise the specific code goes first, then
    // kCodeChanged, and the receiver already reads the new position.
    if (pos_ == old) return;
    Redraw();
    Send(code);
    Send(kCodeChanged);
}

namespace {

int Offset(int position, int delta) {
    // Added in 64 bits and limited, so that a step near the ends of the int range cannot overflow.
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{position} + delta, INT32_MIN, INT32_MAX));
}

} // namespace

void YScrollBar::SetPos(int position, bool notify) {
    const int old = pos_;
    pos_ = Clamped(position);
    Layout();
    if (pos_ != old) Redraw();
    // Unlike Move, this sends commands only on request; a request without a change of position is
    // answered with an end code.
    if (!notify) return;
    if (pos_ != old) {
        Send(kCodeSetPos);
        Send(kCodeChanged);
    } else {
        Send(pos_ == posMin_ ? kCodeAtStart : kCodeAtEnd);
    }
}

void YScrollBar::ScrollBy(int delta) {
    SetPos(Offset(pos_, delta), false);
}

void YScrollBar::LinePrev() {
    Move(Offset(pos_, -lineStep_), kCodeLinePrev);
}

void YScrollBar::LineNext() {
    Move(Offset(pos_, lineStep_), kCodeLineNext);
}

void YScrollBar::PagePrev() {
    Move(Offset(pos_, -pageStep_), kCodePagePrev);
}

void YScrollBar::PageNext() {
    Move(Offset(pos_, pageStep_), kCodePageNext);
}

void YScrollBar::ToStart() {
    Move(posMin_, kCodeToStart);
}

void YScrollBar::ToEnd() {
    Move(posMax_, kCodeToEnd);
}

int YScrollBar::GetValue() {
    const int offset = pos_ - rangeLow_;
    // With ends 100 and 1, position 1 reads as 100 and position 10 as 91. SetValue inverts this:
    // 91 leads back to position 10.
    return firstEnd_ <= secondEnd_ ? firstEnd_ + offset : firstEnd_ - offset;
}

bool YScrollBar::SetValue(int value, bool notify) {
    const std::int64_t delta = std::int64_t{value} - firstEnd_;
    const std::int64_t target = rangeLow_ + (firstEnd_ <= secondEnd_ ? delta : -delta);
    SetPos(static_cast<int>(std::clamp<std::int64_t>(target, INT32_MIN, INT32_MAX)), notify);
    return true;
}

// ---- Layout -----------------------------------------------------------------

YRect YScrollBar::AxisRect(int from, int to) const {
    const YRect c = GetClientRect();
    // Both ends are inclusive, so a stretch with to < from has no pixels and becomes the empty
    // rectangle.
    if (to < from) return Empty();
    return IsHorizontal() ? YRect{from, c.top, to, c.bottom} : YRect{c.left, from, c.right, to};
}

// Positions take (L - T + 1) pixels of travel: the thumb of a position starts
// at trackStart + travel x (p - low) / N, with N positions.
int YScrollBar::PixelOfPosition(int position) const {
    const std::int64_t travel = std::max(trackLength_ - thumbLength_ + 1, 0);
    // At least 1, because SetRange limits the page to the span; the division below relies on it.
    const std::int64_t n = std::int64_t{posMax_} - rangeLow_ + 1;
    // Positions outside the range are drawn at the nearer end. With track start 0, travel 81 and 9
    // positions, k = 4 gives pixel 36 and the last, k = 8, pixel 72.
    const std::int64_t k = std::clamp<std::int64_t>(std::int64_t{position} - rangeLow_, 0, n - 1);
    return static_cast<int>(trackStart_ + travel * k / n);
}

// The inverse of PixelOfPosition: the position whose thumb start is nearest
// to the pixel (the lower one on a tie), so that a position maps back to
// itself and a drag by less than half a step moves nothing. A track without
// travel (the thumb fills it) keeps the position.
int YScrollBar::PositionOfPixel(int pixel) const {
    const std::int64_t travel = std::max(trackLength_ - thumbLength_ + 1, 0);
    if (travel == 0) return pos_;
    const std::int64_t n = std::int64_t{posMax_} - rangeLow_ + 1;
    const std::int64_t d = std::int64_t{pixel} - trackStart_;
    if (d <= 0) return rangeLow_;
    // The largest k whose pixel travel x k / n is at most d.
    std::int64_t k = std::min(((d + 1) * n - 1) / travel, n - 1);
    // The rounded-down pixel of k is at most d exactly when travel x k < (d + 1) x n, which gives
    // the formula above. With travel 81 and n = 9, pixel 40 lies 4 from pixel 36 and 5 from pixel
    // 45, so k stays 4; pixel 41 is nearer to 45 and gives 5.
    if (k + 1 < n) {
        const std::int64_t below = d - travel * k / n;
        const std::int64_t above = travel * (k + 1) / n - d;
        if (above < below) ++k;
    }
    return static_cast<int>(rangeLow_ + k);
}

// Rebuilds all part rectangles from the client area, button flags, range and position, so it has
// to run after a change to any of them. The order inside matters: PixelOfPosition reads the track
// start, track length and thumb length set before it is called.
void YScrollBar::Layout() {
    const YRect c = GetClientRect();
    const int a0 = IsHorizontal() ? c.left : c.top;
    const int a1 = IsHorizontal() ? c.right : c.bottom;
    const int b = buttonLength_;
    int pairs = 0;
    for (std::uint16_t bit : kPairBits)
        pairs += (buttonFlags_ & bit) ? 1 : 0;
    const int block = 2 * pairs * b;
    const bool atStart = (buttonFlags_ & kButtonsAtStart) != 0;
    const int blockStart = atStart ? a0 : a1 - block;
    const int blockEnd = atStart ? a0 + block : a1;
    // Track and button block share no pixel. For a client axis of 0 to 199 with one pair of
    // 16-pixel buttons at the end, the track is 0 to 166 and the buttons take 167 to 182 and 183
    // to 199.
    trackStart_ = atStart ? a0 + block + 1 : a0;
    trackEnd_ = atStart ? a1 : a1 - block - 1;
    trackLength_ = a1 - a0 - block;

    int u = blockStart;
    for (int i = 0; i < kPairCount; ++i) {
        parts_[i] = parts_[3 + i] = Empty();
        if (!(buttonFlags_ & kPairBits[i])) continue;
        parts_[i] = AxisRect(u, u + b - 1);
        // The second button of a pair is one pixel longer; the limit trims it where several pairs
        // would run past the block.
        parts_[3 + i] = AxisRect(u + b, std::min(u + 2 * b, blockEnd));
        u += 2 * b + 1;
    }

    const std::int64_t span = std::int64_t{rangeHigh_} - rangeLow_ + 1;
    // The thumb takes the page's share of the track: a page of 10 in 50 positions on 167 pixels
    // gives 33.
    std::int64_t t = span > 0 ? std::int64_t{page_} * std::max(trackLength_, 0) / span : 0;
    if (t < kMinThumbLength || (look_ & kLookThumbMask)) t = kMinThumbLength;
    thumbLength_ = static_cast<int>(t);
    const int endPixel = PixelOfPosition(posMax_);
    // Pixels left behind the thumb at the last position because of rounding. In the example above,
    // that position starts at 131, leaving 166 - (131 + 33) = 2. They are added to the thumb so
    // that it reaches the end of the track.
    thumbSlack_ = std::max(trackEnd_ - (endPixel + thumbLength_), 0);
    thumbPixel_ = thumbStart_ = PixelOfPosition(pos_);
    const int thumbEnd = std::min(thumbStart_ + thumbLength_ + thumbSlack_, trackEnd_);
    parts_[kThumb] = AxisRect(thumbStart_, thumbEnd);
    parts_[kTrackBefore] = AxisRect(trackStart_, thumbStart_ - 1);
    const int afterEnd = (look_ & kLookNoButtons) ? trackEnd_ + 1 : trackEnd_;
    parts_[kTrackAfter] = AxisRect(thumbEnd + 1, afterEnd);
    // When nothing follows the thumb, the whole track ends where the thumb does.
    const int wholeEnd = IsEmpty(parts_[kTrackAfter]) ? thumbEnd : afterEnd;
    parts_[kTrack] = AxisRect(trackStart_, wholeEnd);
}

int YScrollBar::HitTest(YPoint point) const {
    for (int part = 0; part < kPartCount; ++part) {
        // kTrack overlaps the thumb and the pieces on either side of it, so it is left out in
        // favour of the finer part.
        if (part == kTrack || IsEmpty(parts_[part])) continue;
        if (YRect_Contains(parts_[part], point)) return part;
    }
    return kPartNone;
}

void YScrollBar::OnCreated(bool* cancel) {
    YWidget::OnCreated(cancel);
    // Parts computed before the window existed could not know its client area, so they are
    // computed again here.
    Layout();
}

void YScrollBar::OnResize(int) {
    Layout();
}
