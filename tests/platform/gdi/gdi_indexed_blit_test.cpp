// Indexed pictures drawn on colour targets: DIBs (packed or sections) show their colour table,
// monochrome device bitmaps the destination's text (0 bits) and background (1 bits) colours.
#include "tests/platform/gdi_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gditest::Canvas;

const COLORREF kIndexedBlack = RGB(0, 0, 0);
const COLORREF kIndexedWhite = RGB(255, 255, 255);
const COLORREF kIndexedRed = RGB(255, 0, 0);
const COLORREF kIndexedBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kGrey = RGB(128, 128, 128);

// At four pixels a row, 1 bpp uses half a byte, 4 bpp two bytes and 8 bpp four, so one 4-byte row
// holds the picture at each tested depth. The two rows are inverses of each other, so a picture
// drawn upside down fails the pixel checks.
constexpr int kPictureWidth = 4;
constexpr int kPictureHeight = 2;
// Colour-table indices of the picture, top row first.
const int kIndices[kPictureHeight][kPictureWidth] = {{0, 1, 1, 0}, {1, 0, 0, 1}};

// RGBQUAD stores blue first while COLORREF keeps red in its lowest byte, so the components are
// taken out and reordered one by one.
RGBQUAD Quad(COLORREF c) {
    return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
}

// A bottom-up packed DIB of the picture whose entries 0 and 1 are `zero` and `one`.
struct PackedPicture {
    // The header buffer has room for 256 colours whatever the depth, so the table loop stays
    // inside it even at 8 bpp. Both buffers start zeroed: header fields not set below stay 0, and
    // SetIndex depends on clear bits.
    PackedPicture(int bpp, COLORREF zero, COLORREF one)
        : header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)),
          bits(static_cast<size_t>(Stride(bpp) * kPictureHeight), 0) {
        // biClrUsed is left at 0, which for these depths means a full table of 2^bpp entries: 2,
        // 16 or 256.
        BITMAPINFOHEADER& h = Info()->bmiHeader;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = kPictureWidth;
        h.biHeight = kPictureHeight;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bpp);
        h.biCompression = BI_RGB;
        // Unused entries in a colour no case expects.
        for (int i = 0; i < (1 << bpp); ++i)
            Info()->bmiColors[i] = Quad(kGrey);
        Info()->bmiColors[0] = Quad(zero);
        Info()->bmiColors[1] = Quad(one);
        // A positive height means the bottom row is stored first, so picture row y goes to stored
        // row kPictureHeight - 1 - y. Row 0 starts at byte 4 and row 1 at byte 0.
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                SetIndex(bpp, &bits[static_cast<size_t>((kPictureHeight - 1 - y) * Stride(bpp))], x,
                         kIndices[y][x]);
    }
    // DIB rows are padded to whole 32-bit units. At 1 bpp (4 + 31) / 32 is 1, giving 4 bytes; at 8
    // bpp (32 + 31) / 32 is also 1, giving 4 again.
    static int Stride(int bpp) { return ((kPictureWidth * bpp + 31) / 32) * 4; }
    // The leftmost pixel takes the highest bits of its byte. At 4 bpp, x = 1 gives bit 4 and a
    // shift of 0, the low half of byte 0; at 1 bpp, x = 1 shifts by 6, so the top row 0,1,1,0
    // becomes 0x60. The index is ORed in, so each pixel may be set only once on a zeroed row.
    static void SetIndex(int bpp, unsigned char* row, int x, int index) {
        const int bit = x * bpp;
        row[bit / 8] |= static_cast<unsigned char>(index << (8 - bpp - bit % 8));
    }
    // The pointer leads into the storage of `header`, so it holds only while that vector lives and
    // is not resized.
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(header.data()); }

    std::vector<unsigned char> header;
    std::vector<unsigned char> bits;
};

