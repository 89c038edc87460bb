// The spin button: a button split into two halves, each reporting its own
// code, that repeats the code every 300 ms while held.
#pragma once

#include "controls/ybutton.h"
#include "window/ytimer.h"

#include <cstdint>

class YSpinButton : public YButton {
public:
    // Layout: 1 upper and lower halves, 0 left and right; the arrow bit draws
    // arrows instead of plus and minus signs.
    static constexpr std::uint16_t kLayoutVertical = 0x1;
    static constexpr std::uint16_t kLayoutArrows = 0x4;
    static constexpr std::uint16_t kCodeUp = 115;
    static constexpr std::uint16_t kCodeDown = 116;
    static constexpr std::uint16_t kCodeLeft = 117;
    static constexpr std::uint16_t kCodeRight = 118;
    static constexpr std::uint32_t kTimerId = 1;
    static constexpr int kRepeatInterval = 300;

    YSpinButton() = default;
    ~YSpinButton() override;

    void OnButtonDown(YMouseEvent event) override;                           // 51
    void OnButtonUp(YMouseEvent event) override;                             // 55
    void OnKeyDown(YKey key, bool* stop) override;                           // 69
    void OnKeyUp(YKey key, bool* stop) override;                             // 70
    void OnTimer(std::uint32_t id) override;                                 // 80
    void Press(int x, int y) override;                                       // 98
    void Notify(std::uint16_t code) override;                                // 100
    void DrawFace(YDC* dc, const YRect& rect, const YPoint* point) override; // 103

    std::uint16_t Layout() const { return layout_; }
    void SetLayout(std::uint16_t layout) { layout_ = layout; }
    std::uint16_t PendingCode() const { return pendingCode_; }

private:
    bool IsVertical() const { return layout_ & kLayoutVertical; }
    // The first and second halves of the rectangle.
    void Halves(const YRect& rect, YRect* first, YRect* second) const;
    // The code of the half holding the point.
    std::uint16_t CodeAt(const YRect& rect, const YPoint& point) const;
    // The client point a key presses, or false when the key does not step.
    bool KeyPoint(const YKey& key, YPoint* point) const;
    void RestartTimer();
    void DrawHalf(YDC* dc, const YRect& half, bool pressed, bool hot, bool plus);

    std::uint16_t layout_ = 0;
    std::uint16_t pendingCode_ = 0;
    std::uint16_t firstTickPassed_ = 0;
    YTimer timer_;
};

#include "controls/yledit.h"

// The spin edit's editor: Up and Down step the value as the spin button's
// halves do.
class YSpinEdit_Editor : public YLEdit {
public:
    void OnKeyDown(YKey key, bool* stop) override; // 69
};

// A numeric field: a one-line editor with a spin button on its right. The
// value lives only as the editor's text.
class YSpinEdit : public YWidget {
public:
    static constexpr std::uint16_t kEditId = 200;
    static constexpr std::uint16_t kSpinId = 201;
    static constexpr std::uint16_t kCodeChanged = 2;

    YSpinEdit();

    void OnInit() override;                                                     // 18
    void OnCreated(bool* cancel) override;                                      // 19
    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnPaintBorder(YDC* dc, YRect client) override;                         // 45
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    const YStr& GetCaption() override;                                          // 89
    void SetCaption(const YStr& text) override;                                 // 90
    const YStr& GetHint() override;                                             // 91
    void SetHint(const YStr& text) override;                                    // 92
    bool IsInvalid() override;                                                  // 95
    // Placed where the one-line editor would be for the anchor point and width.
    virtual bool Create(YWin0* parent, std::uint16_t id, int x, int y, int width); // 96
    using YWin0::Create;

    bool SetRange(int valueType, double initial, double minimum, double maximum, double step);

    int ValueType() const { return valueType_; }
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    YLEdit& Editor() { return editor_; }
    YSpinButton& Spin() { return spin_; }
    // One step up (code 115) or down (116) within the range, then code 2.
    void Step(std::uint16_t code);

private:
    void CheckRange(double x);
    void Send(std::uint16_t code);

    int valueType_ = YLEdit::kInputInteger;
    YSpinEdit_Editor editor_;
    YSpinButton spin_;
    double initial_ = 0.0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double step_ = 0.0;
};
