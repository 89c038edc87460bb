/*
 * Checks the pack format, in which two 24-byte headers are followed by entries made of a 26-byte
 * header, a name and data. PackHeader and EntryBytes build packs by hand, independent of the
 * writer, so the tests can compare the two byte for byte and also damage chosen bytes. Checking
 * and extracting answer with a bool and set a code: 1 for a missing pack, 2 for a bad signature,
 * 50 for an output that cannot be created, and 0 with false for a plain mismatch or a name not
 * found. The last tests make writes fail and require each step to report it.
 */
#include "foundation/ydocpack.h"
#include "platform/headless_files.h"
#include "yfolder_fixture.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const char kChartType[] = "VIRUV/YRT5004   /APP";

void Add(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}
void Add(Bytes& out, const Bytes& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}
void Add16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Add32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The two headers, written out field by field.
Bytes PackHeader(const std::string& type) {
    // The signature takes bytes 0 to 19, and four more bytes end the first header. The type sits
    // at 24 to 43, cut or padded with blanks to 20 characters, then come two zeros at 44 and the
    // value 0x0101 at 46, 48 bytes in all.
    Bytes out;
    Add(out, "VIRUV/YDOCF_PACK/L  ");
    Add(out, Bytes{0, 0, 1, 1});
    std::string id = type.substr(0, 20);
    id.resize(20, ' ');
    Add(out, id);
    Add(out, Bytes{0, 0});
    Add16(out, 0x0101);
    return out;
}

// One entry as it should appear in the file. The unpacked size is set apart from the data, so a
// test can make an entry claim a false size.
struct Entry {
    std::uint16_t flags;
    std::uint16_t value;
    std::string name;
    Bytes data;
    std::uint32_t unpacked; // for raw entries the data size
};

Bytes EntryBytes(const Entry& e) {
    // Offsets in the entry header: flags 0, value 2, stored size 4, unpacked size 8, twelve zeros
    // from 12, name length 24. The name starts at 26 with no terminator, and the data follows it
    // directly. Tests below patch bytes by these offsets.
    Bytes out;
    Add16(out, e.flags);
    Add16(out, e.value);
    Add32(out, static_cast<std::uint32_t>(e.data.size()));
    Add32(out, e.unpacked);
    out.insert(out.end(), 12, 0);
    Add16(out, static_cast<std::uint16_t>(e.name.size()));
    Add(out, e.name);
    Add(out, e.data);
    return out;
}

Entry Raw(const std::string& name, const std::string& text, std::uint16_t value = 0) {
    return {0, value, name, Bytes(text.begin(), text.end()),
            static_cast<std::uint32_t>(text.size())};
}

Bytes Pattern(int n) {
    Bytes out(static_cast<std::size_t>(n));
    // i * 7 alone repeats every 256 bytes as a byte value; i / 251 breaks that, so bytes 0 and 256
    // come out as 0 and 1. A chunk that is repeated, lost or swapped then changes the content.
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return out;
}

} // namespace

class YDocPackTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        pack_ = PathStr("pack.qxe");
        out_ = PathStr("out.bin");
    }

    // The helpers read these members at each call, so a test switches to another pack or output by
    // assigning a new path.
    YStr pack_;
    YStr out_;

    // Writes a data file and appends it; the append's result.
    bool AppendData(const std::string& name, const Bytes& data, int flags, int value) {
        WriteAll(Path("data.bin"), data);
        // Starting at -1 shows that the call itself set the code to 0.
        int code = -1;
        const bool ok = YDocPack_Append(pack_, Str(name), PathStr("data.bin"), flags, value, code);
        EXPECT_EQ(code, 0);
        return ok;
    }
    bool Extract(const std::string& name, int& value, int& code) {
        return YDocPack_Extract(pack_, Str(name), out_, value, code);
    }
    // Compressed bytes of data through the pack's own compressor.
    Bytes Gzip(const Bytes& data) {
        WriteAll(Path("plain.bin"), data);
        std::uint32_t unpacked = 0, stored = 0;
        EXPECT_TRUE(YDocPack_GzipFile(PathStr("gz.bin"), PathStr("plain.bin"), unpacked, stored));
        EXPECT_EQ(unpacked, data.size());
        Bytes gz = ReadAll(Path("gz.bin"));
        EXPECT_EQ(stored, gz.size());
        return gz;
    }
};

