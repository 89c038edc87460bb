// Simple widgets placed around the working controls: the text label that
// reports clicks, and the group frame with its caption in a gap of the top
// edge, which hosts controls and moves the focus among them with the arrows.
#pragma once

#include "controls/ybutton.h"
#include "controls/ywidget.h"

class YStatic : public YButton {
public:
    static constexpr std::uint16_t kCodeDoubleClick = 5;

    YStatic();
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnDoubleClick(YMouseEvent event) override;                             // 52
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    void DrawFace(YDC* dc, const YRect& rect, const YPoint* point) override;    // 103
};

class YStaticFrame : public YWidget {
public:
    // The top edge runs through the caption this far below the inner top.
    static constexpr int kEdgeOffset = 10;
    static constexpr COLORREF kEdgeColour = 0x808080;

    YStaticFrame();
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    int CaptionHeight() const { return captionHeight_; }
    void SetCaptionHeight(int height) { captionHeight_ = height; }
    // Whether the caption lay whole inside the frame's top edge at the last paint.
    bool CaptionFits() const { return captionFits_; }

private:
    int captionHeight_ = 16;
    bool captionFits_ = true;
};
