/*
 * Builds repeatable picture data for tests, both as YDIB pictures and as BMP files held in memory.
 * MakePicture creates a picture and passes it to Fill, which sets the colour table, the grey flag
 * and then the pixels by formulas of their position. InfoHeader makes a header block that Bmp can
 * join with a table and pixel bytes, and Write stores bytes under the fixture's folder.
 */
#include "tests/imaging/imaging_fixture.h"

#include <fstream>

namespace imagingtest {

void TempDirTest::Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void Fill(YDIB* picture, bool grey) {
    const int bits = picture->BitsPerPixel();
    if (RGBQUAD* table = picture->ColorTable()) {
        const int n = picture->ColorCount();
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<BYTE>(i * 255 / (n - 1));
            table[i] = grey ? RGBQUAD{v, v, v, 0}
                            : RGBQUAD{static_cast<BYTE>(i * 37 + 11), static_cast<BYTE>(i * 91 + 3),
                                      static_cast<BYTE>(255 - i * 13), 0};
        }
    }
    picture->SetGrey(grey);
    const int w = picture->Width(), h = picture->Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (bits <= 8) {
                // The modulo keeps the index within the depth: at 4 bits, x = 5 and y = 1 give 20
                // % 16 = 4.
                picture->SetPixel(x, y, static_cast<std::uint32_t>((x * 3 + y * 5) % (1 << bits)));
            } else if (bits == 16) {
                // Five bits each of x and y above a constant low field, so the pattern repeats
                // every 32 pixels.
                picture->SetPixel(
                    x, y, static_cast<std::uint32_t>(((x & 31) << 10) | ((y & 31) << 5) | 7));
            } else {
                picture->SetPixel(x, y,
                                  RGB(static_cast<BYTE>(x * 255 / (w + 1)),
                                      static_cast<BYTE>(y * 255 / (h + 1)),
                                      static_cast<BYTE>((x + y) * 255 / (w + h))));
            }
        }
}

bool MakePicture(YDIB* picture, int bits, int width, int height, bool grey) {
    if (!picture->CreateScreen(bits, width, height)) return false;
    Fill(picture, grey);
    return true;
}

Bytes Bmp(const Bytes& info, const Bytes& table, const Bytes& pixels, std::uint32_t offset) {
    Bytes b = {'B', 'M'};
    codectest::Le32(b, static_cast<std::uint32_t>(14 + info.size() + table.size() + pixels.size()));
    codectest::Le32(b, 0);
    // An offset of 0 means the real pixel position, such as 14 + 40 + 8 = 62 with two 4-byte
    // colours. Another value is written unchanged and does not move the pixels.
    codectest::Le32(b,
                    offset ? offset : static_cast<std::uint32_t>(14 + info.size() + table.size()));
    b.insert(b.end(), info.begin(), info.end());
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes InfoHeader(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
                 std::uint32_t colorsUsed, std::uint32_t headerSize) {
    Bytes h;
    codectest::Le32(h, headerSize);
    codectest::Le32(h, static_cast<std::uint32_t>(width));
    codectest::Le32(h, static_cast<std::uint32_t>(height));
    codectest::Le16(h, 1);
    codectest::Le16(h, static_cast<std::uint32_t>(bits));
    codectest::Le32(h, compression);
    codectest::Le32(h, 0);
    codectest::Le32(h, 2835);
    codectest::Le32(h, 2835);
    codectest::Le32(h, colorsUsed);
    codectest::Le32(h, 0);
    // The fields above fill 40 bytes; a larger size is padded with zeros, a smaller one cuts them
    // off.
    h.resize(headerSize, 0);
    return h;
}

} // namespace imagingtest
