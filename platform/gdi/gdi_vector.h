// Vector devices (printer pages): a DC that has a vector sink sends its drawing there instead
// of to the rasteriser. Geometry reaches the sink in device units, after the DC's transform,
// worked out as the raster path works it out; the sink applies the DC's clip, pen and brush.
#pragma once

#include "platform/gdi/font/textdraw.h"
#include "platform/gdi/gdi_blit.h"

#include <string_view>
#include <vector>

namespace yplat {

enum class VectorShape { Rectangle, Ellipse, RoundRect };

// One text output: the laid-out glyphs with their pen start on the baseline.
struct VectorText {
    RealizedFont* font = nullptr;
    const TextLayout* layout = nullptr;
    std::u16string_view text;
    POINT origin{0, 0};
    TextPaint paint;
    const RECT* opaqueBox = nullptr; // ETO_OPAQUE: filled with the background colour first
    const RECT* clipBox = nullptr;   // ETO_CLIPPED
};

class VectorSink {
public:
    virtual ~VectorSink() = default;
    // A pen path through device points (pixel centres); `closed` joins the last to the first.
    virtual void Stroke(DeviceContext& dc, const std::vector<POINT>& points, bool closed) = 0;
    // Polygons filled with the DC's brush and fill mode (no outline).
    virtual void FillPolygons(DeviceContext& dc,
                              const std::vector<std::vector<POINT>>& polygons) = 0;
    // A filled and outlined shape in the box the raster path would cover (right and bottom
    // exclusive, widened for the pen); `corner` is the round rectangle's ellipse.
    virtual void Shape(DeviceContext& dc, VectorShape shape, const RECT& box, SIZE corner) = 0;
    // Device rectangles filled with a brush, or with `colour` when there is no brush.
    virtual void FillRects(DeviceContext& dc, const std::vector<RECT>& rects,
                           const BrushObject* brush, COLORREF colour) = 0;
    // As BlitToDevice; false when the operation needs a source and none is given.
    virtual bool Blit(DeviceContext& dc, BlitRect dest, const BlitSource* src, BlitRect srcRect,
                      DWORD rop) = 0;
    virtual void Text(DeviceContext& dc, const VectorText& text) = 0;
};

} // namespace yplat
