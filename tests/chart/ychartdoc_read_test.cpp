// Hand-built documents: each older format, each missing entry and each bound
// the reader keeps, with the message and the result they give.
#include "chart/ychartdoc.h"
#include "chart/ystitch_overlay.h"

#include "foundation/yscramble.h"
#include "ychartdoc_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace doctest {
namespace {

constexpr std::uint32_t kRed = 0x0000E0;

// The fields of "INF" before the strings: versions and the 44-byte block.
Builder InfHead(std::uint32_t version, std::int16_t countX = 14) {
    Builder b;
    b.U32(version).U32(version + 8);
    b.U16(2024).U8(5).U8(6).U16(7).U8(8).U8(9).U16(10); // created
    b.U16(2024).U8(5).U8(7).U16(7).U8(8).U8(9).U16(10); // modified
    b.U16(2).I32(3).I32(2).U16(1).U32(0).U32(0).U16(static_cast<std::uint16_t>(countX)).U16(2);
    return b;
}

// A fabric record of 96 bytes: marker, palette 1, vertical count 18, floats.
Bytes Cloth(float countX = 11.5f, float countY = 12.5f) {
    Builder b;
    b.I32(-3).I32(1).U32(0x13200).U32(0).I32(0).I32(0).U16(1).U16(0).U32(0xFFFFFF);
    b.I32(2).I32(6).I32(18).I32(26).I32(16).I32(0);
    b.Le(std::bit_cast<std::uint32_t>(countX), 4).Le(std::bit_cast<std::uint32_t>(countY), 4);
    b.Raw(Bytes(96 - b.bytes.size(), 0));
    return b.bytes;
}

Bytes Scrambled(const std::string& plain) {
    Bytes b(plain.begin(), plain.end());
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] ^= kScrambleTable[i % kScrambleTableSize];
    return b;
}

Bytes Inf(std::uint32_t version) {
    Builder b = InfHead(version);
    b.Counted(Bytes{'a', 'u'}).Counted(Bytes{'t', 'i'}).Counted(Bytes{'c', 'o'});
    b.Counted(Scrambled("pw"));
    if (version >= 0x10700) b.Counted(Bytes{'l', 'i', 'n'});
    b.Raw(Cloth()).I32(-1);
    return b.bytes;
}

struct Row {
    std::uint32_t color;
    std::uint32_t code;
    std::uint8_t charset;
    std::string name;
};

Bytes Ctbl(std::uint32_t version, const std::vector<Row>& rows) {
    Builder b;
    b.U32(static_cast<std::uint32_t>(rows.size()));
    for (const Row& r : rows) {
        b.U32(r.color).U32(r.code).U8(r.charset).U8(0);
        b.U32(static_cast<std::uint32_t>(r.name.size())).Text(r.name).U32(99);
        if (version >= 0x10500) b.I32(4).I32(5).I32(6);
    }
    return b.bytes;
}

Bytes Samples(int n, std::uint8_t v) {
    return Bytes(static_cast<std::size_t>(n), v);
}

Bytes Img(UINT w = 6, UINT h = 4) {
    Bytes rgb;
    for (UINT i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {0xE0, 0, 0}); // blue, green, red
    return EncodePng(w, h, 24, rgb);
}

Bytes Attr(UINT w = 6, UINT h = 4, std::uint8_t v = 1) {
    return EncodePng(w, h, 8, Samples(static_cast<int>(w * h), v));
}

Bytes OldBack() {
    Builder b;
    b.I32(3)
        .I32(0)
        .U32(kRed)
        .I32(1)
        .I32(2)
        .I32(3)
        .I32(4)
        .I32(7)
        .I32(0)
        .U32(kRed)
        .I32(5)
        .I32(5)
        .I32(6)
        .I32(5);
    return b.bytes;
}

Bytes ShapeFileOf(const YShapeSet& set) {
    shapetest::MemStream out;
    set.Write(out, 0, 0, false);
    Builder b;
    b.U32(0x10100).U32(0).U32(0).Raw(out.bytes());
    return b.bytes;
}

Bytes ShapeFile(int lines) {
    YShapeSet set;
    for (int i = 0; i < lines; ++i)
        set.Add(new YShape);
    return ShapeFileOf(set);
}

