// libFuzzer target: the PNG reader's own path for 8-bit grey, RGB and palette
// files without interlace, on whole and on damaged files. The first 16 bytes
// choose the header, how the image data is split into chunks and how the file
// is damaged; the rest gives the palette and the filtered rows. The file is
// assembled with valid checksums (so that the damage reaches the reader): the
// data may be cut short or run long, its stream damaged, split into chunks of a
// few bytes with empty and ancillary chunks among them, an image data chunk's
// checksum spoilt and the file ended early.
//
// The image data the reader gets is the first run of image data chunks that
// are whole and sound; inflated, as much of it as inflates, it must give every
// row, and the rows unfiltered a byte at a time must then equal what is read.
// Otherwise, or on a filter type past 4, the read must fail.
#include "tests/fuzz/codec_fuzz.h"
#include "tests/fuzz/fuzz_options.h"

#include "platform/wingzip.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc(const std::uint8_t* p, size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The input's first bytes.
struct Controls {
    std::uint8_t colourType; // 0 grey, 2 RGB, 3 palette
    std::uint32_t width, height;
    int channels;
    int paletteCount;
    std::uint8_t split;       // bit 7: pieces of 1 to 8 bytes, else 1 to 4 parts
    std::uint8_t flags;       // the k* bits
    std::uint16_t dataChange; // bytes the filtered data is cut short or runs long by
    std::uint16_t damageAt;   // where the stream is damaged
    std::uint8_t damage;      // the bits flipped there
    std::uint8_t ancillary;   // bits 0-3: after the header, before, among, after the data
    std::uint8_t empty;       // bits 0-2: empty data chunks before, among, after the data
    std::uint8_t among;       // which data chunk the chunks among the data follow
    std::uint16_t fileCut;    // bytes cut off the file's end
};

constexpr size_t kControls = 16;
constexpr std::uint8_t kLooseFilters = 1, kDataShort = 2, kDataLong = 4, kDamage = 8, kCutFile = 16,
                       kSpoilCrc = 32;

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

Controls ReadControls(const std::uint8_t* d) {
    static const std::uint8_t kTypes[3] = {0, 2, 3};
    Controls c{};
    c.colourType = kTypes[d[0] % 3];
    c.channels = c.colourType == 2 ? 3 : 1;
    c.width = 1 + d[1] % 64;
    c.height = 1 + d[2] % 64;
    c.split = d[3];
    c.paletteCount = c.colourType == 3 ? 1 + d[4] : 0;
    c.flags = d[5];
    c.dataChange = Get16(d + 6);
    c.damageAt = Get16(d + 8);
    c.damage = d[10] ? d[10] : 0xFF;
    c.ancillary = d[11];
    c.empty = d[12];
    c.among = d[13];
    c.fileCut = Get16(d + 14);
    return c;
}

// The filtered rows from the input, cut short or run long as the controls say.
Bytes FilteredData(const Controls& c, const std::uint8_t*& p, const std::uint8_t* end) {
    const size_t rowBytes = static_cast<size_t>(c.width) * c.channels;
    const size_t whole = (rowBytes + 1) * c.height;
    size_t n = whole;
    if (c.flags & kDataShort) n -= 1 + c.dataChange % whole;
    if (c.flags & kDataLong) n += 1 + c.dataChange % 64;
    Bytes raw(n);
    for (auto& b : raw)
        b = p < end ? *p++ : 0;
    if (!(c.flags & kLooseFilters))
        for (size_t at = 0; at < raw.size(); at += rowBytes + 1)
            raw[at] %= 5;
    return raw;
}

// A chunk of the file, its body a view; for image data, where its part of
// the stream ends.
struct Chunk {
    const char* type;
    const std::uint8_t* data;
    size_t size;
    size_t streamEnd = 0;
    bool spoilt = false;
};

bool IsData(const Chunk& k) {
    return std::memcmp(k.type, "IDAT", 4) == 0;
}

