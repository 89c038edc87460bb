/*
 * Checks the image object itself: row length and storage size, pixel access, colour tables,
 * filling, copying and section mode. Rows are stored bottom-up and padded to four bytes, so tests
 * on raw bytes find picture row 0 last in memory. Allocate and CreateScreen replace what the
 * object held, and a failed call leaves it empty. The allocation failure switch, the error count,
 * the palette and the count of live GDI objects lie outside the image, so tests reset them or
 * compare with a starting value.
 */
#include "foundation/yalloc.h"
#include "foundation/yerrorlog.h"
#include "window/ydib.h"
#include "window/ypalette.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The bytes of the top row, which is the last row in memory.
const std::uint8_t* TopRow(const YDIB& dib) {
    // The cast comes before the product so that it is computed in size_t. The image must have at
    // least one row.
    return dib.Bits() + static_cast<std::size_t>(dib.Height() - 1) * dib.Stride();
}

struct StrideCase {
    int bpp;
    int width;
    int stride;
};

TEST(DIBLayout, StrideFollowsTheDepthAndPadsToFourBytes) {
    // A row is width x bpp bits rounded up to whole 32-bit units: 33 pixels of 1 bit take 8 bytes,
    // and 5 pixels of 24 bits are 15 bytes padded to 16. Width 0 is accepted and gives stride 0.
    const StrideCase cases[] = {{1, 1, 4},   {1, 32, 4},  {1, 33, 8},  {4, 7, 4},   {4, 9, 8},
                                {8, 3, 4},   {8, 5, 8},   {16, 1, 4},  {16, 3, 8},  {24, 1, 4},
                                {24, 3, 12}, {24, 4, 12}, {24, 5, 16}, {32, 3, 12}, {8, 0, 0}};
    for (const StrideCase& c : cases) {
        YDIB dib;
        ASSERT_TRUE(dib.Allocate(c.bpp, c.width, 2)) << c.bpp << " bits, width " << c.width;
        EXPECT_EQ(dib.Stride(), c.stride) << c.bpp << " bits, width " << c.width;
        int stride = 0;
        std::size_t bytes = 0;
        dib.GetImageSize(&stride, &bytes);
        EXPECT_EQ(bytes, static_cast<std::size_t>(c.stride) * 2);
        const BITMAPINFOHEADER& h = dib.Info()->bmiHeader;
        EXPECT_EQ(h.biSizeImage, bytes);
        EXPECT_EQ(h.biBitCount, c.bpp);
        EXPECT_EQ(h.biHeight, 2) << "bottom-up";
    }
}

struct SizeCase {
    int bpp;
    int width;
    int height;
};

TEST(DIBLayout, ImpossibleSizesFailAndLeaveTheImageEmpty) {
    // Negative sides are refused; the other cases pass the size limit. 65536 x 65536 x 4 is 2^34,
    // which 32-bit arithmetic would turn into 0, and 3 x 715827883 is 2^31 + 1, which does not fit
    // an int.
    const SizeCase cases[] = {
        {32, INT_MAX, 1},   {1, INT_MAX, INT_MAX}, {24, 0x20000000, 2},
        {32, 65536, 65536}, {8, 1 << 30, 2},       {16, 1, INT_MAX},
        {32, -1, 10},       {8, 10, -1},           {24, 715827883, 1}, // 3 x width passes 2^31
    };
    for (const SizeCase& c : cases) {
        YDIB dib;
        // Starting from a valid image shows that a failed call also releases what was there.
        ASSERT_TRUE(dib.Allocate(8, 4, 4));
        EXPECT_FALSE(dib.Allocate(c.bpp, c.width, c.height)) << c.width << " x " << c.height;
        EXPECT_EQ(dib.Bits(), nullptr);
        EXPECT_EQ(dib.Width(), 0);
        EXPECT_EQ(dib.StorageSize(), 0u);
        YDIBLayout layout;
        EXPECT_FALSE(YDIB_Layout(c.bpp, c.width, c.height, &layout));
    }
    YDIBLayout layout;
    // 16384 x 4 x 16384 is 2^30 bytes: the limit itself is still allowed.
    ASSERT_TRUE(YDIB_Layout(32, 16384, 16384, &layout)) << "exactly the largest image";
    EXPECT_EQ(layout.imageSize, YDIB::kMaxImageBytes);
}

