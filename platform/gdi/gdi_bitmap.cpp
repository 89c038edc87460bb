/*
 * Creates bitmap objects and describes their pixels through a PixelView, whose top and pitch hide
 * whether rows are stored top-down or bottom-up. Headers from callers pass HeaderReadable and
 * ReadMasks before their colour table or size is used. CreateDdb and CreateSection then share
 * Allocate, which owns the memory and fills the view, while PackedDibView builds the same kind of
 * view over the caller's own bits. The GDI entry points at the end wrap the objects in handles.
 */
#include "platform/gdi/gdi_bitmap.h"

#include <cstring>
#include <mutex>

namespace yplat {
namespace {

// Upper limit of 1 GiB for one image, checked in Allocate.
constexpr size_t kMaxImageBytes = size_t{1} << 30;

bool IsDibDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Colour table length a header implies, or -1 when it is not readable.
int ColorTableLength(const BITMAPINFOHEADER& h) {
    // Deeper pixels hold their colour directly and have no table here. The count is capped at what
    // the depth can index, which keeps the copy in ReadColorTable within its vector: at 4 bits, 10
    // stays 10 and 300 becomes 16.
    if (h.biBitCount > 8) return 0;
    const int full = 1 << h.biBitCount;
    if (h.biClrUsed == 0) return full;
    return h.biClrUsed > static_cast<DWORD>(full) ? full : static_cast<int>(h.biClrUsed);
}

// Reads BI_BITFIELDS masks; false for layouts this layer does not draw.
bool ReadMasks(const BITMAPINFO* info, bool* rgb565, DWORD masks[3]) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    *rgb565 = false;
    // Plain 16-bit pixels are 5-5-5. For depths of 8 bits or less and for 24 the masks are left as
    // they were, so CreateSection clears them beforehand.
    if (h.biCompression == BI_RGB) {
        if (h.biBitCount == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else if (h.biBitCount == 32) {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
        return true;
    }
    // Run-length and other compressed formats are refused here.
    if (h.biCompression != BI_BITFIELDS || (h.biBitCount != 16 && h.biBitCount != 32)) return false;
    // Headers of 52 bytes and more carry the masks inside, right after the first 40 bytes.
    const DWORD at = h.biSize >= 52 ? sizeof(BITMAPINFOHEADER) : h.biSize;
    std::memcpy(masks, reinterpret_cast<const BYTE*>(info) + at, 3 * sizeof(DWORD));
    // At 32 bits only the channel order that BI_RGB also uses is accepted, so no flag is needed to
    // tell the two apart.
    if (h.biBitCount == 32) return masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) {
        *rgb565 = true;
        return true;
    }
    return masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F;
}

// Must pass before the other helpers read the header. A negative height is valid and means
// top-down rows; INT32_MIN is refused because it cannot be negated to get the row count.
bool HeaderReadable(const BITMAPINFO* info) {
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 &&
           h.biHeight != INT32_MIN && h.biPlanes == 1 && IsDibDepth(h.biBitCount);
}

std::vector<RGBQUAD> ReadColorTable(const BITMAPINFO* info, UINT usage) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    std::vector<RGBQUAD> colors;
    if (h.biBitCount > 8) return colors;
    // With this usage the table holds 16-bit palette indices instead of RGBQUADs, so the default
    // colours stand in.
    if (usage == DIB_PAL_COLORS) return DefaultColorTable(h.biBitCount);
    // The table has a slot for each possible pixel value, black where the header gives none. An
    // 8-bit DIB with 16 colours gets 256 entries, so pixel value 200 still finds one.
    colors.assign(size_t{1} << h.biBitCount, RGBQUAD{0, 0, 0, 0});
    const auto* table =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
    std::memcpy(colors.data(), table, static_cast<size_t>(ColorTableLength(h)) * sizeof(RGBQUAD));
    return colors;
}

} // namespace

