// The mouse level: the window's cursor, mouse messages turned into events
// relative to the inner area, capture, double clicks, wheel, child clicks,
// mouse activation and the routing of a caption-button drag.
#pragma once

#include "window/ymouseevent.h"
#include "window/ywin1.h"

#include <cstdint>

class YWin2 : public YWin1 {
public:
    // Mouse flags.
    static constexpr std::uint16_t kMouseDoubleClicks = 0x01;
    static constexpr std::uint16_t kMouseCaptionDrag = 0x38;

    int ClassLevel() override;                 // 0
    LRESULT HandleMessage(YMsg* msg) override; // 8
    void RestoreFocus() override;              // 38

    // Virtual operations in slot order.
    virtual bool TranslateMouse(YMsg* msg, YMouseEvent* event); // 50
    virtual void OnButtonDown(YMouseEvent event);               // 51
    virtual void OnDoubleClick(YMouseEvent event);              // 52
    virtual void OnMouseMove(YMouseEvent event);                // 53
    virtual void OnMouseWheel(YMouseEvent event);               // 54
    virtual void OnButtonUp(YMouseEvent event);                 // 55
    virtual void OnCaptureChanged();                            // 56
    virtual void OnChildButtonDown(YMouseEvent event);          // 57
    virtual void OnMouseActivate(bool* activate);               // 58
    virtual LRESULT OnNcButtonDown(YMsg msg, int x, int y);     // 59
    virtual LRESULT OnNcMouseMove(YMsg msg, int x, int y);      // 60
    virtual LRESULT OnNcButtonUp(YMsg msg, int x, int y);       // 61

    // The cursor shown over the client area; null leaves WM_SETCURSOR alone.
    HCURSOR GetCursor() const { return cursor_; }
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    std::uint16_t MouseFlags() const { return mouseFlags_; }
    void SetMouseFlags(std::uint16_t bits, bool on);
    const YMouseEvent& LastMouseEvent() const { return lastEvent_; }

protected:
    YWin2();

private:
    using Slot = void (YWin2::*)(YMouseEvent);
    // Translates and, when accepted, records the event and calls the slot.
    LRESULT Deliver(YMsg* msg, Slot slot, bool asPress = false);
    LRESULT OnCaptionDrag(YMsg* msg, bool up);
    LRESULT OnParentNotify(YMsg* msg);
    LRESULT OnMouseActivateMessage(YMsg* msg);

    HCURSOR cursor_ = nullptr;
    std::uint16_t mouseFlags_ = kMouseDoubleClicks;
    YMouseEvent lastEvent_;
};