TEST(DIBLayout, AllocationFailureLeavesTheImageEmpty) {
    YDIB dib;
    // The setting outlives the call, so it is put back with -1 right after. The check between them
    // is an EXPECT, because an ASSERT would leave the test before the reset.
    YAlloc_FailAfter(0);
    EXPECT_FALSE(dib.Allocate(24, 10, 10));
    YAlloc_FailAfter(-1);
    EXPECT_EQ(dib.Bits(), nullptr);
    EXPECT_EQ(dib.Height(), 0);
    EXPECT_EQ(dib.BitsPerPixel(), 0);
    EXPECT_TRUE(dib.Allocate(24, 10, 10));
}

TEST(DIBLayout, AllocateAndCreateEdgeCases) {
    YDIB dib;
    // A depth of 2 is not refused here but becomes 24, whereas ReadPacked refuses a block with
    // that depth.
    ASSERT_TRUE(dib.Allocate(2, 5, 5));
    EXPECT_EQ(dib.BitsPerPixel(), 24);
    EXPECT_EQ(dib.ColorCount(), 0);
    // A depth of 1 sets the mono flag, and IsGrey() is true with it; Release() ends both.
    ASSERT_TRUE(dib.Allocate(1, 5, 5));
    EXPECT_EQ(dib.DIBFlags() & YDIB::kFlagMono, YDIB::kFlagMono);
    EXPECT_TRUE(dib.IsGrey());
    EXPECT_EQ(dib.ColorCount(), 2);
    dib.Release();
    EXPECT_EQ(dib.DIBFlags() & YDIB::kFlagMono, 0);
    EXPECT_FALSE(dib.IsGrey());
    // One zero side gives an image with a height but no pixels: reads return 0 and writes are
    // dropped. With both sides 0 the call fails and empties the object.
    EXPECT_TRUE(dib.CreateScreen(8, 0, 5)) << "only 0 by 0 is refused";
    EXPECT_EQ(dib.Height(), 5);
    EXPECT_EQ(dib.GetPixel(0, 0), 0u);
    dib.SetPixel(0, 0, 7);
    EXPECT_FALSE(dib.CreateScreen(8, 0, 0));
    EXPECT_EQ(dib.Bits(), nullptr);
    EXPECT_FALSE(dib.SetPixelChecked(0, 0, 1));
}

TEST(DIBLayout, GreyMarkIsKeptApartFromTheMonoFlag) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(8, 2, 2));
    EXPECT_FALSE(dib.IsGrey());
    // At 8 bits the mark is set by hand, not derived from the depth, and CopyFrom leaves it
    // behind.
    dib.SetGrey(true);
    EXPECT_TRUE(dib.IsGrey());
    YDIB copy;
    ASSERT_TRUE(copy.CopyFrom(dib));
    EXPECT_FALSE(copy.IsGrey()) << "copies carry only the section and clear flags";
}

// One pixel write: where its bytes land in the top row.
struct PixelCase {
    int bpp;
    int x;
    std::uint32_t value;
    // The value cut to the depth: 5 written at 1 bit reads back as 1, and 0x1AB at 8 bits as 0xAB.
    std::uint32_t readBack;
    int offset;
    std::vector<std::uint8_t> bytes;
};

