// Damaged files give their status without reading or writing out of bounds:
// a table of cut, oversized and inconsistent files per format, then every
// prefix and a fixed set of byte changes of valid files.
#include "tests/platform/codec/codec_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace codectest {
namespace {

Bytes Cut(Bytes b, size_t keep) {
    // The minimum keeps resize from padding with zeros when keep exceeds the length; such a call
    // returns the file unchanged.
    b.resize(std::min(keep, b.size()));
    return b;
}

Bytes Patched(Bytes b, size_t at, std::initializer_list<BYTE> bytes) {
    for (BYTE v : bytes)
        b.at(at++) = v;
    return b;
}

Bytes Le16At(Bytes b, size_t at, uint16_t v) {
    // Low byte first, as the GIF, ICO, TGA, PCX and TIFF cases below need it.
    return Patched(std::move(b), at, {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)});
}

Bytes Le32At(Bytes b, size_t at, uint32_t v) {
    return Patched(std::move(b), at,
                   {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                    static_cast<BYTE>(v >> 24)});
}

PngSpec PngRgb(uint32_t w, uint32_t h) {
    PngSpec s{w, h, 8, 2, {}, {}};
    // Rows stop once 4096 bytes are gathered, so an oversized header does not need its pixels: at
    // 16384 x 4097 one row of 49153 bytes ends the loop. Smaller images, such as 8 x 8 with 200
    // bytes, get all their rows.
    for (uint32_t y = 0; y < h && s.rows.size() < 4096; ++y) {
        s.rows.push_back(0);
        s.rows.insert(s.rows.end(), 3 * static_cast<size_t>(w), 0x40);
    }
    return s;
}

// Our TIFF with one tag of the first directory set to a LONG value.
Bytes TiffTag(Bytes b, uint16_t tag, uint32_t value) {
    const auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(b.at(at) | (b.at(at + 1) << 8));
    };
    // The header holds the directory's offset as 32 bits at byte 4, read here as two little-endian
    // halves.
    const size_t ifd = u16(4) | (u16(6) << 16);
    for (uint32_t i = 0, n = u16(ifd); i < n; ++i) {
        // The directory starts with a 2-byte count, then entries of 12 bytes: tag, type, number of
        // values, and the value at byte 8.
        const size_t entry = ifd + 2 + 12 * i;
        // Type 4 is LONG. A tag stored as a 16-bit value is thus widened before the new one is
        // written, so values like 1 << 30 fit.
        if (u16(entry) == tag) return Le32At(Le16At(std::move(b), entry + 2, 4), entry + 8, value);
    }
    // A tag that is not in the directory leaves the file as it was, and the case would then fail
    // on its status.
    return b;
}

struct Damaged {
    const char* name;
    CODECFORMAT format;
    // A function rather than the bytes, so the file is encoded when its test runs and not while
    // the table is initialised.
    std::function<Bytes()> file;
    int result;
};

Bytes Valid(CODECFORMAT format, UINT bits = 8, UINT w = 9, UINT h = 7) {
    // An 8-bit image for JPEG has to be grey, which the last argument asks for; the other formats
    // get an ordinary one.
    return Encode(format, Generated(bits, w, h, format == CODEC_JPEG && bits == 8));
}

// Offsets into our own encoders' output.
constexpr size_t kIcoDib = 22;
// Position of the header's 16-bit count of bytes per line.
constexpr size_t kPcxLineBytes = 66;

