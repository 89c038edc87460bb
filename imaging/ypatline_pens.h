// The pens of the thread-line routines: one pen of the kind the device context
// draws with, and the saved pens that are current again afterwards.
#pragma once

#include "platform/wingdi.h"
#include "platform/wingdiplus.h"
#include "window/ygdiobj.h"

class YDC;
class YGraphics;

namespace ypatline {

// A GDI pen, or a GDI+ pen in world units while the device context has bound
// graphics, of the colour and width.
class LinePen {
public:
    LinePen(YDC* dc, COLORREF colour, int width);
    ~LinePen();
    LinePen(const LinePen&) = delete;
    LinePen& operator=(const LinePen&) = delete;

    YPen& Gdi() { return gdi_; }
    GpPen* GdiPlus() const { return gdiPlus_; }

private:
    YPen gdi_;
    GpPen* gdiPlus_ = nullptr;
};

// Saves the current GDI pen (slot and handle) and the binding's GDI+ pen;
// Restore, and the destructor, make them current again. Declare it after the
// pens it makes current, so that it goes before them.
class PenState {
public:
    explicit PenState(YDC* dc);
    ~PenState() { Restore(); }
    PenState(const PenState&) = delete;
    PenState& operator=(const PenState&) = delete;

    void Use(LinePen& pen);
    void Restore();

private:
    YDC* dc_;
    YGraphics* graphics_;
    YGDIOBJ* slotObject_ = nullptr;
    HGDIOBJ handle_ = nullptr;
    GpPen* gdiPlusPen_ = nullptr;
    bool changed_ = false;
};

} // namespace ypatline
