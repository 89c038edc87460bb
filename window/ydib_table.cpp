// Default colour tables of new 1, 4 and 8-bit DIBs.
#include "window/ydc.h"
#include "window/ydib.h"

namespace {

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
    for (int k = 0; k < 240; ++k)
        table[16 + k] = Grey(k * 16 / 15);
}

// The screen's palette ends when it has reserved colours and they can be read.
bool ScreenPaletteTable(RGBQUAD* table) {
    YClientDC screen(nullptr);
    HDC dc = screen.Handle();
    if (!dc) return false;
    const int size = GetDeviceCaps(dc, SIZEPALETTE);
    const int reserved = GetDeviceCaps(dc, NUMRESERVED);
    const int half = reserved / 2;
    if (size <= 0 || reserved <= 0 || reserved > 256 || half > size) return false;
    PALETTEENTRY low[128] = {};
    PALETTEENTRY high[128] = {};
    const auto n = static_cast<UINT>(half);
    if (GetSystemPaletteEntries(dc, 0, n, low) != n ||
        GetSystemPaletteEntries(dc, static_cast<UINT>(size - half), n, high) != n)
        return false;
    YDIB_PaletteTable(reserved, low, high, table);
    return true;
}

} // namespace

void YDIB_GreyRamp(int reserved, RGBQUAD* table) {
    if (reserved <= 0 || reserved > 256) return;
    const int half = reserved / 2;
    const int period = (256 - reserved) / reserved + 2;
    const int skip = period / 2 + 1;
    int level = 0;
    for (int i = half; i <= 255 - half; ++i) {
        table[i] = Grey(level);
        ++level;
        if (level % period == skip) ++level;
    }
}

void YDIB_PaletteTable(int reserved, const PALETTEENTRY* low, const PALETTEENTRY* high,
                       RGBQUAD* table) {
    const int half = reserved / 2;
    for (int i = 0; i < half; ++i) {
        table[i] = FromEntry(low[i]);
        table[256 - half + i] = FromEntry(high[i]);
    }
    YDIB_GreyRamp(reserved, table);
}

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
        if (!ScreenPaletteTable(table)) PlainTable256(table);
        break;
    default:
        break;
    }
}
