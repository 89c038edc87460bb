// Shared body of the picture-codec fuzz targets: decode into a bottom-up image
// of at most a million pixels, read every pixel, and for our own formats write
// the picture again and check that it reads back the same.
#pragma once

#include "platform/wincodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codecfuzz {

struct Image {
    CODECIMAGE info{};
    std::vector<BYTE> pixels;

    static BOOL Alloc(CODECIMAGE* image, void* context) {
        if (static_cast<std::uint64_t>(image->width) * image->height > (1u << 20)) return FALSE;
        auto* self = static_cast<Image*>(context);
        const size_t stride = (static_cast<size_t>(image->width) * image->bitCount + 31) / 32 * 4;
        self->pixels.assign(stride * image->height, 0);
        image->bits = self->pixels.data() + stride * (image->height - 1);
        image->stride = -static_cast<ptrdiff_t>(stride);
        return TRUE;
    }

    int Decode(CODECFORMAT format, const BYTE* data, size_t size) {
        return CodecDecode(format, data, size, Alloc, this, &info);
    }

    std::uint32_t Row(UINT y) const {
        const BYTE* row = info.bits + static_cast<ptrdiff_t>(y) * info.stride;
        std::uint32_t sum = 0;
        const size_t bytes = (static_cast<size_t>(info.width) * info.bitCount + 7) / 8;
        for (size_t i = 0; i < bytes; ++i)
            sum = sum * 31 + row[i];
        return sum;
    }

    std::uint32_t Sum() const {
        std::uint32_t sum = 0;
        for (UINT y = 0; y < info.height; ++y)
            sum = sum * 17 + Row(y);
        return sum;
    }
};

// Decodes the bytes; with a round trip, a decoded picture is encoded again and
// must decode to the same size, depth and pixels.
inline void Run(CODECFORMAT format, const std::uint8_t* data, size_t size, bool roundTrip) {
    // A copy of exactly the input's size, so that any read past it is caught.
    const std::vector<BYTE> block(data, data + size);
    Image image;
    if (image.Decode(format, block.data(), block.size()) != CODEC_OK) return;
    if (image.info.bitCount <= 8 && image.info.colorCount > (1u << image.info.bitCount))
        __builtin_trap();
    volatile std::uint32_t sink = image.Sum();
    (void)sink;
    if (!roundTrip) return;
    CODECBUFFER out{};
    const int encoded = CodecEncode(format, &image.info, 90, &out);
    if (encoded == CODEC_E_SIZE) return;
    if (encoded != CODEC_OK) __builtin_trap();
    Image back;
    const int decoded = back.Decode(format, out.data, out.size);
    CodecFreeBuffer(&out);
    if (decoded != CODEC_OK || back.info.width != image.info.width ||
        back.info.height != image.info.height || back.info.bitCount != image.info.bitCount)
        __builtin_trap();
    for (UINT y = 0; y < image.info.height; ++y)
        if (back.Row(y) != image.Row(y)) __builtin_trap();
}

} // namespace codecfuzz