// A DIB section of the picture selected into a memory DC of its own.
struct SectionDc {
    // The section gets its own copy of the pixels. A plain memcpy is enough because the section is
    // created from the same header and so has the same row order and padding.
    explicit SectionDc(PackedPicture& picture) {
        void* memory = nullptr;
        bitmap = CreateDIBSection(nullptr, picture.Info(), DIB_RGB_COLORS, &memory, nullptr, 0);
        if (memory) std::memcpy(memory, picture.bits.data(), picture.bits.size());
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
    }
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
    // is still selected; hence the old one goes back first.
    ~SectionDc() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

enum class Path { SetDIBitsToDevice, StretchDIBits, BitBltSection, StretchBltSection };

// The result becomes part of the generated test names, where googletest accepts only letters,
// digits and underscores.
std::string PathName(Path path) {
    switch (path) {
    case Path::SetDIBitsToDevice:
        return "SetDIBitsToDevice";
    case Path::StretchDIBits:
        return "StretchDIBits";
    case Path::BitBltSection:
        return "BitBltSection";
    default:
        return "StretchBltSection";
    }
}

// How far a path enlarges the picture.
int Scale(Path path) {
    return path == Path::StretchDIBits || path == Path::StretchBltSection ? 2 : 1;
}

// Draws the picture at (0, 0) of `target` by one of the paths.
bool Draw(Path path, PackedPicture& picture, HDC target) {
    // For the two unscaled paths w and h equal the picture's size, 4 by 2; for the stretching ones
    // they are 8 by 4.
    const int w = kPictureWidth * Scale(path), h = kPictureHeight * Scale(path);
    switch (path) {
    case Path::SetDIBitsToDevice:
        // The return value is the number of scan lines set, so success means exactly 2 here, not
        // merely a value other than zero.
        return SetDIBitsToDevice(target, 0, 0, kPictureWidth, kPictureHeight, 0, 0, 0,
                                 kPictureHeight, picture.bits.data(), picture.Info(),
                                 DIB_RGB_COLORS) == kPictureHeight;
    case Path::StretchDIBits:
        // The count returned is of source scan lines, so it is compared with 2 although four
        // destination rows are drawn.
        return StretchDIBits(target, 0, 0, w, h, 0, 0, kPictureWidth, kPictureHeight,
                             picture.bits.data(), picture.Info(), DIB_RGB_COLORS,
                             SRCCOPY) == kPictureHeight;
    case Path::BitBltSection: {
        // The section is local to the case: the blit in the return statement finishes before the
        // destructor deselects and deletes the bitmap.
        SectionDc section(picture);
        return BitBlt(target, 0, 0, w, h, section.dc, 0, 0, SRCCOPY);
    }
    default: {
        SectionDc section(picture);
        return StretchBlt(target, 0, 0, w, h, section.dc, 0, 0, kPictureWidth, kPictureHeight,
                          SRCCOPY);
    }
    }
}

struct Colours {
    COLORREF zero;
    COLORREF one;
};

// Every pixel of the drawn area against the colours of indices 0 and 1; the rest untouched.
void ExpectPicture(const Canvas& c, int scale, Colours want) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // Dividing by the scale maps a drawn pixel back to its picture cell. At scale 2, pixel
            // (3, 1) belongs to column 1 of row 0, whose index is 1, so `one` is expected; pixel
            // (8, 0) is outside and must still be grey.
            const bool inside = x < kPictureWidth * scale && y < kPictureHeight * scale;
            const COLORREF expected = !inside                          ? kGrey
                                      : kIndices[y / scale][x / scale] ? want.one
                                                                       : want.zero;
            EXPECT_EQ(GetPixel(c.dc, x, y), expected) << "pixel " << x << "," << y;
        }
}

struct DibCase {
    Path path;
    int bpp;
    bool customTable; // red and blue instead of black and white
    bool dcColours;   // text and background colours other than black and white
};

// googletest finds this overload by argument-dependent lookup and uses it to describe the
// parameter in its output, instead of dumping raw bytes.
void PrintTo(const DibCase& p, std::ostream* os) {
    *os << PathName(p.path) << " " << p.bpp << " bpp, table "
        << (p.customTable ? "red/blue" : "black/white") << ", DC colours "
        << (p.dcColours ? "green/yellow" : "default");
}

class GdiIndexedDib : public ::testing::TestWithParam<DibCase> {};

TEST_P(GdiIndexedDib, ShowsItsColourTableWhateverTheDcColours) {
    const DibCase p = GetParam();
    const Colours table =
        p.customTable ? Colours{kIndexedRed, kIndexedBlue} : Colours{kIndexedBlack, kIndexedWhite};
    PackedPicture picture(p.bpp, table.zero, table.one);
    // The canvas is 9 by 5, one column and one row more than the picture enlarged to 8 by 4, so
    // drawing past the edge shows up at either scale.
    Canvas c(kPictureWidth * 2 + 1, kPictureHeight * 2 + 1);
    c.Clear(kGrey);
    if (p.dcColours) {
        // Green and yellow occur in neither table, so a path that wrongly used the DC's colours
        // for a DIB would give pixels that match no expected value.
        SetTextColor(c.dc, kGreen);
        SetBkColor(c.dc, kYellow);
    }
    ASSERT_TRUE(Draw(p.path, picture, c.dc));
    ExpectPicture(c, Scale(p.path), table);
}

