// The scroll bar under the mouse and the keys: presses with their repeat,
// thumb dragging, hover, part hints, the value tip and the hand cursors.
#include "controls/yscrollbar.h"

#include "foundation/yfmt.h"
#include "platform/winres.h"
#include "window/ypopuphelp.h"
#include "window/yresdll.h"

#include <algorithm>

namespace {

// Part codes, by part index.
constexpr std::uint16_t kPartCodes[YScrollBar::kPartCount] = {1,  2,    4,    16,   32,
                                                              64, 4096, 1024, 2048, 256};
// Hint keys in the order of the hint record, and the part each names.
constexpr const char* kHintKeys[YScrollBar::kHintCount] = {"PREVLINE",  "PREVPAGE",  "TOP",
                                                           "NEXTLINE",  "NEXTPAGE",  "BOTTOM",
                                                           "PREVPAGE2", "NEXTPAGE2", "TRACKING"};
// The slot number is shared with kHintKeys, so both arrays must keep the same order. Part 6, the
// whole track, has no slot: HintIndex(6) gives -1, while kTrackBefore (7) sits in slot 6.
constexpr int kHintParts[YScrollBar::kHintCount] = {0, 1, 2, 3, 4, 5, 7, 8, 9};

int HintIndex(int part) {
    for (int i = 0; i < YScrollBar::kHintCount; ++i)
        if (kHintParts[i] == part) return i;
    return -1;
}

// The cursor is loaded with LR_SHARED, so the system owns the handle; callers must not destroy it
// and may ask again on each mouse move.
HCURSOR Arrow() {
    return static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_CURSOR, 0, 0,
                                           LR_SHARED | LR_DEFAULTSIZE));
}

// Tooltip placements (the corner of the tip that lies on the point).
constexpr int kTipRightOfPoint = YPopupHelp::kTopRight;
constexpr int kTipAbovePoint = YPopupHelp::kBottomLeft;

// Offers the text at a screen point so that this offer arms it: the tooltip
// arms only the offer after a first one, and a bar offers once per part.
void ShowTipAt(YWin0* bar, const YStr& text, int alignment, bool immediately, int x, int y) {
    if (!YPopupHelp_Get() && !YPopupHelp_Init()) return;
    YPopupHelp* tip = YPopupHelp_Get();
    if (tip->TickCounter() <= 0) tip->SetTickCounter(1);
    YPopupHelp_ShowAt(bar, text, alignment, immediately, x, y);
}

} // namespace

void YScrollBar::OnButtonDown(YMouseEvent event) {
    // The 64-bit difference keeps a range near the limits of int from overflowing. With a page of
    // 10 and the range 0 to 49 the test is 10 < 50 and the press acts; with a page of 50 nothing
    // can scroll, and only the cursor and the press code below remain.
    if (std::int64_t{page_} < std::int64_t{rangeHigh_} - rangeLow_ + 1) {
        // Kept before the first step, because the OnTimer call below can already move the bar;
        // OnButtonUp compares against it.
        prevPos_ = pos_;
        if (InputFlags() & kInputTabStop) SetFocus();
        if (!IsPressed()) {
            activePart_ = static_cast<std::int16_t>(HitTest(event.Point()));
            hitCode_ = activePart_ >= 0 ? kPartCodes[activePart_] : 0;
            savedPart_ = kPartNone;
            SetWidgetState(kStatePressed, true);
            const int c = Along(event.Point());
            // Distance from the thumb's start to the grabbed pixel, which Drag subtracts so the
            // thumb doesn't jump to the pointer. With the thumb at 40 and a press at 46 it is 6,
            // and a pointer at 60 then asks for the position of pixel 54.
            pressOffset_ = c - thumbStart_;
            // The thumb start that would centre the thumb on the press: a press at 100 with a
            // thumb of 24 gives 88. StepPart uses it to end paging in the track.
            pressTarget_ = c - thumbLength_ / 2;
            Redraw();
            SetCapture();
            if (activePart_ != kThumb) {
                // A zero count makes the direct OnTimer call step at once, before the timer runs.
                // A pressed thumb gets no timer, since it moves only through Drag.
                ticks_ = 0;
                OnTimer(kTimerId);
                timer_.Start();
            }
        }
    }
    UpdateCursor(event);
    Send(kCodePressed);
}

void YScrollBar::StepPart(int part) {
    switch (part) {
    case kPrevLine:
        LinePrev();
        break;
    case kPrevPage:
        PagePrev();
        break;
    case kTop:
        ToStart();
        break;
    case kNextLine:
        LineNext();
        break;
    case kNextPage:
        PageNext();
        break;
    case kBottom:
        ToEnd();
        break;
    case kTrackBefore:
        PagePrev();
        // Both values are pixels along the axis. With a target of 88, thumb starts of 120 and 90
        // leave the timer alone, while 70 has passed the target and stops it.
        if (thumbStart_ < pressTarget_) timer_.Stop();
        break;
    case kTrackAfter:
        PageNext();
        if (thumbStart_ > pressTarget_) timer_.Stop();
        break;
    // The thumb and kPartNone come here, so a tick without an active button or track half moves
    // nothing.
    default:
        break;
    }
}

