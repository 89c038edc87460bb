// The data file in the build tree: its layout read apart from the product's
// reader, its colour maps, its sameness from run to run, and the generator
// stopping on faulty sources.
#include "datagenfixture.h"
#include "packreader.h"

#include "foundation/ydocpack.h"
#include "imaging/yimagefile.h"
#include "tools/datagen/rimg.h"
#include "tools/datagen/ydatagen.h"
#include "tools/datagen/ydatagen_palette.h"
#include "window/ydib.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace datagentest;

// All eight bytes are non-zero, so the plain literal is taken whole. The hex escape ends before P,
// which is not a hex digit.
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// With a start position of 0, rfind can match just at the beginning, which makes it a prefix test.
// The maps such as C11 do not match "CV_".
bool IsText(const std::string& name) {
    return name.rfind("PALDEF_", 0) == 0 || name.rfind("CV_", 0) == 0;
}

// The order is part of what is tested, hence two loops: all PALDEF entries come before the first
// CV entry. Code 1, for example, gives PALDEF_1 and later CV_1_1.
std::vector<std::string> ExpectedNames() {
    std::vector<std::string> names{"RIMG"};
    for (const YPaletteSource& s : kYPaletteSources)
        names.push_back("PALDEF_" + std::to_string(s.code));
    for (const YPaletteSource& s : kYPaletteSources)
        names.push_back("CV_" + std::to_string(s.code) + "_1");
    for (const char* map : {"C11", "C11B", "C21", "C21B", "C31", "C41"})
        names.emplace_back(map);
    return names;
}

// Reads the file afresh on each call. Faults are reported in the error member, so callers assert
// that it is empty before they use the entries.
packtest::Pack BuiltPack() {
    return packtest::Read(ReadBytes(ytest::DataFile()));
}

TEST(DataFileLayout, HeadersNameTheContainerAndTheDataFile) {
    const packtest::Pack pack = BuiltPack();
    ASSERT_EQ(pack.error, "");
    // The length is given because the text holds zero bytes, where a plain literal would end. Each
    // header is text padded with spaces to 20 bytes, followed by four more bytes.
    EXPECT_EQ(pack.signature, std::string("VIRUV/YDOCF_PACK/L  \0\0\1\1", 24));
    EXPECT_EQ(pack.type, std::string("YRT5004_DATA        \0\0\1\1", 24));
}

TEST(DataFileLayout, HoldsEveryEntryOnceInOrder) {
    const packtest::Pack pack = BuiltPack();
    ASSERT_EQ(pack.error, "");
    std::vector<std::string> names;
    for (const packtest::Entry& e : pack.entries)
        names.push_back(e.name);
    EXPECT_EQ(names, ExpectedNames());
    // The expected names come from the generator's own table. If that table gained code 2, the
    // comparison above would still pass, but this check would fail.
    EXPECT_EQ(std::count(names.begin(), names.end(), "PALDEF_2"), 0);
}

class DataFileExtractTest : public TempDirTest {};

// Palette 2 has no data: its extraction fails, which the program reports as
// "Failed to extract data file.".
TEST_F(DataFileExtractTest, PaletteTwoIsNotExtractedAndLeavesNoFile) {
    const fs::path out = dir_ / "palette";
    int value = 0, code = 0;
    EXPECT_FALSE(YDocPack_Extract(Str(ytest::DataFile().c_str()), Str("PALDEF_2"),
                                  Str(out.string()), value, code));
    EXPECT_FALSE(fs::exists(out));
    // The same call with another name succeeds, so the failure above comes from the entry and not
    // from the paths.
    EXPECT_TRUE(YDocPack_Extract(Str(ytest::DataFile().c_str()), Str("PALDEF_1"), Str(out.string()),
                                 value, code));
}

TEST(DataFileLayout, TextEntriesAreGzipWithoutTimeAndPicturesAreStored) {
    const packtest::Pack pack = BuiltPack();
    ASSERT_EQ(pack.error, "");
    for (const packtest::Entry& e : pack.entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.value, 0);
        EXPECT_EQ(e.reserved, std::string(12, '\0'));
        EXPECT_EQ(e.data.size(), e.stored);
        if (IsText(e.name)) {
            EXPECT_EQ(e.flags, 2);
            // A gzip member has at least a 10-byte header and an 8-byte trailer. Stopping here
            // also keeps the subtraction of 4 below from wrapping on short data.
            ASSERT_GE(e.data.size(), 18u);
            // These are the two gzip magic bytes and the number of the deflate method. Bytes 4 to
            // 7 hold the time stamp, which must be zero so that the output does not depend on when
            // it was made, and the last four bytes hold the unpacked size.
            EXPECT_EQ(e.data.substr(0, 3), "\x1f\x8b\x08");
            EXPECT_EQ(e.data.substr(4, 4), std::string(4, '\0')) << "time stamp";
            EXPECT_EQ(packtest::Le(e.data, e.data.size() - 4, 4), e.unpacked) << "gzip size";
            EXPECT_GT(e.unpacked, e.stored);
        } else {
            EXPECT_EQ(e.flags, 0);
            EXPECT_EQ(e.unpacked, e.stored);
            EXPECT_EQ(e.data.substr(0, 8), kPngSignature);
        }
    }
}