// The stream split into image data chunks, with the empty ones the controls ask for.
std::vector<Chunk> DataChunks(const Controls& c, const Bytes& packed) {
    const size_t step =
        c.split & 0x80 ? 1 + (c.split >> 2) % 8 : packed.size() / (1 + c.split % 4) + 1;
    std::vector<Chunk> out;
    out.reserve(packed.size() / step + 8);
    for (size_t at = 0; at < packed.size(); at += step) {
        const size_t end = std::min(at + step, packed.size());
        out.push_back({"IDAT", packed.data() + at, end - at, end});
    }
    const auto empty = [&](size_t i) {
        out.insert(out.begin() + i, {"IDAT", nullptr, 0, i ? out[i - 1].streamEnd : 0});
    };
    const size_t among = 1 + c.among % out.size();
    if (c.empty & 4) empty(out.size());
    if (c.empty & 2) empty(among);
    if (c.empty & 1) empty(0);
    if (c.flags & kSpoilCrc) out[(c.among >> 4) % out.size()].spoilt = true;
    return out;
}

// The chunks of the file, the header chunk's body of 13 bytes given.
std::vector<Chunk> Chunks(const Controls& c, const std::uint8_t* header, const Bytes& palette,
                          const Bytes& packed) {
    static const std::uint8_t kText[] = {'k', 0, 'v'};
    static const std::uint8_t kGamma[] = {0, 0, 0xB1, 0x8F};
    const Chunk text{"tEXt", kText, sizeof kText};
    std::vector<Chunk> data = DataChunks(c, packed);
    if (c.ancillary & 4) data.insert(data.begin() + 1 + c.among % data.size(), text);
    std::vector<Chunk> out;
    out.reserve(data.size() + 6);
    out.push_back({"IHDR", header, 13});
    if (c.ancillary & 1) out.push_back(text);
    if (c.colourType == 3) out.push_back({"PLTE", palette.data(), palette.size()});
    if (c.ancillary & 2) out.push_back({"gAMA", kGamma, sizeof kGamma});
    out.insert(out.end(), data.begin(), data.end());
    if (c.ancillary & 8) out.push_back(text);
    out.push_back({"IEND", nullptr, 0});
    return out;
}

std::uint8_t* Put32(std::uint8_t* out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        *out++ = static_cast<std::uint8_t>(v >> shift);
    return out;
}

// The file, and after each chunk the offset of its end.
Bytes Assemble(const std::vector<Chunk>& chunks, std::vector<size_t>& ends) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    size_t size = sizeof kSignature;
    for (const Chunk& k : chunks)
        size += 12 + k.size;
    Bytes file(size);
    std::memcpy(file.data(), kSignature, sizeof kSignature);
    std::uint8_t* p = file.data() + sizeof kSignature;
    ends.reserve(chunks.size());
    for (const Chunk& k : chunks) {
        p = Put32(p, static_cast<std::uint32_t>(k.size));
        std::uint8_t* body = p;
        std::memcpy(p, k.type, 4);
        if (k.size) std::memcpy(p + 4, k.data, k.size);
        p = Put32(p + 4 + k.size, Crc(body, k.size + 4) ^ (k.spoilt ? 1 : 0));
        ends.push_back(static_cast<size_t>(p - file.data()));
    }
    return file;
}

// How much of the stream the reader gets: the first run of image data chunks
// before the file's end and before the first critical chunk with a bad checksum.
size_t StreamRead(const std::vector<Chunk>& chunks, const std::vector<size_t>& ends, size_t size) {
    size_t stream = 0;
    bool inData = false;
    for (size_t i = 0; i < chunks.size() && ends[i] <= size; ++i) {
        const Chunk& k = chunks[i];
        const bool critical = (k.type[0] & 0x20) == 0;
        if (critical && k.spoilt) break;
        if (!IsData(k)) {
            if (inData) break;
            continue;
        }
        inData = true;
        stream = k.streamEnd;
    }
    return stream;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The rows unfiltered in place, a byte at a time; false on a filter type past 4.
bool Unfilter(Bytes& raw, size_t rowBytes, std::uint32_t height, int channels) {
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = raw.data() + y * (rowBytes + 1);
        const std::uint8_t* up = y ? row - (rowBytes + 1) + 1 : nullptr;
        const std::uint8_t type = row[0];
        if (type > 4) return false;
        std::uint8_t* px = row + 1;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= static_cast<size_t>(channels) ? px[i - channels] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= static_cast<size_t>(channels) ? up[i - channels] : 0;
            const int add = type == 1   ? a
                            : type == 2 ? b
                            : type == 3 ? (a + b) / 2
                            : type == 4 ? Paeth(a, b, c)
                                        : 0;
            px[i] = static_cast<std::uint8_t>(px[i] + add);
        }
    }
    return true;
}

