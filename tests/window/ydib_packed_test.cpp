/*
 * Checks how an image is written to and read from a packed block: a header, then the colour table,
 * then the pixel rows, in one run of bytes. WritePacked and ReadPacked take a cursor and the room
 * left; success moves the cursor past the block, failure leaves it in place. Valid blocks come
 * from Packed; the malformed and variant ones are made by editing those bytes, mostly with Put,
 * and go through ReadExact, which reports how far the cursor moved.
 */
#include "window/ydib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes a value into a header field of a packed block.
template <class T> void Put(std::vector<std::uint8_t>* block, std::size_t offset, T value) {
    // T sets how many bytes are written, so callers name it: a WORD at 14 leaves the compression
    // field at 16 alone. Offset plus size must stay inside the block.
    std::memcpy(block->data() + offset, &value, sizeof value);
}

// Byte offsets of biWidth, biHeight, biBitCount, biCompression and biClrUsed in BITMAPINFOHEADER.
constexpr std::size_t kWidthAt = 4, kHeightAt = 8, kBitCount = 14, kCompression = 16, kClrUsed = 32;

void FillPattern(YDIB* dib, int bpp, int width, int height) {
    // Depths of 24 and 32 share one mask, because shifting a 32-bit one by 32 is undefined. At 8
    // bits pixel (1, 0) becomes 7922 & 255 = 242.
    const std::uint32_t mask = bpp >= 24 ? 0xFFFFFF : (1u << bpp) - 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib->SetPixel(x, y, static_cast<std::uint32_t>(x * 7919 + y * 104729 + 3) & mask);
}

std::vector<std::uint8_t> Packed(const YDIB& dib) {
    std::vector<std::uint8_t> block(dib.PackedSize());
    std::uint8_t* cursor = block.data();
    // The room offered is exactly PackedSize(), so size, return value and cursor must agree.
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(dib.WritePacked(&cursor, block.size()), block.size());
    EXPECT_EQ(cursor, block.data() + block.size());
    return block;
}

// Reads a block from its own heap allocation of exactly its size, so that any
// read past its end is caught by the address sanitizer.
bool ReadExact(const std::vector<std::uint8_t>& bytes, YDIB* dib, std::size_t* used) {
    // An empty block still gets one byte, so the cursor is a real pointer while the size passed is
    // 0.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    const std::uint8_t* cursor = copy.get();
    const bool ok = dib->ReadPacked(&cursor, bytes.size());
    *used = static_cast<std::size_t>(cursor - copy.get());
    return ok;
}

void ExpectSamePixels(const YDIB& a, const YDIB& b) {
    // Sizes are compared first because GetPixel clamps its coordinates: a smaller image would be
    // read at its edge instead of failing.
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.BitsPerPixel(), b.BitsPerPixel());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
    for (int i = 0; i < a.ColorCount(); ++i)
        ASSERT_EQ(std::memcmp(&a.ColorTable()[i], &b.ColorTable()[i], sizeof(RGBQUAD)), 0) << i;
}

TEST(DIBPacked, SizeOfAnEightBitImage) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(8, 10, 10));
    // Ten 8-bit pixels are padded to 12 bytes, and 10 rows make 120; the table is 256 entries of 4
    // bytes.
    EXPECT_EQ(dib.PackedSize(), 40u + 1024 + 120);
    const std::vector<std::uint8_t> block = Packed(dib);
    BITMAPINFOHEADER h;
    std::memcpy(&h, block.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 10);
    EXPECT_EQ(h.biHeight, 10);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 120u);
    EXPECT_EQ(h.biClrUsed, 256u);
}

TEST(DIBPacked, WriteNeedsRoomAndStorage) {
    YDIB dib;
    ASSERT_TRUE(dib.Allocate(24, 3, 3));
    // The full block is 40 + 3 x 12 = 76 bytes, so 75 are one too few. The 0xCC filler reveals a
    // write made before the refusal.
    std::vector<std::uint8_t> block(dib.PackedSize() - 1, 0xCC);
    std::uint8_t* cursor = block.data();
    EXPECT_EQ(dib.WritePacked(&cursor, block.size()), 0u);
    EXPECT_EQ(cursor, block.data());
    EXPECT_EQ(block[0], 0xCC);
    YDIB empty;
    EXPECT_EQ(empty.PackedSize(), 0u);
    EXPECT_EQ(empty.WritePacked(&cursor, block.size()), 0u);
    EXPECT_EQ(dib.WritePacked(nullptr, 1000), 0u);
}

