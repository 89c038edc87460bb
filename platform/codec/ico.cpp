// Icon files: the largest, deepest entry, stored either as PNG or as a DIB with
// an AND mask. Masked pixels of colour pictures are white. Written as one
// uncompressed DIB entry of the picture's depth with a clear mask.
#include "platform/codec/codec.h"

#include <cstring>

namespace yplat::codec {
namespace {

constexpr size_t kDirBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr size_t kInfoBytes = 40;

struct Entry {
    UINT width;
    UINT height;
    UINT bitCount;
    uint32_t bytes;
    uint32_t offset;
};

bool PickEntry(ByteReader* in, Entry* best) {
    if (in->U16() != 0) return false;
    const uint16_t type = in->U16();
    const uint16_t count = in->U16();
    if ((type != 1 && type != 2) || count == 0 || in->Failed()) return false;
    bool found = false;
    for (uint16_t i = 0; i < count; ++i) {
        Entry e{};
        const BYTE w = in->U8();
        const BYTE h = in->U8();
        in->Skip(4);
        e.bitCount = in->U16();
        e.bytes = in->U32();
        e.offset = in->U32();
        if (in->Failed()) return false;
        e.width = w ? w : 256;
        e.height = h ? h : 256;
        if (e.offset > in->Size() || e.bytes > in->Size() - e.offset || e.bytes == 0) continue;
        const uint64_t area = static_cast<uint64_t>(e.width) * e.height;
        const uint64_t bestArea = found ? static_cast<uint64_t>(best->width) * best->height : 0;
        if (!found || area > bestArea || (area == bestArea && e.bitCount > best->bitCount)) {
            *best = e;
            found = true;
        }
    }
    return found;
}

size_t DibStride(UINT width, UINT bitCount) {
    return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
}

int DecodeDibEntry(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
                   CODECIMAGE* image) {
    ByteReader in(data, size);
    const uint32_t headerSize = in.U32();
    const int32_t width = static_cast<int32_t>(in.U32());
    const int32_t fullHeight = static_cast<int32_t>(in.U32());
    in.U16();
    const UINT bits = in.U16();
    const uint32_t compression = in.U32();
    in.Skip(12);
    const uint32_t used = in.U32();
    if (in.Failed() || headerSize < kInfoBytes || headerSize > size) return CODEC_E_FORMAT;
    if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return CODEC_E_FORMAT;
    if (width <= 0 || fullHeight <= 0) return CODEC_E_SIZE;
    // The height counts the colour rows and the mask rows.
    const UINT w = static_cast<UINT>(width);
    const UINT h = static_cast<UINT>(fullHeight / 2 ? fullHeight / 2 : fullHeight);
    if (!CodecSizeAllowed(w, h)) return CODEC_E_SIZE;

    in.Seek(headerSize);
    const UINT outBits = bits <= 8 ? bits : 24;
    if (bits <= 8) {
        const UINT n = 1u << bits;
        const UINT entries = used && used < n ? used : n;
        const BYTE* table = in.Take(static_cast<size_t>(entries) * 4);
        if (!table) return CODEC_E_FORMAT;
        for (UINT i = 0; i < entries; ++i)
            image->colors[i] = RGBQUAD{table[4 * i], table[4 * i + 1], table[4 * i + 2], 0};
        image->colorCount = entries;
    }
    const size_t stride = DibStride(w, bits);
    const BYTE* pixels = in.Take(stride * h);
    if (!pixels) return CODEC_E_FORMAT;
    const size_t maskStride = DibStride(w, 1);
    const BYTE* mask = in.Take(maskStride * h);
    if (const int made = MakeImage(image, w, h, outBits, alloc, context); made != CODEC_OK)
        return made;

    bool anyAlpha = false;
    if (bits == 32)
        for (size_t i = 0; i < stride * h && !anyAlpha; i += 4)
            anyAlpha = pixels[i + 3] != 0;
    for (UINT y = 0; y < h; ++y) {
        const BYTE* src = pixels + stride * (h - 1 - y);
        const BYTE* maskRow = mask ? mask + maskStride * (h - 1 - y) : nullptr;
        BYTE* row = ImageRow(image, y);
        if (bits <= 8) {
            std::memcpy(row, src, PackedRowBytes(w, bits));
            continue;
        }
        for (UINT x = 0; x < w; ++x) {
            const BYTE* p = src + x * (bits / 8);
            UINT a = bits == 32 && anyAlpha ? p[3] : 255;
            if (!anyAlpha && maskRow && GetIndex(maskRow, x, 1)) a = 0;
            row[3 * x] = OverWhite(p[0], a);
            row[3 * x + 1] = OverWhite(p[1], a);
            row[3 * x + 2] = OverWhite(p[2], a);
        }
    }
    if (bits <= 8) MarkGreyRamp(image);
    return CODEC_OK;
}

} // namespace

int DecodeIco(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image) {
    ByteReader in(data, size);
    Entry entry{};
    if (!PickEntry(&in, &entry)) return CODEC_E_FORMAT;
    const BYTE* body = data + entry.offset;
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (entry.bytes >= 8 && std::memcmp(body, kPng, 8) == 0)
        return DecodePng(body, entry.bytes, alloc, context, image);
    return DecodeDibEntry(body, entry.bytes, alloc, context, image);
}

int EncodeIco(const CODECIMAGE* image, CODECBUFFER* out) {
    if (image->width > 256 || image->height > 256) return CODEC_E_SIZE;
    const UINT bits = image->bitCount;
    const UINT colours = bits <= 8 ? 1u << bits : 0;
    const size_t stride = DibStride(image->width, bits);
    const size_t maskStride = DibStride(image->width, 1);
    const size_t body = kInfoBytes + 4 * colours + (stride + maskStride) * image->height;
    ByteWriter w;
    w.U16(0);
    w.U16(1);
    w.U16(1);
    w.U8(static_cast<BYTE>(image->width & 0xFF));
    w.U8(static_cast<BYTE>(image->height & 0xFF));
    w.U8(static_cast<BYTE>(colours < 256 ? colours : 0));
    w.U8(0);
    w.U16(1);
    w.U16(static_cast<uint16_t>(bits));
    w.U32(static_cast<uint32_t>(body));
    w.U32(static_cast<uint32_t>(kDirBytes + kEntryBytes));
    w.U32(kInfoBytes);
    w.U32(image->width);
    w.U32(image->height * 2);
    w.U16(1);
    w.U16(static_cast<uint16_t>(bits));
    w.U32(0);
    w.U32(static_cast<uint32_t>((stride + maskStride) * image->height));
    w.U32(0);
    w.U32(0);
    w.U32(colours);
    w.U32(0);
    for (UINT i = 0; i < colours; ++i) {
        const RGBQUAD q = i < image->colorCount ? image->colors[i] : RGBQUAD{0, 0, 0, 0};
        const BYTE entry[4] = {q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
        w.Put(entry, 4);
    }
    const size_t packed =
        bits == 24 ? 3 * static_cast<size_t>(image->width) : PackedRowBytes(image->width, bits);
    const BYTE zeros[4] = {0, 0, 0, 0};
    for (UINT y = image->height; y-- > 0;) {
        w.Put(ImageRow(image, y), packed);
        w.Put(zeros, stride - packed);
    }
    if (BYTE* mask = w.Reserve(maskStride * image->height)) {
        std::memset(mask, 0, maskStride * image->height);
        w.Commit(maskStride * image->height);
    }
    return w.Release(out);
}

} // namespace yplat::codec
