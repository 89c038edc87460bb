/*
 * Checks device-independent bitmaps down to the byte: row padding, row order, pixel layouts,
 * colour tables, and the calls that copy bits between memory, bitmaps and device contexts. The
 * tests draw through a DC and then read the section's memory, or go the other way and fill memory
 * before reading pixels back. Info supplies the header and colour table for these calls, while
 * Canvas brings a ready DC together with its bitmap and bits. The last two tests turn to palettes,
 * pens and brushes and check what GDI reports about them. A bitmap that a test selects itself is
 * swapped out of its DC before being deleted, because GDI does not delete a bitmap that is still
 * selected.
 */
#include "tests/platform/gdi_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using gditest::Canvas;

const COLORREF kDibBlack = RGB(0, 0, 0);
const COLORREF kDibWhite = RGB(255, 255, 255);
const COLORREF kDibRed = RGB(255, 0, 0);

// A header with room for a full colour table.
struct Info {
    // The buffer holds the 40-byte header plus 256 four-byte entries, 1064 bytes in all. The
    // vector zeroes it, so header fields not set here, such as biSizeImage and biClrUsed, stay 0
    // and unset colour entries read as black.
    Info(int width, int height, int bpp, DWORD compression = BI_RGB) : bytes(40 + 256 * 4) {
        auto* h = &Get()->bmiHeader;
        h->biSize = 40;
        h->biWidth = width;
        h->biHeight = height;
        h->biPlanes = 1;
        h->biBitCount = static_cast<WORD>(bpp);
        h->biCompression = compression;
    }
    // The pointer aims into the vector, so it is valid only while this Info lives and bytes is not
    // resized. Calls that fill in a header or colour table write straight into the same buffer.
    BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    std::vector<unsigned char> bytes;
};

// stride is the expected row length in bytes: width times bpp, rounded up to 32 bits. For 33
// pixels of 1 bit, 33 bits round up to 64, which gives 8 bytes.
struct DepthCase {
    int bpp;
    int width;
    int stride;
};

class GdiDibDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(GdiDibDepth, RowsArePaddedBottomUpAndPixelsRoundTrip) {
    const DepthCase p = GetParam();
    Info info(p.width, 3, p.bpp);
    // Depths up to 8 bits store indices, so colours need table entries: 0 is black, 1 white, 2
    // red. RGBQUAD lists blue first, which is why red is {0, 0, 255, 0}.
    if (p.bpp <= 8) {
        info.Get()->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        info.Get()->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
        info.Get()->bmiColors[2] = RGBQUAD{0, 0, 255, 0};
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, p.stride);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // Info left biSizeImage at 0, so the value has to be worked out by the call: an 8-byte stride
    // and 3 rows give 24.
    EXPECT_EQ(ds.dsBmih.biSizeImage, DWORD(p.stride * 3));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Zero means black at each tested depth, through entry 0 or as a direct colour. It also gives
    // the byte checks below a known start, where a nonzero byte can only come from SetPixel.
    std::memset(bits, 0, static_cast<size_t>(p.stride) * 3);
    // A 1-bit pixel can reach only entries 0 and 1, so the red in entry 2 is out of range there
    // and white is used instead.
    const COLORREF ink = p.bpp == 1 ? kDibWhite : kDibRed;
    // The last column lies next to the row padding, where a wrong stride or bit offset shows up.
    // At 4 bits and width 9, x is 8 and the pixel is the high nibble of byte 4.
    const int x = p.width - 1;
    EXPECT_EQ(SetPixel(dc, x, 0, ink), ink);
    EXPECT_EQ(GetPixel(dc, x, 0), ink);
    EXPECT_EQ(GetPixel(dc, x, 1), kDibBlack);
    // Top row = last row in memory; only the pixel's own bits changed.
    const auto* bytes = static_cast<const unsigned char*>(bits);
    int changed = 0;
    for (int i = 0; i < p.stride * 3; ++i)
        changed += bytes[i] != 0;
    EXPECT_GE(changed, 1);
    // With a height of 3, the first two strides hold the two lower rows. A section stored top-down
    // would put the pixel in the first stride and fail here.
    for (int i = 0; i < p.stride * 2; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The widths leave a partial 32-bit unit in the row, so padding is needed, except at 32 bits,
// where 3 pixels fill exactly 12 bytes. At 24 bits, 72 bits round up to 96, also 12 bytes.
INSTANTIATE_TEST_SUITE_P(Depths, GdiDibDepth,
                         ::testing::Values(DepthCase{1, 33, 8}, DepthCase{4, 9, 8},
                                           DepthCase{8, 5, 8}, DepthCase{16, 3, 8},
                                           DepthCase{24, 3, 12}, DepthCase{32, 3, 12}));

TEST(GdiDib, PixelFormatsInMemory) {
    // 24 bits, 3 by 2, bottom-up: pixel (0, 0) starts at byte 12, blue first.
    Canvas c24(3, 2, 24, true);
    // Three different channel values make the byte order visible; a grey would pass in any order.
    // Nine bytes of pixels pad to a 12-byte row, so the top row begins at byte 12.
    SetPixel(c24.dc, 0, 0, RGB(1, 2, 3));
    const auto* b24 = static_cast<const unsigned char*>(c24.bits);
    EXPECT_EQ(b24[12], 3);
    EXPECT_EQ(b24[13], 2);
    EXPECT_EQ(b24[14], 1);
    // 1 bit: most significant bit first.
    Canvas c1(10, 1, 1);
    std::memset(c1.bits, 0, 4);
    // Pixel 1 is the second-highest bit of byte 0, and pixel 9 is the same bit of byte 1, so both
    // bytes become 0x40.
    SetPixel(c1.dc, 1, 0, kDibWhite);
    SetPixel(c1.dc, 9, 0, kDibWhite);
    const auto* b1 = static_cast<const unsigned char*>(c1.bits);
    EXPECT_EQ(b1[0], 0x40);
    EXPECT_EQ(b1[1], 0x40);
    // 4 bits: even x in the high nibble; the neighbour is kept.
    Canvas c4(6, 1, 4);
    std::memset(c4.bits, 0, 4);
    SetPixel(c4.dc, 4, 0, RGB(153, 153, 153)); // grey table entry 9
    // Pixel 4 lies in byte 4 / 2 = 2. Index 9 goes into the high nibble, and the low nibble, pixel
    // 5, keeps its 0.
    EXPECT_EQ(static_cast<const unsigned char*>(c4.bits)[2], 0x90);
    // 16 bits: 5-5-5.
    Canvas c16(2, 1, 16);
    SetPixel(c16.dc, 1, 0, RGB(255, 0, 8));
    std::uint16_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(c16.bits) + 2, 2);
    // Red 255 becomes 31 in the top field, 0x7C00, and blue 8 becomes 8 >> 3 = 1. Their sum is
    // 0x7C01.
    EXPECT_EQ(v, 0x7C01);
    // The colour survives exactly because 5 bits can hold it: 31 widens back to 255 and 1 back to
    // 8.
    EXPECT_EQ(GetPixel(c16.dc, 1, 0), RGB(255, 0, 8));
}

TEST(GdiDib, ColorTableChangesWhatIndicesShow) {
    Canvas c(2, 1, 8);
    // Both pixels get index 7. The bits are not written again, so the later change from grey to
    // red can come only from the table.
    std::memset(c.bits, 7, 4);
    const RGBQUAD red{0, 0, 255, 0};
    EXPECT_EQ(SetDIBColorTable(c.dc, 7, 1, &red), 1u);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kDibRed);
    RGBQUAD back{};
    EXPECT_EQ(GetDIBColorTable(c.dc, 7, 1, &back), 1u);
    EXPECT_EQ(back.rgbRed, 255);
    // An 8-bit table ends at entry 255, so a start of 300 sets nothing and the count returned is
    // 0.
    EXPECT_EQ(SetDIBColorTable(c.dc, 300, 1, &red), 0u);
    // Blitting the 8-bit picture into 32 bits goes through the table.
    Canvas dst(2, 1);
    BitBlt(dst.dc, 0, 0, 2, 1, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), kDibRed);
}