// A French knot and a back stitch of red with the fill a new shape has (white).
Bytes KnotFile() {
    YShapeSet set;
    double frame[6];
    YShapeFrame_FromRect(0, 0, 200, 200, frame);
    for (const int kind : {2, 1}) {
        auto* s = new YShape;
        s->Reset(kind == 2 ? YShape::kPolyline : YShape::kLine, frame);
        s->applicationKind = kind;
        s->colour = kRed;
        if (kind == 2 && s->NewPoints()) YStitch_StitchShapePoints(*s->points, 2, 0);
        set.Add(s);
    }
    return ShapeFileOf(set);
}

using Entries = std::vector<PackEntry>;

PackEntry E(const std::string& name, Bytes data, std::uint16_t value = 0) {
    PackEntry e;
    e.name = name;
    e.value = value;
    e.data = std::move(data);
    return e;
}

// A complete document of the version with its own back-stitch entry.
Entries Document(std::uint32_t version) {
    Entries e{E("INF", Inf(version)), E("ATTR", Attr()), E("IMG", Img()), E("ATTR2", Attr(6, 4, 4)),
              E("CTBL", Ctbl(version, {{kRed, 'A', ' ', "red"},
                                       {0xE00000, 0, ' ', "none"},
                                       {0x00E000, 0x21, 0xFD, "vec"},
                                       {0xE0E000, 0x41, '#', "sym"}}))};
    if (version < 0x10500)
        e.push_back(E("BACKQXE", OldBack()));
    else
        e.push_back(E("BACKQXE2", ShapeFile(2)));
    e.push_back(E("COMMENT", Bytes{'h', 'i', '\r', '\n'}, 1));
    return e;
}

Entries Without(Entries e, const std::string& name) {
    std::erase_if(e, [&](const PackEntry& x) { return x.name == name; });
    return e;
}

Entries Replace(Entries e, const std::string& name, Bytes data) {
    for (PackEntry& x : e)
        if (x.name == name) x.data = std::move(data);
    return e;
}

struct Case {
    const char* name;
    std::function<Bytes()> pack;
    YChartDocRead result;
    const char* errors; // the list, English
    std::function<void(const YChartDocData&)> check;
};

Bytes Chart(const Entries& e) {
    return MakePack("VIRUV/YRT5004   /APP", e);
}

void Nothing(const YChartDocData&) {}