TEST_F(YDocPackTest, CreateWritesTheTwoHeaders) {
    int code = -1;
    ASSERT_TRUE(YDocPack_Create(pack_, Str(kChartType), code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(Path("pack.qxe")), PackHeader(kChartType));
    EXPECT_TRUE(YDocPack_Check(pack_, Str(kChartType), code));
    // One character short fails because the type is compared over the full padded field. A
    // mismatch is not an error, so the code is 0.
    EXPECT_FALSE(YDocPack_Check(pack_, Str("VIRUV/YRT5004   /AP"), code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(YDocPack_Check(pack_, Str("VIRUV/YRT5004   /APX"), code));

    // The pack already exists here, and Create starts it afresh; a longer type keeps only its
    // first 20 characters.
    ASSERT_TRUE(YDocPack_Create(pack_, Str("a much longer type text than twenty"), code));
    EXPECT_EQ(ReadAll(Path("pack.qxe")), PackHeader("a much longer type text than twenty"));
    ASSERT_TRUE(YDocPack_Create(pack_, Str(""), code));
    EXPECT_EQ(ReadAll(Path("pack.qxe")), PackHeader(""));
    EXPECT_TRUE(YDocPack_Check(pack_, Str(""), code));
}

TEST_F(YDocPackTest, WriterAndReaderMatchTheLayout) {
    // The entries cover names that differ only in case, an empty name with no data, a value of
    // 0xFFFF that must come back as 65535 and not -1, and data large enough to be copied in
    // pieces.
    const std::vector<Entry> entries = {Raw("INF", "0123456789", 7), Raw("inf", "lower", 0xFFFF),
                                        Raw("", ""), Raw("BIG", std::string(90001, 'x'), 3)};
    Bytes built = PackHeader(kChartType);
    for (const Entry& e : entries)
        Add(built, EntryBytes(e));
    WriteAll(Path("built.qxe"), built);

    int code = -1;
    ASSERT_TRUE(YDocPack_Create(pack_, Str(kChartType), code));
    for (const Entry& e : entries)
        ASSERT_TRUE(AppendData(e.name, e.data, e.flags, e.value));
    EXPECT_EQ(ReadAll(Path("pack.qxe")), built);
    // The unnamed empty entry adds just its 26-byte header; the sum is 90177.
    EXPECT_EQ(ReadAll(Path("pack.qxe")).size(),
              48u + 26 + 3 + 10 + 26 + 3 + 5 + 26 + 26 + 3 + 90001);

    pack_ = PathStr("built.qxe");
    for (const Entry& e : entries) {
        int value = -1;
        ASSERT_TRUE(Extract(e.name, value, code)) << e.name;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(value, e.value);
        EXPECT_EQ(ReadAll(Path("out.bin")), e.data) << e.name;
    }
}

TEST_F(YDocPackTest, CompressedEntriesRoundTrip) {
    int code = -1;
    ASSERT_TRUE(YDocPack_Create(pack_, Str(kChartType), code));
    const Bytes small = {'h', 'e', 'l', 'l', 'o'};
    const Bytes large = Pattern(123457); // several compressor chunks
    // The extra bit 0x100 must be stored as given and must not disturb the extraction.
    ASSERT_TRUE(AppendData("S", small, kYDocPackGzip | 0x100, 5));
    ASSERT_TRUE(AppendData("L", large, kYDocPackGzip, 6));
    // Even empty data gets a gzip stream when packed; an entry with the gzip flag and no stored
    // bytes counts as damaged in the malformed table below.
    ASSERT_TRUE(AppendData("E", {}, kYDocPackGzip, 0));

    const Bytes bytes = ReadAll(Path("pack.qxe"));
    ASSERT_GT(bytes.size(), 48u + 26 + 1);
    // First entry, right after the 48 header bytes; its name is one byte long, so the data begins
    // at h + 27.
    const std::uint8_t* h = bytes.data() + 48;
    EXPECT_EQ(h[0] | h[1] << 8, kYDocPackGzip | 0x100);
    EXPECT_EQ(h[2] | h[3] << 8, 5);
    const std::uint32_t stored =
        h[4] | h[5] << 8 | h[6] << 16 | static_cast<std::uint32_t>(h[7]) << 24;
    EXPECT_EQ(h[8] | h[9] << 8 | h[10] << 16, 5);
    EXPECT_EQ(h[26], 'S');
    EXPECT_EQ(h[27], 0x1F); // a gzip stream
    EXPECT_EQ(h[28], 0x8B);
    // The entry was packed from data.bin and this stream from plain.bin, so they match only if the
    // stream carries no source file name.
    EXPECT_EQ(Bytes(h + 27, h + 27 + stored), Gzip(small));

    for (const auto& [name, data] :
         std::vector<std::pair<std::string, Bytes>>{{"S", small}, {"L", large}, {"E", {}}}) {
        int value = -1;
        ASSERT_TRUE(Extract(name, value, code)) << name;
        EXPECT_EQ(ReadAll(Path("out.bin")), data) << name;
    }
}

TEST_F(YDocPackTest, AppendNeedsAnExistingPackAndAShortName) {
    int code = -1;
    WriteAll(Path("data.bin"), {1, 2, 3});
    // Append does not create a missing pack.
    EXPECT_FALSE(YDocPack_Append(pack_, Str("X"), PathStr("data.bin"), 0, 0, code));
    EXPECT_FALSE(Exists(Path("pack.qxe")));
    ASSERT_TRUE(YDocPack_Create(pack_, Str(kChartType), code));
    // The name length is a 16-bit field: 65535 fits, 65536 does not.
    EXPECT_FALSE(
        YDocPack_Append(pack_, Str(std::string(65536, 'n')), PathStr("data.bin"), 0, 0, code));
    EXPECT_FALSE(YDocPack_Append(pack_, Str("X"), PathStr("missing.bin"), 0, 0, code));
    EXPECT_FALSE(YDocPack_Append(pack_, Str("X"), PathStr("missing.bin"), kYDocPackGzip, 0, code));
    // None of the failed appends may leave a partial entry behind, so the file is still just its
    // headers.
    EXPECT_EQ(ReadAll(Path("pack.qxe")).size(), 48u);
    EXPECT_TRUE(
        YDocPack_Append(pack_, Str(std::string(65535, 'n')), PathStr("data.bin"), 0, 0, code));
}

struct CheckCase {
    const char* what;
    Bytes file;
    bool ok;
    int code;
};

TEST_F(YDocPackTest, CheckTable) {
    // A signature fault or fewer than 24 bytes gives code 2, while a fault in the second header
    // gives false with code 0. The 23-byte case holds the whole signature and still gives 2,
    // because the first header has to be complete.
    Bytes good = PackHeader(kChartType);
    Bytes loose = good; // bytes 20-23 and 45 are not examined
    loose[20] = loose[23] = loose[45] = 0x55;
    Bytes badValue = good;
    badValue[47] = 2;
    Bytes badId = good;
    badId[30] = 'x';
    Bytes badZero = good;
    badZero[44] = 1;
    Bytes badMagic = good;
    badMagic[19] = '!';
    const std::vector<CheckCase> cases = {
        {"good", good, true, 0},
        {"good with entries",
         [&] {
             Bytes b = good;
             Add(b, EntryBytes(Raw("A", "a")));
             return b;
         }(),
         true, 0},
        {"loose bytes", loose, true, 0},
        {"value at 46", badValue, false, 0},
        {"type id", badId, false, 0},
        {"zero after id", badZero, false, 0},
        {"signature", badMagic, false, 2},
        {"empty", {}, false, 2},
        {"short signature", Bytes(good.begin(), good.begin() + 23), false, 2},
        {"short type header", Bytes(good.begin(), good.begin() + 47), false, 0},
    };
    for (const CheckCase& c : cases) {
        WriteAll(Path("pack.qxe"), c.file);
        int code = -1;
        EXPECT_EQ(YDocPack_Check(pack_, Str(kChartType), code), c.ok) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
    int code = -1;
    EXPECT_FALSE(YDocPack_Check(PathStr("missing.qxe"), Str(kChartType), code));
    EXPECT_EQ(code, 1);
}

// ok is also whether the output file must exist after the call.
struct ExtractCase {
    const char* what;
    Bytes file;
    const char* name;
    bool ok;
    int code;
};

TEST_F(YDocPackTest, MalformedPacksTable) {
    const Bytes head = PackHeader(kChartType);
    const Bytes one = EntryBytes(Raw("ONE", "first"));
    auto with = [&](std::initializer_list<Bytes> parts) {
        Bytes b = head;
        for (const Bytes& p : parts)
            Add(b, p);
        return b;
    };
    auto cut = [](Bytes b, std::size_t drop) {
        b.erase(b.end() - static_cast<std::ptrdiff_t>(drop), b.end());
        return b;
    };
    Bytes longName = EntryBytes(Raw("TWO", "x"));
    longName[24] = 0xFF; // name length 65535, beyond the file
    longName[25] = 0xFF;
    // Skipping this entry must not wrap or step backwards: read as signed, the size would be -1.
    // The intact entry after it is therefore not found.
    Bytes hugeSkip = EntryBytes(Raw("SKIP", "abc"));
    hugeSkip[4] = hugeSkip[5] = hugeSkip[6] = hugeSkip[7] = 0xFF; // stored size 4 GiB - 1
    Bytes hugeWanted = EntryBytes(Raw("TWO", "abc"));
    hugeWanted[7] = 0x10;

    const Bytes gz = Gzip(Bytes(100000, 0)); // expands to 100000 bytes
    // bomb claims 1000 bytes for a stream that yields 100000, while exact claims the true size.
    // cutStream loses 12 bytes, more than the 8-byte gzip trailer, so compressed data is missing
    // too.
    Entry bomb{kYDocPackGzip, 0, "TWO", gz, 1000};
    Entry exact{kYDocPackGzip, 0, "TWO", gz, 100000};
    Entry cutStream{kYDocPackGzip, 0, "TWO", Bytes(gz.begin(), gz.end() - 12), 100000};
    Entry notGzip{kYDocPackGzip, 0, "TWO", Bytes(50, 'z'), 50};
    Entry emptyGzip{kYDocPackGzip, 0, "TWO", {}, 0};
    Bytes badMagic = with({one});
    badMagic[0] = 'v';

    // Damage met while searching ends the search as a name not found, with code 0; damage in the
    // wanted entry's own data gives kYDocPackDamaged. An intact entry is still extracted when a
    // later one is cut.
    const std::vector<ExtractCase> cases = {
        {"empty file", {}, "ONE", false, 2},
        {"short signature", Bytes(head.begin(), head.begin() + 10), "ONE", false, 2},
        {"wrong signature", badMagic, "ONE", false, 2},
        {"headers only", head, "ONE", false, 0},
        {"short type header", Bytes(head.begin(), head.begin() + 40), "ONE", false, 0},
        {"found", with({one}), "ONE", true, 0},
        {"missing name", with({one}), "TWO", false, 0},
        {"case differs", with({one}), "one", false, 0},
        {"cut entry header", with({one, Bytes(20, 0)}), "TWO", false, 0},
        {"name beyond file", with({one, longName}), "TWO", false, 0},
        {"cut name", cut(with({one, EntryBytes(Raw("TWO", ""))}), 1), "TWO", false, 0},
        {"skip beyond file", with({hugeSkip, one}), "ONE", false, 0},
        {"data beyond file", with({hugeWanted}), "TWO", false, kYDocPackDamaged},
        {"last entry cut", cut(with({one, EntryBytes(Raw("TWO", "second"))}), 1), "TWO", false,
         kYDocPackDamaged},
        {"entry before a cut one", cut(with({one, EntryBytes(Raw("TWO", "second"))}), 1), "ONE",
         true, 0},
        {"gzip within size", with({EntryBytes(exact)}), "TWO", true, 0},
        {"gzip beyond size", with({EntryBytes(bomb)}), "TWO", false, kYDocPackDamaged},
        {"gzip stream cut", with({EntryBytes(cutStream)}), "TWO", false, kYDocPackDamaged},
        {"gzip flag on raw data", with({EntryBytes(notGzip)}), "TWO", false, kYDocPackDamaged},
        {"gzip flag on no data", with({EntryBytes(emptyGzip)}), "TWO", false, kYDocPackDamaged},
    };
    for (const ExtractCase& c : cases) {
        WriteAll(Path("pack.qxe"), c.file);
        // A failed extraction must remove this file, so that a caller cannot take old content for
        // new.
        WriteAll(Path("out.bin"), {9, 9, 9}); // a stale output
        int value = -1, code = -1;
        EXPECT_EQ(Extract(c.name, value, code), c.ok) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(Exists(Path("out.bin")), c.ok) << c.what;
    }
    int value = -1, code = -1;
    pack_ = PathStr("missing.qxe");
    EXPECT_FALSE(Extract("ONE", value, code));
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(Exists(Path("out.bin")));
}

TEST_F(YDocPackTest, HasEntryFindsNamesWithoutExtracting) {
    const Bytes head = PackHeader(kChartType);
    Bytes twoEntries = head;
    Add(twoEntries, EntryBytes(Raw("ONE", "first")));
    Add(twoEntries, EntryBytes(Raw("PALDEF_1", "second")));
    Bytes cutSecond = twoEntries;
    // Ten bytes are the 6 of "second" and the last 4 of the name, leaving "PALD".
    cutSecond.erase(cutSecond.end() - 10, cutSecond.end());
    Bytes badMagic = twoEntries;
    badMagic[0] = 'v';
    const struct {
        const char* what;
        Bytes file;
        const char* name;
        bool found;
        int code;
    } cases[] = {
        {"first entry", twoEntries, "ONE", true, 0},
        {"last entry", twoEntries, "PALDEF_1", true, 0},
        {"missing name", twoEntries, "PALDEF_2", false, 0},
        {"a prefix of a name", twoEntries, "PALDEF_", false, 0},
        {"case differs", twoEntries, "one", false, 0},
        {"headers only", head, "ONE", false, 0},
        {"an entry whose name is cut", cutSecond, "PALDEF_1", false, 0},
        {"wrong signature", badMagic, "ONE", false, 2},
    };
    for (const auto& c : cases) {
        WriteAll(Path("pack.qxe"), c.file);
        int code = -1;
        EXPECT_EQ(YDocPack_HasEntry(pack_, Str(c.name), code), c.found) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
    int code = -1;
    EXPECT_FALSE(YDocPack_HasEntry(PathStr("missing.qxe"), Str("ONE"), code));
    EXPECT_EQ(code, 1);
}

TEST_F(YDocPackTest, AWholePackEndsWithItsLastEntry) {
    const Bytes head = PackHeader(kChartType);
    Bytes two = head;
    Add(two, EntryBytes(Raw("ONE", "first")));
    Add(two, EntryBytes(Raw("TWO", "second")));
    // The last entry takes 26 + 3 + 6 = 35 bytes, so the count cut off decides what is lost: 3
    // takes part of the data, 6 all of it, 8 part of the name, 20 part of the header. Cutting all
    // 35 leaves a whole pack, as nothing in the file tells how many entries it had.
    const auto cut = [&](std::size_t n) { return Bytes(two.begin(), two.end() - n); };
    Bytes trailing = two;
    trailing.push_back(0);
    Bytes overrun = head;
    Entry claims = Raw("ONE", "first");
    Add(overrun, EntryBytes(claims));
    overrun[head.size() + 4] = 200; // stored size beyond the file
    const struct {
        const char* what;
        Bytes file;
        bool whole;
    } cases[] = {
        {"headers only", head, true},
        {"two entries", two, true},
        {"the last entry's data cut", cut(3), false},
        {"the last entry's data gone", cut(6), false},
        {"cut inside the last name", cut(8), false},
        {"cut inside the last header", cut(20), false},
        {"cut at the end of the first entry", cut(35), true},
        {"a byte after the last entry", trailing, false},
        {"a stored size beyond the file", overrun, false},
        {"cut inside the type header", Bytes(head.begin(), head.end() - 4), false},
    };
    for (const auto& c : cases) {
        WriteAll(Path("pack.qxe"), c.file);
        EXPECT_EQ(YDocPack_IsWhole(pack_), c.whole) << c.what;
    }
    EXPECT_FALSE(YDocPack_IsWhole(PathStr("missing.qxe")));
}

TEST_F(YDocPackTest, UncreatableOutputGivesCode50) {
    WriteAll(Path("pack.qxe"), [] {
        Bytes b = PackHeader(kChartType);
        Add(b, EntryBytes(Raw("ONE", "first")));
        return b;
    }());
    int value = -1, code = -1;
    out_ = PathStr("no/such/folder/out.bin");
    EXPECT_FALSE(Extract("ONE", value, code));
    EXPECT_EQ(code, 50);
}

// limit is the largest unpacked size allowed, in bytes; -1 means none.
struct LimitCase {
    const char* what;
    const char* name;
    std::int64_t limit;
    bool ok;
    int code;
};

TEST_F(YDocPackTest, ExpansionLimitTable) {
    const Bytes gz = Gzip(Bytes(100000, 0));
    Bytes file = PackHeader(kChartType);
    Add(file, EntryBytes(Raw("RAW", std::string(1000, 'r'))));
    Add(file, EntryBytes(Raw("EMPTY", "")));
    Add(file, EntryBytes(Entry{kYDocPackGzip, 0, "GZ", gz, 100000}));
    Add(file, EntryBytes(Entry{kYDocPackGzip, 0, "BOMB", gz, 1000})); // claims less than it holds
    // The limit applies to the unpacked size: at 5000 the small gzip stream would pass but its
    // 100000 bytes do not. BOMB stops at its claimed 1000 bytes, below the limit, so it is
    // reported as damaged and not as too large.
    const std::vector<LimitCase> cases = {
        {"raw, no limit", "RAW", -1, true, 0},
        {"raw at the limit", "RAW", 1000, true, 0},
        {"raw past the limit", "RAW", 999, false, kYDocPackTooLarge},
        {"empty at limit 0", "EMPTY", 0, true, 0},
        {"gzip at the limit", "GZ", 100000, true, 0},
        {"gzip past the limit", "GZ", 99999, false, kYDocPackTooLarge},
        {"gzip, stored size within but expansion past", "GZ", 5000, false, kYDocPackTooLarge},
        {"stream longer than its size stops there", "BOMB", 5000, false, kYDocPackDamaged},
        {"missing name", "NONE", 10, false, 0},
    };
    WriteAll(Path("pack.qxe"), file);
    const auto tempBefore =
        std::distance(std::filesystem::directory_iterator(ytest::PrivateRoot() / "tmp"),
                      std::filesystem::directory_iterator());
    for (const LimitCase& c : cases) {
        WriteAll(Path("out.bin"), {9, 9, 9}); // a stale output
        int value = -1, code = -1;
        EXPECT_EQ(YDocPack_Extract(pack_, Str(c.name), out_, value, code, c.limit), c.ok) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(Exists(Path("out.bin")), c.ok) << c.what;
    }
    const auto tempAfter =
        std::distance(std::filesystem::directory_iterator(ytest::PrivateRoot() / "tmp"),
                      std::filesystem::directory_iterator());
    EXPECT_EQ(tempAfter, tempBefore); // no temporary file left behind
}

namespace {

// Runs the step with the first, second, ... write failing until it succeeds;
// every failed run must answer false and pass the check. The failing runs.
int FailEachWrite(const std::function<bool()>& step, const std::function<void()>& check) {
    // failing counts from 0 and equals the number of writes that succeed before the failure, so
    // the first success comes at the number of writes the step makes: a step with two writes fails
    // at 0 and 1 and returns 2.
    int failing = 0;
    for (;; ++failing) {
        yplat::headless::FailFileWrite(failing);
        const bool ok = step();
        // Cleared before check and before returning, so the failure cannot hit other file work.
        yplat::headless::ClearFileWriteFailure();
        if (ok) return failing;
        check();
        // Ends the loop with -1 when the step keeps failing for some other reason and would not
        // succeed.
        if (failing == 100) return -1;
    }
}

} // namespace

TEST_F(YDocPackTest, AFullDiskFailsEveryWriter) {
    Y_REQUIRE(Exists("/dev/full"), "/dev/full is missing");
    int code = -1;
    // Linux opens /dev/full normally but fails writes to it with a no-space error, so the writers
    // have to notice the write itself failing.
    const YStr full = Str("/dev/full");
    EXPECT_FALSE(YDocPack_Create(full, Str(kChartType), code));
    WriteAll(Path("data.bin"), Pattern(1000));
    for (int flags : {0, int{kYDocPackGzip}}) {
        EXPECT_FALSE(YDocPack_Append(full, Str("X"), PathStr("data.bin"), flags, 0, code)) << flags;
        std::uint32_t unpacked = 0, stored = 0;
        EXPECT_FALSE(YDocPack_GzipFile(full, PathStr("data.bin"), unpacked, stored));
    }
}

TEST_F(YDocPackTest, EveryFailedWriteFailsTheStep) {
    int code = -1;
    const Bytes data = Pattern(90001); // several copy chunks
    WriteAll(Path("data.bin"), data);
    const auto nothing = [] {};
    EXPECT_GE(FailEachWrite([&] { return YDocPack_Create(pack_, Str(kChartType), code); }, nothing),
              2);
    for (int flags : {0, int{kYDocPackGzip}}) {
        // Create is part of the step, so each run starts from a fresh pack and its writes are
        // included in the count.
        const auto append = [&] {
            return YDocPack_Create(pack_, Str(kChartType), code) &&
                   YDocPack_Append(pack_, Str("D"), PathStr("data.bin"), flags, 0, code);
        };
        EXPECT_GE(FailEachWrite(append, nothing), flags ? 5 : 7) << flags;
        // In the second round out.bin still holds the result of the first, so the first failed
        // extraction has to remove it.
        const auto gone = [&] { EXPECT_FALSE(Exists(Path("out.bin"))) << flags; };
        const auto extract = [&] {
            int value = -1;
            return Extract("D", value, code);
        };
        EXPECT_GE(FailEachWrite(extract, gone), flags ? 2 : 3) << flags;
        EXPECT_EQ(ReadAll(Path("out.bin")), data) << flags;
    }
}
