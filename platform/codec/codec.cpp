// Codec dispatch, size limits, grey ramps and the byte reader and writer.
#include "platform/codec/codec.h"

#include <cstdlib>
#include <cstring>

namespace yplat::codec {

// A position equal to the size is allowed and leaves nothing to read. A refused seek keeps the old
// position, unlike Skip and Take, which move to the end.
bool ByteReader::Seek(size_t pos) {
    if (pos > size_) {
        failed_ = true;
        return false;
    }
    pos_ = pos;
    return true;
}

bool ByteReader::Skip(size_t n) {
    if (n > Left()) {
        failed_ = true;
        pos_ = size_;
        return false;
    }
    pos_ += n;
    return true;
}

// Gives a pointer into the caller's data, without a copy. On a short read the position goes to the
// end, so later reads of a byte or more fail too, and a caller can read several fields before it
// checks Failed().
const BYTE* ByteReader::Take(size_t n) {
    if (n > Left()) {
        failed_ = true;
        pos_ = size_;
        return nullptr;
    }
    const BYTE* p = data_ + pos_;
    pos_ += n;
    return p;
}

BYTE ByteReader::U8() {
    const BYTE* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t ByteReader::U16() {
    const BYTE* p = Take(2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t ByteReader::U32() {
    const BYTE* p = Take(4);
    // The bytes are widened before the shift, since a top byte of 0x80 or more shifted by 24 would
    // overflow an int.
    return p ? static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24)
             : 0;
}

ByteWriter::~ByteWriter() {
    std::free(data_);
}

// Makes the capacity at least need by doubling from 4096, so a need of 5000 gives 8192. Once a
// growth has failed, later calls fail too, even where the old block would be large enough.
bool ByteWriter::Grow(size_t need) {
    if (failed_) return false;
    if (need <= capacity_) return true;
    size_t capacity = capacity_ ? capacity_ : 4096;
    while (capacity < need) {
        if (capacity > SIZE_MAX / 2) {
            failed_ = true;
            return false;
        }
        capacity *= 2;
    }
    // The result is held apart from data_ because a failed realloc leaves the old block alive, and
    // the destructor still has to free it.
    auto* grown = static_cast<BYTE*>(std::realloc(data_, capacity));
    if (!grown) {
        failed_ = true;
        return false;
    }
    data_ = grown;
    capacity_ = capacity;
    return true;
}

// Leaves size_ as it is; the bytes count only after Commit. The pointer holds until the next
// growth, which may move the block.
BYTE* ByteWriter::Reserve(size_t n) {
    if (n > SIZE_MAX - size_ || !Grow(size_ + n)) return nullptr;
    return data_ + size_;
}

void ByteWriter::Put(const void* bytes, size_t n) {
    if (!n) return;
    BYTE* at = Reserve(n);
    if (!at) return;
    std::memcpy(at, bytes, n);
    size_ += n;
}

void ByteWriter::U16(uint16_t v) {
    const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
    Put(b, 2);
}

void ByteWriter::U32(uint32_t v) {
    const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                       static_cast<BYTE>(v >> 24)};
    Put(b, 4);
}

void ByteWriter::PutAt(size_t pos, const void* bytes, size_t n) {
    if (pos > SIZE_MAX - n || !Grow(pos + n)) return;
    // A gap between the old end and pos is zeroed: with 10 bytes held, 4 bytes written at 16 clear
    // bytes 10 to 15 and make the size 20. A write wholly inside the block leaves the size alone.
    if (pos > size_) std::memset(data_ + size_, 0, pos - size_);
    std::memcpy(data_ + pos, bytes, n);
    if (pos + n > size_) size_ = pos + n;
}

// On success the caller owns the block and frees it with CodecFreeBuffer, while the writer is
// empty again. After a failed growth out is not touched and the block stays with the writer.
int ByteWriter::Release(CODECBUFFER* out) {
    if (failed_) return CODEC_E_MEMORY;
    out->data = data_;
    out->size = size_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return CODEC_OK;
}

void ColoursOverWhite(RGBQUAD* colors, const BYTE* alpha, UINT count) {
    for (UINT i = 0; i < count; ++i) {
        RGBQUAD& q = colors[i];
        // Black with alpha 128 becomes (255 * 127 + 127) / 255 = 127. The fourth byte is cleared,
        // as the colours are now opaque.
        q = RGBQUAD{OverWhite(q.rgbBlue, alpha[i]), OverWhite(q.rgbGreen, alpha[i]),
                    OverWhite(q.rgbRed, alpha[i]), 0};
    }
}

int SizeResult(UINT width, UINT height) {
    if (!width || !height) return CODEC_E_SIZE;
    return CodecSizeAllowed(width, height) ? CODEC_OK : CODEC_E_LARGE;
}

UINT DepthForColors(UINT n) {
    return n <= 2 ? 1 : n <= 16 ? 4 : 8;
}

int MakeImage(CODECIMAGE* image, UINT width, UINT height, UINT bitCount, CODECALLOCPROC alloc,
              void* context) {
    // The size is checked before the image is changed or the callback runs, so the callback never
    // sees a size beyond the limits.
    if (const int fit = SizeResult(width, height); fit != CODEC_OK) return fit;
    image->width = width;
    image->height = height;
    image->bitCount = bitCount;
    image->bits = nullptr;
    image->stride = 0;
    // The callback has to set bits, and stride with it. As bits was cleared above, a callback that
    // reports success without setting it still counts as a failed allocation.
    if (!alloc || !alloc(image, context) || !image->bits) return CODEC_E_ALLOC;
    return CODEC_OK;
}

void SetGreyRamp(CODECIMAGE* image, UINT bitCount) {
    const UINT n = 1u << bitCount;
    for (UINT i = 0; i < n; ++i) {
        // Spreads the entries evenly from 0 to 255: steps of 17 at 4 bits, just 0 and 255 at 1
        // bit. CodecIsGreyRamp compares with the same formula, so the two must change together.
        const auto v = static_cast<BYTE>(i * 255 / (n - 1));
        image->colors[i] = RGBQUAD{v, v, v, 0};
    }
    image->colorCount = n;
    image->grey = TRUE;
}

void MarkGreyRamp(CODECIMAGE* image) {
    image->grey = CodecIsGreyRamp(image->colors, image->colorCount, image->bitCount);
}

} // namespace yplat::codec

using namespace yplat::codec;

BOOL CodecSizeAllowed(UINT width, UINT height) {
    // The sides are tested first and the product is taken in 64 bits, so it cannot wrap to a small
    // value and pass.
    return width > 0 && height > 0 && width <= CODEC_MAX_SIDE && height <= CODEC_MAX_SIDE &&
           static_cast<uint64_t>(width) * height <= CODEC_MAX_PIXELS;
}

BOOL CodecIsGreyRamp(const RGBQUAD* colors, UINT colorCount, UINT bitCount) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) return FALSE;
    const UINT n = 1u << bitCount;
    // A table shorter than the depth allows is not a ramp, even when its entries are grey.
    if (!colors || colorCount != n) return FALSE;
    for (UINT i = 0; i < n; ++i) {
        const auto v = static_cast<BYTE>(i * 255 / (n - 1));
        if (colors[i].rgbRed != v || colors[i].rgbGreen != v || colors[i].rgbBlue != v)
            return FALSE;
    }
    return TRUE;
}

