// PCX files: 1-bit, 16-colour (four bit planes or 4-bit pixels), 256-colour
// with the palette after the pixels, and 24-bit (three planes), run-length
// encoded or raw. Written run-length encoded in the same kinds.
#include "platform/codec/codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace yplat::codec {
namespace {

// Decoding reads the header, settles the output depth from bits per plane and plane count, fills
// the colours, allocates the image and then turns one scan line at a time into an image row. The
// line reader keeps the unfinished part of a run between calls, so one reader must serve the whole
// picture, from the top line down. Encoding goes the other way through a writer in memory: header,
// run-length encoded plane lines, and for 8-bit images a palette last of all, because the decoder
// finds it by counting back from the end.
constexpr size_t kHeaderBytes = 128;
constexpr size_t kTailPaletteBytes = 769;

struct Header {
    BYTE maker;
    BYTE version;
    BYTE encoding;
    BYTE bitsPerPlane;
    uint16_t xmin, ymin, xmax, ymax;
    // Comes from Take, so it may be null after a short read; use it only once Failed() has been
    // ruled out.
    const BYTE* palette16;
    BYTE planes;
    // Bytes of one plane's line, not of all planes together, and possibly more than the pixels
    // need.
    uint16_t lineBytes;
};

Header ReadHeader(ByteReader* in) {
    Header h;
    h.maker = in->U8();
    h.version = in->U8();
    h.encoding = in->U8();
    h.bitsPerPlane = in->U8();
    h.xmin = in->U16();
    h.ymin = in->U16();
    h.xmax = in->U16();
    h.ymax = in->U16();
    in->Skip(4);
    h.palette16 = in->Take(48);
    in->Skip(1);
    h.planes = in->U8();
    h.lineBytes = in->U16();
    // The fields read so far end at byte 68; the pixel data starts at 128, whatever lies between.
    in->Seek(kHeaderBytes);
    return h;
}

// The bytes of one scan line (all planes), expanded from runs that may carry on
// into the next line.
class LineReader {
public:
    LineReader(ByteReader* in, bool rle) : in_(in), rle_(rle) {}
    // Fills exactly n bytes or returns false. With 3 bytes still wanted and the pair C5 07 next,
    // it writes three 07s and leaves pending_ at 2, so the next call starts with two more before
    // reading any input.
    bool Read(BYTE* line, size_t n) {
        if (!rle_) {
            const BYTE* p = in_->Take(n);
            if (p) std::memcpy(line, p, n);
            return p != nullptr;
        }
        for (size_t i = 0; i < n;) {
            if (!pending_) {
                BYTE b = in_->U8();
                pending_ = 1;
                // With both top bits set the byte is a count of 0 to 63 and the value follows; any
                // other byte stands for itself once. A count of 0 writes nothing and the loop
                // reads on.
                if ((b & 0xC0) == 0xC0) {
                    pending_ = b & 0x3F;
                    b = in_->U8();
                }
                // One check after both reads also catches input that ends between a count and its
                // value.
                if (in_->Failed()) return false;
                value_ = b;
            }
            const size_t take = pending_ < n - i ? pending_ : n - i;
            std::memset(line + i, value_, take);
            i += take;
            pending_ -= take;
        }
        return true;
    }

private:
    ByteReader* in_;
    bool rle_;
    // Copies of value_ still owed to the caller, kept from one Read to the next.
    size_t pending_ = 0;
    BYTE value_ = 0;
};

} // namespace

