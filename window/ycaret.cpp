/*
 * Blinks a rectangle on the host by inverting its pixels over a saved copy. StartBlink saves the
 * background through Draw, starts the timer and inverts once, so the caret shows without waiting
 * for a tick; OnTimer then inverts again, and StopBlink puts the saved pixels back. The flags tie
 * these together: Invert needs both kShown and kSaved, and kDrawing keeps one drawing operation
 * from starting inside another. Create must succeed first, since CanDraw refuses without a host.
 */
#include "window/ycaret.h"

#include "window/ydc.h"

#include <algorithm>

namespace {

// The saved bitmap is kMaxSize square, so a larger caret could not be put back in full: 80 becomes
// 50, and -3 becomes 0.
int ClampSize(int value) {
    return std::clamp(value, 0, YCaret::kMaxSize);
}

// Sets the re-entry guard for one drawing operation.
class DrawingGuard {
public:
    explicit DrawingGuard(std::uint16_t* flags) : flags_(flags) { *flags_ |= YCaret::kDrawing; }
    ~DrawingGuard() { *flags_ &= ~YCaret::kDrawing; }
    DrawingGuard(const DrawingGuard&) = delete;
    DrawingGuard& operator=(const DrawingGuard&) = delete;

private:
    std::uint16_t* flags_;
};

} // namespace

YCaret::YCaret() = default;

YCaret::~YCaret() {
    // Nothing inverted stays behind on a host that outlives its caret.
    StopBlink();
    UnhookHost();
    saved_.Release();
    blink_.Stop();
}

bool YCaret::Create(YWin* host) {
    if (!host || !host->Handle() || Handle()) return false;
    SetKind(kPopup);
    SetStyleBits(kStylePalette, true);
    // The window only owns the timer; shown, it would cover the screen under it.
    SetStyleBits(kStyleVisible, false);
    if (!YWin0::Create(InitialRect(), host, 1)) return false;
    host_ = host;
    hostHandle_ = host->Handle();
    interval_ = kBlinkInterval;
    {
        YClientDC dc(host);
        saved_.CreateCompatible(&dc, kMaxSize, kMaxSize);
    }
    blink_.Set(this, Id(), interval_);
    flags_ &= ~(kSaved | kBlinking);
    HookHost();
    return true;
}

// The handle lookup compares host_ as a plain pointer before IsVisible dereferences it, so a
// deleted host is not touched.
bool YCaret::CanDraw() const {
    // A host deleted before its caret took its window with it.
    return host_ && hostHandle_ && YWin0::FromHandle(hostHandle_) == host_ && host_->IsVisible() &&
           !(flags_ & kDrawing);
}

// The corners are inclusive: x 10 with width 2 gives 10 to 11.
YRect YCaret::CaretRect() const {
    return {x_, y_, x_ + width_ - 1, y_ + height_ - 1};
}

void YCaret::StartBlink() {
    const bool enabled = (flags_ & (kEnabledA | kEnabledB)) == (kEnabledA | kEnabledB);
    if (pauses_ > 0) {
        // Starting inside a paint would draw under the host's brush.
        resume_ = resume_ || enabled;
        return;
    }
    if ((flags_ & kBlinking) || !enabled) return;
    // A stop while the host was hidden leaves kSaved set over old pixels; clearing it keeps them
    // out of use if Draw refuses now.
    flags_ &= ~kSaved;
    Draw(false);
    blink_.Start();
    flags_ |= kShown | kBlinking;
    Redraw();
}

void YCaret::StopBlink() {
    if (pauses_ > 0) resume_ = false;
    if (!(flags_ & kBlinking)) return;
    blink_.Stop();
    RestoreBackground();
    flags_ &= ~(kShown | kBlinking);
}

void YCaret::SetPos(int x, int y) {
    // During a pause the timer is stopped, so only the position is stored and the later restart
    // uses it.
    const bool wasBlinking = blink_.running != 0;
    if (wasBlinking) StopBlink();
    x_ = x;
    y_ = y;
    if (wasBlinking) StartBlink();
}

void YCaret::SetSize(int width, int height) {
    const bool wasBlinking = blink_.running != 0;
    if (wasBlinking) StopBlink();
    width_ = ClampSize(width);
    height_ = ClampSize(height);
    if (wasBlinking) StartBlink();
}

void YCaret::Draw(bool force) {
    if (!CanDraw() || (blink_.running && !force)) return;
    // Without the bitmap nothing could be put back, so nothing is inverted either.
    if (!saved_.Handle() || width_ < 1 || height_ < 1) return;
    DrawingGuard guard(&flags_);
    YClientDC host(host_);
    YMemDC memory(&host);
    memory.Select(saved_);
    ::BitBlt(memory.Handle(), 0, 0, width_, height_, host.Handle(), x_, y_, SRCCOPY);
    flags_ |= kSaved;
}

void YCaret::Invert() {
    if (!CanDraw() || (flags_ & (kShown | kSaved)) != (kShown | kSaved)) return;
    DrawingGuard guard(&flags_);
    YClientDC host(host_);
    host.InvertRect(CaretRect());
}

void YCaret::RestoreBackground() {
    if (!CanDraw() || !(flags_ & kSaved)) return;
    DrawingGuard guard(&flags_);
    YClientDC host(host_);
    YMemDC memory(&host);
    memory.Select(saved_);
    ::BitBlt(host.Handle(), x_, y_, width_, height_, memory.Handle(), 0, 0, SRCCOPY);
    flags_ &= ~kSaved;
}

void YCaret::Redraw() {
    Invert();
}

void YCaret::OnTimer(std::uint32_t id) {
    if (id != blink_.id) return;
    // Draw may have been refused while the host was hidden; a tick tries again, forced because the
    // timer is running.
    if (!(flags_ & kSaved)) Draw(true);
    Redraw();
}

void YCaret::PauseForPaint() {
    if (pauses_++ > 0) return;
    const bool wasBlinking = (flags_ & kBlinking) != 0;
    StopBlink();
    // Set after StopBlink, which clears resume_ because pauses_ is already 1 here.
    resume_ = wasBlinking;
}

void YCaret::ResumeAfterPaint() {
    if (pauses_ < 1 || --pauses_ > 0) return;
    const bool resume = resume_;
    resume_ = false;
    // The pause count is 0 by now, so StartBlink draws instead of only recording the wish.
    if (resume) StartBlink();
}