TEST(DIBPixels, EveryDepthStoresItsFormatInTheTopRow) {
    // The leftmost pixel takes the high bits: at 1 bit, x 9 is byte 1 with mask 0x80 >> 1 = 0x40;
    // at 4 bits, x 3 is the low half of byte 1. 16-bit values are stored low byte first and
    // colours as blue, green, red. The fourth byte of a 32-bit pixel is 0 even when the value had
    // bits there.
    const PixelCase cases[] = {
        {1, 0, 1, 1, 0, {0x80}},
        {1, 9, 5, 1, 1, {0x40}},
        {4, 0, 0x1C, 0xC, 0, {0xC0}},
        {4, 3, 9, 9, 1, {0x09}},
        {8, 2, 0x1AB, 0xAB, 2, {0xAB}},
        {16, 1, 0x12345, 0x2345, 2, {0x45, 0x23}},
        {24, 1, RGB(1, 2, 3), RGB(1, 2, 3), 3, {3, 2, 1}},
        {32, 2, RGB(0x10, 0x20, 0x30), RGB(0x10, 0x20, 0x30), 8, {0x30, 0x20, 0x10, 0}},
        {32, 0, 0xFF000000 | RGB(1, 2, 3), RGB(1, 2, 3), 0, {3, 2, 1, 0}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, x " << c.x);
        YDIB dib;
        ASSERT_TRUE(dib.Allocate(c.bpp, 11, 3));
        dib.SetPixel(c.x, 0, c.value);
        EXPECT_EQ(dib.GetPixel(c.x, 0), c.readBack);
        const std::uint8_t* top = TopRow(dib);
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(top[c.offset + i], c.bytes[i]) << "byte " << c.offset + i;
        // Nothing else in the image changed.
        int nonZero = 0;
        // Counting the bytes other than 0 over the whole storage finds stray writes wherever they
        // went. It relies on a new image being zeroed.
        for (int i = 0; i < dib.Stride() * dib.Height(); ++i)
            nonZero += dib.Bits()[i] != 0;
        int expected = 0;
        for (std::uint8_t b : c.bytes)
            expected += b != 0;
        EXPECT_EQ(nonZero, expected);
        // Writing 0 must clear the bits, which merely setting bits would not do.
        dib.SetPixel(c.x, 0, 0);
        EXPECT_EQ(dib.GetPixel(c.x, 0), 0u);
    }
}

TEST(DIBPixels, TopRowIsTheLastInMemory) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(24, 3, 2));
    EXPECT_EQ(dib.Stride(), 12);
    // Row 0 starts at byte 12, the second row in memory, and its first byte is the blue 7.
    dib.SetPixel(0, 0, RGB(9, 8, 7));
    EXPECT_EQ(dib.Bits()[12], 7);
    EXPECT_EQ(dib.Bits()[13], 8);
    EXPECT_EQ(dib.Bits()[14], 9);
    EXPECT_EQ(dib.RowBits(0), dib.Bits() + 12);
    EXPECT_EQ(dib.RowBits(1), dib.Bits());
    EXPECT_EQ(dib.RowBits(2), nullptr);
    EXPECT_EQ(dib.RowBits(-1), nullptr);
}

TEST(DIBPixels, SixteenBitRowsOfOddWidthUseThePaddedStride) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(16, 3, 2));
    EXPECT_EQ(dib.Stride(), 8);
    dib.SetPixel(0, 1, 0xBEEF);
    // Three pixels are 6 bytes padded to 8. With unpadded rows this pixel would land at 6 + 4 = 10
    // instead of 8 + 4 = 12.
    dib.SetPixel(2, 0, 0xABCD);
    EXPECT_EQ(dib.Bits()[0], 0xEF) << "row 1 is the first in memory";
    EXPECT_EQ(dib.Bits()[8 + 4], 0xCD);
    EXPECT_EQ(dib.GetPixel(2, 0), 0xABCDu);
    EXPECT_EQ(dib.GetPixel(0, 1), 0xBEEFu);
    EXPECT_EQ(dib.GetColor(2, 0), 0xABCDu) << "16-bit values stay raw";
}

