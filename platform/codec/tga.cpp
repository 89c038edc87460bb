// Targa files: colour-mapped, true-colour and grey pictures, raw or run-length
// encoded, in either row order. Written raw: colour-mapped for palette
// pictures, grey for grey ramps, else 24-bit true colour, rows from the top.
#include "platform/codec/codec.h"

#include <cstring>
#include <vector>

namespace yplat::codec {
namespace {

// The fields that are kept, in file order. They hold 14 of the header's 18 bytes, as the origin is
// left out. ReadHeader fills them one by one, because the compiler's padding would not match the
// file.
struct Header {
    BYTE idLength;
    BYTE mapType;
    BYTE imageType;
    uint16_t mapFirst;
    uint16_t mapLength;
    BYTE mapEntryBits;
    uint16_t width;
    uint16_t height;
    BYTE pixelBits;
    BYTE descriptor;
};

// Reads without checking; the caller tests Failed() once afterwards and must do so before using a
// field.
Header ReadHeader(ByteReader* in) {
    Header h;
    h.idLength = in->U8();
    h.mapType = in->U8();
    h.imageType = in->U8();
    h.mapFirst = in->U16();
    h.mapLength = in->U16();
    h.mapEntryBits = in->U8();
    // The x and y origin, read just to step over four bytes.
    in->U16();
    in->U16();
    h.width = in->U16();
    h.height = in->U16();
    h.pixelBits = in->U8();
    h.descriptor = in->U8();
    return h;
}

// A colour of 15, 16, 24 or 32 bits as blue, green, red, alpha.
void ReadColour(const BYTE* p, UINT bits, BYTE* bgra) {
    // Five bits a channel, blue lowest. The sixteenth bit is ignored, so these pixels come out
    // opaque.
    if (bits <= 16) {
        const UINT v = p[0] | (p[1] << 8);
        // Copies the top bits into the low ones so that the full range is reached: 31 gives 248 |
        // 7 = 255, and 16 gives 128 | 4 = 132.
        const auto expand = [](UINT five) { return static_cast<BYTE>((five << 3) | (five >> 2)); };
        bgra[0] = expand(v & 0x1F);
        bgra[1] = expand((v >> 5) & 0x1F);
        bgra[2] = expand((v >> 10) & 0x1F);
        bgra[3] = 255;
        return;
    }
    bgra[0] = p[0];
    bgra[1] = p[1];
    bgra[2] = p[2];
    bgra[3] = bits == 32 ? p[3] : 255;
}

// The pixels in file order, expanded from runs into the buffer where the type
// asks for it; null when they are cut short or a run passes the last pixel.
const BYTE* ReadPixels(ByteReader* in, bool rle, size_t pixelBytes, size_t count,
                       std::vector<BYTE>* out) {
    const size_t total = pixelBytes * count;
    // Raw pixels are used where the reader hands them out, and the buffer stays empty.
    if (!rle) return in->Take(total);
    out->resize(total);
    size_t done = 0;
    while (done < count) {
        const BYTE packet = in->U8();
        // The low seven bits hold the length less one: 0x83 is one pixel repeated four times, 0x03
        // is four pixels stored singly. A packet covers at least one pixel, so the loop moves on.
        const size_t n = (packet & 0x7F) + 1u;
        // Tested before anything is copied, as n pixels must fit in what is left of the buffer.
        // Runs may cross from one row into the next, since pixels are counted over the whole
        // picture.
        if (in->Failed() || n > count - done) return nullptr;
        BYTE* at = out->data() + done * pixelBytes;
        if (packet & 0x80) {
            const BYTE* p = in->Take(pixelBytes);
            if (!p) return nullptr;
            for (size_t i = 0; i < n; ++i)
                std::memcpy(at + i * pixelBytes, p, pixelBytes);
        } else {
            const BYTE* p = in->Take(n * pixelBytes);
            if (!p) return nullptr;
            std::memcpy(at, p, n * pixelBytes);
        }
        done += n;
    }
    return out->data();
}

} // namespace

int DecodeTga(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image) {
    ByteReader in(data, size);
    const Header h = ReadHeader(&in);
    if (in.Failed()) return CODEC_E_FORMAT;
    // The low three bits give the kind and bit 3 the run-length coding: type 10 is 8 + 2,
    // run-length true colour. The mask 0x0B rejects types with other bits set.
    const UINT kind = h.imageType & 7;
    const bool rle = (h.imageType & 8) != 0;
    if (kind < 1 || kind > 3 || (h.imageType & ~0x0B) != 0 || h.mapType > 1) return CODEC_E_FORMAT;
    const bool mapped = kind == 1;
    const bool grey = kind == 3;
    if ((mapped && (h.mapType != 1 || h.pixelBits != 8)) || (grey && h.pixelBits != 8) ||
        (kind == 2 && h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 &&
         h.pixelBits != 32))
        return CODEC_E_FORMAT;
    // Judged before the map and pixels are read, so a bad size gets its own result even when the
    // rest of the file is cut short.
    if (const int fit = SizeResult(h.width, h.height); fit != CODEC_OK) return fit;
    in.Skip(h.idLength);

    // A true-colour or grey file may carry a map too. It must still be taken from the reader, or
    // its bytes would be read as pixels.
    if (h.mapType == 1) {
        const UINT entryBits = h.mapEntryBits;
        if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32)
            return CODEC_E_FORMAT;
        // Rounded up to whole bytes: 15 bits take 2, 24 bits take 3.
        const size_t entryBytes = (entryBits + 7) / 8;
        const BYTE* map = in.Take(entryBytes * h.mapLength);
        if (!map) return CODEC_E_FORMAT;
        if (mapped) {
            // The map may start at a later index, but must end within 256 colours: first 16 with
            // length 240 just fits.
            if (static_cast<UINT>(h.mapFirst) + h.mapLength > 256) return CODEC_E_FORMAT;
            image->colorCount = h.mapFirst + h.mapLength;
            for (UINT i = 0; i < h.mapLength; ++i) {
                BYTE bgra[4];
                ReadColour(map + i * entryBytes, entryBits, bgra);
                image->colors[h.mapFirst + i] = RGBQUAD{bgra[0], bgra[1], bgra[2], 0};
            }
        }
    }
    // The file's indices are 8 bits wide, while the picture's depth follows from the number of
    // colours; PutIndex packs them below.
    const UINT bits = mapped ? DepthForColors(image->colorCount) : grey ? 8 : 24;
    if (grey) SetGreyRamp(image, 8);
    const size_t pixelBytes = (h.pixelBits + 7) / 8;
    if (const int made = MakeImage(image, h.width, h.height, bits, alloc, context);
        made != CODEC_OK)
        return made;
    std::vector<BYTE> expanded;
    const BYTE* pixels =
        ReadPixels(&in, rle, pixelBytes, static_cast<size_t>(h.width) * h.height, &expanded);
    if (!pixels) return CODEC_E_FORMAT;

