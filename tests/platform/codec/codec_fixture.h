// Images for the codec tests: a decode target stored bottom-up like a DIB, and
// generated pictures of every depth.
#pragma once

#include "platform/wincodec.h"
#include "tests/platform/codec/codec_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace codectest {

// Owns pixels in DIB order (bottom row first, rows padded to 4 bytes).
struct TestImage {
    CODECIMAGE info{};
    std::vector<BYTE> pixels;
    // Unlimited by default; a lower value makes Alloc refuse larger pictures.
    std::uint64_t maxPixels = ~std::uint64_t{0};

    // Called back by CodecDecode with the TestImage as context. Width, height and bitCount must
    // already be set; bits and stride are filled in here.
    static BOOL Alloc(CODECIMAGE* image, void* context) {
        auto* self = static_cast<TestImage*>(context);
        if (static_cast<std::uint64_t>(image->width) * image->height > self->maxPixels)
            return FALSE;
        // Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which gives 12
        // bytes.
        const size_t stride = (static_cast<size_t>(image->width) * image->bitCount + 31) / 32 * 4;
        // A non-zero fill, so that bytes a decoder fails to write do not pass for black or index
        // 0.
        self->pixels.assign(stride * image->height, 0xA5);
        // The top row lies last in memory. With the negative stride, adding y * stride walks down
        // the picture towards the start of the buffer.
        image->bits = self->pixels.data() + stride * (image->height - 1);
        image->stride = -static_cast<ptrdiff_t>(stride);
        return TRUE;
    }

    int Decode(CODECFORMAT format, const Bytes& file) {
        pixels.clear();
        return CodecDecode(format, file.data(), file.size(), Alloc, this, &info);
    }

    // An index for depths up to 8, else a COLORREF.
    std::uint32_t Pixel(UINT x, UINT y) const {
        const BYTE* row = info.bits + static_cast<ptrdiff_t>(y) * info.stride;
        switch (info.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        case 8:
            return row[x];
        default:
            // DIB pixels are stored blue, green, red, so the offsets run backwards.
            return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        }
    }

    COLORREF Colour(UINT x, UINT y) const {
        const std::uint32_t v = Pixel(x, y);
        // Deeper pixels are already colours; the others are looked up in the palette.
        if (info.bitCount > 8) return v;
        const RGBQUAD q = info.colors[v];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
};

// A generated picture: 24 bits as smooth gradients, lower depths as a
// pattern of indices over a palette of distinct colours (or the grey ramp).
inline TestImage Generated(UINT bits, UINT width, UINT height, bool grey = false) {
    TestImage t;
    t.info.width = width;
    t.info.height = height;
    t.info.bitCount = bits;
    TestImage::Alloc(&t.info, &t);
    if (bits <= 8) {
        const UINT n = 1u << bits;
        t.info.colorCount = n;
        t.info.grey = grey;
        for (UINT i = 0; i < n; ++i) {
            // Spreads the entries over the full range: 0 and 255 for 1 bit, steps of 17 for 4
            // bits.
            const auto v = static_cast<BYTE>(i * 255 / (n - 1));
            // RGBQUAD lists blue first. Since 37 is odd, i * 37 + 11 does not repeat within 256
            // entries, so no two colours are equal and a wrong index shows as a wrong colour.
            t.info.colors[i] =
                grey ? RGBQUAD{v, v, v, 0}
                     : RGBQUAD{static_cast<BYTE>(i * 37 + 11), static_cast<BYTE>(i * 91 + 3),
                               static_cast<BYTE>(255 - i * 13), 0};
        }
    }
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = t.info.bits + static_cast<ptrdiff_t>(y) * t.info.stride;
        for (UINT x = 0; x < width; ++x) {
            if (bits == 24) {
                row[3 * x] = static_cast<BYTE>(x * 255 / (width + 1));
                row[3 * x + 1] = static_cast<BYTE>(y * 255 / (height + 1));
                row[3 * x + 2] = static_cast<BYTE>((x + y) * 255 / (width + height));
                continue;
            }
            const UINT v = (x * 3 + y * 5) % (1u << bits);
            // Pixels of 1 and 4 bits share a byte, so only the pixel's own bits are replaced and
            // its neighbours survive.
            if (bits == 1)
                row[x >> 3] = static_cast<BYTE>(v ? row[x >> 3] | (0x80 >> (x & 7))
                                                  : row[x >> 3] & ~(0x80 >> (x & 7)));
            else if (bits == 4)
                row[x >> 1] = (x & 1) ? static_cast<BYTE>((row[x >> 1] & 0xF0) | v)
                                      : static_cast<BYTE>((row[x >> 1] & 0x0F) | (v << 4));
            else
                row[x] = static_cast<BYTE>(v);
        }
    }
    return t;
}

inline Bytes Encode(CODECFORMAT format, const TestImage& image, int quality = 90,
                    int* result = nullptr) {
    CODECBUFFER out{};
    const int r = CodecEncode(format, &image.info, quality, &out);
    if (result) *result = r;
    // Copied before the codec's buffer is released, so the returned bytes belong to the caller.
    Bytes bytes(out.data, out.data + out.size);
    CodecFreeBuffer(&out);
    return bytes;
}

} // namespace codectest
