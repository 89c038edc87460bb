// Between window-manager regions and GDI region objects.
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_penbrush.h"
#include "platform/wm/wm_internal.h"

#include <cstring>
#include <vector>

namespace yplat::wm {

// Copies the shape into out, so later changes to the GDI object do not affect the caller's Region.
// On failure out is left untouched.
bool RegionFromHRGN(HRGN region, Region* out) {
    auto object = GetGdiObjectAs<RegionObject>(region, GdiKind::Region);
    if (!object || !out) return false;
    *out = object->region;
    return true;
}

// Replaces the contents of an existing region object. The handle stays the same, so whoever holds
// it sees the new shape.
bool SetHRGNFromRegion(HRGN region, const Region& in) {
    auto object = GetGdiObjectAs<RegionObject>(region, GdiKind::Region);
    if (!object) return false;
    object->region = in;
    return true;
}

namespace {

// Moves the pixels of `dst` (target coordinates) from (x - dx, y - dy).
void MovePixels(const DCPixels& px, const Region& dst, int dx, int dy) {
    // Whole bytes per pixel are assumed; ScrollDC turns away depths below 8 before calling.
    const int bytes = px.bpp / 8;
    const RECT b = dst.Bounds();
    const int w = b.right - b.left, h = b.bottom - b.top;
    if (w <= 0 || h <= 0) return;
    // The source is copied in full before anything is written, because source and destination
    // usually overlap. The buffer spans the bounding box of dst and starts zeroed, so a pixel
    // whose source lies outside the bitmap is written as zero bytes.
    std::vector<std::uint8_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h) *
                                   static_cast<size_t>(bytes));
    auto at = [&](int x, int y) {
        return px.top + static_cast<std::ptrdiff_t>(y) * px.pitch + x * bytes;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With dx = 5, destination column 20 reads column 15.
            const int sx = b.left + x - dx, sy = b.top + y - dy;
            if (sx >= 0 && sy >= 0 && sx < px.width && sy < px.height)
                std::memcpy(&copy[(static_cast<size_t>(y) * w + x) * bytes], at(sx, sy),
                            static_cast<size_t>(bytes));
        }
    // Writing goes rectangle by rectangle, so pixels inside the bounding box but outside the
    // region keep their value. The limits are clamped to the bitmap.
    for (const RECT& r : dst.Rects())
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, px.height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, px.width); ++x)
                std::memcpy(at(x, y),
                            &copy[(static_cast<size_t>(y - b.top) * w + (x - b.left)) * bytes],
                            static_cast<size_t>(bytes));
}

} // namespace

} // namespace yplat::wm

using namespace yplat;

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT updateRect) {
    auto d = LookupDC(dc);
    DCPixels px;
    if (!d || !GetDCPixels(dc, &px) || px.bpp < 8) return FALSE;
    // The caller's rectangles are shifted by this origin into target coordinates, the space
    // px.clip uses.
    const POINT device = LogicalToDevice(*d, POINT{0, 0});
    const LONG ox = device.x + px.origin.x, oy = device.y + px.origin.y;
    const Region& visible = px.clip;
    Region area = visible;
    if (scroll) {
        area = Region(*scroll);
        area.Offset(ox, oy);
    }
    // Without a clip rectangle the scroll area itself limits the result, so nothing is drawn
    // beyond it.
    Region clipArea = area;
    if (clip) {
        clipArea = Region(*clip);
        clipArea.Offset(ox, oy);
    }
    // Source pixels must be visible before the shift, and their destination must be visible and
    // inside the clip after it. For an area of columns 0 to 100 and dx = 10, dst becomes 10 to
    // 100.
    Region dst = area.Combined(visible, Region::Op::Intersect);
    dst.Offset(dx, dy);
    dst.Combine(clipArea, Region::Op::Intersect);
    dst.Combine(visible, Region::Op::Intersect);
    // What the move did not fill needs repainting: in the same example, columns 0 to 10.
    Region exposed = area.Combined(clipArea, Region::Op::Intersect);
    exposed.Combine(dst, Region::Op::Subtract);
    exposed.Combine(visible, Region::Op::Intersect);
    wm::MovePixels(px, dst, dx, dy);
    wm::NoteDcDrawn(dc, dst);
    // The caller gets the exposed area back in the coordinates it passed in.
    exposed.Offset(-ox, -oy);
    if (updateRect) *updateRect = exposed.Bounds();
    if (update) wm::SetHRGNFromRegion(update, exposed);
    return TRUE;
}
