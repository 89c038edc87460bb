// The base of every scrolling view: a logical scroll area in content units,
// zoom factors from units to pixels, and the two scroll bars (with the corner
// box or size grip between them) that the frame creates, places, shows and
// hides as the area, the zoom and the window size require.
#pragma once

#include "controls/ywidget.h"

#include <cstdint>
#include <memory>

class YResizeBox;
class YScrollBar;

class YFrame : public YWidget {
public:
    // Frame flags.
    static constexpr std::uint16_t kFlagTrackThumb = 0x01;
    static constexpr std::uint16_t kFlagResizeBars = 0x02;
    static constexpr std::uint16_t kFlagVBarShown = 0x04;
    static constexpr std::uint16_t kFlagHBarShown = 0x08;
    static constexpr std::uint16_t kFlagCornerShown = 0x10;
    static constexpr std::uint16_t kFlagBarsHidden = 0x20;
    static constexpr std::uint16_t kFlagAlwaysBars = 0x40;
    // Force flags of SetScrollArea.
    static constexpr int kForceHBar = 0x1;
    static constexpr int kForceVBar = 0x2;
    // Control ids of the bars and the bar thickness.
    static constexpr std::uint16_t kHBarId = 21011;
    static constexpr std::uint16_t kVBarId = 21012;
    static constexpr int kBarSize = 15;
    static constexpr int kBorderStyle = 6;

    YFrame();
    ~YFrame() override;

    void OnInit() override;                                                     // 18
    void OnResize(int sizeState) override;                                      // 24
    void OnMouseWheel(YMouseEvent event) override;                              // 54
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Virtual operations in slot order. A view rectangle of all zeros means
    // the client rectangle.
    virtual void SetScrollArea(int width, int height, double zoomX, double zoomY, int force,
                               const YRect& view); // 96
    virtual void SetScrollRect(const YRect& scroll, double zoomX, double zoomY, int force,
                               const YRect& view); // 97
    virtual void SetScrollSize(int width, int height, double zoomX, double zoomY, int force,
                               const YRect& view); // 98
    virtual void SetScrollSizeZoom(int width, int height, double zoom, int force,
                                   const YRect& view); // 99
    virtual void GetScrollPos(int* x, int* y);         // 100
    virtual YSize GetPageSize();                       // 101
    virtual YSize GetViewSize();                       // 102
    virtual void GetVisibleRect(YRect* rect);          // 103
    virtual void GetViewPixelRect(YRect* rect);        // 104
    virtual void GetViewArea(YRect* rect);             // 105
    virtual void GetViewAreaInsideBars(YRect* rect);   // 106
    virtual void UpdateViewArea(YRect* rect);          // 107
    virtual void OnScrollAreaChanged();                // 108
    virtual void OnScrolled();                         // 109

    // The whole area: (0, 0, area width - 1, area height - 1).
    YRect GetTotalRect() const;
    // Negative positions count from the end of the bar's range (-1: the end).
    void SetVScrollPos(int position);
    void SetHScrollPos(int position);
    // The bars' positions without the scroll unit, 0 for a missing bar.
    YPoint GetScrollBarPositions() const;

    YScrollBar* HBar() const { return hBar_.get(); }
    YScrollBar* VBar() const { return vBar_.get(); }
    YResizeBox* Corner() const { return corner_.get(); }
    YWin0* GripTarget() const { return gripTarget_; }
    void SetGripTarget(YWin0* target) { gripTarget_ = target; }
    // The control id the corner box is made with (0 at first); a plain box
    // with an id reports a click as code 1.
    std::uint16_t CornerId() const { return cornerId_; }
    void SetCornerId(std::uint16_t id) { cornerId_ = id; }
    void SetInnerMargins(int left, int top, int right, int bottom);
    double ZoomX() const { return zoomX_; }
    double ZoomY() const { return zoomY_; }
    int ScrollUnit() const { return scrollUnit_; }
    void SetScrollUnit(int unit) { scrollUnit_ = static_cast<std::uint16_t>(unit); }
    std::uint16_t FrameFlags() const { return flags_; }
    void SetFrameFlags(std::uint16_t bits, bool on);
    int AreaWidth() const { return areaWidth_; }
    int AreaHeight() const { return areaHeight_; }
    const YRect& ScrollRect() const { return scrollRect_; }

protected:
    int innerLeft_ = 0;
    int innerTop_ = 0;
    int innerRight_ = 0;
    int innerBottom_ = 0;

private:
    // The view area (local coordinates) of the view rectangle argument.
    YRect ComputeViewArea() const;
    YScrollBar* EnsureBar(std::unique_ptr<YScrollBar>& bar, std::uint16_t id, int orientation,
                          std::uint32_t anchors);
    void PlaceCorner(bool both, const YRect& margins);
    void RangeBar(YScrollBar* bar, bool needed, int first, int last, int page, int area,
                  std::uint16_t shownFlag);
    int Unit() const { return scrollUnit_ > 0 ? scrollUnit_ : 1; }

    std::unique_ptr<YScrollBar> hBar_;
    std::unique_ptr<YScrollBar> vBar_;
    std::unique_ptr<YResizeBox> corner_;
    YWin0* gripTarget_ = nullptr;
    std::uint16_t cornerId_ = 0;
    double zoomX_ = 1.0;
    double zoomY_ = 1.0;
    std::uint16_t scrollUnit_ = 1;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    std::uint16_t flags_ = kFlagResizeBars;
    int areaWidth_ = 0;
    int areaHeight_ = 0;
    YRect viewArea_{0, 0, -1, -1};
    YRect scrollRect_{};
    YRect viewRectArg_{};
};
