// Every codec writes each depth it can hold and reads it back unchanged;
// JPEG within a stated error, formats without palettes in 24 bits.
#include "tests/platform/codec/codec_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace codectest {
namespace {

// Encodes generated pictures, decodes the bytes again and compares the result with the source at
// the strictness its table row asks for. Each row of kRoundTrips becomes one run of the
// parameterised test, which gets its picture from Source and chooses its checks by Kept. The plain
// tests after it cover refused input, the effect of JPEG quality and the depth picked for a GIF of
// two colours. Encode and TestImage::Decode carry the data, and a picture must be encoded before
// anything can be compared.
enum class Kept {
    Exact,   // depth, palette, grey mark and indices
    Colours, // every pixel's colour (the depth may change)
    Near,    // colours within the JPEG error below
};

struct RoundTrip {
    const char* name;
    CODECFORMAT format;
    UINT bits;
    bool grey;
    Kept kept;
};

// A row gives the test's name suffix, the format, the source's depth, its grey mark and the
// strictness of the comparison. A 24-bit GIF has to come back through a palette, so its row asks
// for equal colours and not for equal depth.
const RoundTrip kRoundTrips[] = {
    {"png1", CODEC_PNG, 1, false, Kept::Exact},    {"png1grey", CODEC_PNG, 1, true, Kept::Exact},
    {"png4", CODEC_PNG, 4, false, Kept::Exact},    {"png8", CODEC_PNG, 8, false, Kept::Exact},
    {"pnggrey", CODEC_PNG, 8, true, Kept::Exact},  {"png24", CODEC_PNG, 24, false, Kept::Exact},
    {"gif1", CODEC_GIF, 1, false, Kept::Exact},    {"gif4", CODEC_GIF, 4, false, Kept::Exact},
    {"gif8", CODEC_GIF, 8, false, Kept::Exact},    {"gifgrey", CODEC_GIF, 8, true, Kept::Exact},
    {"tif1", CODEC_TIFF, 1, false, Kept::Exact},   {"tif4", CODEC_TIFF, 4, false, Kept::Exact},
    {"tif8", CODEC_TIFF, 8, false, Kept::Exact},   {"tifgrey", CODEC_TIFF, 8, true, Kept::Exact},
    {"tif24", CODEC_TIFF, 24, false, Kept::Exact}, {"ico1", CODEC_ICO, 1, false, Kept::Exact},
    {"ico4", CODEC_ICO, 4, false, Kept::Exact},    {"ico8", CODEC_ICO, 8, false, Kept::Exact},
    {"icogrey", CODEC_ICO, 8, true, Kept::Exact},  {"ico24", CODEC_ICO, 24, false, Kept::Exact},
    {"tga1", CODEC_TGA, 1, false, Kept::Exact},    {"tga4", CODEC_TGA, 4, false, Kept::Exact},
    {"tga8", CODEC_TGA, 8, false, Kept::Exact},    {"tgagrey", CODEC_TGA, 8, true, Kept::Exact},
    {"tga24", CODEC_TGA, 24, false, Kept::Exact},  {"pcx1", CODEC_PCX, 1, false, Kept::Exact},
    {"pcx4", CODEC_PCX, 4, false, Kept::Exact},    {"pcx8", CODEC_PCX, 8, false, Kept::Exact},
    {"pcxgrey", CODEC_PCX, 8, true, Kept::Exact},  {"pcx24", CODEC_PCX, 24, false, Kept::Exact},
    {"jp2grey", CODEC_JP2, 8, true, Kept::Exact},  {"jp2_24", CODEC_JP2, 24, false, Kept::Exact},
    {"jp2_4", CODEC_JP2, 4, false, Kept::Colours}, {"gif24", CODEC_GIF, 24, false, Kept::Colours},
    {"jpggrey", CODEC_JPEG, 8, true, Kept::Near},  {"jpg24", CODEC_JPEG, 24, false, Kept::Near},
};

class CodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Few enough colours for a GIF: the 24-bit field quantised to 64 levels.
TestImage Source(const RoundTrip& c, UINT width, UINT height) {
    TestImage image = Generated(c.bits, width, height, c.grey);
    // Masking with 0xC0 leaves the top two bits of a byte, so a channel has 4 levels and a pixel 4
    // * 4 * 4 = 64 possible colours, well under the 256 a GIF palette holds. A byte of 200 becomes
    // 192.
    if (c.format == CODEC_GIF && c.bits == 24)
        for (BYTE& b : image.pixels)
            b &= 0xC0;
    return image;
}

TEST_P(CodecRoundTrip, KeepsSizeDepthPaletteAndPixels) {
    const RoundTrip& c = GetParam();
    // Odd sizes leave partial bytes and row padding at every depth.
    const UINT width = 37, height = 23;
    const TestImage source = Source(c, width, height);
    int encoded = -1;
    const Bytes file = Encode(c.format, source, 90, &encoded);
    // A failed encode ends the test here, before its output is handed to the decoder.
    ASSERT_EQ(encoded, CODEC_OK);
    TestImage back;
    ASSERT_EQ(back.Decode(c.format, file), CODEC_OK);
    EXPECT_EQ(back.info.width, width);
    EXPECT_EQ(back.info.height, height);
    if (c.kept == Kept::Exact) {
        EXPECT_EQ(back.info.bitCount, c.bits);
        EXPECT_EQ(static_cast<bool>(back.info.grey), c.grey);
        if (c.bits <= 8) {
            // The count must be asserted before the loop, which uses it to index both palettes. A
            // 4-bit picture has to come back with all 16 entries, whether or not its pixels use
            // them.
            ASSERT_EQ(back.info.colorCount, 1u << c.bits);
            // Three bytes are compared because an RGBQUAD holds blue, green and red first; its
            // fourth, reserved byte may differ.
            for (UINT i = 0; i < back.info.colorCount; ++i)
                EXPECT_EQ(std::memcmp(&back.info.colors[i], &source.info.colors[i], 3), 0) << i;
        }
    }
    double errorSum = 0;
    int errorMax = 0;
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            if (c.kept == Kept::Exact) {
                ASSERT_EQ(back.Pixel(x, y), source.Pixel(x, y)) << x << "," << y;
                continue;
            }
            // Colour looks past the storage, so a palette source can be compared with a picture
            // that came back at another depth.
            const COLORREF a = back.Colour(x, y), b = source.Colour(x, y);
            if (c.kept == Kept::Colours) {
                ASSERT_EQ(a, b) << x << "," << y;
                continue;
            }
            // A COLORREF keeps red in bits 0 to 7, green in 8 to 15 and blue in 16 to 23, so
            // shifts of 0, 8 and 16 visit the three channels.
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF));
                errorSum += d;
                errorMax = std::max(errorMax, d);
            }
        }
    // The sum runs over three channels of 37 * 23 pixels, so it is divided by 2553. The mean
    // bounds the overall drift, while the maximum catches a single bad block that the mean would
    // hide.
    if (c.kept == Kept::Near) {
        // Quality 90 on a smooth field: a small mean error and no outliers.
        EXPECT_LT(errorSum / (3.0 * width * height), 3.0);
        EXPECT_LE(errorMax, 24);
    }
}

