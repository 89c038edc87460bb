// Chart document tests: a fixture chart, an independent reader of packs and of
// their entries laid out byte by byte, builders of hand-made packs, and the
// comparison of two records.
#pragma once

#include "chart/ychartdoc.h"
#include "chart/ystitch.h"
#include "chart/ystitch_user.h"
#include "platform/wincodec.h"
#include "platform/wingzip.h"
#include "platform/winkernel.h"
#include "tests/imaging/yshape_stream_fixture.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace doctest {

using Bytes = std::vector<std::uint8_t>;
using shapetest::GetLe;

// A file that cannot be opened gives an empty vector, because the stream iterator is then at its
// end from the start.
inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline YStr Str(const std::string& text) {
    YStr s;
    s.AssignText(text.c_str());
    return s;
}

inline YStr Wide(const char16_t* text) {
    YStr s;
    s.SetWide(text, kCharsetSJIS);
    return s;
}

// Length() is tested first, so an empty string gives an empty vector without Data() being asked
// for a pointer.
inline Bytes BytesOf(const YMem& s) {
    return s.Length() > 0 ? Bytes(s.Data(), s.Data() + s.Length()) : Bytes();
}

// ---- Little-endian building ----

class Builder {
public:
    Builder& U8(std::uint32_t v) { return Le(v, 1); }
    Builder& U16(std::uint32_t v) { return Le(v, 2); }
    Builder& U32(std::uint32_t v) { return Le(v, 4); }
    // The cast keeps the bit pattern, so -2 goes out as FE FF FF FF.
    Builder& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    Builder& Raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Builder& Text(const std::string& s) { return Raw(Bytes(s.begin(), s.end())); }
    // A counted string: the count and the bytes.
    Builder& Counted(const Bytes& b) { return I32(static_cast<std::int32_t>(b.size())).Raw(b); }
    // Every number goes through here: the low n bytes of v are appended, lowest first, so
    // U16(0x1234) adds 34 12. Returning *this lets a whole record be written as one chain in file
    // order.
    Builder& Le(std::uint64_t v, int n) {
        shapetest::PutLe(bytes, v, n);
        return *this;
    }
    Bytes bytes;
};

// ---- The pack, read as laid out ----

struct PackEntry {
    // Bit 2 says the stored data is a gzip stream; ReadPack expands such entries.
    std::uint16_t flags = 0;
    std::uint16_t value = 0;
    // MakePack takes 0 to mean the size of data, which is right for raw entries. A gzip entry has
    // to give its plain size here.
    std::uint32_t unpacked = 0;
    std::string name;
    // MakePack writes this as it stands, while ReadPack fills it with expanded bytes. A gzip entry
    // that was read must go through Gzip again before it is packed with the same flags.
    Bytes data; // expanded when gzip
};

inline Bytes Gunzip(const Bytes& packed) {
    // The bytes take a detour through a file because gzdopen works on an open file. The name is
    // fixed, so calls must not overlap, and the tmp folder has to exist already since nothing here
    // creates it.
    const auto path = ytest::PrivateRoot() / "tmp" / "doctest_gunzip.gz";
    WriteFile(path, packed);
    const std::string narrow = path.string();
    // Each byte becomes one UTF-16 unit, which gives the same path only while the path is plain
    // ASCII.
    const std::u16string wide(narrow.begin(), narrow.end());
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(wide.c_str()), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    GZFILE in = file == INVALID_HANDLE_VALUE ? nullptr : gzdopen(file, "rb");
    Bytes out;
    if (!in) return out;
    char buffer[65536];
    int n = 0;
    // gzread returns 0 at the end and a negative number on an error. Both end the loop, so a
    // damaged stream yields the bytes expanded up to that point.
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    gzclose(in);
    // Removed only after gzclose, when the file is no longer held open.
    std::filesystem::remove(path);
    return out;
}