// The full product of 4 paths, 3 depths, 2 tables and 2 DC settings gives 48 cases.
std::vector<DibCase> DibCases() {
    std::vector<DibCase> cases;
    for (Path path : {Path::SetDIBitsToDevice, Path::StretchDIBits, Path::BitBltSection,
                      Path::StretchBltSection})
        for (int bpp : {1, 4, 8})
            for (bool customTable : {false, true})
                for (bool dcColours : {false, true})
                    cases.push_back({path, bpp, customTable, dcColours});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, GdiIndexedDib, ::testing::ValuesIn(DibCases()),
                         [](const ::testing::TestParamInfo<DibCase>& info) {
                             // Names must be unique within the suite, so all four fields go in, as
                             // in BitBltSection_4bpp_RedBlue_DefaultDc.
                             const DibCase& p = info.param;
                             return PathName(p.path) + "_" + std::to_string(p.bpp) + "bpp_" +
                                    (p.customTable ? "RedBlue" : "BlackWhite") + "_" +
                                    (p.dcColours ? "GreenYellowDc" : "DefaultDc");
                         });

// Monochrome device bitmaps made either way keep taking the destination DC's colours.
enum class MonoKind { CreateBitmap, CompatibleWithMonoDc };

struct DdbCase {
    MonoKind kind;
    bool dcColours;
    bool stretch;
};

void PrintTo(const DdbCase& p, std::ostream* os) {
    *os << (p.kind == MonoKind::CreateBitmap ? "CreateBitmap" : "CreateCompatibleBitmap")
        << ", DC colours " << (p.dcColours ? "green/yellow" : "default")
        << (p.stretch ? ", stretched" : "");
}

class GdiMonoDdb : public ::testing::TestWithParam<DdbCase> {};