const Case kCases[] = {
    {"version 10400: old back stitches, no line values, no cloth name, '#' as 'b'",
     [] { return Chart(Document(0x10400)); }, YChartDocRead::kRead, "",
     [](const YChartDocData& d) {
         EXPECT_EQ(d.info.formatVersion, 0x10400u);
         EXPECT_EQ(Text(d.info.password), "pw");
         EXPECT_EQ(d.info.clothName.Length(), 0);
         EXPECT_EQ(d.info.cloth.countX, 14.0f); // from the whole-number counts
         EXPECT_EQ(d.info.cloth.countY, 18.0f);
         ASSERT_EQ(d.colors.size(), 3u);
         EXPECT_EQ(d.colors[0].entry, 1);
         EXPECT_EQ(d.colors[1].entry, 3); // the unmarked row took number 2
         EXPECT_EQ(d.colors[1].mark, (YChar{0x2021, kMarkVector}));
         EXPECT_EQ(d.colors[2].mark, (YChar{0x41, kMarkSymbolFont}));
         EXPECT_EQ(d.colors[0].lineKind, 0);
         ASSERT_EQ(d.backStitches.Count(), 2);
         const YShape* s = d.backStitches.GetAt(1);
         EXPECT_EQ(s->type, YShape::kLine);
         EXPECT_EQ(s->applicationKind, 1);
         EXPECT_EQ(s->colour, kRed);
         EXPECT_EQ(s->frame[0], 100.0);
         EXPECT_EQ(s->frame[1], 200.0);
         EXPECT_EQ(s->frame[2], 200.0); // x2 - x1 in hundredths
         EXPECT_EQ(s->frame[5], 200.0);
         EXPECT_EQ(d.commentCharset, kCharsetSJIS);
     }},
    {"version 10600: line values, no cloth name", [] { return Chart(Document(0x10600)); },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) {
         EXPECT_EQ(d.info.clothName.Length(), 0);
         ASSERT_EQ(d.colors.size(), 3u);
         EXPECT_EQ(d.colors[0].lineKind, 4);
         EXPECT_EQ(d.colors[0].lineValue2, 6);
         EXPECT_EQ(d.colors[2].mark.charset, kMarkSymbolFont);
         EXPECT_EQ(d.backStitches.Count(), 2);
     }},
    {"version 10700: cloth name and float counts", [] { return Chart(Document(0x10700)); },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) {
         EXPECT_EQ(Text(d.info.clothName), "lin");
         EXPECT_EQ(d.info.cloth.countX, 11.5f);
         EXPECT_EQ(d.colors[2].mark.charset, kMarkSymbolFont);
         EXPECT_EQ(d.commentCharset, kCharsetSJIS);
     }},
    {"version 10800: marks as stored", [] { return Chart(Document(0x10800)); },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) {
         EXPECT_EQ(d.colors[2].mark.charset, '#');
         EXPECT_EQ(d.colors[1].mark.code, 0x2021u);
         EXPECT_EQ(Text(d.comment), "hi\r\n");
     }},
    {"version 12201 is newer", [] { return Chart(Document(0x12201)); }, YChartDocRead::kNewer,
     "I'm sorry but this file was created with newer version of Tandrel.\nPlease use the latest "
     "version of Tandrel to read the file.\nThank you.\n",
     Nothing},
    {"the older type id", [] { return MakePack("VIRUV/YRT5004   /I  ", Document(0x12200)); },
     YChartDocRead::kRead, "", Nothing},
    {"INF missing", [] { return Chart(Without(Document(0x12200), "INF")); }, YChartDocRead::kBroken,
     "No INF Block.\n", [](const YChartDocData& d) { EXPECT_FALSE(d.infRead); }},
    {"IMG missing", [] { return Chart(Without(Document(0x12200), "IMG")); }, YChartDocRead::kBroken,
     "No IMG Block.\n", Nothing},
    {"CTBL missing", [] { return Chart(Without(Document(0x12200), "CTBL")); },
     YChartDocRead::kBroken, "No PAL Block.\n", Nothing},
    {"COMMENT missing", [] { return Chart(Without(Document(0x12200), "COMMENT")); },
     YChartDocRead::kRead, "", [](const YChartDocData& d) { EXPECT_FALSE(d.hasComment); }},
    {"ATTR missing or of another size: a blank plane",
     [] { return Chart(Replace(Without(Document(0x12200), "ATTR"), "ATTR2", Attr(4, 4, 9))); },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) {
         EXPECT_EQ(PlaneBytes(d.planes.A()), Samples(24, 0));
         EXPECT_EQ(PlaneBytes(d.planes.B()), Samples(24, 0));
     }},
    {"no fabric record",
     [] {
         Builder b = InfHead(0x12200);
         for (int i = 0; i < 5; ++i)
             b.Counted(Bytes{'x'});
         return Chart(Replace(Document(0x12200), "INF", b.bytes));
     },
     YChartDocRead::kBroken, "No FB2 Block.\n",
     [](const YChartDocData& d) {
         EXPECT_TRUE(d.infRead);
         EXPECT_FALSE(d.clothRead);
         EXPECT_EQ(d.info.cloth.paletteCode, 1); // the defaults
     }},
    {"a count of -1 ends the strings",
     [] {
         Builder b = InfHead(0x12200);
         b.Counted(Bytes{'x'}).I32(-1).Raw(Cloth());
         return Chart(Replace(Document(0x12200), "INF", b.bytes));
     },
     YChartDocRead::kBroken, "No FB2 Block.\n",
     [](const YChartDocData& d) { EXPECT_EQ(Text(d.info.author), "x"); }},
    {"count 0 becomes 28 per inch",
     [] {
         Builder b = InfHead(0x12200, 0);
         for (int i = 0; i < 5; ++i)
             b.I32(0);
         b.Raw(Cloth()).I32(-1);
         return Chart(Replace(Document(0x12200), "INF", b.bytes));
     },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) {
         EXPECT_EQ(d.info.countX, 28);
         EXPECT_EQ(d.info.countUnit, 1);
     }},
    {"a string longer than the entry",
     [] {
         Builder b = InfHead(0x12200);
         b.I32(1000).Text("short");
         return Chart(Replace(Document(0x12200), "INF", b.bytes));
     },
     YChartDocRead::kBroken, "No INF Block.\n", Nothing},
    {"an INF cut inside its block",
     [] { return Chart(Replace(Document(0x12200), "INF", Bytes(30, 1))); }, YChartDocRead::kBroken,
     "No INF Block.\n", Nothing},
    {"a fabric record cut short",
     [] {
         Builder b = InfHead(0x12200);
         for (int i = 0; i < 5; ++i)
             b.I32(0);
         Bytes cloth = Cloth();
         cloth.resize(50);
         b.Raw(cloth);
         return Chart(Replace(Document(0x12200), "INF", b.bytes));
     },
     YChartDocRead::kBroken, "No INF Block.\n", Nothing},
    {"a CTBL count beyond the entry",
     [] {
         Builder b;
         b.U32(0xFFFFFFFF).Raw(Bytes(40, 0));
         return Chart(Replace(Document(0x12200), "CTBL", b.bytes));
     },
     YChartDocRead::kBroken, "No PAL Block.\n", Nothing},
    {"a thread name beyond the entry",
     [] {
         Builder b;
         b.U32(1).U32(kRed).U32('A').U8(' ').U8(0).U32(0x7FFFFFF0).Text("red");
         return Chart(Replace(Document(0x12200), "CTBL", b.bytes));
     },
     YChartDocRead::kBroken, "No PAL Block.\n", Nothing},
    {"a CTBL row cut short",
     [] {
         Bytes t = Ctbl(0x12200, {{kRed, 'A', ' ', "red"}, {kRed, 'B', ' ', "red"}});
         t.resize(t.size() - 6);
         return Chart(Replace(Document(0x12200), "CTBL", t));
     },
     YChartDocRead::kBroken, "No PAL Block.\n", Nothing},
    {"a picture over 4000 pixels",
     [] { return Chart(Replace(Document(0x12200), "IMG", Img(4001, 1))); }, YChartDocRead::kBroken,
     "No IMG Block.\n", Nothing},
    {"a value plane over 4000 pixels",
     [] { return Chart(Replace(Document(0x12200), "ATTR", Attr(1, 4001))); },
     YChartDocRead::kBroken, "No IMG Block.\n", Nothing},
    {"a damaged picture",
     [] {
         Bytes png = Img();
         png.resize(png.size() / 2);
         return Chart(Replace(Document(0x12200), "IMG", png));
     },
     YChartDocRead::kBroken, "No IMG Block.\n", Nothing},
    {"back stitches cut short: loaded without them",
     [] {
         Bytes s = ShapeFile(3);
         s.resize(12 + 212 + 100);
         return Chart(Replace(Document(0x12200), "BACKQXE2", s));
     },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) { EXPECT_EQ(d.backStitches.Count(), 0); }},
    {"a French knot stored with a white fill: filled with its thread colour",
     [] { return Chart(Replace(Document(0x12200), "BACKQXE2", KnotFile())); }, YChartDocRead::kRead,
     "",
     [](const YChartDocData& d) {
         ASSERT_EQ(d.backStitches.Count(), 2);
         for (int i = 1; i <= 2; ++i) {
             EXPECT_EQ(d.backStitches.GetAt(i)->colour, kRed) << i;
             EXPECT_EQ(d.backStitches.GetAt(i)->fillColour, kRed) << i;
         }
     }},
    {"old back stitches counted beyond the entry",
     [] {
         Builder b;
         b.I32(1000000).I32(0).U32(kRed);
         return Chart(Replace(Document(0x10400), "BACKQXE", b.bytes));
     },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) { EXPECT_EQ(d.backStitches.Count(), 0); }},
    {"an old back-stitch record cut short",
     [] {
         Bytes b = OldBack();
         b.resize(b.size() - 3);
         return Chart(Replace(Document(0x10400), "BACKQXE", b));
     },
     YChartDocRead::kRead, "",
     [](const YChartDocData& d) { EXPECT_EQ(d.backStitches.Count(), 0); }},
    {"a truncated pack",
     [] {
         Bytes p = Chart(Document(0x12200));
         p.resize(p.size() * 2 / 5);
         return p;
     },
     YChartDocRead::kBroken, nullptr, Nothing},
};

