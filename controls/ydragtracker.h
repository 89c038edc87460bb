// Dragging a border along one axis: the tracker captures the mouse, grabs the
// keyboard so that Escape reaches the dragging window, shows the border as an
// inverted band on an overlay window over the parent (unless live) and gives
// the final border position.
#pragma once

#include "foundation/ygeom.h"
#include "window/ywin.h"

#include <cstdint>

// A popup over the parent's client area in screen coordinates. It draws into
// its owner's pixels and paints nothing itself, so that a band inverted on it
// inverts what lies beneath, and inverting it again gives those pixels back.
class YTransparentWin : public YWin {
public:
    YTransparentWin();
    void GetCreateStyles(DWORD* style, DWORD* exStyle) override; // 13
    void OnInit() override;                                      // 18
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;    // 44

    // Inverts an inclusive rectangle of the client area.
    void InvertBand(const YRect& band);
};

struct YDragTracker {
    // trackFlags.
    static constexpr std::uint16_t kNotDrawn = 0x01;
    static constexpr std::uint16_t kStateMask = 0x0E;
    static constexpr std::uint16_t kArmed = 0x02;
    static constexpr std::uint16_t kMoving = 0x04;
    static constexpr std::uint16_t kTracking = 0x10;
    static constexpr std::uint16_t kVertical = 0x20;
    static constexpr std::uint16_t kLive = 0x40;
    static constexpr std::uint16_t kOverlayId = 1;

    YDragTracker() = default;
    ~YDragTracker();
    YDragTracker(const YDragTracker&) = delete;
    YDragTracker& operator=(const YDragTracker&) = delete;

    // Prepares a drag of the border at `border` (the window's coordinates on
    // the tracked axis); false without a parent. A vertical band moves along x.
    bool Begin(YWin0* dragging, bool vertical, int border, bool live);
    void StartCapture(int x, int y);
    // The first move only arms the drag; later ones move the band.
    void Track(int x, int y);
    void MoveBand(bool notYetDrawn, int x, int y);
    // Ends the drag; position becomes the final border position.
    void EndCapture();
    // Deletes the overlay.
    void Release();

    bool IsTracking() const { return (trackFlags & kTracking) != 0; }
    bool IsVertical() const { return (trackFlags & kVertical) != 0; }
    bool IsLive() const { return (trackFlags & kLive) != 0; }
    int Along(int x, int y) const { return IsVertical() ? x : y; }
    int BandEdge() const { return IsVertical() ? band.left : band.top; }

    YTransparentWin* overlay = nullptr;
    std::uint16_t trackFlags = 0;
    std::uint16_t thickness = 2;
    int position = 0;
    int start = 0;
    int delta = 0;
    YRect band{};
    YRect savedBand{};
    YWin0* window = nullptr;
    // The band as it is drawn inverted now (an owner may change band to cancel).
    YRect drawnBand{};
};