int DecodePcx(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image) {
    ByteReader in(data, size);
    const Header h = ReadHeader(&in);
    if (in.Failed() || h.maker != 0x0A || h.encoding > 1) return CODEC_E_FORMAT;
    if (h.xmax < h.xmin || h.ymax < h.ymin) return CODEC_E_SIZE;
    // Both corners belong to the picture: 0 to 639 is 640 pixels wide. The check above keeps the
    // difference from going negative.
    const UINT width = h.xmax - h.xmin + 1u;
    const UINT height = h.ymax - h.ymin + 1u;
    if (const int fit = SizeResult(width, height); fit != CODEC_OK) return fit;
    const UINT planes = h.planes;
    const UINT bpp = h.bitsPerPlane;
    UINT bits;
    // Bits per plane and plane count together choose the depth. Four planes of 8 bits also give
    // 24: the fourth is read with the line but never copied.
    if (bpp == 1 && planes == 1)
        bits = 1;
    else if ((bpp == 1 && planes == 4) || (bpp == 4 && planes == 1))
        bits = 4;
    else if (bpp == 8 && planes == 1)
        bits = 8;
    else if (bpp == 8 && (planes == 3 || planes == 4))
        bits = 24;
    else
        return CODEC_E_FORMAT;
    // Later loops index each plane by pixel up to width, so a plane line shorter than that would
    // be read past its end.
    if (h.lineBytes < PackedRowBytes(width, bpp)) return CODEC_E_FORMAT;

    if (bits == 1 || bits == 4) {
        const UINT n = 1u << bits;
        // The file stores red, green, blue; RGBQUAD starts with blue, hence the reversed offsets.
        for (UINT i = 0; i < n; ++i)
            image->colors[i] =
                RGBQUAD{h.palette16[3 * i + 2], h.palette16[3 * i + 1], h.palette16[3 * i], 0};
        image->colorCount = n;
        // Many 1-bit files leave the header palette empty: black and white.
        if (bits == 1 && std::memcmp(h.palette16, "\0\0\0\0\0\0", 6) == 0) SetGreyRamp(image, 1);
    } else if (bits == 8) {
        // The palette is the last 769 bytes, a 0x0C marker and 256 triples. Requiring 897 bytes
        // keeps it from reaching into the header.
        const BYTE* tail =
            size >= kHeaderBytes + kTailPaletteBytes ? data + size - kTailPaletteBytes : nullptr;
        if (tail && tail[0] == 0x0C) {
            for (UINT i = 0; i < 256; ++i)
                image->colors[i] =
                    RGBQUAD{tail[1 + 3 * i + 2], tail[1 + 3 * i + 1], tail[1 + 3 * i], 0};
            image->colorCount = 256;
        } else {
            SetGreyRamp(image, 8);
        }
    }
    if (const int made = MakeImage(image, width, height, bits, alloc, context); made != CODEC_OK)
        return made;

    LineReader reader(&in, h.encoding == 1);
    // Planes lie one after another, plane c starting at c * lineBytes. They are read in one call,
    // so a run may also cross from one plane into the next.
    std::vector<BYTE> line(static_cast<size_t>(h.lineBytes) * planes);
    for (UINT y = 0; y < height; ++y) {
        if (!reader.Read(line.data(), line.size())) return CODEC_E_FORMAT;
        BYTE* row = ImageRow(image, y);
        if (bits == 24) {
            for (UINT x = 0; x < width; ++x)
                for (UINT c = 0; c < 3; ++c)
                    row[3 * x + 2 - c] = line[c * h.lineBytes + x];
        } else if (planes == 4) {
            // Plane p supplies bit p of the index: bits 1, 0, 1, 0 from planes 0 to 3 make 1 + 4 =
            // 5.
            for (UINT x = 0; x < width; ++x) {
                UINT v = 0;
                for (UINT p = 0; p < 4; ++p)
                    v |= GetIndex(line.data() + p * h.lineBytes, x, 1) << p;
                PutIndex(row, x, 4, v);
            }
        } else {
            // Copies only the picture's bytes, as lineBytes may be larger. Ten 1-bit pixels take 2
            // bytes with 2 bits used in the last, so its mask is 0xC0.
            const size_t bytes = PackedRowBytes(width, bits);
            std::memcpy(row, line.data(), bytes);
            // The file's padding bits past the last pixel are not the picture's.
            if (const UINT used = width * bits % 8; used != 0)
                row[bytes - 1] &= static_cast<BYTE>(0xFF << (8 - used));
        }
    }
    if (bits <= 8) MarkGreyRamp(image);
    return CODEC_OK;
}

