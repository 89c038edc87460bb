// The library's scroll bar: an integer position inside a range with a visible
// page, moved by line, page and jump buttons, clicks in the track, dragging of
// the thumb, the wheel and keys; every change is reported to the owner.
#pragma once

#include "controls/ywidget.h"
#include "foundation/ystr.h"
#include "window/ytimer.h"

#include <array>
#include <cstdint>
#include <memory>

class YDC;

class YScrollBar : public YWidget {
public:
    // Parts, in hit-test order.
    enum Part {
        kPartNone = -1,
        kPrevLine = 0,
        kPrevPage = 1,
        kTop = 2,
        kNextLine = 3,
        kNextPage = 4,
        kBottom = 5,
        kTrack = 6,
        kTrackBefore = 7,
        kTrackAfter = 8,
        kThumb = 9,
        kPartCount = 10
    };
    // Button flags: the pairs laid out, and all buttons at the start.
    static constexpr std::uint16_t kPairLine = 0x1;
    static constexpr std::uint16_t kPairPage = 0x2;
    static constexpr std::uint16_t kPairJump = 0x4;
    static constexpr std::uint16_t kPairMask = 0x7;
    static constexpr std::uint16_t kButtonsAtStart = 0x1000;
    // Look word.
    static constexpr std::uint16_t kLookWrap = 0x001;
    static constexpr std::uint16_t kLookThumbMask = 0x00E;
    static constexpr int kLookThumbShift = 1;
    static constexpr std::uint16_t kLookTrackMask = 0x070;
    static constexpr int kLookTrackShift = 4;
    static constexpr std::uint16_t kLookNoButtons = 0x080;
    static constexpr std::uint16_t kLookRepainting = 0x100;
    static constexpr std::uint16_t kLookGlyphMask = 0xE00;
    static constexpr int kLookGlyphShift = 9;
    enum TrackFace { kTrackFlat = 0, kTrackGroove = 1, kTrackRamp = 2 };
    enum ThumbFace { kThumbThemed = 0, kThumbClassic = 2 };
    static constexpr int kGlyphPlusMinus = 1;
    // Notification codes.
    static constexpr std::uint16_t kCodeLinePrev = 401;
    static constexpr std::uint16_t kCodeLineNext = 402;
    static constexpr std::uint16_t kCodePagePrev = 403;
    static constexpr std::uint16_t kCodePageNext = 404;
    static constexpr std::uint16_t kCodeSetPos = 405;
    static constexpr std::uint16_t kCodeToStart = 406;
    static constexpr std::uint16_t kCodeToEnd = 407;
    static constexpr std::uint16_t kCodeDragPrev = 408;
    static constexpr std::uint16_t kCodeDragNext = 409;
    static constexpr std::uint16_t kCodeAtStart = 410;
    static constexpr std::uint16_t kCodeAtEnd = 411;
    static constexpr std::uint16_t kCodePressed = 420;
    static constexpr std::uint16_t kCodeChanged = 2;
    // The repeat timer.
    static constexpr std::uint32_t kTimerId = 0;
    static constexpr int kRepeatInterval = 100;
    // Ticks after the first step that only wait.
    static constexpr int kRepeatDelayTicks = 4;
    static constexpr int kMinThumbLength = 24;
    static constexpr int kHintCount = 9;

    YScrollBar();
    ~YScrollBar() override;

    void OnCreated(bool* cancel) override;                                      // 19
    void OnResize(int sizeState) override;                                      // 24
    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnMouseWheel(YMouseEvent event) override;                              // 54
    void OnButtonUp(YMouseEvent event) override;                                // 55
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnTimer(std::uint32_t id) override;                                    // 80
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    void SetHint(const YStr& text) override;                                    // 92
    bool SetValue(int value, bool notify = false) override;                     // 93
    int GetValue() override;                                                    // 94

    // Orientation (0 vertical, else horizontal) and the defaults; the range
    // becomes 50 positions from the position.
    void Setup(int orientation, int position);
    // Either end first: the value runs from the first end to the second.
    void SetRange(int first, int second, int page);
    // With notify: 405 and 2 when it moved, else 410 at the start or 411.
    void SetPos(int position, bool notify);
    void ScrollBy(int delta);
    void LinePrev();
    void LineNext();
    void PagePrev();
    void PageNext();
    void ToStart();
    void ToEnd();