TEST(GdiDib, GetDIBitsAndSetDIBitsRoundTrip) {
    Canvas c(3, 2);
    SetPixel(c.dc, 0, 0, kDibRed);
    SetPixel(c.dc, 2, 1, RGB(0, 0, 255));
    HDC dc = CreateCompatibleDC(nullptr);
    Info info(0, 0, 0);
    // A null buffer together with a bit count of 0 asks for the bitmap's format instead of its
    // pixels. The call fills in the header, which the next two checks read.
    EXPECT_EQ(GetDIBits(dc, c.bitmap, 0, 2, nullptr, info.Get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.Get()->bmiHeader.biWidth, 3);
    EXPECT_EQ(info.Get()->bmiHeader.biBitCount, 32);
    // Ask for a bottom-up 24-bit copy.
    Info want(3, 2, 24);
    // Three 24-bit pixels take 9 bytes, padded to 12 per row. The 0xEE filler differs from the
    // expected 255, so bytes that were not written cannot pass.
    std::vector<unsigned char> bits(12 * 2, 0xEE);
    EXPECT_EQ(GetDIBits(dc, c.bitmap, 0, 2, bits.data(), want.Get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(bits[12 + 2], 255); // top row second in memory, red byte last
    EXPECT_EQ(bits[6], 255);      // bottom row first: (2, 1) blue
    // And put it back into a fresh bitmap.
    Canvas other(3, 2);
    EXPECT_EQ(SetDIBits(dc, other.bitmap, 0, 2, bits.data(), want.Get(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(other.dc, 0, 0), kDibRed);
    EXPECT_EQ(GetPixel(other.dc, 2, 1), RGB(0, 0, 255));
    // This pixel was not drawn on, so it shows that the white background makes the trip along with
    // the two coloured pixels.
    EXPECT_EQ(GetPixel(other.dc, 1, 0), kDibWhite);
    DeleteDC(dc);
}

TEST(GdiDib, SetDIBitsToDeviceCountsSourceRowsFromTheBottom) {
    // A packed bottom-up 8-bit DIB of 2 by 3: row values 0, 1, 2 from the bottom.
    Info info(2, 3, 8);
    info.Get()->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    info.Get()->bmiColors[1] = RGBQUAD{0, 0, 255, 0};
    info.Get()->bmiColors[2] = RGBQUAD{255, 255, 255, 0};
    // Two 8-bit pixels pad to 4 bytes, so each group of four is one row. The table above turns 0,
    // 1 and 2 into black, red and white.
    const unsigned char bits[12] = {0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0};
    Canvas c(4, 4);
    c.Clear(RGB(0, 255, 0));
    // Source rectangle: x 0, from the second row from the bottom, 2 by 2 (values 1 and 2).
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 1, 1, 2, 2, 0, 1, 0, 3, bits, info.Get(), DIB_RGB_COLORS), 3);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), kDibWhite); // value 2 is the top row
    EXPECT_EQ(GetPixel(c.dc, 2, 2), kDibRed);
    // The two rows land on y 1 and 2, so y 3 must keep the green background.
    EXPECT_EQ(GetPixel(c.dc, 1, 3), RGB(0, 255, 0));
    // StretchDIBits of the whole image to double width.
    Canvas s(4, 3);
    EXPECT_EQ(
        StretchDIBits(s.dc, 0, 0, 4, 3, 0, 0, 2, 3, bits, info.Get(), DIB_RGB_COLORS, SRCCOPY), 3);
    // Doubling the width maps target column 3 to source column 1. The top row has value 2, white,
    // and the bottom row value 0, black.
    EXPECT_EQ(GetPixel(s.dc, 3, 0), kDibWhite);
    EXPECT_EQ(GetPixel(s.dc, 3, 2), kDibBlack);
}

TEST(GdiDib, SetDIBitsToDeviceWithABandOfScanLines) {
    // Only scan lines 1 and 2 (from the bottom) of a 1 by 4 image are given.
    Info info(1, 4, 32);
    // A 32-bit DIB pixel reads as 0x00RRGGBB, while a COLORREF has red in its low byte. The same
    // constant 0x000000FF is therefore blue here and would be red as a COLORREF.
    const DWORD band[2] = {0x00FF0000, 0x000000FF}; // scan 1 red, scan 2 blue
    Canvas c(1, 4);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 1, 4, 0, 0, 1, 2, band, info.Get(), DIB_RGB_COLORS), 2);
    // The image's rows from the top: scan 3, 2, 1, 0.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kDibWhite);
    // Scan line s lands on y = 4 - 1 - s, so scan 2 is at y 1 and scan 1 at y 2. Rows 0 and 3 have
    // no data and keep the canvas's white.
    EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(c.dc, 0, 2), kDibRed);
    EXPECT_EQ(GetPixel(c.dc, 0, 3), kDibWhite);
}