namespace {

// One run-length encoded plane line.
void PutRuns(ByteWriter* w, const BYTE* line, size_t n) {
    // Runs stop at 63, the most six bits hold: seventy 05s become FF 05 C7 05.
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 63 && line[i + run] == line[i])
            ++run;
        // A single byte of 0xC0 or above would read back as a count, so it gets a count of 1 in
        // front: C1 is written as C1 C1.
        if (run > 1 || (line[i] & 0xC0) == 0xC0) w->U8(static_cast<BYTE>(0xC0 | run));
        w->U8(line[i]);
        i += run;
    }
}

} // namespace

int EncodePcx(const CODECIMAGE* image, CODECBUFFER* out) {
    if (image->width > kWordLargestSide || image->height > kWordLargestSide) return CODEC_E_SIZE;
    const UINT bits = image->bitCount;
    const UINT planes = bits == 24 ? 3 : bits == 4 ? 4 : 1;
    const UINT bpp = bits == 8 || bits == 24 ? 8 : 1;
    size_t lineBytes = PackedRowBytes(image->width, bpp);
    // Rounds up to an even length, so a plane line of 9 bytes becomes 10; the extra byte stays
    // zero.
    lineBytes += lineBytes & 1;
    ByteWriter w;
    BYTE header[kHeaderBytes] = {};
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = static_cast<BYTE>(bpp);
    // The header holds the last coordinate, not the size; xmin and ymin stay 0 from the cleared
    // array.
    const uint16_t xmax = static_cast<uint16_t>(image->width - 1);
    const uint16_t ymax = static_cast<uint16_t>(image->height - 1);
    std::memcpy(header + 8, &xmax, 2);
    std::memcpy(header + 10, &ymax, 2);
    header[12] = header[14] = 72;
    if (bits <= 4)
        for (UINT i = 0; i < image->colorCount && i < 16; ++i) {
            header[16 + 3 * i] = image->colors[i].rgbRed;
            header[17 + 3 * i] = image->colors[i].rgbGreen;
            header[18 + 3 * i] = image->colors[i].rgbBlue;
        }
    header[65] = static_cast<BYTE>(planes);
    header[66] = static_cast<BYTE>(lineBytes & 0xFF);
    header[67] = static_cast<BYTE>(lineBytes >> 8);
    header[68] = 1;
    w.Put(header, kHeaderBytes);
    std::vector<BYTE> line(lineBytes);
    for (UINT y = 0; y < image->height; ++y) {
        const BYTE* row = ImageRow(image, y);
        for (UINT p = 0; p < planes; ++p) {
            // The buffer is shared by all planes and rows, so clearing it keeps old bytes out of
            // the padding.
            std::fill(line.begin(), line.end(), BYTE{0});
            if (bits == 24) {
                for (UINT x = 0; x < image->width; ++x)
                    line[x] = row[3 * x + 2 - p];
            } else if (bits == 4) {
                for (UINT x = 0; x < image->width; ++x)
                    PutIndex(line.data(), x, 1, GetIndex(row, x, 4) >> p);
            } else {
                std::memcpy(line.data(), row, PackedRowBytes(image->width, bits));
            }
            PutRuns(&w, line.data(), line.size());
        }
    }
    // Always 256 entries, black beyond colorCount, so that the marker sits exactly 769 bytes from
    // the end. Nothing may be written after this.
    if (bits == 8) {
        w.U8(0x0C);
        for (UINT i = 0; i < 256; ++i) {
            const RGBQUAD q = i < image->colorCount ? image->colors[i] : RGBQUAD{0, 0, 0, 0};
            const BYTE entry[3] = {q.rgbRed, q.rgbGreen, q.rgbBlue};
            w.Put(entry, 3);
        }
    }
    return w.Release(out);
}

} // namespace yplat::codec
