// Writes the seed corpus of a picture fuzz target into a folder:
//   fuzz_seeds <ico|tga|pcx|codecs> <folder>
// Seeds are small pictures of every depth made by our own encoders.
#include "platform/wincodec.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
    const size_t stride = (7 * bits + 31) / 32 * 4;
    p.pixels.assign(stride * 5, 0);
    p.info.bits = p.pixels.data();
    p.info.stride = static_cast<ptrdiff_t>(stride);
    if (bits <= 8) {
        const UINT n = 1u << bits;
        p.info.colorCount = n;
        p.info.grey = grey;
        for (UINT i = 0; i < n; ++i) {
            const auto v = static_cast<BYTE>(i * 255 / (n - 1));
            p.info.colors[i] = grey ? RGBQUAD{v, v, v, 0}
                                    : RGBQUAD{static_cast<BYTE>(i * 40), static_cast<BYTE>(i * 90),
                                              static_cast<BYTE>(255 - i), 0};
        }
    }
    for (UINT y = 0; y < 5; ++y)
        for (UINT x = 0; x < 7; ++x) {
            BYTE* row = p.pixels.data() + stride * y;
            const UINT v = (x + 2 * y) % (bits <= 8 ? 1u << bits : 256);
            if (bits == 24) {
                row[3 * x] = static_cast<BYTE>(x * 36);
                row[3 * x + 1] = static_cast<BYTE>(y * 60);
                row[3 * x + 2] = static_cast<BYTE>(v * 20);
            } else if (bits == 8) {
                row[x] = static_cast<BYTE>(v);
            } else if (bits == 4) {
                row[x >> 1] |= static_cast<BYTE>((x & 1) ? v : v << 4);
            } else if (v & 1) {
                row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
            }
        }
    return p;
}

bool Write(const std::string& path, const CODECBUFFER& file) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data, 1, file.size, f) == file.size;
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
        if (CodecEncode(format, &p.info, 75, &file) != CODEC_OK) continue;
        const bool ok = Write(folder + "/" + stem + d.name, file);
        CodecFreeBuffer(&file);
        if (!ok) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <ico|tga|pcx|codecs> <folder>\n");
        return 2;
    }
    const std::string name = argv[1], folder = argv[2];
    bool ok = true;
    if (name == "ico")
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