TEST(DIBPixels, FourBitWritesKeepTheNeighbourNibble) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(4, 8, 1));
    // Pixels 4 and 5 share byte 2, the odd one in the low half. The second write must keep the 3
    // already there, which gives 0x93.
    dib.SetPixel(5, 0, 3);
    dib.SetPixel(4, 0, 9);
    EXPECT_EQ(dib.GetPixel(5, 0), 3u);
    EXPECT_EQ(dib.GetPixel(4, 0), 9u);
    EXPECT_EQ(dib.Bits()[2], 0x93);
}

TEST(DIBPixels, WritesOutsideAreIgnoredAndReadsClamp) {
    const int depths[] = {1, 4, 8, 16, 24, 32};
    for (int bpp : depths) {
        SCOPED_TRACE(bpp);
        YDIB dib;
        ASSERT_TRUE(dib.Allocate(bpp, 5, 4));
        const std::vector<std::uint8_t> before(dib.Bits(), dib.Bits() + dib.Stride() * 4);
        const int outside[][2] = {{-1, 0},     {0, -1}, {5, 0}, {0, 4}, {INT_MIN, INT_MAX},
                                  {INT_MAX, 2}};
        // The range has to be checked before an address is formed, since INT_MAX times the pixel
        // size would overflow an int.
        for (const auto& p : outside)
            dib.SetPixel(p[0], p[1], 0xFFFFFF);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), dib.Bits()));
        // Marks two opposite corners. Reads clamp x and y separately, so (-7, INT_MIN) becomes (0,
        // 0), (INT_MAX, 99) becomes (4, 3) and (2, -3) becomes the unset (2, 0).
        dib.SetPixel(0, 0, 1);
        dib.SetPixel(4, 3, 1);
        EXPECT_EQ(dib.GetPixel(-7, INT_MIN), 1u);
        EXPECT_EQ(dib.GetPixel(INT_MAX, 99), 1u);
        EXPECT_EQ(dib.GetPixel(2, -3), 0u);
    }
}

TEST(DIBPixels, UncheckedAccessorsAddressLikeTheCheckedOnes) {
    YDIB mono;
    ASSERT_TRUE(mono.Allocate(1, 12, 3));
    // These accessors get coordinates inside the image here. Comparing them with GetPixel shows
    // that they agree on bit order and on the bottom-up rows.
    mono.SetBit(10, 2, true);
    EXPECT_EQ(mono.GetPixel(10, 2), 1u);
    EXPECT_TRUE(mono.GetBit(10, 2));
    mono.SetBit(10, 2, false);
    EXPECT_FALSE(mono.GetBit(10, 2));
    YDIB rgb;
    ASSERT_TRUE(rgb.Allocate(24, 4, 3));
    rgb.SetPixel24(3, 1, RGB(10, 20, 30));
    EXPECT_EQ(rgb.GetPixel(3, 1), RGB(10, 20, 30));
    EXPECT_EQ(rgb.GetRGB24(3, 1), RGB(10, 20, 30));
}

TEST(DIBColours, IndicesBecomeColoursThroughTheTable) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(8, 2, 2));
    // An index outside the table comes back unchanged; 256 is the first such index at 8 bits.
    EXPECT_EQ(dib.PaletteColor(300), 300u);
    EXPECT_EQ(dib.PaletteColor(256), 256u);
    dib.ColorTable()[5] = RGBQUAD{1, 2, 3, 0};
    dib.SetPixel(1, 1, 5);
    EXPECT_EQ(dib.GetColor(1, 1), RGB(3, 2, 1));
    YDIB four;
    ASSERT_TRUE(four.Allocate(4, 2, 2));
    four.SetPixel(0, 0, 9);
    // Nothing set this colour: entry 9 of the default 16 is bright red.
    EXPECT_EQ(four.GetColor(0, 0), RGB(255, 0, 0));
    YDIB mono;
    ASSERT_TRUE(mono.Allocate(1, 2, 2));
    mono.SetPixel(0, 0, 1);
    EXPECT_EQ(mono.GetColor(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mono.GetColor(1, 0), RGB(0, 0, 0));
    YDIB rgb;
    ASSERT_TRUE(rgb.Allocate(24, 2, 2));
    EXPECT_EQ(rgb.PaletteColor(7), 7u) << "no table";
}