// The rows the stream gives, unfiltered; false when it gives fewer or has a
// filter type past 4. The stream is inflated whole, as much of it as inflates.
bool ExpectedRows(const Controls& c, const Bytes& packed, size_t stream, Bytes& rows) {
    const size_t rowBytes = static_cast<size_t>(c.width) * c.channels;
    rows.assign((rowBytes + 1) * c.height, 0);
    unsigned long made = rows.size();
    ZlibUncompress(rows.data(), &made, packed.data(), static_cast<unsigned long>(stream));
    return made == rows.size() && Unfilter(rows, rowBytes, c.height, c.channels);
}

void CheckRead(const Controls& c, const codecfuzz::Image& image, const Bytes& rows,
               const Bytes& palette) {
    const size_t rowBytes = static_cast<size_t>(c.width) * c.channels;
    if (image.info.width != c.width || image.info.height != c.height) __builtin_trap();
    for (std::uint32_t y = 0; y < c.height; ++y) {
        const std::uint8_t* want = rows.data() + y * (rowBytes + 1) + 1;
        const BYTE* got = image.info.bits + static_cast<ptrdiff_t>(y) * image.info.stride;
        for (std::uint32_t x = 0; x < c.width; ++x) {
            if (c.colourType == 2) {
                // Stored blue, green, red.
                if (got[x * 3] != want[x * 3 + 2] || got[x * 3 + 1] != want[x * 3 + 1] ||
                    got[x * 3 + 2] != want[x * 3])
                    __builtin_trap();
            } else if (got[x] != want[x]) {
                __builtin_trap();
            }
        }
    }
    if (c.colourType != 3) return;
    if (image.info.colorCount != static_cast<UINT>(c.paletteCount)) __builtin_trap();
    for (int i = 0; i < c.paletteCount; ++i) {
        const RGBQUAD& q = image.info.colors[i];
        if (q.rgbRed != palette[i * 3] || q.rgbGreen != palette[i * 3 + 1] ||
            q.rgbBlue != palette[i * 3 + 2])
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kControls || size > 1 << 16) return 0;
    const Controls c = ReadControls(data);
    const std::uint8_t* p = data + kControls;
    const std::uint8_t* end = data + size;
    Bytes palette(static_cast<size_t>(c.paletteCount) * 3);
    for (auto& b : palette)
        b = p < end ? *p++ : 0;
    const Bytes raw = FilteredData(c, p, end);

    unsigned long packedSize = ZlibCompressBound(static_cast<unsigned long>(raw.size()));
    Bytes packed(packedSize);
    if (ZlibCompress(packed.data(), &packedSize, raw.data(), static_cast<unsigned long>(raw.size()),
                     1) != 0)
        return 0;
    packed.resize(packedSize);
    if (c.flags & kDamage) packed[c.damageAt % packed.size()] ^= c.damage;

    std::uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, c.colourType, 0, 0, 0};
    Put32(Put32(header, c.width), c.height);
    const std::vector<Chunk> chunks = Chunks(c, header, palette, packed);
    std::vector<size_t> ends;
    Bytes file = Assemble(chunks, ends);
    if (c.flags & kCutFile) file.resize(file.size() - 1 - c.fileCut % file.size());

    // A copy of exactly the file's size, so that any read past it is caught.
    const Bytes block(file.begin(), file.end());
    codecfuzz::Image image;
    const int result = image.Decode(CODEC_PNG, block.data(), block.size());
    Bytes rows;
    if (!ExpectedRows(c, packed, StreamRead(chunks, ends, file.size()), rows)) {
        if (result != CODEC_E_FORMAT) __builtin_trap();
        return 0;
    }
    if (result != CODEC_OK) __builtin_trap();
    CheckRead(c, image, rows, palette);
    return 0;
}
