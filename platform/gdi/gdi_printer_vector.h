// The vector sink of printer pages: GDI drawing becomes Cairo drawing on the page's (PDF)
// surface, whose device space is the printer's device pixels.
#pragma once

#include "platform/gdi/gdi_vector.h"

#include <cairo.h>

#include <optional>

namespace yplat {

class PdfPageSink : public VectorSink {
public:
    // Draws on `page` (referenced until the sink goes).
    explicit PdfPageSink(cairo_surface_t* page);
    ~PdfPageSink() override;
    PdfPageSink(const PdfPageSink&) = delete;
    PdfPageSink& operator=(const PdfPageSink&) = delete;

    bool Valid() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }
    cairo_surface_t* Surface() const { return surface_; }

    void Stroke(DeviceContext& dc, const std::vector<POINT>& points, bool closed) override;
    void FillPolygons(DeviceContext& dc, const std::vector<std::vector<POINT>>& polygons) override;
    void Shape(DeviceContext& dc, VectorShape shape, const RECT& box, SIZE corner) override;
    void FillRects(DeviceContext& dc, const std::vector<RECT>& rects, const BrushObject* brush,
                   COLORREF colour) override;
    bool Blit(DeviceContext& dc, BlitRect dest, const BlitSource* src, BlitRect srcRect,
              DWORD rop) override;
    void Text(DeviceContext& dc, const VectorText& text) override;

private:
    // Clips to the DC's clip and starts a new path in device units.
    void Begin(DeviceContext& dc);
    // The source for fills in a ROP2 mode; false when nothing is painted.
    bool SetBrush(DeviceContext& dc, const BrushObject* brush, bool useBkMode, int rop2);
    // Width, caps, joins and colour of the DC's pen; false for a null pen. `dashes` applies a
    // thin pen's style.
    bool SetPen(DeviceContext& dc, bool dashes);
    void SetColour(COLORREF colour);
    // Strokes the current path with the pen set up, the dash gaps first when opaque.
    void StrokePath(DeviceContext& dc);
    void FillBox(const RECT& box, COLORREF colour);
    void DrawImage(DeviceContext& dc, cairo_surface_t* image, const BlitRect& dest,
                   const BlitRect& src, bool flipX, bool flipY);
    bool RasterPatch(DeviceContext& dc, const BlitRect& dest, const BlitSource* src,
                     const BlitRect& srcRect, DWORD rop);
    void TextBand(const RealizedFont& font, POINT origin, int width, int top, int bottom,
                  COLORREF colour);
    void Glyphs(const VectorText& text);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::optional<Region> clip_; // what the context is clipped to
    bool dashed_ = false;
};

} // namespace yplat