class ChartDocReadTable : public DocTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ChartDocReadTable, GivesItsResultAndMessage) {
    const Case& c = GetParam();
    WriteFile(Path("doc.qxe"), c.pack());
    YChartDocData data;
    YStr errors;
    int code = -1;
    const YChartDocRead result = YChartDoc_Read(PathStr("doc.qxe"), data, errors, code);
    EXPECT_EQ(result, c.result) << c.name;
    if (c.errors)
        EXPECT_EQ(Text(errors), c.errors) << c.name;
    else
        EXPECT_GT(errors.Length(), 0) << c.name;
    if (result == YChartDocRead::kRead) {
        ASSERT_NE(data.planes.D(), nullptr);
        EXPECT_EQ(data.planes.D()->Width(), 6);
        EXPECT_EQ(data.planes.A()->Width(), 6);
        EXPECT_EQ(data.planes.B()->Height(), 4);
    }
    c.check(data);
}

INSTANTIATE_TEST_SUITE_P(Packs, ChartDocReadTable, ::testing::ValuesIn(kCases));

class ChartDocReadTest : public DocTest {};

TEST_F(ChartDocReadTest, MissingFileAndOtherFiles) {
    YChartDocData data;
    YStr errors;
    int code = -1;
    EXPECT_EQ(YChartDoc_Read(PathStr("none.qxe"), data, errors, code), YChartDocRead::kMissing);
    WriteFile(Path("text.qxe"), Bytes(100, 'x'));
    EXPECT_EQ(YChartDoc_Read(PathStr("text.qxe"), data, errors, code), YChartDocRead::kNotChart);
    EXPECT_EQ(code, 2); // the pack's signature check
    WriteFile(Path("data.qxe"), MakePack("VIRUV/YRT5004   /DAT", Document(0x12200)));
    EXPECT_EQ(YChartDoc_Read(PathStr("data.qxe"), data, errors, code), YChartDocRead::kNotChart);
}