TEST(GdiDib, GetDIBitsOfAMonoBitmap) {
    // CreateBitmap takes rows padded to 16 bits, so 4 pixels need 2 bytes. DIB rows are padded to
    // 32 bits, hence the 4-byte buffer below.
    const unsigned char rows[2] = {0xA0, 0}; // 1 0 1 0
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, rows);
    HDC dc = CreateCompatibleDC(nullptr);
    Info want(4, 1, 1);
    unsigned char bits[4] = {0, 0, 0, 0};
    EXPECT_EQ(GetDIBits(dc, mono, 0, 1, bits, want.Get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(bits[0], 0xA0);
    // GetDIBits also writes the colour table into want, and entry 1 comes out white although Info
    // started it at zero.
    EXPECT_EQ(want.Get()->bmiColors[1].rgbRed, 255);
    Info colour(4, 1, 32);
    DWORD pixels[4] = {};
    GetDIBits(dc, mono, 0, 1, pixels, colour.Get(), DIB_RGB_COLORS);
    // Set bits widen to white and clear bits to black. Pixels 0 and 1 cover one of each.
    EXPECT_EQ(pixels[0], 0x00FFFFFFu);
    EXPECT_EQ(pixels[1], 0u);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(GdiDib, TopDownAndBitfieldSections) {
    // A negative height makes the section top-down, so pixel (0, 0) is at the very start of bits.
    // Bottom-up, it would come after one 4-byte row.
    Info info(2, -2, 16, BI_BITFIELDS);
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    // With BI_BITFIELDS and a 40-byte header, the three masks occupy the place where the colour
    // table would begin.
    std::memcpy(info.Get()->bmiColors, masks, sizeof masks);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, RGB(0, 255, 0));
    std::uint16_t v;
    std::memcpy(&v, bits, 2);
    // Full green sets the whole 6-bit middle field, 0x07E0. In a 5-5-5 layout it would be 0x03E0,
    // so the value proves that the masks were used.
    EXPECT_EQ(v, 0x07E0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    Info bad(2, 2, 16, BI_BITFIELDS);
    // These masks describe 4 bits per channel, a layout the call is expected to refuse.
    const DWORD odd[3] = {0xF000, 0x0F00, 0x00F0};
    std::memcpy(bad.Get()->bmiColors, odd, sizeof odd);
    EXPECT_EQ(CreateDIBSection(nullptr, bad.Get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    Info zero(0, 2, 32);
    EXPECT_EQ(CreateDIBSection(nullptr, zero.Get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // bits still held the address of the deleted section before these failing calls, so null here
    // shows that a failure clears the output pointer.
    EXPECT_EQ(bits, nullptr);
}

TEST(GdiDib, VersionFiveHeaderCarriesItsMasksInside) {
    BITMAPV5HEADER h{};
    // The size field tells the call which header version it was given. That is what lets the cast
    // to BITMAPINFO work, although no colour table follows h.
    h.bV5Size = sizeof h;
    h.bV5Width = 1;
    h.bV5Height = 1;
    h.bV5Planes = 1;
    h.bV5BitCount = 16;
    h.bV5Compression = BI_BITFIELDS;
    h.bV5RedMask = 0xF800;
    h.bV5GreenMask = 0x07E0;
    h.bV5BlueMask = 0x001F;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, RGB(0, 255, 0));
    std::uint16_t v;
    std::memcpy(&v, bits, 2);
    EXPECT_EQ(v, 0x07E0) << "5-6-5 from the header, not the bytes after it";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A solid fill of a 24-bit section writes its pixels' three bytes and no byte
// beside them, for every width and start within a few words.
TEST(GdiDib, SolidFillOfA24BitSectionWritesExactlyItsPixels) {
    // Sixteen pixels of 3 bytes make 48, already a multiple of 4. The row has no padding, and 3 *
    // kWidth covers the whole section.
    constexpr int kWidth = 16;
    Info info(kWidth, -1, 24);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
    auto* bytes = static_cast<unsigned char*>(bits);
    // Starts 0 to 3 begin at bytes 0, 3, 6 and 9, which gives all four alignments within a 32-bit
    // word. The widths run up to the row's end.
    for (int left = 0; left < 4; ++left) {
        for (int width = 1; left + width <= kWidth; ++width) {
            // Filling the row again for each case keeps pixels of an earlier, wider fill from
            // hiding a missed or stray write.
            std::memset(bytes, 0xEE, 3 * kWidth);
            const RECT r{left, 0, left + width, 1};
            FillRect(dc, &r, brush);
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= left && x < left + width;
                const unsigned char* p = bytes + 3 * x;
                EXPECT_EQ(p[0], inside ? 0x33 : 0xEE) << left << " " << width << " " << x;
                EXPECT_EQ(p[1], inside ? 0x22 : 0xEE) << left << " " << width << " " << x;
                EXPECT_EQ(p[2], inside ? 0x11 : 0xEE) << left << " " << width << " " << x;
            }
        }
    }
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(GdiDib, DrawingIntoIndexedSectionsUsesNearestEntries) {
    Canvas c(6, 3, 8); // grey ramp table
    HBRUSH brush = CreateSolidBrush(RGB(250, 250, 250));
    RECT r{0, 0, 3, 1};
    FillRect(c.dc, &r, brush);
    EXPECT_EQ(static_cast<const unsigned char*>(c.bits)[0], 250); // grey index 250, top-down
    MoveToEx(c.dc, 0, 2, nullptr);
    // R2_NOT ignores the pen colour and flips the stored index. The white background is index 255
    // on the grey ramp, so it becomes 0, black.
    SetROP2(c.dc, R2_NOT);
    LineTo(c.dc, 6, 2); // inverts the index bits
    EXPECT_EQ(GetPixel(c.dc, 0, 2), RGB(0, 0, 0));
    DeleteObject(brush);
}

TEST(GdiDib, CreateDIBitmapCopiesTheBitsIntoADeviceBitmap) {
    Info info(2, 1, 24);
    // Each pixel is blue, green, red, and the 6 bytes of pixels are padded with two zeros to 8.
    const unsigned char bits[8] = {0, 0, 255, 255, 0, 0, 0, 0}; // red, blue
    Canvas c(2, 1);
    // CBM_INIT makes the call copy the bits; without it they would be ignored. The first header
    // gives the new bitmap's size, and info describes the layout of bits.
    HBITMAP bitmap =
        CreateDIBitmap(c.dc, &info.Get()->bmiHeader, CBM_INIT, bits, info.Get(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmBits, nullptr); // a device bitmap, not a section
    HDC dc = CreateCompatibleDC(c.dc);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), kDibRed);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(GdiPalette, TrueColourDeviceAnswers) {
    // LOGPALETTE already contains one entry, so 255 more make room for 256.
    std::vector<unsigned char> bytes(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    HPALETTE palette = CreatePalette(lp);
    ASSERT_NE(palette, nullptr);
    const PALETTEENTRY grey{128, 128, 128, 0};
    EXPECT_EQ(SetPaletteEntries(palette, 10, 1, &grey), 1u);
    // Entries run from 0 to 255, so 256 is the first index out of range and sets nothing.
    EXPECT_EQ(SetPaletteEntries(palette, 256, 1, &grey), 0u);
    PALETTEENTRY back{};
    EXPECT_EQ(GetPaletteEntries(palette, 10, 1, &back), 1u);
    EXPECT_EQ(back.peRed, 128);
    Canvas c(1, 1);
    HPALETTE old = SelectPalette(c.dc, palette, TRUE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    // A true-colour device has no palette to map entries into, so the count is 0. The system
    // palette query below returns 0 for the same reason.
    EXPECT_EQ(RealizePalette(c.dc), 0u);
    // Putting the old palette back frees this one from the DC, so that it can be deleted further
    // down.
    EXPECT_EQ(SelectPalette(c.dc, old, FALSE), palette);
    PALETTEENTRY sys[4];
    EXPECT_EQ(GetSystemPaletteEntries(c.dc, 0, 4, sys), 0u);
    EXPECT_TRUE(UpdateColors(c.dc));
    WORD count = 0;
    // For a palette, GetObjectW returns just the number of entries as a 2-byte WORD.
    EXPECT_EQ(GetObjectW(palette, sizeof count, &count), 2);
    EXPECT_EQ(count, 256);
    EXPECT_TRUE(DeleteObject(palette));
    lp->palVersion = 0x200;
    EXPECT_EQ(CreatePalette(lp), nullptr);
}

TEST(GdiObjects, GetObjectRecordsAndPatternBrushes) {
    HPEN pen = CreatePen(PS_DASH, 1, kDibRed);
    LOGPEN lp{};
    EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnColor, kDibRed);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kDibRed);
    LOGBRUSH lb{};
    GetObjectW(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_CROSS));
    // 9 is not one of the HS_ hatch styles, so no brush is made.
    EXPECT_EQ(CreateHatchBrush(9, kDibRed), nullptr);

    // A 2 by 2 mono pattern takes the text and background colours of the DC it paints in.
    const unsigned char rows[4] = {0x40, 0, 0x80, 0}; // row 0: 0 1, row 1: 1 0
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(mono);
    DeleteObject(mono); // the brush keeps its own copy
    Canvas c(4, 2);
    SetTextColor(c.dc, kDibRed);
    SetBkColor(c.dc, kDibBlack);
    RECT r{0, 0, 4, 2};
    FillRect(c.dc, &r, pattern);
    // A 0 bit takes the text colour and a 1 bit the background colour. The pattern repeats every 2
    // pixels, so (3, 1) uses bit (1, 1), a 0, and is red.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kDibRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kDibBlack);
    EXPECT_EQ(GetPixel(c.dc, 2, 1), kDibBlack);
    EXPECT_EQ(GetPixel(c.dc, 3, 1), kDibRed);
    DeleteObject(pattern);
    DeleteObject(hatch);
    DeleteObject(pen);
}

} // namespace