// A gzip stream of the bytes, as the pack stores a compressed entry.
inline Bytes Gzip(const Bytes& plain) {
    const auto path = ytest::PrivateRoot() / "tmp" / "doctest_gzip.gz";
    const std::string narrow = path.string();
    const std::u16string wide(narrow.begin(), narrow.end());
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(wide.c_str()), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    // Level 6 affects only the packed size; Gunzip gives back the same bytes for any level.
    GZFILE out = file == INVALID_HANDLE_VALUE ? nullptr : gzdopen(file, "wb6");
    if (!out) return {};
    if (!plain.empty()) gzwrite(out, plain.data(), static_cast<unsigned>(plain.size()));
    // Must come before ReadFile: closing writes the buffered rest and the gzip trailer, and the
    // file was opened with no sharing.
    gzclose(out);
    Bytes packed = ReadFile(path);
    std::filesystem::remove(path);
    return packed;
}

// The header's type id and every entry; false when the layout does not hold.
inline bool ReadPack(const Bytes& pack, std::string& type, std::vector<PackEntry>& entries) {
    // The header is 48 bytes: 20 of signature, 4 of version, 20 of type and 4 more of version. The
    // two groups of version bytes are not compared.
    if (pack.size() < 48 || std::memcmp(pack.data(), "VIRUV/YDOCF_PACK/L  ", 20) != 0) return false;
    // All 20 characters are kept, so a shorter type comes back with its trailing spaces and the
    // caller must compare it in padded form.
    type.assign(pack.begin() + 24, pack.begin() + 44);
    std::size_t at = 48;
    // A pack with a header alone is valid and gives no entries. Otherwise the last entry has to
    // end exactly at the end of the pack.
    while (at < pack.size()) {
        // The fixed part of an entry is 26 bytes: flags at 0, value at 2, stored size at 4,
        // unpacked size at 8, twelve bytes that are not read, and the name length at 24.
        if (pack.size() - at < 26) return false;
        PackEntry e;
        e.flags = static_cast<std::uint16_t>(GetLe(pack, at, 2));
        e.value = static_cast<std::uint16_t>(GetLe(pack, at + 2, 2));
        const auto stored = static_cast<std::uint32_t>(GetLe(pack, at + 4, 4));
        e.unpacked = static_cast<std::uint32_t>(GetLe(pack, at + 8, 4));
        const auto nameLength = static_cast<std::size_t>(GetLe(pack, at + 24, 2));
        // The check above keeps this subtraction from wrapping below zero. It must stay ahead of
        // the iterator arithmetic, which would otherwise run past the pack on a wrong length.
        if (pack.size() - at - 26 < nameLength + stored) return false;
        e.name.assign(pack.begin() + static_cast<long>(at + 26),
                      pack.begin() + static_cast<long>(at + 26 + nameLength));
        const Bytes data(pack.begin() + static_cast<long>(at + 26 + nameLength),
                         pack.begin() + static_cast<long>(at + 26 + nameLength + stored));
        e.data = (e.flags & 2) ? Gunzip(data) : data;
        // Entries are added to what the caller passed in, and those read before a bad one stay
        // there when the result is false.
        entries.push_back(std::move(e));
        // A name of 5 bytes with 10 stored bytes moves on by 26 + 5 + 10 = 41.
        at += 26 + nameLength + stored;
    }
    return true;
}

// A pack of the type holding the entries (raw, or gzip when flags say so and
// the data is given already compressed).
inline Bytes MakePack(const std::string& type, const std::vector<PackEntry>& entries) {
    Builder b;
    b.Text("VIRUV/YDOCF_PACK/L  ").U8(0).U8(0).U8(1).U8(1);
    std::string padded = type;
    // The type field has a fixed width: a short type is filled with spaces and a longer one is cut
    // to 20, so the first entry starts at byte 48 either way.
    padded.resize(20, ' ');
    b.Text(padded).U8(0).U8(0).U8(1).U8(1);
    for (const PackEntry& e : entries) {
        b.U16(e.flags).U16(e.value).U32(static_cast<std::uint32_t>(e.data.size()));
        b.U32(e.unpacked ? e.unpacked : static_cast<std::uint32_t>(e.data.size()));
        // The twelve zeros fill the span ReadPack skips and bring the name length to offset 24.
        // That length has 16 bits, so a name may have at most 65535 bytes.
        b.Raw(Bytes(12, 0)).U16(static_cast<std::uint32_t>(e.name.size())).Text(e.name);
        b.Raw(e.data);
    }
    return b.bytes;
}

