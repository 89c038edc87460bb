// DIB storage: layout, allocation, creation as packed memory or as a section,
// release and copy.
#include "window/ydib.h"

#include "foundation/yalloc.h"
#include "foundation/yerrorlog.h"
#include "platform/winglobal.h"
#include "window/ydc.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsDibDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

} // namespace

bool YDIB_Layout(int bitsPerPixel, int width, int height, YDIBLayout* out) {
    if (width < 0 || height < 0 || !IsDibDepth(bitsPerPixel)) return false;
    // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes. In 64 bits even the largest int sizes do not overflow, so the limits can
    // be checked afterwards.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 *
        4;
    const std::uint64_t image = stride * static_cast<std::uint64_t>(height);
    if (stride > INT32_MAX || image > YDIB::kMaxImageBytes) return false;
    out->bitsPerPixel = bitsPerPixel;
    out->colorCount = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    out->stride = static_cast<int>(stride);
    out->imageSize = static_cast<std::size_t>(image);
    // For 8 bits this is 40 + 4 x 256 = 1064 bytes.
    out->headerSize =
        YDIB::kHeaderBytes + sizeof(RGBQUAD) * static_cast<std::size_t>(out->colorCount);
    return true;
}

YDIB::YDIB(bool section) : YGDIOBJ(YDC::kSlotBitmap) {
    if (section) dibFlags_ = kFlagSection;
}

YDIB::~YDIB() {
    // The base destructor can no longer reach this override, so the storage has to go here.
    YDIB::Release();
}

void YDIB::Release() {
    YGDIOBJ::Release();
    FreeStorage();
}

void YDIB::ResetFields() {
    storage_ = nullptr;
    bits_ = nullptr;
    colors_ = nullptr;
    width_ = height_ = 0;
    storageSize_ = 0;
    bitsPerPixel_ = colorCount_ = stride_ = 0;
    // Only the 1-bit flag follows from the depth; the section, clear and grey settings outlive the
    // storage.
    dibFlags_ &= static_cast<std::uint16_t>(~kFlagMono);
}

void YDIB::FreeStorage() {
    // The size must still be intact here, since ResetFields zeroes it.
    yplat::FreeLargeBlock(storage_, storageSize_);
    ResetFields();
}

void YDIB::SetGrey(bool grey) {
    dibFlags_ = grey ? static_cast<std::uint16_t>(dibFlags_ | kFlagGrey)
                     : static_cast<std::uint16_t>(dibFlags_ & ~kFlagGrey);
}

void YDIB::SetClearOnCreate(bool clear) {
    dibFlags_ = clear ? static_cast<std::uint16_t>(dibFlags_ | kFlagClear)
                      : static_cast<std::uint16_t>(dibFlags_ & ~kFlagClear);
}

void YDIB::GetImageSize(int* stride, std::size_t* bytes) const {
    if (stride) *stride = stride_;
    if (bytes) *bytes = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
}

bool YDIB::Allocate(int bitsPerPixel, int width, int height) {
    if (!IsDibDepth(bitsPerPixel)) bitsPerPixel = 24;
    // Emptying the object first means that a failure below leaves it without storage.
    Release();
    YDIBLayout layout;
    if (!YDIB_Layout(bitsPerPixel, width, height, &layout)) return false;
    // GDI owns a section's pixels, so its block holds only header and colour table. A 10 by 10
    // image of 8 bits takes 1064 bytes as a section and 1064 + 12 x 10 = 1184 when packed.
    const std::size_t size = layout.headerSize + (IsSection() ? 0 : layout.imageSize);
    // Pictures of some size take memory mapped on large pages: far fewer
    // faults when their rows are first written.
    storage_ = YAlloc_Refuse() ? nullptr : static_cast<std::uint8_t*>(yplat::AllocLargeBlock(size));
    if (!storage_) return false;
    storageSize_ = size;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    colorCount_ = layout.colorCount;
    stride_ = layout.stride;
    if (bitsPerPixel == 1) dibFlags_ |= kFlagMono;

    BITMAPINFOHEADER h{};
    h.biSize = kHeaderBytes;
    h.biWidth = width;
    // A positive height means bottom row first, the order that Row() counts in.
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitsPerPixel);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(layout.imageSize);
    h.biClrUsed = static_cast<DWORD>(colorCount_);
    std::memcpy(storage_, &h, sizeof h);
    colors_ = colorCount_ ? reinterpret_cast<RGBQUAD*>(storage_ + kHeaderBytes) : nullptr;
    if (colors_) YDIB_DefaultTable(bitsPerPixel, colors_);
    // In section mode bits_ stays null until CreateSection has the address from GDI.
    if (!IsSection()) bits_ = storage_ + layout.headerSize;
    return true;
}

bool YDIB::Create(YDC* dc, int bitsPerPixel, int width, int height) {
    Release();
    if (width == 0 && height == 0) return false;
    if (!Allocate(bitsPerPixel, width, height)) return false;
    if (IsSection() && !CreateSection(dc)) {
        FreeStorage();
        return false;
    }
    // Comes last because a section has no pixels to write before CreateSection succeeds.
    if (dibFlags_ & kFlagClear) Fill(0);
    return true;
}

bool YDIB::CreateScreen(int bitsPerPixel, int width, int height) {
    YClientDC screen(nullptr);
    return Create(&screen, bitsPerPixel, width, height);
}

bool YDIB::CreateSection(YDC* dc) {
    if (!storage_) return false;
    // Only the handle goes: YDIB::Release would also free the header and colour table that
    // CreateDIBSection reads through Info().
    YGDIOBJ::Release();
    void* bits = nullptr;
    HBITMAP section =
        CreateDIBSection(dc ? dc->Handle() : nullptr, Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    // A section without a pixel address counts as a failure, and its handle must not leak.
    if (section && !bits) {
        DeleteObject(section);
        section = nullptr;
    }
    if (!section) {
        YErrorLog(kErrDibSection, "ydib", __LINE__);
        return false;
    }
    Adopt(section);
    bits_ = static_cast<std::uint8_t*>(bits);
    return true;
}

bool YDIB::CopyFrom(const YDIB& other) {
    // Release below would empty the source of a self-copy.
    if (&other == this) return true;
    Release();
    if (!other.storage_) return true;
    constexpr std::uint16_t kCarried = kFlagSection | kFlagClear;
    // The mode has to be set before Allocate, which sizes the block by it.
    dibFlags_ = static_cast<std::uint16_t>((dibFlags_ & ~kCarried) | (other.dibFlags_ & kCarried));
    // Header, colour table and packed pixels first, so that a section starts
    // with the copied colour table.
    if (!Allocate(other.bitsPerPixel_, other.width_, other.height_)) return false;
    std::memcpy(storage_, other.storage_,
                storageSize_ < other.storageSize_ ? storageSize_ : other.storageSize_);
    if (IsSection()) {
        YClientDC screen(nullptr);
        if (!CreateSection(&screen)) {
            Release();
            return false;
        }
        // Section pixels lie outside the storage block, so they are copied separately once GDI has
        // provided the memory. A source that was allocated but has no section yet has none to
        // copy.
        if (other.bits_)
            std::memcpy(bits_, other.bits_,
                        static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_));
    }
    return true;
}
