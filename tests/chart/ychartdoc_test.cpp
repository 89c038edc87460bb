/*
 * Saves a fixture chart with YChartDoc_Write and checks the result from two sides: entry by entry
 * through the helpers ReadPack and DecodePng, and as a record through YChartDoc_Read. ChartDocTest
 * keeps the codes and messages of the last save or load, so a test calls Save or Load first and
 * looks at them afterwards. Other tests cover thumbnails, backups, refused targets and file writes
 * made to fail one after another, where the old file has to survive. The last ones check the
 * message texts and the rule by which a password locks a chart.
 */
#include "chart/ychartdoc.h"

#include "foundation/yfileinfo.h"
#include "foundation/yleftover.h"
#include "foundation/yscramble.h"
#include "foundation/yservices.h"
#include "platform/headless_files.h"
#include "platform/wingdiplus.h"
#include "platform/winprocess.h"
#include "ychartdoc_fixture.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace doctest {
namespace {

using shapetest::GetI16;
using shapetest::GetI32;

// For versions, colours and counts. Fields that may be negative are read with GetI16 or GetI32
// instead.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(GetLe(b, at, 4));
}

// File names given to the helpers are relative to the test's own folder, which starts out empty;
// several tests rely on that when they compare the whole listing.
class ChartDocTest : public DocTest {
protected:
    // Sets code_ and error_ to values a good save does not leave, which are 0 and 0, so a test
    // sees what the writer itself stored. The record is not const because a successful save
    // updates it, for instance its format version and last saver.
    bool Save(YChartDocData& data, const std::string& name = "chart.qxe") {
        code_ = -1;
        error_ = 1;
        return YChartDoc_Write(PathStr(name), data, code_, error_);
    }
    // Resets only packCode_; errors_ is handed to the reader as the last load left it.
    YChartDocRead Load(YChartDocData& data, const std::string& name = "chart.qxe") {
        packCode_ = -1;
        return YChartDoc_Read(PathStr(name), data, errors_, packCode_);
    }
    // Checks the pack's type on the way, so each test that looks at entries also checks that the
    // file is marked as a chart.
    std::vector<PackEntry> Entries(const std::string& name = "chart.qxe") {
        std::string type;
        std::vector<PackEntry> entries;
        EXPECT_TRUE(ReadPack(ReadFile(Path(name)), type, entries));
        EXPECT_EQ(type, "VIRUV/YRT5004   /APP");
        return entries;
    }
    // The pointer leads into the caller's vector, so that vector must be kept in a variable for as
    // long as the entry is used. Gives null when no entry has the name.
    static const PackEntry* Find(const std::vector<PackEntry>& entries, const std::string& name) {
        for (const PackEntry& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    // Sorted because a directory is listed in no fixed order. Folders are listed as well, but not
    // what is in them.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Outcome of the last Save: one of the kChartDoc codes or 0, and next to it the system error,
    // which stays 0 when the writer itself refuses.
    int code_ = -1;
    std::uint32_t error_ = 0;
    int packCode_ = -1;
    YStr errors_;
};

TEST_F(ChartDocTest, FixtureReadsBackWithEveryField) {
    // Counts the entries of the shared temporary folder. The count is compared before and after,
    // so another program adding or removing files there meanwhile would upset the test.
    const auto temporaryFiles = [] {
        const auto folder = std::filesystem::temp_directory_path();
        return std::distance(std::filesystem::directory_iterator(folder),
                             std::filesystem::directory_iterator());
    };
    const auto tempBefore = temporaryFiles();
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    EXPECT_EQ(code_, 0);
    EXPECT_EQ(error_, 0u);
    YChartDocData back;
    ASSERT_EQ(Load(back), YChartDocRead::kRead) << Text(errors_);
    EXPECT_EQ(errors_.Length(), 0);
    ExpectSameChart(data, back);
    EXPECT_TRUE(back.infRead);
    EXPECT_TRUE(back.clothRead);
    EXPECT_EQ(back.commentKind, YCharset_FromKeyboard());
    // What the save set in the record.
    EXPECT_EQ(data.info.formatVersion, YStitch_ChartInfo::kFormatVersion);
    EXPECT_EQ(data.info.countX, 14);
    EXPECT_EQ(data.info.cloth.countYWhole, 16);
    EXPECT_EQ(data.info.cloth.creatorId, 0x1234);
    EXPECT_EQ(data.info.cloth.lastSaverId, YStitch_UserIdOfName(u"stitcher"));
    // Modification time and bias are set at saving, so they are compared with fixed values here.
    EXPECT_EQ(back.info.modified.year, 2026);
    EXPECT_EQ(back.info.cloth.savedBias, -540);
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.qxe"}); // nothing left beside it
    EXPECT_EQ(temporaryFiles(), tempBefore);                   // nor in the temporary folder
}

TEST_F(ChartDocTest, EntriesComeInOrderWithTheirFlagsAndValues) {
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    const std::vector<PackEntry> entries = Entries();
    const struct {
        const char* name;
        std::uint16_t flags, value;
    } expected[] = {{"INF", 0, 0},   {"THUMBNAIL", 0, 0}, {"ATTR", 0, 0},     {"IMG", 0, 0},
                    {"ATTR2", 0, 0}, {"CTBL", 0, 0},      {"BACKQXE2", 2, 0}, {"COMMENT", 2, 1}};
    // The count is asserted first because the loop uses the same index for both lists. Comparing
    // by index also fixes the order of the entries.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name) << i;
        EXPECT_EQ(entries[i].flags, expected[i].flags) << i;
        EXPECT_EQ(entries[i].value, expected[i].value) << i;
        // ReadPack hands out contents already expanded, so the stated size matches the data for
        // the entries with flag 2 as well.
        EXPECT_EQ(entries[i].unpacked, entries[i].data.size()) << i;
    }
    EXPECT_EQ(entries[7].data, BytesOf(data.comment));
}

// Fields up to offset 52 have fixed places. Behind them come five strings of varying length, then
// a block of 96 bytes and a last value of 4 bytes, whose places depend on the strings.
TEST_F(ChartDocTest, InfLaysOutItsFieldsAtTheirOffsets) {
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    const std::vector<PackEntry> entries = Entries();
    const PackEntry* inf = Find(entries, "INF");
    ASSERT_NE(inf, nullptr);
    const Bytes& b = inf->data;
    EXPECT_EQ(U32(b, 0), 0x12200u);
    EXPECT_EQ(U32(b, 4), 0x12208u);
    EXPECT_EQ(GetLe(b, 8, 2), 2025u); // created
    EXPECT_EQ(b[10], 3);
    EXPECT_EQ(b[11], 14);
    EXPECT_EQ(GetLe(b, 18, 2), 2026u); // modified, from the clock
    EXPECT_EQ(b[20], 12);
    EXPECT_EQ(GetI16(b, 28), 2);
    EXPECT_EQ(GetI32(b, 30), 3);
    EXPECT_EQ(GetI32(b, 34), 2);
    EXPECT_EQ(GetI16(b, 38), 0);
    EXPECT_EQ(U32(b, 40), 0u);
    EXPECT_EQ(U32(b, 44), 0u);
    EXPECT_EQ(GetI16(b, 48), 14); // 14.75 truncated
    EXPECT_EQ(GetI16(b, 50), 3);
    std::size_t at = 52;
    // Reads a 32 bit length and that many bytes, then moves at past both. A string of 5 bytes at
    // 52 puts the next one at 61. Each call depends on the one before, so the strings must be
    // taken in file order, even one whose contents are of no interest.
    const auto counted = [&] {
        const std::int32_t n = GetI32(b, at);
        Bytes s(b.begin() + static_cast<long>(at + 4), b.begin() + static_cast<long>(at + 4 + n));
        at += 4 + static_cast<std::size_t>(n);
        return s;
    };
    EXPECT_EQ(counted(), BytesOf(data.info.author));
    EXPECT_EQ(counted(), BytesOf(data.info.title));
    EXPECT_EQ(counted(), BytesOf(data.info.comment));
    Bytes password = counted();
    const Bytes plain = BytesOf(data.info.password);
    ASSERT_EQ(password.size(), plain.size());
    // The stored password must differ from the plain text. XOR with the same table undoes itself,
    // so the loop below gets the plain bytes back; the table starts again from its first byte when
    // the password is longer.
    EXPECT_NE(password, plain);
    for (std::size_t i = 0; i < password.size(); ++i)
        password[i] ^= kScrambleTable[i % kScrambleTableSize];
    EXPECT_EQ(password, plain);
    EXPECT_EQ(counted(), BytesOf(data.info.clothName));
    // Checks the whole length before the block's fields are read, since the offsets from here on
    // count from the end of the strings.
    ASSERT_EQ(b.size(), at + 96 + 4);
    EXPECT_EQ(GetI32(b, at), -3);
    EXPECT_EQ(GetI32(b, at + 20), YStitch_UserIdOfName(u"stitcher")); // last saver
    EXPECT_EQ(GetI32(b, at + 40), 16);                                // vertical count, whole
    EXPECT_EQ(GetI16(b, at + 70), -540);                              // bias at saving
    EXPECT_EQ(b[at + 73], 1);                                         // half-drop parity
    EXPECT_EQ(GetI32(b, at + 96), -1);
}

TEST_F(ChartDocTest, ColourTableRowsAndBackStitchFile) {
    YChartDocData data;
    MakeFixtureChart(data);
    YChartDoc_ColorRow unmarked;
    unmarked.color = 0x123456; // a row without a mark is not stored
    // The unmarked row goes between the two marked ones, so a writer that stored it would upset
    // both the count and the second row.
    data.colors.insert(data.colors.begin() + 1, std::move(unmarked));
    ASSERT_TRUE(Save(data)) << code_;
    const std::vector<PackEntry> entries = Entries();
    const Bytes& t = Find(entries, "CTBL")->data;
    // The record has three rows, but the count covers only the stored ones.
    EXPECT_EQ(U32(t, 0), 2u);
    std::size_t at = 4;
    // A stored row takes 30 bytes plus its name: 14 bytes up to the name, which include its length
    // at offset 10, and four 32 bit values after it. A name of 6 bytes makes a row of 36.
    for (const YChartDoc_ColorRow* row : {&data.colors[0], &data.colors[2]}) {
        EXPECT_EQ(U32(t, at), row->color);
        EXPECT_EQ(U32(t, at + 4), row->mark.code);
        EXPECT_EQ(t[at + 8], row->mark.charset);
        EXPECT_EQ(t[at + 9], 0);
        const std::uint32_t n = U32(t, at + 10);
        EXPECT_EQ(Bytes(t.begin() + static_cast<long>(at + 14),
                        t.begin() + static_cast<long>(at + 14 + n)),
                  BytesOf(row->threadName));
        at += 14 + n;
        EXPECT_EQ(GetI32(t, at), row->entry);
        EXPECT_EQ(GetI32(t, at + 4), row->lineKind);
        EXPECT_EQ(GetI32(t, at + 8), row->lineValue1);
        EXPECT_EQ(GetI32(t, at + 12), row->lineValue2);
        at += 16;
    }
    // The walk has to end exactly at the end of the entry, so nothing follows the last row.
    EXPECT_EQ(at, t.size());

    const Bytes& s = Find(entries, "BACKQXE2")->data;
    // A header of 12 bytes and three records of 212 make 648 bytes. The third record starts at 12
    // + 424 = 436 and is the terminator checked below.
    ASSERT_EQ(s.size(), 12u + 3 * 212); // two lines and the terminator
    EXPECT_EQ(U32(s, 0), 0x10100u);
    EXPECT_EQ(U32(s, 4), 0u);
    EXPECT_EQ(U32(s, 8), 0u);
    EXPECT_EQ(GetI32(s, 12), 1);            // a line
    EXPECT_EQ(GetI32(s, 12 + 2 * 212), -2); // the set's terminator

    data.backStitches.Clear();
    data.colors.clear();
    ASSERT_TRUE(Save(data, "plain.qxe")) << code_;
    const std::vector<PackEntry> plain = Entries("plain.qxe");
    // Without lines the header and the terminator remain, 12 + 212 = 224 bytes. The entry is
    // written all the same.
    EXPECT_EQ(Find(plain, "BACKQXE2")->data.size(), 224u);
    // An empty table is stored as a count of zero, and the entry is not left out.
    EXPECT_EQ(Find(plain, "CTBL")->data, Bytes(4, 0));
    YChartDocData back;
    ASSERT_EQ(Load(back, "plain.qxe"), YChartDocRead::kRead) << Text(errors_);
    EXPECT_TRUE(back.colors.empty());
    EXPECT_EQ(back.backStitches.Count(), 0);
}

TEST_F(ChartDocTest, ValuePlanesAreGreySamplesOfEveryValue) {
    YChartDocData data;
    MakeFixtureChart(data);
    // 16 by 16 gives one pixel for each of the 256 values: value 35 goes to x = 3, y = 2. The
    // second plane holds them in reverse, so planes stored under each other's names would be
    // noticed.
    data.planes.Create(24, 8, 8, 16, 16);
    for (int v = 0; v < 256; ++v) {
        data.planes.A()->SetPixel(v % 16, v / 16, static_cast<std::uint32_t>(v));
        data.planes.B()->SetPixel(v % 16, v / 16, static_cast<std::uint32_t>(255 - v));
    }
    // Copied before the save, because a pointer to the live table could only be compared with
    // itself afterwards.
    const Bytes tableBefore(reinterpret_cast<const std::uint8_t*>(data.planes.A()->ColorTable()),
                            reinterpret_cast<const std::uint8_t*>(data.planes.A()->ColorTable()) +
                                256 * sizeof(RGBQUAD));
    ASSERT_TRUE(Save(data)) << code_;
    // The plane's own table is back after the save.
    EXPECT_EQ(std::memcmp(tableBefore.data(), data.planes.A()->ColorTable(), tableBefore.size()),
              0);
    const std::vector<PackEntry> entries = Entries();
    for (const char* name : {"ATTR", "ATTR2"}) {
        // Checks the stored samples themselves. In a grey PNG of 8 bits the sample is the value,
        // so the planes can be read without any colour table.
        const Picture p = DecodePng(Find(entries, name)->data);
        EXPECT_EQ(p.colourType, 0) << name; // grey
        ASSERT_EQ(p.bits, 8u) << name;
        ASSERT_EQ(p.samples.size(), 256u) << name;
        for (int v = 0; v < 256; ++v)
            EXPECT_EQ(p.samples[static_cast<std::size_t>(v)],
                      std::string(name) == "ATTR" ? v : 255 - v)
                << name << " " << v;
    }
    const Picture img = DecodePng(Find(entries, "IMG")->data);
    EXPECT_EQ(img.colourType, 2); // RGB
    EXPECT_EQ(img.bits, 24u);
    YChartDocData back;
    ASSERT_EQ(Load(back), YChartDocRead::kRead) << Text(errors_);
    EXPECT_EQ(PlaneBytes(back.planes.A()), PlaneBytes(data.planes.A()));
    EXPECT_EQ(PlaneBytes(back.planes.B()), PlaneBytes(data.planes.B()));
}

TEST_F(ChartDocTest, ThumbnailIsTheZoomTwoSizeWithinThreeHundredTwenty) {
    // The thumbnail is twice the picture's size, scaled down evenly when a side would pass 320.
    // 2000 x 400 doubles to 4000 x 800 and shrinks to 320 x 64. 160 x 160 reaches 320 exactly and
    // is not shrunk. 4000 x 2 would come to a height of 0.16, which is raised to 1 so that the
    // thumbnail is never empty.
    const struct {
        int width, height; // picture pixels
        int thumbWidth, thumbHeight;
    } cases[] = {
        {6, 4, 12, 8},        {2000, 400, 320, 64}, {400, 2000, 64, 320},
        {160, 160, 320, 320}, {200, 200, 320, 320}, {4000, 2, 320, 1},
    };
    for (const auto& c : cases) {
        YADIB planes;
        ASSERT_TRUE(planes.Create(24, 8, 8, c.width, c.height));
        YShapeSet none;
        YDIB thumbnail(true);
        ASSERT_TRUE(YChartDoc_MakeThumbnail(planes, none, thumbnail)) << c.width;
        EXPECT_EQ(thumbnail.Width(), c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(thumbnail.Height(), c.thumbHeight) << c.width << "x" << c.height;
        EXPECT_EQ(thumbnail.BitsPerPixel(), 24);
    }
}

TEST_F(ChartDocTest, ThumbnailShowsThePlaneAndTheLines) {
    // Started here because this test draws a line; the size test above has no shapes and does
    // without it.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    YADIB planes;
    ASSERT_TRUE(planes.Create(24, 8, 8, 400, 400)); // white, 320 x 320 thumbnail
    // The right half becomes green. One thumbnail pixel covers 1.25 picture pixels, so the samples
    // at x = 40 and x = 280 fall on picture columns 50 and 350, well away from the edge at 200.
    for (int y = 0; y < 400; ++y)
        for (int x = 200; x < 400; ++x)
            planes.D()->SetPixel(x, y, 0x00FF00);
    YShapeSet lines;
    double frame[6];
    // 20000 hundredths is picture row 200, which is row 160 of the thumbnail.
    YShapeFrame_FromRect(0, 20000, 40000, 20000, frame); // across the middle, in hundredths
    auto* line = new YShape;
    line->Reset(YShape::kLine, frame);
    line->colour = 0x0000FF;
    lines.Add(line);
    YDIB thumbnail(true);
    ASSERT_TRUE(YChartDoc_MakeThumbnail(planes, lines, thumbnail));
    EXPECT_EQ(thumbnail.GetPixel(40, 40), 0xFFFFFFu);
    EXPECT_EQ(thumbnail.GetPixel(280, 40), 0x00FF00u);
    int red = 0;
    // Looks down one column around row 160 and counts only pixels of the exact line colour, which
    // gives the thickness of the drawn line. Column 60 lies in the white half.
    for (int y = 150; y < 170; ++y)
        red += thumbnail.GetPixel(60, y) == 0x0000FFu;
    EXPECT_GE(red, 1);
    EXPECT_LE(red, 3); // drawn at the thumbnail's scale, not 8 pixels thick
    Gdiplus::GdiplusShutdown(token);
}

// The version in the record decides about the extra backup, and its hexadecimal digits become the
// end of the backup's name.
TEST_F(ChartDocTest, OlderVersionKeepsTwoBackupsOfThePreviousFile) {
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    const Bytes previous = ReadFile(Path("chart.qxe"));
    data.info.formatVersion = 0x10700; // as if read from such a document
    data.info.title = Str("changed");
    ASSERT_TRUE(Save(data)) << code_;
    EXPECT_EQ(ReadFile(Path("chart.qxe.bak_10700")), previous);
    EXPECT_EQ(ReadFile(Path("chart.qxe.bak")), previous);
    EXPECT_EQ(data.info.formatVersion, YStitch_ChartInfo::kFormatVersion);
    // The record now has the current version, so the next save renews only the plain .bak with
    // this file. The one named after the version keeps the first contents, as the listing below
    // shows by its three names.
    const Bytes second = ReadFile(Path("chart.qxe"));
    ASSERT_TRUE(Save(data)) << code_;
    EXPECT_EQ(ReadFile(Path("chart.qxe.bak")), second);
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"chart.qxe", "chart.qxe.bak", "chart.qxe.bak_10700"}));
    YChartDocData back;
    ASSERT_EQ(Load(back), YChartDocRead::kRead);
    EXPECT_EQ(Text(back.info.title), "changed");
}