TEST(DIBPacked, RoundTripInEveryDepthAndMode) {
    const int depths[] = {1, 4, 8, 16, 24, 32};
    for (int bpp : depths)
        for (bool fromSection : {false, true})
            for (bool toSection : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << bpp << " bits, section " << fromSection << " to " << toSection);
                YDIB source(fromSection);
                // Thirteen pixels leave padding at the end of a row in the depths below 32 bits,
                // where a row is exactly 52 bytes.
                ASSERT_TRUE(source.CreateScreen(bpp, 13, 5));
                FillPattern(&source, bpp, 13, 5);
                // A changed entry shows that the table itself travels in the block; a default
                // table rebuilt by the reader would differ.
                if (source.ColorCount()) source.ColorTable()[1] = RGBQUAD{11, 22, 33, 0};
                const std::vector<std::uint8_t> block = Packed(source);
                YDIB copy(toSection);
                std::size_t used = 0;
                ASSERT_TRUE(ReadExact(block, &copy, &used));
                EXPECT_EQ(used, block.size());
                EXPECT_EQ(copy.Handle() != nullptr, toSection);
                ExpectSamePixels(source, copy);
                // Writing the copy again compares what GetPixel does not show, such as header
                // fields and row padding.
                EXPECT_EQ(Packed(copy), block);
            }
}

TEST(DIBPacked, ConsecutiveBlocksAreReadInTurn) {
    YDIB a, b;
    ASSERT_TRUE(a.Allocate(8, 3, 2));
    ASSERT_TRUE(b.Allocate(24, 2, 3));
    FillPattern(&a, 8, 3, 2);
    FillPattern(&b, 24, 2, 3);
    std::vector<std::uint8_t> both = Packed(a);
    const std::vector<std::uint8_t> second = Packed(b);
    both.insert(both.end(), second.begin(), second.end());
    const std::uint8_t* cursor = both.data();
    YDIB ra, rb;
    // This call is told of all 1136 bytes but may consume just 40 + 1024 + 8 = 1072, which leaves
    // 64 for the second.
    ASSERT_TRUE(ra.ReadPacked(&cursor, both.size()));
    ASSERT_TRUE(
        rb.ReadPacked(&cursor, both.size() - static_cast<std::size_t>(cursor - both.data())));
    EXPECT_EQ(cursor, both.data() + both.size());
    ExpectSamePixels(a, ra);
    ExpectSamePixels(b, rb);
}

// A valid 8-bit 5 by 3 block (40 + 1024 + 24 bytes) and its pixels.
std::vector<std::uint8_t> EightBitBlock(YDIB* source) {
    EXPECT_TRUE(source->Allocate(8, 5, 3));
    FillPattern(source, 8, 5, 3);
    return Packed(*source);
}

struct Malformed {
    std::string name;
    std::function<void(std::vector<std::uint8_t>*)> change;
};

