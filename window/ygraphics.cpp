/*
 * Ties a GDI+ graphics object to a device context for as long as the binding lives. Construction
 * creates it on the HDC, registers the binding with the YDC and then takes the selected GDI
 * objects out; destruction deletes the graphics before the YDC reattaches and reselects. Drawing
 * and transform calls pass through Record, which keeps the last failure, so a later success does
 * not clear it.
 */
#include "window/ygraphics.h"

#include "window/ydc.h"

YGraphics::YGraphics(YDC* dc) : dc_(dc) {
    if (!dc || !dc->Handle()) {
        status_ = Gdiplus::InvalidParameter;
        return;
    }
    if (Record(GdipCreateFromHDC(dc->Handle(), &graphics_)) != Gdiplus::Ok) {
        graphics_ = nullptr;
        return;
    }
    dc->SetGraphics(this);
    Record(GdipSetSmoothingMode(graphics_, Gdiplus::SmoothingModeHighQuality));
    Record(GdipSetTextRenderingHint(graphics_, Gdiplus::TextRenderingHintAntiAlias));
    dc->DeselectAll(false);
}

YGraphics::~YGraphics() {
    if (!graphics_) return;
    GdipDeleteGraphics(graphics_);
    graphics_ = nullptr;
    // Another binding may have registered itself on the same device context since; its
    // registration has to stay.
    if (dc_->Graphics() == this) dc_->SetGraphics(nullptr);
    dc_->OnAttach();
    dc_->OnReselect(false);
}

GpStatus YGraphics::Record(GpStatus status) {
    if (status != Gdiplus::Ok) status_ = status;
    return status;
}

GpStatus YGraphics::DrawString(const char16_t* text, float x, float y) {
    const GpRectF layout{x, y, 0, 0};
    return Record(GdipDrawString(graphics_, text, -1, font_, &layout, nullptr, brush_));
}

GpStatus YGraphics::MeasureString(GpFont* font, const char16_t* text, int length, GpPointF origin,
                                  GpRectF* box) {
    const GpRectF layout{origin.X, origin.Y, 0, 0};
    return Record(
        GdipMeasureString(graphics_, text, length, font, &layout, nullptr, box, nullptr, nullptr));
}

GpStatus YGraphics::Translate(float dx, float dy) {
    return Record(GdipTranslateWorldTransform(graphics_, dx, dy, Gdiplus::MatrixOrderPrepend));
}

GpStatus YGraphics::Scale(float sx, float sy) {
    return Record(GdipScaleWorldTransform(graphics_, sx, sy, Gdiplus::MatrixOrderPrepend));
}
