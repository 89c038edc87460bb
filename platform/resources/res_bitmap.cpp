/*
 * Loads a bitmap resource held as PNG into a 32-bit device-dependent bitmap and returns it as a
 * GDI handle, with the ANSI form only widening the name first.
 */
#include "platform/codepage/textconv.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/winlocale.h"
#include "platform/winres.h"

#include <string>

namespace {

// One error for a null argument, an unknown name and a PNG that does not decode.
HBITMAP Fail() {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// Premultiplied B G R A over black is the colour's own R G B.
DWORD RawOf(std::uint32_t premultiplied) {
    // Dropping alpha needs no division here: half-transparent white, 0x80808080, becomes the grey
    // 0x808080.
    return premultiplied & 0xFFFFFF;
}

} // namespace

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    if (!hInstance || !lpBitmapName) return Fail();
    // Width 0 asks for the widest image of that name.
    const yplat::EmbeddedResource* resource =
        yplat::FindModuleResource(hInstance, yplat::ResourceKind::Bitmap, lpBitmapName, 0);
    yplat::DecodedImage decoded;
    if (!resource || !yplat::DecodePng(resource->bytes, resource->size, decoded)) return Fail();
    auto bitmap = yplat::BitmapObject::CreateDdb(decoded.width, decoded.height, 32);
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const yplat::PixelView& view = bitmap->View();
    // The pixels lie row by row without gaps, so pixel (x, y) is at y * width + x.
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x)
            view.WriteRaw(x, y, RawOf(decoded.pixels[static_cast<size_t>(y) * decoded.width + x]));
    return static_cast<HBITMAP>(yplat::AddGdiObject(bitmap));
}

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    if (!lpBitmapName || IS_INTRESOURCE(lpBitmapName))
        return LoadBitmapW(hInstance, reinterpret_cast<LPCWSTR>(lpBitmapName));
    // Held in a local so the text outlives the call that reads it.
    const std::u16string wide = yplat::CodePageToUtf16(lpBitmapName, GetACP());
    return LoadBitmapW(hInstance, wide.c_str());
}