    // Fields.
    bool IsHorizontal() const { return orientation_ != 0; }
    int Position() const { return pos_; }
    int PositionMin() const { return posMin_; }
    int PositionMax() const { return posMax_; }
    int RangeLow() const { return rangeLow_; }
    int RangeHigh() const { return rangeHigh_; }
    int Page() const { return page_; }
    int LineStep() const { return lineStep_; }
    int PageStep() const { return pageStep_; }
    void SetLineStep(int step) { lineStep_ = step; }
    void SetPageStep(int step) { pageStep_ = step; }
    std::uint16_t ButtonFlags() const { return buttonFlags_; }
    void SetButtonFlags(std::uint16_t flags);
    int ButtonLength() const { return buttonLength_; }
    std::uint16_t Look() const { return look_; }
    void SetLook(std::uint16_t look);
    int ActivePart() const { return activePart_; }
    int SavedPart() const { return savedPart_; }
    int HitCode() const { return hitCode_; }
    const YRect& PartRect(int part) const { return parts_[part]; }
    int ThumbStart() const { return thumbStart_; }
    int ThumbLength() const { return thumbLength_; }
    int TrackStart() const { return trackStart_; }
    int TrackLength() const { return trackLength_; }
    const YStr* PartHint(int part) const;
    void SetValueFactor(double factor) { valueFactor_ = factor; }
    void SetValueTipFormat(const YStr& format) { tipFormat_ = format; }
    bool CanScroll() const;
    // A change (code 2) that no held mouse button goes on with: a key, the
    // wheel, the program or the release of a press or a drag made it.
    bool IsSettledChange(std::uint16_t code) const { return code == kCodeChanged && !IsPressed(); }

    // The pixel along the axis where the thumb starts at a position, and the
    // position whose thumb start lies nearest to a pixel.
    int PixelOfPosition(int position) const;
    int PositionOfPixel(int pixel) const;
    // Parts are laid out again from the range, the size and the position.
    void Layout();
    // The part under a client point (hit-tested parts only), or kPartNone.
    int HitTest(YPoint point) const;

private:
    using Hints = std::array<YStr, kHintCount>;

    int Along(YPoint p) const { return IsHorizontal() ? p.x : p.y; }
    YRect AxisRect(int from, int to) const;
    void Move(int target, std::uint16_t code);
    int Clamped(int target) const;
    void Send(std::uint16_t code);
    void StepPart(int part);
    void UpdateValueTip();
    void ShowPartHint(int part, YPoint point);
    void UpdateCursor(const YMouseEvent& event);
    void Drag(const YMouseEvent& event);
    void Hover(const YMouseEvent& event);
    // Painting.
    void PaintBar(YDC* dc, const YRect& client);
    void PaintButton(YDC* dc, int part, bool canScroll);
    void PaintButtonGlyph(YDC* dc, int part, const YRect& r, bool canScroll);
    void PaintTrack(YDC* dc, bool canScroll);
    void PaintThumb(YDC* dc, bool canScroll);
    void PaintThemedThumb(YDC* dc, const YRect& r);

    std::int16_t buttonLength_ = 16;
    std::uint16_t orientation_ = 0;
    std::uint16_t buttonFlags_ = 0x11;
    int posMin_ = 0;
    int posMax_ = 40;
    int pos_ = 0;
    int prevPos_ = 0;
    int rangeLow_ = 0;
    int rangeHigh_ = 49;
    // Wider than a 16-bit word, so that long ranges keep their steps.
    int page_ = 10;
    int lineStep_ = 1;
    int pageStep_ = 5;
    std::int16_t activePart_ = kPartNone;
    std::int16_t savedPart_ = kPartNone;
    std::uint16_t hitCode_ = 0;
    int pressOffset_ = 0;
    int pressTarget_ = 0;
    int thumbPixel_ = 0;
    int trackStart_ = 0;
    int trackEnd_ = -1;
    int trackLength_ = 0;
    int thumbStart_ = 0;
    int thumbLength_ = 0;
    int thumbSlack_ = 0;
    YRect parts_[kPartCount] = {};
    YTimer timer_;
    std::uint16_t ticks_ = 0;
    int firstEnd_ = 0;
    int secondEnd_ = 49;
    std::unique_ptr<Hints> hints_;
    YStr tipFormat_;
    double valueFactor_ = 1.0;
    std::uint16_t look_ = 0;
};