// The decoding is checked with EXPECT because ASSERT needs a function that returns void. A failed
// decoding is therefore recorded, and the picture is returned all the same.
std::unique_ptr<YDIB> Decode(const std::string& png) {
    auto picture = std::make_unique<YDIB>(true);
    int status = 0;
    EXPECT_TRUE(YImageFile_Decode(kImageTypePng, picture.get(),
                                  reinterpret_cast<const std::uint8_t*>(png.data()), png.size(),
                                  &status));
    return picture;
}

// Being a set, the result drops positions and repeats, so it can be compared with the colours of
// the source tables whatever the layout of the map.
std::set<COLORREF> Colours(const YDIB& picture) {
    std::set<COLORREF> out;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            out.insert(picture.GetColor(x, y));
    return out;
}

std::set<COLORREF> SourceColours(std::initializer_list<const char*> files) {
    std::set<COLORREF> out;
    for (const char* file : files)
        for (const CsvRow& row : ReadCsv(ytest::DataSourceDir() / file))
            out.insert(YColor_RGB(static_cast<std::uint8_t>(row.r),
                                  static_cast<std::uint8_t>(row.g),
                                  static_cast<std::uint8_t>(row.b)));
    return out;
}

TEST(DataFileColourMaps, IdentityPairsOfOneSizeHoldingTheirPalettesColours) {
    const packtest::Pack pack = BuiltPack();
    std::map<std::string, std::unique_ptr<YDIB>> maps;
    for (const packtest::Entry& e : pack.entries)
        if (!IsText(e.name) && e.name != "RIMG") maps[e.name] = Decode(e.data);
    // This must stop the test before the lookups by name below. Indexing the map with a missing
    // name would insert a null picture, which would then be dereferenced.
    ASSERT_EQ(maps.size(), 6u);
    for (const auto& [name, picture] : maps) {
        SCOPED_TRACE(name);
        EXPECT_EQ(picture->BitsPerPixel(), 24);
        EXPECT_EQ(picture->Width(), maps["C11"]->Width());
        EXPECT_EQ(picture->Height(), maps["C11"]->Height());
    }
    // The two maps of a pair must agree at each pixel, so that going from one to the other changes
    // no colour.
    for (const auto& [old, now] : {std::pair{"C11", "C11B"}, std::pair{"C21", "C21B"}})
        for (int y = 0; y < maps[old]->Height(); ++y)
            for (int x = 0; x < maps[old]->Width(); ++x)
                ASSERT_EQ(maps[old]->GetColor(x, y), maps[now]->GetColor(x, y))
                    << old << x << "," << y;
    const std::set<COLORREF> threads =
        SourceColours({"dmc.csv", "anchor.csv", "cosmo.csv", "olympas.csv"});
    // Comparing whole sets catches both a colour missing from a map and one that no table holds.
    // C11 and C21 share the four thread tables, while C31 and C41 have one table each.
    EXPECT_EQ(Colours(*maps["C11"]), threads);
    EXPECT_EQ(Colours(*maps["C21"]), threads);
    EXPECT_EQ(Colours(*maps["C31"]), SourceColours({"delica.csv"}));
    EXPECT_EQ(Colours(*maps["C41"]), SourceColours({"toho.csv"}));
}

TEST(DataFileTexture, RimgIsTheGreyPictureOfTheTextureParameters) {
    const packtest::Pack pack = BuiltPack();
    const auto it = std::find_if(pack.entries.begin(), pack.entries.end(),
                                 [](const packtest::Entry& e) { return e.name == "RIMG"; });
    ASSERT_NE(it, pack.entries.end());
    const std::unique_ptr<YDIB> picture = Decode(it->data);
    EXPECT_EQ(picture->BitsPerPixel(), 8);
    EXPECT_TRUE(picture->IsGrey());
    ASSERT_GE(picture->Width(), 164);
    ASSERT_GE(picture->Height(), 112);
    // The texture is drawn again from its parameter file and compared with the decoded entry pixel
    // by pixel. The sizes are asserted first because the loops run over the new drawing and read
    // the stored picture at the same places.
    YDataGenGrey drawn;
    std::string error;
    ASSERT_TRUE(YDataGen_MakeRimg(kYRimgParams, ReadBytes(ytest::DataSourceDir() / kYRimgParams),
                                  drawn, error))
        << error;
    ASSERT_EQ(picture->Width(), drawn.width);
    ASSERT_EQ(picture->Height(), drawn.height);
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const std::uint8_t v = drawn.At(x, y);
            ASSERT_EQ(picture->GetColor(x, y), YColor_RGB(v, v, v)) << x << "," << y;
        }
}

