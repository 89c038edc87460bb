// GDI+ over GDI's own device contexts and bitmaps.
#include "platform/gdi/font/fontengine.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_printer_vector.h"
#include "platform/gdiplus/gdiplus_object.h"
#include "platform/kernel/utf.h"

namespace yplat {

namespace {

// What a Graphics keeps alive while it uses the pixels.
struct PixelOwner {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<GdiObject> bitmap;
    std::shared_ptr<Surface> surface; // a surface DC may be given another one later
};

} // namespace

// Describes a DC as a drawing target. Fails for an unknown handle, or when the DC has neither a
// PDF page nor valid pixels.
bool DcTargetOf(HDC hdc, DcTarget& target) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return false;
    auto owner = std::make_shared<PixelOwner>();
    owner->dc = dc;
    owner->bitmap = dc->State().bitmap.Shared();
    owner->surface = dc->AttachedSurface();
    target.pixels = dc->Target();
    // A PDF page is drawn to as vectors, so it needs no valid pixels.
    if (auto* page = dynamic_cast<PdfPageSink*>(dc->Vector())) {
        target.vector = page->Surface();
        target.vectorSize = dc->DeviceSize();
    } else if (!target.pixels.Valid()) {
        return false;
    }
    // GDI+ coordinates start at the DC's logical origin. If (0,0) maps to (20,0) and the DC itself
    // begins at (100,0), the origin is (120,0).
    const POINT logicalOrigin = dc->ToDevice(POINT{0, 0});
    target.origin = POINT{dc->Origin().x + logicalOrigin.x, dc->Origin().y + logicalOrigin.y};
    target.hasClip = true;
    target.clip = dc->TargetClip();
    target.dpiX = GetDeviceCaps(hdc, LOGPIXELSX);
    target.dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    target.keepAlive = owner;
    return true;
}

bool DcFontOf(HDC hdc, DcFont& font) {
    LOGFONTW lf{};
    const HGDIOBJ selected = GetCurrentObject(hdc, OBJ_FONT);
    if (!selected || GetObjectW(selected, sizeof lf, &lf) != static_cast<int>(sizeof lf))
        return false;
    // Guarantees an end to the name even if it fills the whole array.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    const std::shared_ptr<RealizedFont> realized = RealizeFont(lf);
    const TEXTMETRICW& tm = realized->Metrics();
    font.face = Utf16ToUtf8(lf.lfFaceName[0] ? lf.lfFaceName : realized->FaceName().c_str());
    // A negative height is the em size itself; otherwise it comes from the realized font, as cell
    // height less internal leading: 20 - 4 = 16.
    font.emPixels =
        lf.lfHeight < 0 ? -static_cast<double>(lf.lfHeight) : tm.tmHeight - tm.tmInternalLeading;
    font.weight = lf.lfWeight;
    font.italic = lf.lfItalic != 0;
    font.underline = lf.lfUnderline != 0;
    font.strikeout = lf.lfStrikeOut != 0;
    return font.emPixels > 0;
}

bool BitmapPixelsOf(HBITMAP handle, PixelView& pixels, std::shared_ptr<void>& keepAlive) {
    std::shared_ptr<BitmapObject> bitmap = GetGdiObjectAs<BitmapObject>(handle, GdiKind::Bitmap);
    if (!bitmap || !bitmap->View().Valid()) return false;
    pixels = bitmap->View();
    // The shared pointer keeps the bitmap, and so the pixels in the view, alive for the caller.
    keepAlive = bitmap;
    return true;
}

} // namespace yplat
