/*
 * Checks how the clipboard derives CF_BITMAP, CF_DIB and CF_DIBV5 from one another, and that it
 * refuses damaged DIB blocks. Helpers turn a layout into a header, masks, colour table and
 * patterned rows, pack them into a global block and hand that to SetClipboardData. What comes back
 * is compared byte by byte, or pixel by pixel through a memory DC. The fixture leaves the
 * clipboard open and empty for each test. Tests that bring in data from a fake desktop close it,
 * report the loss of ownership and open it again.
 */
#include "platform/headless_services.h"
#include "platform/winclip.h"
#include "platform/wingdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const HWND kWindow = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x200000011));
// At a width of 5, every depth below 32 bits needs row padding: 24-bit rows use 15 of 16 bytes and
// 8-bit rows 5 of 8. Mistakes in the stride therefore show.
constexpr int kWidth = 5;
constexpr int kHeight = 3;

int Stride(int width, int bpp) {
    // DIB rows are padded to whole 32-bit units. Five pixels at 24 bits are 120 bits, and (120 +
    // 31) / 32 gives 4 units, or 16 bytes.
    return ((width * bpp + 31) / 32) * 4;
}

// The block belongs to the caller until SetClipboardData accepts it; after that the clipboard owns
// it.
HGLOBAL PictureBlock(const std::vector<BYTE>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::vector<BYTE> PictureBytes(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
    // A block that cannot be locked gives an empty vector, so a missing format fails the
    // comparison instead of crashing. The bytes are a copy and outlive the emptying of the
    // clipboard.
    std::vector<BYTE> bytes = data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
    GlobalUnlock(block);
    return bytes;
}

template <typename T> void Put(std::vector<BYTE>& bytes, size_t offset, T value) {
    // Copied with memcpy because the offset need not be aligned for T. The caller must keep offset
    // plus size within the vector; nothing is grown here.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// What a picture is made of: depth, compression and masks.
struct Layout {
    const char* name;
    int bpp;
    DWORD compression;
    // Red, green and blue, in that order. They are written into a block only when the compression
    // is BI_BITFIELDS.
    DWORD masks[3];
};

// GoogleTest finds this overload by its name and prints the layout's name instead of its raw bytes
// when a case fails.
void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.name;
}

std::vector<RGBQUAD> Palette(int bpp) {
    std::vector<RGBQUAD> colors;
    // Depths up to 8 bits get a full table of 2^bpp entries; deeper ones get none. The fields are
    // in blue, green, red order, so entry 1 is blue 7, green 254, red 4. Green differs for every
    // index, so no two entries are equal.
    for (int i = 0; bpp <= 8 && i < (1 << bpp); ++i)
        colors.push_back({static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i),
                          static_cast<BYTE>(i * 3 + 1), 0});
    return colors;
}

// Scan-line bytes with a varied pattern and zero row padding.
std::vector<BYTE> PatternBits(int width, int height, int bpp) {
    const int stride = Stride(width, bpp);
    // Only bytes that hold pixel data get the pattern: at 4 bits, five pixels take 20 bits, so 3
    // of the 4 bytes in a row.
    const int used = (width * bpp + 7) / 8;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < used; ++i)
            bits[static_cast<size_t>(y) * stride + i] = static_cast<BYTE>(y * 91 + i * 37 + 11);
    return bits;
}

BITMAPINFOHEADER Header(const Layout& layout, int width, int height) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(layout.bpp);
    h.biCompression = layout.compression;
    // A negative height marks a top-down picture. The header keeps the sign, but the image size
    // needs the absolute value.
    h.biSizeImage = static_cast<DWORD>(Stride(width, layout.bpp) * (height < 0 ? -height : height));
    return h;
}

