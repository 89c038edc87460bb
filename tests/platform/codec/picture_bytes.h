// Picture files for the codec, picture-file and import tests: a scene of four
// flat quarters with an optional transparent band, assembled byte by byte as
// BMP, PNG, GIF, TIFF, ICO and TGA variants, or written by the platform's
// encoders (JPEG files then given an EXIF orientation).
#pragma once

#include "platform/wincodec.h"
#include "tests/platform/codec/codec_bytes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace picturebytes {

using codectest::Be32;
using codectest::Bytes;
using codectest::Le16;
using codectest::Le32;

// Builds small picture files in memory from one Scene, so that a decoder's output can be checked
// against colours known in advance. Scene answers what a pixel looks like, as a colour, a palette
// index or a clear mark, and the format writers ask it pixel by pixel. BitPacker packs the samples
// of BMP, PNG and icon mask rows. The writers work out sizes and offsets themselves, so header
// fields and the data after them must change together. Encoded differs: it hands pixels to
// CodecEncode and, for a turned JPEG, inserts an EXIF segment.
inline void Be16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

// The picture as it is seen: quarters top-left, top-right, bottom-left and
// bottom-right, and rows 20 to 27 clear when it has a band.
struct Scene {
    int width = 64;
    int height = 48;
    COLORREF quarters[4] = {};
    bool band = false;
    BYTE clearAlpha = 0; // the band's alpha where the kind stores alpha

    // The band crosses the middle of the default 48 rows: rows 20 to 23 lie in the upper quarters
    // and 24 to 27 in the lower ones.
    static constexpr int kBandTop = 20;
    static constexpr int kBandBottom = 27;

    bool Clear(int, int y) const { return band && y >= kBandTop && y <= kBandBottom; }
    // Adds 2 for the lower half and 1 for the right half. In a 64 by 48 scene, pixel (40, 30) is
    // in quarter 2 + 1 = 3.
    int Quarter(int x, int y) const { return (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0); }
    // The colour at a pixel; a clear pixel's colour is black.
    COLORREF At(int x, int y) const { return Clear(x, y) ? RGB(0, 0, 0) : quarters[Quarter(x, y)]; }
    // The distinct quarter colours, then black for the clear pixels.
    std::vector<COLORREF> Palette() const {
        std::vector<COLORREF> out;
        // Equal quarters share one entry, so a scene of a single colour has a palette of 1, or 2
        // with a band.
        for (COLORREF c : quarters)
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        // Black is added even when a quarter is black too, so the clear pixels keep an entry of
        // their own and it is the last one. The PNG and GIF writers rely on that position for
        // their transparency.
        if (band) out.push_back(RGB(0, 0, 0));
        return out;
    }
    std::uint32_t Index(int x, int y) const {
        const std::vector<COLORREF> p = Palette();
        // Clear pixels take the last entry directly; a search for black could stop at a black
        // quarter's entry.
        if (Clear(x, y)) return static_cast<std::uint32_t>(p.size() - 1);
        return static_cast<std::uint32_t>(std::find(p.begin(), p.end(), At(x, y)) - p.begin());
    }
};

// Packs samples of 1, 2, 4, 8 or 16 bits, the first in the highest bits.
class BitPacker {
public:
    // Holds a reference, so the output must outlive the packer.
    BitPacker(Bytes& out, int bits) : out_(out), bits_(bits) {}
    // A last partial byte reaches the output here. Callers therefore end the packer's scope before
    // they measure or pad the row.
    ~BitPacker() { Flush(); }
    void Put(std::uint32_t v) {
        // 16-bit samples bypass the accumulator and go out high byte first, as PNG wants them.
        if (bits_ == 16) return Be16(out_, v);
        // Extra high bits are cut off, so an index too large for the depth would turn into another
        // index. At 4 bits, 3 and then 10 give the byte 0x3A.
        acc_ = (acc_ << bits_) | (v & ((1u << bits_) - 1));
        used_ += bits_;
        // The test for exactly 8 works because 1, 2, 4 and 8 all divide 8; a width of 3 would step
        // over it.
        if (used_ == 8) Flush();
    }
    void Flush() {
        if (!used_) return;
        // Moves the used bits to the top and leaves zeros below: samples 1, 0, 1 of one bit become
        // 0xA0.
        out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - used_)));
        acc_ = 0;
        used_ = 0;
    }

