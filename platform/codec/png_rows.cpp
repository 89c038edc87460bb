// PNG files of 8-bit samples without interlace (grey, RGB, palette), read
// without libpng: the image data is inflated straight into the image's rows
// and each row is unfiltered where it lies, against the row above it. A
// palette's alpha entries are laid over white.
#include "platform/codec/codec.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace yplat::codec {
namespace {

constexpr BYTE kGrey = 0;
constexpr BYTE kRgb = 2;
constexpr BYTE kPalette = 3;

uint32_t BigEndian32(const BYTE* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

struct Chunk {
    const BYTE* type;
    const BYTE* data;
    uint32_t size;
};

// The file's chunks up to the end of its image data.
struct Layout {
    UINT width = 0;
    UINT height = 0;
    BYTE colourType = 0;
    const BYTE* palette = nullptr;
    UINT paletteCount = 0;
    const BYTE* alpha = nullptr; // tRNS: the palette's first alphaCount entries
    UINT alphaCount = 0;
    std::vector<Chunk> data; // the IDAT chunks in order
};

bool Critical(const Chunk& c) {
    return (c.type[0] & 0x20) == 0;
}

bool Is(const Chunk& c, const char* type) {
    return std::memcmp(c.type, type, 4) == 0;
}

// The next whole chunk; false at the end or past it, or on a critical chunk's
// bad checksum.
bool NextChunk(const BYTE* file, size_t size, size_t& pos, Chunk& c) {
    if (size - pos < 12) return false;
    const uint32_t n = BigEndian32(file + pos);
    if (n > size - pos - 12) return false;
    c = {file + pos + 4, file + pos + 8, n};
    const uLong crc = crc32(crc32(0, nullptr, 0), c.type, n + 4);
    if (Critical(c) && crc != BigEndian32(c.data + n)) return false;
    pos += 12 + static_cast<size_t>(n);
    return true;
}

bool ReadHeader(const Chunk& c, Layout& out) {
    if (!Is(c, "IHDR") || c.size != 13) return false;
    out.width = BigEndian32(c.data);
    out.height = BigEndian32(c.data + 4);
    out.colourType = c.data[9];
    const bool kind =
        out.colourType == kGrey || out.colourType == kRgb || out.colourType == kPalette;
    return c.data[8] == 8 && kind && c.data[10] == 0 && c.data[11] == 0 && c.data[12] == 0;
}

// A file this reader takes: the header first, a palette where one belongs,
// the image data in one run of chunks and no other critical chunk before its
// end. Anything else is libpng's to read or refuse.
bool ReadLayout(const BYTE* file, size_t size, Layout& out) {
    size_t pos = 8;
    Chunk c;
    if (!NextChunk(file, size, pos, c) || !ReadHeader(c, out)) return false;
    while (NextChunk(file, size, pos, c)) {
        if (Is(c, "IDAT")) {
            out.data.push_back(c);
        } else if (!out.data.empty()) {
            break;
        } else if (Is(c, "PLTE")) {
            if (out.palette || c.size == 0 || c.size % 3 != 0 || c.size > 3 * 256) return false;
            out.palette = c.data;
            out.paletteCount = c.size / 3;
        } else if (Is(c, "tRNS")) {
            // A transparent grey or RGB value is libpng's to turn into alpha.
            if (out.colourType != kPalette || !out.palette || c.size > out.paletteCount)
                return false;
            out.alpha = c.data;
            out.alphaCount = c.size;
        } else if (Critical(c)) {
            return false;
        }
    }
    return !out.data.empty() && (out.colourType != kPalette || out.palette);
}

// The image data's stream over its chunks. Its zlib header is checked here
// and the deflate data inflated raw: the checksum after the last row is never
// read, so it is not worked out either.
class Inflater {
public:
    explicit Inflater(const std::vector<Chunk>& chunks) : chunks_(chunks) {
        ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
        BYTE header[2];
        started_ = ok_ && Take(header, 2) && StreamHeader(header[0], header[1]);
    }
    ~Inflater() {
        if (ok_) inflateEnd(&z_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Exactly n bytes of the stream; false when it is damaged or ends first.
    // Inflate is asked before the next chunk is taken: with its input spent it
    // may still hold output, the rest of a match or codes already read. Damage
    // it finds past the n bytes is left to the next read.
    bool Read(BYTE* out, size_t n) {
        z_.next_out = out;
        z_.avail_out = static_cast<uInt>(n);
        while (started_ && z_.avail_out > 0) {
            const int result = inflate(&z_, Z_NO_FLUSH);
            if (z_.avail_out == 0) return true;
            if (result == Z_OK) continue;
            // Without progress, for want of input: the next chunk's.
            if (result != Z_BUF_ERROR || !NextInput()) return false;
        }
        return started_;
    }

private:
    // Deflate, a window of at most 32 KB, a valid check and no dictionary.
    static bool StreamHeader(BYTE method, BYTE flags) {
        return (method & 0x0F) == Z_DEFLATED && (method >> 4) <= 7 &&
               ((method << 8) | flags) % 31 == 0 && (flags & 0x20) == 0;
    }
    // Stream bytes taken past inflate, across chunk ends.
    bool Take(BYTE* out, size_t n) {
        for (; n > 0; --n) {
            if (z_.avail_in == 0 && !NextInput()) return false;
            *out++ = *z_.next_in++;
            --z_.avail_in;
        }
        return true;
    }
    bool NextInput() {
        while (next_ < chunks_.size()) {
            const Chunk& c = chunks_[next_++];
            z_.next_in = const_cast<Bytef*>(c.data);
            z_.avail_in = c.size;
            if (c.size > 0) return true;
        }
        return false;
    }

    const std::vector<Chunk>& chunks_;
    z_stream z_{};
    size_t next_ = 0;
    bool ok_ = false;
    bool started_ = false;
};

BYTE Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    return static_cast<BYTE>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// row[i] += above[i], sixteen bytes at a time.
void AddAbove(BYTE* row, const BYTE* above, size_t n) {
    using Lane = BYTE __attribute__((vector_size(16)));
    size_t i = 0;
    for (; i + sizeof(Lane) <= n; i += sizeof(Lane)) {
        Lane a, b;
        std::memcpy(&a, row + i, sizeof a);
        std::memcpy(&b, above + i, sizeof b);
        a += b;
        std::memcpy(row + i, &a, sizeof a);
    }
    for (; i < n; ++i)
        row[i] = static_cast<BYTE>(row[i] + above[i]);
}

// Undoes a row's filter in place; above is null for the first row (zeros).
// Every filter works sample by sample, so the order of the samples within
// a pixel does not matter as long as both rows share it.
bool Unfilter(BYTE filter, BYTE* row, const BYTE* above, size_t n, size_t bpp) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < n; ++i)
            row[i] = static_cast<BYTE>(row[i] + row[i - bpp]);
        return true;
    case 2:
        if (above) AddAbove(row, above, n);
        return true;
    case 3:
        for (size_t i = 0; i < n; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            row[i] = static_cast<BYTE>(row[i] + ((left + (above ? above[i] : 0)) >> 1));
        }
        return true;
    case 4:
        for (size_t i = 0; i < n; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int up = above ? above[i] : 0;
            const int corner = above && i >= bpp ? above[i - bpp] : 0;
            row[i] = static_cast<BYTE>(row[i] + Paeth(left, up, corner));
        }
        return true;
    default:
        return false;
    }
}

// Red and blue exchanged, as the image keeps its samples.
void SwapRedBlue(BYTE* row, UINT width) {
    for (UINT x = 0; x < width; ++x, row += 3) {
        const BYTE red = row[0];
        row[0] = row[2];
        row[2] = red;
    }
}

void TakeColours(const Layout& layout, CODECIMAGE* image) {
    if (layout.colourType == kGrey) SetGreyRamp(image, 8);
    if (layout.colourType != kPalette) return;
    image->colorCount = layout.paletteCount;
    for (UINT i = 0; i < layout.paletteCount; ++i) {
        const BYTE* p = layout.palette + 3 * i;
        image->colors[i] = RGBQUAD{p[2], p[1], p[0], 0};
    }
    if (layout.alpha) ColoursOverWhite(image->colors, layout.alpha, layout.alphaCount);
}

int ReadRows(const Layout& layout, CODECIMAGE* image) {
    const size_t bpp = layout.colourType == kRgb ? 3 : 1;
    const size_t rowBytes = bpp * layout.width;
    Inflater stream(layout.data);
    for (UINT y = 0; y < layout.height; ++y) {
        BYTE filter = 0;
        BYTE* row = ImageRow(image, y);
        if (!stream.Read(&filter, 1) || !stream.Read(row, rowBytes)) return CODEC_E_FORMAT;
        if (bpp == 3) SwapRedBlue(row, layout.width);
        if (!Unfilter(filter, row, y > 0 ? ImageRow(image, y - 1) : nullptr, rowBytes, bpp))
            return CODEC_E_FORMAT;
    }
    return CODEC_OK;
}

} // namespace

bool DecodePngRows(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
                   CODECIMAGE* image, int* result) {
    Layout layout;
    if (!ReadLayout(data, size, layout)) return false;
    const UINT bits = layout.colourType == kRgb ? 24 : 8;
    *result = MakeImage(image, layout.width, layout.height, bits, alloc, context);
    if (*result != CODEC_OK) return true;
    TakeColours(layout, image);
    *result = ReadRows(layout, image);
    if (layout.colourType == kPalette) MarkGreyRamp(image);
    return true;
}

} // namespace yplat::codec