// A packed DIB with a BITMAPINFOHEADER.
std::vector<BYTE> PackRows(const BITMAPINFOHEADER& h, const DWORD* masks,
                           const std::vector<RGBQUAD>& colors, const std::vector<BYTE>& bits) {
    std::vector<BYTE> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    // The masks sit between the header and the colour table, and only for BI_BITFIELDS. An 8-bit
    // picture of 5 by 3 is 40 + 1024 + 24 = 1088 bytes.
    if (h.biCompression == BI_BITFIELDS) {
        const auto* m = reinterpret_cast<const BYTE*>(masks);
        out.insert(out.end(), m, m + 3 * sizeof(DWORD));
    }
    const auto* c = reinterpret_cast<const BYTE*>(colors.data());
    out.insert(out.end(), c, c + colors.size() * sizeof(RGBQUAD));
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// A negative height changes only the sign in the header. The rows are stored in the same order, so
// the same bytes then describe the picture from the top down.
std::vector<BYTE> PackedBits(const Layout& layout, int height = kHeight) {
    return PackRows(Header(layout, kWidth, height), layout.masks, Palette(layout.bpp),
                    PatternBits(kWidth, height < 0 ? -height : height, layout.bpp));
}

std::vector<COLORREF> BitmapPixels(HBITMAP bitmap) {
    BITMAP record{};
    GetObjectW(bitmap, sizeof record, &record);
    HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel works on the bitmap selected into the DC, so the bitmap must not be selected into
    // another one. Pixels are gathered row by row from the top, whatever the storage order. The
    // old object is put back before the DC is deleted, which frees the bitmap for later use.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < record.bmHeight; ++y)
        for (int x = 0; x < record.bmWidth; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, previous);
    DeleteDC(dc);
    return pixels;
}

// A DIB section holding a packed DIB's pixels: the drawing layer's own reading of it.
HBITMAP SectionOf(const std::vector<BYTE>& packed, const std::vector<BYTE>& bits) {
    void* memory = nullptr;
    // The front of the packed block is read as a BITMAPINFO, so the section takes its masks and
    // colour table from there. The rows are then copied into its memory. The caller deletes the
    // section or gives it to the clipboard.
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(packed.data()),
                                       DIB_RGB_COLORS, &memory, nullptr, 0);
    if (section) std::memcpy(memory, bits.data(), bits.size());
    return section;
}

class ClipboardPictureTest : public ::testing::Test {
protected:
    // The reset also clears what an earlier test left behind, such as its provider data, before
    // the clipboard is opened.
    void SetUp() override {
        yplat::headless::ResetClipboard();
        ASSERT_TRUE(OpenClipboard(kWindow));
        ASSERT_TRUE(EmptyClipboard());
    }
    void TearDown() override {
        // A test that closes the clipboard itself opens it again, so there is an open one to close
        // here.
        CloseClipboard();
        yplat::headless::ResetClipboard();
    }
};

// Other tests pick entries by position, 8bit as [2] and 24bit as [5], so a new layout belongs at
// the end.
const Layout kLayouts[] = {
    {"1bit", 1, BI_RGB, {0, 0, 0}},
    {"4bit", 4, BI_RGB, {0, 0, 0}},
    {"8bit", 8, BI_RGB, {0, 0, 0}},
    {"16bit555", 16, BI_RGB, {0, 0, 0}},
    {"16bit565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    {"24bit", 24, BI_RGB, {0, 0, 0}},
    {"32bit", 32, BI_RGB, {0, 0, 0}},
};

class PictureDepthTest : public ClipboardPictureTest,
                         public ::testing::WithParamInterface<Layout> {};

TEST_P(PictureDepthTest, BitmapGivesADibOfItsOwnDepthAndPixels) {
    const Layout& layout = GetParam();
    const std::vector<BYTE> expected = PackedBits(layout);
    HBITMAP section = SectionOf(expected, PatternBits(kWidth, kHeight, layout.bpp));
    ASSERT_NE(section, nullptr);
    // On success the clipboard takes over the section, so the test must not delete it.
    ASSERT_EQ(SetClipboardData(CF_BITMAP, section), section);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), section);

    EXPECT_EQ(PictureBytes(GetClipboardData(CF_DIB)), expected);
    const std::vector<BYTE> v5 = PictureBytes(GetClipboardData(CF_DIBV5));
    ASSERT_GT(v5.size(), sizeof(BITMAPV5HEADER));
    BITMAPV5HEADER h;
    std::memcpy(&h, v5.data(), sizeof h);
    EXPECT_EQ(h.bV5Size, sizeof(BITMAPV5HEADER));
    EXPECT_EQ(h.bV5BitCount, layout.bpp);
    EXPECT_EQ(h.bV5CSType, static_cast<DWORD>(LCS_sRGB));
    EXPECT_EQ(h.bV5RedMask, layout.masks[0]) << "the masks are inside a V5 header";
    // Where the colour table starts in the expected block: after 40 bytes, or after 52 when three
    // masks follow the header. BI_RGB is 0, so any other compression here means masks. In the V5
    // block the same data starts straight after the larger header.
    const size_t infoTail = sizeof(BITMAPINFOHEADER) + (layout.compression ? 12 : 0);
    EXPECT_EQ(std::vector<BYTE>(v5.begin() + sizeof h, v5.end()),
              std::vector<BYTE>(expected.begin() + infoTail, expected.end()))
        << "the same colour table and pixels";
}