TEST(DIBPacked, MalformedBlocksAreRefusedWithoutReadingPastThem) {
    using Block = std::vector<std::uint8_t>;
    // Several sizes are one step past what fits: width 9 needs rows of 12 bytes instead of 8, so
    // 36 bytes against 24, and height 4 needs 32. The 24-bit case still declares 256 colours, so
    // it needs 40 + 1024 + 48 bytes, more than the 1088 present. INT_MIN is a case of its own
    // because its negation does not fit a LONG.
    const Malformed cases[] = {
        {"empty", [](Block* b) { b->clear(); }},
        {"shorter than a header", [](Block* b) { b->resize(39); }},
        {"colour table cut", [](Block* b) { b->resize(40 + 1023); }},
        {"last pixel byte missing", [](Block* b) { b->pop_back(); }},
        {"header size under 40", [](Block* b) { Put<DWORD>(b, 0, 12); }},
        {"header size past the block", [](Block* b) { Put<DWORD>(b, 0, 5000); }},
        {"header size huge", [](Block* b) { Put<DWORD>(b, 0, 0xFFFFFFF0); }},
        {"width zero", [](Block* b) { Put<LONG>(b, kWidthAt, 0); }},
        {"width negative", [](Block* b) { Put<LONG>(b, kWidthAt, -5); }},
        {"height zero", [](Block* b) { Put<LONG>(b, kHeightAt, 0); }},
        {"height most negative", [](Block* b) { Put<LONG>(b, kHeightAt, INT_MIN); }},
        {"width beyond the block", [](Block* b) { Put<LONG>(b, kWidthAt, 9); }},
        {"height beyond the block", [](Block* b) { Put<LONG>(b, kHeightAt, 4); }},
        {"stride overflows", [](Block* b) { Put<LONG>(b, kWidthAt, INT_MAX); }},
        {"image over the maximum",
         [](Block* b) {
             // 1,600,000,000 bytes still fit a signed 32-bit number but pass YDIB::kMaxImageBytes,
             // which is 1,073,741,824.
             Put<LONG>(b, kWidthAt, 40000);
             Put<LONG>(b, kHeightAt, 40000);
         }},
        {"stride times height wraps 32 bits",
         [](Block* b) {
             // The product is 2^32 + 65536, which 32-bit arithmetic would cut to 65536.
             Put<LONG>(b, kWidthAt, 65536);
             Put<LONG>(b, kHeightAt, 65537);
         }},
        {"two bits per pixel", [](Block* b) { Put<WORD>(b, kBitCount, 2); }},
        {"no bits per pixel", [](Block* b) { Put<WORD>(b, kBitCount, 0); }},
        {"64 bits per pixel", [](Block* b) { Put<WORD>(b, kBitCount, 64); }},
        {"more colours than the depth", [](Block* b) { Put<DWORD>(b, kClrUsed, 257); }},
        {"run-length compressed", [](Block* b) { Put<DWORD>(b, kCompression, 1); }},
        {"bit fields on 8 bits", [](Block* b) { Put<DWORD>(b, kCompression, BI_BITFIELDS); }},
        {"JPEG compressed", [](Block* b) { Put<DWORD>(b, kCompression, 4); }},
        {"24 bits over an 8-bit body", [](Block* b) { Put<WORD>(b, kBitCount, 24); }},
        {"32 bits with a huge optional table",
         [](Block* b) {
             // Four bytes times 0x40000000 entries is 2^32, which wraps to 0 in 32 bits; the block
             // would then seem to need just 40 + 12 bytes and pass.
             Put<WORD>(b, kBitCount, 32);
             Put<LONG>(b, kWidthAt, 1);
             Put<DWORD>(b, kClrUsed, 0x40000000);
         }},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        YDIB source;
        Block block = EightBitBlock(&source);
        c.change(&block);
        for (bool section : {false, true}) {
            YDIB dib(section);
            // The target holds an image beforehand, so the checks below show that a refused read
            // also empties it.
            ASSERT_TRUE(dib.Allocate(8, 2, 2));
            std::size_t used = 99;
            EXPECT_FALSE(ReadExact(block, &dib, &used));
            EXPECT_EQ(used, 0u) << "the cursor stays";
            EXPECT_EQ(dib.Bits(), nullptr);
            EXPECT_EQ(dib.Handle(), nullptr);
            EXPECT_EQ(dib.StorageSize(), 0u);
        }
    }
    YDIB dib;
    EXPECT_FALSE(dib.ReadPacked(nullptr, 100));
    const std::uint8_t* none = nullptr;
    EXPECT_FALSE(dib.ReadPacked(&none, 100));
}

TEST(DIBPacked, ShortColourTablesPlaceThePixelsAfterThem) {
    YDIB source;
    ASSERT_TRUE(source.Allocate(8, 5, 3));
    FillPattern(&source, 8, 5, 3);
    // Two entries instead of 256: the block is 40 + 8 + 24 bytes.
    std::vector<std::uint8_t> block = Packed(source);
    // Removes entries 2 to 255, 1016 bytes, so the pixels start at offset 48. The count in the
    // header has to change with it, or the reader would expect 1024 bytes of table.
    block.erase(block.begin() + 40 + 8, block.begin() + 40 + 1024);
    Put<DWORD>(&block, kClrUsed, 2);
    Put<RGBQUAD>(&block, 40 + 4, RGBQUAD{1, 2, 3, 0});
    YDIB copy;
    std::size_t used = 0;
    ASSERT_TRUE(ReadExact(block, &copy, &used));
    EXPECT_EQ(used, block.size());
    // Indices such as 242 at (1, 0) lie past the two stored entries and are still kept as they
    // are.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(copy.GetPixel(x, y), source.GetPixel(x, y));
    EXPECT_EQ(copy.PaletteColor(1), RGB(3, 2, 1));
    EXPECT_EQ(copy.ColorCount(), 256);
    EXPECT_EQ(copy.PaletteColor(9), source.PaletteColor(9)) << "the rest keeps the default";
}