    const bool topDown = (h.descriptor & 0x20) != 0;
    const bool rightToLeft = (h.descriptor & 0x10) != 0;
    for (UINT fy = 0; fy < h.height; ++fy) {
        // Without the top-down bit the file starts with the bottom row: at height 10, file row 0
        // goes to picture row 9.
        BYTE* row = ImageRow(image, topDown ? fy : h.height - 1 - fy);
        const BYTE* src = pixels + static_cast<size_t>(fy) * h.width * pixelBytes;
        for (UINT fx = 0; fx < h.width; ++fx) {
            const UINT x = rightToLeft ? h.width - 1 - fx : fx;
            const BYTE* p = src + fx * pixelBytes;
            if (bits != 24) {
                PutIndex(row, x, bits, p[0]);
                continue;
            }
            BYTE bgra[4];
            ReadColour(p, h.pixelBits, bgra);
            // The picture's pixels are blue, green, red with no room for alpha, so alpha is spent
            // here.
            row[3 * x] = OverWhite(bgra[0], bgra[3]);
            row[3 * x + 1] = OverWhite(bgra[1], bgra[3]);
            row[3 * x + 2] = OverWhite(bgra[2], bgra[3]);
        }
    }
    if (mapped) MarkGreyRamp(image);
    return CODEC_OK;
}

int EncodeTga(const CODECIMAGE* image, CODECBUFFER* out) {
    // The header has 16-bit sides; the casts below would cut larger ones.
    if (image->width > kWordLargestSide || image->height > kWordLargestSide) return CODEC_E_SIZE;
    const UINT bits = image->bitCount;
    // Grey ramps of fewer than 8 bits are written colour-mapped, because their indices go out
    // unscaled.
    const bool grey =
        bits == 8 && image->grey && CodecIsGreyRamp(image->colors, image->colorCount, bits);
    const bool mapped = bits <= 8 && !grey;
    // The map covers every index of the depth: a 4-bit picture with 5 colours gets 16 entries, the
    // last 11 black.
    const UINT mapLength = mapped ? 1u << bits : 0;
    ByteWriter w;
    w.U8(0);
    w.U8(mapped ? 1 : 0);
    w.U8(mapped ? 1 : grey ? 3 : 2);
    w.U16(0);
    w.U16(static_cast<uint16_t>(mapLength));
    w.U8(mapped ? 24 : 0);
    w.U16(0);
    w.U16(0);
    w.U16(static_cast<uint16_t>(image->width));
    w.U16(static_cast<uint16_t>(image->height));
    w.U8(bits <= 8 ? 8 : 24);
    w.U8(0x20);
    for (UINT i = 0; i < mapLength; ++i) {
        const RGBQUAD q = i < image->colorCount ? image->colors[i] : RGBQUAD{0, 0, 0, 0};
        const BYTE entry[3] = {q.rgbBlue, q.rgbGreen, q.rgbRed};
        w.Put(entry, 3);
    }
    std::vector<BYTE> line(bits <= 8 ? image->width : 0);
    for (UINT y = 0; y < image->height; ++y) {
        const BYTE* row = ImageRow(image, y);
        if (bits == 24) {
            // Three bytes a pixel and no more, as Targa rows have no padding.
            w.Put(row, 3 * static_cast<size_t>(image->width));
            continue;
        }
        for (UINT x = 0; x < image->width; ++x)
            line[x] = static_cast<BYTE>(GetIndex(row, x, bits));
        w.Put(line.data(), line.size());
    }
    return w.Release(out);
}

} // namespace yplat::codec