// Puts the blue-first RGBQUAD into COLORREF order so that tables can be compared with RGB(); the
// reserved byte is ignored.
COLORREF Entry(const RGBQUAD& q) {
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

TEST(DIBColours, DefaultTables) {
    YDIB four;
    ASSERT_TRUE(four.Allocate(4, 1, 1));
    const COLORREF sixteen[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
        RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Entry(four.ColorTable()[i]), sixteen[i]) << i;
    // The headless screen has no palette: the 16 colours, then greys k x 16 / 15.
    YDIB eight;
    ASSERT_TRUE(eight.Allocate(8, 1, 1));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Entry(eight.ColorTable()[i]), sixteen[i]) << i;
    // Entry i is grey (i - 16) x 16 / 15, rounded down. Entry 30 gives 224 / 15 = 14 and entry 31
    // gives 240 / 15 = 16, so 15 is skipped, and the last entry reaches 254, not 255.
    const int greys[][2] = {{16, 0}, {17, 1}, {30, 14}, {31, 16}, {32, 17}, {254, 253}, {255, 254}};
    for (const auto& g : greys)
        EXPECT_EQ(Entry(eight.ColorTable()[g[0]]), RGB(g[1], g[1], g[1])) << g[0];
    EXPECT_EQ(eight.Info()->bmiHeader.biClrUsed, 256u);
}

// A palette screen of 256 entries with 20 reserved colours.
YScreenPalette TwentyReserved() {
    YScreenPalette screen;
    screen.size = 256;
    screen.reserved = 20;
    screen.entries.resize(256);
    // Red and green run against each other and blue is fixed at 77, so no entry is grey and an
    // entry taken from the screen cannot be mistaken for the ramp.
    for (int i = 0; i < 256; ++i)
        screen.entries[static_cast<std::size_t>(i)] =
            PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 77, 0};
    return screen;
}

TEST(DIBColours, PaletteTableWithTwentyReservedColours) {
    RGBQUAD table[256] = {};
    ASSERT_TRUE(YDIB_PaletteTable(TwentyReserved(), table));
    // The reserved colours are split in halves: entries 0 to 9 and 246 to 255 come from the
    // screen, and the 236 between them form the grey ramp.
    EXPECT_EQ(Entry(table[0]), RGB(0, 255, 77));
    EXPECT_EQ(Entry(table[9]), RGB(9, 246, 77));
    EXPECT_EQ(Entry(table[246]), RGB(246, 9, 77));
    EXPECT_EQ(Entry(table[255]), RGB(255, 0, 77));
    // The ramp rises by one from entry 10 and skips 7, 20, 33 and every thirteenth after them.
    int expected = 0;
    for (int i = 10; i <= 245; ++i) {
        // Skipping 7, 20 and so on up to 254 drops 20 of the 256 grey levels, which leaves exactly
        // 236 for entries 10 to 245. Entry 16 is 6 and entry 17 is 8.
        if (expected % 13 == 7) ++expected;
        ASSERT_EQ(Entry(table[i]), RGB(expected, expected, expected)) << "entry " << i;
        ++expected;
    }
    EXPECT_EQ(expected, 256);
}

TEST(DIBColours, PaletteTableMapsOneToOneOntoTheSystemPalette) {
    const YScreenPalette screen = TwentyReserved();
    RGBQUAD table[256] = {};
    ASSERT_TRUE(YDIB_PaletteTable(screen, table));
    ASSERT_TRUE(YPalette_CreateFrom(screen));
    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(GetPaletteEntries(YPalette_Handle(), 0, 256, entries), 256u);
    // Freed before the loop, because a failing ASSERT there returns at once and would leave the
    // palette behind.
    YPalette_Free();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Entry(table[i]), RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue))
            << i;
}

