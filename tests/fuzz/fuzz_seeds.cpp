// Writes the seed corpus of a picture fuzz target into a folder:
//   fuzz_seeds <bmp|ico|tga|pcx|codecs> <folder>
// Seeds are small pictures of every depth made by our own encoders, and BMP
// files assembled byte by byte.
#include "platform/wincodec.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// info.bits points into the buffer of pixels. Moving a Picture takes that buffer along, but a
// copy's info.bits would still point into the original.
struct Picture {
    CODECIMAGE info{};
    std::vector<BYTE> pixels;
};

// A 7 x 5 picture: indices in a diagonal pattern, or a colour gradient.
Picture Make(UINT bits, bool grey) {
    Picture p;
    p.info.width = 7;
    p.info.height = 5;
    p.info.bitCount = bits;
    // Rows are padded to a multiple of 4 bytes: 7 pixels take 7 bits, 28 bits, 56 bits or 168
    // bits, giving strides of 4, 4, 8 and 24.
    const size_t stride = (7 * bits + 31) / 32 * 4;
    p.pixels.assign(stride * 5, 0);
    p.info.bits = p.pixels.data();
    p.info.stride = static_cast<ptrdiff_t>(stride);
    if (bits <= 8) {
        const UINT n = 1u << bits;
        p.info.colorCount = n;
        p.info.grey = grey;
        for (UINT i = 0; i < n; ++i) {
            // Spreads the entries evenly from 0 to 255, so 16 entries step by 17. The divisor is
            // at least 1, since the smallest table has two entries.
            const auto v = static_cast<BYTE>(i * 255 / (n - 1));
            p.info.colors[i] = grey ? RGBQUAD{v, v, v, 0}
                                    : RGBQUAD{static_cast<BYTE>(i * 40), static_cast<BYTE>(i * 90),
                                              static_cast<BYTE>(255 - i), 0};
        }
    }
    for (UINT y = 0; y < 5; ++y)
        for (UINT x = 0; x < 7; ++x) {
            BYTE* row = p.pixels.data() + stride * y;
            // The modulo keeps an index within the depth's table. The sum is at most 6 + 8 = 14,
            // so it wraps only at 1 bit, where the index becomes the parity of x.
            const UINT v = (x + 2 * y) % (bits <= 8 ? 1u << bits : 256);
            if (bits == 24) {
                row[3 * x] = static_cast<BYTE>(x * 36);
                row[3 * x + 1] = static_cast<BYTE>(y * 60);
                row[3 * x + 2] = static_cast<BYTE>(v * 20);
            } else if (bits == 8) {
                row[x] = static_cast<BYTE>(v);
            } else if (bits == 4) {
                // Two pixels share a byte, the even x in the high half. OR-ing them in relies on
                // the buffer having been zeroed.
                row[x >> 1] |= static_cast<BYTE>((x & 1) ? v : v << 4);
            } else if (v & 1) {
                // The leftmost pixel is the top bit, so x = 2 sets 0x20. Clear pixels need no
                // write.
                row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
            }
        }
    return p;
}

bool Write(const std::string& path, const CODECBUFFER& file) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data, 1, file.size, f) == file.size;
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

bool Seeds(CODECFORMAT format, const char* stem, const std::string& folder) {
    struct Depth {
        UINT bits;
        bool grey;
        const char* name;
    };
    static const Depth kDepths[] = {
        {1, false, "1"}, {4, false, "4"}, {8, false, "8"}, {8, true, "grey"}, {24, false, "24"}};
    for (const Depth& d : kDepths) {
        const Picture p = Make(d.bits, d.grey);
        CODECBUFFER file{};
        // A depth that the format's encoder refuses is left out and is no error; only a failed
        // write ends the run with false.
        if (CodecEncode(format, &p.info, 75, &file) != CODEC_OK) continue;
        const bool ok = Write(folder + "/" + stem + d.name, file);
        // The encoder's buffer is released before the result is looked at, so both ways out free
        // it.
        CodecFreeBuffer(&file);
        if (!ok) return false;
    }
    return true;
}

