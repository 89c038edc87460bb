// The message box: lines of text over a bar of one to three buttons, sized to
// its text, centred over its owner and run modal.
#pragma once

#include "frames/ydlgbase.h"

#include <cstdint>
#include <vector>

class YMsgBox : public YDlgBase {
public:
    static constexpr std::uint16_t kControlId = 21005;
    static constexpr int kMinWidth = 340;
    // The least room left beside the box on the screen.
    static constexpr int kScreenGap = 80;

    YMsgBox(std::uint32_t kind, const YStr& text, const YStr& header);

    void OnCreate(bool* cancel) override;                     // 17
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44
    LRESULT HandleMessage(YMsg* msg) override;

    // Measures the lines, sizes and centres the box and builds its bar.
    void Layout();

    const YStr& Text() const { return text_; }
    const YStr& Title() const { return title_; }
    int LineGap() const { return lineGap_; }
    // Measured line heights of the last layout.
    const std::vector<int>& LineHeights() const { return heights_; }

    // The lines shown: the text cut at its line breaks and, once laid out,
    // where a line would make the box wider than the screen; none for an
    // empty text.
    std::vector<YStr> Lines() const;

    // The frame colour of a kind: dark red for errors, olive for warnings, else navy.
    static COLORREF FrameColourOf(std::uint32_t kind);

private:
    YStr text_;
    YStr title_;
    std::int16_t lineGap_ = 5;
    std::vector<int> heights_;
    std::vector<YStr> lines_;
};

// Shows a modal message box owned by the window (control 21005) and returns the
// id of the pressed button; 0 when the box cannot be made.
int YMsgBox_Show(YWin0* owner, std::uint32_t kind, const YStr& text, const YStr& header);
