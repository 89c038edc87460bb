/*
 * Decides when the tooltip appears, follows the cursor and goes away. The show functions pass
 * through Offer, which hands over to Arm once ticks_ is 1; OnTimer then places and shows the
 * window and counts up until Disarm resets everything. ticks_ is the shared state: 0 is idle, 1
 * means an offer may arm, and above 1 the timer has already ticked for the armed hint.
 */
#include "window/ypopuphelp.h"

#include "window/ywinapp.h"

void YPopupHelp::Offer(YWin0* widget, const YStr& text, int alignment, bool immediately, int x,
                       int y, bool atPoint) {
    // New text for the same widget arms again at once. The same text, or another widget, changes
    // nothing while ticks_ is above 1; another widget has to wait until the old hint is disarmed.
    if (ticks_ > 1 && widget == widget_ && !YStr::Equals(text, text_)) {
        ticks_ = 1;
        if (atPoint) immediately = true;
    }
    // While ticks_ is still 1, each further offer arms anew and restarts the timer, so a hint at
    // the cursor waits until the offers pause for one interval.
    if (ticks_ == 1)
        Arm(widget, text, alignment, immediately, x, y, atPoint);
    else if (ticks_ <= 0)
        ticks_ = 1;
}

void YPopupHelp::Arm(YWin0* widget, const YStr& text, int alignment, bool immediately, int x, int y,
                     bool atPoint) {
    alignment_ = static_cast<std::int16_t>(atPoint ? alignment : kTopLeft);
    timer_.Stop();
    Close(0);
    widget_ = widget;
    widgetHandle_ = widget->Handle();
    // The size must be final before PlaceAt, which subtracts it for right and bottom alignments.
    SetTextAndSize(text);
    ticks_ = 1;
    pending_ = 1;
    useExplicit_ = 0;
    timer_.Start();
    if (!atPoint) return;
    if (immediately) {
        PlaceAt(x, y);
        // With pending_ cleared the timer only counts and does not move the window to the cursor.
        pending_ = 0;
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(Handle());
        return;
    }
    explicitX_ = x;
    explicitY_ = y;
    useExplicit_ = 1;
}

void YPopupHelp::Disarm() {
    if (!widget_) return;
    timer_.Stop();
    Close(0);
    widget_ = nullptr;
    widgetHandle_ = nullptr;
    text_.Clear();
    ticks_ = 0;
}

// Compares pointers without following widget_, which may already be deleted.
YWin0* YPopupHelp::LiveWidget() const {
    // A widget deleted while armed took its window with it.
    if (!widget_ || !widgetHandle_ || YWin0::FromHandle(widgetHandle_) != widget_) return nullptr;
    return widget_;
}

void YPopupHelp::PlaceAt(int x, int y) {
    const YSize size = GetWindowSize();
    // With kBottomRight, the point (300, 200) and a window of 80 by 20, the top-left corner
    // becomes (220, 180) before the fit to the work area.
    if (alignment_ == kTopRight || alignment_ == kBottomRight) x -= size.width;
    if (alignment_ == kBottomLeft || alignment_ == kBottomRight) y -= size.height;
    Move(x, y);
    FitToWorkArea();
    BringToTop();
}

void YPopupHelp::OnTimer(std::uint32_t id) {
    if (!widget_ || id != timer_.id) return;
    const YWin0* widget = LiveWidget();
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!widget || !YRect_Contains(widget->GetWindowRect(), YPoint{cursor.x, cursor.y}) ||
        ticks_ >= kLastTick) {
        Disarm();
        return;
    }
    // pending_ stays set, so later ticks place the window again. ticks_ goes from 1 to 10 in nine
    // ticks, and the tenth disarms, about 4 seconds after arming.
    if (ticks_ >= 1 && pending_) {
        if (useExplicit_)
            PlaceAt(explicitX_, explicitY_);
        else
            PlaceAt(cursor.x + kCursorDx, cursor.y + kCursorDy);
        ++ticks_;
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        return;
    }
    ++ticks_;
}

void YPopupHelp_Show(YWin0* widget, const YStr& text) {
    YPopupHelp* tip = YPopupHelp_Get();
    if (!tip || !widget || text.Count() < 1) return;
    tip->Offer(widget, text, YPopupHelp::kTopLeft, false, 0, 0, false);
}

void YPopupHelp_ShowAt(YWin0* widget, const YStr& text, int alignment, bool immediately, int x,
                       int y) {
    YPopupHelp* tip = YPopupHelp_Get();
    if (!tip || !widget || text.Count() < 1) return;
    tip->Offer(widget, text, alignment, immediately, x, y, true);
}

void YPopupHelp_InitAndShowAt(YWin0* widget, const YStr& text, int alignment, bool immediately,
                              int x, int y) {
    YPopupHelp_Init();
    YPopupHelp_ShowAt(widget, text, alignment, immediately, x, y);
}

void YPopupHelp_Hide() {
    if (YPopupHelp* tip = YPopupHelp_Get()) tip->Disarm();
}

void YPopupHelp_InitAndHide() {
    YPopupHelp_Init();
    YPopupHelp* tip = YPopupHelp_Get();
    if (!tip || !tip->Widget()) return;
    YPopupHelp_Hide();
    // Disarm has just set the counter to 0, so this has to follow it; the next offer then arms
    // without a preparatory one.
    tip->SetTickCounter(1);
}