// A backup to keep stays through every save; without one the first save makes it.
TEST_F(ChartDocTest, AKeptBackupStaysAsItIs) {
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    const Bytes first = ReadFile(Path("chart.qxe"));
    // The first save found no file to back up, so the first round of the loop makes the .bak and
    // the second has to leave it alone.
    data.keepBackup = true;
    for (const char* title : {"second", "third"}) {
        data.info.title = Str(title);
        ASSERT_TRUE(Save(data)) << code_;
        EXPECT_EQ(ReadFile(Path("chart.qxe.bak")), first) << title;
    }
    YChartDocData back;
    ASSERT_EQ(Load(back), YChartDocRead::kRead);
    EXPECT_EQ(Text(back.info.title), "third");
    EXPECT_EQ(Files(), (std::vector<std::string>{"chart.qxe", "chart.qxe.bak"}));
    // The flag is still set, but with the backup gone the next save makes a new one from the file
    // as it is then.
    std::filesystem::remove(Path("chart.qxe.bak"));
    const Bytes third = ReadFile(Path("chart.qxe"));
    ASSERT_TRUE(Save(data)) << code_;
    EXPECT_EQ(ReadFile(Path("chart.qxe.bak")), third);
}

TEST_F(ChartDocTest, TargetTakesTheDocumentExtensionAndKeepsItsPermissions) {
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data, "notes.txt")) << code_;
    EXPECT_TRUE(std::filesystem::exists(Path("notes.qxe")));
    EXPECT_FALSE(std::filesystem::exists(Path("notes.txt")));
    namespace fs = std::filesystem;
    // Reading for the group but not for others is an unusual set, so it would hardly come about by
    // default. The save puts a newly made file in the target's place, so the permissions have to
    // be carried over to it.
    fs::permissions(Path("notes.qxe"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Save(data, "notes.qxe")) << code_;
    EXPECT_EQ(fs::status(Path("notes.qxe")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ChartDocTest, ReadOnlyTargetIsRefusedAndUnchanged) {
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    const Bytes before = ReadFile(Path("chart.qxe"));
    namespace fs = std::filesystem;
    const fs::perms writable = fs::status(Path("chart.qxe")).permissions();
    fs::permissions(Path("chart.qxe"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(YFile_IsReadOnly(PathStr("chart.qxe")));
    // A missing file does not count as read-only; otherwise no new document could be saved.
    EXPECT_FALSE(YFile_IsReadOnly(PathStr("missing.qxe")));
    // An older version calls for backups, so the listing below also shows that the refusal comes
    // before any copy is made.
    data.info.formatVersion = 0x10400;
    EXPECT_FALSE(Save(data));
    EXPECT_EQ(code_, kChartDocReadOnly);
    // The refusal is the writer's own, so no system error goes with it.
    EXPECT_EQ(error_, 0u);
    EXPECT_EQ(ReadFile(Path("chart.qxe")), before);
    EXPECT_EQ(data.info.formatVersion, 0x10400u); // the record is unchanged
    EXPECT_EQ(Files(), std::vector<std::string>{"chart.qxe"});
    fs::permissions(Path("chart.qxe"), writable);
}

TEST_F(ChartDocTest, FullDiskBehindThePackLeavesTheOldFile) {
    // On Linux each write to this device fails as if the disk were full.
    Y_REQUIRE(std::filesystem::exists("/dev/full"), "/dev/full is missing");
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    const Bytes before = ReadFile(Path("chart.qxe"));
    // The writer builds the pack beside the target, under the target's name with the process tag
    // and .new added. The link must have exactly that name for the writer's output to end up in
    // the device.
    const std::u16string tag = YProcessTag();
    const std::string pid = ".~" + std::string(tag.begin(), tag.end()) + ".new";
    const auto pack = Path(std::string("chart.qxe") + pid);
    std::filesystem::create_symlink("/dev/full", pack);
    EXPECT_FALSE(Save(data));
    EXPECT_EQ(code_, kChartDocPackNotCreated);
    EXPECT_EQ(ReadFile(Path("chart.qxe")), before);
    // Only the link has to go; the target was not touched, because it is replaced only after the
    // pack is complete.
    EXPECT_FALSE(std::filesystem::is_symlink(pack)); // the new pack is removed
}

TEST_F(ChartDocTest, EveryFailedWriteFailsTheSaveAndKeepsTheOldFile) {
    YChartDocData data;
    MakeFixtureChart(data);
    ASSERT_TRUE(Save(data)) << code_;
    const Bytes before = ReadFile(Path("chart.qxe"));
    // With an older version both backup copies are made too, so their writes are among those that
    // fail.
    data.info.formatVersion = 0x10700;
    // The codes a failed write may give. A new code in the writer has to be added here, and to the
    // list below if a failed write can bring it about.
    const std::set<int> known = {
        kChartDocNoTempFile,         kChartDocPackNotCreated,       kChartDocInfFileFailed,
        kChartDocInfNotAppended,     kChartDocThumbnailNotAppended, kChartDocThumbnailNotWritten,
        kChartDocAttrNotAppended,    kChartDocAttrNotWritten,       kChartDocImgNotAppended,
        kChartDocImgNotWritten,      kChartDocAttr2NotAppended,     kChartDocAttr2NotWritten,
        kChartDocCtblNotAppended,    kChartDocCtblFileFailed,       kChartDocBackNotWritten,
        kChartDocCommentNotAppended, kChartDocCommentNotWritten,    kChartDocNotReplaced};
    const auto temporaryFiles = [] {
        const auto folder = std::filesystem::temp_directory_path();
        return std::distance(std::filesystem::directory_iterator(folder),
                             std::filesystem::directory_iterator());
    };
    const auto tempBefore = temporaryFiles();
    std::set<int> seen;
    int failing = 0;
    // Each round lets a later write fail, counted from 0. Once the number passes the last write of
    // a save nothing fails, the save succeeds and the loop ends. The bound of 400 stops the test
    // if that never happens.
    for (;; ++failing) {
        ASSERT_LT(failing, 400);
        yplat::headless::FailFileWrite(failing);
        const bool saved = Save(data);
        // Cleared before anything else is done, so the failure cannot hit file work outside the
        // save.
        yplat::headless::ClearFileWriteFailure();
        if (saved) break;
        EXPECT_TRUE(known.count(code_)) << failing << ": " << code_;
        seen.insert(code_);
        if (code_ == kChartDocNotReplaced) {
            EXPECT_EQ(error_, static_cast<std::uint32_t>(ERROR_DISK_FULL)) << failing;
        }
        EXPECT_EQ(ReadFile(Path("chart.qxe")), before) << failing;
        // The record must keep its old version after a failure; with the current one the following
        // rounds would no longer make the backup named after the version.
        EXPECT_EQ(data.info.formatVersion, 0x10700u) << failing;
        EXPECT_EQ(temporaryFiles(), tempBefore) << failing;
        // Backups may stay behind from a failed round, so names that begin with chart.qxe.bak are
        // allowed, with or without a version. A leftover .new file is not.
        for (const std::string& name : Files())
            EXPECT_TRUE(name == "chart.qxe" || name.rfind("chart.qxe.bak", 0) == 0)
                << failing << ": " << name;
    }
    // Each step of the writer failed at least once, the backup copies included.
    for (int code : {kChartDocPackNotCreated, kChartDocInfFileFailed, kChartDocInfNotAppended,
                     kChartDocThumbnailNotWritten, kChartDocThumbnailNotAppended,
                     kChartDocAttrNotWritten, kChartDocImgNotWritten, kChartDocAttr2NotWritten,
                     kChartDocCtblFileFailed, kChartDocCtblNotAppended, kChartDocBackNotWritten,
                     kChartDocCommentNotWritten, kChartDocCommentNotAppended, kChartDocNotReplaced})
        EXPECT_TRUE(seen.count(code)) << code;
    YChartDocData back;
    EXPECT_EQ(Load(back), YChartDocRead::kRead);
}

TEST_F(ChartDocTest, BackupOrReplaceFailureGives2001) {
    // A folder in the target's place: the backup copy cannot read it.
    std::filesystem::create_directories(Path("busy.qxe/inner"));
    // The folder is not empty, so it cannot simply give way to a file either.
    YChartDocData data;
    MakeFixtureChart(data);
    EXPECT_FALSE(Save(data, "busy.qxe"));
    EXPECT_EQ(code_, kChartDocNotReplaced);
    EXPECT_NE(error_, 0u);
    EXPECT_TRUE(std::filesystem::exists(Path("busy.qxe/inner")));
    // The pack is complete by the time the target is dealt with, so this also shows that it is
    // removed again.
    EXPECT_EQ(Files(), std::vector<std::string>{"busy.qxe"});
}

TEST_F(ChartDocTest, NoPictureSavesNothing) {
    YChartDocData data;
    // A record that was only reset has no planes. The save must notice this before it creates a
    // file.
    data.Reset();
    EXPECT_FALSE(Save(data));
    EXPECT_EQ(code_, kChartDocNoPicture);
    EXPECT_TRUE(Files().empty());
}

TEST_F(ChartDocTest, MessagesCarryTheCodesInBothLanguages) {
    // The language is shared by the whole program, so it is kept here and put back at the end for
    // the tests that follow.
    const int language = YGetUILanguage();
    YStr text, header;
    YSetUILanguage(kUILanguageEnglish);
    // The code is printed in decimal after RC and the system error in hexadecimal after LE, so
    // 0x1c appears as 1c.
    YChartDoc_SaveMessage(kChartDocNotReplaced, 0x1c, text, header);
    EXPECT_EQ(Text(header), "File Save");
    EXPECT_EQ(Text(text),
              "The target file name exists and it couldn't be overwritten. Please try to use "
              "different name or folder.\nThe previous file is unchanged. RC=2001 LE=1c");
    YChartDoc_SaveMessage(kChartDocBackNotWritten, 0, text, header);
    EXPECT_EQ(Text(text), "I'm sorry I couldn't save the file. Please try to use different "
                          "name or folder. RC=1015 LE=0");
    YChartDoc_ReadMessage(YChartDocRead::kMissing, Str("/x/a.qxe"), YStr(), 0, text, header);
    EXPECT_EQ(Text(text),
              "The file doesn't exist.\nPlease check the file name.\nFile name:[/x/a.qxe]");
    EXPECT_EQ(Text(header), "Open File");
    // The reader's collected messages are put in as they stand, with their own line ends.
    YChartDoc_ReadMessage(YChartDocRead::kBroken, Str("/x/a.qxe"), Str("No IMG Block.\n"), 0, text,
                          header);
    EXPECT_EQ(Text(text), "The file seems to be broken.\nNo IMG Block.\n");
    // The number in brackets is the pack code from the read; 2 is what a file without the
    // signature gives.
    YChartDoc_ReadMessage(YChartDocRead::kNotChart, Str("/x/a.qxe"), YStr(), 2, text, header);
    EXPECT_EQ(Text(text), "The file isn't a file of Tandrel.(2)\n Only a file with a extention "
                          ".qxe can be loaded.\n Files with extention .bmp/.png/.jpg can be "
                          "imported by [File]-[Import].");
    YSetUILanguage(kUILanguageJapanese);
    YChartDoc_SaveMessage(kChartDocNotReplaced, 0x1c, text, header);
    EXPECT_EQ(Text(header), Text(Wide(u"ファイルの保存")));
    const std::string japanese = Text(text);
    // Only the parts that matter are looked for here: that the old file is unchanged, and the
    // codes, which have the same form as in English.
    EXPECT_NE(japanese.find(Text(Wide(u"元のファイルは変更されていません。"))), std::string::npos);
    EXPECT_NE(japanese.find(" RC=2001 LE=1c"), std::string::npos);
    YChartDoc_SavedText(text);
    EXPECT_EQ(Text(text), Text(Wide(u"保存しました。")));
    YSetUILanguage(language);
}

} // namespace
} // namespace doctest

// One rule: the lock opens only for the last saver's id, so an id missing on
// one side alone never opens it.
TEST(ChartDocLock, OpensOnlyForTheLastSaversId) {
    // Without a password nothing is locked, even for ids 5 and 7. With one, the two ids must be
    // equal, and 0 gets no special treatment: 0 and 0 open the chart, while 0 against 7 or 5
    // against 0 leaves it locked.
    struct Case {
        const char* password;
        std::int32_t lastSaver;
        std::int32_t user;
        bool locked;
    } const cases[] = {
        {"", 5, 7, false},   {"pw", 5, 5, false}, {"pw", 5, 7, true},
        {"pw", 0, 0, false}, {"pw", 0, 7, true},  {"pw", 5, 0, true},
    };
    for (const Case& c : cases) {
        YStitch_ChartInfo info;
        info.Init();
        info.password.SetText(c.password, true);
        info.cloth.lastSaverId = c.lastSaver;
        EXPECT_EQ(YChartDoc_IsLocked(info, c.user), c.locked)
            << c.password << " " << c.lastSaver << " " << c.user;
    }
}
