// Hand-built documents: each older format, each missing, damaged or
// out-of-bounds entry and each bound the reader keeps, with the message, the
// result and the parts left out they give.
#include "chart/ychartdoc.h"

#include "ychartdoc_packs.h"

#include <gtest/gtest.h>

namespace doctest {
namespace {

using namespace packs;

// Runs one test for each ReadCase. A case carries the function that builds its pack, the result,
// message and lost parts it expects, and a check of its own, so a new document shape needs a new
// row in ReadCases and no new test.
class ChartDocReadTable : public DocTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ChartDocReadTable, GivesItsResultAndMessage) {
    const ReadCase& c = GetParam();
    WriteFile(Path("doc.qxe"), c.pack());
    YChartDocData data;
    data.planes.SetSectionFlag(1); // as the main window reads them
    YStr errors;
    int code = -1;
    // The scope is opened before the read and lives to the end of the body, so the case's own
    // check at the end runs under the same keyboard.
    const KeyboardScope keyboard(c.keyboard);
    const YChartDocRead result = YChartDoc_Read(PathStr("doc.qxe"), data, errors, code);
    EXPECT_EQ(result, c.result) << c.name;
    // Lost parts are compared only after a successful read. The other results promise nothing here
    // about data.lost.
    if (result == YChartDocRead::kRead) {
        EXPECT_EQ(data.lost, c.lost) << c.name;
    }
    // A null errors asks for some message without fixing its words, while an empty string asks for
    // no message at all.
    if (c.errors)
        EXPECT_EQ(Text(errors), c.errors) << c.name;
    else
        EXPECT_GT(errors.Length(), 0) << c.name;
    if (result == YChartDocRead::kRead) {
        // Plane 0 is the 24 bit picture and the others hold 8 bit values, and all must have the
        // same size. The null check is an ASSERT because the plane is dereferenced right after it.
        for (int p = 0; p < YADIB::kPlaneCount; ++p) {
            const YDIB* plane = data.planes.Plane(p);
            ASSERT_NE(plane, nullptr) << p;
            EXPECT_NE(plane->Bits(), nullptr) << p;
            EXPECT_EQ(plane->BitsPerPixel(), p == 0 ? 24 : 8) << p;
            EXPECT_EQ(plane->Width(), c.width) << p;
            EXPECT_EQ(plane->Height(), c.height) << p;
        }
    }
    // Runs for failed reads too, so a check has to allow for a record without planes.
    c.check(data);
}

INSTANTIATE_TEST_SUITE_P(Packs, ChartDocReadTable, ::testing::ValuesIn(ReadCases()), CaseName);

class ChartDocReadTest : public DocTest {};

TEST_F(ChartDocReadTest, MissingFileAndOtherFiles) {
    YChartDocData data;
    YStr errors;
    int code = -1;
    EXPECT_EQ(YChartDoc_Read(PathStr("none.qxe"), data, errors, code), YChartDocRead::kMissing);
    WriteFile(Path("text.qxe"), Bytes(100, 'x'));
    EXPECT_EQ(YChartDoc_Read(PathStr("text.qxe"), data, errors, code), YChartDocRead::kNotChart);
    EXPECT_EQ(code, 2); // the pack's signature check
    // The entries are those of a good document and only the type differs, ending in /DAT where a
    // chart has /APP. The type alone must turn the pack away.
    WriteFile(Path("data.qxe"), MakePack("VIRUV/YRT5004   /DAT", Document(0x12200)));
    EXPECT_EQ(YChartDoc_Read(PathStr("data.qxe"), data, errors, code), YChartDocRead::kNotChart);
}

TEST_F(ChartDocReadTest, EntryPastTheLimitIsLeftOut) {
    // A gzip comment expanding beyond the limit, made from a run of zeros.
    const auto source = Path("zeros");
    {
        std::ofstream out(source, std::ios::binary);
        const Bytes chunk(1 << 20, 0);
        for (std::int64_t n = 0; n <= kChartDocEntryLimit; n += chunk.size())
            out.write(reinterpret_cast<const char*>(chunk.data()),
                      static_cast<std::streamsize>(chunk.size()));
    }
    const std::string narrow = Path("zeros.gz").string();
    // Widens the path byte by byte, which holds only while the temporary folder's path is plain
    // ASCII.
    const std::u16string wide(narrow.begin(), narrow.end());
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(wide.c_str()), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    GZFILE gz = gzdopen(file, "wb6");
    ASSERT_NE(gz, nullptr);
    const Bytes chunk(1 << 20, 0);
    std::uint32_t total = 0;
    // The <= makes the total pass the limit even when the limit is a whole number of chunks: a
    // limit of 4 MiB would give five chunks of 1 MiB.
    for (std::int64_t n = 0; n <= kChartDocEntryLimit; n += chunk.size()) {
        gzwrite(gz, chunk.data(), static_cast<unsigned>(chunk.size()));
        total += static_cast<std::uint32_t>(chunk.size());
    }
    // Closing writes out the rest of the stream and its trailer, so it must succeed before the
    // file is read back as the entry's data.
    ASSERT_EQ(gzclose(gz), 0);
    // The document's own comment is taken out first, so the pack holds just one COMMENT entry.
    Entries e = Without(Document(0x12200), "COMMENT");
    PackEntry comment = E("COMMENT", ReadFile(Path("zeros.gz")), 1);
    // Flag 2 is what a saved COMMENT carries. The size given is the true expanded one, so the
    // entry is well formed and only its length is at fault.
    comment.flags = 2;
    comment.unpacked = total;
    e.push_back(std::move(comment));
    WriteFile(Path("big.qxe"), Chart(e));
    std::filesystem::remove(source);
    YChartDocData data;
    YStr errors;
    int code = -1;
    // The document still counts as read and gives no message; data.lost is the only sign that the
    // comment was dropped.
    EXPECT_EQ(YChartDoc_Read(PathStr("big.qxe"), data, errors, code), YChartDocRead::kRead);
    EXPECT_EQ(errors.Length(), 0);
    EXPECT_EQ(data.lost, kChartDocLostComment);
    EXPECT_FALSE(data.hasComment);
}

TEST_F(ChartDocReadTest, PaletteValuePlanesGiveTheirIndices) {
    // A palette PNG whose table is not the grey ramp: the indices are the values.
    CODECIMAGE image{};
    image.width = 6;
    image.height = 4;
    image.bitCount = 8;
    image.colorCount = 256;
    // Index i gets blue 255 - i, green 7 and red i / 2. Index 227 becomes blue 28, green 7, red
    // 113, so a reader that went through the colours would not come back to 227.
    for (int i = 0; i < 256; ++i)
        image.colors[i] = RGBQUAD{static_cast<BYTE>(255 - i), 7, static_cast<BYTE>(i / 2), 0};
    Bytes indices(24, 227);
    // With six pixels to a row, index 5 is the last pixel of the first row, read below as (5, 0).
    indices[5] = 3;
    image.bits = indices.data();
    image.stride = 6;
    CODECBUFFER out{};
    ASSERT_EQ(CodecEncode(CODEC_PNG, &image, 0, &out), CODEC_OK);
    // The bytes are copied out before the codec's buffer is freed.
    const Bytes png(out.data, out.data + out.size);
    CodecFreeBuffer(&out);
    WriteFile(Path("pal.qxe"), Chart(Replace(Document(0x12200), "ATTR", png)));
    YChartDocData data;
    YStr errors;
    int code = -1;
    ASSERT_EQ(YChartDoc_Read(PathStr("pal.qxe"), data, errors, code), YChartDocRead::kRead);
    EXPECT_EQ(data.planes.A()->GetPixel(0, 0), 227u);
    EXPECT_EQ(data.planes.A()->GetPixel(5, 0), 3u);
}

// Planes the record holds of the size and depth read are written over in
// place; others are replaced; a document whose planes cannot be read leaves
// none.
TEST_F(ChartDocReadTest, PlanesOfTheSizeReadAreWrittenOverInPlace) {
    WriteFile(Path("doc.qxe"), Chart(Document(0x12200)));
    WriteFile(Path("noimg.qxe"), Chart(Without(Document(0x12200), "IMG")));
    YChartDocData fresh, data;
    YStr errors;
    int code = -1;
    ASSERT_EQ(YChartDoc_Read(PathStr("doc.qxe"), fresh, errors, code), YChartDocRead::kRead);
    data.planes.Create(24, 8, 8, 6, 4);
    // Fills the planes with other values, so pixels the read failed to write would show in the
    // comparison with the fresh record.
    data.planes.Fill(0x123456, 9, 9);
    const std::uint8_t* memory[YADIB::kPlaneCount];
    for (int p = 0; p < YADIB::kPlaneCount; ++p)
        memory[p] = data.planes.Plane(p)->Bits();
    ASSERT_EQ(YChartDoc_Read(PathStr("doc.qxe"), data, errors, code), YChartDocRead::kRead);
    for (int p = 0; p < YADIB::kPlaneCount; ++p) {
        // The same address before and after shows that the plane's memory was kept and not
        // allocated again.
        EXPECT_EQ(data.planes.Plane(p)->Bits(), memory[p]) << p;
        EXPECT_EQ(PlaneBytes(data.planes.Plane(p)), PlaneBytes(fresh.planes.Plane(p))) << p;
    }
    // A 9 by 9 size does not fit the 6 by 4 document, so here only the contents are compared, not
    // the addresses.
    data.planes.Create(24, 8, 8, 9, 9);
    ASSERT_EQ(YChartDoc_Read(PathStr("doc.qxe"), data, errors, code), YChartDocRead::kRead);
    for (int p = 0; p < YADIB::kPlaneCount; ++p)
        EXPECT_EQ(PlaneBytes(data.planes.Plane(p)), PlaneBytes(fresh.planes.Plane(p))) << p;
    // The record still holds good planes from the read before, so null planes afterwards show that
    // the failed read dropped them.
    EXPECT_EQ(YChartDoc_Read(PathStr("noimg.qxe"), data, errors, code), YChartDocRead::kBroken);
    for (int p = 0; p < YADIB::kPlaneCount; ++p)
        EXPECT_EQ(data.planes.Plane(p), nullptr) << p;
}

TEST_F(ChartDocReadTest, ColoursOfOlderChartsGoThroughTheMap) {
    // The two versions lie on either side of the change: colours of 0x10600 go through the map,
    // those of 0x10700 do not.
    WriteFile(Path("old.qxe"), Chart(Document(0x10600)));
    WriteFile(Path("new.qxe"), Chart(Document(0x10700)));
    // Captures nothing and counts its calls through the context pointer, which must therefore
    // point to an int. Returning false leaves the colour as it was stored.
    const auto map = [](std::uint32_t color, std::uint32_t& mapped, void* context) {
        ++*static_cast<int*>(context);
        if (color != kRed) return false;
        mapped = 0x0A0B0C;
        return true;
    };
    for (const char* name : {"old.qxe", "new.qxe"}) {
        YChartDocData data;
        YStr errors;
        int code = -1, calls = 0;
        ASSERT_EQ(YChartDoc_Read(PathStr(name), data, errors, code, map, &calls),
                  YChartDocRead::kRead);
        const bool old = std::string(name) == "old.qxe";
        EXPECT_EQ(calls, old ? 3 : 0) << name;
        EXPECT_EQ(data.colors[0].color, old ? 0x0A0B0Cu : kRed) << name;
        // The map refuses this colour, so it stays the same in both documents.
        EXPECT_EQ(data.colors[1].color, 0x00E000u) << name;
    }
}

} // namespace
} // namespace doctest
