// Between window-manager regions and GDI region objects.
#include "platform/gdi_object.h"
#include "platform/gdi_penbrush.h"
#include "platform/wm_internal.h"

namespace yplat::wm {

// A handle that is not a region, or a null out, returns false and leaves *out untouched.
bool RegionFromHRGN(HRGN region, Region* out) {
    auto object = GetGdiObjectAs<RegionObject>(region, GdiKind::Region);
    if (!object || !out) return false;
    *out = object->region;
    return true;
}

// Replaces the region inside the existing object, so the handle stays the same.
bool SetHRGNFromRegion(HRGN region, const Region& in) {
    auto object = GetGdiObjectAs<RegionObject>(region, GdiKind::Region);
    if (!object) return false;
    object->region = in;
    return true;
}

} // namespace yplat::wm
