// The top of the window object chain: border styles drawn in the shared
// interface colours inside the client area (with an optional focus frame and
// overpainted segments), WM_COMMAND and WM_TIMER turned into virtual
// operations, the notification convention of the controls, and an owner-drawn
// caption frame that a window may switch on.
#pragma once

#include "foundation/ygeom.h"
#include "window/ywin3.h"

#include <cstdint>

class YDC;
class YWin;

// The four margins a border style reserves around the inner area.
struct YBorderMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The margins of a border style (0 to 17; others reserve nothing); the focus
// frame adds 2 on every side.
YBorderMargins YWin_BorderMargins(int style, bool focusFrame);

// Between the keyboard level and YWin; adds nothing.
class YWin4 : public YWin3 {
protected:
    YWin4() = default;
};

// Where the owner-drawn caption frame lies, relative to the window's top-left
// corner; buttons 1 minimize, 2 maximize or restore, 3 close.
struct YWinCaption {
    YRect frame;
    YRect caption;
    YRect icon;
    YRect text;
    YRect buttons[3];
};

class YWin : public YWin4 {
public:
    static constexpr int kBorderStyleCount = 18;
    // Indices of the segment lengths.
    enum Segment {
        kSegBottomFromRight = 0,
        kSegBottomFromLeft = 1,
        kSegTopFromRight = 2,
        kSegTopFromLeft = 3,
        kSegRightFromBottom = 4,
        kSegLeftFromBottom = 5,
        kSegRightFromTop = 6,
        kSegLeftFromTop = 7
    };
    static constexpr int kSegmentCount = 8;
    // A segment of this length covers its whole side.
    static constexpr std::uint8_t kSegmentWhole = 255;
    // Caption flags.
    static constexpr std::uint16_t kCaptionOn = 0x02;
    static constexpr std::uint16_t kCaptionActive = 0x04;
    static constexpr std::uint16_t kCaptionPressedMask = 0x38;
    static constexpr int kCaptionPressedShift = 3;
    // Caption buttons.
    enum CaptionButton {
        kButtonNone = 0,
        kButtonMinimize = 1,
        kButtonMaximize = 2,
        kButtonClose = 3
    };
    // Looks of a caption button.
    enum ButtonLook { kLookNormal = 0, kLookHot = 1, kLookPressed = 2 };
    // The part argument of PaintNonClient that paints the whole frame.
    static constexpr int kPaintAll = 0xFFFF;

    YWin();
    ~YWin() override;
    int ClassLevel() override;                               // 0
    LRESULT HandleMessage(YMsg* msg) override;               // 8
    void OnSizeState(int sizeState) override;                // 25
    void OnPaintBorder(YDC* dc, YRect client) override;      // 45
    void OnQueryNewPalette() override;                       // 47
    void OnPaletteChanged() override;                        // 48
    void OnSysColorChange() override;                        // 49
    LRESULT OnNcButtonDown(YMsg msg, int x, int y) override; // 59
    LRESULT OnNcMouseMove(YMsg msg, int x, int y) override;  // 60
    LRESULT OnNcButtonUp(YMsg msg, int x, int y) override;   // 61
    void OnSetFocus() override;                              // 71
    void OnKillFocus() override;                             // 72

    // Virtual operations in slot order.
    virtual void OnTimer(std::uint32_t id);                                    // 80
    virtual void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender); // 81
    virtual YWin* Self();                                                      // 82
    virtual YWin0* GetParentWin();                                             // 83
    virtual void PaintNonClient(int part, int item, int state);                // 84
    virtual void DrawCaptionText(YDC* dc, const YRect& rect);                  // 85
    virtual int HitTestCaptionButton(int x, int y);                            // 86

    // Border. Setting the style or the focus frame recomputes the margins but
    // does not repaint.
    void SetBorderStyle(int style);
    int BorderStyle() const { return borderStyle_; }
    void SetFocusFrame(bool on);
    bool HasFocusFrame() const { return focusFrame_ != 0; }
    std::uint8_t SegmentLength(int segment) const { return segments_[segment]; }
    void SetSegmentLength(int segment, std::uint8_t length) { segments_[segment] = length; }
    // Draws the window's focus frame, border style and segments into the
    // inclusive rectangle.
    static void PaintBorder(YDC* dc, YWin* window, const YRect& rect);
    // Paints the border at once, outside WM_PAINT.
    void RepaintBorder();

    // WM_COMMAND to OnCommand, WM_TIMER to OnTimer, the rest to the keyboard level.
    LRESULT RouteCommand(YMsg* msg);
    // Sends WM_CLOSE (with a trace entry) when the window has a handle.
    void SendClose();
    // The window that receives this window's notifications.
    YWin0* GetNotifyTarget() const;

    // Owner-drawn caption frame: switched on, the window draws its non-client
    // area itself.
    void EnableCaptionFrame(bool on);
    const YWinCaption* CaptionData() const { return caption_; }
    std::uint16_t CaptionFlags() const { return captionFlags_; }
    int PressedCaptionButton() const {
        return (captionFlags_ & kCaptionPressedMask) >> kCaptionPressedShift;
    }
    int HotCaptionButton() const { return hotButton_; }
    void LayoutCaption();

private:
    LRESULT OnNcHitTest(YMsg* msg);
    LRESULT OnNcMouse(YMsg* msg);
    void SetPressedCaptionButton(int button);
    void SetHotCaptionButton(int button);
    void PaintCaptionButton(YDC* dc, int button, int look);
    int CaptionButtonLook(int button) const;

    std::uint16_t borderStyle_ = 0;
    std::uint8_t segments_[kSegmentCount] = {};
    std::uint8_t focusFrame_ = 0;
    int hotButton_ = 0;   // caption button under the pointer
    int pressedLook_ = 0; // the pressed button looks pressed
    YWinCaption* caption_ = nullptr;
    std::uint16_t captionFlags_ = 0;
};

// The notify target: the parent when input flag bit 2 is set, otherwise the
// owner, or the parent when there is no owner.
YWin0* YWin0_GetNotifyTarget(const YWin0* window);

// WM_COMMAND to the target with MAKEWPARAM(id, code) and the sender's handle;
// SendCommand returns the result, 0 without target; PostCommand posts it.
LRESULT YWin0_SendCommand(YWin0* target, std::uint16_t code, YWin0* sender, std::uint16_t id);
bool YWin0_PostCommand(YWin0* target, std::uint16_t code, YWin0* sender, std::uint16_t id);
