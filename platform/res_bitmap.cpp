// Bitmap resources of the program: embedded PNG files made into 32-bit bitmaps.
#include "platform/clip_codec.h"
#include "platform/wingdi.h"
#include "platform/winlocale.h"
#include "platform/winres.h"

#include <cstdint>
#include <vector>

namespace {

// Premultiplied B G R A to the 0x00RRGGBB of a device-dependent bitmap.
std::uint32_t Opaque(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    // Opaque pixels need no change, and taking alpha 0 out here keeps the division below from
    // dividing by zero.
    if (a == 0 || a == 255) return pixel & 0x00FFFFFF;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Undoes the premultiplication: 64 at alpha 128 gives 64 * 255 / 128 = 127.
        const std::uint32_t c = ((pixel >> shift) & 0xFF) * 255 / a;
        // A channel larger than its alpha would pass 255 and spill into the next channel, so it is
        // capped.
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

} // namespace

// A null instance finds nothing and ends in the same error as an unknown name or an unreadable
// PNG.
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    const yplat::EmbeddedResource* resource =
        hInstance ? yplat::FindEmbeddedResource(yplat::ResourceKind::Bitmap, lpBitmapName)
                  : nullptr;
    yplat::DecodedImage image;
    if (!resource || !yplat::DecodePng(resource->bytes, resource->size, image)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<std::uint32_t> bits(image.pixels.size());
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = Opaque(image.pixels[i]);
    return CreateBitmap(image.width, image.height, 1, 32, bits.data());
}

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    // A numeric id is not a pointer to text and must go through unread.
    if (!lpBitmapName || IS_INTRESOURCE(lpBitmapName))
        return LoadBitmapW(hInstance, reinterpret_cast<LPCWSTR>(lpBitmapName));
    const std::u16string wide = yplat::CodePageToUtf16(lpBitmapName, GetACP());
    return LoadBitmapW(hInstance, wide.c_str());
}