TEST_P(PictureDepthTest, DibGivesAScreenBitmapWithTheSameColours) {
    const Layout& layout = GetParam();
    const std::vector<BYTE> packed = PackedBits(layout);
    HBITMAP section = SectionOf(packed, PatternBits(kWidth, kHeight, layout.bpp));
    ASSERT_NE(section, nullptr);
    // The reference colours come from the drawing layer reading the same DIB, so the test needs no
    // conversion code of its own. This section never reaches the clipboard and is deleted here.
    const std::vector<COLORREF> colours = BitmapPixels(section);
    DeleteObject(section);

    ASSERT_NE(SetClipboardData(CF_DIB, PictureBlock(packed)), nullptr);
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap) << "made once";
    BITMAP record{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmWidth, kWidth);
    EXPECT_EQ(record.bmHeight, kHeight);
    // The bitmap made from a DIB has the screen's depth, whatever the depth of the source.
    EXPECT_EQ(record.bmBitsPixel, 32);
    EXPECT_EQ(BitmapPixels(bitmap), colours);
    EXPECT_EQ(PictureBytes(GetClipboardData(CF_DIB)), packed) << "the block set stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Depths, PictureDepthTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen or monochrome bitmap travels through CF_DIB and back unchanged.
TEST_F(ClipboardPictureTest, DeviceBitmapsRoundTripThroughADib) {
    std::vector<BYTE> colourBits(kWidth * kHeight * 4);
    // The fourth byte of each pixel is kept at 0.
    for (size_t i = 0; i < colourBits.size(); ++i)
        colourBits[i] = static_cast<BYTE>((i % 4) == 3 ? 0 : i * 29 + 5);
    // CreateBitmap expects rows padded to 16 bits, hence two bytes for five pixels. The top five
    // bits count: 0xA8 is 10101, 0x50 is 01010 and 0xF8 is 11111.
    const BYTE monoBits[kHeight * 2] = {0xA8, 0, 0x50, 0, 0xF8, 0};
    struct Case {
        HBITMAP bitmap;
        int dibDepth;
    };
    const Case cases[] = {{CreateBitmap(kWidth, kHeight, 1, 32, colourBits.data()), 32},
                          {CreateBitmap(kWidth, kHeight, 1, 1, monoBits), 1}};
    for (const Case& c : cases) {
        ASSERT_NE(c.bitmap, nullptr);
        const std::vector<COLORREF> original = BitmapPixels(c.bitmap);
        EmptyClipboard();
        ASSERT_EQ(SetClipboardData(CF_BITMAP, c.bitmap), c.bitmap);
        // This must be a copy, because the next EmptyClipboard also removes the block that the
        // clipboard made.
        const std::vector<BYTE> dib = PictureBytes(GetClipboardData(CF_DIB));
        ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER h;
        std::memcpy(&h, dib.data(), sizeof h);
        EXPECT_EQ(h.biBitCount, c.dibDepth);
        EXPECT_EQ(h.biHeight, kHeight) << "bottom-up";

        EmptyClipboard();
        EXPECT_EQ(GetObjectType(c.bitmap), 0u) << "emptying deletes the bitmap handed over";
        ASSERT_NE(SetClipboardData(CF_DIB, PictureBlock(dib)), nullptr);
        HBITMAP back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(BitmapPixels(back), original) << c.dibDepth << " bits";
        EmptyClipboard();
        EXPECT_EQ(GetObjectType(back), 0u) << "a bitmap the clipboard made goes with it";
    }
}