// Appends the low n bytes of v, lowest first: 0x1234 with n = 2 gives 34 12.
void Le(std::vector<BYTE>& b, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A BMP file of 4 x 3 pixels: file header, info header (with masks for bit
// fields), a table of `entries` 4-byte colours and the pixel bytes.
std::vector<BYTE> Bmp(std::uint32_t headerSize, std::int32_t height, int bits,
                      std::uint32_t compression, int entries, const std::vector<BYTE>& pixels) {
    std::vector<BYTE> info;
    Le(info, headerSize, 4);
    if (headerSize == 12) {
        // The 12-byte header has 16-bit width and height and no compression field, so that
        // argument is ignored here.
        Le(info, 4, 2);
        Le(info, static_cast<std::uint32_t>(height), 2);
        Le(info, 1, 2);
        Le(info, static_cast<std::uint32_t>(bits), 2);
    } else {
        Le(info, 4, 4);
        // A negative height marks rows stored top-down; -3 is written as FD FF FF FF.
        Le(info, static_cast<std::uint32_t>(height), 4);
        Le(info, 1, 2);
        Le(info, static_cast<std::uint32_t>(bits), 2);
        Le(info, compression, 4);
        // Zeroes the fields after compression and pads to the stated size. It must come before the
        // masks, which are written by index into bytes 40 to 51.
        info.resize(headerSize, 0);
        if (compression == 3 && headerSize >= 52) {
            // Red, green and blue masks of 5, 6 and 5 bits.
            const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 4; ++k)
                    info[40 + 4 * i + k] = static_cast<BYTE>(masks[i] >> (8 * k));
        }
    }
    const size_t entryBytes = headerSize == 12 ? 3 : 4;
    std::vector<BYTE> file = {'B', 'M'};
    // Where the pixels start. For core8 that is 14 + 12 + 3 * 256 = 794, and its 12 pixel bytes
    // make a file of 806.
    const size_t offset = 14 + info.size() + entryBytes * entries;
    Le(file, static_cast<std::uint32_t>(offset + pixels.size()), 4);
    Le(file, 0, 4);
    Le(file, static_cast<std::uint32_t>(offset), 4);
    file.insert(file.end(), info.begin(), info.end());
    for (int i = 0; i < entries; ++i) {
        file.insert(file.end(),
                    {static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i)});
        if (entryBytes == 4) file.push_back(0);
    }
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

bool BmpSeeds(const std::string& folder) {
    // Three rows each, padded to 4 bytes: four pixels take 4 bytes a row at 8 bits and below, then
    // 8, 12 and 16 bytes at 16, 24 and 32 bits.
    const std::vector<BYTE> rows8(12, 5), rows4(12, 0x3C), rows1(12, 0xA0), rows16(24, 0x5A),
        rows24(36, 0x77), rows32(48, 0x33);
    struct Seed {
        const char* name;
        std::vector<BYTE> file;
    };
    // The rle8 bytes read: four pixels of 9, end of line, move by 1 and 1, three literal pixels 1
    // 2 3 with a padding byte to keep the length even, end of picture.
    const Seed seeds[] = {
        {"core8", Bmp(12, 3, 8, 0, 256, rows8)},
        {"info1", Bmp(40, 3, 1, 0, 2, rows1)},
        {"info4_topdown", Bmp(40, -3, 4, 0, 16, rows4)},
        {"info24", Bmp(40, 3, 24, 0, 0, rows24)},
        {"rle8", Bmp(40, 3, 8, 1, 256, {4, 9, 0, 0, 0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1})},
        {"rle4", Bmp(40, 3, 4, 2, 16, {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 2, 7, 0, 1})},
        {"v5_16_bitfields", Bmp(124, 3, 16, 3, 0, rows16)},
        {"v4_32", Bmp(108, 3, 32, 0, 0, rows32)},
    };
    for (const Seed& s : seeds) {
        // The cast only fits the struct's pointer type, as Write just reads. The bytes belong to
        // the seed's vector and must not go to CodecFreeBuffer.
        const CODECBUFFER file{const_cast<BYTE*>(s.file.data()), s.file.size()};
        if (!Write(folder + "/" + s.name, file)) return false;
    }
    return true;
}

} // namespace

// Returns 2 for a wrong argument count or an unknown kind and 1 when a seed could not be written.
// The folder must already exist, since opening a file does not create it.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <bmp|ico|tga|pcx|codecs> <folder>\n");
        return 2;
    }
    const std::string name = argv[1], folder = argv[2];
    bool ok = true;
    if (name == "bmp")
        ok = BmpSeeds(folder);
    else if (name == "ico")
        ok = Seeds(CODEC_ICO, "ico", folder);
    else if (name == "tga")
        ok = Seeds(CODEC_TGA, "tga", folder);
    else if (name == "pcx")
        ok = Seeds(CODEC_PCX, "pcx", folder);
    else if (name == "codecs")
        ok = Seeds(CODEC_PNG, "png", folder) && Seeds(CODEC_GIF, "gif", folder) &&
             Seeds(CODEC_TIFF, "tif", folder) && Seeds(CODEC_JPEG, "jpg", folder) &&
             Seeds(CODEC_JP2, "jp2", folder);
    else
        return 2;
    return ok ? 0 : 1;
}
