// The strip at the bottom of a frame: its panes (normally one stretched text
// pane), or a message (a plain text, or a text with a percentage and a block
// progress bar), and a size grip at each end that resizes the frame.
#pragma once

#include "controls/ywidget.h"
#include "foundation/yarray.h"
#include "foundation/ystatusbaritem.h"
#include "foundation/ystr.h"

#include <cstdint>

// One pane: id holds the width in pixels (0 or less hides it).
using YStatusBarItem = YStatusBarItemOf<YStr>;

class YStatusBar : public YWidget {
public:
    // Pane flags.
    static constexpr std::uint16_t kGroupMask = 0x000F;
    static constexpr int kKindShift = 4;
    static constexpr std::uint16_t kKindMask = 0x0FF0;
    static constexpr std::uint16_t kStretch = 0x1000;
    static constexpr int kAlignShift = 13;
    // Content kinds of a pane and of the message display.
    static constexpr int kKindText = 0x01;
    static constexpr int kKindProgress = 0x21;
    // Text alignments of a pane.
    enum Alignment { kAlignLeftText = 0, kAlignRightText = 1, kAlignCentreText = 2 };
    // Grip flags and drags.
    static constexpr std::uint16_t kGripFlagLeft = 0x1;
    static constexpr std::uint16_t kGripFlagRight = 0x2;
    enum GripDrag { kDragNone = 0, kDragLeft = 1, kDragRight = 2 };
    static constexpr int kGripWidth = 14;
    // Widths of the parts of the progress display.
    static constexpr int kProgressTextWidth = 150;
    static constexpr int kPercentWidth = 40;
    static constexpr int kProgressBarWidth = 200;
    static constexpr int kPartGap = 5;

    YStatusBar();
    ~YStatusBar() override;

    void Redraw() override;                                   // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44
    void OnButtonDown(YMouseEvent event) override;            // 51
    void OnMouseMove(YMouseEvent event) override;             // 53
    void OnButtonUp(YMouseEvent event) override;              // 55

    // Pane 1 becomes a text pane of group 1 with the width and text.
    void SetFirstPane(int width, const YStr& text);
    // The message display with a plain text, or with text, percentage and bar.
    void SetText(const YStr& text);
    void SetProgress(int percent, const YStr& text);
    // Back to the panes of group 1.
    void Refresh();
    // Draws the bar into a bitmap of the inner rectangle's size, then copies it.
    void Paint(YDC* dc, const YRect& inner);

    // The left and right ends of the area the display parts are laid out in.
    int WorkLeft(const YRect& inner) const { return inner.left + 4 + leftGripWidth_; }
    int WorkRight(const YRect& inner) const { return inner.right - 2; }
    // The percentage as the display writes it ("%d%").
    static YStr PercentText(int percent);
    // The filled length of a bar of the inner width at the percentage (clamped to 0..100).
    static int FilledLength(int percent, int width);

    YArray<YStatusBarItem>& Panes() { return panes_; }
    int PaneCount() const { return paneCount_; }
    void SetPaneCount(int count) { paneCount_ = count; }
    int ShownGroup() const { return shownGroup_; }
    void SetShownGroup(int group) { shownGroup_ = static_cast<std::int16_t>(group); }
    int MessageKind() const { return messageKind_; }
    const YStr& Message() const { return message_; }
    int Percent() const { return percent_; }
    int Dragging() const { return gripDrag_; }
    std::uint16_t GripFlags() const { return gripFlags_; }
    void SetGripFlags(std::uint16_t flags) { gripFlags_ = flags; }

private:
    void PaintMessage(YDC* dc, const YRect& area, int right);
    void PaintProgressMessage(YDC* dc, const YRect& area);
    void PaintPanes(YDC* dc, const YRect& area);
    void PaintGrips(YDC* dc, const YRect& inner);
    int GripAt(int x) const;
    HCURSOR GripCursor(int grip) const;
    void ShowCursor(HCURSOR cursor);
    void Drag();

    YArray<YStatusBarItem> panes_;
    int paneCount_ = 0;
    std::int16_t shownGroup_ = 1;
    std::uint8_t messageKind_ = kKindText;
    std::uint8_t gripDrag_ = kDragNone;
    std::uint16_t gripFlags_ = kGripFlagLeft | kGripFlagRight;
    YStr message_;
    int percent_ = 0;
    POINT dragStart_{};
    YRect windowStart_{};
    std::int16_t leftGripWidth_ = kGripWidth;
    std::int16_t rightGripWidth_ = kGripWidth;
    HCURSOR leftCursor_ = nullptr;
    HCURSOR rightCursor_ = nullptr;
};
