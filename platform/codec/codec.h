// Shared pieces of the picture codecs: bounded reading, a growing output block,
// image rows and the per-format entry points.
#pragma once

#include "platform/wincodec.h"

#include <cstddef>
#include <cstdint>

namespace yplat::codec {

// The largest sides the encoders write: an icon's entry holds a side in one
// byte (0 for 256), the 16-bit fields of GIF, TGA and PCX up to 65535.
constexpr UINT kIcoLargestSide = 256;
constexpr UINT kWordLargestSide = 65535;

// Little-endian reads that never pass the end; a read past it marks the reader failed
// and gives 0.
class ByteReader {
public:
    ByteReader(const BYTE* data, size_t size) : data_(data), size_(size) {}
    size_t Size() const { return size_; }
    size_t Pos() const { return pos_; }
    size_t Left() const { return pos_ <= size_ ? size_ - pos_ : 0; }
    bool Failed() const { return failed_; }
    bool Seek(size_t pos);
    bool Skip(size_t n);
    BYTE U8();
    uint16_t U16();
    uint32_t U32();
    // The next n bytes, or null (and failed) when fewer are left.
    const BYTE* Take(size_t n);

private:
    const BYTE* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// A block that grows by doubling; Put after a failed growth does nothing and
// Failed() tells.
class ByteWriter {
public:
    ByteWriter() = default;
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;
    ~ByteWriter();
    bool Failed() const { return failed_; }
    size_t Size() const { return size_; }
    BYTE* Data() const { return data_; }
    // Room for n more bytes past the end; null when it cannot be had.
    BYTE* Reserve(size_t n);
    // Counts n bytes written into reserved room.
    void Commit(size_t n) { size_ += n; }
    void Put(const void* bytes, size_t n);
    void U8(BYTE v) { Put(&v, 1); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    // Writes at an earlier position, growing the block when it ends before it.
    void PutAt(size_t pos, const void* bytes, size_t n);
    // Hands the block over (CODEC_E_MEMORY when a growth failed).
    int Release(CODECBUFFER* out);

private:
    bool Grow(size_t need);
    BYTE* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool failed_ = false;
};

inline BYTE* ImageRow(const CODECIMAGE* image, UINT y) {
    return image->bits + static_cast<ptrdiff_t>(y) * image->stride;
}

// Bytes of one packed row of the depth.
inline size_t PackedRowBytes(UINT width, UINT bitCount) {
    return (static_cast<size_t>(width) * bitCount + 7) / 8;
}

// Stores index v at column x of a packed row of 1, 4 or 8 bits.
inline void PutIndex(BYTE* row, UINT x, UINT bitCount, UINT v) {
    switch (bitCount) {
    case 1: {
        const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = (v & 1) ? static_cast<BYTE>(row[x >> 3] | mask)
                              : static_cast<BYTE>(row[x >> 3] & ~mask);
        break;
    }
    case 4:
        row[x >> 1] = (x & 1) ? static_cast<BYTE>((row[x >> 1] & 0xF0) | (v & 0x0F))
                              : static_cast<BYTE>((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    default:
        row[x] = static_cast<BYTE>(v);
        break;
    }
}

inline UINT GetIndex(const BYTE* row, UINT x, UINT bitCount) {
    switch (bitCount) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
        return row[x];
    }
}

// A channel value laid over white with alpha a.
inline BYTE OverWhite(UINT v, UINT a) {
    return static_cast<BYTE>((v * a + 255u * (255u - a) + 127u) / 255u);
}

// The first count colours laid over white, each with its alpha.
void ColoursOverWhite(RGBQUAD* colors, const BYTE* alpha, UINT count);

// CODEC_OK for a size a decoder takes, CODEC_E_SIZE for a side of 0 and
// CODEC_E_LARGE beyond the limits.
int SizeResult(UINT width, UINT height);

// The depth a palette of n entries is kept in: 1, 4 or 8 bits.
UINT DepthForColors(UINT n);

// Sets width, height and depth, checks the size and asks the caller for the image.
int MakeImage(CODECIMAGE* image, UINT width, UINT height, UINT bitCount, CODECALLOCPROC alloc,
              void* context);

// The grey ramp of a depth (2^bitCount entries) as the image's colours, and the grey mark.
void SetGreyRamp(CODECIMAGE* image, UINT bitCount);
// Marks the image grey when its colour table is the full grey ramp of its depth.
void MarkGreyRamp(CODECIMAGE* image);

// Per format.
// PNG files of 8-bit grey, RGB or palette samples without interlace and
// without a transparent grey or RGB value, read without libpng; false, with nothing done, for any
// other file, which libpng then reads. True with *result the decode's result otherwise.
bool DecodePngRows(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
                   CODECIMAGE* image, int* result);
int DecodePng(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image);
int EncodePng(const CODECIMAGE* image, CODECBUFFER* out);
int DecodeGif(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image);
int EncodeGif(const CODECIMAGE* image, CODECBUFFER* out);
int DecodeTiff(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
               CODECIMAGE* image);
int EncodeTiff(const CODECIMAGE* image, CODECBUFFER* out);
int DecodeJpeg(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
               CODECIMAGE* image);
int EncodeJpeg(const CODECIMAGE* image, int quality, CODECBUFFER* out);
int DecodeJp2(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image);
int EncodeJp2(const CODECIMAGE* image, CODECBUFFER* out);
int DecodeIco(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image);
int EncodeIco(const CODECIMAGE* image, CODECBUFFER* out);
int DecodeTga(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image);
int EncodeTga(const CODECIMAGE* image, CODECBUFFER* out);
int DecodePcx(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image);
int EncodePcx(const CODECIMAGE* image, CODECBUFFER* out);

} // namespace yplat::codec
