/*
 * Creates pens for either GDI or GDI+ and switches the device context between them and its earlier
 * pen. Both classes pick their branch by whether the context has bound graphics when they are
 * constructed, so that binding must not change while they live.
 */
#include "imaging/ypatline_pens.h"

#include "window/ydc.h"
#include "window/ygraphics.h"

namespace ypatline {
namespace {

// COLORREF keeps red in the low byte, ARGB keeps blue there: RGB(255, 128, 0) becomes 0xFFFF8000,
// fully opaque.
Gdiplus::ARGB ToArgb(COLORREF colour) {
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8) | GetBValue(colour);
}

} // namespace

LinePen::LinePen(YDC* dc, COLORREF colour, int width) {
    if (dc->Graphics())
        GdipCreatePen1(ToArgb(colour), static_cast<Gdiplus::REAL>(width), Gdiplus::UnitWorld,
                       &gdiPlus_);
    else
        gdi_.Create(width, colour);
}

LinePen::~LinePen() {
    if (gdiPlus_) GdipDeletePen(gdiPlus_);
}

PenState::PenState(YDC* dc) : dc_(dc), graphics_(dc->Graphics()) {
    if (graphics_) {
        gdiPlusPen_ = graphics_->Pen();
        return;
    }
    slotObject_ = dc->SlotObject(YDC::kSlotPen);
    handle_ = GetCurrentObject(dc->Handle(), OBJ_PEN);
}

void PenState::Use(LinePen& pen) {
    changed_ = true;
    if (graphics_)
        graphics_->SetPen(pen.GdiPlus());
    else
        dc_->Select(pen.Gdi());
}

void PenState::Restore() {
    if (!changed_) return;
    // Cleared so that the destructor does nothing after an explicit Restore, unless Use has run
    // again.
    changed_ = false;
    if (graphics_) {
        graphics_->SetPen(gdiPlusPen_);
        return;
    }
    if (slotObject_)
        dc_->Select(slotObject_);
    else
        dc_->DeselectSlot(YDC::kSlotPen);
    // The slot may not account for the pen that was really selected, so the saved handle is put
    // back if it still differs.
    if (handle_ && GetCurrentObject(dc_->Handle(), OBJ_PEN) != handle_)
        SelectObject(dc_->Handle(), handle_);
}

} // namespace ypatline