// ---- PNG pictures through the codec of the platform ----

struct Picture {
    UINT width = 0, height = 0, bits = 0;
    int colourType = -1; // the PNG header's colour type
    Bytes samples;       // row by row, one byte an 8-bit sample or three for 24 bits
};

inline Picture DecodePng(const Bytes& png) {
    Picture p;
    // The colour type is at offset 25: 8 bytes of signature, 8 of chunk length and type, 4 each of
    // width and height, and 1 of bit depth come before it.
    if (png.size() < 26) return p;
    p.colourType = png[25];
    CODECIMAGE image{};
    struct Sink {
        Bytes rows;
        static BOOL Make(CODECIMAGE* image, void* context) {
            auto* sink = static_cast<Sink*>(context);
            // Rows are packed to whole bytes with no further padding, so 3 pixels of 24 bits take
            // 9 bytes. Tests can then compare samples without skipping gaps.
            const size_t stride = (image->width * image->bitCount + 7) / 8;
            sink->rows.assign(stride * image->height, 0);
            image->bits = sink->rows.data();
            image->stride = static_cast<ptrdiff_t>(stride);
            return TRUE;
        }
    } sink;
    // On failure the picture keeps the colour type read above, but its size stays 0 and its
    // samples empty.
    if (CodecDecode(CODEC_PNG, png.data(), png.size(), Sink::Make, &sink, &image) != CODEC_OK)
        return p;
    p.width = image.width;
    p.height = image.height;
    p.bits = image.bitCount;
    p.samples = std::move(sink.rows);
    return p;
}

