// The BMP reader over files assembled byte by byte, and the writer.
#include "imaging/ybmpfile.h"
#include "imaging/yimagefile.h"
#include "tests/imaging/imaging_fixture.h"

#include <gtest/gtest.h>

namespace imagingtest {
namespace {

using codectest::Le16;
using codectest::Le32;

// Runs the BMP reader over byte arrays built in memory and the writer over pictures saved to a
// temporary folder. Small helpers build a 3 x 2 picture whose colours and pixel values can be
// worked out from their positions, and the tests wrap it in different headers through InfoHeader
// and Bmp. Decode hands back the reader's status and leaves the result in picture_, which the next
// decode in the same test replaces. A table of damaged files drives one parameterised test, and
// the last test compares saved and reloaded pictures colour by colour.
class BmpFile : public TempDirTest {
protected:
    int Decode(const Bytes& file) {
        int status = 0;
        YBmpFile_Decode(&picture_, file.data(), file.size(), &status);
        return status;
    }
    YDIB picture_;
};

// A 256-entry table: entry i = (i, 255 - i, i / 2), 3 or 4 bytes an entry.
Bytes Table(int entries, int entryBytes) {
    Bytes t;
    for (int i = 0; i < entries; ++i) {
        // A BMP table stores blue, green, red, so i / 2 goes in first: entry 7 is the bytes 3,
        // 248, 7 and must read back as RGB(7, 248, 3).
        t.insert(t.end(),
                 {static_cast<BYTE>(i / 2), static_cast<BYTE>(255 - i), static_cast<BYTE>(i)});
        // Tables after an info header have a fourth, reserved byte in each entry; those after the
        // 12-byte core header do not.
        if (entryBytes == 4) t.push_back(0);
    }
    return t;
}

// 8-bit rows of a 3 x 2 picture, bottom row first: values 10 * row + column.
Bytes Rows8() {
    // Rows are padded to a multiple of 4 bytes, hence the 0 after each three values. Stored bottom
    // row first, 12 lands at (2, 0) and the first 0 at (0, 1).
    return {0, 1, 2, 0, 10, 11, 12, 0};
}

// Builds the 12-byte core header by hand (size, then 16-bit width, height, planes and depth) and
// expects its 3-byte entries to give the same 256 colours as the 4-byte entries of an info header.
TEST_F(BmpFile, CoreHeaderTableMatchesInfoHeaderTable) {
    Bytes core;
    Le32(core, 12);
    Le16(core, 3);
    Le16(core, 2);
    Le16(core, 1);
    Le16(core, 8);
    ASSERT_EQ(Decode(Bmp(core, Table(256, 3), Rows8())), kImageFileOk);
    YDIB info;
    int status = 0;
    const Bytes infoFile = Bmp(InfoHeader(3, 2, 8), Table(256, 4), Rows8());
    ASSERT_TRUE(YBmpFile_Decode(&info, infoFile.data(), infoFile.size(), &status));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(picture_.PaletteColor(i), info.PaletteColor(i)) << i;
    EXPECT_EQ(picture_.PaletteColor(7), RGB(7, 248, 3));
    EXPECT_EQ(picture_.GetPixel(2, 0), 12u);
    EXPECT_EQ(picture_.GetPixel(0, 1), 0u);
}

TEST_F(BmpFile, ColoursUsedZeroReadsTheWholeTable) {
    // 8 bits: 256 entries before the pixels; 24 bits: none.
    ASSERT_EQ(Decode(Bmp(InfoHeader(3, 2, 8, 0, 0), Table(256, 4), Rows8())), kImageFileOk);
    EXPECT_EQ(picture_.PaletteColor(255), RGB(255, 0, 127));
    ASSERT_EQ(Decode(Bmp(InfoHeader(1, 1, 24), {}, {1, 2, 3, 0})), kImageFileOk);
    EXPECT_EQ(picture_.GetPixel(0, 0), RGB(3, 2, 1));
    // A short table: entries past it keep the default colours.
    ASSERT_EQ(Decode(Bmp(InfoHeader(3, 2, 8, 0, 2), Table(2, 4), Rows8())), kImageFileOk);
    EXPECT_EQ(picture_.PaletteColor(1), RGB(1, 254, 0));
}

TEST_F(BmpFile, PixelOffsetTopDownRowsAndLargeHeaders) {
    // A gap of 6 bytes between the table and the pixels.
    Bytes gap = Table(256, 4);
    gap.insert(gap.end(), 6, 0xEE);
    // The explicit pixel offset is 14 bytes of file header, 40 of info header and 1030 of table
    // plus gap (256 x 4 + 6). A reader that took the pixels straight after the table would read
    // 0xEE bytes.
    ASSERT_EQ(Decode(Bmp(InfoHeader(3, 2, 8), gap, Rows8(), 14 + 40 + 1030)), kImageFileOk);
    EXPECT_EQ(picture_.GetPixel(1, 0), 11u);
    // Top-down: the first row in the file is the top one.
    ASSERT_EQ(Decode(Bmp(InfoHeader(3, -2, 8), Table(256, 4), Rows8())), kImageFileOk);
    // The header says -2; the sign gives only the row order, so the picture must report a positive
    // height.
    EXPECT_EQ(picture_.Height(), 2);
    EXPECT_EQ(picture_.GetPixel(1, 0), 1u);
    // These headers keep the layout of the first 40 bytes and add fields behind them, so the same
    // table and rows must decode alike.
    for (const std::uint32_t size : {52u, 56u, 64u, 108u, 124u}) {
        ASSERT_EQ(Decode(Bmp(InfoHeader(3, 2, 8, 0, 0, size), Table(256, 4), Rows8())),
                  kImageFileOk)
            << size;
        EXPECT_EQ(picture_.GetPixel(1, 0), 11u);
    }
}

TEST_F(BmpFile, RunLengthCodes) {
    // RLE8, 4 x 3: a run, an end of line, a delta, an absolute run, the end.
    const Bytes rle8 = {3, 7, 0, 0, 0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1};
    // Trace from the bottom row up: three 7s fill x = 0 to 2 of row 2, the end of line moves to
    // (0, 1), the delta of 1, 1 moves to (1, 0), and the absolute run writes 1, 2, 3 there. Its
    // three values are followed by a pad byte to keep an even count.
    ASSERT_EQ(Decode(Bmp(InfoHeader(4, 3, 8, 1), Table(256, 4), rle8)), kImageFileOk);
    EXPECT_EQ(picture_.GetPixel(0, 2), 7u);
    EXPECT_EQ(picture_.GetPixel(2, 2), 7u);
    EXPECT_EQ(picture_.GetPixel(3, 2), 0u);
    EXPECT_EQ(picture_.GetPixel(0, 1), 0u); // rows and pixels skipped by the delta
    EXPECT_EQ(picture_.GetPixel(0, 0), 0u);
    EXPECT_EQ(picture_.GetPixel(1, 0), 1u);
    EXPECT_EQ(picture_.GetPixel(3, 0), 3u);
    // RLE4: a run of alternating nibbles, then an absolute run of three.
    const Bytes rle4 = {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
    // Four pixels from 0x12 give 1, 2, 1, 2 on the bottom row. The absolute run takes the nibbles
    // 3, 4, 5 from 0x34 0x50; two bytes are already even, so no pad follows.
    ASSERT_EQ(Decode(Bmp(InfoHeader(4, 2, 4, 2), Table(16, 4), rle4)), kImageFileOk);
    EXPECT_EQ(picture_.GetPixel(0, 1), 1u);
    EXPECT_EQ(picture_.GetPixel(1, 1), 2u);
    EXPECT_EQ(picture_.GetPixel(3, 1), 2u);
    EXPECT_EQ(picture_.GetPixel(2, 0), 5u);
    // A run past the right edge is cut there.
    ASSERT_EQ(Decode(Bmp(InfoHeader(2, 1, 8, 1), Table(256, 4), {5, 9, 0, 1})), kImageFileOk);
    EXPECT_EQ(picture_.GetPixel(1, 0), 9u);
}

TEST_F(BmpFile, BitFields) {
    Bytes masks565;
    for (std::uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
        Le32(masks565, m);
    // 16 bits 5-6-5: pure green becomes 24 bits.
    ASSERT_EQ(Decode(Bmp(InfoHeader(1, 1, 16, 3), masks565, {0xE0, 0x07, 0, 0})), kImageFileOk);
    EXPECT_EQ(picture_.BitsPerPixel(), 24);
    // The bytes E0 07 are the little-endian word 0x07E0, all six green bits set, and a full field
    // must scale to 255.
    EXPECT_EQ(picture_.GetPixel(0, 0), RGB(0, 255, 0));
    Bytes masks555;
    for (std::uint32_t m : {0x7C00u, 0x03E0u, 0x001Fu})
        Le32(masks555, m);
    ASSERT_EQ(Decode(Bmp(InfoHeader(1, 1, 16, 3), masks555, {0x1F, 0x00, 0, 0})), kImageFileOk);
    EXPECT_EQ(picture_.BitsPerPixel(), 16);
    // Masks inside a V5 header, 32 bits with the red and blue fields swapped.
    Bytes v5 = InfoHeader(1, 1, 32, 3, 0, 124);
    const std::uint32_t swapped[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    // Writes the three masks little-endian at offset 40 of the header, where the larger headers
    // hold them, so no masks follow the header in the file.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            v5[40 + 4 * i + k] = static_cast<BYTE>(swapped[i] >> (8 * k));
    // The pixel reads as 0x001E140A; the red mask 0x0000FF picks 10 out of it and the blue mask
    // 0xFF0000 picks 30.
    ASSERT_EQ(Decode(Bmp(v5, {}, {10, 20, 30, 0})), kImageFileOk);
    EXPECT_EQ(picture_.BitsPerPixel(), 24);
    EXPECT_EQ(picture_.GetPixel(0, 0), RGB(10, 20, 30));
}

struct Malformed {
    const char* name;
    // A function, not the bytes themselves, so each file is built only when its test runs.
    std::function<Bytes()> file;
    int status;
};

// The sound file the cases below damage: 14 + 40 + 1024 + 8 = 1086 bytes.
Bytes Good() {
    return Bmp(InfoHeader(3, 2, 8), Table(256, 4), Rows8());
}

// Takes the file by value and returns the changed copy. It overwrites n bytes at offset at, low
// byte first, and at() throws if the offset lies outside the file.
Bytes With(Bytes b, size_t at, std::uint32_t v, int n = 4) {
    for (int i = 0; i < n; ++i)
        b.at(at + i) = static_cast<BYTE>(v >> (8 * i));
    return b;
}

// Offsets used with With: 10 pixel offset, 14 header size, 18 width, 22 height, 28 depth, 30
// compression, 46 colours used. The height 0x80000000 has no positive counterpart in 32 bits, and
// 16384 x 4097 is one row more than 2^26 pixels. The huge colour count is the one case expected to
// decode.
const Malformed kMalformed[] = {
    {"ten_bytes", [] { return Bytes(10, 'B'); }, kImageFileShort},
    {"no_info_header",
     [] {
         Bytes b = Good();
         // Leaves only 2 bytes after the file header, too few for even the header size.
         b.resize(16);
         return b;
     },
     kImageFileCannotDecode},
    {"header_size_11", [] { return With(Good(), 14, 11); }, kImageFileCannotDecode},
    {"header_size_125", [] { return With(Good(), 14, 125); }, kImageFileCannotDecode},
    {"header_past_end",
     [] {
         Bytes b = Good();
         b.resize(40);
         return b;
     },
     kImageFileCannotDecode},
    {"width_0", [] { return With(Good(), 18, 0); }, kImageFileCannotCreate},
    {"width_negative", [] { return With(Good(), 18, static_cast<std::uint32_t>(-3)); },
     kImageFileCannotCreate},
    {"height_0", [] { return With(Good(), 22, 0); }, kImageFileCannotCreate},
    {"height_most_negative", [] { return With(Good(), 22, 0x80000000u); }, kImageFileTooLarge},
    {"side_over_limit", [] { return With(Good(), 18, 16385); }, kImageFileTooLarge},
    {"area_over_limit", [] { return With(With(Good(), 18, 16384), 22, 4097); }, kImageFileTooLarge},
    {"depth_7", [] { return With(Good(), 28, 7, 2); }, kImageFileCannotDecode},
    {"compression_jpeg", [] { return With(Good(), 30, 4); }, kImageFileCannotDecode},
    {"rle8_with_4_bits", [] { return With(With(Good(), 28, 4, 2), 30, 1); },
     kImageFileCannotDecode},
    {"rle_top_down", [] { return With(With(Good(), 30, 1), 22, static_cast<std::uint32_t>(-2)); },
     kImageFileCannotDecode},
    {"bitfields_8_bits", [] { return With(Good(), 30, 3); }, kImageFileCannotDecode},
    {"rows_cut",
     [] {
         Bytes b = Good();
         // Drops one byte of the last row, here a padding byte; the row still counts as cut.
         b.resize(b.size() - 1);
         return b;
     },
     kImageFileCannotDecode},
    {"offset_past_end", [] { return With(Good(), 10, 1u << 30); }, kImageFileCannotDecode},
    {"offset_inside_header", [] { return With(Good(), 10, 20); }, kImageFileCannotDecode},
    {"table_count_huge", [] { return With(Good(), 46, 0xFFFFFFFFu); }, kImageFileOk},
    {"rle_past_last_row",
     [] {
         // The end of line leaves the only row, so the run of two has no row to go to.
         return Bmp(InfoHeader(2, 1, 8, 1), Table(256, 4), {0, 0, 2, 5, 0, 1});
     },
     kImageFileCannotDecode},
    {"rle_delta_past_last_row",
     [] {
         // The delta climbs 9 rows in a picture of 2.
         return Bmp(InfoHeader(2, 2, 8, 1), Table(256, 4), {0, 2, 0, 9, 1, 1, 0, 1});
     },
     kImageFileCannotDecode},
    {"rle_cut_short",
     [] {
         // The data ends on a single 0, half of a two-byte code.
         return Bmp(InfoHeader(2, 2, 8, 1), Table(256, 4), {2, 5, 0, 0, 0});
     },
     kImageFileCannotDecode},
    {"rle_absolute_cut",
     [] {
         // The absolute run announces 4 values and only 2 follow.
         return Bmp(InfoHeader(4, 1, 8, 1), Table(256, 4), {0, 4, 1, 2});
     },
     kImageFileCannotDecode},
};

class BmpMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(BmpMalformed, GivesItsStatusAndAnEmptyPicture) {
    YDIB picture;
    // Starts from a filled 5 x 5 picture, so that an empty one afterwards shows the failed decode
    // cleared it.
    ASSERT_TRUE(picture.CreateScreen(24, 5, 5));
    const Bytes file = GetParam().file();
    int status = 0;
    const bool ok = YBmpFile_Decode(&picture, file.data(), file.size(), &status);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(ok, status == kImageFileOk);
    if (!ok) {
        EXPECT_EQ(picture.Bits(), nullptr);
        EXPECT_EQ(picture.Width(), 0);
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, BmpMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BmpFile, MissingFileAndEveryPrefix) {
    int status = 0;
    EXPECT_FALSE(YBmpFile_Load(&picture_, Path("none.bmp"), &status));
    EXPECT_EQ(status, kImageFileCannotOpen);
    const Bytes file = Bmp(InfoHeader(4, 3, 8, 1), Table(256, 4),
                           {3, 7, 0, 0, 0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1});
    // Stops one byte short of the whole file, so even a missing last byte of the end code must be
    // refused.
    for (size_t n = 0; n < file.size(); ++n) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(Decode(cut), kImageFileOk) << n;
    }
}

// A width of 13 makes rows at each depth below 32 bits need padding: at 24 bits, 39 bytes become
// 40. Colours are compared instead of raw pixel values because the 32-bit picture comes back with
// 24.
TEST_F(BmpFile, WriterKeepsDepthsAndSaves32As24) {
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        YDIB source;
        ASSERT_TRUE(MakePicture(&source, bits, 13, 7, bits == 8));
        int status = 0;
        ASSERT_TRUE(YBmpFile_Save(source, Path("p.bmp"), &status)) << bits;
        EXPECT_EQ(status, kImageFileOk);
        ASSERT_TRUE(YBmpFile_Load(&picture_, Path("p.bmp"), &status)) << bits;
        EXPECT_EQ(picture_.BitsPerPixel(), bits == 32 ? 24 : bits);
        EXPECT_EQ(picture_.IsGrey(), source.IsGrey()) << bits;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(picture_.GetColor(x, y), source.GetColor(x, y));
    }
}

} // namespace
} // namespace imagingtest
