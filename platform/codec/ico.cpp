// Icon files: the largest, deepest entry, stored either as PNG or as a DIB with
// an AND mask. Masked pixels are white: a palette entry with any is read as a
// 24-bit picture. Written as one uncompressed DIB entry of the picture's depth
// with a clear mask.
#include "platform/codec/codec.h"

#include <cstring>

namespace yplat::codec {
namespace {

// Reads one picture out of an icon file and writes an icon holding one. DecodeIco has PickEntry
// choose a directory entry, then sends its bytes to DecodePng or DecodeDibEntry according to the
// signature. DecodeDibEntry reads header, palette, colour rows and mask in stored order and
// decides from the mask whether the result stays indexed before MakeImage is called; PutRows then
// flips the bottom-up rows into the image. EncodeIco computes its sizes first, because the
// directory entry and header that precede the pixels must state them.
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
    // Type 1 is an icon and 2 a cursor; both share this directory layout.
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
        // A side is stored in one byte, where 0 stands for 256.
        e.width = w ? w : 256;
        e.height = h ? h : 256;
        // The offset is tested first so that the subtraction cannot wrap. An entry reaching past
        // the file is passed over, not fatal, so another one may still be used.
        if (e.offset > in->Size() || e.bytes > in->Size() - e.offset || e.bytes == 0) continue;
        const uint64_t area = static_cast<uint64_t>(e.width) * e.height;
        const uint64_t bestArea = found ? static_cast<uint64_t>(best->width) * best->height : 0;
        // Area decides before depth: 32 by 32 at 32 bits beats the same size at 8 bits but loses
        // to 48 by 48 at 4 bits. On a full tie the earlier entry stays.
        if (!found || area > bestArea || (area == bestArea && e.bitCount > best->bitCount)) {
            *best = e;
            found = true;
        }
    }
    return found;
}

size_t DibStride(UINT width, UINT bitCount) {
    // Rows are padded to whole 32-bit words: 17 pixels at 1 bit give 48 / 32 * 4 = 4 bytes, and 33
    // pixels give 8.
    return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
}

// True when the mask (null when cut off) clears any pixel.
bool AnyMasked(const BYTE* mask, UINT width, UINT height) {
    const size_t stride = DibStride(width, 1);
    for (UINT y = 0; mask && y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            if (GetIndex(mask + stride * y, x, 1)) return true;
    return false;
}

// One pixel of a colour entry as blue, green, red, over white where masked.
void PutMasked(BYTE* out, const BYTE* bgr, UINT alpha) {
    out[0] = OverWhite(bgr[0], alpha);
    out[1] = OverWhite(bgr[1], alpha);
    out[2] = OverWhite(bgr[2], alpha);
}

// The colour and mask rows of a DIB entry, bottom row first.
struct DibRows {
    UINT width;
    UINT height;
    UINT bits;
    // The pointers are borrowed: table is an array local to DecodeDibEntry, and pixels and mask
    // point into the file's bytes.
    const RGBQUAD* table;
    const BYTE* pixels;
    size_t stride;
    const BYTE* mask; // null when cut off
    size_t maskStride;
};

// Indices as they are, or colours over white where alpha or the mask clears them.
void PutRows(const DibRows& d, bool indexed, CODECIMAGE* image) {
    bool anyAlpha = false;
    // Alpha counts only if some pixel has a nonzero value. An entry with alpha zero throughout
    // would otherwise come out entirely white, so there the mask decides instead.
    if (d.bits == 32)
        for (size_t i = 0; i < d.stride * d.height && !anyAlpha; i += 4)
            anyAlpha = d.pixels[i + 3] != 0;
    for (UINT y = 0; y < d.height; ++y) {
        // For a height of 32, picture row 0 comes from stored row 31.
        const BYTE* src = d.pixels + d.stride * (d.height - 1 - y);
        const BYTE* maskRow = d.mask ? d.mask + d.maskStride * (d.height - 1 - y) : nullptr;
        BYTE* row = ImageRow(image, y);
        // Indexed output is chosen only when nothing is masked, so the packed bytes can be copied
        // as they are, without the stored padding.
        if (indexed) {
            std::memcpy(row, src, PackedRowBytes(d.width, d.bits));
            continue;
        }
        for (UINT x = 0; x < d.width; ++x) {
            const BYTE* p = src + x * (d.bits / 8);
            UINT a = d.bits == 32 && anyAlpha ? p[3] : 255;
            if (!anyAlpha && maskRow && GetIndex(maskRow, x, 1)) a = 0;
            if (d.bits <= 8) {
                const RGBQUAD& q = d.table[GetIndex(src, x, d.bits)];
                const BYTE bgr[3] = {q.rgbBlue, q.rgbGreen, q.rgbRed};
                PutMasked(row + 3 * x, bgr, a);
            } else {
                PutMasked(row + 3 * x, p, a);
            }
        }
    }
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
    // Longer headers are accepted, but one that claims more than the entry holds is not.
    if (in.Failed() || headerSize < kInfoBytes || headerSize > size) return CODEC_E_FORMAT;
    if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return CODEC_E_FORMAT;
    // Negative heights, which mark top-down bitmaps, are refused here too.
    if (width <= 0 || fullHeight <= 0) return CODEC_E_SIZE;
    // The height counts the colour rows and the mask rows.
    const UINT w = static_cast<UINT>(width);
    // A stored height of 64 gives 32 rows. A height of 1 would halve to 0, so it is used
    // undivided.
    const UINT h = static_cast<UINT>(fullHeight / 2 ? fullHeight / 2 : fullHeight);
    if (const int fit = SizeResult(w, h); fit != CODEC_OK) return fit;

    // The palette follows the header's stated length, not the fields read so far.
    in.Seek(headerSize);
    // All 256 slots start black, so an index past the stored entries still finds a colour inside
    // the array.
    RGBQUAD table[256] = {};
    UINT entries = 0;
    if (bits <= 8) {
        const UINT n = 1u << bits;
        // Zero means a full palette, and larger counts are cut to it: at 4 bits, 0 and 20 both
        // give 16, while 10 gives 10.
        entries = used && used < n ? used : n;
        const BYTE* colours = in.Take(static_cast<size_t>(entries) * 4);
        if (!colours) return CODEC_E_FORMAT;
        for (UINT i = 0; i < entries; ++i)
            table[i] = RGBQUAD{colours[4 * i], colours[4 * i + 1], colours[4 * i + 2], 0};
    }
    const size_t stride = DibStride(w, bits);
    const BYTE* pixels = in.Take(stride * h);
    if (!pixels) return CODEC_E_FORMAT;
    const size_t maskStride = DibStride(w, 1);
    // A missing mask is no error, unlike missing pixels; the null then means that nothing is
    // masked.
    const BYTE* mask = in.Take(maskStride * h);
    const bool indexed = bits <= 8 && !AnyMasked(mask, w, h);
    if (indexed) {
        std::memcpy(image->colors, table, sizeof table);
        image->colorCount = entries;
    }
    // One masked pixel is enough to make the whole picture 24-bit, since the palette may have no
    // entry free for white.
    if (const int made = MakeImage(image, w, h, indexed ? bits : 24, alloc, context);
        made != CODEC_OK)
        return made;

    PutRows({w, h, bits, table, pixels, stride, mask, maskStride}, indexed, image);
    if (indexed) MarkGreyRamp(image);
    return CODEC_OK;
}

} // namespace