// A PNG of the codec's encoder: 8-bit grey samples, or 24-bit colours.
inline Bytes EncodePng(UINT width, UINT height, UINT bits, const Bytes& samples) {
    CODECIMAGE image{};
    image.width = width;
    image.height = height;
    image.bitCount = bits;
    Bytes rows = samples;
    // The grey palette maps each index to the same level, so a sample of 200 means grey 200.
    if (bits == 8) {
        image.grey = TRUE;
        image.colorCount = 256;
        for (int i = 0; i < 256; ++i)
            image.colors[i] =
                RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    image.bits = rows.data();
    // Samples must come in tight rows, height times this many bytes: a 3 x 2 picture of 24 bits
    // needs 18.
    image.stride = static_cast<ptrdiff_t>(width * bits / 8);
    CODECBUFFER out{};
    if (CodecEncode(CODEC_PNG, &image, 0, &out) != CODEC_OK) return {};
    // Copied out before the codec's buffer is freed on the next line.
    Bytes png(out.data, out.data + out.size);
    CodecFreeBuffer(&out);
    return png;
}

// ---- The fixture chart ----

// 3 x 2 stitches, two colours, a half and a quarter stitch, a back stitch and
// a specialty stitch, a Japanese comment and password, half-drop 1.
inline void MakeFixtureChart(YChartDocData& data) {
    data.Reset();
    YStitch_ChartInfo& info = data.info;
    info.created = YDateTime{2025, 3, 14, 9, 26, 53, 589};
    info.width = 3;
    info.height = 2;
    info.countUnit = YStitch_ChartInfo::kPerCentimetre;
    info.countX = 14;
    info.threadsPerStitch = 3;
    info.author = Str("Ann Author");
    info.title = Wide(u"桜 chart");
    info.comment = Str("legacy note");
    info.password = Wide(u"秘密pw");
    info.clothName = Wide(u"リネン 28");
    YStitch_ClothInfo& c = info.cloth;
    c.paletteCode = 3;
    c.creatorId = 0x1234;
    c.lastSaverId = 0x1234;
    c.clothKind = YStitch_ClothInfo::kAida;
    c.fabricColor = 0x00E0F0F8;
    // These agree with the rest of the chart: two colour rows are added below, and 3 x 2 stitches
    // make 6.
    c.colorCount = 2;
    c.stitchTotal = 6;
    // Both counts are exact in binary, so they can be compared after a round trip without
    // rounding.
    c.countX = 14.75f;
    c.countY = 16.5f;
    c.halfDropMode = 1;
    c.halfDropParity = 1;
    c.paperCode = YStitch_ClothInfo::kPaperA4;

    YChartDoc_ColorRow red;
    red.color = 0x000000E0;
    red.mark = YChar{'A', kCharsetBasic};
    red.threadName = Str("321 Red");
    // The entry is the number plane A holds for pixels of this colour: 1 for red, 2 for blue.
    red.entry = 1;
    YChartDoc_ColorRow blue;
    blue.color = 0x00E00000;
    blue.mark = YChar{0x2021, kMarkVector};
    blue.threadName = Wide(u"青 820");
    blue.entry = 2;
    // Blue sets the line fields that red leaves alone, with a negative value so that a lost sign
    // shows up.
    blue.lineKind = 3;
    blue.lineValue1 = 7;
    blue.lineValue2 = -2;
    data.colors.push_back(std::move(red));
    data.colors.push_back(std::move(blue));

    // Each stitch covers two pixels each way, so 3 x 2 stitches need planes of 6 x 4.
    data.planes.Create(24, 8, 8, 6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // The first stitch column, pixels 0 and 1, is red; the other two columns are blue.
            const bool left = x < 2;
            data.planes.D()->SetPixel(x, y, left ? 0x0000E0 : 0xE00000);
            data.planes.A()->SetPixel(x, y, left ? 1 : 2);
        }
    // Pixel (2, 0) lies in the second stitch of the top row, and (4, 2) in the third stitch of the
    // bottom row.
    data.planes.B()->SetPixel(2, 0, YStitch::kHalfCross);
    data.planes.B()->SetPixel(4, 2, YStitch::kQuarter);

    double frame[6];
    YShapeFrame_FromRect(0, 0, 400, 200, frame);
    auto* back = new YShape;
    back->Reset(YShape::kLine, frame);
    back->applicationKind = 1;
    back->SetLineColour(0x00E00000);
    data.backStitches.Add(back);
    YShapeFrame_FromRect(200, 200, 600, 400, frame);
    // Differs from the first shape in frame, colour and line kind, so mixing up the two or their
    // order changes the bytes ShapeBytes returns.
    auto* special = new YShape;
    special->Reset(YShape::kLine, frame);
    special->applicationKind = 1;
    special->lineKind = 3;
    special->SetLineColour(0x000000E0);
    data.backStitches.Add(special);

    YStr row = Wide(u"日本語のコメント");
    // The comment is a small text file: two header lines, then the bytes of the row unchanged,
    // each line ended by CR LF.
    Builder text;
    text.Text("$VIRUV/YSTR_TEXT /002\r\n$BODY(YSTR_TEXT)\r\n");
    text.Raw(BytesOf(row)).Text("\r\n");
    data.comment.Assign(static_cast<int>(text.bytes.size()), text.bytes.data(), false);
    data.hasComment = true;
}

// Pixels are read one by one, so row padding never enters the comparison. A null plane gives no
// bytes, and two absent planes therefore count as equal.
inline Bytes PlaneBytes(const YDIB* plane) {
    Bytes out;
    if (!plane) return out;
    for (int y = 0; y < plane->Height(); ++y)
        for (int x = 0; x < plane->Width(); ++x)
            shapetest::PutLe(out, plane->GetPixel(x, y), plane->BitsPerPixel() / 8);
    return out;
}

// Shapes are compared in their written form, with the same arguments on both sides, so a field
// that Write leaves out is not checked.
inline Bytes ShapeBytes(const YShapeSet& set) {
    shapetest::MemStream out;
    set.Write(out, 0, 0, false);
    return out.bytes();
}

inline std::string Text(const YMem& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()),
                       static_cast<std::size_t>(s.Length()));
}

