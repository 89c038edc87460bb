// Default colour tables of new 1, 4 and 8-bit DIBs.
#include "window/ydib.h"
#include "window/ypalette.h"

#include <cstdint>
#include <vector>

namespace {

// Each row is red, green, blue; SixteenColours reverses it, because RGBQUAD starts with blue.
constexpr BYTE kSixteen[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                  {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

RGBQUAD Grey(int level) {
    const auto g = static_cast<BYTE>(level > 255 ? 255 : level);
    return RGBQUAD{g, g, g, 0};
}

RGBQUAD FromEntry(const PALETTEENTRY& e) {
    return RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
}

void SixteenColours(RGBQUAD* table) {
    for (int i = 0; i < 16; ++i)
        table[i] = RGBQUAD{kSixteen[i][2], kSixteen[i][1], kSixteen[i][0], 0};
}

// The 16 colours, then greys of level k x 16 / 15.
void PlainTable256(RGBQUAD* table) {
    SixteenColours(table);
    // The 240 greys fill entries 16 to 255. Integer division makes k = 15 level 16 and k = 239
    // level 254, so the ramp stays below 255.
    for (int k = 0; k < 240; ++k)
        table[16 + k] = Grey(k * 16 / 15);
}

} // namespace

bool YDIB_PaletteTable(const YScreenPalette& screen, RGBQUAD* table) {
    const int half = screen.reserved / 2;
    // All checks come before the first write, so a refused palette leaves the table untouched. The
    // limit of 256 also keeps the two copied halves from overlapping.
    if (screen.size <= 0 || screen.reserved <= 0 || screen.reserved > 256 || half > screen.size ||
        static_cast<int>(screen.entries.size()) != screen.size)
        return false;
    // The first and last `half` screen entries go to the two ends of the table. With 20 reserved,
    // entries 0 to 9 and 246 to 255 are copied, leaving 236 in the middle for greys.
    for (int i = 0; i < half; ++i) {
        table[i] = FromEntry(screen.entries[static_cast<std::size_t>(i)]);
        table[256 - half + i] =
            FromEntry(screen.entries[static_cast<std::size_t>(screen.size - half + i)]);
    }
    const std::vector<std::uint8_t> ramp = YPalette_GreyRamp(screen.reserved, 256 - 2 * half);
    // The ramp's own length drives this loop, so it must not exceed the gap between the two ends.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        table[static_cast<std::size_t>(half) + i] = Grey(ramp[i]);
    return true;
}

// The caller provides room for 2, 16 or 256 entries, according to the depth; other depths write
// nothing.
void YDIB_DefaultTable(int bitsPerPixel, RGBQUAD* table) {
    switch (bitsPerPixel) {
    case 1:
        table[0] = RGBQUAD{0, 0, 0, 0};
        table[1] = RGBQUAD{255, 255, 255, 0};
        break;
    case 4:
        SixteenColours(table);
        break;
    case 8:
        // The palette is read anew for each 8-bit table, and the fixed one steps in when it is
        // refused.
        if (!YDIB_PaletteTable(YScreen_ReadPalette(), table)) PlainTable256(table);
        break;
    default:
        break;
    }
}
