// The library's own text caret: it blinks a rectangle of up to 50 by 50 pixels
// on a host window by inverting the host's pixels every 500 ms, after saving
// them into an off-screen bitmap that it puts back when it stops or moves. The
// caret's own window only owns the blink timer and stays hidden.
//
// A host that repaints under a blinking caret would leave the saved pixels
// stale and the blink out of phase. The caret therefore pauses around every
// WM_PAINT of its host by itself; a host that paints through a client device
// context brackets that drawing with PauseForPaint and ResumeAfterPaint (or a
// YCaretPaintPause).
#pragma once

#include "window/ybitmap.h"
#include "window/ytimer.h"
#include "window/ywin.h"

#include <cstdint>

class YCaret : public YWin {
public:
    // Caret flags.
    static constexpr std::uint16_t kSaved = 0x01;    // the bitmap holds the pixels at the position
    static constexpr std::uint16_t kEnabledA = 0x02; // blinking starts only with both enable flags
    static constexpr std::uint16_t kEnabledB = 0x04;
    static constexpr std::uint16_t kShown = 0x08;    // inversions take effect
    static constexpr std::uint16_t kBlinking = 0x10; // the timer runs
    static constexpr std::uint16_t kDrawing = 0x20;  // re-entry guard
    static constexpr int kMaxSize = 50;
    static constexpr int kBlinkInterval = 500;

    YCaret();
    ~YCaret() override;

    void Redraw() override;                  // 43
    void OnTimer(std::uint32_t id) override; // 80

    // Creates the caret's hidden window over a host that has its window, and
    // the saved bitmap.
    bool Create(YWin* host);
    void StartBlink();
    void StopBlink();
    // Both restart a blinking caret at once; a caret that is not blinking only
    // stores the values. Sizes are kept within 0 to 50.
    void SetPos(int x, int y);
    void SetSize(int width, int height);
    // Saves the host's pixels under the caret, unless the timer runs and force is false.
    void Draw(bool force);
    void Invert();
    void RestoreBackground();

    // Before a host paints under the caret: a blinking caret stops and puts its
    // pixels back. After it: the caret starts again over the new pixels. Pairs
    // nest; only the outermost pair stops and restarts.
    void PauseForPaint();
    void ResumeAfterPaint();

    YWin* Host() const { return host_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint16_t Flags() const { return flags_; }
    bool IsBlinking() const { return (flags_ & kBlinking) != 0; }
    const YTimer& BlinkTimer() const { return blink_; }
    const YBitmap& SavedBackground() const { return saved_; }
    int Interval() const { return interval_; }

private:
    // Whether a drawing operation may run now: a host that shows, no drawing
    // under way.
    bool CanDraw() const;
    YRect CaretRect() const;
    // Pauses the caret around each WM_PAINT of the host's window.
    void HookHost();
    void UnhookHost();
    static LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    YWin* host_ = nullptr;
    HWND hostHandle_ = nullptr;
    YBitmap saved_;
    int interval_ = kBlinkInterval;
    YTimer blink_;
    std::uint16_t flags_ = kEnabledA | kEnabledB;
    int pauses_ = 0;      // open PauseForPaint calls
    bool resume_ = false; // the outermost pause stopped a blinking caret
    HWND hookedHost_ = nullptr;
};

// Pauses a caret for the drawing done while it lives.
class YCaretPaintPause {
public:
    explicit YCaretPaintPause(YCaret* caret) : caret_(caret) {
        if (caret_) caret_->PauseForPaint();
    }
    ~YCaretPaintPause() {
        if (caret_) caret_->ResumeAfterPaint();
    }
    YCaretPaintPause(const YCaretPaintPause&) = delete;
    YCaretPaintPause& operator=(const YCaretPaintPause&) = delete;

private:
    YCaret* caret_;
};