TEST_P(GdiMonoDdb, TakesTheDestinationTextAndBackgroundColours) {
    const DdbCase p = GetParam();
    HDC monoDc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a 1 by 1 monochrome bitmap, so a bitmap made compatible with it is
    // monochrome too. Both branches therefore give one bit per pixel.
    HBITMAP mono = p.kind == MonoKind::CreateBitmap
                       ? CreateBitmap(kPictureWidth, kPictureHeight, 1, 1, nullptr)
                       : CreateCompatibleBitmap(monoDc, kPictureWidth, kPictureHeight);
    ASSERT_NE(mono, nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    // Pure white sets a bit to 1 and pure black to 0, so the bitmap holds the same indices as the
    // DIB picture.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            SetPixel(monoDc, x, y, kIndices[y][x] ? kIndexedWhite : kIndexedBlack);
    Canvas c(kPictureWidth * 2 + 1, kPictureHeight * 2 + 1);
    c.Clear(kGrey);
    const Colours want =
        p.dcColours ? Colours{kGreen, kYellow} : Colours{kIndexedBlack, kIndexedWhite};
    // The same pair sets the DC colours and serves as the expected result: 0 bits must show the
    // text colour and 1 bits the background colour.
    SetTextColor(c.dc, want.zero);
    SetBkColor(c.dc, want.one);
    const int scale = p.stretch ? 2 : 1;
    // StretchBlt also serves the cases without enlargement; source and destination are then both 4
    // by 2.
    ASSERT_TRUE(StretchBlt(c.dc, 0, 0, kPictureWidth * scale, kPictureHeight * scale, monoDc, 0, 0,
                           kPictureWidth, kPictureHeight, SRCCOPY));
    ExpectPicture(c, scale, want);
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

// Without a name generator the cases are simply numbered from 0, and PrintTo is what tells them
// apart in the output.
INSTANTIATE_TEST_SUITE_P(Kinds, GdiMonoDdb,
                         ::testing::Values(DdbCase{MonoKind::CreateBitmap, false, false},
                                           DdbCase{MonoKind::CreateBitmap, true, false},
                                           DdbCase{MonoKind::CreateBitmap, true, true},
                                           DdbCase{MonoKind::CompatibleWithMonoDc, true, false},
                                           DdbCase{MonoKind::CompatibleWithMonoDc, true, true}));

// The section stays selected while its table changes, so each later blit must read the current
// table rather than colours remembered from the first one.
TEST(GdiIndexedBlit, SetDIBColorTableChangesWhatASectionBlits) {
    PackedPicture picture(1, kIndexedBlack, kIndexedWhite);
    SectionDc section(picture);
    Canvas c(kPictureWidth, kPictureHeight);
    SetTextColor(c.dc, kGreen);
    SetBkColor(c.dc, kYellow);
    ASSERT_TRUE(BitBlt(c.dc, 0, 0, kPictureWidth, kPictureHeight, section.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kIndexedBlack);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kIndexedWhite);
    const RGBQUAD redBlue[2] = {Quad(kIndexedRed), Quad(kIndexedBlue)};
    // The call returns how many entries it set, so 2 confirms that both were accepted.
    ASSERT_EQ(SetDIBColorTable(section.dc, 0, 2, redBlue), 2u);
    ASSERT_TRUE(BitBlt(c.dc, 0, 0, kPictureWidth, kPictureHeight, section.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kIndexedRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kIndexedBlue);
    // Row 1 begins with index 1, so blue here also confirms that the rows are not swapped.
    EXPECT_EQ(GetPixel(c.dc, 0, 1), kIndexedBlue);
    // Only entry 1 again: index 0 keeps red.
    const RGBQUAD green = Quad(kGreen);
    ASSERT_EQ(SetDIBColorTable(section.dc, 1, 1, &green), 1u);
    ASSERT_TRUE(StretchBlt(c.dc, 0, 0, kPictureWidth, kPictureHeight, section.dc, 0, 0,
                           kPictureWidth, kPictureHeight, SRCCOPY));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kIndexedRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kGreen);
}

TEST(GdiIndexedBlit, RasterOperationsCombineTheSectionsColours) {
    // A 1-bit section with entries black and white used as a mask: SRCAND keeps the destination
    // under white and blackens it under black, whatever the text and background colours.
    PackedPicture picture(1, kIndexedBlack, kIndexedWhite);
    SectionDc section(picture);
    Canvas c(kPictureWidth, kPictureHeight);
    c.Clear(kIndexedRed);
    // The DC colours are the reverse of the table. If the section were treated as a monochrome
    // device bitmap, index 0 would turn white and pixel (0, 0) would stay red instead of going
    // black.
    SetTextColor(c.dc, kIndexedWhite);
    SetBkColor(c.dc, kIndexedBlack);
    ASSERT_TRUE(BitBlt(c.dc, 0, 0, kPictureWidth, kPictureHeight, section.dc, 0, 0, SRCAND));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kIndexedBlack);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kIndexedRed);
    EXPECT_EQ(GetPixel(c.dc, 0, 1), kIndexedRed);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), kIndexedBlack);
}

TEST(GdiIndexedBlit, ColourToMonoDdbComparesWithTheSourceBackground) {
    // Round trip: colour -> mono (pixels of the source's background colour become 1) -> colour
    // (1 bits take the destination's background colour).
    Canvas source(kPictureWidth, 1);
    // After the two SetPixel calls the row reads blue, red, red, blue. With red as the source
    // background, the monochrome row must hold 0, 1, 1, 0.
    source.Clear(kIndexedBlue);
    SetPixel(source.dc, 1, 0, kIndexedRed);
    SetPixel(source.dc, 2, 0, kIndexedRed);
    SetBkColor(source.dc, kIndexedRed);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(kPictureWidth, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    ASSERT_TRUE(BitBlt(monoDc, 0, 0, kPictureWidth, 1, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(monoDc, 0, 0), kIndexedBlack);
    EXPECT_EQ(GetPixel(monoDc, 1, 0), kIndexedWhite);
    Canvas c(kPictureWidth, 1);
    // Neither colour occurs in the source, so green and yellow can only come from this DC when the
    // bits are expanded again.
    SetTextColor(c.dc, kGreen);
    SetBkColor(c.dc, kYellow);
    ASSERT_TRUE(BitBlt(c.dc, 0, 0, kPictureWidth, 1, monoDc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kGreen);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), kYellow);
    EXPECT_EQ(GetPixel(c.dc, 2, 0), kYellow);
    EXPECT_EQ(GetPixel(c.dc, 3, 0), kGreen);
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

} // namespace
