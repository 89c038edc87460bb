// The GDI+ binding of a device context: while bound, the drawing primitives of
// that device context draw with GDI+ through the pen, brush and font set here.
#pragma once

#include "platform/wingdiplus.h"

class YDC;

class YGraphics {
public:
    // Creates the graphics on the device context's HDC and binds it there; the
    // device context's objects are taken out so GDI+ starts from its initial state.
    explicit YGraphics(YDC* dc);
    ~YGraphics();
    YGraphics(const YGraphics&) = delete;
    YGraphics& operator=(const YGraphics&) = delete;

    GpGraphics* Native() const { return graphics_; }
    // The status of the last failing call, Ok when none failed.
    GpStatus LastStatus() const { return status_; }
    YDC* DC() const { return dc_; }

    // Current tools; the binding does not own them.
    GpFont* Font() const { return font_; }
    void SetFont(GpFont* font) { font_ = font; }
    GpPen* Pen() const { return pen_; }
    void SetPen(GpPen* pen) { pen_ = pen; }
    GpSolidFill* Brush() const { return brush_; }
    void SetBrush(GpSolidFill* brush) { brush_ = brush; }

    // NUL-terminated text with the current font and brush, its top-left at (x, y).
    GpStatus DrawString(const char16_t* text, float x, float y);
    // Bounding box of the text laid out at the origin; 0 on success, else the status.
    GpStatus MeasureString(GpFont* font, const char16_t* text, int length, GpPointF origin,
                           GpRectF* box);
    // Prepend a translation or scaling to the world transform.
    GpStatus Translate(float dx, float dy);
    GpStatus Scale(float sx, float sy);

    // Stores a failing status and passes it on.
    GpStatus Record(GpStatus status);

private:
    GpGraphics* graphics_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
    YDC* dc_ = nullptr;
    GpFont* font_ = nullptr;
    GpPen* pen_ = nullptr;
    GpSolidFill* brush_ = nullptr;
};
