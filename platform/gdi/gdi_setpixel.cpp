// SetPixel and GetPixel.
#include "platform/gdi/gdi_raster.h"
#include "platform/gdi/gdi_vector.h"

using namespace yplat;

namespace {

// Target pixel of a logical point when it is inside the clip.
bool VisiblePixel(DeviceContext& dc, int x, int y, POINT* target) {
    const POINT d = dc.ToDevice(POINT{x, y});
    const POINT t{d.x + dc.Origin().x, d.y + dc.Origin().y};
    // The clip is tested in target pixels, after the origin is added; `target` is written only on
    // success.
    if (!dc.Target().Valid() || !dc.TargetClip().Contains(t.x, t.y)) return false;
    *target = t;
    return true;
}

// A printer page: a filled device pixel.
COLORREF SetVectorPixel(DeviceContext& dc, int x, int y, COLORREF color) {
    const POINT d = dc.ToDevice(POINT{x, y});
    if (!dc.TargetClip().Contains(d.x, d.y)) return CLR_INVALID;
    // With no brush given, the colour argument supplies the fill. There is no stored pixel to read
    // back, so the requested colour is returned.
    dc.Vector()->FillRects(dc, {RECT{d.x, d.y, d.x + 1, d.y + 1}}, nullptr, color);
    return color & 0xFFFFFF;
}

} // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    // Vector devices are handled first, because VisiblePixel insists on a valid pixel target.
    if (dc && dc->Vector()) return SetVectorPixel(*dc, x, y, color);
    POINT t;
    if (!dc || !VisiblePixel(*dc, x, y, &t)) return CLR_INVALID;
    const PixelView view = dc->Target();
    const DWORD raw = view.FromColor(color & 0xFFFFFF);
    view.WriteRaw(t.x, t.y, raw);
    // Returns the colour the format could hold, which may differ from the one asked for, as on a
    // 16-bit target.
    return view.ToColor(raw);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) == CLR_INVALID ? FALSE : TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    POINT t;
    // Pixels outside the clip cannot be read either.
    if (!dc || !VisiblePixel(*dc, x, y, &t)) return CLR_INVALID;
    const PixelView view = dc->Target();
    return view.ToColor(view.ReadRaw(t.x, t.y));
}
