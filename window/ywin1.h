// The painting level of every window object: client margins around an inner
// area, the WM_PAINT sequence on a paint device context moved to that area, and
// the routing of background erasing, palette and system-colour messages.
#pragma once

#include "foundation/ygeom.h"
#include "window/ywin0.h"

class YDC;

// Inclusive containment of a point in a rectangle.
bool YRect_Contains(const YRect& rect, const YPoint& point);

class YWin1 : public YWin0 {
public:
    int ClassLevel() override;                                   // 0
    LRESULT HandleMessage(YMsg* msg) override;                   // 8
    void GetCreateStyles(DWORD* style, DWORD* exStyle) override; // 13

    // Virtual operations in slot order.
    virtual void PrePaint(YDC* dc);                          // 41
    virtual void PostPaint(YDC* dc);                         // 42
    virtual void Redraw();                                   // 43
    virtual void OnPaint(YDC* dc, YRect inner, YRect paint); // 44
    virtual void OnPaintBorder(YDC* dc, YRect client);       // 45
    virtual void OnEraseBkgnd(bool* handled);                // 46
    virtual void OnQueryNewPalette();                        // 47
    virtual void OnPaletteChanged();                         // 48
    virtual void OnSysColorChange();                         // 49

    // The inner area, inclusive, starting at (0, 0).
    YRect GetInnerRect() const;

    // Client margins: the band around the inner area in which a border is drawn.
    void SetMargins(int left, int top, int right, int bottom);
    int MarginLeft() const { return marginLeft_; }
    int MarginTop() const { return marginTop_; }
    int MarginRight() const { return marginRight_; }
    int MarginBottom() const { return marginBottom_; }

protected:
    YWin1() = default;

private:
    LRESULT OnPaintMessage();
    LRESULT OnEraseMessage(YMsg* msg);

    int marginLeft_ = 0;
    int marginTop_ = 0;
    int marginRight_ = 0;
    int marginBottom_ = 0;
};
