// The raster core: what a span of pixels is painted with, span lists, and painting them into a
// DC's target through its clip with a ROP2 mode.
#pragma once

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_penbrush.h"

#include <vector>

namespace yplat {

// A colour or brush pattern resolved to raw pixel values of one target format.
struct Paint {
    bool none = true;  // paints nothing (null pen or brush)
    bool solid = true; // one raw value; otherwise a pattern
    DWORD raw = 0;
    int width = 0; // pattern size
    int height = 0;
    std::vector<DWORD> pattern;
    std::vector<std::uint8_t> skip; // pattern pixels left alone (transparent hatch background)
    POINT org{0, 0};                // target pixel of pattern pixel (0, 0)

    bool Skips(int x, int y) const { return !solid && !skip.empty() && skip[Index(x, y)]; }
    DWORD At(int x, int y) const { return solid ? raw : pattern[Index(x, y)]; }

private:
    size_t Index(int x, int y) const {
        int px = (x - org.x) % width, py = (y - org.y) % height;
        if (px < 0) px += width;
        if (py < 0) py += height;
        return static_cast<size_t>(py) * width + px;
    }
};

Paint SolidPaint(const PixelView& view, COLORREF color);
// The brush resolved for the DC's target; hatch backgrounds follow the background mode when
// `useBkMode` is set and are opaque otherwise.
Paint BrushPaint(DeviceContext& dc, const BrushObject* brush, bool useBkMode);
Paint CurrentBrushPaint(DeviceContext& dc, bool useBkMode);
// The same in the raw values of `view`'s format (a vector device has no target of its own).
Paint BrushPaintIn(const DeviceContext& dc, const PixelView& view, const BrushObject* brush,
                   bool useBkMode);
COLORREF PenColor(const DeviceContext& dc, const PenObject& pen);
COLORREF BrushColor(const DeviceContext& dc, const BrushObject& brush);

struct Span {
    int y;
    int x0; // first pixel
    int x1; // one past the last pixel
};

// Spans in device coordinates; Normalize sorts them and merges overlaps so every pixel is
// painted once.
class SpanList {
public:
    void Add(int y, int x0, int x1) {
        if (x1 > x0) spans_.push_back({y, x0, x1});
    }
    void AddRect(const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y)
            Add(y, r.left, r.right);
    }
    void Normalize();
    bool Empty() const { return spans_.empty(); }
    const std::vector<Span>& Spans() const { return spans_; }

private:
    std::vector<Span> spans_;
};

// Paints one row segment in target coordinates (already clipped).
void PaintTargetSpan(const PixelView& view, int y, int x0, int x1, const Paint& paint, int rop2);
void PaintSpans(DeviceContext& dc, const SpanList& spans, const Paint& paint, int rop2);
// Paints a device rectangle (right and bottom exclusive) through the clip.
void PaintRect(DeviceContext& dc, const RECT& rect, const Paint& paint, int rop2);
// Calls f(target RECT) for every part of a device rectangle inside the clip.
template <typename F> void ForEachClipped(DeviceContext& dc, const RECT& device, F&& f) {
    const POINT o = dc.Origin();
    const RECT r{device.left + o.x, device.top + o.y, device.right + o.x, device.bottom + o.y};
    if (r.right <= r.left || r.bottom <= r.top) return;
    for (const RECT& c : dc.TargetClip().Rects()) {
        if (c.top >= r.bottom) break;
        const RECT part{r.left > c.left ? r.left : c.left, r.top > c.top ? r.top : c.top,
                        r.right < c.right ? r.right : c.right,
                        r.bottom < c.bottom ? r.bottom : c.bottom};
        if (part.left < part.right && part.top < part.bottom) f(part);
    }
}

// Strokes a device-coordinate polyline with the DC's pen and ROP2 mode; a closed path goes back
// to its first point. Thin pens leave out the last point of an open path.
void StrokeDevicePath(DeviceContext& dc, const std::vector<POINT>& points, bool closed);
// On/off run lengths of a thin pen's style in pixels, starting with "on"; empty when solid.
std::vector<DWORD> DashPattern(const PenObject& pen);
// The pen's width in device pixels (1 for cosmetic pens); 0 for a null pen.
int DevicePenWidth(const DeviceContext& dc);

// Normalised device rectangle of two logical corners.
RECT DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom);

} // namespace yplat