class DataFileRunTest : public TempDirTest {
protected:
    // Copies the sources, lets the change edit them, runs the program and
    // returns what it wrote to stderr; rc gets the command's status.
    std::string RunOnSources(const std::function<void(const fs::path&)>& change, int& rc) {
        const fs::path src = dir_ / "src", out = dir_ / "out", err = dir_ / "err.txt";
        // Working on a copy keeps the edits away from the real sources. This copy does not
        // overwrite, so a src folder left from an earlier run makes it throw.
        fs::copy(ytest::DataSourceDir(), src, fs::copy_options::recursive);
        change(src);
        const std::string command =
            std::string("'") + (ytest::BuildDir() / "tools/datagen/datagen").string() + "' '" +
            src.string() + "' '" + out.string() + "' 2> '" + err.string() + "'";
        // The call waits for the program to end, so the error file is complete when it is read.
        // The result is the shell's status, which the tests compare just with zero.
        rc = std::system(command.c_str());
        return ReadBytes(err);
    }
};

TEST_F(DataFileRunTest, SameSourcesGiveTheSameBytes) {
    YDataGen_Run(ytest::DataSourceDir(), dir_ / "a");
    YDataGen_Run(ytest::DataSourceDir(), dir_ / "b");
    const std::string a = ReadBytes(dir_ / "a" / kYDataFileName);
    // Without a lower limit, two empty or missing files could pass as equal. The result is then
    // compared with the second run and with the file in the build tree.
    EXPECT_GT(a.size(), 10000u);
    EXPECT_EQ(a, ReadBytes(dir_ / "b" / kYDataFileName));
    EXPECT_EQ(a, ReadBytes(ytest::DataFile()));
    for (const char* name : kYDataFileCompanions)
        EXPECT_EQ(ReadBytes(dir_ / "a" / name), ReadBytes(ytest::DataSourceDir() / name)) << name;
    // These two working files must be gone after a successful run.
    EXPECT_FALSE(fs::exists(dir_ / "a" / "YRT5004.DAT.part"));
    EXPECT_FALSE(fs::exists(dir_ / "a" / "YRT5004.DAT.entry"));
}

void Append(const fs::path& file, const std::string& text) {
    WriteBytes(file, ReadBytes(file) + text);
}

// Text that is not found is a failure, or a case could run on unchanged sources. The assertion
// leaves just this function, and the caller carries on.
void ReplaceFirst(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadBytes(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteBytes(file, text.replace(at, from.size(), to));
}

struct BadSource {
    const char* name;
    std::function<void(const fs::path&)> change;
    const char* message; // after the source folder
};

const BadSource kBadSources[] = {
    {"DuplicateNumber", [](const fs::path& s) { Append(s / "anchor.csv", "10,,1,2,3\n"); },
     "anchor.csv:447: duplicate thread number \"10\" (first on line 4)"},
    {"ChannelOutOfRange",
     [](const fs::path& s) {
         // Green goes from 226 to 256, one more than the highest allowed value, while red and blue
         // stay valid.
         ReplaceFirst(s / "dmc.csv", "3713,Salmon Very Light,255,226,226",
                      "3713,Salmon,255,256,226");
     },
     "dmc.csv:3: green 256 is out of range (0 to 255)"},
    {"ShortRow", [](const fs::path& s) { Append(s / "toho.csv", "99,short\n"); },
     "toho.csv:932: expected 5 fields (code,name,r,g,b), found 2"},
    {"MissingTable", [](const fs::path& s) { fs::remove(s / "cosmo.csv"); },
     "cosmo.csv:0: cannot be read"},
    {"BadTextureParameter", [](const fs::path& s) { Append(s / "rimg.txt", "seed 5\n"); },
     "rimg.txt:55: expected \"key = value\""},
    {"MissingReadMe", [](const fs::path& s) { fs::remove(s / "readme_j.txt"); },
     "readme_j.txt:0: cannot be read"},
};

TEST_F(DataFileRunTest, FaultySourcesStopWithFileLineAndReason) {
    for (const BadSource& bad : kBadSources) {
        SCOPED_TRACE(bad.name);
        int rc = 0;
        const std::string err = RunOnSources(bad.change, rc);
        EXPECT_NE(rc, 0);
        // The message is searched for, not compared whole, so other text may stand around it. It
        // must start with the full path of the copied source.
        EXPECT_NE(err.find((dir_ / "src").string() + "/" + bad.message), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir_ / "out" / kYDataFileName));
        // Both folders go before the next case, which needs a fresh copy and must not find output
        // from this one.
        fs::remove_all(dir_ / "src");
        fs::remove_all(dir_ / "out");
    }
}

// This is the counterpart to the faulty sources: the same copy and command without an edit must
// succeed, print nothing to stderr and give the bytes of the built file. So the failures above
// come from the edits.
TEST_F(DataFileRunTest, UnchangedSourcesRunClean) {
    int rc = -1;
    const std::string err = RunOnSources([](const fs::path&) {}, rc);
    EXPECT_EQ(rc, 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(ReadBytes(dir_ / "out" / kYDataFileName), ReadBytes(ytest::DataFile()));
}

} // namespace
