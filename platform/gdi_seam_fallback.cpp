// Stand-in device contexts until GDI provides surface DCs: handles that can be
// created, re-clipped and deleted, and draw nothing.
#include "platform/gdi_seam.h"
#include "platform/handles.h"

namespace yplat {

namespace {

struct FallbackDc {
    std::shared_ptr<Surface> surface;
};

HandleTable<FallbackDc>& Table() {
    static HandleTable<FallbackDc> table(HandleKind::DC);
    return table;
}

} // namespace

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT, const Region&, HWND) {
    auto dc = std::make_shared<FallbackDc>();
    dc->surface = std::move(surface);
    return Table().Add<HDC>(dc);
}

BOOL SetSurfaceDCClip(HDC dc, POINT, const Region&) {
    return Table().Contains(dc) ? TRUE : FALSE;
}

BOOL DeleteSurfaceDC(HDC dc) {
    return Table().Remove(dc) ? TRUE : FALSE;
}

} // namespace yplat