TEST(DIBColours, PaletteTableNeedsReservedColoursAndEntries) {
    RGBQUAD table[256] = {};
    YScreenPalette none;
    EXPECT_FALSE(YDIB_PaletteTable(none, table));
    // The size still says 256 while 100 entries are present, so reading up to the size would run
    // past the end.
    YScreenPalette unread = TwentyReserved();
    unread.entries.resize(100);
    EXPECT_FALSE(YDIB_PaletteTable(unread, table));
    YScreenPalette tooMany = TwentyReserved();
    tooMany.reserved = 300;
    EXPECT_FALSE(YDIB_PaletteTable(tooMany, table));
    EXPECT_EQ(Entry(table[0]), RGB(0, 0, 0)) << "untouched";
}

TEST(DIBFill, EveryDepthFillsEveryPixel) {
    struct FillCase {
        int bpp;
        std::uint32_t value;
        std::uint32_t pixel;
        // The first byte in memory shows how the value is packed: 0xA at 4 bits fills both halves
        // as 0xAA, and a colour begins with its blue.
        std::uint8_t byte0;
    };
    const FillCase cases[] = {{1, 7, 1, 0xFF},
                              {1, 0, 0, 0x00},
                              {4, 0x1A, 0xA, 0xAA},
                              {8, 0x1C3, 0xC3, 0xC3},
                              {16, 0x1234, 0x1234, 0x34},
                              {24, RGB(1, 2, 3), RGB(1, 2, 3), 3},
                              {32, RGB(4, 5, 6), RGB(4, 5, 6), 6}};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.bpp);
        YDIB dib;
        ASSERT_TRUE(dib.Allocate(c.bpp, 7, 5));
        // Old contents of mixed bits make a pixel that Fill misses show up.
        std::memset(dib.Bits(), 0x5A, static_cast<std::size_t>(dib.Stride()) * 5);
        dib.Fill(c.value);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(dib.GetPixel(x, y), c.pixel) << x << "," << y;
        EXPECT_EQ(dib.Bits()[0], c.byte0);
    }
}

TEST(DIBFill, TwentyFourBitFillLeavesRowPaddingAlone) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(24, 3, 4));
    std::memset(dib.Bits(), 0xEE, 48);
    dib.Fill(RGB(1, 2, 3));
    for (int row = 0; row < 4; ++row) {
        // Three pixels take bytes 0 to 8, byte 8 being the red of the last one; 9 to 11 are
        // padding.
        const std::uint8_t* p = dib.Bits() + row * 12;
        EXPECT_EQ(p[8], 1);
        EXPECT_EQ(p[9], 0xEE) << "padding of row " << row;
        EXPECT_EQ(p[11], 0xEE);
    }
    YDIB none;
    none.Fill(1);
}

// An 8 by 6 image of the given depth whose pixel values encode their position.
void PaintPattern(YDIB* dib, int bpp) {
    ASSERT_TRUE(dib->Allocate(bpp, 8, 6));
    // At 1 bit the pattern is a checkerboard, since 37 and 101 are odd, so a copy that is off by
    // one pixel shows up.
    const std::uint32_t mask = bpp >= 24 ? 0xFFFFFF : (1u << bpp) - 1;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            dib->SetPixel(x, y, static_cast<std::uint32_t>(x * 37 + y * 101 + 1) & mask);
}