int DecodeIco(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image) {
    ByteReader in(data, size);
    Entry entry{};
    if (!PickEntry(&in, &entry)) return CODEC_E_FORMAT;
    // PickEntry has already checked that offset and length lie inside data.
    const BYTE* body = data + entry.offset;
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (entry.bytes >= 8 && std::memcmp(body, kPng, 8) == 0)
        return DecodePng(body, entry.bytes, alloc, context, image);
    return DecodeDibEntry(body, entry.bytes, alloc, context, image);
}

int EncodeIco(const CODECIMAGE* image, CODECBUFFER* out) {
    if (image->width > kIcoLargestSide || image->height > kIcoLargestSide) return CODEC_E_SIZE;
    const UINT bits = image->bitCount;
    const UINT colours = bits <= 8 ? 1u << bits : 0;
    const size_t stride = DibStride(image->width, bits);
    const size_t maskStride = DibStride(image->width, 1);
    // Header, palette, colour rows and mask: 16 by 16 at 4 bits takes 40 + 64 + (8 + 4) * 16 = 296
    // bytes.
    const size_t body = kInfoBytes + 4 * colours + (stride + maskStride) * image->height;
    ByteWriter w;
    w.U16(0);
    w.U16(1);
    w.U16(1);
    // A side of 256 keeps only its low byte, 0, which PickEntry turns back into 256.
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
    // Doubled because the DIB height also counts the mask rows; DecodeDibEntry halves it again.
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
        // The header promises the full palette for the depth, so slots past colorCount are written
        // as black.
        const RGBQUAD q = i < image->colorCount ? image->colors[i] : RGBQUAD{0, 0, 0, 0};
        const BYTE entry[4] = {q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
        w.Put(entry, 4);
    }
    const size_t packed =
        bits == 24 ? 3 * static_cast<size_t>(image->width) : PackedRowBytes(image->width, bits);
    const BYTE zeros[4] = {0, 0, 0, 0};
    // Bottom row first. The test comes before the decrement, so the unsigned y ends at row 0
    // without wrapping inside the loop.
    for (UINT y = image->height; y-- > 0;) {
        w.Put(ImageRow(image, y), packed);
        // Pads to the stride: 5 pixels at 24 bits are 15 bytes and get 1 zero byte.
        w.Put(zeros, stride - packed);
    }
    // Zero mask bits leave each pixel opaque.
    if (BYTE* mask = w.Reserve(maskStride * image->height)) {
        std::memset(mask, 0, maskStride * image->height);
        w.Commit(maskStride * image->height);
    }
    return w.Release(out);
}

} // namespace yplat::codec