TEST_F(ClipboardPictureTest, OtherLayoutsAreReadWithTheirOwnRules) {
    // Top-down, 32 bits with blue in the high byte, and a V5 header holding 5-6-5 masks.
    const Layout swapped = {"swapped", 32, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000}};
    std::vector<BYTE> topDown = PackedBits(swapped, -kHeight);
    // Offset 52 is the 40-byte header plus 12 bytes of masks. Red is masked by 0x0000FF here, so
    // the low byte 0x11 is red, 0x22 green and 0x33 blue.
    Put<DWORD>(topDown, 52, 0x00332211); // pixel (0, 0): the first scan line
    ASSERT_NE(SetClipboardData(CF_DIB, PictureBlock(topDown)), nullptr);
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(BitmapPixels(bitmap)[0], RGB(0x11, 0x22, 0x33));

    EmptyClipboard();
    BITMAPV5HEADER v5{};
    v5.bV5Size = sizeof v5;
    v5.bV5Width = 2;
    v5.bV5Height = 1;
    v5.bV5Planes = 1;
    v5.bV5BitCount = 16;
    v5.bV5Compression = BI_BITFIELDS;
    v5.bV5RedMask = 0xF800;
    v5.bV5GreenMask = 0x07E0;
    v5.bV5BlueMask = 0x001F;
    // Two 16-bit pixels fill one 4-byte row exactly, so there is no padding.
    std::vector<BYTE> block(sizeof v5 + 4);
    std::memcpy(block.data(), &v5, sizeof v5);
    Put<WORD>(block, sizeof v5, 0xF800);
    // All green and blue bits set and no red, which is cyan. Full 5-bit and 6-bit channels must
    // widen to 255, not to 248 or 252.
    Put<WORD>(block, sizeof v5 + 2, 0x07FF);
    ASSERT_NE(SetClipboardData(CF_DIBV5, PictureBlock(block)), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(BitmapPixels(bitmap), (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 255)}));
    const std::vector<BYTE> dib = PictureBytes(GetClipboardData(CF_DIB));
    ASSERT_EQ(dib.size(), 40u + 12u + 4u) << "a BITMAPINFOHEADER, its masks and the pixels";
    DWORD redMask = 0;
    // The masks were inside the V5 header. In a CF_DIB they must follow the 40-byte header, or the
    // pixels could not be decoded.
    std::memcpy(&redMask, dib.data() + 40, 4);
    EXPECT_EQ(redMask, 0xF800u);
}

TEST_F(ClipboardPictureTest, SynthesizedFormatsAreListedAfterTheRealOnes) {
    // Passing 0 starts the enumeration and each result asks for the next, until 0 ends it.
    auto formats = [] {
        std::vector<UINT> list;
        for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
            list.push_back(f);
        return list;
    };
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    SetClipboardData(CF_BITMAP, bitmap);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIBV5));
    EXPECT_EQ(formats(), (std::vector<UINT>{CF_BITMAP, CF_DIB, CF_DIBV5}));
    EXPECT_EQ(SetClipboardData(CF_DIB, bitmap), nullptr) << "a bitmap is no global block";
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), nullptr) << "already on the clipboard";
    // The refused block still belongs to the test, so the same handle can be set as a CF_DIB
    // below.
    HGLOBAL block = PictureBlock(PackedBits(kLayouts[2]));
    EXPECT_EQ(SetClipboardData(CF_BITMAP, block), nullptr) << "a global block is no bitmap";
    EmptyClipboard();
    SetClipboardData(CF_DIB, block);
    EXPECT_EQ(formats(), (std::vector<UINT>{CF_DIB, CF_BITMAP, CF_DIBV5}));
    // The count includes the two synthesized formats.
    EXPECT_EQ(CountClipboardFormats(), 3);
}

// Stands in for the desktop's clipboard. It keeps what is published and offers its dib bytes as
// foreign data. It also lists CF_BITMAP but refuses to read it, since a handle means nothing
// outside the process.
class PictureDesktop : public yplat::ClipboardProvider {
public:
    void Publish(const std::vector<yplat::ClipboardItem>& items) override { published = items; }
    std::vector<UINT> ForeignFormats() override { return {CF_BITMAP, CF_DIB}; }
    bool ReadForeign(UINT format, std::vector<BYTE>& bytes) override {
        if (format != CF_DIB) return false;
        bytes = dib;
        return true;
    }
    std::vector<yplat::ClipboardItem> published;
    std::vector<BYTE> dib;
};