TEST(DIBCopy, CopyPixelsMatchesPixelByPixelInEveryDepth) {
    const int depths[] = {1, 4, 8, 16, 24, 32};
    // The second and third rectangles reach outside the 8 by 6 source, and some positions below
    // start before the 7 by 6 target or run past it.
    const YRect rects[] = {{1, 1, 4, 3}, {-2, -1, 3, 2}, {5, 4, 12, 9}, {0, 0, 7, 5}};
    const int at[][2] = {{0, 0}, {3, 2}, {-2, -1}, {6, 5}};
    for (int bpp : depths)
        for (const YRect& r : rects)
            for (const auto& p : at) {
                SCOPED_TRACE(testing::Message() << bpp << " bits at " << p[0] << "," << p[1]
                                                << " from " << r.left << "," << r.top);
                YDIB source;
                PaintPattern(&source, bpp);
                YDIB target;
                ASSERT_TRUE(target.Allocate(bpp, 7, 6));
                EXPECT_TRUE(source.CopyPixelsTo(&target, p[0], p[1], r));
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 7; ++x) {
                        // Maps a target pixel back to its source pixel. GetPixel clamps outside
                        // the source, so the copy must repeat edge pixels: with {-2, -1, 3, 2} at
                        // (0, 0), target (0, 0) shows source (0, 0).
                        const int sx = x - p[0] + r.left, sy = y - p[1] + r.top;
                        const bool inside =
                            sx >= r.left && sx <= r.right && sy >= r.top && sy <= r.bottom;
                        ASSERT_EQ(target.GetPixel(x, y), inside ? source.GetPixel(sx, sy) : 0u)
                            << x << "," << y;
                    }
            }
}

TEST(DIBCopy, IndicesBecomeColoursBetweenDepths) {
    YDIB source;
    ASSERT_TRUE(source.Allocate(8, 2, 1));
    source.ColorTable()[3] = RGBQUAD{30, 20, 10, 0};
    source.SetPixel(1, 0, 3);
    YDIB target;
    ASSERT_TRUE(target.Allocate(24, 2, 1));
    // Between these depths index 3 is replaced by its colour, while a copy at equal depth keeps
    // the raw index.
    EXPECT_TRUE(source.CopyPixelsTo(&target, 0, 0, {0, 0, 1, 0}));
    EXPECT_EQ(target.GetPixel(1, 0), RGB(10, 20, 30));
    EXPECT_EQ(target.GetPixel(0, 0), RGB(0, 0, 0));
    // 32 to 24 bits passes the colour unchanged.
    YDIB wide;
    ASSERT_TRUE(wide.Allocate(32, 1, 1));
    wide.SetPixel(0, 0, RGB(7, 8, 9));
    EXPECT_TRUE(wide.CopyPixelsTo(&target, 0, 0, {0, 0, 0, 0}));
    EXPECT_EQ(target.GetPixel(0, 0), RGB(7, 8, 9));
}

