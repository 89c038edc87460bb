// The window shown while the application starts: program title, version and
// author with a progress bar that the start-up advances. One process-wide
// holder keeps it from YSplash_Open to YSplash_Close.
#pragma once

#include "foundation/ystr.h"
#include "window/ydib.h"
#include "window/yform.h"
#include "window/ywin.h"

class YSplash : public YWin {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 230;
    static constexpr int kBarWidth = 100;
    static constexpr int kBarTop = 199;
    static constexpr int kBarBottom = 203;
    static constexpr COLORREF kBackground = RGB(250, 250, 255);
    static constexpr COLORREF kTextColour = RGB(60, 60, 60);
    static constexpr COLORREF kBarFilled = RGB(128, 128, 255);
    static constexpr COLORREF kBarEmpty = RGB(192, 192, 192);

    YSplash() = default;
    ~YSplash() override;

    void OnInit() override;                                   // 18
    void OnCreated(bool* cancel) override;                    // 19
    void Redraw() override;                                   // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44

    // Stores the three lines and sets the window caption.
    void SetTexts(const YStr& title, const YStr& caption, const YStr& version, const YStr& author);
    // Stores the percentage clamped to 0..100.
    void SetProgress(int percent);
    int Progress() const { return progress_; }
    // The left end of the bar in the client area.
    int BarLeft() const;
    // Paints into the back buffer, then copies it to the device context.
    void Paint(YDC* dc);

private:
    bool PaintBuffer(YDC* dc);
    void PaintContent(YDC* dc);
    void PaintBar(YDC* dc);
    void DrawLine(YDC* dc, const YStr& text, double points, int top, int bottom);

    YStr title_;
    double titleSize_ = 19.0;
    YStr version_;
    double versionSize_ = 13.0;
    YStr author_;
    double authorSize_ = 12.0;
    int progress_ = 0;
    YDIB backBuffer_{true};
    bool contentDrawn_ = false; // the buffer holds the frame and texts
};

// Creates the holder and the splash window when there are none; true when the
// window exists.
bool YSplash_Open();
// The open splash, or null.
YSplash* YSplash_Get();
// With an open splash: the clamped percentage, a repaint, then every pending
// message of the thread handled. Without one nothing happens.
void YSplash_SetProgress(int percent);
// Destroys the splash window (YFormClass::Destroy) and frees the holder.
void YSplash_Close();