TEST_F(ClipboardPictureTest, DesktopSeesADibAndNeverABitmapHandle) {
    auto desktop = std::make_shared<PictureDesktop>();
    yplat::SetClipboardProvider(desktop);
    SetClipboardData(CF_BITMAP, CreateBitmap(2, 1, 1, 32, "\1\2\3\0\4\5\6\0"));
    // Closing is what publishes the content to the provider. Only the DIB goes out, and neither
    // the bitmap handle nor the V5 form is listed.
    CloseClipboard();
    ASSERT_EQ(desktop->published.size(), 1u);
    EXPECT_EQ(desktop->published[0].format, static_cast<UINT>(CF_DIB));
    const std::vector<BYTE>& dib = desktop->published[0].bytes;
    // A 40-byte header and two 32-bit pixels, without masks or a colour table.
    ASSERT_EQ(dib.size(), 48u);
    EXPECT_EQ(std::vector<BYTE>(dib.begin() + 40, dib.end()),
              (std::vector<BYTE>{1, 2, 3, 0, 4, 5, 6, 0}));

    desktop->dib = PackedBits(kLayouts[5]);
    // From here on the content comes from the provider. Although it lists CF_BITMAP first, the
    // first format seen must be CF_DIB, and the bitmap is made from that.
    yplat::ClipboardOwnershipLost();
    ASSERT_TRUE(OpenClipboard(kWindow));
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_DIB)) << "no foreign CF_BITMAP";
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(BitmapPixels(bitmap).size(), static_cast<size_t>(kWidth * kHeight));
}

// ---- Malformed blocks.

using Damage = std::function<void(std::vector<BYTE>&)>;

// The layout and size describe the valid picture; the damage is applied to a copy of it. Each case
// thus differs from an accepted block only by its one edit.
struct Malformed {
    const char* name;
    const Layout* layout;
    int width;
    int height;
    Damage damage;
};

const Layout k8 = {"8", 8, BI_RGB, {0, 0, 0}};
const Layout k16Fields = {"16f", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}};
const Layout k24 = {"24", 24, BI_RGB, {0, 0, 0}};
const Layout k32Fields = {"32f", 32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}};

void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BYTE> ValidPicture(const Malformed& c) {
    return PackRows(Header(*c.layout, c.width, c.height), c.layout->masks, Palette(c.layout->bpp),
                    PatternBits(c.width, c.height < 0 ? -c.height : c.height, c.layout->bpp));
}

Damage Resize(size_t size) {
    // Every use in the table cuts the block short. A 3 by 2 picture at 24 bits has 12-byte rows,
    // so it needs 40 + 24 bytes; 40 + 18 is what it would be without padding.
    return [size](std::vector<BYTE>& b) { b.resize(size); };
}
// The type decides how many bytes are overwritten, so it has to match the header field. Changing
// the height to 3, for example, asks for 36 bytes of rows where the block holds 24.
template <typename T> Damage Field(size_t offset, T value) {
    return [offset, value](std::vector<BYTE>& b) { Put<T>(b, offset, value); };
}
// The rows stay as they were, so these cases test the size arithmetic. At 0x10000 by 0x10000 the
// pixel count is 2^32, which a 32-bit product would wrap to 0.
Damage Dimensions(LONG width, LONG height) {
    return [width, height](std::vector<BYTE>& b) {
        Put<LONG>(b, 4, width);
        Put<LONG>(b, 8, height);
    };
}