TEST(DIBCopy, HugeRectanglesOnlyVisitTheTarget) {
    YDIB source;
    PaintPattern(&source, 8);
    YDIB target;
    ASSERT_TRUE(target.Allocate(8, 3, 3));
    // The rectangle is 2^32 pixels wide, too much for an int or for a loop, so the target must
    // bound the work. Target (2, 2) asks for source column INT_MIN + 2, which clamps to 0.
    EXPECT_TRUE(source.CopyPixelsTo(&target, 0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
    EXPECT_EQ(target.GetPixel(2, 2), source.GetPixel(0, 0)) << "clamped to the corner";
    // The copy lies wholly off the target; having nothing to do counts as success.
    EXPECT_TRUE(source.CopyPixelsTo(&target, INT_MAX, INT_MAX, {0, 0, INT_MAX, INT_MAX}));
    EXPECT_TRUE(source.CopyPixelsTo(&target, 0, 0, {3, 3, 2, 2})) << "empty range";
    EXPECT_FALSE(source.CopyPixelsTo(nullptr, 0, 0, {0, 0, 1, 1}));
}

TEST(DIBCopy, ExtractTakesTheRectangleInEitherOrder) {
    for (bool section : {false, true}) {
        YDIB source;
        PaintPattern(&source, 8);
        source.ColorTable()[200] = RGBQUAD{1, 2, 3, 0};
        YDIB target(section);
        // The corners are put in order: columns 2 to 5 and rows 1 to 4, both ends included, give 4
        // by 4. CopyPixelsTo takes such a rectangle as empty instead.
        ASSERT_TRUE(source.ExtractTo(&target, {5, 4, 2, 1}));
        EXPECT_EQ(target.IsSection(), section);
        EXPECT_EQ(target.Handle() != nullptr, section);
        EXPECT_EQ(target.Width(), 4);
        EXPECT_EQ(target.Height(), 4);
        EXPECT_EQ(target.BitsPerPixel(), 8);
        EXPECT_EQ(Entry(target.ColorTable()[200]), RGB(3, 2, 1));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(target.GetPixel(x, y), source.GetPixel(x + 2, y + 1));
        EXPECT_FALSE(source.ExtractTo(&source, {0, 0, 1, 1}));
        // A width of INT_MAX + 1 does not fit an int. The failure empties the target, which held
        // an image until now.
        EXPECT_FALSE(source.ExtractTo(&target, {0, 0, INT_MAX, 0}));
        EXPECT_EQ(target.Bits(), nullptr);
    }
}

TEST(DIBCopy, CopyFromKeepsModePixelsAndTable) {
    for (bool section : {false, true}) {
        YDIB source(section);
        ASSERT_TRUE(source.CreateScreen(4, 5, 3));
        source.SetPixel(4, 2, 11);
        source.ColorTable()[11] = RGBQUAD{9, 9, 9, 0};
        YDIB copy;
        // The section mode comes from the source, not from the object being filled.
        ASSERT_TRUE(copy.CopyFrom(source));
        EXPECT_EQ(copy.IsSection(), section);
        EXPECT_EQ(copy.Handle() != nullptr, section);
        EXPECT_NE(copy.Bits(), source.Bits());
        EXPECT_EQ(copy.GetPixel(4, 2), 11u);
        EXPECT_EQ(copy.GetColor(4, 2), RGB(9, 9, 9));
        EXPECT_EQ(copy.StorageSize(), source.StorageSize());
        YDIB empty;
        // Copying an empty image succeeds and releases what copy held.
        EXPECT_TRUE(copy.CopyFrom(empty));
        EXPECT_EQ(copy.Bits(), nullptr);
    }
}

TEST(DIBSection, CreationFailureIsLoggedAndLeavesTheImageEmpty) {
    YDIB dib(true);
    const int errors = YErrorLog_Count();
    // A row of 65537 bytes is far below the image size limit, so this refusal comes from creating
    // the section. The object stays in section mode afterwards.
    EXPECT_FALSE(dib.CreateScreen(8, 0x10001, 1));
    EXPECT_EQ(YErrorLog_Count(), errors + 1);
    EXPECT_EQ(dib.Bits(), nullptr);
    EXPECT_EQ(dib.Handle(), nullptr);
    EXPECT_EQ(dib.StorageSize(), 0u);
    EXPECT_TRUE(dib.IsSection());
}

TEST(DIBSection, SectionCountsAsAnOwnedGDIObject) {
    // Other objects may be alive already, so the counts below are relative to this one.
    const int live = YGDI_LiveObjects();
    {
        YDIB dib(true);
        ASSERT_TRUE(dib.CreateScreen(24, 10, 10));
        EXPECT_EQ(YGDI_LiveObjects(), live + 1);
        EXPECT_EQ(dib.StorageSize(), YDIB::kHeaderBytes) << "pixels belong to the section";
        dib.SetClearOnCreate(true);
        dib.Fill(RGB(1, 1, 1));
        // Creating again must delete the first section, or the count would rise to live + 2. The
        // clear flag makes the new pixels 0 although the old ones were filled.
        ASSERT_TRUE(dib.CreateScreen(24, 10, 10));
        EXPECT_EQ(dib.GetPixel(5, 5), 0u);
        EXPECT_EQ(YGDI_LiveObjects(), live + 1);
    }
    EXPECT_EQ(YGDI_LiveObjects(), live);
}

} // namespace