int CodecDecode(CODECFORMAT format, const BYTE* data, size_t size, CODECALLOCPROC alloc,
                void* context, CODECIMAGE* image) {
    if (!image) return CODEC_E_FORMAT;
    // Cleared before the data is checked, so a call that fails early leaves no stale pointer or
    // colour count in the image.
    std::memset(image, 0, sizeof *image);
    if (!data || !size) return CODEC_E_FORMAT;
    switch (format) {
    case CODEC_PNG:
        return DecodePng(data, size, alloc, context, image);
    case CODEC_GIF:
        return DecodeGif(data, size, alloc, context, image);
    case CODEC_TIFF:
        return DecodeTiff(data, size, alloc, context, image);
    case CODEC_JPEG:
        return DecodeJpeg(data, size, alloc, context, image);
    case CODEC_JP2:
        return DecodeJp2(data, size, alloc, context, image);
    case CODEC_ICO:
        return DecodeIco(data, size, alloc, context, image);
    case CODEC_TGA:
        return DecodeTga(data, size, alloc, context, image);
    case CODEC_PCX:
        return DecodePcx(data, size, alloc, context, image);
    }
    return CODEC_E_FORMAT;
}

// A result of 0 means that no limit is given here for the format, not that its side must be 0.
UINT CodecLargestSide(CODECFORMAT format) {
    switch (format) {
    case CODEC_ICO:
        return kIcoLargestSide;
    case CODEC_GIF:
    case CODEC_TGA:
    case CODEC_PCX:
        return kWordLargestSide;
    default:
        return 0;
    }
}

int CodecEncode(CODECFORMAT format, const CODECIMAGE* image, int quality, CODECBUFFER* out) {
    if (!out) return CODEC_E_ENCODE;
    // Cleared before the checks, so the caller can pass the buffer to CodecFreeBuffer after one of
    // them fails.
    out->data = nullptr;
    out->size = 0;
    if (!image || !image->bits) return CODEC_E_ENCODE;
    if (!image->width || !image->height) return CODEC_E_SIZE;
    const UINT bits = image->bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return CODEC_E_DEPTH;
    // A palette may be shorter than the depth allows but not longer: at 4 bits, 17 colours are
    // refused. At 24 bits the count is not looked at.
    if (bits <= 8 && image->colorCount > (1u << bits)) return CODEC_E_DEPTH;
    switch (format) {
    case CODEC_PNG:
        return EncodePng(image, out);
    case CODEC_GIF:
        return EncodeGif(image, out);
    case CODEC_TIFF:
        return EncodeTiff(image, out);
    case CODEC_JPEG:
        return EncodeJpeg(image, quality, out);
    case CODEC_JP2:
        return EncodeJp2(image, out);
    case CODEC_ICO:
        return EncodeIco(image, out);
    case CODEC_TGA:
        return EncodeTga(image, out);
    case CODEC_PCX:
        return EncodePcx(image, out);
    }
    return CODEC_E_ENCODE;
}

void CodecFreeBuffer(CODECBUFFER* buffer) {
    if (!buffer) return;
    // Matches the realloc in ByteWriter, whose block Release hands out. Clearing the pointer
    // afterwards makes a second call harmless, since free does nothing with null.
    std::free(buffer->data);
    buffer->data = nullptr;
    buffer->size = 0;
}
