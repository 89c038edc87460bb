// Picture files assembled byte by byte for the codec and picture-file tests:
// little- and big-endian writers and PNG files with stored deflate blocks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace codectest {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, and bits above 16 are dropped: 0x1234 becomes 34 12.
inline void Le16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Le32(Bytes& b, std::uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}

inline void Be32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    // Built once, on the first call. Each entry is the remainder of one byte value under the
    // bit-reversed CRC-32 polynomial that PNG uses.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG's CRC starts from all ones and is complemented at the end; both are needed for a reader
    // to accept the chunk.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

inline void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so these two are joined first.
    // Exactly four characters of type are read.
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, Crc32(body.data(), body.size()));
}

// A zlib stream of stored blocks.
inline Bytes Stored(const Bytes& raw) {
    // The zlib header: deflate with a 32K window. The two bytes read as 0x7801 = 30721, a multiple
    // of 31 as the header check demands.
    Bytes z = {0x78, 0x01};
    std::size_t pos = 0;
    // Runs at least once, so empty input still gets the final block that a deflate stream must end
    // with.
    do {
        // The length field has 16 bits, so 70000 bytes become blocks of 65535 and 4465.
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        // Bit 0 marks the last block and the zero type bits mean stored. The rest of the byte is
        // padding, which puts the length on a byte boundary.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        Le16(z, static_cast<std::uint32_t>(n));
        Le16(z, static_cast<std::uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the uncompressed bytes, stored big-endian, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);
    return z;
}

// The fields are written as given, without checks, so rows has to fit the other values: an RGB row
// two pixels wide takes 1 + 6 = 7 bytes.
struct PngSpec {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t depth = 8;
    std::uint8_t colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    Bytes palette;               // PLTE body (r, g, b per entry)
    Bytes rows;                  // filter byte 0 and the packed samples of each row
};

// A non-interlaced PNG file.
inline Bytes Png(const PngSpec& spec) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Be32(header, spec.width);
    Be32(header, spec.height);
    // The three zeros select deflate, the standard filter set and no interlacing.
    header.insert(header.end(), {spec.depth, spec.colourType, 0, 0, 0});
    PngChunk(file, "IHDR", header);
    if (!spec.palette.empty()) PngChunk(file, "PLTE", spec.palette);
    PngChunk(file, "IDAT", Stored(spec.rows));
    PngChunk(file, "IEND", {});
    return file;
}

} // namespace codectest