void YScrollBar::OnTimer(std::uint32_t id) {
    if (id != kTimerId) return;
    // Count 0 is the immediate step of a press. The timer ticks that find 1, 2 and 3 only wait,
    // and the one that finds 4 steps again; the cap below holds the count at 4, so later ticks all
    // step and the counter never wraps back to 0.
    const bool acts = ticks_ == 0 || ticks_ >= kRepeatDelayTicks;
    ticks_ = static_cast<std::uint16_t>(std::min(ticks_ + 1, kRepeatDelayTicks));
    if (!acts) return;
    StepPart(activePart_);
    UpdateValueTip();
}

void YScrollBar::OnMouseMove(YMouseEvent event) {
    // A held left button without a press on this bar, or a held right button alone, leads to
    // neither Drag nor Hover.
    if (event.IsLeftDown() && IsPressed())
        Drag(event);
    else if (!event.IsRightDown() && !event.IsLeftDown())
        Hover(event);
    UpdateCursor(event);
}

void YScrollBar::Drag(const YMouseEvent& event) {
    if (activePart_ == kThumb) {
        const int old = pos_;
        // The pointer can run past either end of the track while captured, so the result is held
        // within the allowed positions.
        pos_ = std::clamp(PositionOfPixel(Along(event.Point()) - pressOffset_), posMin_, posMax_);
        Layout();
        // Neighbouring pixels can map to one position; such moves are not reported.
        if (pos_ == old) return;
        UpdateValueTip();
        Redraw();
        // The direction goes out before the general change. The press is still on here, so
        // IsSettledChange rejects this change and accepts the one OnButtonUp sends after clearing
        // it.
        Send(pos_ > old ? kCodeDragNext : kCodeDragPrev);
        Send(kCodeChanged);
        return;
    }
    const int over = HitTest(event.Point());
    // Leaving all hit-tested parts suspends the press: the timer stops and the part waits in
    // savedPart_. Sliding straight onto another part changes nothing, and only a return to the
    // saved part resumes.
    if (over == kPartNone && savedPart_ == kPartNone && activePart_ != kPartNone) {
        timer_.Stop();
        savedPart_ = activePart_;
        activePart_ = kPartNone;
        Redraw();
    } else if (savedPart_ != kPartNone && over == savedPart_) {
        activePart_ = savedPart_;
        savedPart_ = kPartNone;
        Redraw();
        // ticks_ is not reset, so the repeat picks up its old count instead of taking a fresh
        // immediate step.
        timer_.Start();
    }
}

void YScrollBar::Hover(const YMouseEvent& event) {
    const int part = HitTest(event.Point());
    if (part != kPartNone) {
        // Holding the capture while hovering lets the bar receive the move that leaves it, which
        // is needed to clear the hot state. The comparison avoids capturing again on each move.
        if (::GetCapture() != Handle()) SetCapture();
        SetWidgetState(kStateHot, true);
    } else {
        if (::GetCapture() == Handle()) ReleaseCapture();
        SetWidgetState(kStateHot, false);
    }
    // Without a press, activePart_ follows the pointer and tells the painter which part is hot.
    // The hint is offered only when the part changes.
    if (part != activePart_) {
        activePart_ = static_cast<std::int16_t>(part);
        ShowPartHint(part, event.Point());
    }
    Redraw();
}

void YScrollBar::ShowPartHint(int part, YPoint point) {
    const int index = HintIndex(part);
    const YStr* hint = index >= 0 && hints_ ? &(*hints_)[static_cast<size_t>(index)] : nullptr;
    const bool wanted = (WidgetState() & kStateShowHint) && hints_;
    // With hints on, leaving the parts returns early and does not hide the tip here.
    if (wanted && part == kPartNone) return;
    if (!wanted || !hint || hint->Count() == 0) {
        YPopupHelp_Hide();
        return;
    }
    YStr text;
    if (GetCaption().Count() > 0) {
        text = GetCaption();
        text.SetText(" : ", true);
    }
    text.AppendStr(*hint);
    const YPoint screen = GetScreenPos();
    // The tip follows the pointer along the axis but sits one pixel outside the bar: above a
    // horizontal one, left of a vertical one.
    if (IsHorizontal())
        ShowTipAt(this, text, kTipAbovePoint, false, screen.x + point.x, screen.y - 1);
    else
        ShowTipAt(this, text, kTipRightOfPoint, false, screen.x - 1, screen.y + point.y);
}

void YScrollBar::UpdateValueTip() {
    if (!(WidgetState() & kStateShowHint)) return;
    if (!YPopupHelp_Get() && !YPopupHelp_Init()) return;
    YPopupHelp_InitAndHide();
    YStr text;
    // The factor turns the integer value into the owner's units: a value of 30 with a factor of
    // 0.5 is shown as 15, in tipFormat_.
    YStr_Format(text, YFmtArg_Double(GetValue() * valueFactor_, tipFormat_));
    const YPoint screen = GetScreenPos();
    if (IsHorizontal())
        ShowTipAt(this, text, kTipAbovePoint, true, screen.x + thumbPixel_, screen.y - 1);
    else
        ShowTipAt(this, text, kTipRightOfPoint, true, screen.x - 1, screen.y + thumbPixel_);
}