std::vector<RGBQUAD> DefaultColorTable(int bpp) {
    static const BYTE kVga[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::vector<RGBQUAD> colors;
    if (bpp == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    if (bpp != 4 && bpp != 8) return colors;
    // The rows above are red, green, blue, whereas RGBQUAD starts with blue.
    for (const auto& c : kVga)
        colors.push_back({c[2], c[1], c[0], 0});
    // At 8 bits, 240 greys follow the 16 colours. Entry 16 + k gets level k * 16 / 15: k = 14
    // gives 14, k = 15 gives 16 and the last, k = 239, gives 254.
    for (int k = 0; bpp == 8 && colors.size() < 256; ++k) {
        const int level = k * 16 / 15 > 255 ? 255 : k * 16 / 15;
        const BYTE g = static_cast<BYTE>(level);
        colors.push_back({g, g, g, 0});
    }
    return colors;
}

bool BitmapObject::Allocate(int width, int height, int bpp, bool bottomUp, int stride) {
    if (width <= 0 || height <= 0) return false;
    // Widened before multiplying, so the product is not computed in int.
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (size > kMaxImageBytes) return false;
    bits_ = AllocateCleared<std::uint8_t>(size);
    if (!bits_) return false;
    imageSize_ = size;
    stride_ = stride;
    bottomUp_ = bottomUp;
    view_.width = width;
    view_.height = height;
    view_.bpp = bpp;
    view_.pitch = bottomUp ? -stride : stride;
    // The view starts at the picture's top row, which is last in memory when rows are bottom-up.
    // With height 3 and stride 8, top is 16 bytes in and the pitch is -8.
    view_.top = bottomUp ? bits_.get() + static_cast<size_t>(height - 1) * stride : bits_.get();
    // Points into this object, so a copied BitmapObject would still refer to the colours of the
    // first one.
    view_.colors = &colors_;
    return true;
}

std::shared_ptr<BitmapObject> BitmapObject::CreateDdb(int width, int height, int bpp) {
    if (bpp != 1 && bpp != 32) return nullptr;
    if (width <= 0 || height <= 0 || width > 0x7FFF * 4 || height > 0x7FFF * 4) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    if (bpp == 1) bitmap->colors_ = DefaultColorTable(1);
    if (!bitmap->Allocate(width, height, bpp, false, DibStride(width, bpp))) return nullptr;
    return bitmap;
}

std::shared_ptr<BitmapObject> BitmapObject::CreateSection(const BITMAPINFO* info, UINT usage) {
    if (!HeaderReadable(info)) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    bool rgb565 = false;
    DWORD masks[3] = {0, 0, 0};
    if (!ReadMasks(info, &rgb565, masks)) return nullptr;
    // At most 65536 pixels each way, which keeps a 32-bit row at 262144 bytes; Allocate still
    // limits the total.
    if (h.biWidth > 0x10000 || h.biHeight > 0x10000 || h.biHeight < -0x10000) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->section_ = true;
    bitmap->colors_ = ReadColorTable(info, usage);
    // Kept so that GetObjectData can report them in dsBitfields.
    std::memcpy(bitmap->masks_, masks, sizeof masks);
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (!bitmap->Allocate(h.biWidth, height, h.biBitCount, h.biHeight > 0,
                          DibStride(h.biWidth, h.biBitCount)))
        return nullptr;
    bitmap->view_.rgb565 = rgb565;
    return bitmap;
}

int BitmapObject::GetObjectData(int size, void* out) const {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = view_.width;
    bm.bmHeight = view_.height;
    // A device-dependent bitmap reports rows padded to 2 bytes, the layout CreateBitmap reads,
    // whatever stride it is stored with: 17 pixels at 1 bit give 4 bytes, 16 give 2.
    bm.bmWidthBytes = section_ ? stride_ : ((view_.width * view_.bpp + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(view_.bpp);
    bm.bmBits = section_ ? bits_.get() : nullptr;
    // Without a buffer the result is the size the caller needs to provide.
    if (!out) return section_ ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof bm);
    // A section fills the larger structure only when the buffer has room for it; with a smaller
    // one the caller gets the BITMAP part, cut to its size.
    if (section_ && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = view_.width;
        // The sign carries the row order, as in the header the section was made from.
        ds.dsBmih.biHeight = bottomUp_ ? view_.height : -view_.height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = static_cast<WORD>(view_.bpp);
        ds.dsBmih.biCompression = (view_.bpp == 16 && view_.rgb565) ? BI_BITFIELDS : BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(imageSize_);
        ds.dsBmih.biClrUsed = static_cast<DWORD>(colors_.size());
        std::memcpy(ds.dsBitfields, masks_, sizeof masks_);
        std::memcpy(out, &ds, sizeof ds);
        return sizeof ds;
    }
    const int n = size < static_cast<int>(sizeof bm) ? size : static_cast<int>(sizeof bm);
    std::memcpy(out, &bm, static_cast<size_t>(n));
    return n;
}

// Copies the colour table but not the pixels, so the caller's bits and the colors vector must both
// outlive the view. On failure neither output is touched.
bool PackedDibView(const BITMAPINFO* info, const void* bits, UINT usage, PixelView* view,
                   std::vector<RGBQUAD>* colors) {
    if (!HeaderReadable(info) || !bits) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    bool rgb565 = false;
    DWORD masks[3];
    if (!ReadMasks(info, &rgb565, masks)) return false;
    *colors = ReadColorTable(info, usage);
    const int stride = DibStride(h.biWidth, h.biBitCount);
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto* base = static_cast<std::uint8_t*>(const_cast<void*>(bits));
    view->width = h.biWidth;
    view->height = height;
    view->bpp = h.biBitCount;
    view->rgb565 = rgb565;
    view->colors = colors;
    view->pitch = h.biHeight > 0 ? -stride : stride;
    // Same flip as in Allocate: bottom-up rows are walked backwards from the last one in memory.
    view->top = h.biHeight > 0 ? base + static_cast<size_t>(height - 1) * stride : base;
    return true;
}

HBITMAP DefaultBitmap() {
    static std::mutex mutex;
    static HBITMAP bitmap = nullptr;
    std::lock_guard lock(mutex);
    // Made on first use under the lock, so concurrent callers share one handle. If creation yields
    // null, the next call tries again.
    if (!bitmap) bitmap = static_cast<HBITMAP>(AddStockObject(BitmapObject::CreateDdb(1, 1, 1)));
    return bitmap;
}

} // namespace yplat

using namespace yplat;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || width < 0 || height < 0) return nullptr;
    // An empty size gives the shared stock bitmap, not a new object.
    if (width == 0 || height == 0) return DefaultBitmap();
    // Depths other than 1 are stored as 32 bits. The caller's bits are copied only if they already
    // have the stored depth; otherwise the bitmap starts cleared.
    const int bpp = bitsPerPixel == 1 ? 1 : 32;
    auto bitmap = BitmapObject::CreateDdb(width, height, bpp);
    if (!bitmap) return nullptr;
    if (bits && bitsPerPixel == static_cast<UINT>(bpp)) {
        // Caller rows are padded to 2 bytes.
        const int srcStride = ((width * bpp + 15) / 16) * 2;
        const auto* src = static_cast<const std::uint8_t*>(bits);
        // Copied row by row because the strides can differ: a 1-bit row of 10 pixels takes 2 bytes
        // in the source and 4 in the bitmap.
        for (int y = 0; y < height; ++y)
            std::memcpy(bitmap->View().Row(y), src + static_cast<size_t>(y) * srcStride,
                        static_cast<size_t>(srcStride));
    }
    return static_cast<HBITMAP>(AddGdiObject(bitmap));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    // bmWidthBytes is not consulted; CreateBitmap works out the row length from width and depth.
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    // Cleared first so that each failure path below leaves the caller with null.
    if (bits) *bits = nullptr;
    // Pixels live in memory the bitmap allocates itself, so a file mapping handle is refused.
    if (section) return nullptr;
    auto bitmap = BitmapObject::CreateSection(info, usage);
    if (!bitmap) return nullptr;
    HBITMAP handle = static_cast<HBITMAP>(AddGdiObject(bitmap));
    // The pointer is the start of the allocation, which for a bottom-up section is the picture's
    // bottom row. It belongs to the bitmap, so it is given out only when a handle exists to keep
    // the object alive.
    if (handle && bits) *bits = bitmap->Bits();
    return handle;
}
