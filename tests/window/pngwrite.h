// A PNG writer for test artifacts and pictures: 8-bit RGB or RGBA, deflate in
// stored blocks.
#pragma once

#include "platform/wingdi.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pngtest {

// Gives the CRC-32 that PNG chunks carry, one table lookup per byte. An earlier result can be
// passed as crc to continue it, because the complement at the end is undone at the start of the
// next call.
inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // Built once, on the first call. Entry n is what the byte n leaves after its eight shift
    // steps, so the loop below needs no inner loop over bits.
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
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The highest byte goes first, as PNG and the zlib checksum require: 0x01020304 is appended as 01
// 02 03 04.
inline void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The type must have at least four characters, as exactly four are copied. The CRC is taken over
// type and data together, the length over the data alone.
inline void PutChunk(std::vector<std::uint8_t>& out, const char* type,
                     const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, Crc32(body.data(), body.size()));
}

// A zlib stream of stored blocks.
inline std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    // Running the body before the test gives empty input its one final block of length 0.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        // The first byte of a block is 1 on the last block and 0 before it. With 65535 bytes
        // exactly, the first block is already the last.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // The Adler-32 checksum is taken over the raw bytes, without the block headers. It starts at a
    // = 1, so empty input gives 1.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    return z;
}

// Pixels row by row as COLORREF values, with an alpha value each when alphas is
// given (colour type 6), else opaque RGB; false when the file cannot be written.
inline bool WritePng(const std::string& path, int width, int height,
                     const std::vector<COLORREF>& pixels,
                     const std::vector<std::uint8_t>* alphas = nullptr) {
    // The caller supplies at least width * height pixels, and as many alphas when they are given,
    // since both are read by the same index.
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter byte; 0 means the samples follow unchanged.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const COLORREF c = pixels[i];
            // A COLORREF keeps red in its lowest byte, so the samples are taken out one by one in
            // the order PNG wants.
            raw.push_back(GetRValue(c));
            raw.push_back(GetGValue(c));
            raw.push_back(GetBValue(c));
            if (alphas) raw.push_back((*alphas)[i]);
        }
    }
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    // The colour type must agree with the bytes pushed above: 6 for four samples a pixel, 2 for
    // three.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(alphas ? 6 : 2), 0, 0, 0});
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", Stored(raw));
    PutChunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

} // namespace pngtest