TEST_F(ChartDocReadTest, EntryPastTheLimitIsABreach) {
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
    const std::u16string wide(narrow.begin(), narrow.end());
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(wide.c_str()), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    GZFILE gz = gzdopen(file, "wb6");
    ASSERT_NE(gz, nullptr);
    const Bytes chunk(1 << 20, 0);
    std::uint32_t total = 0;
    for (std::int64_t n = 0; n <= kChartDocEntryLimit; n += chunk.size()) {
        gzwrite(gz, chunk.data(), static_cast<unsigned>(chunk.size()));
        total += static_cast<std::uint32_t>(chunk.size());
    }
    ASSERT_EQ(gzclose(gz), 0);
    Entries e = Without(Document(0x12200), "COMMENT");
    PackEntry comment = E("COMMENT", ReadFile(Path("zeros.gz")), 1);
    comment.flags = 2;
    comment.unpacked = total;
    e.push_back(std::move(comment));
    WriteFile(Path("big.qxe"), Chart(e));
    std::filesystem::remove(source);
    YChartDocData data;
    YStr errors;
    int code = -1;
    EXPECT_EQ(YChartDoc_Read(PathStr("big.qxe"), data, errors, code), YChartDocRead::kBroken);
    EXPECT_EQ(Text(errors), "No COMMENT Block.\n");
}

TEST_F(ChartDocReadTest, PaletteValuePlanesGiveTheirIndices) {
    // A palette PNG whose table is not the grey ramp: the indices are the values.
    CODECIMAGE image{};
    image.width = 6;
    image.height = 4;
    image.bitCount = 8;
    image.colorCount = 256;
    for (int i = 0; i < 256; ++i)
        image.colors[i] = RGBQUAD{static_cast<BYTE>(255 - i), 7, static_cast<BYTE>(i / 2), 0};
    Bytes indices(24, 227);
    indices[5] = 3;
    image.bits = indices.data();
    image.stride = 6;
    CODECBUFFER out{};
    ASSERT_EQ(CodecEncode(CODEC_PNG, &image, 0, &out), CODEC_OK);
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

TEST_F(ChartDocReadTest, ColoursOfOlderChartsGoThroughTheMap) {
    WriteFile(Path("old.qxe"), Chart(Document(0x10600)));
    WriteFile(Path("new.qxe"), Chart(Document(0x10700)));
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
        EXPECT_EQ(data.colors[1].color, 0x00E000u) << name;
    }
}

} // namespace
} // namespace doctest