// The row's name ends the test's name, so it must be unique and made of letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Formats, CodecRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodecEncode, RefusesWhatTheFormatCannotHold) {
    struct Case {
        CODECFORMAT format;
        TestImage image;
        int result;
    };
    TestImage manyColours = Generated(24, 40, 40);
    // JPEG gets an 8-bit palette picture and a 4-bit grey one, though the 8-bit grey of the table
    // above is accepted. The icon is 257 wide, one more than the 256 that an icon's directory
    // entry can state.
    Case cases[] = {
        {CODEC_JPEG, Generated(8, 4, 4), CODEC_E_DEPTH},
        {CODEC_JPEG, Generated(4, 4, 4, true), CODEC_E_DEPTH},
        {CODEC_GIF, Generated(24, 40, 40), CODEC_E_DEPTH},
        {CODEC_ICO, Generated(8, 257, 2), CODEC_E_SIZE},
    };
    for (const Case& c : cases) {
        int result = -1;
        const Bytes out = Encode(c.format, c.image, 90, &result);
        EXPECT_EQ(result, c.result) << c.format;
        // A refusal must leave no partial file behind.
        EXPECT_TRUE(out.empty());
    }
    // A picture with nothing generated into it goes straight to CodecEncode, and must give an
    // encoding error.
    TestImage empty;
    CODECBUFFER out{};
    EXPECT_EQ(CodecEncode(CODEC_PNG, &empty.info, 90, &out), CODEC_E_ENCODE);
}

TEST(CodecEncode, JpegQualityTradesSizeForError) {
    const TestImage source = Generated(24, 64, 64);
    const Bytes low = Encode(CODEC_JPEG, source, 10);
    const Bytes high = Encode(CODEC_JPEG, source, 100);
    // An empty result from a failed encode would also be smaller than the other file, so it is
    // ruled out first.
    ASSERT_FALSE(low.empty());
    EXPECT_LT(low.size(), high.size());
}

TEST(CodecEncode, GifOfFewColoursKeepsTheSmallestDepth) {
    TestImage two = Generated(24, 9, 3);
    for (UINT y = 0; y < 3; ++y)
        for (UINT x = 0; x < 9; ++x) {
            BYTE* p = two.info.bits + static_cast<ptrdiff_t>(y) * two.info.stride + 3 * x;
            // A checkerboard: (0, 0) has an even sum and is black, (1, 0) an odd one and is white.
            // The three bytes are equal, so channel order plays no part.
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
        }
    TestImage back;
    ASSERT_EQ(back.Decode(CODEC_GIF, Encode(CODEC_GIF, two)), CODEC_OK);
    // Two colours fit one bit, although the source had 24.
    EXPECT_EQ(back.info.bitCount, 1u);
    EXPECT_EQ(back.Colour(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(back.Colour(0, 0), RGB(0, 0, 0));
}

} // namespace
} // namespace codectest
