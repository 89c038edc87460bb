// The splitter bar between two panes: dragged along one axis with the drag
// tracker, it reports every live move and the release to its owner (code 405),
// which reads the offset and moves the bar and its panes by it.
#pragma once

#include "controls/ydragtracker.h"
#include "window/ywin.h"

#include <cstdint>

class YSepWin : public YWin {
public:
    // Flags.
    static constexpr std::uint16_t kVertical = 0x1;
    static constexpr std::uint16_t kLive = 0x4;
    // Notification code of a move.
    static constexpr std::uint16_t kCodeMoved = 405;
    // Interface colour of the bar.
    static constexpr unsigned kBarColour = 30;

    YSepWin();
    ~YSepWin() override;

    void OnInit() override;                                   // 18
    void OnCreated(bool* cancel) override;                    // 19
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44
    void OnButtonDown(YMouseEvent event) override;            // 51
    void OnMouseMove(YMouseEvent event) override;             // 53
    void OnButtonUp(YMouseEvent event) override;              // 55
    void OnKeyDown(YKey key, bool* stop) override;            // 69

    // A vertical bar is dragged sideways; a live one reports every move.
    void SetOrientation(bool vertical, bool live);

    // The distance along the drag axis from the press point to the last
    // point, in the bar's own coordinates; 0 while no drag has moved. An owner
    // that moves the bar by it on every report keeps the bar under the pointer.
    int DragOffset() const;

    std::uint16_t SepFlags() const { return flags_; }
    bool IsVertical() const { return (flags_ & kVertical) != 0; }
    bool IsLive() const { return (flags_ & kLive) != 0; }
    bool IsDragging() const { return tracker_.IsTracking(); }
    const YDragTracker& Tracker() const { return tracker_; }

private:
    void Notify();
    void EndDrag();

    std::uint16_t flags_ = kLive;
    YDragTracker tracker_;
};