inline void ExpectSameCloth(const YStitch_ClothInfo& a, const YStitch_ClothInfo& b) {
    std::uint8_t x[YStitch_ClothInfo::kSize], y[YStitch_ClothInfo::kSize];
    // Copies are changed so that the callers' records keep their bias. The comparison relies on
    // Write filling all kSize bytes, since the arrays start uninitialised.
    YStitch_ClothInfo left = a, right = b;
    left.savedBias = right.savedBias = 0;
    left.Write(x);
    right.Write(y);
    EXPECT_EQ(Bytes(x, x + sizeof x), Bytes(y, y + sizeof y));
}

// Every field but the modified date and the bias at saving.
inline void ExpectSameChart(const YChartDocData& a, const YChartDocData& b) {
    const YStitch_ChartInfo &x = a.info, &y = b.info;
    EXPECT_EQ(x.formatVersion, y.formatVersion);
    EXPECT_EQ(x.writerVersion, y.writerVersion);
    EXPECT_EQ(std::memcmp(&x.created, &y.created, sizeof x.created), 0);
    EXPECT_EQ(x.pixelsPerStitch, y.pixelsPerStitch);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.countUnit, y.countUnit);
    EXPECT_EQ(x.countX, y.countX);
    EXPECT_EQ(x.threadsPerStitch, y.threadsPerStitch);
    for (auto field :
         {&YStitch_ChartInfo::author, &YStitch_ChartInfo::title, &YStitch_ChartInfo::comment,
          &YStitch_ChartInfo::password, &YStitch_ChartInfo::clothName})
        EXPECT_EQ(Text(x.*field), Text(y.*field));
    ExpectSameCloth(x.cloth, y.cloth);
    // A different count ends this function here, because the loop indexes both lists with the size
    // of the first. The calling test itself goes on.
    ASSERT_EQ(a.colors.size(), b.colors.size());
    for (std::size_t i = 0; i < a.colors.size(); ++i) {
        const YChartDoc_ColorRow &r = a.colors[i], &s = b.colors[i];
        EXPECT_EQ(r.color, s.color) << i;
        EXPECT_EQ(r.mark, s.mark) << i;
        EXPECT_EQ(r.spare, s.spare) << i;
        EXPECT_EQ(Text(r.threadName), Text(s.threadName)) << i;
        EXPECT_EQ(r.entry, s.entry) << i;
        EXPECT_EQ(r.lineKind, s.lineKind) << i;
        EXPECT_EQ(r.lineValue1, s.lineValue1) << i;
        EXPECT_EQ(r.lineValue2, s.lineValue2) << i;
    }
    for (int p = 0; p < YADIB::kPlaneCount; ++p)
        EXPECT_EQ(PlaneBytes(a.planes.Plane(p)), PlaneBytes(b.planes.Plane(p))) << p;
    EXPECT_EQ(ShapeBytes(a.backStitches), ShapeBytes(b.backStitches));
    EXPECT_EQ(BytesOf(a.comment), BytesOf(b.comment));
    EXPECT_EQ(a.hasComment, b.hasComment);
}

// A folder of one test and a fixed clock and user for the writer.
class DocTest : public ::testing::Test {
protected:
    // A fixed time makes saved dates predictable; it differs from the fixture's created date, so
    // the two cannot be confused.
    static void FixedClock(YDateTime& now, int& bias) {
        now = YDateTime{2026, 12, 15, 22, 30, 5, 250};
        bias = -540;
    }
    static bool FixedUser(std::u16string& name) {
        name = u"stitcher";
        return true;
    }
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, which would make nested folders:
        // Packs/DocTest and Reads/0 become Packs_DocTest_Reads_0.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dir_ = ytest::PrivateRoot() / "chartdoc" / name;
        // Clears what an interrupted run left behind, so each test starts with an empty folder.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The clock and the login name source are set outside this object, so TearDown has to
        // reset both or later tests would still get the fixed values.
        YChartDoc_SetClock(FixedClock);
        YStitch_SetLoginNameSource(FixedUser);
    }
    void TearDown() override {
        YChartDoc_SetClock(nullptr);
        YStitch_SetLoginNameSource(nullptr);
        std::error_code ignored;
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    YStr PathStr(const std::string& name) const { return Str(Path(name).string()); }

    std::filesystem::path dir_;
};

} // namespace doctest
