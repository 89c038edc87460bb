// Bitmap objects: device-dependent bitmaps (1 bit or 32 bits, top-down) and DIB sections
// (any DIB depth, rows padded to 4 bytes, bottom-up or top-down as the header asks).
#pragma once

#include "platform/cleared_memory.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_pixels.h"

#include <memory>
#include <vector>

namespace yplat {

class BitmapObject : public GdiObject {
public:
    // A cleared bitmap; null when the size or depth is not supported or memory runs out.
    static std::shared_ptr<BitmapObject> CreateDdb(int width, int height, int bpp);
    static std::shared_ptr<BitmapObject> CreateSection(const BITMAPINFO* info, UINT usage);

    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    int GetObjectData(int size, void* out) const override;
    DWORD ObjectType() const override { return OBJ_BITMAP; }

    const PixelView& View() const { return view_; }
    int Width() const { return view_.width; }
    int Height() const { return view_.height; }
    int Bpp() const { return view_.bpp; }
    bool IsSection() const { return section_; }
    bool IsMono() const { return view_.bpp == 1; }
    std::vector<RGBQUAD>& Colors() { return colors_; }
    // Pixel memory in the Windows layout (the section's bits pointer).
    std::uint8_t* Bits() { return bits_.get(); }
    size_t ImageSize() const { return imageSize_; }
    int Stride() const { return stride_; }

    // The DC this bitmap is selected into, or null (a bitmap lives in one DC at a time).
    HDC selectedInto = nullptr;

private:
    bool Allocate(int width, int height, int bpp, bool bottomUp, int stride);

    PixelView view_;
    ClearedArray<std::uint8_t> bits_;
    size_t imageSize_ = 0;
    int stride_ = 0;
    bool section_ = false;
    bool bottomUp_ = false;
    DWORD masks_[3] = {0, 0, 0};
    std::vector<RGBQUAD> colors_;
};

// The 1 by 1 monochrome bitmap every memory DC starts with (a stock object).
HBITMAP DefaultBitmap();

// The default colour tables of new 1, 4 and 8-bit bitmaps.
std::vector<RGBQUAD> DefaultColorTable(int bpp);

// A view of a packed DIB (header, colour table, bits) given by the caller; false when the
// header is not one this layer reads. `colors` receives the colour table the view points to.
bool PackedDibView(const BITMAPINFO* info, const void* bits, UINT usage, PixelView* view,
                   std::vector<RGBQUAD>* colors);

} // namespace yplat
