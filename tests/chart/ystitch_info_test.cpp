/*
 * Checks how the cloth block of a chart is read and written byte by byte, which defaults the
 * cloth, chart and colour-table records start from, and how fabric counts are bounded.
 * DistinctCloth and DistinctBytes describe one and the same block, once as fields and once as
 * bytes; the write test goes from the first to the second and the read test goes back, so a field
 * that moves has to move in both. The interface language outlives a single test, so tests that set
 * it put it back to 0 at their end.
 */
#include "chart/ystitch_info.h"

#include "foundation/yarray.h"
#include "foundation/yservices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::array<std::uint8_t, YStitch_ClothInfo::kSize>;

// Little-endian bytes of a value at an offset of the block.
void Put(Bytes& b, int offset, std::uint64_t value, int n) {
    // The lowest byte goes first: -540 as a 16-bit value is 0xFDE4, so Put at offset 68 stores
    // 0xE4 in byte 68 and 0xFD in byte 69. Bits of the value above n bytes are dropped.
    for (int i = 0; i < n; ++i)
        b[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Each field gets a nonzero value, so a field that Write leaves out shows up against the zeroed
// output block. The wide values have four different bytes, which also exposes a wrong byte order.
YStitch_ClothInfo DistinctCloth() {
    YStitch_ClothInfo c;
    c.marker = -3;
    c.paletteCode = 21;
    c.paletteVersion = 0x00013205;
    c.ownerValue = 0xA1B2C3D4;
    c.creatorId = 0x11223344;
    c.lastSaverId = 0x55667788;
    c.clothKind = 1;
    c.fabricColorIndex = 255;
    c.fabricColor = 0x00C0FFEE;
    c.colorCount = 87;
    c.stitchTotal = 123456;
    c.countYWhole = 14;
    c.meshSize = 31;
    c.paperCode = 145;
    c.printOptions = 1;
    // Both counts are exact in binary floating point, so the read test can compare them with plain
    // equality.
    c.countX = 5.5f;
    c.countY = 14.25f;
    c.style = 0x0010;
    c.reserved = -2;
    c.createdBias = -540;
    c.savedBias = 60;
    c.halfDropMode = 2;
    c.halfDropParity = 1;
    for (int i = 0; i < 22; ++i)
        c.reservedTail[i] = static_cast<std::uint8_t>(0xE0 + i);
    return c;
}

// The same block as DistinctCloth, laid down by offset. The fields follow each other without a
// gap: four-byte values up to 23, two shorts at 24 and 26, four-byte values again from 28 to 63,
// four shorts from 64 to 71, two single bytes, then the 22 tail bytes at 74 to 95.
Bytes DistinctBytes() {
    Bytes b{};
    // -3 as a 32-bit two's complement value; the 0xFFFE at offset 66 is -2 in 16 bits in the same
    // way.
    Put(b, 0, 0xFFFFFFFD, 4);
    Put(b, 4, 21, 4);
    Put(b, 8, 0x00013205, 4);
    Put(b, 12, 0xA1B2C3D4, 4);
    Put(b, 16, 0x11223344, 4);
    Put(b, 20, 0x55667788, 4);
    Put(b, 24, 1, 2);
    Put(b, 26, 255, 2);
    Put(b, 28, 0x00C0FFEE, 4);
    Put(b, 32, 87, 4);
    Put(b, 36, 123456, 4);
    Put(b, 40, 14, 4);
    Put(b, 44, 31, 4);
    Put(b, 48, 145, 4);
    Put(b, 52, 1, 4);
    Put(b, 56, 0x40B00000, 4); // 5.5f
    Put(b, 60, 0x41640000, 4); // 14.25f
    Put(b, 64, 0x0010, 2);
    Put(b, 66, 0xFFFE, 2);
    Put(b, 68, static_cast<std::uint16_t>(-540), 2);
    Put(b, 70, 60, 2);
    b[72] = 2;
    b[73] = 1;
    for (int i = 0; i < 22; ++i)
        b[static_cast<std::size_t>(74 + i)] = static_cast<std::uint8_t>(0xE0 + i);
    return b;
}

TEST(ClothInfo, WritesEveryFieldAtItsOffset) {
    Bytes out{};
    DistinctCloth().Write(out.data());
    const Bytes expected = DistinctBytes();
    // Comparing byte by byte instead of whole arrays makes a failure name the offset, which leads
    // straight to the field in DistinctBytes.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], expected[i]) << "offset " << i;
}

TEST(ClothInfo, ReadsEveryFieldFromItsOffset) {
    const Bytes in = DistinctBytes();
    YStitch_ClothInfo c;
    c.Read(in.data());
    const YStitch_ClothInfo e = DistinctCloth();
    EXPECT_EQ(c.marker, e.marker);
    EXPECT_EQ(c.paletteCode, e.paletteCode);
    EXPECT_EQ(c.paletteVersion, e.paletteVersion);
    EXPECT_EQ(c.ownerValue, e.ownerValue);
    EXPECT_EQ(c.creatorId, e.creatorId);
    EXPECT_EQ(c.lastSaverId, e.lastSaverId);
    EXPECT_EQ(c.clothKind, e.clothKind);
    EXPECT_EQ(c.fabricColorIndex, e.fabricColorIndex);
    EXPECT_EQ(c.fabricColor, e.fabricColor);
    EXPECT_EQ(c.colorCount, e.colorCount);
    EXPECT_EQ(c.stitchTotal, e.stitchTotal);
    EXPECT_EQ(c.countYWhole, e.countYWhole);
    EXPECT_EQ(c.meshSize, e.meshSize);
    EXPECT_EQ(c.paperCode, e.paperCode);
    EXPECT_EQ(c.printOptions, e.printOptions);
    EXPECT_EQ(c.countX, e.countX);
    EXPECT_EQ(c.countY, e.countY);
    EXPECT_EQ(c.style, e.style);
    // ChartStyle is worked out from the style field, so the stored 0x0010 has to come out as the
    // beads style.
    EXPECT_EQ(c.ChartStyle(), YStitch_ClothInfo::kStyleBeads);
    EXPECT_EQ(c.reserved, e.reserved);
    EXPECT_EQ(c.createdBias, e.createdBias);
    EXPECT_EQ(c.savedBias, e.savedBias);
    EXPECT_EQ(c.halfDropMode, e.halfDropMode);
    EXPECT_EQ(c.halfDropParity, e.halfDropParity);
    EXPECT_EQ(std::memcmp(c.reservedTail, e.reservedTail, 22), 0);
}

// This round trip needs no list of fields: a byte that Read or Write passes over comes out
// different, whichever field it belongs to.
TEST(ClothInfo, EveryByteSurvivesReadAndWrite) {
    Bytes in{};
    // The factor 7 is odd, so the values repeat only after 256 positions and two swapped bytes of
    // the block can't go unnoticed. The run starts 3, 10, 17.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<std::uint8_t>(i * 7 + 3);
    YStitch_ClothInfo c;
    c.Read(in.data());
    Bytes out{};
    c.Write(out.data());
    EXPECT_EQ(out, in);
}

class LanguageTest : public ::testing::TestWithParam<int> {
protected:
    // GoogleTest calls this after a failed assertion too, so the language of one case can't leak
    // into the next test.
    void TearDown() override { YSetUILanguage(0); }
};

TEST_P(LanguageTest, DefaultsGiveTheInterfacesPaperCode) {
    YSetUILanguage(GetParam());
    // Starting from a filled cloth means that a default seen below was set by Init and isn't left
    // over from construction; marker is the exception, as it is -3 before and after.
    YStitch_ClothInfo c = DistinctCloth();
    c.Init();
    const bool japanese = GetParam() == kUILanguageJapanese;
    EXPECT_EQ(c.paperCode, japanese ? 576 : 256);
    // Paper number x 16 + orientation: paper 36 or 16, portrait.
    EXPECT_EQ(c.paperCode / 16, japanese ? 36 : 16);
    EXPECT_EQ(c.paperCode % 16, 0);
    EXPECT_EQ(c.marker, -3);
    EXPECT_EQ(c.paletteCode, 1);
    EXPECT_EQ(c.paletteVersion, 0x13200u);
    EXPECT_EQ(c.ownerValue, 0u);
    EXPECT_EQ(c.creatorId, 0);
    EXPECT_EQ(c.lastSaverId, 0);
    EXPECT_EQ(c.clothKind, 0);
    EXPECT_EQ(c.fabricColorIndex, 0);
    EXPECT_EQ(c.fabricColor, 0xFFFFFFu);
    EXPECT_EQ(c.countYWhole, 0);
    EXPECT_EQ(c.meshSize, 26);
    EXPECT_EQ(c.printOptions, 0);
    EXPECT_EQ(c.countX, 0.0f);
    EXPECT_EQ(c.countY, 0.0f);
    EXPECT_EQ(c.style, 0);
    // Init takes both biases from the running machine, so the expected value has to be asked for
    // here and can't be a constant.
    EXPECT_EQ(c.createdBias, YGetTimeZoneBias());
    EXPECT_EQ(c.savedBias, YGetTimeZoneBias());
    EXPECT_EQ(c.halfDropMode, 0);
    EXPECT_EQ(c.halfDropParity, 0);
    for (std::uint8_t b : c.reservedTail)
        EXPECT_EQ(b, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest,
                         ::testing::Values(kUILanguageJapanese, kUILanguageEnglish));

// Read must not swap a stored paper code for the default of the current language. The last case
// shows it: 576 is the Japanese default, yet it stays 576 under the English interface.
TEST(ClothInfo, StoredPaperCodesStayAsRead) {
    const struct {
        int language;
        std::uint32_t code;
    } cases[] = {{kUILanguageJapanese, 16},
                 {kUILanguageJapanese, 145},
                 {kUILanguageEnglish, 144},
                 {kUILanguageEnglish, 576}};
    for (const auto& c : cases) {
        YSetUILanguage(c.language);
        Bytes in = DistinctBytes();
        // Overwrites only bytes 48 to 51, the paper code, and leaves the rest of the block as
        // DistinctBytes made it.
        Put(in, 48, c.code, 4);
        YStitch_ClothInfo cloth;
        cloth.Read(in.data());
        EXPECT_EQ(cloth.paperCode, static_cast<std::int32_t>(c.code)) << c.language;
    }
    // A plain TEST has no TearDown, so the language is reset by hand. The loop uses EXPECT, which
    // doesn't leave the function, so this line is reached after a mismatch as well.
    YSetUILanguage(0);
}

// Only lastSaverId decides. Id 777 is the creator and still doesn't count as the saver, and id 0
// matches just as long as lastSaverId is 0, as it is after Init.
TEST(ClothInfo, OwnerIsTheLastSaver) {
    YStitch_ClothInfo c;
    c.Init();
    EXPECT_TRUE(c.IsSavedBy(0)); // ids 0 and a user without id
    EXPECT_FALSE(c.IsSavedBy(12345));
    c.lastSaverId = 12345;
    c.creatorId = 777;
    EXPECT_TRUE(c.IsSavedBy(12345));
    EXPECT_FALSE(c.IsSavedBy(0));
    EXPECT_FALSE(c.IsSavedBy(777));
}

// The fields set first hold values other than their defaults, so Init has to overwrite them. That
// includes the nested cloth, whose paletteCode goes from 3 back to 1.
TEST(ChartInfo, InitGivesTheDefaults) {
    YStitch_ChartInfo info;
    info.formatVersion = 0x10000;
    info.width = 50;
    info.height = 60;
    info.countUnit = 0;
    info.countX = 11;
    info.threadsPerStitch = 1;
    info.reservedWords[1] = 9;
    info.created.year = 2024;
    info.title.SetText("Roses", false);
    info.password.SetText("x", false);
    info.cloth.paletteCode = 3;
    info.closing = 0;
    info.Init();
    EXPECT_EQ(info.formatVersion, 0x12200u);
    EXPECT_EQ(info.writerVersion, 0x12208u);
    EXPECT_EQ(info.created.year, 0);
    EXPECT_EQ(info.modified.year, 0);
    EXPECT_EQ(info.pixelsPerStitch, 2);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);
    EXPECT_EQ(info.countUnit, YStitch_ChartInfo::kPerInch);
    EXPECT_EQ(info.reservedWords[0], 0u);
    EXPECT_EQ(info.reservedWords[1], 0u);
    EXPECT_EQ(info.countX, 28);
    EXPECT_EQ(info.threadsPerStitch, 2);
    for (const YStr* s :
         {&info.author, &info.title, &info.comment, &info.password, &info.clothName})
        EXPECT_EQ(s->Count(), 0);
    EXPECT_EQ(info.cloth.paletteCode, 1);
    EXPECT_EQ(info.closing, 0xFFFFFFFFu);
}

TEST(ColTableItem, InitAndArrayOperations) {
    YStitch_ColTable_Item row;
    row.color = 5;
    row.count = -1;
    row.markCode = 'a';
    row.markCharset = 'b';
    row.threadName.SetText("old", false);
    row.lineKind = 2;
    row.lineValue1 = 3;
    row.lineValue2 = 4;
    row.Init();
    EXPECT_EQ(row.color, 0xFFFFFFu);
    EXPECT_EQ(row.markCode, 0u);
    EXPECT_EQ(row.markCharset, ' ');
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.threadName.Count(), 0);
    EXPECT_EQ(row.lineKind, 0);
    EXPECT_EQ(row.lineValue1, 0);
    EXPECT_EQ(row.lineValue2, 0);

    YArray<YStitch_ColTable_Item> rows;
    // AddNew hands out a row that already has the defaults, without a call to Init by the caller.
    YStitch_ColTable_Item* fresh = rows.AddNew();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->color, 0xFFFFFFu);
    EXPECT_EQ(fresh->markCharset, ' ');

    YStitch_ColTable_Item source;
    source.stitchType = YStitch_ColTable_Item::kFrenchKnot;
    source.color = 0x123456;
    source.textColor = 0xFFFFFF;
    source.count = 42;
    source.markCode = 0x2023;
    source.markCharset = 0xFD;
    source.threadName.SetText("3865", false);
    source.lineKind = 1;
    source.lineValue1 = 3;
    source.lineValue2 = 4;
    // Add stores a copy with its own thread name: renaming the source afterwards leaves "3865" in
    // the array.
    ASSERT_TRUE(rows.Add(source));
    source.threadName.SetText("changed", false);
    // Positions count from 1, so 2 is the row just added, behind the one from AddNew.
    const YStitch_ColTable_Item* copy = rows.GetAt(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->stitchType, YStitch_ColTable_Item::kFrenchKnot);
    EXPECT_EQ(copy->color, 0x123456u);
    EXPECT_EQ(copy->textColor, 0xFFFFFFu);
    EXPECT_EQ(copy->count, 42);
    EXPECT_EQ(copy->markCode, 0x2023u);
    EXPECT_EQ(copy->markCharset, 0xFD);
    EXPECT_TRUE(copy->threadName.EqualsAnsi("3865"));
    EXPECT_EQ(copy->lineKind, 1);
    EXPECT_EQ(copy->lineValue1, 3);
    EXPECT_EQ(copy->lineValue2, 4);
    EXPECT_TRUE(rows.RemoveAt(1));
    EXPECT_EQ(rows.GetCount(), 1);
    YStitch_ColTable_Item header;
    header.color = 0;
    header.count = -1;
    EXPECT_TRUE(header.IsHeader());
    EXPECT_FALSE(copy->IsHeader());
}

} // namespace

TEST(FabricCount, EveryCountIsKeptWithinOneToTwoHundred) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double count;
        bool inRange;
        double x; // as a horizontal count
        double y; // as a vertical count
    };
    const Case cases[] = {
        {0.0, false, 1.0, 0.0},        {0.001, false, 1.0, 1.0},      {-5.0, false, 1.0, 1.0},
        {1.0, true, 1.0, 1.0},         {14.5, true, 14.5, 14.5},      {200.0, true, 200.0, 200.0},
        {200.01, false, 200.0, 200.0}, {1000.0, false, 200.0, 200.0}, {kInf, false, 200.0, 200.0},
        {-kInf, false, 1.0, 1.0},      {kNaN, false, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        // The range test includes both ends: 1.0 and 200.0 are in, 200.01 is out. NaN has to be
        // out as well, although it compares false with both limits.
        EXPECT_EQ(YStitch_CountInRange(c.count), c.inRange) << c.count;
        EXPECT_EQ(YStitch_BoundCountX(c.count), c.x) << c.count;
        EXPECT_EQ(YStitch_BoundCountY(c.count), c.y) << c.count;
    }
}
