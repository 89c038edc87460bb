// libFuzzer target: the PNG reader's own path for 8-bit grey, RGB and palette
// files without interlace. The bytes choose the header and give the filtered
// rows; the file is assembled around them with valid checksums (so that the
// reader gets past them), its image data split over one to four chunks. What
// is read must equal the rows unfiltered a byte at a time; a filter type past
// 4 must fail the read.
#include "tests/fuzz/codec_fuzz.h"
#include "tests/fuzz/fuzz_options.h"

#include "platform/wingzip.h"

#include <algorithm>
#include <array>
#include <cstdlib>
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

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, const char* type, const std::uint8_t* data, size_t n) {
    Put32(out, static_cast<std::uint32_t>(n));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    Put32(out, Crc(out.data() + start, n + 4));
}

struct Header {
    std::uint32_t width, height;
    std::uint8_t colourType; // 0 grey, 2 RGB, 3 palette
    int channels;
    int parts;
    int paletteCount;
};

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6 || size > 1 << 16) return 0;
    static const std::uint8_t kTypes[3] = {0, 2, 3};
    Header h{};
    h.colourType = kTypes[data[0] % 3];
    h.channels = h.colourType == 2 ? 3 : 1;
    h.width = 1 + data[1] % 64;
    h.height = 1 + data[2] % 64;
    h.parts = 1 + data[3] % 4;
    h.paletteCount = h.colourType == 3 ? 1 + data[4] : 0;
    const bool strictFilters = (data[5] & 1) == 0;
    size_t pos = 6;
    Bytes palette(static_cast<size_t>(h.paletteCount) * 3);
    for (auto& b : palette)
        b = pos < size ? data[pos++] : 0;
    const size_t rowBytes = static_cast<size_t>(h.width) * h.channels;
    Bytes raw((rowBytes + 1) * h.height);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = pos < size ? data[pos++] : 0;
    if (strictFilters)
        for (std::uint32_t y = 0; y < h.height; ++y)
            raw[y * (rowBytes + 1)] %= 5;

    unsigned long packedSize = ZlibCompressBound(static_cast<unsigned long>(raw.size()));
    Bytes packed(packedSize);
    if (ZlibCompress(packed.data(), &packedSize, raw.data(), static_cast<unsigned long>(raw.size()),
                     1) != 0)
        return 0;
    packed.resize(packedSize);

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, h.width);
    Put32(ihdr, h.height);
    ihdr.insert(ihdr.end(), {8, h.colourType, 0, 0, 0});
    PutChunk(file, "IHDR", ihdr.data(), ihdr.size());
    if (h.colourType == 3) PutChunk(file, "PLTE", palette.data(), palette.size());
    const size_t step = packed.size() / h.parts + 1;
    for (size_t at = 0; at < packed.size(); at += step)
        PutChunk(file, "IDAT", packed.data() + at, std::min(step, packed.size() - at));
    PutChunk(file, "IEND", nullptr, 0);

    codecfuzz::Image image;
    const int result = image.Decode(CODEC_PNG, file.data(), file.size());
    if (!Unfilter(raw, rowBytes, h.height, h.channels)) {
        if (result == CODEC_OK) __builtin_trap();
        return 0;
    }
    if (result != CODEC_OK || image.info.width != h.width || image.info.height != h.height)
        __builtin_trap();
    for (std::uint32_t y = 0; y < h.height; ++y) {
        const std::uint8_t* want = raw.data() + y * (rowBytes + 1) + 1;
        const BYTE* got = image.info.bits + static_cast<ptrdiff_t>(y) * image.info.stride;
        for (std::uint32_t x = 0; x < h.width; ++x) {
            if (h.colourType == 2) {
                // Stored blue, green, red.
                if (got[x * 3] != want[x * 3 + 2] || got[x * 3 + 1] != want[x * 3 + 1] ||
                    got[x * 3 + 2] != want[x * 3])
                    __builtin_trap();
            } else if (got[x] != want[x]) {
                __builtin_trap();
            }
        }
    }
    if (h.colourType == 3) {
        if (image.info.colorCount != static_cast<UINT>(h.paletteCount)) __builtin_trap();
        for (int i = 0; i < h.paletteCount; ++i) {
            const RGBQUAD& c = image.info.colors[i];
            if (c.rgbRed != palette[i * 3] || c.rgbGreen != palette[i * 3 + 1] ||
                c.rgbBlue != palette[i * 3 + 2])
                __builtin_trap();
        }
    }
    return 0;
}
