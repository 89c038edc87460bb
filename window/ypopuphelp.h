// The process-wide tooltip: a popup owned by a hidden window, so that it
// belongs to no frame, never takes the focus and is never activated. A 400 ms
// timer shows the armed hint on its first tick, moves it with the cursor on the
// following ones and hides it on the tenth, or as soon as the cursor leaves
// the widget the hint belongs to.
#pragma once

#include "foundation/ystr.h"
#include "window/ytimer.h"
#include "window/ywin.h"

#include <cstdint>

// The hidden owner of the tooltip: a popup that takes no focus, is not
// activated by clicks and is created invisible.
class YPopupParent : public YWin {
public:
    YPopupParent() = default;
    void OnInit() override; // 18
};

class YPopupHelp : public YWin {
public:
    // Where the placement point lies on the window.
    enum Alignment { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };
    static constexpr int kInterval = 400;
    // The tick on which a shown hint goes away.
    static constexpr int kLastTick = 10;
    // A hint at the cursor lies this far right of and below it.
    static constexpr int kCursorDx = 2;
    static constexpr int kCursorDy = 20;
    // The window is the text plus these margins.
    static constexpr int kExtraWidth = 8;
    static constexpr int kExtraHeight = 4;
    // Interface colours of the face and the outline.
    static constexpr unsigned kFaceColor = 25;
    static constexpr unsigned kOutlineColor = 60;

    YPopupHelp() = default;
    ~YPopupHelp() override;

    const char16_t* ClassName() override;                     // 10
    void PreRegisterClass(WNDCLASSEXW* wc) override;          // 11
    void OnInit() override;                                   // 18
    void OnCreated(bool* cancel) override;                    // 19
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44
    void OnButtonDown(YMouseEvent event) override;            // 51
    void OnDoubleClick(YMouseEvent event) override;           // 52
    void OnButtonUp(YMouseEvent event) override;              // 55
    void OnTimer(std::uint32_t id) override;                  // 80

    // Stores the text and sizes the window to it.
    void SetTextAndSize(const YStr& text);
    // Moves the window by its alignment so that the point lands on the aligned
    // corner, inside the work area and on top of the z-order.
    void PlaceAt(int x, int y);

    // The arming steps behind YPopupHelp_Show (atPoint false) and
    // YPopupHelp_ShowAt (atPoint true).
    void Offer(YWin0* widget, const YStr& text, int alignment, bool immediately, int x, int y,
               bool atPoint);
    // Stops the timer, hides the window and forgets the widget and the text.
    void Disarm();

    const YTimer& Timer() const { return timer_; }
    YWin0* Widget() const { return widget_; }
    int TickCounter() const { return ticks_; }
    void SetTickCounter(int ticks) { ticks_ = static_cast<std::int16_t>(ticks); }
    bool Pending() const { return pending_ != 0; }
    const YStr& Text() const { return text_; }
    int GetAlignment() const { return alignment_; }
    int TextHeight() const { return textHeight_; }
    bool UsesExplicitPosition() const { return useExplicit_ != 0; }
    YPoint ExplicitPosition() const { return {explicitX_, explicitY_}; }

private:
    void Arm(YWin0* widget, const YStr& text, int alignment, bool immediately, int x, int y,
             bool atPoint);
    // The widget, while its window is still the one it had when it was armed.
    YWin0* LiveWidget() const;

    YTimer timer_;
    YWin0* widget_ = nullptr;
    HWND widgetHandle_ = nullptr;
    std::int16_t ticks_ = 0;
    std::uint8_t pending_ = 0;
    YStr text_;
    std::int16_t alignment_ = kTopLeft;
    std::int16_t textHeight_ = 10;
    int explicitX_ = 0;
    int explicitY_ = 0;
    std::uint8_t useExplicit_ = 0;
    int textAscent_ = 0; // measured with the text height; places the baseline
};

// Creates the hidden owner and the tooltip once and registers their release
// in the at-exit chain; false when either window could not be made.
bool YPopupHelp_Init();
// The tooltip, null before YPopupHelp_Init.
YPopupHelp* YPopupHelp_Get();
YPopupParent* YPopupHelp_Owner();
// Arms the hint of a widget at the cursor. A widget calls it on every mouse
// move: the second call arms the hint, which shows on the next tick.
void YPopupHelp_Show(YWin0* widget, const YStr& text);
// Arms the hint at a screen point that lies on the corner named by the
// alignment; immediately shows it at once instead of on the next tick.
void YPopupHelp_ShowAt(YWin0* widget, const YStr& text, int alignment, bool immediately, int x,
                       int y);
void YPopupHelp_InitAndShowAt(YWin0* widget, const YStr& text, int alignment, bool immediately,
                              int x, int y);
// Hides the hint and disarms it.
void YPopupHelp_Hide();
// Hides an armed hint and leaves the counter at 1, so that the next show arms
// at once.
void YPopupHelp_InitAndHide();
// The at-exit release: earlier releases first, then both objects.
bool YPopupHelp_Free();