TEST(DIBPacked, TopDownBlocksAreTurnedBottomUp) {
    YDIB source;
    ASSERT_TRUE(source.Allocate(24, 3, 4));
    FillPattern(&source, 24, 3, 4);
    std::vector<std::uint8_t> block = Packed(source);
    // Reverse the rows and mark the block top-down.
    const std::size_t stride = 12;
    std::vector<std::uint8_t> flipped(block.begin(), block.begin() + 40);
    // Memory holds the bottom row first, so copying memory rows 3 to 0 puts the top row first.
    for (int row = 3; row >= 0; --row)
        flipped.insert(flipped.end(), block.begin() + 40 + row * stride,
                       block.begin() + 40 + (row + 1) * stride);
    Put<LONG>(&flipped, kHeightAt, -4);
    YDIB copy;
    std::size_t used = 0;
    ASSERT_TRUE(ReadExact(flipped, &copy, &used));
    EXPECT_EQ(copy.Height(), 4);
    EXPECT_EQ(copy.Info()->bmiHeader.biHeight, 4);
    ExpectSamePixels(source, copy);
}

TEST(DIBPacked, PlainBitFieldsAndLongerHeadersAreRead) {
    YDIB source;
    ASSERT_TRUE(source.Allocate(32, 3, 2));
    FillPattern(&source, 32, 3, 2);
    const std::vector<std::uint8_t> plain = Packed(source);
    const std::vector<std::uint8_t> pixels(plain.begin() + 40, plain.end());

    // A 40-byte header with the three masks after it.
    std::vector<std::uint8_t> fields(plain.begin(), plain.begin() + 40);
    Put<DWORD>(&fields, kCompression, BI_BITFIELDS);
    const DWORD masks[3] = {0xFF0000, 0xFF00, 0xFF};
    // The masks lie between header and pixels, so the pixels start at 52 and the block has 40 + 12
    // + 24 = 76 bytes.
    fields.insert(fields.end(), reinterpret_cast<const std::uint8_t*>(masks),
                  reinterpret_cast<const std::uint8_t*>(masks) + sizeof masks);
    fields.insert(fields.end(), pixels.begin(), pixels.end());
    YDIB a;
    std::size_t used = 0;
    ASSERT_TRUE(ReadExact(fields, &a, &used));
    EXPECT_EQ(used, fields.size());
    ExpectSamePixels(source, a);

    // Masks of another layout are refused.
    std::vector<std::uint8_t> swapped = fields;
    // Exchanges the red mask at 40 with the blue one at 48; reading such pixels as usual would
    // swap the colours.
    Put<DWORD>(&swapped, 40, 0xFF);
    Put<DWORD>(&swapped, 48, 0xFF0000);
    YDIB b;
    EXPECT_FALSE(ReadExact(swapped, &b, &used));

    // A 124-byte header holds its masks; an optional table of 2 entries follows.
    std::vector<std::uint8_t> longer(plain.begin(), plain.begin() + 40);
    longer.resize(124);
    Put<DWORD>(&longer, 0, 124);
    Put<DWORD>(&longer, kCompression, BI_BITFIELDS);
    Put<DWORD>(&longer, kClrUsed, 2);
    std::memcpy(longer.data() + 40, masks, sizeof masks);
    // Eight bytes for the two entries, which the reader has to step over: 0x77 bytes taken as
    // pixels would spoil the comparison. The block is 124 + 8 + 24 = 156 bytes.
    longer.insert(longer.end(), 8, 0x77);
    longer.insert(longer.end(), pixels.begin(), pixels.end());
    YDIB c;
    ASSERT_TRUE(ReadExact(longer, &c, &used));
    EXPECT_EQ(used, longer.size());
    ExpectSamePixels(source, c);
    EXPECT_EQ(c.Info()->bmiHeader.biSize, 40u) << "stored in the plain form";
}

} // namespace