// Each damage is meant to reach one particular check, so the status tells which one answered: a
// side of 0 is CODEC_E_SIZE, too large a side or area CODEC_E_LARGE, and a broken structure
// CODEC_E_FORMAT.
const Damaged kDamaged[] = {
    {"png_signature_only", CODEC_PNG, [] { return Cut(Valid(CODEC_PNG), 8); }, CODEC_E_FORMAT},
    {"png_cut_header", CODEC_PNG, [] { return Cut(Valid(CODEC_PNG), 20); }, CODEC_E_FORMAT},
    {"png_width_0", CODEC_PNG, [] { return Png(PngRgb(0, 4)); }, CODEC_E_SIZE},
    {"png_side_over_limit", CODEC_PNG, [] { return Png(PngRgb(16385, 1)); }, CODEC_E_LARGE},
    {"png_area_over_limit", CODEC_PNG, [] { return Png(PngRgb(16384, 4097)); }, CODEC_E_LARGE},
    {"png_rows_cut", CODEC_PNG,
     [] {
         PngSpec s = PngRgb(8, 8);
         // Eight rows of 1 + 24 bytes make 200, so 100 remain: the stream is intact but holds only
         // four rows.
         s.rows.resize(s.rows.size() / 2);
         return Png(s);
     },
     CODEC_E_FORMAT},
    {"png_palette_missing", CODEC_PNG,
     [] {
         return Png(PngSpec{2, 1, 8, 3, {}, {0, 0, 0}});
     },
     CODEC_E_FORMAT},
    {"png_filter_5", CODEC_PNG,
     [] {
         PngSpec s = PngRgb(2, 2);
         // A row is one filter byte and 6 sample bytes, so byte 7 is the filter of the second row.
         // Filters run from 0 to 4.
         s.rows[7] = 5;
         return Png(s);
     },
     CODEC_E_FORMAT},
    {"png_bad_crc", CODEC_PNG,
     [] {
         Bytes b = Png(PngRgb(2, 2));
         // The signature takes 8 bytes, then the length and type 8 and the header data 13, so byte
         // 29 is the first of the header chunk's checksum.
         b[29] ^= 0xFF;
         return b;
     },
     CODEC_E_FORMAT},
    {"gif_cut_header", CODEC_GIF, [] { return Cut(Valid(CODEC_GIF), 8); }, CODEC_E_FORMAT},
    {"gif_screen_0", CODEC_GIF, [] { return Le16At(Valid(CODEC_GIF), 6, 0); }, CODEC_E_SIZE},
    {"gif_screen_over_limit", CODEC_GIF, [] { return Le16At(Valid(CODEC_GIF), 6, 20000); },
     CODEC_E_LARGE},
    {"gif_no_image", CODEC_GIF,
     [] {
         // 13 bytes of signature and screen descriptor and a table of 256 colours are kept; the
         // trailer 0x3B then ends the file before any frame.
         Bytes b = Cut(Valid(CODEC_GIF), 13 + 3 * 256);
         b.push_back(0x3B);
         return b;
     },
     CODEC_E_FORMAT},
    {"gif_rows_cut", CODEC_GIF,
     [] {
         const Bytes b = Valid(CODEC_GIF, 8, 40, 40);
         return Cut(b, b.size() - 200);
     },
     CODEC_E_FORMAT},
    {"gif_no_colour_table", CODEC_GIF,
     [] {
         // Screen without a global table, frame without a local one.
         Bytes b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x00, 0, 0};
         b.insert(b.end(), {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x00, 2, 2, 0x4C, 0x01, 0, 0x3B});
         return b;
     },
     CODEC_E_FORMAT},
    {"tiff_cut_header", CODEC_TIFF, [] { return Cut(Valid(CODEC_TIFF), 6); }, CODEC_E_FORMAT},
    {"tiff_width_0", CODEC_TIFF, [] { return TiffTag(Valid(CODEC_TIFF), 256, 0); }, CODEC_E_SIZE},
    {"tiff_over_limit", CODEC_TIFF, [] { return TiffTag(Valid(CODEC_TIFF), 256, 20000); },
     CODEC_E_LARGE},
    {"tiff_area_over_limit", CODEC_TIFF,
     [] { return TiffTag(TiffTag(Valid(CODEC_TIFF), 256, 16384), 257, 8192); }, CODEC_E_LARGE},
    {"tiff_strips_past_end", CODEC_TIFF, [] { return TiffTag(Valid(CODEC_TIFF), 273, 1u << 30); },
     CODEC_E_FORMAT},
    {"jpeg_marker_only", CODEC_JPEG,
     [] {
         return Bytes{0xFF, 0xD8};
     },
     CODEC_E_FORMAT},
    {"jpeg_segment_past_end", CODEC_JPEG,
     [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 1}; }, CODEC_E_FORMAT},
    {"jpeg_width_over_limit", CODEC_JPEG,
     [] {
         Bytes b = Valid(CODEC_JPEG, 24);
         // Looks for the baseline frame marker FF C0. The width stands 7 bytes after it, high byte
         // first, and 0x4E20 is 20000.
         for (size_t i = 2; i + 8 < b.size(); ++i)
             if (b[i] == 0xFF && b[i + 1] == 0xC0) return Patched(b, i + 7, {0x4E, 0x20});
         return b;
     },
     CODEC_E_LARGE},
    {"jpeg_cmyk_kind_unknown", CODEC_JPEG,
     [] {
         return Bytes{0, 1, 2, 3};
     },
     CODEC_E_FORMAT},
    {"jp2_signature_only", CODEC_JP2, [] { return Cut(Valid(CODEC_JP2, 24), 12); }, CODEC_E_FORMAT},
    {"jp2_cut", CODEC_JP2, [] { return Cut(Valid(CODEC_JP2, 24), 120); }, CODEC_E_FORMAT},
    {"jp2_not_jp2", CODEC_JP2, [] { return Valid(CODEC_PNG); }, CODEC_E_FORMAT},
    {"ico_no_entries", CODEC_ICO, [] { return Le16At(Valid(CODEC_ICO), 4, 0); }, CODEC_E_FORMAT},
    {"ico_offset_past_end", CODEC_ICO, [] { return Le32At(Valid(CODEC_ICO), 18, 1u << 30); },
     CODEC_E_FORMAT},
    {"ico_size_past_end", CODEC_ICO, [] { return Le32At(Valid(CODEC_ICO), 14, 1u << 30); },
     CODEC_E_FORMAT},
    {"ico_height_0", CODEC_ICO, [] { return Le32At(Valid(CODEC_ICO), kIcoDib + 8, 0); },
     CODEC_E_SIZE},
    {"ico_width_over_limit", CODEC_ICO, [] { return Le32At(Valid(CODEC_ICO), kIcoDib + 4, 20000); },
     CODEC_E_LARGE},
    {"ico_bad_depth", CODEC_ICO, [] { return Le16At(Valid(CODEC_ICO), kIcoDib + 14, 7); },
     CODEC_E_FORMAT},
    {"ico_rows_cut", CODEC_ICO,
     [] {
         const Bytes b = Valid(CODEC_ICO, 24);
         // The size in the entry is lowered to match the cut file, so the entry still fits and the
         // missing rows themselves have to be noticed.
         return Le32At(Cut(b, b.size() - 40), 14, static_cast<uint32_t>(b.size() - 40 - kIcoDib));
     },
     CODEC_E_FORMAT},
    {"tga_cut_header", CODEC_TGA, [] { return Cut(Valid(CODEC_TGA), 10); }, CODEC_E_FORMAT},
    {"tga_width_0", CODEC_TGA, [] { return Le16At(Valid(CODEC_TGA), 12, 0); }, CODEC_E_SIZE},
    {"tga_area_over_limit", CODEC_TGA,
     [] { return Le16At(Le16At(Valid(CODEC_TGA), 12, 16384), 14, 16384); }, CODEC_E_LARGE},
    {"tga_unknown_type", CODEC_TGA, [] { return Patched(Valid(CODEC_TGA), 2, {5}); },
     CODEC_E_FORMAT},
    {"tga_map_past_256", CODEC_TGA, [] { return Le16At(Valid(CODEC_TGA), 3, 200); },
     CODEC_E_FORMAT},
    {"tga_map_missing", CODEC_TGA, [] { return Patched(Valid(CODEC_TGA), 1, {0}); },
     CODEC_E_FORMAT},
    {"tga_rows_cut", CODEC_TGA, [] { return Cut(Valid(CODEC_TGA, 24), 18 + 3 * 9 * 3); },
     CODEC_E_FORMAT},
    {"tga_run_overrun", CODEC_TGA,
     [] {
         Bytes b = Cut(Valid(CODEC_TGA, 24, 2, 2), 18);
         b[2] = 10;
         // Type 10 is run-length coded colour. 0x84 asks for a run of 5 pixels, while the 2 x 2
         // image has only 4.
         b.insert(b.end(), {0x84, 1, 2, 3});
         return b;
     },
     CODEC_E_FORMAT},
    {"pcx_bad_maker", CODEC_PCX, [] { return Patched(Valid(CODEC_PCX), 0, {0x0B}); },
     CODEC_E_FORMAT},
    {"pcx_cut_header", CODEC_PCX, [] { return Cut(Valid(CODEC_PCX), 100); }, CODEC_E_FORMAT},
    {"pcx_negative_width", CODEC_PCX, [] { return Le16At(Valid(CODEC_PCX), 4, 50); }, CODEC_E_SIZE},
    {"pcx_over_limit", CODEC_PCX, [] { return Le16At(Valid(CODEC_PCX), 8, 20000); }, CODEC_E_LARGE},
    {"pcx_line_too_short", CODEC_PCX, [] { return Le16At(Valid(CODEC_PCX), kPcxLineBytes, 2); },
     CODEC_E_FORMAT},
    {"pcx_planes_unknown", CODEC_PCX, [] { return Patched(Valid(CODEC_PCX), 65, {2}); },
     CODEC_E_FORMAT},
    {"pcx_rows_cut", CODEC_PCX, [] { return Cut(Valid(CODEC_PCX, 24), 140); }, CODEC_E_FORMAT},
};

class CodecDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(CodecDamaged, GivesItsStatus) {
    const Damaged& c = GetParam();
    TestImage image;
    EXPECT_EQ(image.Decode(c.format, c.file()), c.result);
}

// The case's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, CodecDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodecDamaged, EmptyInputAndUnknownFormat) {
    TestImage image;
    EXPECT_EQ(image.Decode(CODEC_PNG, {}), CODEC_E_FORMAT);
    // The bytes are a valid PNG, so the refusal depends on the format value alone.
    EXPECT_EQ(image.Decode(static_cast<CODECFORMAT>(99), Valid(CODEC_PNG)), CODEC_E_FORMAT);
}

TEST(CodecDamaged, RefusedImageStopsTheDecode) {
    TestImage image;
    // The file has 9 * 7 = 63 pixels, more than the 10 allowed here.
    image.maxPixels = 10;
    EXPECT_EQ(image.Decode(CODEC_PNG, Valid(CODEC_PNG)), CODEC_E_ALLOC);
}

const CODECFORMAT kFormats[] = {CODEC_PNG, CODEC_GIF, CODEC_TIFF, CODEC_JPEG,
                                CODEC_JP2, CODEC_ICO, CODEC_TGA,  CODEC_PCX};

// Every prefix of a valid file, and single bytes changed at random places.
TEST(CodecDamaged, PrefixesAndChangedBytesStayInBounds) {
    std::mt19937 random(34);
    for (const CODECFORMAT format : kFormats) {
        for (const UINT bits : {1u, 4u, 8u, 24u}) {
            const bool grey = format == CODEC_JPEG && bits == 8;
            // JPEG takes part with 8-bit grey and 24-bit colour only.
            if (format == CODEC_JPEG && bits < 8) continue;
            const Bytes file = Encode(format, Generated(bits, 13, 11, grey));
            // An empty file would make the prefix loop do nothing and the remainder by its size
            // below divide by zero.
            ASSERT_FALSE(file.empty()) << format << " " << bits;
            TestImage image;
            // Starts with the empty prefix and stops one byte short of the whole file. Statuses
            // are ignored, since some cut or changed files still decode; the test is about memory
            // access, which a memory checker makes visible.
            for (size_t n = 0; n < file.size(); ++n)
                image.Decode(format, Cut(file, n));
            for (int i = 0; i < 300; ++i) {
                // Each round starts from the valid file again, so changes do not add up, and the
                // fixed seed repeats the same ones in each run.
                Bytes changed = file;
                changed[random() % changed.size()] = static_cast<BYTE>(random());
                image.Decode(format, changed);
            }
        }
    }
}

} // namespace
} // namespace codectest