// Offsets: biSize 0, biWidth 4, biHeight 8, biPlanes 12, biBitCount 14,
// biCompression 16, biClrUsed 32; masks after the 40-byte header.
const Malformed kMalformed[] = {
    {"shorter_than_a_header", &k24, 3, 2, Resize(39)},
    {"header_size_beyond_the_block", &k24, 3, 2, Field<DWORD>(0, 0x7FFFFFFF)},
    {"core_header", &k24, 3, 2, Field<DWORD>(0, 12)},
    {"unknown_header_size", &k24, 3, 2, Field<DWORD>(0, 44)},
    {"v5_header_cut_off", &k24, 3, 2, Field<DWORD>(0, 124)},
    {"zero_width", &k24, 3, 2, Field<LONG>(4, 0)},
    {"negative_width", &k24, 3, 2, Field<LONG>(4, -3)},
    {"zero_height", &k24, 3, 2, Field<LONG>(8, 0)},
    {"most_negative_height", &k24, 3, 2, Field<LONG>(8, INT32_MIN)},
    {"two_planes", &k24, 3, 2, Field<WORD>(12, 2)},
    {"zero_bits", &k24, 3, 2, Field<WORD>(14, 0)},
    {"two_bits", &k24, 3, 2, Field<WORD>(14, 2)},
    {"forty_eight_bits", &k24, 3, 2, Field<WORD>(14, 48)},
    {"run_length_8", &k8, 2, 1, Field<DWORD>(16, BI_RLE8)},
    {"run_length_4", &k8, 2, 1, Field<DWORD>(16, BI_RLE4)},
    {"jpeg", &k24, 3, 2, Field<DWORD>(16, 4)},
    {"png", &k24, 3, 2, Field<DWORD>(16, 5)},
    {"bitfields_at_24_bits", &k24, 3, 2, Field<DWORD>(16, BI_BITFIELDS)},
    {"masks_cut_off", &k32Fields, 2, 1, Resize(40 + 8)},
    {"zero_mask", &k32Fields, 2, 1, Field<DWORD>(40, 0)},
    {"overlapping_masks", &k32Fields, 2, 1, Field<DWORD>(40, 0xFFFF00)},
    {"scattered_mask", &k32Fields, 2, 1, Field<DWORD>(40, 0xF00F0000)},
    {"mask_wider_than_16_bits", &k16Fields, 2, 1, Field<DWORD>(40, 0x1F0000)},
    {"pixels_cut_with_masks", &k32Fields, 2, 1, Resize(40 + 12 + 7)},
    {"colour_table_too_long", &k8, 2, 1, Field<DWORD>(32, 257)},
    {"colour_table_cut_off", &k8, 2, 1, Resize(40 + 1000)},
    {"extra_table_too_long", &k24, 3, 2, Field<DWORD>(32, 300)},
    {"extra_table_missing", &k24, 3, 2, Field<DWORD>(32, 2)},
    {"last_pixel_byte_missing", &k24, 3, 2, Resize(40 + 24 - 1)},
    {"rows_without_padding", &k24, 3, 2, Resize(40 + 18)},
    {"bottom_up_rows_missing", &k24, 3, 2, Field<LONG>(8, 3)},
    {"top_down_rows_missing", &k24, 3, 2, Field<LONG>(8, -3)},
    {"too_many_pixels", &k24, 3, 2, Dimensions(8193, 4096)},
    {"pixel_count_past_32_bits", &k24, 3, 2, Dimensions(0x10000, 0x10000)},
    {"stride_past_32_bits", &k32Fields, 2, 1, Dimensions(0x7FFFFFFF, 1)},
    {"height_past_pixel_limit", &k24, 3, 2, Dimensions(1, INT32_MAX)},
};

class MalformedDibTest : public ClipboardPictureTest,
                         public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedDibTest, IsRefusedWhenSetAndWhenPasted) {
    const Malformed& c = GetParam();
    HGLOBAL valid = PictureBlock(ValidPicture(c));
    // Proves that the picture is accepted before the edit, so a later refusal can only come from
    // the damage.
    ASSERT_NE(SetClipboardData(CF_DIB, valid), nullptr) << "the undamaged block is good";
    std::vector<BYTE> bytes = ValidPicture(c);
    c.damage(bytes);
    HGLOBAL bad = PictureBlock(bytes);
    // Cleared so that the code read below must come from the refused call.
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_DIB, bad), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(SetClipboardData(CF_DIBV5, bad), nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIB), valid) << "a refused block changes nothing";
    // A refused block stays with the caller, while the valid one now belongs to the clipboard.
    GlobalFree(bad);

    auto desktop = std::make_shared<PictureDesktop>();
    desktop->dib = bytes;
    yplat::SetClipboardProvider(desktop);
    CloseClipboard();
    // The second way in: the same damaged bytes arrive from the desktop. No format may be
    // delivered, nor may a bitmap or V5 block be made from them.
    yplat::ClipboardOwnershipLost();
    ASSERT_TRUE(OpenClipboard(kWindow));
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIBV5), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Blocks, MalformedDibTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