void YScrollBar::UpdateCursor(const YMouseEvent& event) {
    const YResDllCursors& hands = YResDll_Cursors();
    HCURSOR cursor = Arrow();
    // The hands are used only as a full set; if one is missing, or the bar can't scroll, the arrow
    // stays.
    if (CanScroll() && hands.handOpen && hands.handGrasp && hands.handPoint) {
        const bool overThumb = HitTest(event.Point()) == kThumb;
        const bool dragging = IsPressed() && activePart_ == kThumb;
        // A press on a button or the track keeps the cursor it began with.
        if (IsPressed() && !dragging) return;
        if (dragging || (overThumb && event.IsLeftDown()))
            cursor = hands.handGrasp;
        else
            cursor = overThumb ? hands.handOpen : hands.handPoint;
    }
    SetCursor(cursor);
    ::SetCursor(cursor);
}

void YScrollBar::OnButtonUp(YMouseEvent event) {
    if (!IsPressed()) return;
    timer_.Stop();
    ticks_ = 0;
    savedPart_ = kPartNone;
    // Cleared before the codes are sent, so that the owner's IsSettledChange sees the bar as
    // released.
    SetWidgetState(kStatePressed, false);
    ReleaseCapture();
    Redraw();
    UpdateCursor(event);
    // Only the net move counts: a thumb dragged away and back to its first position sends nothing
    // here.
    if (pos_ == prevPos_) return;
    Send(kCodeSetPos);
    Send(kCodeChanged);
}

void YScrollBar::OnMouseWheel(YMouseEvent event) {
    // Each event moves one line whatever the size of the wheel value; zero does nothing.
    if (event.wheel > 0)
        LinePrev();
    else if (event.wheel < 0)
        LineNext();
}

void YScrollBar::OnKeyDown(YKey key, bool* stop) {
    *stop = true;
    switch (key.key) {
    case VK_PRIOR:
        PagePrev();
        return;
    case VK_NEXT:
        PageNext();
        return;
    case VK_HOME:
        ToStart();
        return;
    case VK_END:
        ToEnd();
        return;
    case VK_LEFT:
    case VK_UP:
        // Acts only when the key lies along the bar's axis. Left on a vertical bar compares false
        // with true and does not step, yet the key still counts as handled.
        if (IsHorizontal() == (key.key == VK_LEFT)) LinePrev();
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (IsHorizontal() == (key.key == VK_RIGHT)) LineNext();
        return;
    default:
        *stop = false;
        return;
    }
}

void YScrollBar::OnSetFocus() {
    hitCode_ = kPartCodes[kThumb];
    Redraw();
}

void YScrollBar::OnKillFocus() {
    hitCode_ = kPartCodes[kThumb];
    Redraw();
}

void YScrollBar::OnCommand(std::uint16_t, std::uint16_t, HWND) {}

// "KEY=text;KEY=text": each known key (any case) names the hint of its part.
void YScrollBar::SetHint(const YStr& text) {
    YWidget::SetHint(text);
    // The table is made once and kept, so a key absent from a later text keeps its earlier hint.
    if (!hints_) hints_ = std::make_unique<Hints>();
    const YChar semicolon{';', kCharsetBasic};
    const YChar equals{'=', kCharsetBasic};
    // String positions start at 1 and a search returns 0 for not found, which is why a missing
    // separator becomes Count() + 1.
    int start = 1;
    while (start <= text.Count()) {
        int end = text.FindCharFrom(start, semicolon);
        if (end == 0) end = text.Count() + 1;
        const YStr item(text.Mid(start, end - start));
        start = end + 1;
        const int eq = item.FindChar(equals);
        if (eq == 0) continue;
        YStr key;
        YStr_Format(key, YFmtArg_Upper(YStr(item.Left(eq - 1))));
        // The value ends at a second equals sign: "TOP=a=b" gives "a". For "TOP=Go" eq is 4 and
        // valueEnd 7, so two characters are taken.
        int valueEnd = item.FindCharFrom(eq + 1, equals);
        if (valueEnd == 0) valueEnd = item.Count() + 1;
        for (int i = 0; i < kHintCount; ++i) {
            if (!key.EqualsAnsi(kHintKeys[i])) continue;
            (*hints_)[static_cast<size_t>(i)].AssignSub(item.Mid(eq + 1, valueEnd - eq - 1));
        }
    }
}

// The result is null for a part without a slot or before the first SetHint; a slot no key has
// filled gives an empty string instead.
const YStr* YScrollBar::PartHint(int part) const {
    const int index = HintIndex(part);
    return index >= 0 && hints_ ? &(*hints_)[static_cast<size_t>(index)] : nullptr;
}