private:
    Bytes& out_;
    int bits_;
    std::uint32_t acc_ = 0;
    int used_ = 0;
};

// ---- BMP ------------------------------------------------------------------------------------

enum class BmpKind { Plain, TopDown, Rle, BitFields565, BitFields888, Core };

// Drops the low 3 bits of each channel and puts red highest. RGB(255, 255, 0) becomes 0x7FE0.
inline std::uint32_t Pack555(COLORREF c) {
    return ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
}

// Green keeps 6 bits here, so red moves up by one. RGB(255, 255, 0) becomes 0xFFE0.
inline std::uint32_t Pack565(COLORREF c) {
    return ((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3);
}

// One stored row, padded to 4 bytes.
inline Bytes BmpRow(const Scene& s, int y, int bits, BmpKind kind) {
    Bytes row;
    {
        // Serves the palette depths; above 8 bits nothing is put into it and it adds no byte. The
        // block around it ends before the padding, so that a partial byte is in the row when its
        // length is rounded up.
        BitPacker indices(row, bits <= 8 ? bits : 8);
        for (int x = 0; x < s.width; ++x) {
            const COLORREF c = s.At(x, y);
            if (bits <= 8) {
                indices.Put(s.Index(x, y));
            } else if (bits == 16) {
                // The layout must agree with the header: 565 needs the masks that Bmp writes,
                // while 555 is what a 16-bit BMP without masks means.
                Le16(row, kind == BmpKind::BitFields565 ? Pack565(c) : Pack555(c));
            } else {
                row.insert(row.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
                if (bits == 32) row.push_back(0);
            }
        }
    }
    // Rounds the length up to a multiple of 4: 10 pixels of 24 bits take 30 bytes and are stored
    // as 32.
    row.resize((row.size() + 3) / 4 * 4, 0);
    return row;
}

// RLE8 or RLE4 runs of one row: each pixel run cut at 254 pixels.
inline void RleRow(Bytes& out, const Scene& s, int y, int bits) {
    int x = 0;
    while (x < s.width) {
        const std::uint32_t v = s.Index(x, y);
        int n = 1;
        while (x + n < s.width && n < 254 && s.Index(x + n, y) == v)
            ++n;
        out.push_back(static_cast<std::uint8_t>(n));
        // An RLE4 byte holds two pixels, and v * 17 puts the index in both halves: 3 becomes 0x33.
        out.push_back(static_cast<std::uint8_t>(bits == 4 ? v * 17 : v));
        x += n;
    }
    // The pair 0, 0 ends the line. A default row across two different quarters is 32, left index,
    // 32, right index, 0, 0.
    out.insert(out.end(), {0, 0});
}

inline Bytes Bmp(const Scene& s, int bits, BmpKind kind = BmpKind::Plain) {
    const bool core = kind == BmpKind::Core;
    const bool fields = kind == BmpKind::BitFields565 || kind == BmpKind::BitFields888;
    // The header's codes are 1 for RLE8, 2 for RLE4, 3 for bit fields and 0 for plain rows. Rle is
    // therefore meant for 8 or 4 bits.
    const std::uint32_t compression = kind == BmpKind::Rle ? (bits == 8 ? 1 : 2) : fields ? 3 : 0;
    Bytes table;
    if (bits <= 8) {
        const std::vector<COLORREF> p = s.Palette();
        // The table is written at full size, 16 entries for 4 bits, because the colour count in
        // the header stays 0, which means all of them. The scene's palette has to fit the depth,
        // since colours beyond the table are left out.
        for (int i = 0; i < (1 << bits); ++i) {
            const COLORREF c = i < static_cast<int>(p.size()) ? p[i] : RGB(0, 0, 0);
            table.insert(table.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
            // The core header's palette has entries of 3 bytes, the later one's has 4.
            if (!core) table.push_back(0);
        }
    }
    // The three masks follow the 40-byte header. Keeping them in the table counts them into the
    // pixel offset.
    if (fields) {
        const bool six = kind == BmpKind::BitFields565;
        for (std::uint32_t m : six ? std::vector<std::uint32_t>{0xF800, 0x07E0, 0x001F}
                                   : std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF})
            Le32(table, m);
    }
    Bytes pixels;
    for (int r = 0; r < s.height; ++r) {
        // Rows are stored from the bottom up, so the first one is y = 47 of 48, unless the kind is
        // TopDown.
        const int y = kind == BmpKind::TopDown ? r : s.height - 1 - r;
        if (kind == BmpKind::Rle) {
            RleRow(pixels, s, y, bits);
            continue;
        }
        const Bytes row = BmpRow(s, y, bits, kind);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    // The pair 0, 1 marks the end of the run-length data.
    if (kind == BmpKind::Rle) pixels.insert(pixels.end(), {0, 1});
    Bytes info;
    if (core) {
        Le32(info, 12);
        Le16(info, static_cast<std::uint32_t>(s.width));
        Le16(info, static_cast<std::uint32_t>(s.height));
        Le16(info, 1);
        Le16(info, static_cast<std::uint32_t>(bits));
    } else {
        Le32(info, 40);
        Le32(info, static_cast<std::uint32_t>(s.width));
        // A negative height tells the reader that the rows start at the top.
        Le32(info, static_cast<std::uint32_t>(kind == BmpKind::TopDown ? -s.height : s.height));
        Le16(info, 1);
        Le16(info, static_cast<std::uint32_t>(bits));
        Le32(info, compression);
        Le32(info, static_cast<std::uint32_t>(pixels.size()));
        // The four zeros are the two resolutions, the number of colours used and the number of
        // important ones.
        for (int i = 0; i < 4; ++i)
            Le32(info, 0);
    }
    // The file header takes 14 bytes. A plain 24-bit file has its pixels at 14 + 40 = 54, an 8-bit
    // one at 54 + 256 * 4 = 1078. The parts must be appended below in the order this sum assumes.
    const auto offset = static_cast<std::uint32_t>(14 + info.size() + table.size());
    Bytes file = {'B', 'M'};
    Le32(file, static_cast<std::uint32_t>(offset + pixels.size()));
    Le32(file, 0);
    Le32(file, offset);
    for (const Bytes* part : {&info, &table, &pixels})
        file.insert(file.end(), part->begin(), part->end());
    return file;
}

// ---- PNG ------------------------------------------------------------------------------------

struct PngKind {
    std::uint8_t colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    std::uint8_t depth = 8;
    bool trns = false; // a tRNS chunk marks the clear pixels' value
    bool interlaced = false;
};

// Grey pictures store the red channel of the scene.
inline void PngPixel(const Scene& s, const PngKind& k, int x, int y, BitPacker& out) {
    const COLORREF c = s.At(x, y);
    const bool clear = s.Clear(x, y);
    // Fits an 8-bit value to the depth. At 16 bits, 255 * 257 = 65535 keeps full white full; at 4
    // bits, 96 >> 4 = 6.
    const auto scaled = [&](std::uint32_t v) {
        return k.depth == 16 ? v * 257 : v >> (8 - std::min<int>(k.depth, 8));
    };
    switch (k.colourType) {
    case 3:
        // An index is a position in PLTE and not a brightness, so it is not scaled.
        out.Put(s.Index(x, y));
        break;
    case 0:
    case 4:
        out.Put(scaled(GetRValue(c)));
        if (k.colourType == 4) out.Put(scaled(clear ? s.clearAlpha : 255));
        break;
    default:
        for (std::uint32_t v : {GetRValue(c), GetGValue(c), GetBValue(c)})
            out.Put(scaled(v));
        if (k.colourType == 6) out.Put(scaled(clear ? s.clearAlpha : 255));
        break;
    }
}

// The filtered rows of one sub-image (every row of filter 0).
inline void PngRows(const Scene& s, const PngKind& k, int x0, int y0, int dx, int dy, Bytes& raw) {
    // A pass that starts outside a small picture has no rows at all. Without this check, a picture
    // 4 pixels wide would get filter bytes for the pass that starts at column 4.
    if (x0 >= s.width || y0 >= s.height) return;
    for (int y = y0; y < s.height; y += dy) {
        raw.push_back(0);
        // Made anew for each row, so its destructor fills up the last byte and the next filter
        // byte starts on a byte boundary.
        BitPacker out(raw, k.depth);
        for (int x = x0; x < s.width; x += dx)
            PngPixel(s, k, x, y, out);
    }
}

inline Bytes Png(const Scene& s, const PngKind& k) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Be32(header, static_cast<std::uint32_t>(s.width));
    Be32(header, static_cast<std::uint32_t>(s.height));
    // After depth and colour type come compression 0, filter method 0 and the interlace flag,
    // where 1 means Adam7.
    header.insert(header.end(),
                  {k.depth, k.colourType, 0, 0, static_cast<std::uint8_t>(k.interlaced)});
    codectest::PngChunk(file, "IHDR", header);
    const std::vector<COLORREF> palette = s.Palette();
    if (k.colourType == 3) {
        Bytes plte, alpha;
        for (COLORREF c : palette) {
            plte.insert(plte.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
            alpha.push_back(255);
        }
        codectest::PngChunk(file, "PLTE", plte);
        // The last entry belongs to the band. In a scene without one it is a quarter's colour, so
        // a palette file with trns needs a banded scene.
        alpha.back() = s.clearAlpha;
        // tRNS must stand after PLTE and before IDAT. For a palette it holds one alpha per entry;
        // for grey or RGB it holds one 16-bit value per channel at any depth, hence the 2 or 6
        // bytes below.
        if (k.trns) codectest::PngChunk(file, "tRNS", alpha);
    } else if (k.trns) {
        // Black, the clear pixels' colour, is transparent.
        codectest::PngChunk(file, "tRNS", Bytes(k.colourType == 0 ? 2 : 6, 0));
    }
    Bytes raw;
    if (!k.interlaced) {
        PngRows(s, k, 0, 0, 1, 1, raw);
    } else {
        // The seven Adam7 passes as first column, first row, column step and row step. The first
        // one takes 8 by 6 pixels from a 64 by 48 scene.
        static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : kPass)
            PngRows(s, k, p[0], p[1], p[2], p[3], raw);
    }
    codectest::PngChunk(file, "IDAT", codectest::Stored(raw));
    codectest::PngChunk(file, "IEND", {});
    return file;
}

// ---- GIF ------------------------------------------------------------------------------------

// Codes of 9 bits LSB first, a clear code before every 254 indices so that
// the code width never grows.
inline Bytes GifCodes(const Scene& s) {
    Bytes packed;
    std::uint32_t acc = 0;
    int used = 0;
    // Adds a code above the waiting bits and sends out the full low bytes. The clear code 256
    // gives the byte 0x00 and leaves a single 1 bit, which becomes the lowest bit of the next
    // byte.
    const auto code = [&](std::uint32_t c) {
        acc |= c << used;
        used += 9;
        while (used >= 8) {
            packed.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            used -= 8;
        }
    };
    int run = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // A decoder adds an entry for each index after the first, so 254 indices fill entries
            // 258 to 510. That stays below 512, where codes would become 10 bits wide.
            if (run++ % 254 == 0) code(256);
            code(s.Index(x, y));
        }
    // With 8-bit symbols, 256 is the clear code and 257 ends the data.
    code(257);
    if (used) packed.push_back(static_cast<std::uint8_t>(acc));
    // The minimum code size is 8 although the colour table has 8 entries; this is what makes the
    // codes 9 bits wide.
    Bytes blocks = {8};
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        // A length byte allows at most 255 bytes in a block. The default scene packs into 3472
        // bytes: 13 full blocks and one of 157.
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        blocks.push_back(static_cast<std::uint8_t>(n));
        blocks.insert(blocks.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                      packed.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // An empty block ends the image data.
    blocks.push_back(0);
    return blocks;
}

// A GIF of one frame with an 8-entry table; the clear pixels' entry is the
// transparent index of a graphic control extension.
inline Bytes Gif(const Scene& s) {
    Bytes file = {'G', 'I', 'F', '8', '9', 'a'};
    Le16(file, static_cast<std::uint32_t>(s.width));
    Le16(file, static_cast<std::uint32_t>(s.height));
    // 0xA2 announces a global colour table with size field 2, which means 2 to the power of 2 + 1
    // = 8 entries. Background index and aspect ratio are 0.
    file.insert(file.end(), {0xA2, 0, 0});
    std::vector<COLORREF> palette = s.Palette();
    palette.resize(8, RGB(0, 0, 0));
    for (COLORREF c : palette)
        file.insert(file.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    // Counted from the unpadded palette, since the last of the 8 padded entries is filler. With
    // four different quarters and a band this is 4; without a band it would make a quarter's
    // colour transparent.
    const auto transparent = static_cast<std::uint8_t>(s.Palette().size() - 1);
    file.insert(file.end(), {0x21, 0xF9, 4, 1, 0, 0, transparent, 0});
    file.push_back(0x2C);
    // One 32-bit zero stands for two 16-bit fields, the frame's left and top.
    Le32(file, 0);
    Le16(file, static_cast<std::uint32_t>(s.width));
    Le16(file, static_cast<std::uint32_t>(s.height));
    file.push_back(0);
    const Bytes codes = GifCodes(s);
    file.insert(file.end(), codes.begin(), codes.end());
    file.push_back(0x3B);
    return file;
}

// ---- TIFF -----------------------------------------------------------------------------------

// An uncompressed RGBA TIFF in one strip, alpha unassociated.
inline Bytes TiffRgba(const Scene& s) {
    Bytes pixels;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const COLORREF c = s.At(x, y);
            pixels.insert(pixels.end(),
                          {GetRValue(c), GetGValue(c), GetBValue(c),
                           static_cast<std::uint8_t>(s.Clear(x, y) ? s.clearAlpha : 255)});
        }
    const std::uint32_t w = static_cast<std::uint32_t>(s.width);
    const std::uint32_t h = static_cast<std::uint32_t>(s.height);
    struct Tag {
        std::uint16_t id, type;
        std::uint32_t count, value;
    };
    // Must equal the number of tags below, because the offsets and the directory's count both come
    // from it.
    const std::uint32_t entries = 11;
    // The directory starts at 8 and takes 2 + 12 * 11 + 4 = 138 bytes, so the four sample depths
    // lie at 146 and the pixels at 154.
    const std::uint32_t ifd = 8, bitsAt = ifd + 2 + 12 * entries + 4, pixelsAt = bitsAt + 8;
    // Tags stand in ascending order, as TIFF requires. Four 16-bit depths do not fit the 4-byte
    // value field, so tag 258 holds their offset, while single values are stored in place. The 2
    // in tag 338 declares unassociated alpha.
    const Tag tags[] = {{256, 4, 1, w}, {257, 4, 1, h}, {258, 3, 4, bitsAt},
                        {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 1, pixelsAt},
                        {277, 3, 1, 4}, {278, 4, 1, h}, {279, 4, 1, w * h * 4},
                        {284, 3, 1, 1}, {338, 3, 1, 2}};
    Bytes file = {'I', 'I', 42, 0};
    Le32(file, ifd);
    Le16(file, entries);
    for (const Tag& t : tags) {
        Le16(file, t.id);
        Le16(file, t.type);
        Le32(file, t.count);
        Le32(file, t.value);
    }
    // No further directory follows. The depths must come directly after this, where bitsAt points.
    Le32(file, 0);
    for (int i = 0; i < 4; ++i)
        Le16(file, 8);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// ---- ICO ------------------------------------------------------------------------------------

// One DIB entry of 8, 24 or 32 bits. With alpha (32 bits) the clear pixels
// have alpha 0, else the AND mask marks them.
inline Bytes Ico(const Scene& s, int bits) {
    Bytes body;
    Le32(body, 40);
    Le32(body, static_cast<std::uint32_t>(s.width));
    // An icon's DIB states twice the height, as it counts the colour rows and the mask rows: 96
    // for a scene of 48.
    Le32(body, static_cast<std::uint32_t>(2 * s.height));
    Le16(body, 1);
    Le16(body, static_cast<std::uint32_t>(bits));
    for (int i = 0; i < 6; ++i)
        Le32(body, 0);
    if (bits == 8) {
        std::vector<COLORREF> p = s.Palette();
        // Filled up to 256 entries because the colour count in the header is 0, which stands for
        // the full table.
        p.resize(256, RGB(0, 0, 0));
        for (COLORREF c : p)
            body.insert(body.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
    for (int y = s.height - 1; y >= 0; --y) {
        Bytes row;
        for (int x = 0; x < s.width; ++x) {
            const COLORREF c = s.At(x, y);
            if (bits == 8) {
                row.push_back(static_cast<std::uint8_t>(s.Index(x, y)));
                continue;
            }
            row.insert(row.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
            // The band's alpha is taken from the scene, so a clearAlpha of 128 is stored as 128.
            if (bits == 32) row.push_back(s.Clear(x, y) ? s.clearAlpha : 255);
        }
        row.resize((row.size() + 3) / 4 * 4, 0);
        body.insert(body.end(), row.begin(), row.end());
    }
    // The mask follows the colour rows, also from the bottom up, with one bit per pixel. At 32
    // bits it is written as all zeros, since the alpha channel marks the band.
    for (int y = s.height - 1; y >= 0; --y) {
        Bytes row;
        {
            BitPacker mask(row, 1);
            for (int x = 0; x < s.width; ++x)
                mask.Put(bits != 32 && s.Clear(x, y) ? 1 : 0);
        }
        row.resize((row.size() + 3) / 4 * 4, 0);
        body.insert(body.end(), row.begin(), row.end());
    }
    Bytes file;
    Le16(file, 0);
    Le16(file, 1);
    Le16(file, 1);
    // Width and height have one byte each here, so the scene's sides must stay below 256 to be
    // stored as they are.
    file.insert(file.end(),
                {static_cast<std::uint8_t>(s.width), static_cast<std::uint8_t>(s.height), 0, 0});
    Le16(file, 1);
    Le16(file, static_cast<std::uint32_t>(bits));
    Le32(file, static_cast<std::uint32_t>(body.size()));
    // The data starts after the 6-byte header and one 16-byte directory entry.
    Le32(file, 22);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// ---- TGA ------------------------------------------------------------------------------------

// A run-length coded true-colour Targa of 32 bits (8 of alpha), rows from the top.
inline Bytes TgaRgba(const Scene& s) {
    // Type 10 is run-length coded true colour. The other zeros mean no identification text and no
    // colour map, so the packets start right after the 18-byte header.
    Bytes file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Le16(file, static_cast<std::uint32_t>(s.width));
    Le16(file, static_cast<std::uint32_t>(s.height));
    // 0x28 combines 8 alpha bits with 0x20, which puts the first row at the top.
    file.insert(file.end(), {32, 0x28});
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width;) {
            int n = 1;
            // Comparing colours is enough to share one alpha across a run, because Clear depends
            // on the row alone. Runs end with the row and at 128 pixels, the most a packet can
            // hold.
            while (x + n < s.width && n < 128 && s.At(x + n, y) == s.At(x, y))
                ++n;
            const COLORREF c = s.At(x, y);
            // The high bit marks a run and the low seven bits hold its length less one: 32 pixels
            // give 0x9F, a clear row of 64 gives 0xBF.
            file.insert(file.end(),
                        {static_cast<std::uint8_t>(0x80 | (n - 1)), GetBValue(c), GetGValue(c),
                         GetRValue(c),
                         static_cast<std::uint8_t>(s.Clear(x, y) ? s.clearAlpha : 255)});
            x += n;
        }
    return file;
}

// ---- The platform's encoders, JPEG with EXIF -------------------------------------------

// The stored pixel of a picture seen as `s` under EXIF orientation 1 to 8: the
// stored picture turned and mirrored by the orientation is the scene.
inline COLORREF StoredColour(const Scene& s, int orientation, int x, int y) {
    // The last column and row of the scene as seen. For orientations 5 to 8 the stored picture has
    // its sides swapped, so x runs over the scene's height and y over its width.
    const int w = s.width - 1, h = s.height - 1;
    switch (orientation) {
    case 2:
        return s.At(w - x, y);
    case 3:
        return s.At(w - x, h - y);
    case 4:
        return s.At(x, h - y);
    case 5:
        return s.At(y, x);
    case 6:
        // The stored pixel (0, 0) comes from (63, 0) of a 64 by 48 scene, its top right corner, so
        // the first stored row is the right edge as seen.
        return s.At(w - y, x);
    case 7:
        return s.At(w - y, h - x);
    case 8:
        return s.At(y, h - x);
    default:
        return s.At(x, y);
    }
}

// An APP1 segment holding only IFD0's orientation, in either byte order.
inline Bytes ExifOrientation(int orientation, bool bigEndian) {
    Bytes tiff = bigEndian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    const auto u16 = [&](std::uint32_t v) { bigEndian ? Be16(tiff, v) : Le16(tiff, v); };
    const auto u32 = [&](std::uint32_t v) { bigEndian ? Be32(tiff, v) : Le32(tiff, v); };
    // The directory starts at offset 8, right behind the TIFF header, and has one entry.
    u32(8);
    u16(1);
    u16(0x0112);
    u16(3);
    u32(1);
    // A 16-bit value occupies the first two bytes of the 4-byte field in both byte orders, so the
    // filler comes after it.
    u16(static_cast<std::uint32_t>(orientation));
    u16(0);
    u32(0);
    Bytes segment = {0xFF, 0xE1};
    // The length is big-endian whatever the TIFF part uses. It counts itself, the 6-byte Exif mark
    // and the 26 TIFF bytes, 34 in all, but not the FF E1 marker.
    Be16(segment, static_cast<std::uint32_t>(2 + 6 + tiff.size()));
    segment.insert(segment.end(), {'E', 'x', 'i', 'f', 0, 0});
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    return segment;
}

// The scene as the platform's encoder writes it: 24 bits, or 8 bits over the
// scene's palette; for JPEG stored for an EXIF orientation and given the
// orientation's segment after the start of image.
inline Bytes Encoded(CODECFORMAT format, const Scene& s, UINT bits, int orientation = 1) {
    // Orientations 5 to 8 swap the sides: a 64 by 48 scene is stored 48 wide and 64 high. Formats
    // other than JPEG get no orientation segment, so they should keep orientation 1.
    const bool turned = orientation >= 5;
    const int w = turned ? s.height : s.width, h = turned ? s.width : s.height;
    // Rounds the row up to 4 bytes; 48 pixels of 24 bits need 144 and stay so.
    const std::size_t stride = (static_cast<std::size_t>(w) * bits / 8 + 3) / 4 * 4;
    std::vector<BYTE> pixels(stride * static_cast<std::size_t>(h));
    CODECIMAGE image{};
    const std::vector<COLORREF> palette = s.Palette();
    if (bits == 8) {
        image.colorCount = static_cast<UINT>(palette.size());
        for (std::size_t i = 0; i < palette.size(); ++i)
            image.colors[i] =
                RGBQUAD{GetBValue(palette[i]), GetGValue(palette[i]), GetRValue(palette[i]), 0};
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = StoredColour(s, orientation, x, y);
            BYTE* p = pixels.data() + stride * static_cast<std::size_t>(y) + x * bits / 8;
            if (bits == 8) {
                *p = static_cast<BYTE>(std::find(palette.begin(), palette.end(), c) -
                                       palette.begin());
                continue;
            }
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    image.width = static_cast<UINT>(w);
    image.height = static_cast<UINT>(h);
    image.bitCount = bits;
    // The image borrows these pixels, so the vector has to live until CodecEncode returns.
    image.bits = pixels.data();
    image.stride = static_cast<ptrdiff_t>(stride);
    CODECBUFFER out{};
    // A refused or failed encode shows up as an empty file, which callers can test for.
    if (CodecEncode(format, &image, 95, &out) != CODEC_OK) return {};
    // The bytes are copied before the codec's buffer is freed.
    Bytes file(out.data, out.data + out.size);
    CodecFreeBuffer(&out);
    if (format == CODEC_JPEG && orientation != 1) {
        // Odd orientations are written big-endian and even ones little-endian, so a test that runs
        // through 2 to 8 covers both orders.
        const Bytes exif = ExifOrientation(orientation, orientation % 2 == 1);
        // The first two bytes are the start-of-image marker, and the segment has to follow it.
        file.insert(file.begin() + 2, exif.begin(), exif.end());
    }
    return file;
}

} // namespace picturebytes
